#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

#include "persist/LanguageFile.h"
#include "tests/TestSupport.h"
#include "ui/LanguageBinder.h"

namespace quill::test {

using ui::BoundText;
using ui::Shown;

namespace {

// A stand-in for the main window: one widget of the right kind for every bound name. Menus
// with entries of their own are QMenus, the other entries QActions.
class BoundWindow {
  public:
    BoundWindow() {
        auto* layout = new QVBoxLayout(&window);
        auto* bar = new QMenuBar(&window);
        auto* file = bar->addMenu(QString());
        tabs = new QTabWidget(&window);
        layout->addWidget(tabs);
        const QSet<QString> menus = {"File1", "Textmosaic1", "Cinetyper1", "Projects1", "Tools1",
                                     "Open1", "Readtext1",   "Language1",  "Skin1"};
        for (const BoundText& b : ui::BoundTexts()) {
            const QString name = QString::fromLatin1(b.name);
            if (window.findChild<QObject*>(name))
                continue;
            QObject* made = nullptr;
            switch (b.on) {
            case Shown::Button:
                made = new QPushButton("?", &window);
                break;
            case Shown::CheckBox:
                made = new QCheckBox("?", &window);
                break;
            case Shown::RadioButton:
                made = new QRadioButton("?", &window);
                break;
            case Shown::Label:
            case Shown::ValueLabel:
            case Shown::StatusPanel:
            case Shown::ToolTip: // not a row of this table (ToolTipTexts)
                made = new QLabel("?", &window);
                break;
            case Shown::GroupBox:
                made = new QGroupBox("?", &window);
                break;
            case Shown::EditBox:
                made = new QLineEdit("?", &window);
                break;
            case Shown::Tab: {
                auto* page = new QWidget;
                tabs->addTab(page, "?");
                made = page;
                break;
            }
            case Shown::MenuItem:
                made = menus.contains(name) ? static_cast<QObject*>(file->addMenu("?"))
                                            : file->addAction("?");
                break;
            case Shown::ListColumn: {
                auto* list = new QTreeWidget(&window);
                list->setHeaderLabels({"#", "?", "?", "?", "?"});
                made = list;
                break;
            }
            }
            made->setObjectName(name);
        }
    }

    // What the place shows, read the way a user sees it (a doubled "&" shows as one).
    QString shown(const BoundText& b) const { return raw(b).replace("&&", "&"); }
    QString raw(const BoundText& b) const {
        QObject* o = window.findChild<QObject*>(QString::fromLatin1(b.name));
        if (b.on == Shown::Tab)
            return tabs->tabText(tabs->indexOf(qobject_cast<QWidget*>(o)));
        if (b.on == Shown::ListColumn)
            return qobject_cast<QTreeWidget*>(o)->headerItem()->text(b.column);
        if (auto* w = qobject_cast<QAbstractButton*>(o))
            return w->text();
        if (auto* w = qobject_cast<QLabel*>(o))
            return w->text();
        if (auto* w = qobject_cast<QGroupBox*>(o))
            return w->title();
        if (auto* w = qobject_cast<QLineEdit*>(o))
            return w->text();
        if (auto* w = qobject_cast<QMenu*>(o))
            return w->title();
        if (auto* w = qobject_cast<QAction*>(o))
            return w->text();
        return "<missing>";
    }

    const BoundText& row(const char* name, int column = 0) const {
        for (const BoundText& b : ui::BoundTexts())
            if (QString::fromLatin1(b.name) == name && b.column == column)
                return b;
        throw std::runtime_error(name);
    }

    QWidget window;
    QTabWidget* tabs;
};

// Texts as a language file gives them, with the blanks the program adds.
std::vector<QString> PaddedTexts(const QString& path) {
    std::vector<QString> texts = ReadLanguageTexts(path);
    PadLanguageTexts(texts);
    return texts;
}

} // namespace

TEST(LanguageBinder, BuiltInCaptionsShowBeforeAnyLanguage) {
    BoundWindow w;
    ui::ApplyDesignCaptions(&w.window);
    for (const BoundText& b : ui::BoundTexts())
        EXPECT_EQ(w.shown(b), QString::fromUtf8(b.builtIn)) << b.name << " " << b.column;
    EXPECT_EQ(w.shown(w.row("ShadeAngleLbl")), "Shade angle: 0°");
    EXPECT_EQ(w.shown(w.row("FXList", 3)), "Angle");
}

TEST(LanguageBinder, EachTextGoesToItsPlaceWithTheBlanksItsKeyGets) {
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "t.lan",
                                   "[interface]\n1=Initial font\n10=b/w\n62=Colour source\n"
                                   "28=Use Ctrl+Shift\n49=Font size\n124=Exit\n125=File\n"
                                   "156=Mosaic\n142=Tools\n174=Angle\n7=Shade size\n"
                                   "69=Layer & quality\n"
                                   "[messages]\n254=Ready\n");
    Workspace ws;
    ws.LangTexts = PaddedTexts(path);
    BoundWindow w;
    ui::ApplyDesignCaptions(&w.window);
    ui::ApplyLanguageTexts(&w.window, ws);
    const struct {
        const char* name;
        int column;
        const char* shown;
    } cases[] = {
        {"BitBtn3", 0, "Initial font"},         // unchanged
        {"BlackWhiteBox", 0, " b/w"},           // one blank in front
        {"GroupBox7", 0, " Colour source "},    // one blank on each side
        {"WordEdit", 0, "Use Ctrl+Shift"},      // edit box text
        {"FontSizeLbl", 0, "Font size"},        // bare prefix; the panel adds the value
        {"MacroSizeLbl", 0, "Font size"},       // a key on several labels
        {"Exit1", 0, "Exit"},                   // menu action
        {"File1", 0, "File"},                   // menu with entries
        {"TabSheet1", 0, " Mosaic"},            // tab, blank in front
        {"TabSheet6", 0, "Tools"},              // tab, no blank for its key
        {"Tools1", 0, "Tools"},                 // the same key on a menu
        {"FXList", 3, "Angle"},                 // list column
        {"StatusPanel", 0, " Ready"},           // a messages key, blank in front
        {"ShadeSizeLbl", 0, "Shade size: 0%"},  // written only by the panel's label rewrite
        {"GroupBox10", 0, " Layer & quality "}, // "&" shown as itself, not as a shortcut mark
    };
    for (const auto& c : cases)
        EXPECT_EQ(w.shown(w.row(c.name, c.column)), QString::fromUtf8(c.shown)) << c.name;
    EXPECT_EQ(w.raw(w.row("GroupBox10")), " Layer && quality ");
    // Column 0 ("#") is not translated.
    EXPECT_EQ(w.window.findChild<QTreeWidget*>("FXList")->headerItem()->text(0), "#");
}

TEST(LanguageBinder, AMissingLanguageFileLeavesEveryTextEmptyOrBlank) {
    QTemporaryDir dir;
    Workspace ws;
    ws.LangTexts = PaddedTexts(dir.filePath("missing.lan"));
    BoundWindow w;
    ui::ApplyDesignCaptions(&w.window);
    ui::ApplyLanguageTexts(&w.window, ws);
    for (const BoundText& b : ui::BoundTexts()) {
        // The program's own texts (keys after the language files' 300) never come out empty.
        if (!b.panelOnly && b.key <= kLanguageKeyCount) {
            EXPECT_TRUE(w.shown(b).trimmed().isEmpty()) << b.name;
        }
    }
    EXPECT_EQ(w.shown(w.row("BlackWhiteBox")), " ");
    EXPECT_EQ(w.shown(w.row("GroupBox7")), "  ");
    // A window without the bound widgets (views still to come) is left alone.
    QWidget empty;
    ui::ApplyLanguageTexts(&empty, ws);
    ui::ApplyDesignCaptions(nullptr);
}

TEST(LanguageBinder, TheEnglishFileFillsEveryPlace) {
    Workspace ws;
    ws.LanguagesDir = QUILL_LANGUAGES_DIR;
    ASSERT_EQ(LoadLanguage(ws, "English"), "English");
    BoundWindow w;
    ui::ApplyDesignCaptions(&w.window);
    ui::ApplyLanguageTexts(&w.window, ws);
    for (const BoundText& b : ui::BoundTexts()) {
        if (b.panelOnly)
            continue;
        EXPECT_EQ(w.shown(b), ws.LangText(b.key)) << b.name;
        EXPECT_FALSE(w.shown(b).trimmed().isEmpty()) << b.name;
    }
}

TEST(LanguageBinder, ADialogOfTheWindowKeepsItsOwnTexts) {
    // The print options window reuses designer names such as Label2 and GroupBox1.
    BoundWindow w;
    QDialog dialog(&w.window);
    auto* label = new QLabel("Scale", &dialog);
    label->setObjectName("Label2");
    Workspace ws;
    ws.LanguagesDir = QUILL_LANGUAGES_DIR;
    LoadLanguage(ws, "English");
    ui::ApplyLanguageTexts(&w.window, ws);
    EXPECT_EQ(label->text(), QStringLiteral("Scale"));
    EXPECT_EQ(w.shown(w.row("Label2")), ws.LangText(71));
}

TEST(LanguageBinder, EveryBoundKeyHasTextInTheShippedLanguages) {
    const std::vector<int>& used = UsedLanguageKeys();
    for (const QString name : {"English", "Deutsch"}) {
        const std::vector<QString> texts =
            ReadLanguageTexts(QStringLiteral(QUILL_LANGUAGES_DIR "/") + name + ".lan");
        for (const BoundText& b : ui::BoundTexts()) {
            EXPECT_FALSE(texts[b.key].trimmed().isEmpty())
                << name.toStdString() << " key " << b.key << " (" << b.name << ")";
            EXPECT_NE(std::find(used.begin(), used.end(), b.key), used.end()) << b.key;
        }
    }
}

TEST(LanguageBinder, BoundNamesAreListedOnceEach) {
    const QStringList names = ui::BoundObjectNames();
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size());
    for (const BoundText& b : ui::BoundTexts())
        EXPECT_TRUE(names.contains(QString::fromLatin1(b.name))) << b.name;
}

} // namespace quill::test
