#pragma once
// Language files (.lan): the texts of the interface by key, in three sections that each hold
// only their own keys: "interface" 1..189, "messages" 190..269, "temporary" 270..300, and the
// program's own messages in "program" from 301 (workspace/Messages.h).
#include <QString>
#include <QStringList>
#include <vector>

#include "workspace/Messages.h"
#include "workspace/Workspace.h"

namespace quill {

constexpr int kLanguageKeyCount = 300;
// The longest text a key keeps; the rest of a longer one is cut when the file is read.
constexpr int kMaxLanguageText = 4096;

// The section that holds a key.
QString LanguageSection(int key);
// The keys the program shows (the others are read and shown nowhere).
const std::vector<int>& UsedLanguageKeys();

// Texts by key 1..kLastMessageKey (slot 0 unused), as the file holds them; a missing file, section
// or key gives empty texts. `error` (when given) is set for a file that exists but cannot be read;
// `notes` gets one line naming the file when texts were cut to kMaxLanguageText.
std::vector<QString> ReadLanguageTexts(const QString& path, QString* error = nullptr,
                                       QStringList* notes = nullptr);
// Adds the blanks that captions need: one in front of keys 9..27, 146..152, 156..163, 179 and
// 254; one on each side of keys 62..65, 67..70, 76..82, 84..86, 93..95, 97..99 and 255.
void PadLanguageTexts(std::vector<QString>& texts);

// The languages in the folder: ".lan" files without extension, sorted without regard to case.
QStringList ListLanguages(const QString& languagesDir);

// Reads LanguagesDir/name.lan into ws.LangTexts (padded). A missing or unreadable file falls
// back to English.lan, and that to the copy built into the program, so the interface is never
// blank; the program's own messages that a file lacks are taken in English. Returns the name of
// the language loaded; `notes` gets what was wrong with the file read (texts cut).
QString LoadLanguage(Workspace& ws, const QString& name, QStringList* notes = nullptr);

} // namespace quill
