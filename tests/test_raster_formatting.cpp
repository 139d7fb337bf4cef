/*
 * Checks the text helpers: time positions as hours, minutes, seconds and hundredths; strict "1"
 * and "0" flags; splitting text into numbered slots; the version caption; and system memory
 * figures and folders. The cases pin exact edge behaviour: truncation, hours over 24, trimming,
 * and too few or too many parts.
 */
#include <gtest/gtest.h>

#include "raster/Formatting.h"

using namespace quill;

TEST(TimeText, FormatsHoursMinutesSecondsAndHundredths) {
    // Positions count 10,000,000 units per second, since 600,000,000 is one minute. Hundredths are
    // truncated, not rounded: 12,345,678 is 1.2345678 s, giving "01,23", and 2^33 is 858.99 s,
    // giving 14:18,99.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00:00:00,00"},
        {600'000'000, "00:01:00,00"},
        {36'000'000'000, "01:00:00,00"},
        {12'345'678, "00:00:01,23"},
        {3'000'000'000, "00:05:00,00"},
        {99'999, "00:00:00,00"},             // below one hundredth
        {8'589'934'592, "00:14:18,99"},      // 2^33, past 32 bits
        {3'600'000'000'000, "100:00:00,00"}, // 100 hours stay three digits
        {36'000'000'000 * 25 + 590'000'000 + 2'345'678, "25:00:59,23"},
    };
    // Hours do not wrap at 24, and they take a third digit at 100.
    for (const auto& [position, text] : cases)
        EXPECT_EQ(TimeText(position), QString::fromLatin1(text)) << position;
}

// Only the exact text "1" is true; padding, leading zeros, other digits and words are all false.
TEST(BoolDigits, OnlyTheTextOneIsTrue) {
    EXPECT_EQ(BoolToDigit(true), "1");
    EXPECT_EQ(BoolToDigit(false), "0");
    EXPECT_TRUE(DigitToBool("1"));
    for (const char* text : {"0", "", " 1", "1 ", "01", "2", "true", "-1"})
        EXPECT_FALSE(DigitToBool(QString::fromLatin1(text))) << '"' << text << '"';
}

// Slot 0 is never written. Parts are trimmed of spaces, tabs and line breaks, and slots past the
// last part keep their old values. Empty text still yields one empty part, and a trailing
// separator yields a trailing empty part.
TEST(SplitText, FillsSlotsFromOneWithTrimmedParts) {
    struct Case {
        QString text, separator;
        std::vector<QString> parts; // cells 1.. that are written
    };
    const Case cases[] = {
        {"12, 3,x", ",", {"12", "3", "x"}},
        {"", ",", {""}},
        {",,", ",", {"", "", ""}},
        {"\t5\r\n;  a b ; ", ";", {"5", "a b", ""}},
        {"1 -- 2 --3", "--", {"1", "2", "3"}},
        {"no separator", ",", {"no separator"}},
    };
    for (const Case& c : cases) {
        std::vector<QString> cells(6, QStringLiteral("untouched"));
        SplitText(cells, c.text, c.separator);
        EXPECT_EQ(cells[0], "untouched") << c.text.toStdString();
        for (std::size_t k = 1; k < cells.size(); ++k)
            EXPECT_EQ(cells[k], k <= c.parts.size() ? c.parts[k - 1] : QString("untouched"))
                << '"' << c.text.toStdString() << "\" slot " << k;
    }
}

// Extra parts are dropped once the slots run out: three cells take only "1" and "2". An empty
// vector is left empty, and an empty separator leaves every cell as it was.
TEST(SplitText, PartsBeyondTheSlotsAreIgnored) {
    std::vector<QString> cells(3);
    SplitText(cells, "1,2,3,4,5,6,7,8", ",");
    EXPECT_EQ(cells, (std::vector<QString>{"", "1", "2"}));
    std::vector<QString> none;
    SplitText(none, "1,2", ",");
    EXPECT_TRUE(none.empty());
    std::vector<QString> one(2);
    SplitText(one, "a,b", ""); // no separator to split at: nothing is written
    EXPECT_EQ(one, (std::vector<QString>{"", ""}));
}

// The first two fields become "vA.B" and the fourth becomes the build number; the third is skipped
// and any fifth is dropped. Fewer than four fields give an empty text, while an empty fourth field
// still gives "build " with nothing after it.
TEST(VersionText, KeepsEveryNumberWhole) {
    const std::pair<const char*, const char*> cases[] = {
        {"4.3.0.40", "v4.3 build 40"},
        {"10.12.3.456", "v10.12 build 456"},
        {"4.3.0.40.7", "v4.3 build 40"},
        {"4.3.0.", "v4.3 build "},
        {"4.3.0", ""},
        {"", ""},
    };
    for (const auto& [version, text] : cases)
        EXPECT_EQ(VersionText(QString::fromLatin1(version)), QString::fromLatin1(text)) << version;
}

// SpecialFolder is asked for three ids that must name a folder and one, 36, that must give an
// empty text.
TEST(SystemFigures, MemoryAndFoldersAreAvailable) {
    EXPECT_GT(ProcessMemory(), 0u);
    const MemoryFigures m = UpdateMemoryFigures();
    EXPECT_GT(m.UsedMemoryMB, 0);
    EXPECT_GT(m.FreeMemoryMB, 0);
    for (const int csidl : {5, 35, 39})
        EXPECT_FALSE(SpecialFolder(csidl).isEmpty()) << csidl;
    EXPECT_TRUE(SpecialFolder(36).isEmpty());
}
