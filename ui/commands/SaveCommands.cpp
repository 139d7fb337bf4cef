/*
 * Implements the File menu's save commands. Each public command first returns at once while the
 * document is busy, and shows a warning when the active mode has nothing to save. It then asks for
 * a name with askName and works out the file the extension rules will really write. When that file
 * is not the one the dialog confirmed, it asks again before replacing it, then hands the write to
 * writeTold. Every writer returns "" or a message, and Guarded turns anything thrown into such a
 * message, so report is the only place a failure reaches the user. savePictureTo is the same
 * picture path without a dialog: the filter comes from the extension.
 */
#include "ui/commands/SaveCommands.h"

#include <QFileInfo>
#include <exception>
#include <new>

#include "output/PictureExport.h"
#include "output/TextExport.h"
#include "output/VectorExport.h"
#include "ui/StatusBar.h"
#include "ui/WindowMessages.h"
#include "workspace/Messages.h"

namespace quill::ui {

namespace {
const QString kSaveTitle = QStringLiteral("Save file");

// The picture dialog's filters: the format follows the filter, whatever the typed extension.
enum PictureFilter { kJpegFilter, kBmpFilter, kPngFilter };

// Maps the chosen filter to the file that will be written. It takes the name as WithoutExtension
// leaves it and adds that filter's extension, so with the Bmp filter (index 1) the target always
// ends in ".bmp", whatever was typed. An index outside 0..2 gives "", which callers read as "write
// under the confirmed name".
QString PictureTarget(const QString& name, int filterIndex) {
    static const char* const kExtensions[] = {".jpg", ".bmp", ".png"};
    if (filterIndex < kJpegFilter || filterIndex > kPngFilter)
        return {};
    return WithoutExtension(name) + QLatin1String(kExtensions[filterIndex]);
}

// Runs a writer and turns anything it throws into a message naming the file.
template <typename Write> QString Guarded(const Workspace& ws, const QString& path, Write write) {
    try {
        return write();
    } catch (const std::bad_alloc&) {
        return ws.LangText(kMsgCannotWrite).arg(path, ws.LangText(kMsgOutOfMemory));
    } catch (const std::exception& e) {
        return ws.LangText(kMsgCannotWrite).arg(path, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return ws.LangText(kMsgCannotWrite).arg(path, QStringLiteral("unknown error"));
    }
}
} // namespace

QStringList SaveCommands::pictureFilters() {
    return {QStringLiteral("Jpg files (*.jpg)"), QStringLiteral("Bitmaps (*.bmp)"),
            QStringLiteral("PNG files (*.png)")};
}

QStringList SaveCommands::metaFileFilters() {
    return {QStringLiteral("Windows enhanced metafiles (*.emf)"), QStringLiteral("All files (*)")};
}

QStringList SaveCommands::svgFilters() {
    return {QStringLiteral("SVG pictures (*.svg)"), QStringLiteral("All files (*)")};
}

QStringList SaveCommands::textFilters() {
    return {QStringLiteral("Text files (*.txt)"), QStringLiteral("HTML files (*.html *.htm)"),
            QStringLiteral("All files (*)")};
}

// The dialog opens in PicturesDir with `filterIndex` preselected; `suffix` is the extension the
// dialog may add to a bare name, and "" adds none.
FileAnswer SaveCommands::askName(const QStringList& filters, int filterIndex,
                                 const QString& suffix) {
    FileRequest request;
    request.title = kSaveTitle;
    request.folder = doc_.ws().PicturesDir;
    request.filters = filters;
    request.filterIndex = filterIndex;
    request.defaultSuffix = suffix;
    return dialogs_.saveFile(parent_, request);
}

// The dialog asked before replacing the name it returned; a file the extension rules put in its
// place has not been asked about.
bool SaveCommands::mayReplace(const QString& confirmed, const QString& target) {
    // No question is asked in three cases: there is no target, the target is the file the dialog
    // already confirmed, or it does not exist yet. Otherwise the user must agree before the
    // differently named file is replaced.
    if (target.isEmpty() || QFileInfo(target) == QFileInfo(confirmed) || !QFileInfo::exists(target))
        return true;
    return dialogs_.question(parent_, kSaveTitle, target + "\n" + doc_.ws().LangText(258));
}

void SaveCommands::report(const QString& error) {
    if (!error.isEmpty())
        dialogs_.message(parent_, kSaveTitle, error, MessageKind::Error);
}

// The status bar shows the saving note before the write and the saved note only when `write`
// returned "". On failure it goes back to idle and the error opens in a message box. With no
// status bar set, only the message appears.
void SaveCommands::writeTold(const QString& target, const std::function<QString()>& write) {
    const Workspace& ws = doc_.ws();
    const QString name = QFileInfo(target).fileName();
    if (status_)
        status_->showActivity(ws.LangText(kStatusSaving).arg(name));
    const QString error = write();
    if (status_)
        error.isEmpty() ? status_->showNote(ws.LangText(kStatusSaved).arg(name))
                        : status_->showIdle();
    report(error);
}

bool SaveCommands::hasPicture() const { return !ModePicture(doc_.ws()).isNull(); }

bool SaveCommands::hasVectorPicture() const { return !VectorCanvasSize(doc_.ws()).isEmpty(); }

bool SaveCommands::hasText() const { return !doc_.ws().TextPadLines.isEmpty(); }

bool SaveCommands::hasHTML() const { return !doc_.ws().HTMLPadLines.isEmpty(); }

bool SaveCommands::somethingToSave(bool has, int messageKey) {
    if (!has)
        dialogs_.message(parent_, kSaveTitle, doc_.ws().LangText(messageKey), MessageKind::Warning);
    return has;
}

void SaveCommands::savePicture() {
    if (doc_.busy() || !somethingToSave(hasPicture(), kMsgNoPictureToSave))
        return;
    const FileAnswer answer = askName(pictureFilters(), kJpegFilter, {});
    if (answer.cancelled())
        return;
    // Example: "cat.png" confirmed with the Jpg filter gives a target ending in ".jpg". That is
    // the file the replace question is about and the one the status bar names.
    const QString target = PictureTarget(answer.path, answer.filterIndex);
    if (!mayReplace(answer.path, target))
        return;
    writeTold(target.isEmpty() ? answer.path : target,
              [&] { return writePicture(answer.path, answer.filterIndex); });
}

// The picture is checked again here because savePictureTo reaches this without the menu's check.
// PNG is written by SaveResultPicture under the computed target. JPEG and BMP go to SavePicture
// with the typed name and a 1-based format number: the Bmp filter (1) passes 2.
QString SaveCommands::writePicture(const QString& name, int filterIndex) {
    const QString target = PictureTarget(name, filterIndex);
    const Workspace& ws = doc_.ws();
    if (ModePicture(ws).isNull())
        return ws.LangText(kMsgNoPictureToSave);
    return Guarded(ws, target.isEmpty() ? name : target, [&] {
        // JPEG and BMP as the menu always wrote them; PNG because we write it losslessly.
        if (filterIndex == kPngFilter)
            return SaveResultPicture(ModePicture(ws), target);
        return SavePicture(ws, name, filterIndex + 1);
    });
}

int SaveCommands::pictureFilterOf(const QString& path) {
    // The suffix is compared in lower case, so "PHOTO.JPEG" gives the Jpeg filter (0). A path with
    // no suffix, or "gif", gives -1.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return kPngFilter;
    if (suffix == QLatin1String("bmp"))
        return kBmpFilter;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return kJpegFilter;
    return -1;
}

// These messages are built in English, not from the language texts.
QString SaveCommands::savePictureTo(const QString& path) {
    if (doc_.busy())
        return QStringLiteral("%1: a run is going").arg(path);
    const int filter = pictureFilterOf(path);
    if (filter < 0)
        return QStringLiteral("%1: unknown picture type (use .png, .jpg, .jpeg or .bmp)").arg(path);
    // A .jpeg keeps its name: the menu's extension rule would write a .jpg beside it.
    if (filter == kJpegFilter && !path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) {
        const Workspace& ws = doc_.ws();
        if (ModePicture(ws).isNull())
            return ws.LangText(kMsgNoPictureToSave);
        return Guarded(ws, path, [&] { return SaveResultPicture(ModePicture(ws), path); });
    }
    return writePicture(path, filter);
}

void SaveCommands::saveAsMetaFile() {
    // Metafiles are written only when the active mode has a vector picture; the raster picture
    // does not count.
    if (doc_.busy() || !somethingToSave(hasVectorPicture(), kMsgNoPictureToSave))
        return;
    const FileAnswer answer = askName(metaFileFilters(), 0, {});
    if (answer.cancelled())
        return;
    // The file written always ends in ".emf", whichever of the two filters was chosen.
    // SaveAsMetaFile still gets the confirmed name and the 1-based filter, so "All files" (index
    // 1) passes 2.
    const QString target = WithoutExtension(answer.path) + ".emf";
    if (!mayReplace(answer.path, target))
        return;
    const Workspace& ws = doc_.ws();
    writeTold(target, [&] {
        return Guarded(ws, target,
                       [&] { return SaveAsMetaFile(ws, answer.path, answer.filterIndex + 1); });
    });
}

void SaveCommands::saveAsSVG() {
    if (doc_.busy() || !somethingToSave(hasVectorPicture(), kMsgNoPictureToSave))
        return;
    // SVG has no extension rule, so the name the dialog confirmed is the one written and
    // mayReplace is not needed.
    const FileAnswer answer = askName(svgFilters(), 0, QStringLiteral("svg"));
    if (answer.cancelled())
        return;
    const Workspace& ws = doc_.ws();
    writeTold(answer.path,
              [&] { return Guarded(ws, answer.path, [&] { return SaveAsSVG(ws, answer.path); }); });
}

// Shared by the text and HTML commands. `has` is worked out by the caller before the call, and
// both commands use the same "no text to save" warning.
void SaveCommands::saveLines(int filterIndex, const QString& suffix,
                             QString (*save)(const Workspace&, const QString&), bool has) {
    if (doc_.busy() || !somethingToSave(has, kMsgNoTextToSave))
        return;
    const FileAnswer answer = askName(textFilters(), filterIndex, suffix);
    if (answer.cancelled())
        return;
    const Workspace& ws = doc_.ws();
    writeTold(answer.path,
              [&] { return Guarded(ws, answer.path, [&] { return save(ws, answer.path); }); });
}

// Text rows open the dialog on filter 0 ("Text files") with "txt" added to a bare name; HTML opens
// on filter 1 with "htm".
void SaveCommands::saveText() { saveLines(0, QStringLiteral("txt"), &SaveText, hasText()); }

void SaveCommands::saveHTML() { saveLines(1, QStringLiteral("htm"), &SaveHTML, hasHTML()); }

} // namespace quill::ui
