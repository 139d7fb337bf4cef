#include "persist/RecentFiles.h"

#include <QFileInfo>

namespace quill {

RecentFiles::RecentFiles(SettingsStore& store, const QString& valueName)
    : store_(store), valueName_(valueName) {}

// The paths of values 1..10 in number order, and the highest number that is set.
QStringList RecentFiles::stored(const SettingsValues& values, int& highest) const {
    QStringList paths;
    highest = 0;
    for (int n = 1; n <= kMaxFiles; ++n) {
        if (!values.contains(valueName(n)))
            continue;
        highest = n;
        paths << values.value(valueName(n));
    }
    return paths;
}

QString RecentFiles::load() {
    return store_.update([this](SettingsValues& values) {
        int highest = 0;
        files_.clear();
        for (const QString& path : stored(values, highest))
            if (!path.isEmpty() && QFileInfo(path).isFile() && !files_.contains(path))
                files_ << path;
        current_ = files_.isEmpty() ? 0 : 1;
        store(values, highest);
    });
}

int RecentFiles::slotOf(const QString& path) const { return int(files_.indexOf(path)) + 1; }

QStringList RecentFiles::captions() const {
    QStringList result;
    for (int i = 0; i < files_.size(); ++i)
        result << QStringLiteral("%1.  %2").arg(i + 1).arg(QFileInfo(files_[i]).fileName());
    return result;
}

QString RecentFiles::add(const QString& path) {
    if (const int slot = slotOf(path); slot > 0) {
        current_ = slot;
        return {};
    }
    files_.prepend(path);
    while (files_.size() > kMaxFiles)
        files_.removeLast();
    current_ = 1;
    // Another program on this profile may have added files since this list was read: the new
    // file goes in front of the list as stored now, which keeps theirs too.
    return store_.update([this, &path](SettingsValues& values) {
        int highest = 0;
        QStringList merged{path};
        for (const QString& listed : stored(values, highest))
            if (!listed.isEmpty() && !merged.contains(listed))
                merged << listed;
        while (merged.size() > kMaxFiles)
            merged.removeLast();
        files_ = merged;
        store(values, highest);
    });
}

// Values 1..count, and the values past the count that the file held before deleted.
void RecentFiles::store(SettingsValues& values, int previousCount) const {
    for (int n = 1; n <= std::max(previousCount, count()); ++n)
        values.set(valueName(n), n <= count() ? files_[n - 1] : QString());
}

} // namespace quill
