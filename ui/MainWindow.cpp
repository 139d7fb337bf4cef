/*
 * Builds and drives the main window. The constructor lays the drawing views beside a fixed-width
 * right column (thumbnail, Start button, tab widget). It then creates the command objects and
 * connects them to the Actions entries, the buttons and the Document's signals. `FormCreate` must
 * follow construction: it opens the profile, places the window, fills the lists, sets the
 * language, and can reopen the last files. It keeps the document in updating mode until the end.
 * Tab changes go through `SelectPage`, which sets the art mode and the Start caption. Foreground
 * runs are timed from `showRunGoing` to `onRunEnded`, which reports them on the status bar.
 * Closing during a run cancels it first.
 */
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

#include "modes/StrokeScript.h"
#include "persist/Catalogues.h"
#include "raster/ProgramFiles.h"
#include "raster/Random.h"
#include "ui/Actions.h"
#include "ui/ColourSwatch.h"
#include "ui/KeyboardCommands.h"
#include "ui/LanguageBinder.h"
#include "ui/Mnemonics.h"
#include "ui/ModeRuns.h"
#include "ui/PanelLabels.h"
#include "ui/PanelPreviews.h"
#include "ui/ProfileMenus.h"
#include "ui/ProjectMenu.h"
#include "ui/Report.h"
#include "ui/Skins.h"
#include "ui/StatusBar.h"
#include "ui/TabRows.h"
#include "ui/WindowMessages.h"
#include "ui/WindowPlace.h"
#include "ui/commands/FileDrop.h"
#include "ui/commands/InfoCommands.h"
#include "ui/commands/OpenCommands.h"
#include "ui/commands/PanelCommands.h"
#include "ui/commands/PrintCommand.h"
#include "ui/commands/SaveCommands.h"
#include "ui/commands/SelfTestCommand.h"
#include "ui/commands/VideoCommands.h"
#include "ui/commands/WebUpdate.h"
#include "ui/dialogs/ProgressWindow.h"
#include "ui/dialogs/WebUpdateWindow.h"
#include "ui/views/PenInput.h"
#include "ui/views/ViewArea.h"

namespace quill::ui {

namespace {
// The base title; each source change prefixes it with the picture's file name.
const QString kTitle = QStringLiteral("Quillomat Pro 4");
// The window as designed (1018 x 710 without the menu and status bars) and the least size at
// which every panel stays usable.
constexpr QSize kStandardSize(1018, 710 + 22 + 21);
// Used both as the window's minimum and as the least size `placeWindow` lets a stored place shrink
// to.
constexpr QSize kMinimumSize(880, 560);
// The right column never stretches; the views take the rest of the width.
constexpr int kRightColumnWidth = 284;
} // namespace

// A template, so any callable reaches `Guarded` directly with the window's dialogs and itself as
// the parent of any report.
template <typename F> void MainWindow::guarded(F&& work) noexcept {
    Guarded(dialogs_, this, std::forward<F>(work));
}

// The order of steps matters. `buildRightColumn` must run before PanelLabels, PanelPreviews,
// ProfileMenus and KeyboardCommands are made, because they take `pages_`, `tabs_`, `startBtn_`,
// `thumb_` and the two size labels it creates.
MainWindow::MainWindow(Document& doc, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), doc_(doc), dialogs_(dialogs),
      controls_(std::make_unique<ControlWidgets>(doc)),
      saves_(std::make_unique<SaveCommands>(doc, dialogs, this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kTitle);
    // Actions gets the menu bar as its parent, so it is deleted along with the window.
    actions_ = new Actions(doc_, menuBar());

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(17, 4, 0, 0);
    columns->setSpacing(8);
    views_ = new ViewArea(doc_, central);
    // Stretch 1 gives the views all width beyond the column. At the standard width of 1018 that is
    // 1018 − 17 margin − 8 spacing − 284 column = 709 pixels.
    columns->addWidget(views_, 1);
    auto* column = new QWidget(central);
    column->setObjectName(QStringLiteral("RightColumn"));
    column->setFixedWidth(kRightColumnWidth);
    buildRightColumn(column);
    columns->addWidget(column);
    setCentralWidget(central);
    statusBar_ = new StatusBar(this);
    setStatusBar(statusBar_);
    setMinimumSize(kMinimumSize);
    // This is only the starting size; `placeWindow` in `FormCreate` replaces it with the stored or
    // standard place.
    resize(kStandardSize);

    // The progress window's own Cancel ends the run through the document.
    progress_ = std::make_unique<ProgressWindow>(doc_.ws(), this, [this] { doc_.cancelRun(); });
    // The re-activation step, handed to OpenCommands and PanelCommands and also run here after
    // save, print and contact commands.
    auto activated = [this] { FormActivate(); };
    opens_ = std::make_unique<OpenCommands>(doc_, dialogs_, this, activated);
    opens_->setStatusBar(statusBar_);
    saves_->setStatusBar(statusBar_);
    panelCommands_ = std::make_unique<PanelCommands>(doc_, dialogs_, this, activated);
    print_ = std::make_unique<PrintCommand>(doc_, dialogs_, this);
    info_ = std::make_unique<InfoCommands>(doc_, dialogs_, this);
    // PanelLabels holds references to `pages_` and to the two labels of the top panel.
    labels_ = new PanelLabels(doc_, *controls_, pages_, *statusBar_, sizeLabel_, charsLabel_, this);
    previews_ = new PanelPreviews(doc_, pages_, thumb_, *views_, this);
    // ModeRuns and SelfTestCommand share one progress window.
    runs_ = new ModeRuns(doc_, dialogs_, this, progress_.get());
    selfTest_ = new SelfTestCommand(doc_, dialogs_, this, progress_.get());
    // The runs changed the controls behind the widgets' backs: they show them again.
    connect(selfTest_, &SelfTestCommand::finished, this, [this] {
        controls_->showAll();
        SizeBarUserChange();
        actions_->updateActions();
    });
    video_ = new VideoCommands(doc_, dialogs_, *actions_, *pages_.video, *views_->sourcePlayer(),
                               *views_->resultPlayer(), this);
    // No member keeps this object; it is only created here.
    new FileDrop(doc_, dialogs_, *opens_, *video_, *this);
    connect(runs_, &ModeRuns::runEnded, this, &MainWindow::onRunEnded);
    // A language change can fail while reading texts, so it runs guarded.
    connect(&doc_, &Document::languageChanged, this, [this] { guarded([&] { applyLanguage(); }); });
    connect(&doc_, &Document::failed, this,
            [this](const QString& message) { ReportError(dialogs_, this, message); });
    // The title names the picture the window works on, as desktop programs do.
    connect(&doc_, &Document::sourceChanged, this, [this] {
        // With no source the bare title shows. For example, a source "/pictures/cat.png" gives
        // "cat.png - " followed by the base title.
        const QString name = QFileInfo(doc_.ws().SourceFileName).fileName();
        setWindowTitle(name.isEmpty() ? kTitle : name + QStringLiteral(" - ") + kTitle);
        showHint();
    });
    // Only a foreground run's start updates the clock and status; see `showRunGoing`.
    connect(&doc_, &Document::busyChanged, this, &MainWindow::showRunGoing);
    connectCommands();
    // Save, print and their availability follow every change that can add or remove a result,
    // source or drawing.
    for (auto signal :
         {&Document::resultChanged, &Document::artModeChanged, &Document::drawingViewSetUp})
        connect(&doc_, signal, this, &MainWindow::updateResultCommands);
    connect(&doc_, &Document::sourceChanged, this, &MainWindow::updateResultCommands);
    connect(&doc_, &Document::runFinished, this, &MainWindow::updateResultCommands);
    connect(&doc_, &Document::drawingChanged, this, &MainWindow::updateResultCommands);
    profileMenus_ =
        new ProfileMenus(doc_, dialogs_, *actions_, tabs_, pages_, *views_, *opens_, this);
    projectMenu_ = new ProjectMenu(doc_, dialogs_, *actions_, this);
    // After each successful open the recent-file menus are rebuilt, so the new file heads them.
    opens_->setOpened([this] { profileMenus_->rebuildRecentMenus(); });
    connect(profileMenus_, &ProfileMenus::tabsShownChanged, tabRows_, &TabRows::sync);
    // The built-in captions show until `FormCreate` sets a language. The tab rows are synced
    // after, because the tab captions have just changed.
    ApplyDesignCaptions(this);
    tabRows_->sync();
    // KeyboardCommands is parented to this window. Escape cancels through the progress window, as
    // its Cancel button does, and only when the progress window is a ProgressWindow.
    new KeyboardCommands(doc_, *this, *actions_, *startBtn_, *views_->zoomPanel(), [this] {
        if (auto* window = dynamic_cast<ProgressWindow*>(progress_.get()))
            window->cancel();
    });
}

MainWindow::~MainWindow() = default;

// The top panel places its widgets at fixed positions rather than in a layout.
void MainWindow::buildRightColumn(QWidget* column) {
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* top = new QWidget(column);
    top->setObjectName(QStringLiteral("TopPanel"));
    // 142 pixels holds the thumbnail (8 + 105 = 113) and the labels below it (y 120, height 16,
    // ending at 136).
    top->setFixedHeight(142);
    thumb_ = new QLabel(top);
    thumb_->setObjectName(QStringLiteral("ImgEnVw"));
    thumb_->setGeometry(8, 8, 105, 105);
    thumb_->setAlignment(Qt::AlignCenter);
    thumb_->setFrameShape(QFrame::StyledPanel);
    startBtn_ = new QPushButton(top);
    startBtn_->setObjectName(QStringLiteral("StartBtn"));
    startBtn_->setGeometry(144, 16, 113, 25);
    // The small print of the column: the figures below the thumbnail and the preview box.
    QFont small = top->font();
    // The small print is 85% of the panel's font size.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    // Made by the control widgets, so the check box is bound to `Panel::HQBox` like the tab pages'
    // controls.
    QWidget* hq = controls_->make(&Panel::HQBox, top);
    hq->setGeometry(124, 94, 158, 20);
    hq->setFont(small);
    sizeLabel_ = new QLabel(top);
    // The object names "Label2", "NrCharLbl", "StartBtn" and "Button1" match rows of the language
    // table, which is how they receive their texts.
    sizeLabel_->setObjectName(QStringLiteral("Label2"));
    sizeLabel_->setGeometry(8, 120, 126, 16);
    sizeLabel_->setFont(small);
    charsLabel_ = new QLabel(top);
    charsLabel_->setObjectName(QStringLiteral("NrCharLbl"));
    charsLabel_->setGeometry(136, 120, 146, 16);
    charsLabel_->setFont(small);
    selfTestBtn_ = new QPushButton(top);
    selfTestBtn_->setObjectName(QStringLiteral("Button1"));
    selfTestBtn_->setGeometry(144, 50, 113, 25);
    // Hidden from the start; its command is still connected in `connectCommands`.
    selfTestBtn_->hide();
    layout->addWidget(top);

    tabs_ = new QTabWidget(column);
    tabs_->setObjectName(QStringLiteral("PageControl1"));
    tabs_->setUsesScrollButtons(true);
    // Fills the tab widget with the mode pages. Tab index i must match `ModeTabs()[i]`, which
    // `SelectPage`, `start`, `applyLanguage` and `showRunGoing` all index by.
    pages_ = TabPages::build(tabs_, *controls_);
    // The tab rows sit above the tab widget in the column.
    tabRows_ = new TabRows(*tabs_, column);
    layout->addWidget(tabRows_);
    layout->addWidget(tabs_, 1);
    // Every tab change, by click or by `setCurrentIndex`, reaches `SelectPage`.
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int index) { guarded([&] { SelectPage(index); }); });
}

void MainWindow::connectCommands() {
    Actions& a = *actions_;
    // Every command runs guarded: an exception is reported, never let out of the handler.
    auto action = [this](QAction* entry, std::function<void()> work) {
        // The work is moved into the connected handler.
        actions_->connectAction(entry, [this, work = std::move(work)] { guarded(work); });
    };
    auto button = [this](QAbstractButton* b, std::function<void()> work) {
        actions_->connectButton(b, [this, work = std::move(work)] { guarded(work); });
    };
    action(a.newPicture, [this] { opens_->chooseNewPicture(); });
    action(a.newText, [this] { opens_->chooseNewText(); });
    action(a.showText, [this] { opens_->showTextViewer(); });
    // Each save entry calls its SaveCommands member and then re-activates the form.
    const std::pair<QAction*, void (SaveCommands::*)()> saves[] = {
        {a.savePicture, &SaveCommands::savePicture},
        {a.saveMetaFile, &SaveCommands::saveAsMetaFile},
        {a.saveSVG, &SaveCommands::saveAsSVG},
        {a.saveText, &SaveCommands::saveText},
        {a.saveHTML, &SaveCommands::saveHTML},
    };
    // The captured copy `command = command` is needed because a structured binding cannot itself
    // be captured by a lambda in C++17.
    for (const auto& [entry, command] : saves)
        action(entry, [this, command = command] {
            (saves_.get()->*command)();
            FormActivate();
        });
    action(a.print, [this] {
        print_->PrintBitmap();
        FormActivate();
    });
    // Exiting goes through `close()`, so `closeEvent`'s run handling applies.
    action(a.exit, [this] { close(); });
    action(a.about, [this] { info_->ShowAboutUs(); });
    action(a.help, [this] { info_->ShowHelp(); });
    action(a.contact, [this] {
        info_->ContactUs();
        FormActivate();
    });
    action(a.webUpdate, [this] { showWebUpdate(); });

    button(startBtn_, [this] { start(); });
    button(selfTestBtn_, [this] { selfTest_->StartTester(); });
    ToolsTab& tools = *pages_.tools;
    button(tools.fontButton(), [this] { panelCommands_->SetFont(); });
    button(tools.resetCorrectionButton(), [this] { panelCommands_->resetCorrection(); });
    button(tools.applyTextureButton(), [this] { panelCommands_->applyTexture(); });
    button(pages_.crazy->clearButton(), [this] { panelCommands_->clearCrazyPainting(); });
    button(pages_.draw->clearButton(), [this] { panelCommands_->clearDrawnLines(); });
    button(pages_.text->notePadButton(),
           [this] { runs_->requestTextArt(TextArtSender::NotePadBtn); });
    button(pages_.text->browserButton(),
           [this] { runs_->requestTextArt(TextArtSender::BrowserBtn); });
    // Every control whose widget is a ColourSwatch sends its press to `ColorMouseDown`. The
    // handler keeps the address of the spec's row in ControlTable.
    for (const ControlSpec& spec : ControlTable())
        if (auto* swatch = qobject_cast<ColourSwatch*>(controls_->widget(spec)))
            connect(swatch, &ColourSwatch::pressed, this,
                    [this, s = &spec] { guarded([&] { panelCommands_->ColorMouseDown(*s); }); });

    const std::pair<TextMember, QLineEdit*> edits[] = {
        {&Panel::QuickEdit, pages_.mosaic->quickEdit()},
        {&Panel::ASCIIText, pages_.text->asciiText()},
        {&Panel::CharEdit, pages_.text->charEdit()},
        {&Panel::WordEdit, pages_.crazy->wordEdit()},
        {&Panel::SignEdit, pages_.draw->signEdit()},
        {&Panel::FirstEdit, pages_.video->firstEdit()},
        {&Panel::LastEdit, pages_.video->lastEdit()},
    };
    // Each line edit is tied to its panel text member.
    for (const auto& [member, edit] : edits)
        controls_->bindText(member, edit);
    // The pen takes the drawing page's sign edit directly.
    views_->pen()->setSignEdit(pages_.draw->signEdit());

    // The video commands are wired last; the input views are handed to Actions afterwards.
    action(a.openMovie, [this] { video_->chooseMovie(); });
    action(a.loadFX, [this] { video_->chooseEffects(); });
    action(a.saveMovie, [this] {
        video_->saveMovie();
        FormActivate();
    });
    button(pages_.video->frameAsSourceButton(), [this] { video_->frameAsSource(); });
    button(pages_.video->reloadButton(), [this] { video_->reloadEffects(); });
    a.addViews(views_->inputViews());
}

// ---------------------------------------------------------------------------------------------
// Start-up and activation

QString MainWindow::FormCreate(const StartOptions& options) {
    // Stays set through the whole start-up and is cleared at the end.
    doc_.setUpdating(true);
    doc_.setArtMode(kMosaicMode);
    // Seeding from the millisecond clock makes the random font faces differ from one start to the
    // next.
    SeedRandom(unsigned(QDateTime::currentMSecsSinceEpoch()));

    // The profile: settings, folders, skin, tab states, start count.
    profile_ = std::make_unique<Profile>();
    QStringList problems;
    // A profile that fails to open ends start-up with its message. Problems listed while opening
    // are reported, but start-up continues.
    if (QString error = profile_->open(&problems); !error.isEmpty())
        return error;
    // Folder errors are reported, and start-up goes on.
    if (QString error = doc_.setUpFolders(options.exeDir); !error.isEmpty())
        ReportError(dialogs_, this, error);
    for (const QString& problem : problems)
        ReportError(dialogs_, this, problem);
    opens_->setProfile(profile_.get());
    profileMenus_->setProfile(profile_.get());
    profileMenus_->applySkin();
    profileMenus_->applyTabStates();
    // Needs `profile_`, because it reads the stored place from its settings.
    placeWindow();
    if (QString error = doc_.prepareDataFolders(); !error.isEmpty())
        ReportError(dialogs_, this, error);
    doc_.createViews();
    controls_->setItems(ControlOf(&Panel::CodecListBox), doc_.ws().CodecNames);
    // A language passed in the options overrides the profile's.
    const QString language =
        options.language.isEmpty() ? profile_->values().LanguageName : options.language;
    profileMenus_->buildLanguageMenu(language);

    doc_.initiateFontData();
    // Keeps only the first character of the edit. For example, "abc" becomes "a".
    doc_.setText(&Panel::CharEdit, doc_.ws().panel.CharEdit.left(1));
    profileMenus_->buildRecentMenus();
    projectMenu_->BuildProjectMenu();
    controls_->setItems(
        ControlOf(&Panel::MatchBox),
        {QStringLiteral("Luminance"), QStringLiteral("Dynamic"), QStringLiteral("Fixed")});
    controls_->setItems(ControlOf(&Panel::FilterBox),
                        {QStringLiteral("No filter"), QStringLiteral("Posterize"),
                         QStringLiteral("Dither"), QStringLiteral("Photocopy"),
                         QStringLiteral("Sharpen")});
    // Each style button's caption is its control name without the last three characters. A name
    // such as "NormalBtn" gives "Normal".
    for (int Panel::*style : {&Panel::NormalBtn, &Panel::EmbossBtn, &Panel::BlendBtn})
        controls_->widget<QToolButton>(style)->setText(
            QString::fromLatin1(ControlOf(style).name).chopped(3));
    // Setting an index that is already current emits no `currentChanged`, which is why
    // `SelectPage` is also called directly further down.
    tabs_->setCurrentIndex(0);

    QStringList languageNotes;
    // The language is applied after the lists are filled. Its notes are reported but not fatal.
    doc_.setLanguage(language, &languageNotes);
    for (const QString& note : languageNotes)
        ReportError(dialogs_, this, note);
    // Catalogues: textures and the text art's fonts (a random face each, as at every start),
    // then the groups rolled up as they were left.
    controls_->setItems(ControlOf(&Panel::TextureBox), TextureNames(doc_.ws().TexturesDir));
    const QStringList families = FontFamilies();
    controls_->setItems(ControlOf(&Panel::MacroBox), families);
    controls_->setItems(ControlOf(&Panel::MicroBox), families);
    // Each box gets its own random face from the same family list.
    doc_.setControl(&Panel::MacroBox, RandomFontIndex(int(families.size())));
    doc_.setControl(&Panel::MicroBox, RandomFontIndex(int(families.size())));
    if (QString error = doc_.loadTextures(); !error.isEmpty())
        ReportError(dialogs_, this, error);
    profileMenus_->restoreWindowStates();

    // Entry 1 of each recent list is reopened only if it still exists. A text read error is
    // reported.
    if (options.reopenLast) {
        const QString lastPicture = profile_->recentPictures().file(1);
        if (!lastPicture.isEmpty() && QFileInfo::exists(lastPicture))
            openPicture(lastPicture);
        const QString lastText = profile_->recentTexts().file(1);
        if (!lastText.isEmpty() && QFileInfo::exists(lastText))
            if (QString error = doc_.readText(lastText); !error.isEmpty())
                ReportError(dialogs_, this, error);
    }
    // Until the user picks a text, the modes write the sample text that comes with the program
    // (it is not put on the recent list).
    if (doc_.ws().TextLines.isEmpty()) {
        const QString sample = BundledDataDir(doc_.ws().ExeDir) + QStringLiteral("/sample.txt");
        // The sample's read result is ignored; without the file, the text stays empty.
        if (QFileInfo::exists(sample))
            (void)doc_.readText(sample, Document::TextOrigin::Sample);
    }
    // The pen's minimum follows the grid's font size at the first label update: a pen thinner
    // than a quarter of the grid's font starts at that quarter.
    doc_.setControl(&Panel::PenThickBar, doc_.ws().panel.PenThickBar);
    controls_->showAll();
    // Selects the current page explicitly, since the earlier `setCurrentIndex(0)` may not have
    // emitted a signal.
    SelectPage(tabs_->currentIndex());
    SizeBarUserChange();
    labels_->showColours();
    labels_->showNrChars();
    previews_->showTexturePreview();
    // Key 254 is the status panel's row in the language table.
    statusBar_->setIdleText(doc_.ws().LangText(254));
    doc_.setUpdating(false);
    updateResultCommands();
    // An empty string means start-up succeeded.
    return {};
}

// The language's texts on every captioned widget, then the labels that show a value.
void MainWindow::applyLanguage() {
    // This writes the "StartBtn" row's text. The tab's own start caption is set further down and
    // must come after, so it overrides that text.
    ApplyLanguageTexts(this, doc_.ws());
    // The tab captions just changed, so the tab rows are rebuilt to match.
    tabRows_->sync();
    if (auto* window = dynamic_cast<ProgressWindow*>(progress_.get()))
        window->applyLanguage(doc_.ws());
    labels_->applyLanguage();
    video_->applyLanguage();
    previews_->WordArtTuning();
    previews_->showCorrectionPreview();
    // The start button's caption belongs to the tab shown, not to the Mosaic tab alone.
    if (const int page = tabs_->currentIndex(); page >= 0)
        if (const int key = ModeTabs()[page].startCaptionKey; key != 0)
            startBtn_->setText(doc_.ws().LangText(key));
    // Idle status text in the new language, using the same key as at start-up.
    statusBar_->setIdleText(doc_.ws().LangText(254));
    showHint();
}

// Without a source picture the views show a hint. Keys 125 and 128 are the "File" menu and its
// "New picture" entry, so the hint names them in the current language.
void MainWindow::showHint() {
    const Workspace& ws = doc_.ws();
    views_->setHint(ws.SourceSize().isEmpty()
                        ? ws.LangText(kEmptyViewHint).arg(ws.LangText(125), ws.LangText(128))
                        : QString());
}

// Background runs, and the end of a run, leave the clock and status untouched.
void MainWindow::showRunGoing(bool busy) {
    if (!busy || doc_.backgroundRun())
        return;
    // Timed for the seconds `onRunEnded` reports.
    runClock_.start();
    // The run's mode is named by its tab: the one shown, or the first of its mode.
    int page = tabs_->currentIndex();
    // When the shown tab is not of the run's mode, the first tab of that mode names the run. If no
    // tab matches, the shown tab stays; with no tab shown at all, the name is empty.
    if (page < 0 || ModeTabs()[page].artMode != doc_.runMode())
        for (int i = 0; i < kTabCount; ++i)
            if (ModeTabs()[i].artMode == doc_.runMode()) {
                page = i;
                break;
            }
    // The caption without its padding and its mnemonic's mark.
    const QString name = page >= 0 ? PlainCaption(tabs_->tabText(page)).trimmed() : QString();
    statusBar_->showActivity(doc_.ws().LangText(kStatusRunning).arg(name));
}

// Called after each dialog-opening command and after every foreground run. It refreshes the codec
// shown and resets the match box to its first entry.
void MainWindow::FormActivate() {
    video_->showCodec();
    doc_.setControlQuietly(&Panel::MatchBox, 0);
}

// A new window is made on each call. Without a profile it gets an empty address and no settings
// file.
WebUpdateWindow* MainWindow::showWebUpdate() {
    const QString address =
        profile_ ? profile_->settings().value(QLatin1String(kUpdateAddressKey)).trimmed()
                 : QString();
    auto* window = new WebUpdateWindow(doc_.ws(), dialogs_, QUrl(address),
                                       profile_ ? profile_->settings().file() : QString(), this);
    window->show();
    window->check();
    return window;
}

// Asks only when a profile is open.
void MainWindow::askFeedback() {
    if (profile_)
        info_->FeedbackToOVK(*profile_);
}

void MainWindow::SizeBarUserChange() { labels_->SizeBarUserChange(); }

// ---------------------------------------------------------------------------------------------
// Tabs, runs, closing

void MainWindow::SelectPage(int index) {
    // An index of -1 (no current tab) or out of range is ignored.
    if (index < 0 || index >= kTabCount)
        return;
    const ModeTab& tab = ModeTabs()[index];
    // Set before the Tools return below, so these flags follow every tab.
    runs_->setTextTabShown(tab.id == TabId::Text);
    labels_->setTextTabShown(tab.id == TabId::Text);
    // An art mode of 0 marks the Tools tab.
    if (tab.artMode == 0) // Tools: the views stay as they are
        return;
    doc_.setArtMode(tab.artMode);
    if (tab.wordTuning)
        previews_->WordArtTuning();
    views_->showTab(tab);
    // Each mode tab has its own Start caption and visibility.
    startBtn_->setText(doc_.ws().LangText(tab.startCaptionKey));
    startBtn_->setVisible(tab.startVisible);
    SizeBarUserChange();
}

// Looks the tab up by name. Returns false for an unknown name.
bool MainWindow::selectTab(const QString& name) {
    const ModeTab* tab = FindModeTab(name);
    if (!tab)
        return false;
    // The index is the tab's position in `ModeTabs()`. Changing the tab runs `SelectPage` through
    // `currentChanged`.
    tabs_->setCurrentIndex(int(tab - ModeTabs().data()));
    return true;
}

bool MainWindow::openPicture(const QString& path) { return opens_->openPicture(path); }

// Returns the script's read error prefixed with its path, or else whatever the pen's playback
// returns.
QString MainWindow::playStroke(const QString& path) {
    const StrokeScript script = ReadStrokeScript(path);
    if (!script.error.isEmpty())
        return path + QStringLiteral(": ") + script.error;
    return views_->pen()->play(script);
}

QString MainWindow::savePicture(const QString& path) { return saves_->savePictureTo(path); }

// Returns false when no tab is current or the run does not start.
bool MainWindow::start() {
    const int page = tabs_->currentIndex();
    return page >= 0 && runs_->start(ModeTabs()[page]);
}

// Only a foreground run updates the status. Elapsed milliseconds become seconds with one decimal;
// for example, 12345 ms shows as "12.3".
void MainWindow::onRunEnded(const RunOutcome& outcome, bool background) {
    if (!background) {
        FormActivate();
        const QString seconds = QString::number(runClock_.elapsed() / 1000.0, 'f', 1);
        const Workspace& ws = doc_.ws();
        // A refused or unstarted run just returns the status to idle. Otherwise the order is:
        // cancelled, then failed, then done.
        if (outcome.refused || !outcome.started)
            statusBar_->showIdle();
        else if (outcome.cancelled)
            statusBar_->showNote(ws.LangText(kStatusCancelled).arg(seconds));
        else if (!outcome.error.isEmpty())
            statusBar_->showNote(ws.LangText(kStatusFailed).arg(seconds));
        else
            statusBar_->showNote(ws.LangText(kStatusDone).arg(seconds));
    }
    // Action states are refreshed after every run, background runs included.
    actions_->updateActions();
    // Set when a close came during a run. The run has now ended, so closing goes through, and
    // `runShown` is not emitted.
    if (closeAfterRun_) {
        close();
        return;
    }
    emit runShown(outcome);
}

// Each save entry is offered only when its kind of result exists. Print needs the mode's picture
// to be non-null.
void MainWindow::updateResultCommands() {
    Actions& a = *actions_;
    a.setAvailable(a.savePicture, saves_->hasPicture());
    a.setAvailable(a.saveMetaFile, saves_->hasVectorPicture());
    a.setAvailable(a.saveSVG, saves_->hasVectorPicture());
    a.setAvailable(a.saveText, saves_->hasText());
    a.setAvailable(a.saveHTML, saves_->hasHTML());
    a.setAvailable(a.print, !PictureOfMode(doc_.ws()).isNull());
    a.updateActions();
}

// During a run the close is refused and the run cancelled. `onRunEnded` then closes the window.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (doc_.busy()) {
        // Cancel, and close when the run has ended and its result is kept.
        closeAfterRun_ = true;
        doc_.cancelRun();
        event->ignore();
        return;
    }
    // The place is stored before the window is allowed to close.
    storePlace();
    event->accept();
}

// The primary screen goes first in the list, followed by the others.
void MainWindow::placeWindow() {
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens << screen->availableGeometry();
    // The stored place is fitted to the screens, within the minimum and standard sizes.
    const WindowPlace place =
        PlaceOnScreen(ParseWindowPlace(profile_->settings().value(kWindowPlaceKey)), kMinimumSize,
                      kStandardSize, screens);
    setGeometry(place.rect);
    // Maximizing after `setGeometry` keeps the fitted rectangle as the normal geometry.
    if (place.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Does nothing without a profile.
void MainWindow::storePlace() {
    if (!profile_)
        return;
    // A maximized window stores its restored rectangle and the maximized flag, not the full-screen
    // rectangle.
    const WindowPlace place{normalGeometry().isValid() ? normalGeometry() : geometry(),
                            isMaximized()};
    // No message box at closing: the next start opens at the standard place all the same.
    if (const QString error =
            profile_->settings().write({{kWindowPlaceKey, WindowPlaceText(place)}});
        !error.isEmpty())
        std::fprintf(stderr, "QuillomatPro4: %s\n", qPrintable(error));
}

} // namespace quill::ui
