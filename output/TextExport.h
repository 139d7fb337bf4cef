#pragma once
// Writing the character modes' result lists: TextPadLines and HTMLPadLines as files, and the
// fixed result files in the pictures folder. Every file is UTF-8 without a byte-order mark
// with CR LF after every line, the last one too, and is written atomically so that a
// failed write leaves any earlier file in place.
#include <QString>
#include <QStringList>

#include "workspace/Workspace.h"

namespace quill {

inline const QString kTextPadResultName = QStringLiteral("TextPadResult.txt");
inline const QString kHTMLResultName = QStringLiteral("HTMLResult.htm");

// Each returns "" on success, otherwise a message naming the file and the problem.
QString WriteTextLines(const QStringList& lines, const QString& fileName);
// "Save text" and "Save HTML": the lists as they stand, whatever mode filled them last.
QString SaveText(const Workspace& ws, const QString& fileName);
QString SaveHTML(const Workspace& ws, const QString& fileName);

// The path of the fixed result file `name` in PicturesDir, which is made when missing.
// Returns "" or a message.
QString FixedResultPath(const Workspace& ws, const QString& name, QString& path);

// After an ASCII run: TextPadResult.txt when NoteBox is checked and HTMLResult.htm when
// HTMLBox is checked, in PicturesDir. `written` receives the paths written.
QString SaveASCIIResultFiles(const Workspace& ws, QStringList* written = nullptr);

// The text-art button that started a run.
enum class TextArtSender { None, NotePadBtn, BrowserBtn };
// After a text-art run: the fixed result file that belongs to the button, if any. `written`
// receives its path.
QString SaveTextArtResultFile(const Workspace& ws, TextArtSender sender,
                              QString* written = nullptr);

} // namespace quill
