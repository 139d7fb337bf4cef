#pragma once
// The fixed result files of the character modes, handed to the desktop's text editor or web
// browser once a run has written them (QDesktopServices::openUrl).
#include <QUrl>
#include <functional>

#include "output/TextExport.h"
#include "ui/Dialogs.h"
#include "ui/Document.h"

class QWidget;

namespace quill::ui {

// What hands a written file to the desktop (QDesktopServices::openUrl); false when no program
// takes it. Tests put their own in place.
using FileOpener = std::function<bool(const QUrl&)>;
void SetResultFileOpener(FileOpener open);

// After an ASCII run: writes TextPadResult.txt and HTMLResult.htm in PicturesDir as NoteBox and
// HTMLBox ask, and opens each file written. A run that did not complete (refused, failed) made
// no rows, so nothing is written or opened; a write that fails is reported, and the file left
// from an earlier run is not opened.
void ShowWindowsFile_1(Document& doc, Dialogs& dialogs, QWidget* parent, const RunOutcome& outcome);

// After a text-art run started by NotePadBtn or BrowserBtn: writes that button's result file
// and opens it, on the same terms.
void ShowWindowsFile_2(Document& doc, Dialogs& dialogs, QWidget* parent, const RunOutcome& outcome,
                       TextArtSender sender);

} // namespace quill::ui
