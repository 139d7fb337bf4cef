// The menus of the profile and the projects, on a profile prepared by each test.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

#include "persist/IniFile.h"
#include "persist/SettingsStore.h"
#include "tests/TestSupport.h"
#include "tests/gui/ScriptedDialogs.h"
#include "ui/Actions.h"
#include "ui/ColourSwatch.h"
#include "ui/MainWindow.h"
#include "ui/PanelFormulas.h"
#include "ui/ProfileMenus.h"
#include "ui/ProjectMenu.h"
#include "ui/RollUpGroup.h"
#include "ui/Skins.h"

namespace quill::test {

namespace {

// Each test writes the settings file itself and then starts a fresh MainWindow on it, so no test
// sees another's profile or projects.
class ProfileMenusTest : public ::testing::Test {
  protected:
    // The window is reset first, so it is gone before the settings file and the project folder it
    // was started on are deleted.
    void TearDown() override {
        window.reset();
        QFile::remove(settingsFile());
        QDir(projectsDir()).removeRecursively();
    }
    static QString settingsFile() { return SettingsStore::DefaultFile(); }
    // The project menu lists the files in this folder; ADefaultProjectIsCheckedNotApplied copies
    // its .mpr files here before starting.
    static QString projectsDir() {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
               "/OVK/Quillomat Pro/Projects";
    }
    // The settings file as a test prepares it, then the window started on it.
    void start(const QString& settings = {}, const QString& language = {}) {
        // Removing the old file means a call without settings starts the window on no file at all.
        QFile::remove(settingsFile());
        if (!settings.isEmpty()) {
            QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
            QFile f(settingsFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Callers pass only key=value lines; the [Settings] header is added here.
            f.write(("[Settings]\n" + settings).toUtf8());
        }
        window = std::make_unique<ui::MainWindow>(doc, dialogs);
        const QString bin = QFileInfo(QStringLiteral(QUILL_CLI_PATH)).absolutePath();
        // FormCreate is expected to return an empty string; any other text fails the test here,
        // before FormActivate runs.
        ASSERT_EQ(window->FormCreate({bin, true, language}), QString());
        window->FormActivate();
    }
    // Reads the file on disk, so a test checks what the window wrote, not only what it shows.
    QString stored(const char* key) { return ReadIniValue(settingsFile(), "Settings", key); }
    QStringList captions(QMenu* menu) {
        QStringList texts;
        // Checked entries get " *", so one list comparison covers both the captions and the check
        // marks.
        for (QAction* a : menu->actions())
            texts << a->text() + (a->isChecked() ? " *" : "");
        return texts;
    }
    template <typename W> W* find(const char* name) {
        W* w = window->findChild<W*>(QLatin1String(name));
        // EXPECT rather than ASSERT: a missing widget is reported, and the caller then gets null.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    Workspace& ws() { return doc.ws(); }
    ui::Actions& actions() { return window->actions(); }

    // Members are destroyed in reverse order, so the window goes before doc and dialogs, which it
    // was given at construction.
    QTemporaryDir tmp;
    ScriptedDialogs dialogs;
    ui::Document doc;
    std::unique_ptr<ui::MainWindow> window;
};

} // namespace

TEST_F(ProfileMenusTest, TabStatesHideTabsAndTheWindowsMenuWritesThem) {
    // The fifth character is 0, so tab 4 (Draw) starts hidden and its entry starts unchecked.
    start("Tab States=11110111\n");
    auto* tabs = find<QTabWidget>("PageControl1");
    EXPECT_FALSE(tabs->isTabVisible(4)) << "Draw";
    EXPECT_TRUE(tabs->isTabVisible(0));
    QAction* draw = actions().tabEntries[4];
    EXPECT_EQ(draw->objectName(), "TextDraw1");
    EXPECT_FALSE(draw->isChecked());
    ASSERT_TRUE(draw->isEnabled());
    draw->trigger();
    EXPECT_TRUE(tabs->isTabVisible(4));
    // Triggering the unchecked entry shows the tab and writes the whole string back with that
    // position set to 1.
    EXPECT_EQ(stored("Tab States"), "11111111");
    // Every tab may be hidden.
    for (QAction* entry : actions().tabEntries)
        entry->trigger();
    // Every tab was visible, so each entry's trigger hid its own tab, and all eight positions are
    // written as 0.
    EXPECT_EQ(stored("Tab States"), "00000000");
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_FALSE(tabs->isTabVisible(i)) << i;
}

TEST_F(ProfileMenusTest, RollUpStatesAreStoredAndRestoredWordArtIncluded) {
    // Positions 6 (Word art) and 13 (Text Art) rolled up.
    start("Window States=0000010000001000000000\n");
    EXPECT_TRUE(find<ui::RollUpGroup>("GroupBox6")->rolledUp());
    EXPECT_TRUE(find<ui::RollUpGroup>("GroupBox11")->rolledUp());
    EXPECT_FALSE(find<ui::RollUpGroup>("GroupBox2")->rolledUp());
    auto* circle = find<ui::RollUpGroup>("GroupBox21");
    circle->setRolledUp(true);
    // The roll-up is written to the file as soon as the group changes, with no save command.
    const QString states = stored("Window States");
    ASSERT_EQ(states.size(), 22);
    // Circle sets index 2. Index 11 was 0 in the file but is now written as 1, like index 12,
    // which rolled up GroupBox11; the two positions are kept equal.
    EXPECT_EQ(states, "0010010000011000000000");
    EXPECT_EQ(states[11], states[12]);
    // Rolling up hides the body inside its group.
    EXPECT_FALSE(circle->body()->isVisibleTo(circle));
}

TEST_F(ProfileMenusTest, ASkinIsStoredAndGivesItsPlayerGlyphsAndButtonFace) {
    start("Skin=5\n");
    // Skin 5 gives white player glyphs, and picking skin 3 switches them to black.
    EXPECT_EQ(window->profileMenus().playerGlyphs(), ui::PlayerGlyphs::White);
    QMenu* skins = actions().skin;
    ASSERT_EQ(skins->actions().size(), ui::kSkinCount);
    EXPECT_TRUE(skins->actions().at(5)->isChecked());
    EXPECT_EQ(skins->actions().at(5)->text(), "Fine Factor");
    skins->actions().at(3)->trigger();
    EXPECT_EQ(stored("Skin"), "3");
    EXPECT_EQ(window->profileMenus().playerGlyphs(), ui::PlayerGlyphs::Black);
    const QColor face = ui::SkinPalette(3).color(QPalette::Button);
    // The workspace's WorkShape colour takes the chosen skin's button colour.
    EXPECT_EQ(ui::ToQColor(TColor(ws().panel.WorkShape)), face);
}

TEST_F(ProfileMenusTest, RecentFilesKeepTheirPlacesAndANewOneComesFirst) {
    const QString a = WriteFile(tmp, "a.txt", "alpha\n");
    const QString b = WriteFile(tmp, "b.txt", "beta\n");
    const QString gone = tmp.filePath("gone.txt");
    // TextFile1 names a file that does not exist, so after start the existing file moves up to
    // TextFile1.
    start(QStringLiteral("TextFile1=%1\nTextFile2=%2\n").arg(gone, a));
    QMenu* menu = actions().readRecentText;
    EXPECT_EQ(captions(menu), QStringList({"1.  a.txt *"}));
    EXPECT_EQ(stored("TextFile1"), a) << "the missing file is dropped";
    // Scripts the open-file dialog to answer with b.
    dialogs.files.push_back({b, 0});
    actions().newText->trigger();
    // The new file goes first and takes the check mark, and a moves down.
    EXPECT_EQ(captions(menu), QStringList({"1.  b.txt *", "2.  a.txt"}));
    EXPECT_EQ(ws().TextLines, QStringList({"beta"}));
    // Choosing a listed file reopens it in place.
    menu->actions().at(1)->trigger();
    // The event loop runs before checking, so any work the trigger leaves to the event loop has
    // run.
    QCoreApplication::processEvents();
    EXPECT_EQ(captions(menu), QStringList({"1.  b.txt", "2.  a.txt *"}));
    EXPECT_EQ(ws().TextLines, QStringList({"alpha"}));
    EXPECT_EQ(stored("TextFile1"), b);
    EXPECT_EQ(stored("TextFile2"), a);
}

TEST_F(ProfileMenusTest, SavingUnderANameInUseAsksAndOpeningAProjectRestoresIt) {
    start();
    ui::ProjectMenu& projects = window->projectMenu();
    // With no saved projects the menu holds only a placeholder entry.
    EXPECT_EQ(captions(actions().openProject), QStringList({"(no projects)"}));
    // A project saved with Blend and a colour of its own.
    doc.setControl(&Panel::BlendBtn, 1);
    doc.pickColour(ControlOf(&Panel::BackShape), MakeTColor(10, 20, 30));
    // Scripts the name prompt.
    dialogs.texts.push_back(QString("poster"));
    actions().saveProject->trigger();
    EXPECT_EQ(captions(actions().openProject), QStringList({"1.  poster *"}));
    // The name in use: No asks for another name, Yes replaces and only checks the entry.
    dialogs.texts.push_back(QString("poster"));
    dialogs.answers.push_back(false);
    dialogs.texts.push_back(QString("poster"));
    dialogs.answers.push_back(true);
    // The first name is refused with No, so a second prompt follows; Yes to the same name replaces
    // the project, giving two questions and still one entry.
    actions().saveProject->trigger();
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_EQ(captions(actions().openProject), QStringList({"1.  poster *"}));
    EXPECT_TRUE(dialogs.texts.empty());

    // Controls and colour are changed after saving, so reopening the project has something visible
    // to restore.
    doc.setControl(&Panel::NormalBtn, 1);
    doc.pickColour(ControlOf(&Panel::BackShape), kWhite);
    QSignalSpy shown(&doc, &ui::Document::controlsShown);
    projects.ReOpenProject(1);
    EXPECT_EQ(ws().panel.BlendBtn, 1);
    EXPECT_EQ(ws().panel.NormalBtn, 0);
    EXPECT_TRUE(window->controls().widget<QToolButton>(&Panel::BlendBtn)->isChecked());
    EXPECT_FALSE(window->controls().widget<QToolButton>(&Panel::NormalBtn)->isChecked());
    EXPECT_EQ(ws().BackgroundColor, MakeTColor(10, 20, 30));
    // Counts controlsShown during the reopen: one emission for the whole project.
    EXPECT_EQ(shown.count(), 1) << "the labels follow once, not once per control";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
}

TEST_F(ProfileMenusTest, ADefaultProjectIsCheckedNotApplied) {
    QDir().mkpath(projectsDir());
    for (const char* name : {"Alpha", "Default", "Zeta"})
        WriteFile(tmp, QString(name) + ".mpr", "[Project]\nVar25=99\n");
    for (const char* name : {"Alpha", "Default", "Zeta"})
        QFile::copy(tmp.filePath(QString(name) + ".mpr"),
                    projectsDir() + "/" + QString(name) + ".mpr");
    // The start comes after the copy, so the menu is built with the three files present.
    start();
    EXPECT_EQ(captions(actions().openProject),
              QStringList({"1.  Alpha", "2.  Default *", "3.  Zeta"}));
    EXPECT_EQ(ws().panel.FontSizeBar, 16);
}

TEST_F(ProfileMenusTest, ALanguageIsChosenStoredAndShownWithTheValuesKept) {
    start("Language=English\n");
    QMenu* menu = actions().language;
    EXPECT_EQ(captions(menu), QStringList({"1.  Deutsch", "2.  English *"}));
    // The value is set before switching language, so the relabelled control has to keep showing
    // 24.
    doc.setControl(&Panel::FontSizeBar, 24);
    menu->actions().at(0)->trigger();
    EXPECT_EQ(stored("Language"), "Deutsch");
    EXPECT_EQ(find<QLabel>("FontSizeLbl")->text(), ws().LangText(49) + ": 24");
    EXPECT_NE(ws().LangText(49), "Font size");
    EXPECT_EQ(find<QTabWidget>("PageControl1")->tabText(0), ws().LangText(156));
    // The switch leaves Updating false.
    EXPECT_FALSE(ws().Updating);
}

TEST_F(ProfileMenusTest, ALanguageGivenForOneStartIsNotStored) {
    // The start-up language overrides the stored one only for this run; the file keeps English.
    start("Language=English\n", "Deutsch");
    EXPECT_EQ(captions(actions().language), QStringList({"1.  Deutsch *", "2.  English"}));
    EXPECT_EQ(stored("Language"), "English");
    EXPECT_EQ(find<QPushButton>("StartBtn")->text(), ws().LangText(4));
}

// The texture preview shows the texture as the result will cover it: 255 - the slider.
TEST_F(ProfileMenusTest, TheTexturePreviewFollowsItsTransparency) {
    start();
    ASSERT_GT(ws().TextureImg.layerCount(), 0);
    window->controls().widget<QSlider>(&Panel::TextureTransBar)->setValue(55);
    // The slider at 55 gives the texture layer opacity 255 − 55 = 200.
    EXPECT_EQ(ws().TextureImg.layer(0).opacity, 200);
}

// Picking any colour takes every swatch's colour into the workspace, the shade's too.
TEST_F(ProfileMenusTest, APickedColourReadsEverySwatchBack) {
    start();
    // The quiet change leaves ShadeColor black, which shows that the later read-back is what sets
    // it.
    doc.setControlQuietly(&Panel::ShadShape, int(MakeTColor(200, 0, 0)));
    EXPECT_EQ(ws().ShadeColor, kBlack);
    // Scripts the colour dialog's answer.
    dialogs.colours.push_back(QColor(1, 2, 3));
    auto* swatch =
        qobject_cast<ui::ColourSwatch*>(window->controls().widget(ControlOf(&Panel::HTMLShape)));
    ASSERT_NE(swatch, nullptr);
    emit swatch->pressed();
    EXPECT_EQ(ws().HTMLTextColor, MakeTColor(1, 2, 3));
    // Pressing the HTML swatch also reads the shade swatch back into ShadeColor.
    EXPECT_EQ(ws().ShadeColor, MakeTColor(200, 0, 0));
}

} // namespace quill::test
