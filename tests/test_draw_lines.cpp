/*
 * Tests the draw mode, where strokes on a lines layer become signs placed in a character grid. A
 * zone table holds nine averages per cell and is compared against a threshold set by the sharpness
 * bar. The fixture uses a 36-point Courier New grid font and a source picture of exactly 6 x 4
 * cells, then resets the draw view, which draws the grid. `stroke` draws a black line on the lines
 * layer, `cell` gives a cell's pixel rectangle, and `run` starts the finder, which fills the text
 * and HTML rows, the placed glyphs and the text layer. Free-standing tests cover zone measuring,
 * thresholds and sign sets directly.
 */
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engines/TextDraw.h"
#include "workspace/DrawingViews.h"

using namespace quill;
using namespace quill::test;

namespace {

struct TextDraw : ModeWorkspace {
    TextDraw() : ModeWorkspace(kDrawMode) {}
    DrawGridGeometry grid;
    QSize size;

    void SetUp() override {
        ModeWorkspace::SetUp();
        // The panel's grid font size must match the 36 used below, or the grid read by the finder
        // would have other cells.
        ws.panel.FontSizeBar5 = 36;
        // A whole number of cells, so that the grid and the cells the finder reads coincide.
        GlyphFont font = ws.WorkFont;
        font.face = QStringLiteral("Courier New");
        font.size = 36;
        // Called with a 1 x 1 area only to learn the cell width and height of this font.
        grid = ComputeDrawGrid(font, 1, 1);
        size = QSize(6 * grid.cellWidth, 4 * grid.cellHeight);
        ws.SourceBmp = Filled(size.width(), size.height(), 0xFF336699u);
        ResetDrawView(ws);
    }
    LayeredPicture& view() { return ws.DrawImgEn; }
    // The lines layer is made current on each call because a run leaves the text layer current, as
    // a later test checks.
    void stroke(QPoint from, QPoint to, int width) {
        view().setCurrent(kDrawLinesLayer);
        view().currentLayer().pen.width = width;
        view().currentLayer().pen.color = kBlack;
        view().moveTo(from);
        view().lineTo(to);
    }
    QRect cell(int col, int row) const {
        return QRect(col * grid.cellWidth, row * grid.cellHeight, grid.cellWidth, grid.cellHeight);
    }
    void run() {
        const RunOutcome outcome = StartFindDrawLines(ws);
        ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    }
};

TEST(SignZones, ZonesAverageTheirPixelsOverTheNominalCounts) {
    SignZoneTable zones{};
    // A white box of the size the zones are measured over, so each of the nine zones starts at
    // 255.
    Raster cell = Filled(kSignBoxWidth, kSignBoxHeight, 0xFFFFFFFFu);
    MeasureZones(cell.image(), zones, 0);
    for (int z = 0; z < 9; ++z)
        EXPECT_EQ(zones[0][z], 255);
    // The middle zone: x 3..5, y 6..10 black.
    for (int y = 6; y <= 10; ++y)
        for (int x = 3; x <= 5; ++x)
            cell.setPixel(x, y, 0xFF000000u);
    // One grey pixel (sum 3 * 100) in the top-left zone.
    cell.setPixel(0, 0, 0xFF646464u);
    MeasureZones(cell.image(), zones, 1);
    // Every pixel of the middle zone was set black, so its average is 0.
    EXPECT_EQ(zones[1][4], 0);
    EXPECT_EQ(zones[1][0], 246); // (17 * 765 + 300) / 54 = 246.4
    // The bottom-right zone was not touched and stays at 255.
    EXPECT_EQ(zones[1][8], 255);
}

TEST(SignZones, ThresholdsAndSignSets) {
    EXPECT_EQ(SignThreshold(10), 2066);
    // 2295 is 9 x 255, the total of nine white zones, so at sharpness 0 any cell with ink in it
    // falls below.
    EXPECT_EQ(SignThreshold(0), 2295);
    EXPECT_EQ(SignThreshold(25), 1721);
    EXPECT_EQ(EffectiveSignSet(QString()), QStringLiteral("\\|/-_*^"));
    // A set longer than 100 signs is cut to 100.
    EXPECT_EQ(EffectiveSignSet(QString(150, QChar('x'))).size(), 100);
    SignZoneTable zones{};
    // MeasureSigns returns how many signs it measured, and 120 given signs are capped at 100.
    EXPECT_EQ(MeasureSigns(Workspace().DrawFont, QString(120, QChar('|')), zones), 100);
    // A bar is dark in the middle column and white at the sides.
    EXPECT_LT(zones[1][4], zones[1][3]);
}

TEST_F(TextDraw, GridFollowsTheCellOfTheGridFontAndLeavesTheWorkFontAlone) {
    const GlyphFont font = DrawGridFont(ws);
    EXPECT_EQ(font.face, QStringLiteral("Courier New"));
    EXPECT_EQ(font.size, 36);
    const DrawGridGeometry g = ComputeDrawGrid(font, size.width(), size.height());
    EXPECT_EQ(g.cols, 6);
    EXPECT_EQ(g.rows, 4);
    // Opening the picture drew the grid; the user's work font is as it was.
    EXPECT_EQ(ws.WorkFont.face, Workspace().WorkFont.face);
    EXPECT_EQ(ws.WorkFont.size, Workspace().WorkFont.size);
    EXPECT_EQ(ws.DrawGridCols, g.cols);
    EXPECT_EQ(ws.DrawGridRows, g.rows);
    const Raster& grid = view().layer(kDrawGridLayer).picture;
    // The grid lines are grey at the cell boundaries, and the inside of a cell is white.
    EXPECT_EQ(grid.pixel(g.cellWidth, 5), 0xFF7F7F7Fu);
    EXPECT_EQ(grid.pixel(5, g.cellHeight), 0xFF7F7F7Fu);
    EXPECT_EQ(grid.pixel(g.cellWidth + 3, g.cellHeight + 3), 0xFFFFFFFFu);
    // With Minimum as the combine mode, the grey lines darken what lies under them and never
    // lighten it.
    EXPECT_EQ(view().layer(kDrawGridLayer).combine, LayerCombine::Minimum);
}

TEST_F(TextDraw, EmptyDrawingGivesRowsOfSpaces) {
    run();
    // With no strokes the finder still writes one row per grid row, each of spaces.
    ASSERT_EQ(ws.TextPadLines.size(), ws.DrawGridRows);
    for (const QString& line : ws.TextPadLines)
        EXPECT_EQ(line, QString(ws.DrawGridCols, QChar(' ')));
    EXPECT_EQ(ws.PlacedCount, 0);
    // Even an empty result leaves a Draw image in the scratch store.
    EXPECT_FALSE(ws.scratch().take(ScratchKind::Draw).image.isNull());
    EXPECT_EQ(ws.HTMLPadLines.first(), QStringLiteral("<html>"));
}

TEST_F(TextDraw, StrokesBecomeTheMatchingSignsInBlack) {
    const QRect bar = cell(1, 1), floor = cell(3, 2);
    stroke(QPoint(bar.center().x(), bar.top() + 2), QPoint(bar.center().x(), bar.bottom() - 2), 4);
    stroke(QPoint(floor.left() + 1, floor.bottom() - 5),
           QPoint(floor.right() - 1, floor.bottom() - 5), 10);
    // The font colour is set to red so that the recorded black below is known to ignore it.
    ws.WorkFont.color = MakeTColor(255, 0, 0);
    run();
    ASSERT_GE(ws.TextPadLines.size(), 3);
    EXPECT_EQ(ws.TextPadLines[1].at(1), QChar('|')) << ws.TextPadLines.join("\n").toStdString();
    EXPECT_EQ(ws.TextPadLines[2].at(3), QChar('_')) << ws.TextPadLines.join("\n").toStdString();
    ASSERT_EQ(ws.PlacedCount, 2);
    // Index 1 is the record of the vertical bar; PlacedCount counts both signs.
    const TPlaced& g = ws.PlacedGlyphs[1];
    EXPECT_EQ(g.Text, QStringLiteral("|"));
    // The sign is placed at the top-left corner of the cell it was found in.
    EXPECT_EQ(QPoint(g.X, g.Y), bar.topLeft());
    EXPECT_EQ(g.Color, 0); // recorded black whatever the font colour
    EXPECT_EQ(g.Size, 36);
    // The sign is drawn into the text layer, which is current afterwards.
    EXPECT_EQ(view().current(), kDrawTextLayer);
    bool ink = false;
    for (int y = bar.top(); y <= bar.bottom(); ++y)
        for (int x = bar.left(); x <= bar.right(); ++x)
            ink |= view().canvas().pixel(x, y) != 0xFFFFFFFFu;
    EXPECT_TRUE(ink);
}

TEST_F(TextDraw, AViewOfTheLinesAloneFindsWhatTheWholeViewFinds) {
    const QRect bar = cell(2, 1);
    stroke(QPoint(bar.center().x(), bar.top() + 2), QPoint(bar.center().x(), bar.bottom() - 2), 4);
    stroke(QPoint(5, 5), QPoint(size.width() - 5, size.height() - 5), 6);
    const QImage lines = view().layer(kDrawLinesLayer).picture.image();
    run();
    const QStringList whole = ws.TextPadLines;
    const QImage wholeText = view().layer(kDrawTextLayer).picture.image();

    // The command line's view: only the lines have pixels, the rest only the size.
    SetUpDrawViewForLines(ws, lines);
    for (int i = 0; i < kDrawLinesLayer; ++i) {
        EXPECT_TRUE(view().layer(i).picture.isEmpty()) << i;
        EXPECT_EQ(view().layer(i).picture.width(), size.width()) << i;
    }
    // Equal data pointers show that the given image is used as it is, without a copy.
    EXPECT_EQ(view().layer(kDrawLinesLayer).picture.image().constBits(), lines.constBits());
    run();
    EXPECT_EQ(ws.TextPadLines, whole);
    // The text layer drawn from the lines alone must match, pixel for pixel, the one drawn from
    // the whole view.
    EXPECT_EQ(view().layer(kDrawTextLayer).picture.image(), wholeText);
}

TEST_F(TextDraw, SharpnessDecidesHowMuchInkACellNeeds) {
    // Every cell a light grey of 200: total 1800, below 2295 (sharpness 0), above 1721 (25).
    view().setPicture(kDrawLinesLayer, Filled(size.width(), size.height(), 0xFFC8C8C8u).image());
    ws.panel.CutOffBar2 = 25;
    run();
    EXPECT_EQ(ws.PlacedCount, 0);
    ws.panel.CutOffBar2 = 0;
    run();
    // At sharpness 0 every cell of the grid gets a sign.
    EXPECT_EQ(ws.PlacedCount, ws.DrawGridCols * ws.DrawGridRows);
}

TEST_F(TextDraw, HtmlRowsEscapeSignsThatAreMarkup) {
    ws.panel.SignEdit = QStringLiteral("<");
    view().setPicture(kDrawLinesLayer, Filled(size.width(), size.height(), 0xFF000000u).image());
    run();
    ASSERT_GT(ws.PlacedCount, 0);
    EXPECT_TRUE(ws.TextPadLines[0].startsWith('<'));
    // The expected HTML row is the text row with every '<' written as "&lt;".
    EXPECT_TRUE(ws.HTMLPadLines.contains(
        QString(ws.DrawGridCols, QChar('<')).replace(QStringLiteral("<"), QStringLiteral("&lt;"))));
}

} // namespace
