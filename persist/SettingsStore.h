#pragma once
// The program's settings, one per-user INI file under the XDG config folder: the roll-up states
// of the settings groups, the shown tabs, the language, the skin, the feedback flag, the number
// of starts and the recent-file lists. Each setting is written when it changes.
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "persist/IniFile.h"

namespace quill {

enum class SettingType { States, Text, Integer, Flag };

// One declaration per setting: its value name, type and the value an installation writes.
struct SettingDecl {
    const char* key;
    SettingType type;
    const char* def;
    int length;    // States: the characters needed; Integer: the highest value
    QChar padding; // States: the character that fills a string that is too short
};

extern const SettingDecl kWindowStates; // "Window States", 22 x "0"/"1", "1" = rolled up
extern const SettingDecl kTabStates;    // "Tab States", 8 x "0"/"1", "1" = tab shown
extern const SettingDecl kLanguage;     // "Language", file name without ".lan"
extern const SettingDecl kSkin;         // "Skin", 0..11
extern const SettingDecl kFeedback;     // "Feedback", 0/1
extern const SettingDecl kStarts;       // "Starts", the number of starts

struct Settings {
    QString WindowStates, TabStates, LanguageName;
    int SkinIndex = 0;
    bool FeedbackGiven = false;
    int StartCount = 0; // the stored number of starts + 1
};

// The values of the settings file as one change under the lock sees them.
class SettingsValues {
  public:
    explicit SettingsValues(IniFile& ini) : ini_(ini) {}
    QString value(const QString& key) const;
    bool contains(const QString& key) const;
    // A null value removes the key.
    void set(const QString& key, const QString& value);

  private:
    IniFile& ini_;
};

// Several programs may run on one profile at a time: each change re-reads the file under an
// advisory lock (flock on "<file>.lock" beside it), changes only its own values and writes the
// file atomically, so that no program's change is lost to another's stale copy.
class SettingsStore {
  public:
    // The file in the user's config folder.
    static QString DefaultFile();
    explicit SettingsStore(const QString& file = DefaultFile());

    // Reads the settings at start-up: creates the file with the installation's values at the
    // first start, gives each missing or invalid value its default, and stores Starts + 1.
    // Returns "" or, when the file cannot be written, a message in English naming it; that is
    // the one fatal case.
    [[nodiscard]] QString open();

    const Settings& settings() const { return settings_; }
    const QString& file() const { return file_; }

    // The writers; each returns "" or a message naming the file.
    [[nodiscard]] QString setWindowStates(const QString& states);
    [[nodiscard]] QString setTabStates(const QString& states);
    [[nodiscard]] QString setLanguage(const QString& name);
    [[nodiscard]] QString setSkin(int index);
    [[nodiscard]] QString setFeedbackGiven();

    // Raw values, for the recent-file lists.
    QString value(const QString& key) const;
    bool contains(const QString& key) const;
    // Sets (or, with a null value, removes) several values in one write.
    [[nodiscard]] QString write(const std::vector<std::pair<QString, QString>>& values);
    // Re-reads the file under the lock, lets `change` change the values as they are now and
    // writes the result. Returns "" or a message naming the file; the file then stays as it was.
    [[nodiscard]] QString update(const std::function<void(SettingsValues&)>& change);

  private:
    QString file_;
    IniFile ini_;
    Settings settings_;
};

} // namespace quill
