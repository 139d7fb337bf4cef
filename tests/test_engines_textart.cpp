/*
 * Tests run the text-art engine through StartASCIIText on a mosaic-mode workspace and read back
 * two outputs: TextPadLines, rows of grid characters with spaces for background, and HTMLPadLines,
 * the same rows inside an HTML page. gridCharacters strips the spaces, so its length is the number
 * of inked cells. The tests compare that count with PlacedCount, with the pixels of a probe glyph
 * and with the escaped HTML. The last test checks StampGlyph directly on a small position grid.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engines/TextArt.h"

using namespace quill;
using namespace quill::test;

namespace {

struct TextArtFixture : ModeWorkspace {
    TextArtFixture() : ModeWorkspace(kMosaicMode) {}
    void SetUp() override {
        ModeWorkspace::SetUp();
        // Every test starts at size 20, and the wide-glyph test draws its probe at this same size,
        // so the two stay tied.
        ws.panel.MacroSizeBar = 20;
    }
    void run() {
        const RunOutcome outcome = StartASCIIText(ws);
        // A failed ASSERT here returns only from run, not from the calling test, so that test goes
        // on with whatever the failed run left behind.
        ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    }
    // The grid rows between the page head and tail.
    QStringList htmlRows() const { return ws.HTMLPadLines.mid(12, ws.HTMLPadLines.size() - 17); }
    // Joining all rows and removing the spaces leaves only inked cells, so the length equals the
    // number of characters placed.
    QString gridCharacters() const {
        QString all = ws.TextPadLines.join(QString());
        all.remove(' ');
        return all;
    }
};

TEST_F(TextArtFixture, DefaultTextIsFilledWithTheFillCharacter) {
    run();
    EXPECT_EQ(ws.panel.ASCIIText, "<your text>");
    const QString ink = gridCharacters();
    EXPECT_GT(ink.size(), 100);
    EXPECT_EQ(ink.count('x'), ink.size());
    // With only 'x' in the grid nothing needs escaping, so the HTML rows must match the text rows
    // line for line.
    EXPECT_EQ(htmlRows(), ws.TextPadLines);
    EXPECT_EQ(ws.HTMLPadLines.first(), "<html>");
    EXPECT_EQ(ws.HTMLPadLines.last(), "</html>");
    EXPECT_EQ(ws.PlacedCount, ink.size());
}

TEST_F(TextArtFixture, OwnCharactersFillEachLetterAndAreEscapedInHtml) {
    SetControl(ws.panel, ControlOf(&Panel::OwnChrRadio), 1);
    ws.panel.ASCIIText = QStringLiteral("A<");
    run();
    const QString ink = gridCharacters();
    EXPECT_GT(ink.count('A'), 10);
    EXPECT_GT(ink.count('<'), 5);
    EXPECT_EQ(ink.count('A') + ink.count('<'), ink.size());
    // The rows are joined so that a raw '<' anywhere fails the check; the count of &lt; then ties
    // each escape to one '<' cell of the grid.
    const QString html = htmlRows().join('\n');
    EXPECT_FALSE(html.contains('<')) << html.toStdString();
    EXPECT_EQ(html.count("&lt;"), ink.count('<'));
}

TEST_F(TextArtFixture, EachPixelOfAGlyphIsOneCellWideGlyphsIncluded) {
    // "W" is wider than "M": all of its ink must arrive, none cut at the M width.
    SetControl(ws.panel, ControlOf(&Panel::OwnChrRadio), 1);
    ws.panel.ASCIIText = QStringLiteral("W");
    run();
    // The probe draws W at the run's face and size on a white canvas twice its measured width, so
    // ink past the advance is kept. It counts every non-white pixel, and each of those must become
    // exactly one grid cell.
    Raster probe;
    probe.font.face = ws.WorkFont.face;
    probe.font.size = ws.panel.MacroSizeBar;
    probe.setSize(probe.textWidth(u"W") * 2, probe.textHeight(u"W"));
    probe.clear(0xFFFFFFFF);
    probe.textOut(0, 0, u"W");
    int ink = 0;
    for (int y = 0; y < probe.height(); ++y)
        for (int x = 0; x < probe.width(); ++x)
            ink += probe.pixel(x, y) != 0xFFFFFFFF;
    EXPECT_EQ(gridCharacters().size(), ink);
}

TEST_F(TextArtFixture, SquashedRowsOnlyChangeTheRaster) {
    ws.panel.ASCIIVwBox = 1;
    run();
    const QStringList full = ws.TextPadLines;
    const int fullHeight = ws.ViewerImage.height();
    ws.panel.ASCIIVwBox = 0;
    run();
    EXPECT_EQ(ws.TextPadLines, full);
    EXPECT_LT(ws.ViewerImage.height(), fullHeight);
    // Squashed height is rows × round(full height / rows / 1.4), with the division by rows done in
    // integers. For example, 30 rows in 600 pixels give 20 / 1.4 = 14.29, which rounds to 14, so
    // 420 pixels.
    EXPECT_EQ(ws.ViewerImage.height(), full.size() * std::lrint(fullHeight / full.size() / 1.4));
}

TEST_F(TextArtFixture, TheLastOfTwoHundredFiftyFivePositionsIsKeptApartFromTheBackground) {
    SetControl(ws.panel, ControlOf(&Panel::OwnChrRadio), 1);
    // 254 dots and a W make 255 characters, so the W takes position 255, the largest value a grid
    // byte holds, while 0 marks background as the StampGlyph test shows.
    ws.panel.ASCIIText = QString(254, '.') + "W";
    ws.panel.MacroSizeBar = 12;
    ws.panel.MicroSizeBar = 8;
    run();
    EXPECT_GT(gridCharacters().count('W'), 5);
}

TEST_F(TextArtFixture, RefusalsLeaveThePreviousResult) {
    run();
    const QStringList before = ws.TextPadLines;
    struct Case {
        QString text, fill;
        const char* mentions;
    };
    // 256 letters is one past the 255 positions a grid byte can number; an empty fill character is
    // the other refusal.
    for (const Case& c : std::vector<Case>{{QString(256, 'a'), "x", "256"}, {"ok", "", "empty"}}) {
        ws.panel.ASCIIText = c.text;
        ws.panel.CharEdit = c.fill;
        const RunOutcome outcome = StartASCIIText(ws);
        EXPECT_TRUE(outcome.error.contains(QLatin1String(c.mentions)))
            << outcome.error.toStdString();
        EXPECT_EQ(ws.TextPadLines, before);
        EXPECT_FALSE(ws.Busy);
    }
    ws.panel.ASCIIText = QStringLiteral("ok");
    ws.panel.CharEdit = QStringLiteral("yz");
    run();
    EXPECT_EQ(ws.panel.CharEdit, "y");
    EXPECT_EQ(gridCharacters().count('y'), gridCharacters().size());
}

TEST_F(TextArtFixture, ATextOnlyRunIsNotRefusedForARasterItNeverMakes) {
    // About 28800 x 16500 pixels at these sizes: past the limit for rasters.
    ws.panel.ASCIIText = QStringLiteral("WWW");
    ws.panel.MacroSizeBar = 256;
    ws.panel.MicroSizeBar = 48;
    ws.panel.ASCIIVwBox = 1;
    RunOutcome outcome = StartASCIIText(ws);
    EXPECT_TRUE(outcome.error.contains("pixels")) << outcome.error.toStdString();
    // With the first field false the run is asked for characters only, so the pixel limit that
    // refused the same sizes just above no longer applies.
    outcome = StartASCIIText(ws, CharacterOutputs{false, nullptr});
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_GT(gridCharacters().size(), 1000);
    EXPECT_TRUE(ws.ViewerImage.isNull()) << "no raster was made";
}

TEST(StampGlyph, MarksInkOnlyClippedAndLaterWins) {
    PositionGrid grid{3, 2, std::vector<std::uint8_t>(6, 0)};
    Raster glyph = Filled(2, 2, 0xFFFFFFFF);
    glyph.setPixel(0, 0, 0xFF000000);
    glyph.setPixel(1, 1, 0xFF808080);
    StampGlyph(-1, 0, 7, grid, glyph); // (0,0) falls off the left edge
    StampGlyph(2, 1, 9, grid, glyph);  // (1,1) falls off the right and bottom edges
    StampGlyph(1, -1, 4, grid, glyph); // (1,1) lands on (2,0)
    // Grid index is y × 3 + x. The first stamp puts only pixel (1,1) at (0,1), index 3, and the
    // second puts only pixel (0,0) at (2,1), index 5. The third puts only pixel (1,1) at (2,0),
    // index 2. The white pixels mark no cell.
    EXPECT_EQ(grid.k, (std::vector<std::uint8_t>{0, 0, 4, 7, 0, 9}));
}

} // namespace
