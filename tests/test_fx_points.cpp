/*
 * Tests cover ApplyFXPoint and LoadFXfile. ApplyFXPoint reads the frame from VideoBar and sets the
 * font size, glyph angle and chaoticness from the FX table; LoadFXfile fills that table from a
 * text file. Both use one layout, checked at the end of the bad-file test: points sit in rows 1 to
 * FXCount with a zero row on each side, so the table holds FXCount + 2 rows. Expected values are
 * traced through linear interpolation, rounding of halves to even, degrees to tenths, and rand to
 * a quarter.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "MovieFixtures.h"
#include "TestSupport.h"
#include "engines/FXPoints.h"
#include "persist/FXFile.h"
#include "persist/LanguageFile.h"

using namespace quill;
using namespace quill::test;

namespace {

// FX points from rows of {frame, size, angle, rand}.
void setPoints(Workspace& ws, const std::vector<std::array<int, 4>>& points) {
    ws.video.FXCount = int(points.size());
    ws.video.FXTable.assign(points.size() + 2, FXRow{});
    // A row is {0, point number counted from 1, frame, size, angle in degrees, rand}, the same
    // order the loader's rows are compared in below.
    for (std::size_t i = 0; i < points.size(); ++i)
        ws.video.FXTable[i + 1] = {
            0, int(i + 1), points[i][0], points[i][1], points[i][2], points[i][3]};
}

struct Expect {
    // The angle is expected in tenths of a degree and chaos as a quarter of rand.
    int frame, size, angle, chaos;
};

} // namespace

TEST(ApplyFXPoint, InterpolatesLinearlyAndRoundsHalvesToEven) {
    struct Case {
        const char* name;
        std::vector<std::array<int, 4>> points;
        std::vector<Expect> expect;
    };
    // Frame 25 of sizes 10 to 30 gives 10 + 20 × 0.25 = 15, and frames past the last point keep
    // its values. Frame 3 of 0 to 45 degrees is 13.5 degrees, or 135 tenths. Chaos is rand / 4
    // with halves to even, so rand 10 gives 2, rand 14 gives 4, and rand 10, 30 and 50 give 2, 8
    // and 12. Frame 2 between sizes 10 and 11 gives 10.5, which rounds to 10.
    const std::vector<Case> cases = {
        {"sizes 10 to 30 over frames 0 to 100",
         {{0, 10, 0, 0}, {100, 30, 0, 0}},
         {{0, 10, 0, 0}, {25, 15, 0, 0}, {50, 20, 0, 0}, {100, 30, 0, 0}, {150, 30, 0, 0}}},
        {"angle 0 to 45 degrees over frames 0 to 10",
         {{0, 12, 0, 0}, {10, 12, 45, 0}},
         {{3, 12, 135, 0}, {10, 12, 450, 0}, {11, 12, 450, 0}}},
        {"rand 10 and 14 of a single point", {{0, 12, 0, 10}}, {{0, 12, 0, 2}, {500, 12, 0, 2}}},
        {"rand 14", {{0, 12, 0, 14}}, {{7, 12, 0, 4}}},
        {"size halves go to the even neighbour",
         {{0, 10, 0, 0}, {4, 11, 0, 0}, {8, 13, 0, 0}},
         {{2, 10, 0, 0}, {6, 12, 0, 0}, {4, 11, 0, 0}}},
        {"rand interpolated, then quartered",
         {{0, 12, 0, 0}, {10, 12, 0, 100}},
         {{1, 12, 0, 2}, {3, 12, 0, 8}, {5, 12, 0, 12}}},
        {"falling values",
         {{0, 30, 90, 40}, {20, 10, -90, 0}},
         {{5, 25, 450, 8}, {15, 15, -450, 2}}},
        // Frames near 2^31: t x (difference) needs more than 32 bits and must not wrap.
        {"sizes and rand over frames 0 to 2^31 - 1",
         {{0, 10, 0, 0}, {2147483647, 1000, 360, 100}},
         {{1073741824, 505, 1800, 13}, {2147483647, 1000, 3600, 25}}},
        {"an angle beyond the range of tenths stays the largest",
         {{0, 12, 2147483647, 0}},
         {{9, 12, 2147483647, 0}}},
    };
    for (const Case& c : cases) {
        Workspace ws;
        setPoints(ws, c.points);
        // Frame 2^30 lies just past half of 2^31 − 1, so rand is just over 50 and chaos just over
        // 12.5, giving 13 rather than 12. The falling case traces the same way: at frame 5, size
        // 25, 45 degrees, and rand 30 quartered to 7.5, then 8.
        for (const Expect& e : c.expect) {
            ws.video.VideoBar = e.frame;
            ApplyFXPoint(ws);
            SCOPED_TRACE(std::string(c.name) + ", frame " + std::to_string(e.frame));
            EXPECT_EQ(ws.FontSize, e.size);
            EXPECT_EQ(ws.GlyphAngle, e.angle);
            EXPECT_EQ(ws.Chaoticness, e.chaos);
            EXPECT_EQ(ws.WorkFont.size, e.size);
        }
    }
}

struct FXFile : ::testing::Test {
    QTemporaryDir tmp;
    Workspace ws;
    // Loading English keeps the error texts matched below in one language.
    void SetUp() override { LoadLanguage(ws, "English"); }
    QString write(const QByteArray& text) { return WriteFile(tmp, "fx.txt", text); }
    FXRow row(int n) const { return ws.video.FXTable[std::size_t(n)]; }
};

TEST_F(FXFile, ShortLinesInheritAndTheFirstPointIsAtFrameZero) {
    const QString path = write(" 1 , 999, 16, 0, 0\r\n"
                               "2,50,40,90,40\r\n"
                               "\r\n"
                               "3, 80, 20\r\n"
                               "4,+100,-5,5,8,note,more,fields\r\n");
    // A size of -5 is refused below; first the good part of the file.
    const QString error = LoadFXfile(ws, path);
    EXPECT_TRUE(error.contains("line 5")) << error.toStdString();
    ASSERT_EQ(ws.video.FXCount, 3) << "the points before the bad line stay loaded";
    EXPECT_EQ(row(1), (FXRow{0, 1, 0, 16, 0, 0}));
    EXPECT_EQ(row(2), (FXRow{0, 2, 50, 40, 90, 40}));
    EXPECT_EQ(row(3), (FXRow{0, 3, 80, 20, 90, 40}));
    EXPECT_EQ(row(4), FXRow{}) << "the row after the last point stays zero";
    EXPECT_EQ(ws.video.FXFileName, path);

    // Reloading the edited file shows the new values.
    write("1,0,16,0,0\n4,+100,12,5,8,note,more,fields\n");
    EXPECT_EQ(LoadFXfile(ws, path), "");
    ASSERT_EQ(ws.video.FXCount, 2);
    EXPECT_EQ(row(2), (FXRow{0, 4, 100, 12, 5, 8}));
}

TEST_F(FXFile, BadFilesAreRefusedNamingTheFileLineAndField) {
    struct Case {
        QByteArray text;
        QStringList mentions;
        int pointsKept;
    };
    // There is one case each for too few fields on the first line, a letter O in a number, a
    // fraction, an empty field, a number too large for an int, a size of 0, and a file with no
    // point.
    const std::vector<Case> cases = {
        {"1,0,16\n2,50,40,90,40\n", {"line 1", "five fields"}, 0},
        {"1,0,16,0,0\n2,50,4O,90,40\n", {"line 2", "field 3", "size", "4O"}, 1},
        {"1,0,16,0,0\n2,50,40,90,1.5\n", {"line 2", "field 5", "1.5"}, 1},
        {"1,0,16,0,0\n2,,40,90,40\n", {"line 2", "field 2"}, 1},
        {"1,0,16,0,0\n2,50,99999999999,0,0\n", {"line 2", "field 3"}, 1},
        {"1,0,0,0,0\n", {"line 1", "size"}, 0},
        {"\n\n", {"no FX point"}, 0},
    };
    for (const Case& c : cases) {
        const QString path = write(c.text);
        const QString error = LoadFXfile(ws, path);
        SCOPED_TRACE(c.text.toStdString());
        // Every error begins with the file's path, and the points read before the bad line stay,
        // with the table kept at that count plus two rows.
        EXPECT_TRUE(error.startsWith(path)) << error.toStdString();
        for (const QString& m : c.mentions)
            EXPECT_TRUE(error.contains(m)) << error.toStdString();
        EXPECT_EQ(ws.video.FXCount, c.pointsKept);
        EXPECT_EQ(ws.video.FXTable.size(), std::size_t(c.pointsKept) + 2);
    }
    const QString absent = tmp.filePath("absent.txt");
    EXPECT_TRUE(LoadFXfile(ws, absent).startsWith(absent));
    EXPECT_EQ(ws.video.FXCount, 0);
}

TEST_F(FXFile, ReadsUtf16WithItsByteOrderMark) {
    const QString text = QStringLiteral("1,0,16,0,0\r\n2,10,20,30,40\r\n");
    // The bytes are a little-endian mark FF FE followed by the string's UTF-16 units as held in
    // memory.
    QByteArray bytes("\xFF\xFE", 2);
    bytes += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    EXPECT_EQ(LoadFXfile(ws, write(bytes)), "");
    ASSERT_EQ(ws.video.FXCount, 2);
    EXPECT_EQ(row(2), (FXRow{0, 2, 10, 20, 30, 40}));
}
