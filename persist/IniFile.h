#pragma once
// The INI files of projects, languages and settings, read and written by the rules of the
// private-profile functions that such files were made for: sections and keys match without
// regard to case, a value is the rest of its line after the first "=" with the blanks at both
// ends removed (no quotes, escapes or lists), the first occurrence of a key wins, and a missing
// file, section or key reads as empty. The toolkit's settings class must not read these files:
// it unescapes backslashes and splits values at commas.
#include <QString>
#include <QStringList>

namespace quill {

class IniFile {
  public:
    // Reads the file; a missing file is an empty one, and anything but a regular file of a sane
    // size (ReadStoredFile) a read error. Text is decoded as the source text is
    // (UTF-8 with or without byte-order mark, UTF-16 with one, else 8-bit).
    explicit IniFile(const QString& path);

    const QString& path() const { return path_; }
    // "" when the file was read or does not exist; otherwise a message naming the file.
    const QString& readError() const { return readError_; }
    bool exists() const { return exists_; }

    QString value(const QString& section, const QString& key) const;
    bool contains(const QString& section, const QString& key) const;
    // The keys of a section in file order (first occurrences only).
    QStringList keys(const QString& section) const;

    // Changes the copy in memory; save() writes it. A new key goes after the last entry of its
    // section, a new section at the end; every other line stays as it was.
    void setValue(const QString& section, const QString& key, const QString& value);
    void remove(const QString& section, const QString& key);

    // Writes the file atomically (UTF-8), through a link to the regular file it names. Returns
    // "" or a message naming the file; on failure the file on disk stays as it was.
    [[nodiscard]] QString save() const;

  private:
    // Line index of the first "[section]" line and of the key's line, -1 when missing.
    int findSection(const QString& section) const;
    int findKey(const QString& section, const QString& key) const;

    QString path_, readError_;
    QStringList lines_;
    QString lineBreak_ = QStringLiteral("\n");
    bool exists_ = false;
};

// Reads one value (empty when the file, section or key is missing).
QString ReadIniValue(const QString& path, const QString& section, const QString& key);
// Writes one value, keeping the rest of the file; returns "" or a message naming the file.
[[nodiscard]] QString WriteIniValue(const QString& path, const QString& section, const QString& key,
                                    const QString& value);

} // namespace quill
