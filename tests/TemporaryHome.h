#pragma once
// The tests, and the programs they start, work in a home folder of their own: nothing they do
// reaches the user's settings, data, caches or pictures.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <utility>

namespace quill::test {

inline void UseTemporaryHome(const QTemporaryDir& home) {
    const QString root = home.path();
    const std::pair<const char*, const char*> folders[] = {
        {"HOME", ""},
        {"XDG_CONFIG_HOME", "/.config"},
        {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_CACHE_HOME", "/.cache"},
        {"XDG_RUNTIME_DIR", "/runtime"},
    };
    for (const auto& [variable, folder] : folders) {
        const QString path = root + QString::fromLatin1(folder);
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    }
    QFile::setPermissions(root + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace quill::test
