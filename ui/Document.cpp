#include "ui/Document.h"

#include <QFont>
#include <algorithm>

#include "media/AviCodecs.h"
#include "modes/VideoMode.h"
#include "output/MovieFiles.h"
#include "output/ScratchFiles.h"
#include "persist/Catalogues.h"
#include "persist/FXFile.h"
#include "persist/LanguageFile.h"
#include "raster/Fonts.h"
#include "raster/ProgramFiles.h"
#include "raster/Rounding.h"
#include "raster/SaveFile.h"
#include "raster/TextCodec.h"
#include "workspace/DrawingViews.h"
#include "workspace/SourcePicture.h"
#include "workspace/SourceText.h"
#include "workspace/TextureOverlay.h"

namespace quill::ui {

Document::Document(QObject* parent) : QObject(parent), runs_(ws_) {
    connect(&runs_, &RunController::finished, this, &Document::onRunEnded);
}

Document::~Document() { runs_.cancelAndWait(); }

// ---------------------------------------------------------------------------------------------
// Controls and texts

ChangedControls Document::setControl(const ControlSpec& spec, int value) {
    ChangedControls changed = ApplyControl(ws_, spec, value);
    if (changed.empty())
        return changed;
    emit controlsShown(changed);
    if (!busy())
        announceApplied(changed);
    return changed;
}

void Document::setControlQuietly(int Panel::*member, int value) {
    if (busy() || ws_.panel.*member == value)
        return;
    const ControlSpec& spec = ControlOf(member);
    SetControl(ws_.panel, spec, value);
    emit controlsShown({&spec});
    emit controlsChanged({&spec});
}

// The side effects of applied controls that belong to the window's document rather than to the
// core, then the announcement.
void Document::announceApplied(const ChangedControls& changed) {
    QString textureError;
    const bool texture =
        !ws_.Updating && Touches(changed, {&Panel::TextureBox, &Panel::BlackWhiteBox});
    if (texture)
        textureError = TextureBoxChange(ws_);
    // The compressor list box chooses the run's compressor.
    if (Touches(changed, {&Panel::CodecListBox}) && !ws_.CodecNames.isEmpty())
        ChooseMovieCodec(ws_, ws_.panel.CodecListBox);
    emit controlsChanged(changed);
    if (!ws_.Updating && Touches(changed, {&Panel::FontSizeBar5}))
        setGridFontSize();
    if (texture) {
        emit textureChanged();
        if (!textureError.isEmpty())
            emit failed(textureError);
    }
}

void Document::pickColour(const ControlSpec& swatch, TColor colour) {
    setControl(swatch, int(colour));
    if (busy())
        ws_.DeferredEdits.push_back(&FollowSwatches);
    else
        FollowSwatches(ws_);
}

bool Document::setText(TextMember member, const QString& text) {
    if (!ApplyText(ws_, member, text))
        return false;
    emit textShown(member);
    if (busy()) {
        if (std::find(heldTexts_.begin(), heldTexts_.end(), member) == heldTexts_.end())
            heldTexts_.push_back(member);
    } else {
        emit textChanged(member);
    }
    return true;
}

void Document::setArtMode(int mode) {
    if (busy()) {
        heldArtMode_ = mode;
        return;
    }
    heldArtMode_ = 0;
    if (ws_.ArtMode == mode)
        return;
    ws_.ArtMode = mode;
    emit artModeChanged(mode);
}

// ---------------------------------------------------------------------------------------------
// Start-up

QString Document::setUpFolders(const QString& exeDir) {
    if (QString error = InitFolders(ws_, exeDir); !error.isEmpty())
        return error;
    // Results wait in files of the private folder, not in memory, between runs.
    ws_.setScratchStore(std::make_unique<ScratchFiles>(ws_, ws_.TempDir));
    return {};
}

QString Document::prepareDataFolders() {
    return PrepareDataFolders(ws_, BundledDataDir(ws_.ExeDir));
}

void Document::createViews() {
    CreateLayers(ws_);
    ws_.CodecFourCCs.clear();
    ws_.CodecNames.clear();
    for (const AviCodec& codec : AviCodecs()) {
        ws_.CodecFourCCs << codec.fourCC;
        ws_.CodecNames << codec.name;
    }
}

void Document::initiateFontData() {
    ws_.WorkFont = GlyphFont{FontList().value(0, QStringLiteral("Arial")), 24, 700, false, kBlack};
    ws_.FontDlg = ws_.WorkFont;
    emit fontChanged();
}

QString Document::loadTextures() {
    ws_.TextureList = ListFolder(ws_.TexturesDir, QStringLiteral("t_*.jpg"));
    const QString error = TextureBoxChange(ws_);
    emit textureChanged();
    // With no texture in the folder there is nothing to tell.
    return ws_.TextureList.isEmpty() ? QString() : error;
}

void Document::setUpdating(bool updating) { ws_.Updating = updating; }

// ---------------------------------------------------------------------------------------------
// Sources

QString Document::openPicture(const QString& path) {
    if (busy())
        return {};
    if (QString error = OpenPicture(ws_, path); !error.isEmpty())
        return error;
    ws_.SourceFileName = path;
    // The drawing views start again on the new picture, each when it is first shown.
    crazyViewStale_ = drawViewStale_ = true;
    emit sourceChanged();
    return {};
}

QString Document::readText(const QString& path, TextOrigin origin) {
    if (busy())
        return {};
    if (QString error = ReadText(ws_, path); !error.isEmpty())
        return error;
    ws_.TextFileName = path;
    // The program's sample is the user's to read, not to save over.
    if (origin == TextOrigin::Sample)
        ws_.TextSource.clear();
    emit sourceTextChanged();
    return {};
}

void Document::updateEditedText(const QString& text) {
    if (busy())
        return;
    UpdateEditedText(ws_, text);
    emit sourceTextChanged();
}

QString Document::saveEditedText(const QString& text,
                                 const std::function<bool(const QString&)>& confirm) {
    if (busy())
        return {};
    const QStringList lines = ws_.TextLines;
    const bool edited = ws_.TextEdited;
    if (QString error = SaveEditedText(ws_, text, confirm); !error.isEmpty()) {
        ws_.TextLines = lines;
        ws_.TextEdited = edited;
        return error;
    }
    emit sourceTextChanged();
    return {};
}

QString Document::saveTextAs(const QString& path, const QString& text) {
    if (busy())
        return {};
    const QStringList lines = SplitLines(text);
    if (QString error = SaveLinesAtomically(path, lines, Durability::Sync); !error.isEmpty())
        return error;
    // As after saving the text file: the saved text is the source text until the next read. The
    // text file stays the one chosen, which this text did not come from.
    ws_.TextLines = lines;
    ws_.TextEdited = false;
    ws_.TextSource = path;
    emit sourceTextChanged();
    return {};
}

// ---------------------------------------------------------------------------------------------
// Font, texture, language, project

void Document::setFont(const QFont& chosen) {
    if (busy())
        return;
    GlyphFont font = ws_.WorkFont;
    font.face = chosen.family();
    font.size = chosen.pointSize() > 0 ? chosen.pointSize() : font.size;
    font.setBold(chosen.bold());
    font.italic = chosen.italic();
    ws_.WorkFont = font;
    ws_.FontDlg = font;
    if (!chosen.underline() && !chosen.strikeOut()) {
        ws_.FontBold = chosen.bold();
        ws_.FontItalic = chosen.italic();
    }
    emit fontChanged();
}

QString Document::applyTexture() {
    if (busy())
        return {};
    // The texture goes under the result of the mode shown: the viewer's, the crazy painting or
    // the draw view's text.
    const QString error = ApplyTexture(ws_);
    emit resultChanged(ws_.ArtMode);
    return error;
}

QString Document::setLanguage(const QString& name, QStringList* notes) {
    const QString loaded = LoadLanguage(ws_, name, notes);
    emit languageChanged();
    return loaded;
}

QStringList Document::openProject(const QString& path) {
    if (busy())
        return {};
    const Panel before = ws_.panel;
    const QStringList problems = ReadProject(ws_, path, projectValues_);
    ChangedControls changed;
    for (const ControlSpec& spec : ControlTable())
        if (GetControl(before, spec) != GetControl(ws_.panel, spec))
            changed.push_back(&spec);
    if (!changed.empty()) {
        emit controlsShown(changed);
        announceApplied(changed);
    }
    emit projectChanged();
    return problems;
}

QString Document::saveProject(const QString& path) {
    return WriteProject(ws_, path, projectValues_);
}

// ---------------------------------------------------------------------------------------------
// Drawing views

void Document::prepareDrawingView(int mode) {
    bool& stale = mode == kCrazyMode ? crazyViewStale_ : drawViewStale_;
    if ((mode != kCrazyMode && mode != kDrawMode) || !stale || busy())
        return;
    if (mode == kCrazyMode)
        ResetCrazyView(ws_);
    else
        ResetDrawView(ws_);
    stale = false;
    emit drawingViewSetUp(mode);
}

void Document::clearCrazyPainting() {
    if (busy() || crazyViewStale_)
        return;
    ClearCrazyText(ws_);
    emit resultChanged(kCrazyMode);
}

void Document::clearDrawnLines() {
    if (busy() || drawViewStale_)
        return;
    UpdateDrawLayers(ws_);
    emit drawingViewSetUp(kDrawMode);
}

// A new grid font size: the pen a quarter of it, the drawing erased and the grid drawn anew in
// cells of the new size.
void Document::setGridFontSize() {
    setControl(&Panel::PenThickBar, int(Round(ws_.panel.FontSizeBar5 / 4.0)));
    clearDrawnLines();
}

// ---------------------------------------------------------------------------------------------
// Painting and drawing by hand

void Document::crazyPenDown(QPoint p) {
    if (busy() || crazyViewStale_)
        return;
    CrazyImgEnMouseDown(ws_, p);
}

void Document::crazyPenMove(QPoint p) {
    if (!busy())
        CrazyImgEnMouseMove(ws_, p);
}

void Document::crazyPenTick() {
    if (busy() || crazyViewStale_)
        return;
    if (const QRect area = StartDrawing(ws_); !area.isEmpty())
        emit drawingChanged(kCrazyMode, area);
}

void Document::crazyPenUp() {
    if (busy())
        return;
    const QString line = ws_.panel.WordEdit;
    CrazyImgEnMouseUp(ws_);
    if (ws_.panel.WordEdit != line) {
        emit textShown(&Panel::WordEdit);
        emit textChanged(&Panel::WordEdit);
    }
}

void Document::drawPenDown(QPoint p) {
    if (busy() || drawViewStale_)
        return;
    const bool linesShown = ws_.panel.DrawLayerBox != 0;
    DrawImgEnMouseDown(ws_, p);
    if (!linesShown && ws_.panel.DrawLayerBox != 0) {
        const ChangedControls changed{&ControlOf(&Panel::DrawLayerBox)};
        emit controlsShown(changed);
        emit controlsChanged(changed);
    }
}

void Document::drawPenMove(QPoint p) {
    if (busy() || drawViewStale_)
        return;
    if (const QRect area = DrawImgEnMouseMove(ws_, p); !area.isEmpty())
        emit drawingChanged(kDrawMode, area);
}

void Document::drawPenUp() {
    if (!busy())
        DrawImgEnMouseUp(ws_);
}

PenCursor Document::penKeyDown(PenKey key, int modifiers) {
    if (busy())
        return PenCursor::Pencil;
    const QString line = ws_.panel.WordEdit;
    const PenKeyResult result = FormKeyDown(ws_, key, modifiers);
    if (ws_.panel.WordEdit != line) {
        emit textShown(&Panel::WordEdit);
        emit textChanged(&Panel::WordEdit);
    }
    if (result.undone)
        emit resultChanged(ws_.ArtMode);
    return result.cursor;
}

PenCursor Document::penKeyUp() { return busy() ? PenCursor::Pencil : FormKeyUp(ws_); }

void Document::signEditKeyDown() {
    const QString signs = SignEditKeyDown(shown().SignEdit);
    if (signs != shown().SignEdit)
        setText(&Panel::SignEdit, signs);
}

// ---------------------------------------------------------------------------------------------
// The video mode

QString Document::openMovie(const QString& path) {
    if (busy())
        return {};
    // Opened aside first: a movie that cannot be read leaves the one open before as it was.
    MediaReader probe;
    if (const QString error = probe.open(path); !error.isEmpty())
        return error;
    if (const QString error = OpenSourceMovie(ws_, movie_, path); !error.isEmpty())
        return error;
    const ChangedControls changed = {&ControlOf(&Panel::SpinRate)};
    emit textShown(&Panel::LastEdit);
    emit textChanged(&Panel::LastEdit);
    emit controlsShown(changed);
    emit controlsChanged(changed);
    emit movieOpened();
    return {};
}

QStringList Document::movieInformation() const {
    return movie_.isOpen() ? SourceMovieInformation(ws_, movie_) : QStringList();
}

QString Document::loadEffects(const QString& path) {
    if (busy())
        return {};
    const QString error = LoadFXfile(ws_, path.isEmpty() ? ws_.video.FXFileName : path);
    emit effectsChanged();
    return error;
}

void Document::setKeepAudio(bool keep) {
    if (!busy())
        ws_.video.KeepAudio = keep;
}

QString Document::saveMovie(const QString& path, QString* savedAs) {
    if (busy())
        return {};
    return SaveCinetypedMovie(ws_, path, savedAs);
}

QString Document::frameAsSource(int frameNumber) {
    if (busy())
        return {};
    if (QString error = CopyFrameToSource(ws_, movie_, frameNumber); !error.isEmpty())
        return error;
    crazyViewStale_ = drawViewStale_ = true;
    emit sourceChanged();
    return {};
}

// ---------------------------------------------------------------------------------------------
// Runs

bool Document::startRun(ModeRun run, int mode, Progress* progress, bool background) {
    if (run == ModeRun::None || busy())
        return false;
    // Read before the run thread may change it.
    const qint64 viewerKey = ws_.ViewerImage.cacheKey();
    RunController::Command command = [run](Workspace& w) { return RunModeCommand(w, run); };
    if (run == ModeRun::Video)
        command = [this](Workspace& w) { return RunMovieConversion(w, movie_, frameHook()); };
    if (!runs_.start(std::move(command), progress))
        return false;
    runMode_ = mode;
    background_ = background;
    viewerKey_ = viewerKey;
    emit busyChanged(true);
    return true;
}

bool Document::startRun(RunController::Command command, Progress* progress) {
    const qint64 viewerKey = ws_.ViewerImage.cacheKey();
    const int mode = ws_.ArtMode;
    if (!runs_.start(std::move(command), progress))
        return false;
    runMode_ = mode;
    background_ = false;
    viewerKey_ = viewerKey;
    emit busyChanged(true);
    return true;
}

// Each frame the run makes goes to the window reduced to the size a player shows, one at a time:
// while the window has not shown the last one, the run goes on without waiting.
MovieFrameHook Document::frameHook() {
    *framePending_ = false;
    return [this, pending = framePending_](const QImage& frame, int number) {
        if (pending->exchange(true))
            return;
        const QImage reduced =
            frame.width() > 640 || frame.height() > 480
                ? frame.scaled(640, 480, Qt::KeepAspectRatio, Qt::FastTransformation)
                : frame.copy();
        QMetaObject::invokeMethod(
            this,
            [this, pending, reduced, number] {
                *pending = false;
                emit movieFrameMade(reduced, number);
            },
            Qt::QueuedConnection);
    };
}

// Busy is cleared and the control edits made during the run are applied: now what was held
// back is applied and announced, then the result, then the end of the run.
void Document::onRunEnded(const RunOutcome& outcome, const ChangedControls& changed) {
    emit busyChanged(false);
    if (!changed.empty()) {
        emit controlsShown(changed);
        announceApplied(changed);
    }
    for (TextMember member : std::exchange(heldTexts_, {}))
        emit textChanged(member);
    if (heldArtMode_ != 0)
        setArtMode(heldArtMode_);
    // A run that made no new result (cancelled before it drew) leaves the view as it was.
    const bool drawingView = runMode_ == kCrazyMode || runMode_ == kDrawMode;
    if (outcome.started && (drawingView || ws_.ViewerImage.cacheKey() != viewerKey_))
        emit resultChanged(runMode_);
    emit runFinished(outcome);
}

} // namespace quill::ui
