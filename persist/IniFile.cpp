/*
 * Edits an INI file as a list of its lines, so comments, blank lines and order survive a rewrite.
 * The constructor reads and splits the file and notes whether it used CR LF. Lookups rescan the
 * lines each time, matching section and key names without regard to case. save writes every line
 * back with the noted break through an atomic replace.
 */
#include "persist/IniFile.h"

#include "persist/StoredFile.h"
#include "raster/SaveFile.h"
#include "raster/TextCodec.h"

namespace quill {

namespace {

bool sameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The name of a "[section]" line, or a null string for any other line.
QString sectionName(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith('['))
        return {};
    const qsizetype close = t.indexOf(']');
    const QString name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    // An empty "[]" gives an empty but non-null name, so callers tell section lines from others by
    // isNull alone.
    return name.isNull() ? QStringLiteral("") : name;
}

// The key of a "key=value" line, or a null string for a line without "=".
QString keyOf(const QString& line) {
    const qsizetype eq = line.indexOf('=');
    // A line starting with "[" is never a key, even when it holds "=".
    if (eq < 0 || line.trimmed().startsWith('['))
        return {};
    const QString key = line.left(eq).trimmed();
    return key.isNull() ? QStringLiteral("") : key;
}

QString valueOf(const QString& line) { return line.mid(line.indexOf('=') + 1).trimmed(); }

} // namespace

IniFile::IniFile(const QString& path) : path_(path) {
    const StoredFileRead file = ReadStoredFile(path);
    exists_ = file.exists;
    if (!file.problem.isEmpty()) {
        // The lines stay empty then, and WriteIniValue refuses to save, so an unread file is not
        // replaced by one entry.
        readError_ = QStringLiteral("%1: cannot be read (%2)").arg(path, file.problem);
        return;
    }
    const QString text = DecodeText(file.bytes);
    // Any CR LF in the file makes every saved line end with CR LF.
    if (text.contains(QStringLiteral("\r\n")))
        lineBreak_ = QStringLiteral("\r\n");
    lines_ = SplitLines(text);
}

int IniFile::findSection(const QString& section) const {
    for (int i = 0; i < lines_.size(); ++i) {
        const QString name = sectionName(lines_[i]);
        if (!name.isNull() && sameName(name, section))
            return i;
    }
    return -1;
}

int IniFile::findKey(const QString& section, const QString& key) const {
    bool inSection = false;
    for (int i = 0; i < lines_.size(); ++i) {
        const QString name = sectionName(lines_[i]);
        if (!name.isNull()) {
            // Entries before the first section line are never found; a section that appears more
            // than once is searched in every part, and the first match wins.
            inSection = sameName(name, section);
            continue;
        }
        if (inSection) {
            const QString k = keyOf(lines_[i]);
            if (!k.isNull() && sameName(k, key))
                return i;
        }
    }
    return -1;
}

QString IniFile::value(const QString& section, const QString& key) const {
    const int line = findKey(section, key);
    return line < 0 ? QString() : valueOf(lines_[line]);
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return findKey(section, key) >= 0;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList result;
    bool inSection = false;
    for (const QString& line : lines_) {
        const QString name = sectionName(line);
        if (!name.isNull()) {
            inSection = sameName(name, section);
            continue;
        }
        const QString k = keyOf(line);
        // Keys that repeat without regard to case appear once, spelled as on their first line.
        if (inSection && !k.isNull() && !result.contains(k, Qt::CaseInsensitive))
            result << k;
    }
    return result;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    if (const int line = findKey(section, key); line >= 0) {
        // Only the first match changes; keyOf trims, so "Key = old" becomes "Key=new".
        lines_[line] = keyOf(lines_[line]) + "=" + value;
        return;
    }
    const QString entry = key + "=" + value;
    const int start = findSection(section);
    if (start < 0) {
        // A blank line separates a new section from a last line with text, so after "a=1" the file
        // ends "a=1", "", "[S]", "k=v".
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
            lines_ << QString();
        lines_ << "[" + section + "]" << entry;
        return;
    }
    // After the section's last entry, so that the blank lines and comments that lead to the next
    // section stay in front of it.
    int last = start;
    for (int i = start + 1; i < lines_.size() && sectionName(lines_[i]).isNull(); ++i)
        if (!keyOf(lines_[i]).isNull())
            last = i;
    // In a section with no entries yet, the entry goes straight under its header.
    lines_.insert(last + 1, entry);
}

void IniFile::remove(const QString& section, const QString& key) {
    // Removes every line with that key in every part of the section, not just the first.
    while (true) {
        const int line = findKey(section, key);
        if (line < 0)
            return;
        lines_.removeAt(line);
    }
}

QString IniFile::save() const {
    // A stored file is replaced as a whole, never written into a device or pipe in its place.
    if (const QString problem = StoredFileWriteProblem(path_); !problem.isEmpty())
        return QStringLiteral("%1: cannot be written (%2)").arg(path_, problem);
    QByteArray bytes;
    for (const QString& line : lines_)
        bytes += (line + lineBreak_).toUtf8();
    return SaveFileAtomically(path_, bytes);
}

QString ReadIniValue(const QString& path, const QString& section, const QString& key) {
    return IniFile(path).value(section, key);
}

QString WriteIniValue(const QString& path, const QString& section, const QString& key,
                      const QString& value) {
    IniFile ini(path);
    if (!ini.readError().isEmpty())
        return ini.readError();
    ini.setValue(section, key, value);
    return ini.save();
}

} // namespace quill
