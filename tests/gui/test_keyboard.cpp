// The window's keyboard: the menus' underlined letters in every language, the shortcuts and what
// they start, Ctrl+Return and Escape around a run, and the tooltips in each language.
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>

#include "persist/LanguageFile.h"
#include "tests/gui/MainWindowFixture.h"
#include "ui/ColourSwatch.h"
#include "ui/Mnemonics.h"
#include "ui/ToolTipTexts.h"
#include "ui/UiDump.h"
#include "ui/views/ViewArea.h"
#include "ui/views/Zoom.h"
#include "ui/views/ZoomPanel.h"

namespace quill::test {

namespace {

QKeySequence Key(const char* text) {
    return QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::PortableText);
}

class KeyboardTest : public MainWindowTest {
  protected:
    void showActive() {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void type(const char* key, QWidget* to = nullptr) {
        QWidget* target = to                            ? to
                          : QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : &window;
        QTest::keySequence(target, Key(key));
        QCoreApplication::processEvents();
    }
    // Every action of the window with a key, the menus' and the window's own.
    QList<QAction*> keyed() {
        QList<QAction*> list;
        for (QAction* a : window.findChildren<QAction*>())
            if (!a->shortcuts().isEmpty())
                list << a;
        return list;
    }
    // The menus of the menu bar and their submenus, each as it opens.
    QList<QMenu*> openedMenus() {
        QList<QMenu*> menus;
        for (QAction* title : window.menuBar()->actions())
            if (title->menu())
                menus << title->menu();
        for (qsizetype i = 0; i < menus.size(); ++i) {
            menus[i]->popup(QPoint(0, 0));
            menus[i]->hide();
            for (QAction* entry : menus[i]->actions())
                if (entry->menu())
                    menus << entry->menu();
        }
        return menus;
    }
    // The letters of `entries`, failing on an entry without one or a letter taken twice.
    void expectUniqueLetters(const QList<QAction*>& entries, const QString& where) {
        QSet<QChar> seen;
        for (QAction* a : entries) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QChar letter = ui::MnemonicOf(a->text());
            EXPECT_FALSE(letter.isNull()) << where.toStdString() << ": " << a->text().toStdString();
            EXPECT_FALSE(seen.contains(letter))
                << where.toStdString() << ": " << a->text().toStdString();
            seen.insert(letter);
        }
    }
};

} // namespace

TEST(Mnemonics, EachEntryGetsALetterOfItsOwnAndLiteralAmpersandsStay) {
    QMenu menu;
    const char* captions[] = {"Save picture", "Save && print", "&Print",
                              "1.  a&&b.png", "Sss",           "S"};
    for (const char* c : captions)
        menu.addAction(QString::fromLatin1(c));
    ui::AssignMnemonics(menu.actions());
    QStringList texts;
    for (QAction* a : menu.actions())
        texts << a->text();
    // A letter already marked is kept; then the first letters of words, then any letter left;
    // "Sss" and "S" have none left and stay without one.
    EXPECT_EQ(texts, QStringList({"&Save picture", "S&ave && print", "&Print", "&1.  a&&b.png",
                                  "Sss", "S"}));
    EXPECT_EQ(ui::PlainCaption(texts[1]), "Save & print");
    EXPECT_EQ(ui::PlainCaption(texts[3]), "1.  a&b.png");
    EXPECT_EQ(ui::MnemonicOf(texts[3]), QChar('1'));
}

TEST(ToolTipTexts, ALanguageFileWithoutThemShowsTheEnglishOnes) {
    // A language file made before the tooltips had keys: its own texts, the tooltips in English.
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QUILL_LANGUAGES_DIR "/English.lan", dir.filePath("English.lan")));
    QFile old(dir.filePath("Old.lan"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("[interface]\n4=Los\n[program]\n301=Kein Bild\n");
    old.close();
    Workspace ws;
    ws.LanguagesDir = dir.path();
    ASSERT_EQ(LoadLanguage(ws, "Old"), "Old");
    EXPECT_EQ(ws.LangText(4), "Los");
    const std::vector<QString> english = ReadLanguageTexts(dir.filePath("English.lan"));
    for (int key = ui::kFirstToolTipKey; key <= ui::kLastToolTipKey; ++key) {
        EXPECT_FALSE(english[key].isEmpty()) << key;
        EXPECT_EQ(ws.LangText(key), english[key]) << key;
    }
    for (const ui::BoundText& b : ui::ToolTipTexts())
        EXPECT_TRUE(b.key >= ui::kFirstToolTipKey && b.key <= ui::kLastToolTipKey) << b.name;
}

TEST_F(KeyboardTest, EveryMenuTitleAndEntryHasALetterOfItsOwnInEnglishAndGerman) {
    for (const QString language : {"English", "Deutsch"}) {
        ASSERT_EQ(doc.setLanguage(language), language);
        expectUniqueLetters(window.menuBar()->actions(), language + " menu bar");
        for (QMenu* menu : openedMenus())
            expectUniqueLetters(menu->actions(), language + " " + menu->objectName());
    }
    EXPECT_EQ(window.menuBar()->actions().first()->text(), "&Datei");
}

TEST_F(KeyboardTest, AltWithALetterAndF10OpenTheMenus) {
    showActive();
    QMenu* file = window.menuBar()->actions().at(0)->menu();
    QMenu* tools = window.menuBar()->actions().last()->menu();
    // Alt alone puts the focus on the menu bar, its first title chosen.
    QTest::keyPress(&window, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(&window, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget(), window.menuBar());
    EXPECT_EQ(window.menuBar()->activeAction(), file->menuAction());
    QTest::keyClick(window.menuBar(), Qt::Key_Escape);
    const QChar letter = ui::MnemonicOf(tools->menuAction()->text());
    ASSERT_TRUE(letter >= 'a' && letter <= 'z');
    QTest::keyClick(&window, char(letter.unicode()), Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tools->isVisible(); }, 2000));
    tools->hide();
    QApplication::setActiveWindow(&window);
    type("F10", &window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }, 2000));
    // The menu opened by the key has its letters too.
    expectUniqueLetters(file->actions(), "File");
    file->hide();
}

TEST_F(KeyboardTest, TheKeysAreTheStandardOnesAndEachBelongsToOneCommand) {
    const struct {
        const char* key;
        const char* action;
        QKeySequence::StandardKey standard; // UnknownKey: chosen here
    } rows[] = {
        {"Ctrl+O", "Newpicture1", QKeySequence::Open},
        {"Ctrl+S", "Save1", QKeySequence::Save},
        {"Ctrl+P", "Print1", QKeySequence::Print},
        {"Ctrl+Q", "Exit1", QKeySequence::Quit},
        {"F1", "Help1", QKeySequence::HelpContents},
        {"Ctrl++", "ZoomInKey", QKeySequence::ZoomIn},
        {"Ctrl+-", "ZoomOutKey", QKeySequence::ZoomOut},
        {"Ctrl+=", "ZoomInKey", QKeySequence::UnknownKey},
        {"Ctrl+0", "ZoomFitKey", QKeySequence::UnknownKey},
        {"Ctrl+1", "ZoomOneKey", QKeySequence::UnknownKey},
        {"Ctrl+2", "ZoomTwoKey", QKeySequence::UnknownKey},
        {"Ctrl+T", "Newtext1", QKeySequence::UnknownKey},
        {"Ctrl+Alt+S", "Savetext1", QKeySequence::UnknownKey},
        {"Ctrl+M", "Opensourcemovie1", QKeySequence::UnknownKey},
        {"Ctrl+Return", "StartRunKey", QKeySequence::UnknownKey},
        {"Ctrl+Enter", "StartRunKey", QKeySequence::UnknownKey},
        {"Esc", "CancelRunKey", QKeySequence::UnknownKey},
        {"F10", "MenuKey", QKeySequence::UnknownKey},
    };
    QHash<QKeySequence, QString> owner;
    for (QAction* a : keyed())
        for (const QKeySequence& k : a->shortcuts()) {
            EXPECT_FALSE(owner.contains(k)) << k.toString().toStdString() << " twice";
            owner.insert(k, a->objectName());
        }
    for (const auto& row : rows) {
        EXPECT_EQ(owner.value(Key(row.key)), row.action) << row.key;
        const QList<QKeySequence> platform = row.standard == QKeySequence::UnknownKey
                                                 ? QList<QKeySequence>()
                                                 : QKeySequence::keyBindings(row.standard);
        EXPECT_TRUE(platform.isEmpty() || platform.contains(Key(row.key))) << row.key;
    }
    EXPECT_EQ(owner.size(), qsizetype(std::size(rows)));
}

TEST_F(KeyboardTest, NoKeyIsOneOfTheDrawingViewsKeys) {
    for (QAction* a : keyed())
        for (const QKeySequence& k : a->shortcuts()) {
            ASSERT_EQ(k.count(), 1) << a->objectName().toStdString();
            const QKeyCombination c = k[0];
            const auto name = (a->objectName() + " " + k.toString()).toStdString();
            EXPECT_NE(c.key(), Qt::Key_PageUp) << name;
            EXPECT_NE(c.key(), Qt::Key_PageDown) << name;
            EXPECT_NE(c.key(), Qt::Key_Shift) << name;
            EXPECT_NE(c.key(), Qt::Key_Control) << name;
            EXPECT_NE(k, QKeySequence(Qt::CTRL | Qt::Key_Z)) << name;
            // Shift alone and Shift+Ctrl switch the pen while they are held.
            const Qt::KeyboardModifiers mods = c.keyboardModifiers() & ~Qt::KeypadModifier;
            EXPECT_NE(mods, Qt::ShiftModifier) << name;
            EXPECT_NE(mods, Qt::ShiftModifier | Qt::ControlModifier) << name;
        }
}

TEST_F(KeyboardTest, TypedKeysReachTheirCommands) {
    openPicture(640, 480);
    showActive();
    // Ctrl+O opens the file dialog of New picture (here cancelled).
    dialogs.files.push_back({});
    type("Ctrl+O", &window);
    EXPECT_TRUE(dialogs.files.empty());
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    // The zoom keys move the slider as the panel does: 1x, a page step in and out, 2x, fit.
    auto* zoom = find<QSlider>("ZoomBar");
    type("Ctrl+1", &window);
    EXPECT_EQ(zoom->value(), 100);
    type("Ctrl++", &window);
    EXPECT_EQ(zoom->value(), 100 + zoom->pageStep());
    type("Ctrl+-", &window);
    type("Ctrl+-", &window);
    EXPECT_EQ(zoom->value(), 100 - zoom->pageStep());
    type("Ctrl+2", &window);
    EXPECT_EQ(zoom->value(), 200);
    type("Ctrl+0", &window);
    EXPECT_EQ(zoom->value(), ui::ZoomBarOfScale(window.views().zoomPanel()->ViewerFitScale()));
    EXPECT_NE(zoom->value(), 200);
}

TEST_F(KeyboardTest, CtrlReturnStartsTheRunOfTheTabShownAndAPlainReturnDoesNot) {
    openPicture(64, 48);
    showActive();
    QLineEdit* quick = window.pages().mosaic->quickEdit();
    quick->setFocus();
    QSignalSpy shown(&window, &ui::MainWindow::runShown);
    QTest::keyClick(quick, Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(doc.busy());

    // In the text field, and with the focus on the window.
    const struct {
        const char* tab;
        const char* key;
        QWidget* to;
    } tabs[] = {{"mosaic", "Ctrl+Return", quick}, {"ascii", "Ctrl+Enter", &window}};
    for (const auto& t : tabs) {
        ASSERT_TRUE(window.selectTab(t.tab));
        ws().GridCols = 0;
        ws().ViewerImage = {};
        // Back from the progress window, as the window manager hands the focus back.
        QApplication::setActiveWindow(&window);
        type(t.key, t.to);
        ASSERT_TRUE(shown.wait(60000)) << t.tab;
        EXPECT_TRUE(shown.takeFirst().at(0).value<RunOutcome>().ok()) << t.tab;
        EXPECT_FALSE(ws().ViewerImage.isNull()) << t.tab;
        // Only the ASCII run lays out a character grid.
        EXPECT_EQ(ws().GridCols > 0, QLatin1String(t.tab) == QLatin1String("ascii")) << t.tab;
    }
    // The Text tab has no Start: the key does nothing there.
    ASSERT_TRUE(window.selectTab("text"));
    QApplication::setActiveWindow(&window);
    type("Ctrl+Return", &window);
    QTest::qWait(100);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(KeyboardTest, EscapeCancelsARunAndIsLeftToTheControlsOtherwise) {
    EXPECT_FALSE(find<QAction>("CancelRunKey")->isEnabled());
    // Large enough that the run cannot end before Escape.
    openPicture(2000, 2000);
    window.controls().widget<QSlider>(&Panel::FontSizeBar)->setValue(8);
    showActive();
    QSignalSpy shown(&window, &ui::MainWindow::runShown);
    type("Ctrl+Return", &window);
    ASSERT_TRUE(doc.busy());
    EXPECT_TRUE(find<QAction>("CancelRunKey")->isEnabled());
    auto* gauge = window.findChild<QProgressBar*>(QStringLiteral("ProgressGauge"));
    ASSERT_NE(gauge, nullptr);
    for (int i = 0; i < 6000 && gauge->value() <= 0 && shown.isEmpty(); ++i)
        shown.wait(10);
    ASSERT_TRUE(shown.isEmpty()) << "the run ended before Escape";
    // In the main window, not the progress window (whose own Escape is its Cancel).
    QApplication::setActiveWindow(&window);
    type("Esc", &window);
    ASSERT_TRUE(shown.wait(60000));
    EXPECT_TRUE(shown.at(0).at(0).value<RunOutcome>().cancelled);
    EXPECT_FALSE(doc.busy());
    EXPECT_FALSE(find<QAction>("CancelRunKey")->isEnabled());
}

TEST_F(KeyboardTest, EveryControlAndButtonHasATooltipInEnglishAndGerman) {
    QHash<QString, QString> english;
    for (const QString language : {"English", "Deutsch"}) {
        ASSERT_EQ(doc.setLanguage(language), language);
        for (QWidget* w : window.findChildren<QWidget*>()) {
            const bool control =
                qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSlider*>(w) ||
                qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
                qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                qobject_cast<ui::ColourSwatch*>(w);
            // Qt's own parts (the tab bar's arrows, a spin box's edit), and the progress and
            // print windows, which are windows of their own.
            if (!control || w->objectName().isEmpty() || w->objectName().startsWith("qt_") ||
                qobject_cast<QTabBar*>(w->parentWidget()) || w->window() != &window)
                continue;
            const auto name = (language + " " + w->objectName()).toStdString();
            EXPECT_FALSE(w->toolTip().trimmed().isEmpty()) << name;
            // Translated: every German text differs from the English one but "Pause".
            if (language == "English") {
                english.insert(w->objectName(), w->toolTip());
            } else if (!w->objectName().startsWith("PauseBtn")) {
                EXPECT_NE(w->toolTip(), english.value(w->objectName())) << name;
            }
        }
    }
    EXPECT_GT(english.size(), 100);
}

TEST_F(KeyboardTest, TheDumpListsKeysLettersAndTooltipsWithTextsAsShown) {
    const QJsonArray dump = ui::DumpUi(&window);
    auto byName = [&](const char* name) {
        for (const QJsonValue& v : dump)
            if (v.toObject().value("name").toString() == QLatin1String(name))
                return v.toObject();
        return QJsonObject();
    };
    EXPECT_EQ(byName("Newpicture1").value("shortcut").toString(), "Ctrl+O");
    EXPECT_EQ(byName("StartRunKey").value("shortcut").toString(), "Ctrl+Return; Ctrl+Enter");
    EXPECT_EQ(byName("File1").value("text").toString(), "File");
    EXPECT_EQ(byName("File1").value("mnemonic").toString(), "f");
    EXPECT_EQ(byName("GroupBox10").value("text").toString().trimmed(), "Layer & quality settings");
    EXPECT_EQ(byName("StartBtn").value("toolTip").toString(), ws().LangText(413));
}

} // namespace quill::test
