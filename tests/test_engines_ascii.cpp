/*
 * Tests the ASCII art engine, from the character tables built by PrepareCharSet and the level
 * choice of PickCharLevel to RunAsciiArt and StartASCIIArt. RunAsciiArt writes text rows, HTML
 * rows, placed glyphs and pixels into a target raster. StartASCIIArt runs the whole command,
 * including refusals, text-only runs, runs that fill a cell grid and pictures opened for cells.
 * The fixture works in ASCII mode on a named source, and builds targets of a whole number of
 * 16-point "M"-sized cells. It can also force the tables so that every level selects one chosen
 * character, and count the pixels that are not white. Character indexes 1 to 94 stand for the
 * characters 33 to 126, the index plus 32.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

#include "TestSupport.h"
#include "engines/AsciiArt.h"
#include "engines/HTMLPad.h"
#include "raster/Fonts.h"
#include "raster/Random.h"
#include "workspace/SourcePicture.h"

using namespace quill;
using namespace quill::test;

namespace {

struct AsciiFixture : ModeWorkspace {
    AsciiFixture() : ModeWorkspace(kASCIIMode, 5) {}
    void SetUp() override {
        ModeWorkspace::SetUp();
        ws.SourceFileName = QStringLiteral("fixture.png");
    }
    // A target of cols x rows cells of the run's font, as ReadBasicASCIIData would size it.
    Raster target(int cols, int rows) {
        Raster t;
        t.font = ws.WorkFont;
        t.font.size = 16;
        const int cw = t.textWidth(u"M"), ch = t.textHeight(u"M");
        t.setSize(cols * cw, rows * ch);
        t.clear(0xFFFFFFFF);
        return t;
    }
    // Every level picks character `index` with coverage level - 1.
    void forceTable(int index) {
        for (int r = 1; r <= 94; ++r) {
            // The forced coverages rise from 0 to 92, with 255 only at the last level, so the
            // order matches the real tables checked in the first test.
            ws.CoverageTable[r][ws.MeasureStyle] = r == 94 ? 255 : r - 1;
            ws.CharTable[r][ws.MeasureStyle] = index;
        }
    }
    int inkPixels(const Raster& r) const {
        int n = 0;
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                n += r.pixel(x, y) != 0xFFFFFFFF;
        return n;
    }
};

TEST_F(AsciiFixture, CharacterTablesSpanZeroTo255InAscendingOrder) {
    PrepareCharSet(ws, ws.WorkFont);
    for (int style = 1; style <= 4; ++style) {
        std::vector<int> seen(95, 0);
        EXPECT_EQ(ws.CoverageTable[1][style], 0) << "style " << style;
        EXPECT_EQ(ws.CoverageTable[94][style], 255) << "style " << style;
        for (int r = 1; r <= 94; ++r) {
            if (r > 1) {
                EXPECT_LE(ws.CoverageTable[r - 1][style], ws.CoverageTable[r][style]);
            }
            ASSERT_GE(ws.CharTable[r][style], 1);
            ASSERT_LE(ws.CharTable[r][style], 94);
            ++seen[ws.CharTable[r][style]];
        }
        // Every index from 1 to 94 must appear exactly once in each style's table.
        EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), 94) << "not a permutation";
    }
    // The densest character of a bold face is no thin stroke.
    const QChar densest(ws.CharTable[94][2] + 32);
    EXPECT_FALSE(QStringLiteral("!'.,:;`|-_").contains(densest)) << densest.toLatin1();
}

TEST_F(AsciiFixture, AFontThatLeavesNoInkGivesCoverageZeroEverywhere) {
    GlyphFont white = ws.WorkFont;
    white.color = kWhite;
    PrepareCharSet(ws, white);
    for (int style = 1; style <= 4; ++style)
        for (int r = 1; r <= 94; ++r)
            ASSERT_EQ(ws.CoverageTable[r][style], 0);
    ws.panel.VarianceBar = 0;
    // With every coverage 0, nothing reaches the target for darkness 255, so the last level is
    // chosen. Darkness 0 gives the first level.
    EXPECT_EQ(PickCharLevel(ws, 255), 94); // nothing reaches t: the last level
    EXPECT_EQ(PickCharLevel(ws, 0), 1);
}

TEST_F(AsciiFixture, PickCharLevelRoundsHalvesToEvenAndClamps) {
    forceTable(1);
    ws.panel.VarianceBar = 0;
    struct Case {
        int cover, d, level;
    };
    // level = t + 1 with this table; t = Round(d * cover / 50)
    for (const Case& c : std::vector<Case>{{25, 5, 3},     // 2.5 -> 2
                                           {25, 7, 5},     // 3.5 -> 4
                                           {50, 40, 41},   // t = d
                                           {0, 255, 1},    // no coverage: the least-covered
                                           {50, 255, 94}}) // 255 only at the last level
    {
        ws.panel.CoverBar = c.cover;
        EXPECT_EQ(PickCharLevel(ws, c.d), c.level) << "cover " << c.cover << " d " << c.d;
    }
    // With variance the offset spreads the choice; without it equal darkness is one level.
    ws.panel.CoverBar = 50;
    ws.panel.VarianceBar = 50;
    std::set<int> levels;
    for (int i = 0; i < 200; ++i)
        levels.insert(PickCharLevel(ws, 120));
    // With variance, 200 picks for the same darkness must fall on more than 20 levels, all within
    // the bounds checked next.
    EXPECT_GT(levels.size(), 20u);
    EXPECT_GE(*levels.begin(), 71);
    EXPECT_LE(*levels.rbegin(), 71 + 49);
}

TEST_F(AsciiFixture, CellsLighterThanTheCutOffStayBlank) {
    PrepareCharSet(ws, ws.WorkFont);
    Raster source = Filled(3, 1, 0xFF000000);
    source.setPixel(1, 0, 0xFF010101); // darkness 254
    source.setPixel(2, 0, 0xFFFFFFFF);
    struct Case {
        int cutOff;
        QString blanks; // 'x' where a character must be
    };
    // Each cut-off is paired with the cells that must hold a character. At 0 all three do, at 10
    // the white cell stays blank, and at 100 only the black cell is drawn.
    for (const Case& c : std::vector<Case>{{0, "xxx"}, {10, "xx "}, {100, "x  "}}) {
        ws.panel.CutOffBar = c.cutOff;
        ws.TextPadLines.clear();
        ws.HTMLPadLines.clear();
        ws.PlacedCount = 0;
        Raster t = target(3, 1);
        RunAsciiArt(ws, t, source);
        ASSERT_EQ(ws.TextPadLines.size(), 1);
        const QString row = ws.TextPadLines[0];
        ASSERT_EQ(row.size(), 3) << "cut-off " << c.cutOff;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(row[i] != ' ', c.blanks[i] == 'x') << "cut-off " << c.cutOff << " cell " << i;
        // Only the cells that got a character add to PlacedCount.
        EXPECT_EQ(ws.PlacedCount, int(c.blanks.count('x')));
    }
}

TEST_F(AsciiFixture, AllLightPictureGivesSpacesOnlyAndBackgroundOnly) {
    PrepareCharSet(ws, ws.WorkFont);
    Raster t = target(4, 2);
    RunAsciiArt(ws, t, Filled(8, 4, 0xFFF8F8F8));
    EXPECT_EQ(ws.TextPadLines, QStringList({"    ", "    "}));
    // The light rows in the HTML are plain spaces, without any colour tag.
    EXPECT_EQ(ws.HTMLPadLines, QStringList({"    ", "    "}));
    EXPECT_EQ(ws.PlacedCount, 0);
    EXPECT_EQ(inkPixels(t), 0);
}

TEST_F(AsciiFixture, ColourTagsCarryThePixelColourAndTheRasterTakesIt) {
    // Index 35 is character 67, 'C'.
    forceTable(33 - 32 + 34); // "C"
    const Color32 red = 0xFFC00000;
    Raster t = target(1, 1);
    RunAsciiArt(ws, t, Filled(1, 1, red));
    EXPECT_EQ(ws.TextPadLines, QStringList{"C"});
    EXPECT_EQ(ws.HTMLPadLines, QStringList{"<font color=C00000>C</font>"});
    ASSERT_EQ(ws.PlacedCount, 1);
    // The placed glyph stores the TColor form of the pixel's colour.
    EXPECT_EQ(ws.PlacedGlyphs[1].Color, std::int32_t(Color32ToTColor(red)));
    EXPECT_EQ(ws.PlacedGlyphs[1].Text, QStringLiteral("C"));
    bool found = false;
    for (int y = 0; y < t.height() && !found; ++y)
        for (int x = 0; x < t.width() && !found; ++x)
            found = t.pixel(x, y) == red;
    // The raster is drawn in the pixel's own colour, not in the font colour.
    EXPECT_TRUE(found) << Dump(t);
}

TEST_F(AsciiFixture, AngleBracketsFollowHTMLBoxAndAreEscapedInHtml) {
    struct Case {
        int index;
        int htmlBox, bw;
        QString text, html;
    };
    // The characters are '<' (index 28), '>' (index 30) and '&' (index 6). With HTMLBox set, each
    // angle bracket is replaced by the next character. With BWHTMLBox set, the colour tag is left
    // out.
    const std::vector<Case> cases = {
        {28, 0, 0, "<", "<font color=000000>&lt;</font>"},
        {30, 0, 1, ">", "&gt;"},
        {28, 1, 0, "=", "<font color=000000>=</font>"},
        {30, 1, 1, "?", "?"},
        {6, 0, 1, "&", "&amp;"},
    };
    for (const Case& c : cases) {
        forceTable(c.index);
        ws.panel.HTMLBox = c.htmlBox;
        ws.panel.BWHTMLBox = c.bw;
        ws.TextPadLines.clear();
        ws.HTMLPadLines.clear();
        Raster t = target(1, 1);
        RunAsciiArt(ws, t, Filled(1, 1, 0xFF000000));
        EXPECT_EQ(ws.TextPadLines, QStringList{c.text}) << "index " << c.index;
        EXPECT_EQ(ws.HTMLPadLines, QStringList{c.html}) << "index " << c.index;
    }
}

// Clears the workspace's run flag the first time the engine pauses for events, which cancels the
// run after its first row.
struct CancelAfterFirstRow : Progress {
    Workspace* ws = nullptr;
    void pumpEvents() override { ws->KeepRunning = false; }
};

TEST_F(AsciiFixture, CancelKeepsTheRowsWrittenSoFar) {
    PrepareCharSet(ws, ws.WorkFont);
    CancelAfterFirstRow progress;
    progress.ws = &ws;
    ws.setProgress(&progress);
    ws.panel.CutOffBar = 0;
    Raster t = target(3, 4);
    RunAsciiArt(ws, t, Filled(6, 8, 0xFF000000));
    ws.setProgress(nullptr);
    // The flag is read after each row; the pause after the first row cleared it.
    EXPECT_EQ(ws.TextPadLines.size(), 2);
    // Two rows of three cells, all black at cut-off 0, give 6 placed glyphs.
    EXPECT_EQ(ws.PlacedCount, 6);
}

TEST_F(AsciiFixture, RunCommandFramesTheRowsWithThePageAndSizesTheGrid) {
    ws.SourceBmp = Filled(200, 100, 0xFF202020);
    ws.panel.SizeBar2 = 3; // 300 x 150
    const RunOutcome outcome = StartASCIIArt(ws);
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(ws.ViewerImage.size(), QSize(300, 150));
    Raster probe;
    probe.font = ws.WorkFont;
    probe.font.size = 16;
    const int cw = probe.textWidth(u"M"), ch = probe.textHeight(u"M");
    EXPECT_EQ(ws.GridCols, int(std::lrint(300.0 / cw)));
    EXPECT_EQ(ws.GridRows, int(std::lrint(150.0 / ch)));
    ASSERT_EQ(ws.TextPadLines.size(), ws.GridRows);
    // The HTML has 12 lines before the rows and 5 after them.
    ASSERT_EQ(ws.HTMLPadLines.size(), 12 + ws.GridRows + 5);
    EXPECT_EQ(ws.HTMLPadLines[9],
              QStringLiteral("<table width=\"%1\">").arg(std::lrint(300.0 / cw) + 40));
    EXPECT_EQ(ws.HTMLPadLines[11], "<pre>");
    EXPECT_EQ(ws.HTMLPadLines.last(), "</html>");
    EXPECT_EQ(ws.HTMLPadLines[12 + ws.GridRows], "</pre>");
    EXPECT_EQ(ws.TargetBmp.width(), 10) << "the work raster is released";
    EXPECT_FALSE(ws.Busy);
}

TEST_F(AsciiFixture, RunWithoutPictureOrTooLargeIsRefusedAndLeavesTheLastResult) {
    ws.TextPadLines = QStringList{"kept"};
    ws.SourceBmp = Raster();
    RunOutcome outcome = StartASCIIArt(ws);
    EXPECT_FALSE(outcome.error.isEmpty());
    ws.SourceBmp = Filled(6000, 1000, 0xFF000000);
    ws.panel.SizeBar2 = 32;
    outcome = StartASCIIArt(ws);
    EXPECT_TRUE(outcome.error.contains("fixture.png")) << outcome.error.toStdString();
    // Both refused runs leave the previous text as it was.
    EXPECT_EQ(ws.TextPadLines, QStringList{"kept"});
}

TEST_F(AsciiFixture, ATextOnlyRunIsNotRefusedForARasterItNeverMakes) {
    // 96000 x 16000 pixels would pass the limit for rasters; the text has a few hundred columns.
    ws.SourceBmp = Filled(6000, 1000, 0xFF000000);
    ws.panel.SizeBar2 = 32;
    ws.panel.FontSizeBar2 = 256;
    // A first field of false asks for no raster, and the null pointer asks for no cell grid.
    const RunOutcome outcome = StartASCIIArt(ws, CharacterOutputs{false, nullptr});
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_GT(ws.GridCols, 100);
    EXPECT_EQ(ws.TextPadLines.size(), ws.GridRows);
    EXPECT_TRUE(ws.ViewerImage.isNull()) << "no raster was made";
}

TEST_F(AsciiFixture, SkippingTheRasterChangesNoCharacter) {
    Raster source(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            source.setPixel(x, y, MakeColor32(255, x * 6, y * 8, (x * y) & 0xFF));
    ws.SourceBmp = source;
    ws.panel.SizeBar2 = 16;
    // The same seed is set before each run, so any random choice is the same in both.
    SeedRandom(9);
    ASSERT_TRUE(StartASCIIArt(ws).ok());
    const QStringList text = ws.TextPadLines, html = ws.HTMLPadLines;
    CellGrid cells;
    SeedRandom(9);
    ASSERT_TRUE(StartASCIIArt(ws, CharacterOutputs{false, &cells}).ok());
    EXPECT_EQ(ws.TextPadLines, text);
    EXPECT_EQ(ws.HTMLPadLines, html);
    ASSERT_EQ(int(cells.rows.size()), ws.GridRows);
    for (int y = 0; y < ws.GridRows; ++y)
        for (int x = 0; x < ws.GridCols; ++x)
            EXPECT_EQ(QString::fromUcs4(&cells.rows[y][x].ch, 1), text[y].mid(x, 1));
}

namespace {
// A photo-like JPEG: smooth colour ramps with sharp edges, so that many characters differ.
QString WriteJpegFixture(const QTemporaryDir& dir, const QString& name, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 255) / w, ((x / 17 + y / 13) % 2) * 200, (y * 255) / h));
    const QString path = dir.filePath(name);
    EXPECT_TRUE(img.save(path, "JPEG", 85));
    return path;
}
} // namespace

TEST_F(AsciiFixture, APictureOpenedForCellsGivesTheResultOfTheWholePicture) {
    const QString jpeg = WriteJpegFixture(tmp, "ramps.jpg", 333, 217);
    // Runs all four mixes of block mode and contrast correction.
    for (const bool blocks : {false, true}) {
        for (const bool correction : {false, true}) {
            SCOPED_TRACE(testing::Message() << "blocks " << blocks << " correction " << correction);
            ws.panel.BlokBox = blocks;
            ws.panel.ContrastBar = correction ? 40 : 0;
            ws.panel.SizeBar2 = 3;
            ASSERT_EQ(OpenPicture(ws, jpeg), "");
            SeedRandom(3);
            ASSERT_TRUE(StartASCIIArt(ws).ok());
            const QStringList text = ws.TextPadLines, html = ws.HTMLPadLines;
            const QImage picture = ws.ViewerImage.copy();

            ASSERT_EQ(OpenPictureForCells(ws, jpeg), "");
            // Opened for cells, the picture is not kept whole in SourceBmp, yet the run must give
            // the same text, HTML and picture.
            EXPECT_TRUE(ws.SourceBmp.isEmpty()) << "the picture is not held whole";
            SeedRandom(3);
            ASSERT_TRUE(StartASCIIArt(ws).ok());
            EXPECT_EQ(ws.TextPadLines, text);
            EXPECT_EQ(ws.HTMLPadLines, html);
            EXPECT_EQ(ws.ViewerImage, picture);
            // Text only: the same characters, and no picture is drawn.
            SeedRandom(3);
            ASSERT_TRUE(StartASCIIArt(ws, CharacterOutputs{false, nullptr}).ok());
            EXPECT_EQ(ws.HTMLPadLines, html);
            EXPECT_TRUE(ws.ViewerImage.isNull());
        }
    }
}

TEST_F(AsciiFixture, ADamagedPictureOpenedForCellsRefusesTheRunAndACancelStopsTheDecoding) {
    const QString whole = WriteJpegFixture(tmp, "whole.jpg", 400, 300);
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Keeps only the first 60% of the bytes, so the header still reads but the picture data does
    // not.
    const QString cut = WriteFile(tmp, "cut.jpg", bytes.left(bytes.size() * 6 / 10));
    ASSERT_EQ(OpenPictureForCells(ws, cut), "") << "the header is whole";
    ws.TextPadLines = QStringList{"kept"};
    const RunOutcome outcome = StartASCIIArt(ws);
    // The damage is found only when the run decodes the picture, and the error names the file.
    EXPECT_TRUE(outcome.error.contains(cut)) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.contains("incomplete or damaged")) << outcome.error.toStdString();

    // Cancelled after the first row: the run ends early.
    ASSERT_EQ(OpenPictureForCells(ws, whole), "");
    CancelAfterFirstRow progress;
    progress.ws = &ws;
    ws.setProgress(&progress);
    const RunOutcome cancelled = StartASCIIArt(ws);
    ws.setProgress(nullptr);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_GE(ws.TextPadLines.size(), 1);
    // A cancelled run keeps at least one row and fewer rows than the grid has.
    EXPECT_LT(ws.TextPadLines.size(), ws.GridRows);
}

TEST(ColorHex, RedIsTheLowByteOfATColorAndAlphaIsIgnored) {
    EXPECT_EQ(ColorToHex(0x0000FF), "FF0000");
    // 0x123456 gives "563412": the low byte is red, so the bytes come out in reverse order.
    EXPECT_EQ(ColorToHex(0x123456), "563412");
    // The alpha byte 0x80 does not appear; the rest is read as red, green, blue from the top byte
    // down.
    EXPECT_EQ(Color32ToHex(0x80123456), "123456");
}

} // namespace
