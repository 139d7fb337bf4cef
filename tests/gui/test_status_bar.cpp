/*
 * Checks the status bar's four label panels. DateText formats the clock as a leading space, day,
 * localised month name and year, then the time to the minute. DatePanelWidth turns that text into
 * the pixel width kept for the date panel. The bar takes an injected clock through setClock, and
 * tick() fills the date and memory panels from it. The tests also check each panel's minimum width
 * and text, their left-to-right order, that no panel is narrower than its text, and that a
 * one-second DateTimer is running.
 */
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

#include "ui/StatusBar.h"

namespace quill::test {

// The expected widths fit 5.75 pixels per character, rounded half to even. For example, 21
// characters give 120.75, which rounds to 121, and 20 characters give 115.
TEST(StatusBar, ClockTextAndPanelWidth) {
    const struct {
        QDateTime when;
        QLocale locale;
        const char* text;
        int width;
    } cases[] = {
        {QDateTime({2013, 3, 5}, {14, 7}), QLocale(QLocale::English), " 5 March 2013   14:07", 121},
        // 22 characters: 126.5 pixels, an exact half, rounds to the even 126.
        {QDateTime({2013, 8, 5}, {9, 5}), QLocale(QLocale::English), " 5 August 2013   09:05", 126},
        {QDateTime({2013, 12, 25}, {23, 59}), QLocale(QLocale::English),
         " 25 December 2013   23:59", 144},
        {QDateTime({2013, 3, 5}, {14, 7}), QLocale(QLocale::German), " 5 März 2013   14:07", 115},
    };
    for (const auto& c : cases) {
        const QString text = ui::DateText(c.when, c.locale);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        EXPECT_EQ(ui::DatePanelWidth(text), c.width) << c.text;
    }
}

TEST(StatusBar, TickShowsTheClockInTheUsersLocaleAndTheMemoryFigures) {
    ui::StatusBar bar;
    bar.setClock([] { return QDateTime({2013, 3, 5}, {14, 7, 31}); });
    // tick() reads the injected clock instead of the system time; the 31 seconds are dropped from
    // the text.
    bar.tick();
    auto* date = bar.findChild<QLabel*>("DatePanel");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->text(), " 5 March 2013   14:07");
    // This matches the 121 pixels worked out for the same 21-character text in the first test.
    EXPECT_EQ(date->minimumWidth(), 121);

    const QString ram = bar.findChild<QLabel*>("RAMPanel")->text();
    // The memory panel must read as a space, the used megabytes, a slash, the total megabytes, and
    // "MB".
    const QRegularExpressionMatch m = QRegularExpression("^ (\\d+) / (\\d+) MB$").match(ram);
    ASSERT_TRUE(m.hasMatch()) << ram.toStdString();
    EXPECT_GT(m.captured(1).toInt(), 0); // this program uses some memory
    // MemoryText formats the pair as used first, then total.
    EXPECT_EQ(ui::MemoryText({123, 4567}), " 123 / 4567 MB");
}

TEST(StatusBar, PanelsKeepTheirPlacesAndShowTheirWholeText) {
    ui::StatusBar bar;
    EXPECT_EQ(bar.objectName(), "StatusBar");
    bar.setClock([] { return QDateTime({2013, 9, 25}, {23, 59}); });
    bar.tick();
    bar.setIdleText(" Ready");
    bar.setSizeText(" Size: 1234.5 Mb, a text longer than the panel");
    const struct {
        const char* name;
        int width; // the design's width, the least the panel has
        const char* text;
    } panels[] = {{"RAMPanel", 97, nullptr},
                  {"StatusPanel", 168, " Ready"},
                  {"SizePanel", 92, " Size: 1234.5 Mb, a text longer than the panel"},
                  {"DatePanel", 150, " 25 September 2013   23:59"}};
    // At 1018 pixels wide there is room for all four design widths plus the gap checked below.
    bar.resize(1018, 21);
    bar.show();
    // Starting from -1 lets the first panel sit at x = 0.
    int left = -1;
    for (const auto& p : panels) {
        auto* panel = bar.findChild<QLabel*>(p.name);
        ASSERT_TRUE(panel) << p.name;
        EXPECT_EQ(panel->minimumWidth(), p.width) << p.name;
        if (p.text) {
            EXPECT_EQ(panel->text(), p.text);
        }
        // Never cut: at least as wide as its text needs.
        EXPECT_GE(panel->width(), std::max(p.width, panel->sizeHint().width())) << p.name;
        // Left to right as listed: memory and status on the left, size and clock on the right.
        EXPECT_GT(panel->x(), left) << p.name;
        left = panel->x();
    }
    // The size panel must start more than 97 + 168 + 120 = 385 pixels from the left. That leaves
    // at least 120 free pixels between the left pair's design widths and the right pair.
    EXPECT_GT(bar.findChild<QLabel*>("SizePanel")->x(), 97 + 168 + 120);
    auto* timer = bar.findChild<QTimer*>("DateTimer");
    ASSERT_TRUE(timer);
    // The clock is refreshed once a second.
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(timer->isActive());
}

} // namespace quill::test
