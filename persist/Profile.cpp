/*
 * Opens the settings store and then both recent-file lists, which share that store, and records
 * files that have opened under their absolute paths.
 */
#include "persist/Profile.h"

#include <QFileInfo>

namespace quill {

Profile::Profile(const QString& settingsFile)
    : settings_(settingsFile), pictures_(settings_, QStringLiteral("SourceFile%1")),
      texts_(settings_, QStringLiteral("TextFile%1")) {}

QString Profile::open(QStringList* problems) {
    if (QString error = settings_.open(); !error.isEmpty())
        return error;
    for (RecentFiles* list : {&pictures_, &texts_})
        if (QString error = list->load(); !error.isEmpty() && problems)
            *problems << error;
    return {};
}

QString Profile::addRecentPicture(const QString& path) {
    // Absolute, so one file reached through different relative paths matches a single slot.
    return pictures_.add(QFileInfo(path).absoluteFilePath());
}

QString Profile::addRecentText(const QString& path) {
    return texts_.add(QFileInfo(path).absoluteFilePath());
}

} // namespace quill
