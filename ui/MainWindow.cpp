#include "ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <cstdio>

#include "engines/AsciiArt.h"
#include "engines/CircularMosaic.h"
#include "engines/CrazyArt.h"
#include "engines/TextArt.h"
#include "engines/TextDraw.h"
#include "engines/TextMosaic.h"
#include "engines/WordArt.h"
#include "media/AviCodecs.h"
#include "output/ScratchFiles.h"
#include "persist/Catalogues.h"
#include "persist/LanguageFile.h"
#include "raster/ProgramFiles.h"
#include "raster/Random.h"
#include "ui/ColourSwatch.h"
#include "ui/LanguageBinder.h"
#include "ui/PanelFormulas.h"
#include "ui/PencilCursor.h"
#include "ui/Skins.h"
#include "ui/StatusBar.h"
#include "ui/commands/ResultFiles.h"
#include "ui/commands/SaveCommands.h"
#include "ui/dialogs/ProgressWindow.h"
#include "ui/dialogs/TextViewer.h"
#include "ui/tabs/TabPages.h"
#include "ui/views/ResultViewer.h"
#include "ui/views/Zoom.h"
#include "ui/views/ZoomPanel.h"
#include "workspace/DrawingViews.h"
#include "workspace/Messages.h"
#include "workspace/SourcePicture.h"
#include "workspace/SourceText.h"
#include "workspace/TextureOverlay.h"

namespace quill::ui {

namespace {
constexpr int kRightColumnWidth = 284;

// The mode names that --tab and selectTab take, in the order of the pages.
constexpr const char* kTabNames[kTabCount] = {"mosaic", "ascii", "word",  "crazy",
                                              "draw",   "text",  "video", "tools"};

QAction* NewAction(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QMenu* NewMenu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

QMenu* NewSubMenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}
} // namespace

MainWindow::MainWindow(Document& doc, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), doc_(doc), dialogs_(dialogs),
      controls_(std::make_unique<ControlWidgets>(doc)),
      saves_(std::make_unique<SaveCommands>(doc, dialogs, this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quillomat Pro 4"));
    buildMenus();

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(17, 4, 0, 0);
    columns->setSpacing(8);
    auto* area = new QWidget(central);
    area->setObjectName(QStringLiteral("ViewArea"));
    buildViewArea(area);
    columns->addWidget(area, 1);
    auto* column = new QWidget(central);
    column->setObjectName(QStringLiteral("RightColumn"));
    column->setFixedWidth(kRightColumnWidth);
    buildRightColumn(column);
    columns->addWidget(column);
    setCentralWidget(central);
    buildStatusBar();
    resize(1018, 710 + 22 + 21);
    progress_ = std::make_unique<ProgressWindow>(doc_.ws(), this, [this] { doc_.cancelRun(); });
    connectPanel();
    ApplyDesignCaptions(this);

    textArtTimer_.setSingleShot(true);
    textArtTimer_.setInterval(0);
    connect(&textArtTimer_, &QTimer::timeout, this, [this] { guarded([&] { runTextArt(); }); });
    circularTimer_.setSingleShot(true);
    circularTimer_.setInterval(0);
    connect(&circularTimer_, &QTimer::timeout, this,
            [this] { guarded([&] { showCircularPreview(); }); });
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = NewMenu(bar, "File1", QStringLiteral("File"));
    connect(NewAction(file, "Newpicture1", QStringLiteral("New picture")), &QAction::triggered,
            this, [this] { guarded([&] { chooseNewPicture(); }); });
    NewSubMenu(file, "Open1", QStringLiteral("Open picture"));
    file->addSeparator();
    auto save = [this](QMenu* menu, const char* name, const QString& caption,
                       void (SaveCommands::*command)()) {
        connect(NewAction(menu, name, caption), &QAction::triggered, this, [this, command] {
            guarded([&] { (saves_.get()->*command)(); });
            FormActivate();
        });
    };
    save(file, "Save1", QStringLiteral("Save picture"), &SaveCommands::savePicture);
    save(file, "SaveMeta1", QStringLiteral("Save as metafile"), &SaveCommands::saveAsMetaFile);
    save(file, "SaveSVG1", QStringLiteral("Save as SVG"), &SaveCommands::saveAsSVG);
    NewAction(file, "Print1", QStringLiteral("Print"));
    file->addSeparator();
    connect(NewAction(file, "Exit1", QStringLiteral("Exit")), &QAction::triggered, this,
            &QWidget::close);

    QMenu* text = NewMenu(bar, "Textmosaic1", QStringLiteral("Text"));
    connect(NewAction(text, "Newtext1", QStringLiteral("New text")), &QAction::triggered, this,
            [this] { guarded([&] { chooseNewText(); }); });
    NewSubMenu(text, "Readtext1", QStringLiteral("Read text"));
    connect(NewAction(text, "Showtext1", QStringLiteral("Show text")), &QAction::triggered, this,
            [this] { guarded([&] { showTextViewer(); }); });
    text->addSeparator();
    save(text, "Savetext1", QStringLiteral("Save text"), &SaveCommands::saveText);
    save(text, "SaveHTML1", QStringLiteral("Save HTML"), &SaveCommands::saveHTML);

    QMenu* cine = NewMenu(bar, "Cinetyper1", QStringLiteral("Cinetyper"));
    NewAction(cine, "Opensourcemovie1", QStringLiteral("Open source movie"));
    NewAction(cine, "Savecinetypedmovie1", QStringLiteral("Save cinetyped movie"));
    NewAction(cine, "LoadFXfile1", QStringLiteral("Load FX file"));

    QMenu* projects = NewMenu(bar, "Projects1", QStringLiteral("Projects"));
    NewAction(projects, "Openproject1", QStringLiteral("Open project"));
    NewAction(projects, "Saveproject1", QStringLiteral("Save project"));

    QMenu* windows = NewMenu(bar, "Windows1", QStringLiteral("Windows"));
    const std::pair<const char*, const char*> tabEntries[kTabCount] = {
        {"TextMosaic2", "Text Mosaic"}, {"ASCIIArt1", "ASCII Art"}, {"WordArt1", "Word Art"},
        {"CrazyArt1", "Crazy Art"},     {"TextDraw1", "Text Draw"}, {"TextArt1", "Text Art"},
        {"VideoArt1", "Video Text"},    {"Tools2", "Tools"},
    };
    for (const auto& [name, caption] : tabEntries) {
        QAction* a = NewAction(windows, name, QString::fromLatin1(caption));
        a->setCheckable(true);
        a->setChecked(true);
    }

    QMenu* tools = NewMenu(bar, "Tools1", QStringLiteral("Tools"));
    NewSubMenu(tools, "Language1", QStringLiteral("Language"));
    NewSubMenu(tools, "Skin1", QStringLiteral("Skin"));
    tools->addSeparator();
    NewAction(tools, "Help1", QStringLiteral("Help"));
    NewAction(tools, "Aboutus1", QStringLiteral("About us"));
    NewAction(tools, "Contactus1", QStringLiteral("Contact us"));
    NewAction(tools, "Webupdate1", QStringLiteral("Web update"));
}

void MainWindow::buildRightColumn(QWidget* column) {
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* top = new QWidget(column);
    top->setObjectName(QStringLiteral("TopPanel"));
    top->setFixedHeight(142);
    thumb_ = new QLabel(top);
    thumb_->setObjectName(QStringLiteral("ImgEnVw"));
    thumb_->setGeometry(8, 8, 105, 105);
    thumb_->setAlignment(Qt::AlignCenter);
    thumb_->setFrameShape(QFrame::StyledPanel);
    startBtn_ = new QPushButton(top);
    startBtn_->setObjectName(QStringLiteral("StartBtn"));
    startBtn_->setGeometry(144, 16, 113, 25);
    connect(startBtn_, &QPushButton::clicked, this, [this] { guarded([&] { start(); }); });
    // The small print of the column: the figures below the thumbnail and the preview box.
    QFont small = top->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    QWidget* hq = controls_->make(&Panel::HQBox, top);
    hq->setGeometry(124, 94, 158, 20);
    hq->setFont(small);
    auto* label2 = new QLabel(top);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(8, 120, 126, 16);
    label2->setFont(small);
    auto* nrChar = new QLabel(top);
    nrChar->setObjectName(QStringLiteral("NrCharLbl"));
    nrChar->setGeometry(136, 120, 146, 16);
    nrChar->setFont(small);
    auto* selfTest = new QPushButton(top);
    selfTest->setObjectName(QStringLiteral("Button1"));
    selfTest->setGeometry(144, 50, 113, 25);
    selfTest->hide();
    layout->addWidget(top);

    pages_ = new QTabWidget(column);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->setUsesScrollButtons(true);
    BuildTabPages(pages_, *controls_);
    layout->addWidget(pages_, 1);
    connect(pages_, &QTabWidget::currentChanged, this,
            [this](int index) { guarded([&] { SelectPage(index); }); });
}

void MainWindow::buildViewArea(QWidget* area) {
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* views = new QWidget(area);
    views->setObjectName(QStringLiteral("ViewStack"));
    auto* stack = new QVBoxLayout(views);
    stack->setContentsMargins(0, 0, 0, 0);
    viewerBorder_ = new QFrame(views);
    viewerBorder_->setObjectName(QStringLiteral("ViewerBorder"));
    static_cast<QFrame*>(viewerBorder_)->setFrameShape(QFrame::StyledPanel);
    auto* border = new QVBoxLayout(viewerBorder_);
    border->setContentsMargins(1, 1, 1, 1);
    viewer_ = new ResultViewer(viewerBorder_);
    viewer_->setMinimumSize(200, 200);
    border->addWidget(viewer_);
    crazyView_ = new ResultViewer(views);
    crazyView_->setObjectName(QStringLiteral("CrazyImgEn"));
    drawView_ = new ResultViewer(views);
    drawView_->setObjectName(QStringLiteral("DrawImgEn"));
    videoPanel_ = new QWidget(views);
    videoPanel_->setObjectName(QStringLiteral("VideoPanel"));
    buildVideoPanel();
    for (QWidget* w : {viewerBorder_, static_cast<QWidget*>(crazyView_),
                       static_cast<QWidget*>(drawView_), videoPanel_}) {
        stack->addWidget(w, 1);
        w->hide();
    }
    layout->addWidget(views, 1);
    zoomPanel_ = new ZoomPanel(doc_, *viewer_, area);
    layout->addWidget(zoomPanel_);
    connect(zoomPanel_, &ZoomPanel::drawViewZoomRequested, this, [this](int percent) {
        crazyView_->setScale(ViewerScaleOf(percent));
        drawView_->setScale(ViewerScaleOf(percent));
    });
}

// The source movie and the converted movie side by side, each with its player's frame and
// position; the players themselves come with the video workspace.
void MainWindow::buildVideoPanel() {
    auto* columns = new QHBoxLayout(videoPanel_);
    const std::array<std::array<const char*, 4>, 2> sides = {{
        {"GroupBox13", "GroupBox18", "FrameNrLbl", "PosLbl"},
        {"GroupBox14", "GroupBox23", "FrameNrLbl2", "PosLbl2"},
    }};
    for (const auto& [movieBox, playerBox, frameLabel, positionLabel] : sides) {
        auto* movie = new QGroupBox(videoPanel_);
        movie->setObjectName(QLatin1String(movieBox));
        auto* movieLayout = new QVBoxLayout(movie);
        auto* screen = new QFrame(movie);
        screen->setFrameShape(QFrame::StyledPanel);
        screen->setMinimumHeight(240);
        movieLayout->addWidget(screen, 1);
        auto* player = new QGroupBox(movie);
        player->setObjectName(QLatin1String(playerBox));
        auto* playerLayout = new QVBoxLayout(player);
        for (const char* name : {frameLabel, positionLabel}) {
            auto* label = new QLabel(player);
            label->setObjectName(QLatin1String(name));
            playerLayout->addWidget(label);
        }
        movieLayout->addWidget(player);
        columns->addWidget(movie);
    }
}

void MainWindow::buildStatusBar() {
    statusBar_ = new StatusBar(this);
    setStatusBar(statusBar_);
}

void MainWindow::connectPanel() {
    connect(
        controls_.get(), &ControlWidgets::userChanged, this,
        [this](const ChangedControls& changed) { guarded([&] { onControlsChanged(changed); }); });
    connect(&doc_, &Document::runFinished, this,
            [this](const RunOutcome& outcome) { guarded([&] { onRunFinished(outcome); }); });
    connect(&doc_, &Document::busyChanged, this, &MainWindow::updateActions);

    for (const ControlSpec& spec : ControlTable()) {
        if (spec.kind != ControlKind::ColourShape)
            continue;
        if (auto* swatch = qobject_cast<ColourSwatch*>(controls_->widget(spec)))
            connect(swatch, &ColourSwatch::pressed, this,
                    [this, s = &spec] { guarded([&] { ColorMouseDown(*s); }); });
    }
    auto edit = [this](const char* name) { return findChild<QLineEdit*>(QLatin1String(name)); };
    const std::pair<const char*, QString Panel::*> texts[] = {
        {"QuickEdit", &Panel::QuickEdit}, {"ASCIIText", &Panel::ASCIIText},
        {"CharEdit", &Panel::CharEdit},   {"WordEdit", &Panel::WordEdit},
        {"SignEdit", &Panel::SignEdit},   {"FirstEdit", &Panel::FirstEdit},
        {"LastEdit", &Panel::LastEdit},
    };
    for (const auto& [name, member] : texts) {
        QLineEdit* e = edit(name);
        e->setText(doc_.shown().*member);
        connect(e, &QLineEdit::textEdited, this, [this, m = member](const QString& t) {
            guarded([&] {
                doc_.setText(m, t);
                if (m == &Panel::ASCIIText || m == &Panel::CharEdit)
                    requestTextArt();
            });
        });
    }
    connect(findChild<QPushButton*>(QStringLiteral("BitBtn3")), &QPushButton::clicked, this,
            [this] { guarded([&] { SetFont(); }); });
    connect(findChild<QPushButton*>(QStringLiteral("PreResetBtn")), &QPushButton::clicked, this,
            [this] {
                guarded([&] {
                    doc_.setControl(&Panel::BrightnessBar, 0);
                    doc_.setControl(&Panel::ContrastBar, 0);
                    doc_.setControl(&Panel::SaturationBar, 0);
                    SizeBarUserChange();
                    showCorrectionPreview();
                });
            });
    const std::pair<const char*, TextArtSender> textArtButtons[] = {
        {"NotePadBtn", TextArtSender::NotePadBtn}, {"BrowserBtn", TextArtSender::BrowserBtn}};
    for (const auto& [name, sender] : textArtButtons)
        connect(findChild<QPushButton*>(QLatin1String(name)), &QPushButton::clicked, this,
                [this, who = sender] {
                    guarded([&] {
                        textArtSender_ = who;
                        textArtPending_ = true;
                        if (!textArtRunning_)
                            textArtTimer_.start();
                    });
                });
    connect(findChild<QPushButton*>(QStringLiteral("SpeedButton1")), &QPushButton::clicked, this,
            [this] { guarded([&] { applyTexture(); }); });
}

// ---------------------------------------------------------------------------------------------
// Start-up and activation

QString MainWindow::FormCreate(const StartOptions& options) {
    Workspace& ws = doc_.ws();
    ws.Updating = true;
    ws.ArtMode = kMosaicMode;
    SeedRandom(unsigned(QDateTime::currentMSecsSinceEpoch()));

    settings_ = std::make_unique<SettingsStore>();
    if (QString error = settings_->open(); !error.isEmpty())
        return error;
    if (QString error = InitFolders(ws, options.exeDir); !error.isEmpty())
        report(error);
    else // results wait in files of the private folder, not in memory, between runs
        ws.setScratchStore(std::make_unique<ScratchFiles>(ws, ws.TempDir));
    recentPictures_ = std::make_unique<RecentFiles>(*settings_, QStringLiteral("SourceFile%1"));
    recentTexts_ = std::make_unique<RecentFiles>(*settings_, QStringLiteral("TextFile%1"));
    for (RecentFiles* list : {recentPictures_.get(), recentTexts_.get()})
        if (QString error = list->load(); !error.isEmpty())
            report(error);
    if (QString error = PrepareDataFolders(ws, BundledDataDir(ws.ExeDir)); !error.isEmpty())
        report(error);
    CreateLayers(ws);

    // The compressors for the video mode.
    ws.CodecFourCCs.clear();
    ws.CodecNames.clear();
    for (const AviCodec& codec : AviCodecs()) {
        ws.CodecFourCCs << codec.fourCC;
        ws.CodecNames << codec.name;
    }
    controls_->setItems(ControlOf(&Panel::CodecListBox), ws.CodecNames);

    // InitiateFontData
    ws.WorkFont = GlyphFont{FontList().value(0, QStringLiteral("Arial")), 24, 700, false, kBlack};
    ws.FontDlg = ws.WorkFont;
    showFontLabel();
    doc_.setText(&Panel::CharEdit, ws.panel.CharEdit.left(1));

    controls_->setItems(
        ControlOf(&Panel::MatchBox),
        {QStringLiteral("Luminance"), QStringLiteral("Dynamic"), QStringLiteral("Fixed")});
    controls_->setItems(ControlOf(&Panel::FilterBox),
                        {QStringLiteral("No filter"), QStringLiteral("Posterize"),
                         QStringLiteral("Dither"), QStringLiteral("Photocopy"),
                         QStringLiteral("Sharpen")});
    for (const char* name : {"NormalBtn", "EmbossBtn", "BlendBtn"})
        findChild<QToolButton*>(QLatin1String(name))->setText(QString::fromLatin1(name).chopped(3));
    pages_->setCurrentIndex(0);

    ApplySkin(*qApp, settings_->settings().SkinIndex);
    LoadLanguage(ws, settings_->settings().LanguageName);
    applyLanguage();
    // Catalogues: textures and the text art's fonts (a random face each, as at every start).
    ws.TextureList = ListFolder(ws.TexturesDir, QStringLiteral("t_*.jpg"));
    controls_->setItems(ControlOf(&Panel::TextureBox), TextureNames(ws.TexturesDir));
    const QStringList families = FontFamilies();
    controls_->setItems(ControlOf(&Panel::MacroBox), families);
    controls_->setItems(ControlOf(&Panel::MicroBox), families);
    doc_.setControl(&Panel::MacroBox, RandomFontIndex(int(families.size())));
    doc_.setControl(&Panel::MicroBox, RandomFontIndex(int(families.size())));
    if (QString error = TextureBoxChange(ws); !error.isEmpty() && !ws.TextureList.isEmpty())
        report(error);

    if (options.reopenLast) {
        const QString lastPicture = recentPictures_->file(1);
        if (!lastPicture.isEmpty() && QFileInfo::exists(lastPicture))
            openPicture(lastPicture);
        const QString lastText = recentTexts_->file(1);
        if (!lastText.isEmpty() && QFileInfo::exists(lastText)) {
            if (QString error = ReadText(ws, lastText); !error.isEmpty())
                report(error);
            else
                ws.TextFileName = lastText;
        }
    }
    // Until the user picks a text, the modes write the sample text that comes with the program
    // (it is not put on the recent list).
    if (ws.TextLines.isEmpty()) {
        const QString sample = BundledDataDir(ws.ExeDir) + QStringLiteral("/sample.txt");
        if (QFileInfo::exists(sample) && ReadText(ws, sample).isEmpty())
            ws.TextFileName = sample;
    }
    // The pen's minimum follows the grid's font size at the first label update: a pen thinner
    // than a quarter of the grid's font starts at that quarter.
    doc_.setControl(&Panel::PenThickBar, ws.panel.PenThickBar);
    controls_->showAll();
    SelectPage(0);
    SizeBarUserChange();
    showColours();
    showNrChars();
    showTexturePreview();
    statusBar_->setStatusText(langText(254));
    ws.Updating = false;
    updateActions();
    return {};
}

// The language's texts on every captioned widget, then the labels that show a value.
void MainWindow::applyLanguage() {
    ApplyLanguageTexts(this, doc_.ws());
    if (auto* window = dynamic_cast<ProgressWindow*>(progress_.get()))
        window->applyLanguage(doc_.ws());
    SizeBarUserChange();
    showNrChars();
    // The start button's caption belongs to the tab shown, not to the Mosaic tab alone.
    const int page = pages_->currentIndex();
    if (page >= 0 && TabActions()[page].startCaptionKey != 0)
        startBtn_->setText(langText(TabActions()[page].startCaptionKey));
    statusBar_->setStatusText(langText(254));
    if (auto* label2 = findChild<QLabel*>(QStringLiteral("Label2")))
        label2->setText(langText(71) + QStringLiteral(": 0 x 0"));
}

void MainWindow::FormActivate() {
    Workspace& ws = doc_.ws();
    if (auto* codec = findChild<QLabel*>(QStringLiteral("CodecLbl"))) {
        const int index = doc_.shown().CodecListBox;
        codec->setText(langText(36) + QStringLiteral(": ") + ws.CodecNames.value(index));
    }
    doc_.setControlQuietly(&Panel::MatchBox, 0);
}

// ---------------------------------------------------------------------------------------------
// The panel

void MainWindow::SizeBarUserChange(const ControlSpec* sender) {
    (void)sender; // the core has moved the row pitch and the minimums already
    controls_->rewriteLabels();
    UpdateLEDs();
    const Workspace& ws = doc_.ws();
    if (auto* chars = findChild<QLabel*>(QStringLiteral("CharsLineLbl")))
        chars->setText(langText(33) + QStringLiteral(": %1").arg(
                                          CharsPerLine(doc_.shown(), ws.SourceSize().width())));
    ShowSize(ws.SourceSize());
}

void MainWindow::UpdateLEDs() {
    const Panel& p = doc_.shown();
    const SizeLight light =
        ui::UpdateLEDs(doc_.ws().SourceSize().height(), p.SizeBar, p.FontSizeBar);
    findChild<QLabel*>(QStringLiteral("LEDRed"))->setVisible(light == SizeLight::Red);
    findChild<QLabel*>(QStringLiteral("LEDYellow"))->setVisible(light == SizeLight::Yellow);
    findChild<QLabel*>(QStringLiteral("LEDGreen"))->setVisible(light == SizeLight::Green);
}

void MainWindow::ShowSize(QSize raster) {
    const float mb = EstimatedSizeMB(doc_.ws().ArtMode, doc_.shown(), raster);
    statusBar_->setSizeText(SizePanelText(mb, langText(117)));
}

void MainWindow::onControlsChanged(const ChangedControls& changed) {
    SizeBarUserChange(changed.empty() ? nullptr : changed.front());
    if (doc_.ws().Updating)
        return;
    auto touched = [&changed](std::initializer_list<int Panel::*> members) {
        for (const ControlSpec* spec : changed)
            for (int Panel::*m : members)
                if (spec->member == m)
                    return true;
        return false;
    };
    if (touched({&Panel::BrightnessBar, &Panel::ContrastBar, &Panel::SaturationBar}))
        showCorrectionPreview();
    if (touched({&Panel::CircRadBar, &Panel::CircKernBar}))
        circularTimer_.start(); // one preview for all the moves the event queue holds
    if (touched(
            {&Panel::ContrastBar2, &Panel::ThresholdBar, &Panel::DensityBar, &Panel::LineDistBar2}))
        WordArtTuning();
    if (touched({&Panel::OwnChrRadio, &Panel::UseXChrRadio, &Panel::ASCIIVwBox, &Panel::ItalicBox,
                 &Panel::BoldBox, &Panel::MacroBox, &Panel::MicroBox, &Panel::MacroSizeBar,
                 &Panel::MicroSizeBar}))
        requestTextArt();
    if (touched({&Panel::HTMLShape, &Panel::BackShape, &Panel::WorkShape, &Panel::ShadShape}))
        showColours();
    if (touched({&Panel::TextureBox, &Panel::BlackWhiteBox})) {
        if (QString error = TextureBoxChange(doc_.ws()); !error.isEmpty())
            report(error);
    }
    if (touched({&Panel::TextureBox, &Panel::BlackWhiteBox, &Panel::TextureTransBar,
                 &Panel::TextureSizeBar}))
        showTexturePreview();
}

void MainWindow::SelectPage(int index) {
    if (index < 0 || index >= kTabCount)
        return;
    Workspace& ws = doc_.ws();
    // The pages were added in the order of the tab table.
    const TabAction& tab = TabActions()[index];
    if (auto* back = findChild<QLabel*>(QStringLiteral("BackPanel")))
        back->setAutoFillBackground(true);
    if (tab.artMode == 0) // Tools: the views stay as they are
        return;
    for (QWidget* w : {viewerBorder_, static_cast<QWidget*>(crazyView_),
                       static_cast<QWidget*>(drawView_), videoPanel_})
        w->hide();
    zoomPanel_->show();
    zoomPanel_->setTransparencyShown(tab.shown == ShownView::CrazyView);
    if (!ws.Busy)
        ws.ArtMode = tab.artMode;
    if (tab.wordTuning)
        WordArtTuning();
    prepareDrawingView(tab.artMode);
    switch (tab.shown) {
    case ShownView::Viewer:
        viewerBorder_->show();
        break;
    case ShownView::CrazyView:
        crazyView_->show();
        break;
    case ShownView::DrawView:
        drawView_->show();
        break;
    case ShownView::VideoPanel:
        videoPanel_->show();
        zoomPanel_->hide();
        break;
    case ShownView::Unchanged:
        break;
    }
    const QCursor cursor = tab.pencil ? PencilCursor() : QCursor();
    crazyView_->setCursor(cursor);
    drawView_->setCursor(cursor);
    startBtn_->setText(langText(tab.startCaptionKey));
    startBtn_->setVisible(tab.startVisible);
    runMode_ = tab.artMode;
    SizeBarUserChange();
}

// ---------------------------------------------------------------------------------------------
// Runs

bool MainWindow::start() {
    if (doc_.busy())
        return false;
    // The Text tab has no Start: its art follows every key press. Asked from outside (--run),
    // it is made once now.
    if (pages_->currentWidget()->objectName() == QLatin1String("TabSheet7")) {
        textArtPending_ = true;
        runTextArt();
        return textArtRunning_;
    }
    if (!startBtn_->isVisibleTo(this))
        return false;
    Workspace& ws = doc_.ws();
    RunController::Command command;
    switch (ws.ArtMode) {
    case kMosaicMode:
        command = [](Workspace& w) { return StartTextMosaic(w); };
        break;
    case kASCIIMode:
        command = [](Workspace& w) { return StartASCIIArt(w); };
        break;
    case kWordMode:
        command = [](Workspace& w) { return StartWordArt(w); };
        break;
    case kCrazyMode:
        command = [](Workspace& w) { return StartCrazyArt(w); };
        break;
    case kDrawMode:
        command = [](Workspace& w) { return StartFindDrawLines(w); };
        break;
    default:
        // The video tab's players open the source movie; until one is open there is nothing
        // to convert.
        report(langText(kMsgNoSourceMovie));
        return false;
    }
    runMode_ = ws.ArtMode;
    return doc_.startRun(std::move(command), progress_.get());
}

void MainWindow::onRunFinished(const RunOutcome& outcome) {
    if (textArtRunning_) {
        textArtRunning_ = false;
        showResult();
        if (textArtSender_ != TextArtSender::None) {
            ShowWindowsFile_2(doc_, dialogs_, this, outcome, textArtSender_);
            textArtSender_ = TextArtSender::None;
        }
        if (textArtPending_)
            textArtTimer_.start();
    } else {
        // Cancel pressed while the run was still reading its text or picture stops it with
        // nothing made: the user asked for that, there is nothing to report.
        if (!outcome.error.isEmpty() && !outcome.cancelled)
            report(outcome.error);
        showResult();
        if (runMode_ == kASCIIMode)
            ShowWindowsFile_1(doc_, dialogs_, this, outcome);
        showNrChars();
        if (auto* label2 = findChild<QLabel*>(QStringLiteral("Label2")))
            label2->setText(doc_.ws().Label2.isEmpty() ? label2->text() : doc_.ws().Label2);
        FormActivate();
    }
    updateActions();
    if (closeAfterRun_) {
        close();
        return;
    }
    emit runShown(outcome);
}

void MainWindow::showResult() {
    const Workspace& ws = doc_.ws();
    if (runMode_ == kCrazyMode || runMode_ == kDrawMode) {
        ResultViewer* view = runMode_ == kCrazyMode ? crazyView_ : drawView_;
        const QImage image =
            (runMode_ == kCrazyMode ? ws.CrazyImgEn : ws.DrawImgEn).compose(ws.WorkspaceColor);
        if (image.isNull())
            return;
        view->setImage(image);
        // The views share one place and only the shown one is laid out: a view shown just now
        // has not had its size yet, so it is fitted to the place it fills.
        const float fit = FitScale(view->parentWidget()->size(), image.size()) * 100;
        zoomPanel_->setDrawViewFitZoom(fit);
        zoomPanel_->ImgEnZoom(ZoomSender::Fit);
        return;
    }
    if (ws.ViewerImage.isNull())
        return;
    viewer_->setImage(ws.ViewerImage);
    zoomPanel_->SetZoom(ws.ViewerImage.size());
}

// Sets up the crazy or the draw view for the open picture if it has not been since the picture
// was opened, and shows it.
void MainWindow::prepareDrawingView(int mode) {
    bool& stale = mode == kCrazyMode ? crazyViewStale_ : drawViewStale_;
    if ((mode != kCrazyMode && mode != kDrawMode) || !stale || doc_.busy())
        return;
    if (mode == kCrazyMode)
        ResetCrazyView(doc_.ws());
    else
        ResetDrawView(doc_.ws());
    stale = false;
    const int shown = runMode_;
    runMode_ = mode;
    showResult();
    runMode_ = shown;
}

void MainWindow::updateActions() {
    const bool busy = doc_.busy() && !textArtRunning_;
    startBtn_->setEnabled(!busy);
    for (const char* name :
         {"Newpicture1", "Open1", "Save1", "SaveMeta1", "SaveSVG1", "Newtext1", "Readtext1",
          "Showtext1", "Savetext1", "SaveHTML1", "Opensourcemovie1", "Savecinetypedmovie1",
          "LoadFXfile1", "Openproject1", "Saveproject1", "Language1", "Skin1"})
        if (QAction* a = findChild<QAction*>(QLatin1String(name)))
            a->setEnabled(!busy);
    for (const char* name : {"PreResetBtn", "SpeedButton1", "BitBtn3", "NotePadBtn", "BrowserBtn",
                             "ClearBtn", "ClearDrawBtn", "Frame2SrcBtn"})
        if (QWidget* w = findChild<QWidget*>(QLatin1String(name)))
            w->setEnabled(!busy);
    for (QWidget* view :
         {static_cast<QWidget*>(crazyView_), static_cast<QWidget*>(drawView_), videoPanel_})
        view->setEnabled(!busy);
    // Previews that do not wait for an earlier run: printing and the views of later issues.
    for (const char* name : {"Print1", "Help1", "Aboutus1", "Contactus1", "Webupdate1"})
        if (QAction* a = findChild<QAction*>(QLatin1String(name)))
            a->setEnabled(false);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (doc_.busy()) {
        // Cancel, and close when the run has ended and its result is kept.
        closeAfterRun_ = true;
        doc_.cancelRun();
        event->ignore();
        return;
    }
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Previews

void MainWindow::showThumbnail() {
    const QImage& thumb = doc_.ws().ThumbView;
    thumb_->setPixmap(thumb.isNull()
                          ? QPixmap()
                          : QPixmap::fromImage(thumb.scaled(105, 105, Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation)));
}

void MainWindow::showCorrectionPreview() {
    if (doc_.busy() || doc_.ws().ThumbView.isNull())
        return;
    const QImage preview = CorrectionPreview(doc_.ws());
    thumb_->setPixmap(QPixmap::fromImage(
        preview.scaled(105, 105, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void MainWindow::showCircularPreview() {
    if (doc_.busy() || doc_.ws().ArtMode != kMosaicMode)
        return;
    // Drawn at the size the viewer can show: a larger picture gets the same spiral, reduced.
    const qreal ratio = viewer_->devicePixelRatioF();
    const int side = int(std::max(viewer_->width(), viewer_->height()) * ratio);
    const QImage preview = PreviewCircularText(doc_.ws(), std::max(side, 512), &circularGlyphs_);
    if (preview.isNull())
        return;
    viewer_->setImage(preview);
    zoomPanel_->SetZoom(preview.size());
}

void MainWindow::WordArtTuning() {
    auto* view = findChild<QLabel*>(QStringLiteral("WordArtVw"));
    if (!view || doc_.busy())
        return;
    const QImage preview = WordArtPreview(doc_.ws());
    view->setPixmap(preview.isNull() ? QPixmap() : QPixmap::fromImage(preview));
}

void MainWindow::requestTextArt() {
    if (doc_.ws().Updating || pages_->currentWidget()->objectName() != QLatin1String("TabSheet7"))
        return;
    textArtPending_ = true;
    if (!textArtRunning_)
        textArtTimer_.start();
}

void MainWindow::runTextArt() {
    if (!textArtPending_ || doc_.busy())
        return;
    textArtPending_ = false;
    textArtRunning_ = true;
    runMode_ = kWordMode;
    static Progress silent;
    if (!doc_.startRun([](Workspace& w) { return StartASCIIText(w); }, &silent))
        textArtRunning_ = false;
}

void MainWindow::showTexturePreview() {
    auto* view = findChild<QLabel*>(QStringLiteral("TextureImg"));
    const Workspace& ws = doc_.ws();
    if (!view || ws.TextureImg.width() == 0)
        return;
    const QImage texture = ws.TextureImg.compose(ws.WorkspaceColor);
    const double zoom = doc_.shown().TextureSizeBar / 10.0;
    view->setPixmap(QPixmap::fromImage(
        texture.scaled(int(texture.width() * zoom), int(texture.height() * zoom))));
}

void MainWindow::applyTexture() {
    if (doc_.busy())
        return;
    if (QString error = ApplyTexture(doc_.ws()); !error.isEmpty())
        report(error);
    showResult();
}

// ---------------------------------------------------------------------------------------------
// Fonts, colours, files

void MainWindow::SetFont() {
    Workspace& ws = doc_.ws();
    const std::optional<QFont> chosen =
        dialogs_.font(this, ws.FontDlg.toQFont(true), QStringLiteral("Font"));
    FormActivate();
    if (!chosen)
        return;
    GlyphFont font = ws.WorkFont;
    font.face = chosen->family();
    font.size = chosen->pointSize() > 0 ? chosen->pointSize() : font.size;
    font.setBold(chosen->bold());
    font.italic = chosen->italic();
    ws.WorkFont = font;
    ws.FontDlg = font;
    if (!chosen->underline() && !chosen->strikeOut()) {
        ws.FontBold = chosen->bold();
        ws.FontItalic = chosen->italic();
    }
    showFontLabel();
}

// "Arial 24 pnt", in that face at 10 points.
void MainWindow::showFontLabel() {
    const GlyphFont& font = doc_.ws().WorkFont;
    if (auto* label = findChild<QLabel*>(QStringLiteral("FontLbl"))) {
        QFont shown = font.toQFont(true);
        shown.setPointSize(10);
        label->setFont(shown);
        label->setText(QStringLiteral("%1 %2 pnt").arg(font.face).arg(font.size));
    }
}

void MainWindow::ColorMouseDown(const ControlSpec& shape) {
    const std::optional<QColor> chosen = dialogs_.colour(
        this, ToQColor(TColor(GetControl(doc_.shown(), shape))), QStringLiteral("Set color"));
    FormActivate();
    if (!chosen)
        return;
    doc_.setControl(shape, int(FromQColor(*chosen)));
    showColours();
}

void MainWindow::showColours() {
    const Workspace& ws = doc_.ws();
    if (auto* back = findChild<QLabel*>(QStringLiteral("BackPanel"))) {
        QPalette p = back->palette();
        p.setColor(QPalette::Window, ToQColor(ws.BackgroundColor));
        p.setColor(QPalette::WindowText, ToQColor(ws.HTMLTextColor));
        back->setPalette(p);
    }
    for (ResultViewer* view : {viewer_, crazyView_, drawView_})
        view->setBackground(ws.WorkspaceColor);
}

bool MainWindow::openPicture(const QString& path) {
    if (doc_.busy())
        return false;
    Workspace& ws = doc_.ws();
    if (QString error = OpenPicture(ws, path); !error.isEmpty()) {
        report(error);
        return false;
    }
    ws.SourceFileName = path;
    // The drawing views start again on the new picture, each when it is first shown: their
    // layers are several full-size copies of the picture that the other modes never need.
    crazyViewStale_ = drawViewStale_ = true;
    prepareDrawingView(ws.ArtMode);
    if (recentPictures_)
        if (QString error = recentPictures_->add(QFileInfo(path).absoluteFilePath());
            !error.isEmpty())
            report(error);
    showThumbnail();
    SizeBarUserChange();
    WordArtTuning();
    doc_.announceSource();
    return true;
}

void MainWindow::chooseNewPicture() {
    const FileAnswer answer = dialogs_.openFile(
        this, {QStringLiteral("Open picture"),
               doc_.ws().PicturesDir,
               QString(),
               {QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff *.webp "
                               "*.ico)"),
                QStringLiteral("All files (*)")},
               0,
               QString()});
    FormActivate();
    if (!answer.cancelled())
        openPicture(answer.path);
}

void MainWindow::chooseNewText() {
    const FileAnswer answer = dialogs_.openFile(
        this, {QStringLiteral("Open file"),
               doc_.ws().DocumentsDir,
               QString(),
               {QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")},
               0,
               QString()});
    FormActivate();
    if (answer.cancelled() || doc_.busy())
        return;
    if (QString error = ReadText(doc_.ws(), answer.path); !error.isEmpty()) {
        report(error);
        return;
    }
    doc_.ws().TextFileName = answer.path;
    if (recentTexts_)
        if (QString error = recentTexts_->add(QFileInfo(answer.path).absoluteFilePath());
            !error.isEmpty())
            report(error);
    showNrChars();
}

void MainWindow::showTextViewer() {
    if (doc_.busy())
        return;
    auto* viewer = new TextViewer(doc_, dialogs_, this);
    connect(viewer, &QObject::destroyed, this, [this] { showNrChars(); });
    viewer->show();
}

void MainWindow::showNrChars() {
    if (auto* label = findChild<QLabel*>(QStringLiteral("NrCharLbl")))
        label->setText(NrCharLabel(doc_.ws()));
}

bool MainWindow::selectTab(const QString& name) {
    for (int i = 0; i < kTabCount; ++i) {
        QWidget* page = pages_->widget(i);
        if (name.compare(QLatin1String(kTabNames[i]), Qt::CaseInsensitive) == 0 ||
            (page && page->objectName() == name)) {
            pages_->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void MainWindow::report(const QString& message) {
    // Also on the terminal, for bug reports and for runs without anyone at the screen.
    std::fprintf(stderr, "QuillomatPro4: %s\n", qPrintable(message));
    dialogs_.message(this, QStringLiteral("Quillomat Pro 4"), message, MessageKind::Error);
}

} // namespace quill::ui
