/*
 * Tests for the text mosaic engine. MosaicFixture prepares a workspace in mosaic mode with a flat
 * grey 200 x 120 picture and the QuickText "ab". run() starts a mosaic and requires it to succeed,
 * and placed() returns the recorded glyphs. Tests then change panel settings or the picture and
 * run again. They check how text is walked along rows, what transparency does, vertical alignment,
 * size rounding, cancellation, busy handling, the circular spiral and its reduced preview.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engines/CircularMosaic.h"
#include "engines/MosaicSizing.h"
#include "engines/TextMosaic.h"
#include "raster/Random.h"

using namespace quill;
using namespace quill::test;

namespace {

// A workspace with a picture built in code and a QuickText, ready for a mosaic run.
struct MosaicFixture : ModeWorkspace {
    MosaicFixture() : ModeWorkspace(kMosaicMode, 7) {}
    // Each test starts from this picture and text; tests that need something else call usePicture
    // or change panel fields before run().
    void SetUp() override {
        ModeWorkspace::SetUp();
        ws.panel.QuickBox = 1;
        ws.panel.QuickEdit = QStringLiteral("ab");
        usePicture(Filled(200, 120, 0xFF555555));
    }
    // A failed ASSERT inside a helper returns only from the helper, so the calling test keeps
    // going after a failed start.
    void run() {
        const RunOutcome outcome = StartTextMosaic(ws);
        ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    }
    // Placed glyphs are stored from index 1, so slot 0 is skipped; the copy covers slots 1 to
    // PlacedCount inclusive.
    std::vector<TPlaced> placed() const {
        return {ws.PlacedGlyphs.begin() + 1, ws.PlacedGlyphs.begin() + 1 + ws.PlacedCount};
    }
    // Counts viewer pixels that differ from the background; zero means the run drew nothing
    // visible.
    int nonBackgroundPixels(Color32 background = 0xFFFFFFFF) const {
        int n = 0;
        for (int y = 0; y < ws.ViewerImage.height(); ++y)
            for (int x = 0; x < ws.ViewerImage.width(); ++x)
                n += ws.ViewerImage.pixel(x, y) != background;
        return n;
    }
};

TEST_F(MosaicFixture, TextRunsOnWithASpaceAtEveryLineBreak) {
    ws.panel.MatchBox = 2; // Fixed: every character is drawn
    run();
    const auto glyphs = placed();
    ASSERT_GE(glyphs.size(), 6u);
    // The end of the text acts as a line break and is drawn as a space, so "ab" repeats with every
    // third glyph a space; up to 18 glyphs are compared.
    const QString expected = "ab ab ab ab ab ab ";
    for (std::size_t i = 0; i < glyphs.size() && i < 18; ++i)
        EXPECT_EQ(glyphs[i].Text, expected.mid(qsizetype(i), 1)) << "glyph " << i;
}

TEST_F(MosaicFixture, RandomCharactersStayInRangeAndLineBreaksStaySpaces) {
    ws.panel.MatchBox = 2;
    ws.panel.RandCharBox = 1;
    ws.panel.QuickEdit = QStringLiteral("abc");
    run();
    const auto glyphs = placed();
    ASSERT_GT(glyphs.size(), 8u);
    // The walk passes a line break after every three characters, also for random characters.
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const QChar c = glyphs[i].Text.at(0);
        // With "abc" the period is four, so glyphs 3, 7, 11… are the spaces, and every other glyph
        // is a random character between '!' and '}'.
        if (i % 4 == 3)
            EXPECT_EQ(c, QChar(' ')) << "glyph " << i;
        else
            EXPECT_TRUE(c >= QChar('!') && c <= QChar('}'))
                << "glyph " << i << " is " << int(c.unicode());
    }
}

TEST_F(MosaicFixture, TransparentAreaGetsNoCharactersAndConsumesNoText) {
    Raster picture = Filled(240, 120, 0xFF404040);
    // The left 120 columns get alpha 0 with the same grey, so only transparency separates the two
    // halves.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < 120; ++x)
            picture.setPixel(x, y, 0x00404040);
    usePicture(picture);
    ws.panel.MatchBox = 2;
    ws.panel.QuickEdit = QStringLiteral("xyz");
    run();
    const auto glyphs = placed();
    ASSERT_FALSE(glyphs.empty());
    for (const TPlaced& g : glyphs)
        EXPECT_GE(g.X + ws.FontSize * 4 / 6, 120)
            << "a character was drawn over the transparent half";
    // Every row starts in the transparent half, so the text is picked up where it was left.
    EXPECT_EQ(glyphs.front().Text, QStringLiteral("x"));
    EXPECT_EQ(glyphs[1].Text, QStringLiteral("y"));
}

TEST_F(MosaicFixture, FixedModeHangsFromTheTopLineAndLuminanceStandsOnTheBottomLine) {
    ws.panel.MatchBox = 2;
    run();
    const int lineDistance = ws.panel.LineDistBar;
    // Fixed mode puts each glyph's top on a row line, so Y is a multiple of the line distance.
    for (const TPlaced& g : placed())
        EXPECT_EQ(g.Y % lineDistance, 0) << "Fixed glyph at " << g.Y;

    ws.panel.MatchBox = 0;
    run();
    // Luminance mode aligns the bottom instead: with a line distance of 40 and a size of 26, a
    // glyph on the second line has Y = 14.
    for (const TPlaced& g : placed())
        EXPECT_EQ((g.Y + g.Size) % lineDistance, 0)
            << "Luminance glyph at " << g.Y << " size " << g.Size;
}

TEST_F(MosaicFixture, LuminanceSizeRoundsHalvesToEven) {
    struct Case {
        Color32 grey;
        int fontSize, expected;
    };
    // Worked values: 15 x 1.5 = 22.5 rounds to even 22, and 17 x 1.5 = 25.5 rounds to even 26.
    const Case cases[] = {
        // Grey 85 gives the factor 2 - 85/170 = 1.5 exactly.
        {0xFF555555, 15, 22},
        {0xFF555555, 17, 26},
        // Grey 55: 17 x (2 - 55/170) is 28.5, but the factor is kept in single precision,
        // whose nearest value lies above 1.6764705..., so the size is 29.
        {0xFF373737, 17, 29},
    };
    for (const Case& c : cases) {
        usePicture(Filled(300, 120, c.grey));
        ws.panel.FontSizeBar = c.fontSize;
        // A line distance of 40 leaves room for the enlarged glyphs on each row of the 120-pixel
        // picture.
        ws.panel.LineDistBar = 40;
        run();
        ASSERT_GT(ws.PlacedCount, 0);
        for (const TPlaced& g : placed())
            EXPECT_EQ(g.Size, c.expected)
                << "grey " << (c.grey & 0xFF) << " font size " << c.fontSize;
    }
}

TEST(MosaicSizing, DynamicScaleIsDoublePrecision) {
    // DynamicBar / 20 + 1 in double: 30 x 1.05 and 15 x 1.1 are exact halves that round to
    // even; in single precision they would come out one point off (31 and 17).
    struct Case {
        int glyphSize, dynamicBar, expected;
    };
    // Traced: 30 x 1.05 = 31.5 gives 32, 15 x 1.1 = 16.5 gives 16, bar 0 keeps 20, and 21 x 1.5 =
    // 31.5 gives 32.
    for (const Case& c : {Case{30, 1, 32}, Case{15, 2, 16}, Case{20, 0, 20}, Case{21, 10, 32}})
        EXPECT_EQ(DynamicModeSize(c.glyphSize, c.dynamicBar), c.expected)
            << c.glyphSize << " at " << c.dynamicBar;
    EXPECT_EQ(LuminanceFactor(0, 10), 3.0f);
    // The expected value is computed in double and then narrowed to float, so the factor must
    // match that narrowing exactly.
    EXPECT_EQ(LuminanceFactor(55, 0), float(2 - 55 / 170.0));
}

TEST_F(MosaicFixture, NothingIsDrawnWhenNoRowOrNoCharacterFits) {
    // Row pitch at least the picture height.
    ws.panel.LineDistBar = 120;
    run();
    EXPECT_EQ(ws.PlacedCount, 0);
    EXPECT_EQ(nonBackgroundPixels(), 0);
    // Output narrower than twice the font size.
    usePicture(Filled(30, 120, 0xFF000000));
    ws.panel.LineDistBar = 20;
    run();
    EXPECT_EQ(ws.PlacedCount, 0);
    EXPECT_EQ(nonBackgroundPixels(), 0);
}

TEST_F(MosaicFixture, ColoursFollowThePictureAndEmbossIsBlack) {
    usePicture(Filled(200, 120, 0xFFFF0000));
    run();
    ASSERT_GT(ws.PlacedCount, 0);
    for (const TPlaced& g : placed())
        EXPECT_EQ(TColor(g.Color), MakeTColor(255, 0, 0));

    // Switching to Emboss and running again must paint every glyph black whatever the picture
    // colour.
    SetEngineType(ws, MosaicStyle::Emboss);
    run();
    ASSERT_GT(ws.PlacedCount, 0);
    for (const TPlaced& g : placed())
        EXPECT_EQ(TColor(g.Color), kBlack);
}

TEST_F(MosaicFixture, BlendKeepsTheWhiteBackgroundExactly) {
    Raster picture = Filled(200, 120, 0xFF2060A0);
    usePicture(picture);
    SetEngineType(ws, MosaicStyle::Blend);
    // With HQBox off, Blend must leave some pixels exactly 0xFFFFFFFF while the glyphs still
    // change others.
    ws.panel.HQBox = 0;
    run();
    ASSERT_GT(ws.PlacedCount, 0);
    int white = 0, mixed = 0;
    for (int y = 0; y < ws.ViewerImage.height(); ++y)
        for (int x = 0; x < ws.ViewerImage.width(); ++x) {
            const QRgb p = ws.ViewerImage.pixel(x, y);
            if (p == 0xFFFFFFFF)
                ++white;
            else
                ++mixed;
        }
    EXPECT_GT(white, 0);
    EXPECT_GT(mixed, 0);
}

TEST_F(MosaicFixture, ChaoticnessOneMovesEveryCharacterOnePixelRightAndDown) {
    run();
    const auto still = placed();
    // The same settings with ChaoticBar at 1 must place the same number of glyphs, each shifted by
    // exactly one pixel in X and in Y.
    ws.panel.ChaoticBar = 1;
    run();
    const auto moved = placed();
    ASSERT_EQ(still.size(), moved.size());
    for (std::size_t i = 0; i < still.size(); ++i) {
        EXPECT_EQ(moved[i].X, still[i].X + 1);
        EXPECT_EQ(moved[i].Y, still[i].Y + 1);
    }
}

TEST_F(MosaicFixture, RunEndsReleasedAndShowsTheResult) {
    ws.panel.SizeBar = 3;
    ws.panel.CircBox = 1;
    run();
    // After a circular run the working rasters are left small (10 pixels) and the angle and
    // chaoticness are reset.
    EXPECT_EQ(ws.TargetBmp.width(), 10);
    EXPECT_EQ(ws.SampleBmp.height(), 10);
    EXPECT_EQ(ws.GlyphAngle, 0);
    EXPECT_EQ(ws.Chaoticness, 0);
    EXPECT_FALSE(ws.Busy);
    EXPECT_TRUE(ws.MosaicReady);
    // The viewer is 300 x 180, one and a half times the 200 x 120 picture at SizeBar 3.
    EXPECT_EQ(ws.ViewerImage.size(), QSize(300, 180));
    EXPECT_EQ(ws.scratch().take(ScratchKind::Result).image, ws.ViewerImage)
        << "the untextured result is kept for the texture overlay";
}

TEST_F(MosaicFixture, AStartDuringARunIsIgnored) {
    // With Busy already set, the start is refused as not started, and neither Busy nor the viewer
    // is touched.
    ws.Busy = true;
    const RunOutcome outcome = StartTextMosaic(ws);
    EXPECT_FALSE(outcome.started);
    EXPECT_TRUE(ws.Busy);
    EXPECT_TRUE(ws.ViewerImage.isNull());
}

TEST_F(MosaicFixture, RunWithoutUsableTextIsRefusedBeforeAnythingChanges) {
    ws.panel.QuickBox = 0;
    ws.TextFileName = tmp.filePath("missing.txt");
    const RunOutcome outcome = StartTextMosaic(ws);
    // The start counts as begun but fails with an error naming the missing file, and Busy is
    // cleared again.
    EXPECT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.error.contains("missing.txt")) << outcome.error.toStdString();
    EXPECT_FALSE(ws.Busy);
    EXPECT_TRUE(ws.ViewerImage.isNull());

    ws.panel.QuickBox = 1;
    // Text made only of line breaks is refused too.
    ws.panel.QuickEdit = QStringLiteral("\n\n");
    EXPECT_FALSE(StartTextMosaic(ws).error.isEmpty());
    EXPECT_FALSE(ws.Busy);
}

// Ends a run on the first positive progress value; zero values do not count, so a reset to 0 at
// the start does not cancel.
struct CancelOnFirstRow : Progress {
    Workspace* ws = nullptr;
    int values = 0;
    void setValue(int v) override {
        if (v > 0 && ++values == 1)
            ws->KeepRunning = false;
    }
};

TEST_F(MosaicFixture, CancelKeepsThePartialResultAndFreesTheProgram) {
    ws.panel.MatchBox = 2;
    CancelOnFirstRow progress;
    progress.ws = &ws;
    ws.setProgress(&progress);
    const RunOutcome outcome = StartTextMosaic(ws);
    // The cancelling progress is removed so the final start at the end of the test runs normally.
    ws.setProgress(nullptr);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(ws.Busy);
    ASSERT_GT(ws.PlacedCount, 0);
    // Cancelling during the first row keeps only glyphs placed at Y = 0.
    for (const TPlaced& g : placed())
        EXPECT_EQ(g.Y, 0) << "only the first row is drawn";
    EXPECT_TRUE(StartTextMosaic(ws).ok());
}

TEST_F(MosaicFixture, RotatedCharactersRecordTheirAngle) {
    // Skips StartTextMosaic: sets the font, reads the text, fixes the angle and resets the count
    // before calling the engine directly.
    ws.TargetBmp.font = ws.WorkFont;
    ReadBasicTextData(ws);
    ws.GlyphAngle = 450;
    ws.PlacedCount = 0;
    RunTextMosaic(ws, ws.TargetBmp, ws.SampleBmp);
    ASSERT_GT(ws.PlacedCount, 0);
    for (const TPlaced& g : placed())
        EXPECT_EQ(g.Angle, 450);
}

TEST_F(MosaicFixture, CircularMosaicStaysInsideAndStoresReducedAngles) {
    usePicture(Filled(100, 100, 0xFF303030));
    ws.panel.CircBox = 1;
    ws.panel.FontSizeBar = 10;
    run();
    ASSERT_GT(ws.PlacedCount, 10);
    for (const TPlaced& g : placed()) {
        // Spiral angles are stored reduced to the range 0 to 3599, and X stays within the
        // 100-pixel-wide picture.
        EXPECT_GE(g.Angle, 0);
        EXPECT_LT(g.Angle, 3600);
        EXPECT_GE(g.X, 0);
        EXPECT_LE(g.X, 100);
    }
    // With CircRotBox set, the characters stay upright and record angle 0.
    ws.panel.CircRotBox = 1;
    run();
    for (const TPlaced& g : placed())
        EXPECT_EQ(g.Angle, 0);
}

TEST_F(MosaicFixture, TighterKerningPlacesMoreCharactersOnTheSpiral) {
    usePicture(Filled(160, 160, 0xFF303030));
    ws.panel.CircBox = 1;
    ws.panel.CircKernBar = 0;
    run();
    const int normal = ws.PlacedCount;
    // Negative kerning packs the characters closer along the same spiral, so more of them fit.
    ws.panel.CircKernBar = -50;
    run();
    EXPECT_GT(ws.PlacedCount, normal);
}

TEST_F(MosaicFixture, CircularPreviewDrawsASpiralAtSourceSize) {
    usePicture(Filled(120, 90, 0xFF303030));
    const QImage preview = PreviewCircularText(ws);
    ASSERT_EQ(preview.size(), QSize(120, 90));
    int ink = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            ink += preview.pixel(x, y) != 0xFFFFFFFF;
    EXPECT_GT(ink, 20);
}

// A large picture's preview is drawn reduced, each character stamped from its shape: it must
// look like the full preview scaled down (block by block, the same amount of ink), whether the
// characters are turned or upright, dots or random characters, and with shapes kept from an
// earlier preview.
TEST_F(MosaicFixture, ReducedCircularPreviewLooksLikeTheFullOneScaledDown) {
    usePicture(Filled(960, 720, 0xFF303030));
    ws.panel.CircBox = 1;
    ws.panel.CircRadBar = 30;
    // This shape store is shared across every iteration, so later previews may reuse shapes kept
    // from earlier ones.
    CircularPreviewGlyphs glyphs;
    // Mean ink (255 minus grey) per square block. Blocks of 48 in the full preview and 12 in the
    // quarter-size one both give a 20 x 15 grid of 300 blocks.
    auto blockInk = [](const QImage& image, int block) {
        const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        std::vector<double> ink;
        for (int by = 0; by + block <= grey.height(); by += block)
            for (int bx = 0; bx + block <= grey.width(); bx += block) {
                double sum = 0;
                for (int y = by; y < by + block; ++y)
                    for (int x = bx; x < bx + block; ++x)
                        sum += 255 - grey.constScanLine(y)[x];
                ink.push_back(sum / (block * block));
            }
        return ink;
    };
    for (int upright : {0, 1})
        for (int random : {0, 1})
            for (int again : {0, 1}) {
                SCOPED_TRACE(::testing::Message() << "upright " << upright << ", random " << random
                                                  << ", again " << again);
                ws.panel.CircRotBox = upright;
                ws.panel.RandCharBox = random;
                ws.panel.CircKernBar = again ? 20 : 0;
                // The same seed before both previews makes the random characters match.
                SeedRandom(5);
                const QImage full = PreviewCircularText(ws);
                SeedRandom(5);
                const QImage reduced = PreviewCircularText(ws, 240, &glyphs);
                ASSERT_EQ(reduced.size(), QSize(240, 180));
                const std::vector<double> a = blockInk(full, 48), b = blockInk(reduced, 12);
                ASSERT_EQ(a.size(), b.size());
                double total = 0, worst = 0;
                for (std::size_t i = 0; i < a.size(); ++i) {
                    total += a[i] - b[i];
                    worst = std::max(worst, std::abs(a[i] - b[i]));
                }
                // The middle block must carry ink, the mean difference must be under 6, and no
                // block may differ by 20 or more.
                EXPECT_GT(a[a.size() / 2], 3.0) << "the full preview has ink";
                EXPECT_LT(std::abs(total / double(a.size())), 6.0);
                EXPECT_LT(worst, 20.0);
            }
    // A picture that fits is drawn at its own size, character by character.
    EXPECT_EQ(PreviewCircularText(ws, 2000, &glyphs).size(), QSize(960, 720));
}

} // namespace

namespace {

// Every match mode, style and option, along rows and along the spiral, on a picture with a
// transparent corner: each run completes, draws, and stays inside the output.
TEST_F(MosaicFixture, EveryModeStyleAndOptionRuns) {
    Raster picture = Filled(160, 120, 0xFF808080);
    // Channels are x, 2y and (x+y)&0xFF, all within 0–255 for this size; the 40 x 40 top-left
    // corner is fully transparent.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            picture.setPixel(
                x, y, (x < 40 && y < 40) ? 0x00000000 : MakeColor32(255, x, y * 2, (x + y) & 0xFF));
    usePicture(picture);
    ws.panel.QuickEdit = QStringLiteral("Row after row\nline after line");
    // The empty string is the baseline run; the others each switch on one option.
    const char* options[] = {"",           "RandCharBox", "WordBox", "FontChangeBar",
                             "DynWordBox", "ChaoticBar",  "HQBox"};
    for (int circular : {0, 1})
        for (int match : {0, 1, 2})
            for (MosaicStyle style : {MosaicStyle::Normal, MosaicStyle::Emboss, MosaicStyle::Blend})
                for (const char* option : options) {
                    // A fresh Panel for every combination keeps options from carrying over between
                    // runs.
                    Panel fresh;
                    fresh.QuickBox = 1;
                    fresh.QuickEdit = ws.panel.QuickEdit;
                    fresh.CircBox = circular;
                    fresh.MatchBox = match;
                    fresh.FontSizeBar = 12;
                    fresh.LineDistBar = 19;
                    SetStyle(fresh, style);
                    // Options are dispatched by first letter: F sets FontChangeBar to 10, C sets
                    // ChaoticBar to 25, H turns HQBox off, and any other name is looked up and
                    // switched on.
                    if (*option == 'F')
                        fresh.FontChangeBar = 10;
                    else if (*option == 'C')
                        fresh.ChaoticBar = 25;
                    else if (*option == 'H')
                        fresh.HQBox = 0;
                    else if (*option)
                        SetControl(fresh, *FindControl(QString::fromLatin1(option)), 1);
                    // DynWordBox is switched on by the branch above and also gets a FontChangeBar
                    // of 10.
                    if (*option == 'D')
                        fresh.FontChangeBar = 10;
                    ws.panel = fresh;
                    const RunOutcome outcome = StartTextMosaic(ws);
                    const std::string what = "circular " + std::to_string(circular) + " match " +
                                             std::to_string(match) + " style " +
                                             std::to_string(int(style)) + " " + option;
                    ASSERT_TRUE(outcome.ok()) << what << ": " << outcome.error.toStdString();
                    EXPECT_GT(ws.PlacedCount, 0) << what;
                    // The viewer must match the 160 x 120 picture for every combination.
                    EXPECT_EQ(ws.ViewerImage.size(), QSize(160, 120)) << what;
                    for (const TPlaced& g : placed())
                        for (QChar c : g.Text)
                            EXPECT_TRUE(c == ' ' || (c >= '!' && c <= '}')) << what;
                }
}

} // namespace
