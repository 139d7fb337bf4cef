#pragma once
// The source text: loading a text file into TextLines, the QuickText, the index of lines by
// length, and taking back text edited in the text viewer.
#include <QString>
#include <functional>

#include "workspace/Workspace.h"

namespace quill {

// Loads and indexes the text (the file is not read while TextEdited is set). Returns a message
// naming the file and the problem when it cannot be read, or when KeepRunning was cleared on the
// way (a run cancelled while its text loads); TextLines is then unchanged.
[[nodiscard]] QString ReadText(Workspace& ws, const QString& textFile);
// Fills LengthOrder[1..TextLastIndex] with the line indexes ordered by length, shortest first.
void IndexLinesByLength(Workspace& ws, const QStringList& list);
// Takes the text from QuickEdit; an empty box falls back to the text file and unchecks QuickBox.
[[nodiscard]] QString UseQuickText(Workspace& ws);
// "Update" in the text viewer: the edited text becomes the source text.
void UpdateEditedText(Workspace& ws, const QString& editedText);
// The viewer's save: takes the edited text and, when `confirm` (asked a question that names the
// file) says yes, writes it over the text file in the file's own encoding and line ends. Returns
// an error text or "".
[[nodiscard]] QString SaveEditedText(Workspace& ws, const QString& editedText,
                                     const std::function<bool(const QString& question)>& confirm);
// True when TextLines holds at least one non-empty line.
bool HasUsableText(const Workspace& ws);
// "Number of characters: N"
QString NrCharLabel(const Workspace& ws);

} // namespace quill
