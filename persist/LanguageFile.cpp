/*
 * Turns a language file into the program's texts by key: ReadLanguageTexts fetches each key from
 * the section LanguageSection names and cuts overlong texts, PadLanguageTexts adds the caption
 * blanks, and LoadLanguage tries the chosen file, then English.lan, then the built-in copy, and
 * fills ws.LangTexts from the first that reads. The program's own messages that the chosen file
 * lacks are then filled in English, so the fallback works key by key as well as file by file.
 */
#include "persist/LanguageFile.h"

#include <QFileInfo>

#include "persist/Catalogues.h"
#include "persist/IniFile.h"

namespace quill {

namespace {

const QString kEnglish = QStringLiteral("English");
// The English file as built into the program (languages/English.lan, a resource).
const QString kBuiltInEnglish = QStringLiteral(":/quillomat/languages/English.lan");

// True when key lies in any closed range [first, last]; an empty list gives false.
bool inRanges(int key, std::initializer_list<std::pair<int, int>> ranges) {
    for (const auto& [first, last] : ranges)
        if (key >= first && key <= last)
            return true;
    return false;
}

bool padBefore(int key) {
    return inRanges(key, {{9, 27}, {146, 152}, {156, 163}, {179, 179}, {254, 254}});
}

bool padBothSides(int key) {
    return inRanges(key, {{62, 65}, {67, 70}, {76, 82}, {84, 86}, {93, 95}, {97, 99}, {255, 255}});
}

// A language file made before the program's own messages had keys holds none of them: those it
// lacks come from the English file, and what that lacks from the copy built into the program, so
// that no message is ever shown as its bare key.
void takeMissingMessagesInEnglish(const Workspace& ws, std::vector<QString>& texts) {
    // The folder's English.lan comes first and the built-in copy second: a key the first fills is
    // no longer empty, so the second supplies only what both lack. A file that is absent or fails
    // to read is passed over.
    for (const QString& path : {ws.LanguagesDir + "/" + kEnglish + ".lan", kBuiltInEnglish}) {
        if (!QFileInfo(path).isFile())
            continue;
        QString error;
        const std::vector<QString> english = ReadLanguageTexts(path, &error);
        if (!error.isEmpty())
            continue;
        // Only the program's own messages are filled; an empty caption in 1..300 stays empty.
        for (int key = kFirstMessageKey; key <= kLastMessageKey; ++key)
            if (texts[key].isEmpty())
                texts[key] = english[key];
    }
}

} // namespace

QString LanguageSection(int key) {
    if (key >= 1 && key <= 189)
        return QStringLiteral("interface");
    if (key >= 190 && key <= 269)
        return QStringLiteral("messages");
    if (key >= 270 && key <= kLanguageKeyCount)
        return QStringLiteral("temporary");
    if (key >= kFirstMessageKey && key <= kLastMessageKey)
        return QStringLiteral("program");
    // Any other key, 0 included, gets the empty section, which ReadLanguageTexts skips.
    return {};
}

const std::vector<int>& UsedLanguageKeys() {
    // Built once, on the first call: keys 1..300 without the ranges below, then the message keys
    // up to kEndOfMessageKeys.
    static const std::vector<int> keys = [] {
        // Read and shown nowhere: 51..53, 56, 101, 103, 104, 109, 114, 115, 118..120, 161, 162,
        // 172, 173, 178, 182..189, 194, 201..229, 238, 240, 245, 251, 269, 271, 273..278,
        // 294..300.
        std::vector<int> k;
        for (int key = 1; key <= kLanguageKeyCount; ++key)
            if (!inRanges(key,
                          {{51, 53},   {56, 56},   {101, 101}, {103, 104}, {109, 109}, {114, 115},
                           {118, 120}, {161, 162}, {172, 173}, {178, 178}, {182, 189}, {194, 194},
                           {201, 229}, {238, 238}, {240, 240}, {245, 245}, {251, 251}, {269, 269},
                           {271, 271}, {273, 278}, {294, 300}}))
                k.push_back(key);
        for (int key = kFirstMessageKey; key < kEndOfMessageKeys; ++key)
            k.push_back(key);
        return k;
    }();
    return keys;
}

std::vector<QString> ReadLanguageTexts(const QString& path, QString* error, QStringList* notes) {
    // Sized so that texts[kLastMessageKey] is valid; slot 0 and any key without a section stay
    // empty.
    std::vector<QString> texts(kLastMessageKey + 1);
    const IniFile ini(path);
    // The error is passed on, but reading goes ahead; callers go by the error to decide whether to
    // use the texts.
    if (error)
        *error = ini.readError();
    QStringList cut;
    for (int key = 1; key <= kLastMessageKey; ++key) {
        const QString section = LanguageSection(key);
        if (section.isEmpty())
            continue;
        texts[key] = ini.value(section, QString::number(key));
        // A caption or message of megabytes would make every label that shows it lay out
        // megabytes of text.
        if (texts[key].size() > kMaxLanguageText) {
            texts[key].truncate(kMaxLanguageText);
            // Example: for a 5000-character text under key 12, 4096 characters are kept and "12"
            // joins the keys listed in the single note.
            cut << QString::number(key);
        }
    }
    if (notes && !cut.isEmpty())
        *notes << QStringLiteral("%1: the texts of keys %2 are longer than %3 characters and were "
                                 "cut to that length")
                      .arg(path, cut.join(", "))
                      .arg(kMaxLanguageText);
    return texts;
}

void PadLanguageTexts(std::vector<QString>& texts) {
    // Stops at kLanguageKeyCount, so message keys are never padded. An empty text still gets its
    // blanks: key 62 becomes two blanks.
    for (int key = 1; key < int(texts.size()) && key <= kLanguageKeyCount; ++key) {
        if (padBefore(key))
            texts[key] = " " + texts[key];
        else if (padBothSides(key))
            texts[key] = " " + texts[key] + " ";
    }
}

QStringList ListLanguages(const QString& languagesDir) {
    return ListFileNames(languagesDir, QStringLiteral("*.lan"));
}

QString LoadLanguage(Workspace& ws, const QString& name, QStringList* notes) {
    const struct {
        QString path, language;
    } candidates[] = {
        {ws.LanguagesDir + "/" + name + ".lan", name},
        {ws.LanguagesDir + "/" + kEnglish + ".lan", kEnglish},
        {kBuiltInEnglish, kEnglish},
    };
    for (const auto& c : candidates) {
        // An empty name skips the first candidate, so loading starts at English.lan.
        if (c.language.isEmpty() || !QFileInfo(c.path).isFile())
            continue;
        QString error;
        std::vector<QString> texts = ReadLanguageTexts(c.path, &error, notes);
        if (!error.isEmpty())
            continue;
        PadLanguageTexts(texts);
        // The built-in copy is the last source of messages, so it needs no filling of its own.
        if (c.path != kBuiltInEnglish)
            takeMissingMessagesInEnglish(ws, texts);
        for (int key = 1; key <= kLastMessageKey; ++key)
            ws.LangTexts[key] = texts[key];
        return c.language;
    }
    // Reached only when none of the three files can be read; ws.LangTexts then stays unchanged.
    return {};
}

} // namespace quill
