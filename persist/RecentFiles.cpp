#include "persist/RecentFiles.h"

#include <QFileInfo>

namespace quill {

RecentFiles::RecentFiles(SettingsStore& store, const QString& valueName)
    : store_(store), valueName_(valueName) {}

QString RecentFiles::load() {
    files_.clear();
    int stored = 0;
    for (int n = 1; n <= kMaxFiles; ++n) {
        if (!store_.contains(valueName(n)))
            continue;
        stored = n;
        const QString path = store_.value(valueName(n));
        if (!path.isEmpty() && QFileInfo(path).isFile() && !files_.contains(path))
            files_ << path;
    }
    current_ = files_.isEmpty() ? 0 : 1;
    return store(stored);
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
    const int previousCount = count();
    files_.prepend(path);
    while (files_.size() > kMaxFiles)
        files_.removeLast();
    current_ = 1;
    return store(previousCount);
}

// Values 1..count, and the values past the count that the list held before deleted.
QString RecentFiles::store(int previousCount) {
    std::vector<std::pair<QString, QString>> values;
    for (int n = 1; n <= std::max(previousCount, count()); ++n)
        values.emplace_back(valueName(n), n <= count() ? files_[n - 1] : QString());
    if (values.empty())
        return {};
    return store_.write(values);
}

} // namespace quill
