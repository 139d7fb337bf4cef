#pragma once
// A recent-file list (pictures: "SourceFile%d", texts: "TextFile%d"), newest first in slots
// 1..count, stored in the settings as values 1..count.
#include <QString>
#include <QStringList>

#include "persist/SettingsStore.h"

namespace quill {

class RecentFiles {
  public:
    static constexpr int kMaxFiles = 10;

    // `valueName` holds "%1" for the number: "SourceFile%1" or "TextFile%1".
    RecentFiles(SettingsStore& store, const QString& valueName);

    // At start-up: values 1..10 in order; a file that no longer exists is dropped and its value
    // deleted, and the rest are stored again as 1..count, so that no gap is left for an old
    // value to come back through. Returns "" or a message naming the settings file.
    [[nodiscard]] QString load();

    int count() const { return int(files_.size()); }
    // Slot 1..count.
    QString file(int slot) const { return files_.value(slot - 1); }
    const QStringList& files() const { return files_; }
    // The slot of a path (exact, case-sensitive), 0 when it is not listed.
    int slotOf(const QString& path) const;
    // "%d.  %s": the slot and the file name without its folder.
    QStringList captions() const;
    // The slot last opened, 0 for none.
    int current() const { return current_; }

    // Called once a file has opened: a listed file keeps its place; a new one goes to slot 1
    // in front of the list as the file holds it now (another program may have added to it), the
    // eleventh dropping off. Returns "" or a message naming the settings file; the list in
    // memory changes all the same.
    [[nodiscard]] QString add(const QString& path);

  private:
    QStringList stored(const SettingsValues& values, int& highest) const;
    void store(SettingsValues& values, int previousCount) const;
    QString valueName(int n) const { return valueName_.arg(n); }

    SettingsStore& store_;
    QString valueName_;
    QStringList files_;
    int current_ = 0;
};

} // namespace quill
