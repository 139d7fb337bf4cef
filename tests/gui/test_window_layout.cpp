// The window's layout as a desktop user meets it: every tab in sight, panels that stay usable at
// the least size, and the window where the user left it.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include "persist/SettingsStore.h"
#include "tests/gui/MainWindowFixture.h"
#include "ui/Actions.h"
#include "ui/TabRows.h"
#include "ui/WindowPlace.h"

namespace quill::test {
namespace {

// The whole of a widget lies inside the window and is shown.
bool InSight(QWidget* w, QWidget* window) {
    // isVisibleTo also fails when any parent between the widget and the window is hidden, so a
    // button in a hidden row counts as out of sight before its geometry is looked at.
    if (!w->isVisibleTo(window))
        return false;
    // mapTo gives the widget's top-left corner in window coordinates, and with its size that makes
    // its rectangle. contains() then requires all of it inside the window, so a button cut off by
    // a single pixel at the right edge fails.
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    return window->rect().contains(r);
}

// Each tab's button shows its whole caption.
void ExpectWholeCaptions(ui::MainWindow& window) {
    for (int i = 0; i < ui::kTabCount; ++i) {
        // ASSERT_NE inside a void helper returns only from this helper and not from the calling
        // test, so the tabs after a missing button go unchecked.
        auto* b = window.findChild<QAbstractButton*>(QStringLiteral("TabButton%1").arg(i));
        ASSERT_NE(b, nullptr) << i;
        // Hidden buttons are skipped, so only the tabs the user can see have to fit.
        if (!b->isVisibleTo(&window))
            continue;
        EXPECT_TRUE(InSight(b, &window)) << b->text().toStdString();
        // The button must be at least 4 pixels wider than its caption's advance: a caption 48
        // pixels wide needs a button width of 52 or more.
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 4)
            << b->text().toStdString();
    }
}

// One row of tabs at the column's width scrolled: half of them were out of sight.
TEST_F(MainWindowTest, EveryTabIsInSightAndItsButtonSelectsIt) {
    window.show();
    auto* tabs = find<QTabWidget>("PageControl1");
    // The loop walks backwards from the last tab, so every click moves the tab widget away from
    // the tab that was current before and both the index and the checked state have to follow the
    // button.
    for (int i = ui::kTabCount - 1; i >= 0; --i) {
        auto* b = window.findChild<QAbstractButton*>(QStringLiteral("TabButton%1").arg(i));
        ASSERT_NE(b, nullptr);
        // The tab text is trimmed before comparing, so padding spaces in a tab's caption don't
        // have to appear on its button.
        EXPECT_EQ(b->text(), tabs->tabText(i).trimmed());
        b->click();
        EXPECT_EQ(tabs->currentIndex(), i);
        EXPECT_TRUE(b->isChecked());
    }
    ExpectWholeCaptions(window);
    // A tab the Windows menu hides leaves the rows; a language load renames the buttons.
    window.actions().tabEntries[1]->trigger();
    EXPECT_FALSE(window.findChild<QAbstractButton*>("TabButton1")->isVisibleTo(&window));
    window.actions().tabEntries[1]->trigger();
    EXPECT_TRUE(window.findChild<QAbstractButton*>("TabButton1")->isVisibleTo(&window));
    // A language load changes every caption, so ExpectWholeCaptions runs again on the new texts.
    doc.setLanguage("Deutsch");
    EXPECT_EQ(window.findChild<QAbstractButton*>("TabButton0")->text(), "Mosaik");
    ExpectWholeCaptions(window);
    doc.setLanguage("English");
}

TEST_F(MainWindowTest, AtTheLeastSizeThePanelsStayUsable) {
    window.show();
    // processEvents lets the resize and the layouts settle. The ASSERT then confirms that the
    // window really reached minimumSize; otherwise the checks below would be testing a larger
    // window.
    window.resize(window.minimumSize());
    QApplication::processEvents();
    ASSERT_EQ(window.size(), window.minimumSize());
    // The same checks run once for each language because the captions change with it, and
    // SCOPED_TRACE adds the language to any failure.
    for (const char* language : {"English", "Deutsch"}) {
        SCOPED_TRACE(language);
        doc.setLanguage(language);
        QApplication::processEvents();
        ExpectWholeCaptions(window);
        auto* zoom = find<QSlider>("ZoomBar");
        EXPECT_TRUE(InSight(zoom, &window));
        EXPECT_GE(zoom->width(), 60);
        for (const char* name : {"ZoomLbl", "DatePanel", "SizePanel"}) {
            auto* label = find<QLabel>(name);
            EXPECT_TRUE(InSight(label, &window)) << name;
            // contentsRect leaves out the frame and margins, so the text's advance has to fit the
            // label's inner width.
            EXPECT_GE(label->contentsRect().width(),
                      label->fontMetrics().horizontalAdvance(label->text()))
                << name << ": " << label->text().toStdString();
        }
        for (const char* name : {"ZoomBtn0", "ZoomBtn1", "ZoomBtn2", "StartBtn"})
            EXPECT_TRUE(InSight(find<QWidget>(name), &window)) << name;
        // The Crazy tab's transparency slider shares the zoom panel's row.
        ASSERT_TRUE(window.selectTab("crazy"));
        QApplication::processEvents();
        for (const char* name : {"ZoomBar", "TransBar"}) {
            auto* slider = find<QSlider>(name);
            EXPECT_TRUE(InSight(slider, &window)) << name;
            EXPECT_GE(slider->width(), 60) << name;
        }
        for (const char* name : {"ZoomLbl", "TransLbl"}) {
            auto* label = find<QLabel>(name);
            EXPECT_GE(label->contentsRect().width(),
                      label->fontMetrics().horizontalAdvance(label->text()))
                << name << ": " << label->text().toStdString();
        }
        for (const char* name : {"ZoomBtn0", "ZoomBtn1", "ZoomBtn2"}) {
            auto* button = find<QPushButton>(name);
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
                << name;
        }
        // The mosaic tab is selected again so that the next language starts its checks on the same
        // page as the first.
        ASSERT_TRUE(window.selectTab("mosaic"));
    }
    doc.setLanguage("English");
}

TEST(WindowPlace, StoredAsFiveNumbersAndUsedOnlyWhereItCanBeReached) {
    // The text form is x, y, width, height and then 1 or 0 for maximized, separated by spaces.
    const ui::WindowPlace place{QRect(40, 30, 1100, 800), true};
    EXPECT_EQ(ui::WindowPlaceText(place), "40 30 1100 800 1");
    const auto back = ui::ParseWindowPlace("40 30 1100 800 1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rect, place.rect);
    EXPECT_TRUE(back->maximized);
    // Each of these is rejected: an empty text, four numbers, a zero width, a word in place of a
    // number, a maximized flag of 2, and a sixth number.
    for (const char* bad : {"", "40 30 1100 800", "40 30 0 800 0", "a 30 1100 800 0",
                            "40 30 1100 800 2", "40 30 1100 800 0 7"})
        EXPECT_FALSE(ui::ParseWindowPlace(bad)) << bad;

    const QSize minimum(880, 560), standard(1018, 753);
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    // This is the standard size centred on the first screen: (1920 - 1018) / 2 = 451 and (1080 -
    // 753) / 2 = 163.5, which gives 163.
    const QRect centred(451, 163, 1018, 753);
    const struct {
        const char* stored;
        QRect placed;
    } cases[] = {
        {"100 50 900 600 0", QRect(100, 50, 900, 600)},     // as left
        {"2000 100 900 600 0", QRect(2000, 100, 900, 600)}, // on the second screen
        {"1700 100 900 600 0", QRect(1700, 100, 900, 600)}, // across both: most on one
        {"5000 100 900 600 0", centred},                    // a screen since removed
        {"-800 100 900 600 0", centred},                    // mostly off the screens
        {"100 50 300 200 0", centred},                      // below the least size
        {"nonsense", centred},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            ui::PlaceOnScreen(ui::ParseWindowPlace(c.stored), minimum, standard, screens).rect,
            c.placed)
            << c.stored;
    // With nothing stored at all, the window also opens centred at the standard size.
    EXPECT_EQ(ui::PlaceOnScreen(std::nullopt, minimum, standard, screens).rect, centred);
}

TEST(WindowPlace, TheWindowOpensWhereItWasClosed) {
    const QString bin = QFileInfo(QStringLiteral(QUILL_CLI_PATH)).absolutePath();
    const QRect left(60, 40, 900, 620);
    {
        ScriptedDialogs dialogs;
        ui::Document doc;
        ui::MainWindow window{doc, dialogs};
        ASSERT_EQ(window.FormCreate({bin, false}), QString());
        window.show();
        window.setGeometry(left);
        // The place is read from the store only after this window is destroyed at the end of the
        // block.
        ASSERT_TRUE(window.close());
    }
    SettingsStore store;
    ASSERT_EQ(store.open(), QString());
    // The final 0 is there because the window was left unmaximized.
    EXPECT_EQ(store.value(ui::kWindowPlaceKey), "60 40 900 620 0");
    {
        ScriptedDialogs dialogs;
        ui::Document doc;
        ui::MainWindow window{doc, dialogs};
        ASSERT_EQ(window.FormCreate({bin, false}), QString());
        // A second window created with the same settings must open at the very rectangle the first
        // one was closed at.
        EXPECT_EQ(window.geometry(), left);
    }
    // The other tests' windows open at the standard place.
    ASSERT_EQ(store.write({{ui::kWindowPlaceKey, QString()}}), QString());
}

} // namespace
} // namespace quill::test
