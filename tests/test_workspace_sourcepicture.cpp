/*
 * Opens pictures through OpenPicture and checks what it leaves in the Workspace: SourceBmp keeps
 * each pixel's alpha and the colour stored under transparent pixels, SampleBmp starts equal to it,
 * AlphaMaskBmp keeps only the size, and ThumbView is an opaque thumbnail whose transparency is
 * kept apart in ThumbAlpha. A failed open returns an error naming the path and leaves all of this,
 * CrazyScratchValid included, as it was, while a successful open clears CrazyScratchValid.
 * PreProcess then applies brightness, contrast and saturation to a sample raster, and
 * PreProcessLabels and CorrectionPreview show those settings.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "persist/LanguageFile.h"
#include "raster/Imaging.h"
#include "workspace/SourcePicture.h"

using namespace quill;
using namespace quill::test;

namespace {
constexpr QRgb kRed = 0xFFC81E1E;
constexpr QRgb kHiddenGreen = 0x0000FF00; // fully transparent, but with a stored colour

// 20 x 10: left half opaque red, right half transparent green, one half-transparent column.
QImage CutOut() {
    // Format_ARGB32 is not premultiplied, so the green stored under the transparent half is
    // written to the PNG and can be checked after the open.
    QImage img(20, 10, QImage::Format_ARGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            img.setPixel(x, y, x < 10 ? kRed : kHiddenGreen);
    // Column 9 is overwritten last, making it the half-transparent column at the edge of the red
    // half.
    for (int y = 0; y < 10; ++y)
        img.setPixel(9, y, 0x80C81E1E);
    return img;
}

// Writes the picture under the given name in the temporary folder, the extension choosing the
// format, and returns the path; a failed save fails the test but the path is still returned.
QString Save(const QTemporaryDir& dir, const QString& name, const QImage& img) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(img.save(path)) << path.toStdString();
    return path;
}
} // namespace

TEST(OpenPicture, TransparentAreasGiveAlphaZeroAndTheMaskIsTheSourcesAlpha) {
    QTemporaryDir dir;
    Workspace ws;
    // Set beforehand so the test can see a successful open clear it.
    ws.CrazyScratchValid = true;
    const QString path = Save(dir, "cutout.png", CutOut());
    ASSERT_EQ(OpenPicture(ws, path).toStdString(), "");
    EXPECT_EQ(ws.SourceFileName, path);
    EXPECT_FALSE(ws.CrazyScratchValid);
    ASSERT_EQ(ws.SourceBmp.image().size(), QSize(20, 10));
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(ws.SourceBmp.pixel(0, y), kRed);
        EXPECT_EQ(ws.SourceBmp.pixel(9, y), 0x80C81E1Eu);
        EXPECT_EQ(ws.SourceBmp.pixel(15, y), kHiddenGreen) << "the stored colour is kept";
    }
    // The grey mask (white, 0x80, black) is SourceBmp's alpha; the mask keeps only the size.
    EXPECT_EQ(QSize(ws.AlphaMaskBmp.width(), ws.AlphaMaskBmp.height()), QSize(20, 10));
    EXPECT_TRUE(ws.AlphaMaskBmp.isEmpty());
    // The sample starts with the same pixels as the source, alpha included.
    EXPECT_EQ(ws.SampleBmp.image(), ws.SourceBmp.image());
    // The 20 x 10 picture is not shrunk, and the thumbnail is drawn at twice its size.
    EXPECT_EQ(ws.ThumbView.size(), QSize(40, 20));
    EXPECT_FALSE(ws.ThumbView.hasAlphaChannel());
    // The thumbnail's transparency is kept apart, for the view to show what lies behind.
    ASSERT_EQ(ws.ThumbAlpha.size(), QSize(40, 20));
    // Thumbnail pixel (2, 5) lies over source column 1 in the red half, and (37, 5) over column 18
    // in the transparent half.
    EXPECT_EQ(qAlpha(ws.ThumbAlpha.pixel(2, 5)), 255);
    EXPECT_EQ(qAlpha(ws.ThumbAlpha.pixel(37, 5)), 0);
}

TEST(OpenPicture, AlphaIsTakenFromEveryKindOfTransparentPicture) {
    QTemporaryDir dir;
    QImage indexed(6, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgba(0, 0, 0, 0), qRgb(200, 30, 30)});
    indexed.fill(1);
    indexed.setPixel(4, 1, 0);
    QImage deep(6, 2, QImage::Format_RGBA64);
    deep.fill(QColor(200, 30, 30));
    deep.setPixelColor(4, 1, QColor(0, 0, 0, 0));
    QImage grey(6, 2, QImage::Format_ARGB32);
    grey.fill(qRgb(90, 90, 90));
    grey.setPixel(4, 1, qRgba(90, 90, 90, 0));
    // Transparency comes from a palette entry with alpha 0, a 16-bit-per-channel RGBA picture, and
    // a 32-bit ARGB picture saved as both PNG and ICO; in each, pixel (4, 1) alone is transparent.
    const std::pair<const char*, QImage> cases[] = {
        {"indexed.png", indexed}, {"deep.png", deep}, {"argb.png", grey}, {"argb.ico", grey}};
    for (const auto& [name, img] : cases) {
        Workspace ws;
        ASSERT_EQ(OpenPicture(ws, Save(dir, name, img)).toStdString(), "") << name;
        EXPECT_EQ(AlphaOf32(ws.SourceBmp.pixel(4, 1)), 0) << name;
        EXPECT_EQ(AlphaOf32(ws.SourceBmp.pixel(1, 1)), 255) << name;
    }
}

TEST(OpenPicture, AnOpaquePictureIsOpaqueThroughout) {
    QTemporaryDir dir;
    // Format_RGB32 has no alpha channel; whatever each format stores, every source pixel must open
    // with alpha 255 and the mask must still take the picture's size.
    QImage rgb(12, 7, QImage::Format_RGB32);
    rgb.fill(0xFF204060);
    for (const QString& name :
         {QString("opaque.png"), QString("opaque.bmp"), QString("opaque.jpg")}) {
        Workspace ws;
        ASSERT_EQ(OpenPicture(ws, Save(dir, name, rgb)).toStdString(), "") << name.toStdString();
        ASSERT_EQ(QSize(ws.AlphaMaskBmp.width(), ws.AlphaMaskBmp.height()), QSize(12, 7));
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(AlphaOf32(ws.SourceBmp.pixel(x, y)), 255) << name.toStdString();
    }
}

TEST(OpenPicture, TheThumbnailIsTwiceTheFittedSize) {
    QTemporaryDir dir;
    // The cases fit a thumbnail scale of twice min(1, 105 / longer side), each side at least one
    // pixel: 300 x 100 gives 2 * 105 / 300 = 0.7, so 210 x 70, and 1000 x 3 gives 0.21, so 3 *
    // 0.21 = 0.63 is raised to 1.
    const std::tuple<int, int, QSize> cases[] = {
        {20, 10, QSize(40, 20)},                                  // small pictures are not enlarged
        {105, 105, QSize(210, 210)}, {210, 420, QSize(105, 210)}, // fitted at 25 %
        {300, 100, QSize(210, 70)},                               // fitted at 35 %
        {1000, 3, QSize(210, 1)},                                 // never below one pixel
    };
    for (const auto& [w, h, thumb] : cases) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(0xFF808080);
        Workspace ws;
        ASSERT_EQ(
            OpenPicture(ws, Save(dir, QString("t%1x%2.png").arg(w).arg(h), img)).toStdString(), "");
        EXPECT_EQ(ws.ThumbView.size(), thumb) << w << "x" << h;
        EXPECT_TRUE(ws.ThumbAlpha.isNull()) << "an opaque picture has nothing behind it";
    }
}

TEST(OpenPicture, AFailedOpenKeepsThePreviousPicture) {
    QTemporaryDir dir;
    Workspace ws;
    const QString good = Save(dir, "good.png", CutOut());
    ASSERT_EQ(OpenPicture(ws, good).toStdString(), "");
    // Set after the good open, so the checks below show that failed opens leave it set.
    ws.CrazyScratchValid = true;
    const QImage before = ws.SourceBmp.image();
    const QImage thumbBefore = ws.ThumbView;
    // One file exists but is not a picture and the other does not exist; both must give an error
    // naming the path.
    const QString broken = WriteFile(dir, "broken.png", "not a picture at all");
    for (const QString& path : {broken, dir.filePath("missing.jpg")}) {
        const QString error = OpenPicture(ws, path);
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_EQ(ws.SourceFileName, good);
        EXPECT_EQ(ws.SourceBmp.image(), before);
        EXPECT_EQ(ws.SampleBmp.image(), before);
        EXPECT_EQ(ws.ThumbView, thumbBefore);
        EXPECT_TRUE(ws.CrazyScratchValid);
    }
}

// With all three corrections at 0, PreProcess must leave the raster unchanged, transparent pixels
// included.
TEST(PreProcess, NoCorrectionLeavesTheRasterAndItsAlpha) {
    QTemporaryDir dir;
    Workspace ws;
    ASSERT_EQ(OpenPicture(ws, Save(dir, "cutout.png", CutOut())).toStdString(), "");
    Raster sample = ws.SourceBmp;
    PreProcess(ws, sample);
    EXPECT_EQ(sample.image(), ws.SourceBmp.image());
}

TEST(PreProcess, AnyCorrectionMakesTheRasterOpaqueAndUsesTheStoredColours) {
    QTemporaryDir dir;
    Workspace ws;
    ASSERT_EQ(OpenPicture(ws, Save(dir, "cutout.png", CutOut())).toStdString(), "");
    // Each row changes one setting by a small step, down to a saturation of 1, to show that any
    // non-zero value takes the opaque path.
    const std::tuple<int, int, int> corrections[] = {
        {10, 0, 0}, {0, -5, 0}, {0, 0, -100}, {0, 0, 1}};
    for (const auto& [b, c, s] : corrections) {
        ws.panel.BrightnessBar = b;
        ws.panel.ContrastBar = c;
        ws.panel.SaturationBar = s;
        Raster sample = ws.SourceBmp;
        // The font face set on the sample must still be there after PreProcess.
        sample.font.face = "Georgia";
        PreProcess(ws, sample);
        ASSERT_EQ(sample.image().size(), QSize(20, 10));
        EXPECT_EQ(sample.font.face, "Georgia");
        QImage expected = ws.SourceBmp.image().copy();
        // The expected pixels come from the same adjustment run on a copy of the source, with the
        // saturation passed through EffectiveSaturation.
        AdjustBrightnessContrastSaturation(expected, b, c, EffectiveSaturation(s));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                const Color32 got = sample.pixel(x, y);
                ASSERT_EQ(AlphaOf32(got), 255) << b << "," << c << "," << s << " at " << x;
                // The transparent area is sampled with the colour stored under it.
                ASSERT_EQ(got & 0xFFFFFF, expected.pixel(x, y) & 0xFFFFFF)
                    << b << "," << c << "," << s << " at " << x << "," << y;
            }
    }
}

// EffectiveSaturation multiplies positive values by 5 (20 gives 100) and passes zero and negative
// values through; PreProcess on a 4 x 4 raster must then match a direct adjustment with saturation
// 100.
TEST(PreProcess, PositiveSaturationCountsFiveTimes) {
    EXPECT_EQ(EffectiveSaturation(20), 100);
    EXPECT_EQ(EffectiveSaturation(-20), -20);
    EXPECT_EQ(EffectiveSaturation(0), 0);
    Workspace ws;
    Raster colour = Filled(4, 4, 0xFF804020);
    ws.panel.SaturationBar = 20;
    PreProcess(ws, colour);
    QImage direct(4, 4, QImage::Format_RGB32);
    direct.fill(0xFF804020);
    AdjustBrightnessContrastSaturation(direct, 0, 0, 100);
    EXPECT_EQ(colour.pixel(1, 1), direct.pixel(1, 1));
    EXPECT_NE(colour.pixel(1, 1), 0xFF804020u);
}

TEST(PreProcessLabels, ShowThePercentagesAndRestoreResets) {
    Workspace ws;
    LoadLanguage(ws, "English");
    // The expected labels match the panel table's formatting: brightness 64 shows 67% and 128
    // shows 100%, contrast -80 shows -100%, and saturation is shown as set, not multiplied by 5.
    const std::tuple<int, int, int, const char*, const char*, const char*> cases[] = {
        {0, 0, 0, "Brightness: 0%", "Contrast: 0%", "Saturation: 0%"},
        {64, 100, 20, "Brightness: 67%", "Contrast: 100%", "Saturation: 20%"},
        {-64, -80, -20, "Brightness: -100%", "Contrast: -100%", "Saturation: -20%"},
        {128, 50, 100, "Brightness: 100%", "Contrast: 53%", "Saturation: 100%"},
    };
    for (const auto& [b, c, s, bl, cl, sl] : cases) {
        ws.panel.BrightnessBar = b;
        ws.panel.ContrastBar = c;
        ws.panel.SaturationBar = s;
        const CorrectionLabels labels = PreProcessLabels(ws);
        EXPECT_EQ(labels.BrightnessLbl, bl);
        EXPECT_EQ(labels.ContrastLbl, cl);
        EXPECT_EQ(labels.SaturationLbl, sl);
    }
    // The text before the colon comes from LangTexts entry 31, so replacing it changes the
    // brightness label's prefix.
    ws.LangTexts[31] = "Helligkeit";
    EXPECT_TRUE(PreProcessLabels(ws).BrightnessLbl.startsWith("Helligkeit: "));

    QTemporaryDir dir;
    ASSERT_EQ(OpenPicture(ws, Save(dir, "cutout.png", CutOut())).toStdString(), "");
    // The last case left 128, 50 and 100 set, so the preview must differ from the thumbnail; after
    // ResetCorrection it must equal it.
    EXPECT_NE(CorrectionPreview(ws), ws.ThumbView);
    ResetCorrection(ws.panel);
    EXPECT_EQ(std::tuple(ws.panel.BrightnessBar, ws.panel.ContrastBar, ws.panel.SaturationBar),
              std::tuple(0, 0, 0));
    EXPECT_EQ(CorrectionPreview(ws), ws.ThumbView);
}
