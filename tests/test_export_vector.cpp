/*
 * Tests export two placed glyphs, an upright red "A" and a green "<" turned 30 degrees, from a 120
 * × 80 view to an enhanced metafile, SVG and picture files, then read each file back. readEmf
 * walks the metafile records in order and keeps the latest font and text-colour values. Each text
 * record is stored with the font and colour in force when it appears. It also checks that record
 * sizes cover the file exactly and that the header's byte count matches. centreOf turns a text
 * record's reference corner into its box centre, so turned glyphs can be compared with their
 * placed centres.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "output/PictureExport.h"
#include "output/VectorExport.h"
#include "raster/ImageIO.h"
#include "workspace/DrawingViews.h"

using namespace quill;
using namespace quill::test;

namespace {

// The records of an enhanced metafile, read back field by field.
struct EmfText {
    QPoint reference;
    QString text, face;
    int fontHeight = 0, escapement = 0, weight = 0;
    quint32 colour = 0;
};
struct EmfFile {
    // These hold the byte and record counts as the header states them, the number of records
    // actually read, and the type of the last one.
    quint32 headerBytes = 0, headerRecords = 0, records = 0, lastType = 0;
    QRect frameUnits; // bounds of the header
    QRect rectangle;
    quint32 brushColour = 0;
    std::vector<EmfText> texts;
    // Stays empty unless reading stopped early or a size check failed.
    QString error;
};

// Metafile fields are little-endian and read at byte offset at.
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
qint32 i32(const QByteArray& b, qsizetype at) { return qint32(u32(b, at)); }

EmfFile readEmf(const QString& path) {
    EmfFile f;
    QFile file(path);
    // The comma expression stores the reason and then returns f.
    if (!file.open(QIODevice::ReadOnly))
        return f.error = "cannot open", f;
    const QByteArray b = file.readAll();
    // Font and colour values carry over from one record to the next; a text record before any font
    // or colour record gets zeros and an empty face.
    int fontHeight = 0, escapement = 0, weight = 0;
    quint32 colour = 0;
    QString face;
    qsizetype at = 0;
    while (at + 8 <= b.size()) {
        const quint32 type = u32(b, at), size = u32(b, at + 4);
        // Reading stops on a size below the 8-byte type-and-size prefix, a size that is not a
        // multiple of 4, or one that runs past the end.
        if (size < 8 || size % 4 != 0 || at + size > b.size())
            return f.error = QString("bad record size %1 at %2").arg(size).arg(at), f;
        ++f.records;
        f.lastType = type;
        switch (type) {
        case 1: // header
            // Header fields are the bounds at offsets 8 to 24, the byte count at 48 and the record
            // count at 52.
            f.frameUnits = QRect(QPoint(i32(b, at + 8), i32(b, at + 12)),
                                 QPoint(i32(b, at + 16), i32(b, at + 20)));
            f.headerBytes = u32(b, at + 48);
            f.headerRecords = u32(b, at + 52);
            break;
        case 39: // create brush
            f.brushColour = u32(b, at + 16);
            break;
        case 43: // rectangle
            // 1 is taken off the stored right and bottom, so stored corners (0,0) and (121,81)
            // read back as QRect(0, 0, 121, 81), as the tests expect.
            f.rectangle = QRect(QPoint(i32(b, at + 8), i32(b, at + 12)),
                                QPoint(i32(b, at + 16) - 1, i32(b, at + 20) - 1));
            break;
        case 82: // font
            fontHeight = i32(b, at + 12);
            escapement = i32(b, at + 20);
            weight = i32(b, at + 28);
            // The face name starts at offset 40 of the font record and is read up to its
            // terminating zero.
            face = QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + at + 40));
            break;
        case 24: // text colour
            colour = u32(b, at + 8);
            break;
        case 84: { // wide text
            EmfText t;
            // The reference point is at 36, the character count at 44 and the string offset at 48,
            // with the offset counted from the start of the record.
            t.reference = QPoint(i32(b, at + 36), i32(b, at + 40));
            const quint32 n = u32(b, at + 44), off = u32(b, at + 48);
            t.text =
                QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + at + off), n);
            t.fontHeight = fontHeight;
            t.escapement = escapement;
            t.weight = weight;
            t.colour = colour;
            t.face = face;
            f.texts.push_back(t);
            break;
        }
        default:
            break;
        }
        at += size;
    }
    if (at != b.size())
        f.error = "trailing bytes";
    if (f.headerBytes != quint32(b.size()))
        f.error = "header size differs from the file";
    return f;
}

struct VectorExport : ::testing::Test {
    QTemporaryDir tmp;
    Workspace ws;
    void SetUp() override {
        // Angles are in tenths of a degree: 300 is the 30-degree turn that the SVG test reads back
        // as rotate(30.
        ws.ArtMode = kMosaicMode;
        ws.ViewerImage = QImage(120, 80, QImage::Format_RGB32);
        ws.BackgroundColor = MakeTColor(250, 240, 230);
        ws.AppendPlacedGlyph(10, 20, 0, MakeTColor(255, 0, 0), 12, QStringLiteral("A"));
        ws.AppendPlacedGlyph(50, 40, 300, MakeTColor(0, 128, 0), 20, QStringLiteral("<"));
    }
    // Where the text box's centre lands for a rotated record.
    QPointF centreOf(const EmfText& t, int size, int angleTenths) const {
        Raster measure;
        measure.font = ws.WorkFont;
        measure.font.size = size;
        measure.font.weight = 800;
        // Measures at weight 800, the weight the test expects for turned records.
        const double w = measure.textWidth(t.text), h = measure.textHeight();
        // Tenths become radians by π / 1800. The reference corner is moved by half the width along
        // the turned baseline and half the height across it, so angle 0 gives the corner plus
        // (w/2, h/2).
        const double a = angleTenths * M_PI / 1800;
        return {t.reference.x() + std::cos(a) * w / 2 - std::sin(a) * h / 2,
                t.reference.y() + std::sin(a) * w / 2 + std::cos(a) * h / 2};
    }
};

TEST_F(VectorExport, MetafileRecordsReplayThePlacedGlyphs) {
    QString written;
    ASSERT_TRUE(SaveAsMetaFile(ws, tmp.filePath("art.wmf"), 1, &written).isEmpty());
    // Asked for art.wmf, the export writes and reports art.emf.
    EXPECT_EQ(written, tmp.filePath("art.emf"));
    const EmfFile f = readEmf(written);
    ASSERT_TRUE(f.error.isEmpty()) << f.error.toStdString();
    EXPECT_EQ(f.records, f.headerRecords);
    EXPECT_EQ(f.lastType, 14u); // end of file
    EXPECT_EQ(f.brushColour, quint32(ws.BackgroundColor));
    EXPECT_EQ(f.rectangle, QRect(0, 0, 121, 81));
    ASSERT_EQ(f.texts.size(), 2u);

    const EmfText& plain = f.texts[0];
    EXPECT_EQ(plain.text, QStringLiteral("A"));
    // An upright glyph is written with its placed point as the top-left corner, while the turned
    // one below is checked by its centre.
    EXPECT_EQ(plain.reference, QPoint(10, 20)); // the top-left corner
    EXPECT_EQ(plain.fontHeight, -16);           // 12 points at 96 dpi
    EXPECT_EQ(plain.escapement, 0);
    EXPECT_EQ(plain.colour, quint32(MakeTColor(255, 0, 0)));
    EXPECT_EQ(plain.weight, 700); // the work font is bold

    const EmfText& turned = f.texts[1];
    EXPECT_EQ(turned.text, QStringLiteral("<"));
    // Adding 36, half of 72, rounds to nearest: the 12-point glyph above gives (1152 + 36) div 72
    // = 16.
    EXPECT_EQ(turned.fontHeight, -27); // 20 points: (20 * 96 + 36) div 72
    EXPECT_EQ(turned.escapement, -300);
    EXPECT_EQ(turned.weight, 800);
    EXPECT_EQ(turned.colour, quint32(MakeTColor(0, 128, 0)));
    // For a turned glyph the placed point is the centre of its text box, to within a pixel.
    const QPointF centre = centreOf(turned, 20, 300);
    EXPECT_NEAR(centre.x(), 50, 1.0);
    EXPECT_NEAR(centre.y(), 40, 1.0);
}

TEST_F(VectorExport, MetafileAndSvgWriteInTheFaceOfTheFontChoice) {
    // A random font change of the crazy mode left another face in the work font.
    ws.FontDlg.face = QStringLiteral("Times New Roman");
    ws.WorkFont.face = QStringLiteral("Courier New");
    ASSERT_TRUE(SaveAsMetaFile(ws, tmp.filePath("face.emf")).isEmpty());
    const EmfFile f = readEmf(tmp.filePath("face.emf"));
    ASSERT_TRUE(f.error.isEmpty()) << f.error.toStdString();
    ASSERT_EQ(f.texts.size(), 2u);
    // Both outputs take the face of FontDlg and ignore the face left in WorkFont.
    for (const EmfText& t : f.texts)
        EXPECT_EQ(t.face, QStringLiteral("Times New Roman")) << t.text.toStdString();
    ASSERT_TRUE(SaveAsSVG(ws, tmp.filePath("face.svg")).isEmpty());
    QFile svg(tmp.filePath("face.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray page = svg.readAll();
    EXPECT_TRUE(page.contains("font-family=\"'Times New Roman'")) << page.toStdString();
    EXPECT_FALSE(page.contains("Courier")) << page.toStdString();
}

TEST_F(VectorExport, CrazyModeTurnsEveryGlyphAndEmptyListsKeepTheBackground) {
    ws.SourceBmp = Filled(90, 60, 0xFF000000u);
    // ResetCrazyView sizes the crazy view from the 90 × 60 source, and the background rectangle
    // then follows it instead of the 120 × 80 viewer image.
    ResetCrazyView(ws);
    ws.ArtMode = kCrazyMode;
    ASSERT_TRUE(SaveAsMetaFile(ws, tmp.filePath("crazy")).isEmpty());
    EmfFile f = readEmf(tmp.filePath("crazy.emf"));
    ASSERT_TRUE(f.error.isEmpty()) << f.error.toStdString();
    EXPECT_EQ(f.rectangle, QRect(0, 0, 91, 61)); // the crazy view's size
    ASSERT_EQ(f.texts.size(), 2u);
    EXPECT_EQ(f.texts[0].escapement, -1); // angle 0 is drawn at 0.1 degrees
    // In crazy mode even the upright "A" is written turned by one tenth and placed by its centre,
    // so (10, 20) is checked as the centre here.
    const QPointF centre = centreOf(f.texts[0], 12, 1);
    EXPECT_NEAR(centre.x(), 10, 1.0);
    EXPECT_NEAR(centre.y(), 20, 1.0);

    ws.PlacedCount = 0;
    ASSERT_TRUE(SaveAsMetaFile(ws, tmp.filePath("empty.emf")).isEmpty());
    f = readEmf(tmp.filePath("empty.emf"));
    ASSERT_TRUE(f.error.isEmpty()) << f.error.toStdString();
    EXPECT_TRUE(f.texts.empty());
    EXPECT_EQ(f.rectangle, QRect(0, 0, 91, 61));
}

TEST_F(VectorExport, SvgHasTheBackgroundFirstAndOneTextPerGlyph) {
    const QString path = tmp.filePath("art.svg");
    ASSERT_TRUE(SaveAsSVG(ws, path).isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList order, texts, fills, transforms;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        order << xml.name().toString();
        if (xml.name() == QLatin1String("svg")) {
            EXPECT_EQ(xml.attributes().value("width"), QLatin1String("120"));
            EXPECT_EQ(xml.attributes().value("height"), QLatin1String("80"));
        }
        if (xml.name() == QLatin1String("rect")) {
            // #faf0e6 is the background MakeTColor(250, 240, 230) written in hex.
            EXPECT_EQ(xml.attributes().value("fill"), QLatin1String("#faf0e6"));
        }
        if (xml.name() == QLatin1String("text")) {
            fills << xml.attributes().value("fill").toString();
            transforms << xml.attributes().value("transform").toString();
            texts << xml.readElementText();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The background rectangle comes before the group that holds the texts, so glyphs are drawn
    // over it.
    EXPECT_EQ(order.mid(0, 3), (QStringList{"svg", "rect", "g"}));
    EXPECT_EQ(texts, (QStringList{"A", "<"}));
    EXPECT_EQ(fills, (QStringList{"#ff0000", "#008000"}));
    EXPECT_TRUE(transforms[0].isEmpty());
    // SVG rotates by whole degrees with the positive sign, writing 300 tenths as 30, while the
    // upright glyph carries no transform.
    EXPECT_TRUE(transforms[1].startsWith("rotate(30 ")) << transforms[1].toStdString();
}

TEST_F(VectorExport, PicturesTakeTheTypeOfTheFilterAndModePicture) {
    ws.ViewerImage.fill(qRgb(10, 20, 30));
    struct Case {
        const char* name;
        int filter;
        const char* written;
    };
    // Filter 1 writes JPEG and filter 2 BMP, replacing the extension given. A dot in a directory
    // name is not taken as an extension, so "a.b/art" becomes "a.b/art.bmp".
    for (const Case& c : {Case{"photo.png", 1, "photo.jpg"}, Case{"photo.png", 2, "photo.bmp"},
                          Case{"a.b/art", 2, "a.b/art.bmp"}}) {
        QDir(tmp.path()).mkpath("a.b");
        QString written;
        ASSERT_TRUE(SavePicture(ws, tmp.filePath(c.name), c.filter, &written).isEmpty()) << c.name;
        EXPECT_EQ(written, tmp.filePath(c.written));
        const LoadedPicture back = LoadPicture(written);
        ASSERT_TRUE(back.error.isEmpty());
        EXPECT_EQ(back.image.size(), QSize(120, 80));
    }
    EXPECT_FALSE(SavePicture(ws, tmp.filePath("x.png"), 3).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("x.png")));
    ws.ArtMode = kVideoMode; // no output frame yet
    // Video mode with no output frame has nothing to save and is refused.
    EXPECT_FALSE(SavePicture(ws, tmp.filePath("v"), 1).isEmpty());
    ws.ArtMode = kCrazyMode; // the painting layer
    ws.SourceBmp = Filled(30, 20, 0xFF000000u);
    ws.BackgroundColor = MakeTColor(0, 0, 255);
    ResetCrazyView(ws);
    QString written;
    ASSERT_TRUE(SavePicture(ws, tmp.filePath("c"), 2, &written).isEmpty());
    // In crazy mode the saved picture is the painting layer, here filled with the blue background.
    EXPECT_EQ(LoadPicture(written).image.pixel(5, 5), qRgb(0, 0, 255));
}

} // namespace
