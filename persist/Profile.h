#pragma once
// The user's profile as the desktop program keeps it between starts: the settings store, the
// number of starts and the two recent-file lists. Opened once at start-up; the menus show it
// and write to it through here.
#include <QString>
#include <QStringList>
#include <memory>

#include "persist/RecentFiles.h"
#include "persist/SettingsStore.h"

namespace quill {

class Profile {
  public:
    // `settingsFile`: the settings store's file (the user's config folder unless a test names
    // another).
    explicit Profile(const QString& settingsFile = SettingsStore::DefaultFile());

    // Reads the settings (counting this start) and the recent lists. Returns the fatal message
    // when the settings file cannot be written; otherwise "" and, in `problems`, what could
    // not be done on the way (a recent list that could not be stored again), each naming the file.
    [[nodiscard]] QString open(QStringList* problems = nullptr);

    SettingsStore& settings() { return settings_; }
    const Settings& values() const { return settings_.settings(); }
    int startCount() const { return settings_.settings().StartCount; }

    RecentFiles& recentPictures() { return pictures_; }
    RecentFiles& recentTexts() { return texts_; }
    // Once a file has opened: it goes on its list by its absolute path. Returns "" or a message
    // naming the settings file.
    [[nodiscard]] QString addRecentPicture(const QString& path);
    [[nodiscard]] QString addRecentText(const QString& path);

  private:
    SettingsStore settings_;
    RecentFiles pictures_;
    RecentFiles texts_;
};

} // namespace quill
