/*
 * Keeps the program's settings in the [Settings] section of one INI file that running copies of
 * the program share. Each change goes through update, which takes an exclusive lock on a file
 * beside it, reads the file again, applies the change and saves, so that concurrent copies do not
 * lose each other's values; open does the same once at start-up to read the declared settings and
 * count the start. settings_ holds the parsed values and ini_ the text last read or written.
 */
#include "persist/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

namespace quill {

namespace {
const QString kSection = QStringLiteral("Settings");
} // namespace

// clang-format off
const SettingDecl kWindowStates{"Window States", SettingType::States, "0000000000000000000000", 22, '0'};
// For States, length is the number of characters and padding fills a short string; for Integer,
// length is the largest valid value; Text uses neither.
const SettingDecl kTabStates{"Tab States", SettingType::States, "11111111", 8, '1'};
const SettingDecl kLanguage{"Language", SettingType::Text, "English", 0, {}};
const SettingDecl kSkin{"Skin", SettingType::Integer, "0", 11, {}};
const SettingDecl kFeedback{"Feedback", SettingType::Flag, "0", 1, {}};
// One below the int maximum, so adding this start in open cannot overflow.
const SettingDecl kStarts{"Starts", SettingType::Integer, "0", std::numeric_limits<int>::max() - 1, {}};
// clang-format on

namespace {
const SettingDecl* const kAll[] = {&kWindowStates, &kTabStates, &kLanguage,
                                   &kSkin,         &kFeedback,  &kStarts};
} // namespace

QString SettingsStore::DefaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/OVK/QuillomatPro4.ini");
}

SettingsStore::SettingsStore(const QString& file) : file_(file), ini_(file) {}

namespace {

// The stored value when it is valid, else the declaration's default. A states string that is
// too short keeps its characters and is filled up.
QString read(const IniFile& ini, const SettingDecl& decl) {
    const QString def = QString::fromLatin1(decl.def);
    if (!ini.contains(kSection, QLatin1String(decl.key)))
        return def;
    const QString v = ini.value(kSection, QLatin1String(decl.key));
    switch (decl.type) {
    case SettingType::States:
        // Example: a stored Tab States of "101" becomes "10111111"; a longer string is kept whole.
        return v.size() >= decl.length ? v : v + QString(decl.length - v.size(), decl.padding);
    case SettingType::Text:
        return v.isEmpty() ? def : v;
    case SettingType::Integer: {
        bool ok = false;
        const int n = v.toInt(&ok);
        // Example: a Skin of "12" or "-1" reads as "0", since only 0..11 is valid.
        return ok && n >= 0 && n <= decl.length ? QString::number(n) : def;
    }
    case SettingType::Flag:
        return v == QLatin1String("1") ? v : QStringLiteral("0");
    }
    return def;
}

// An exclusive advisory lock on the lock file beside the settings file, held while it lives.
class SettingsLock {
  public:
    explicit SettingsLock(const QString& settingsFile) {
        const QByteArray name = QFile::encodeName(settingsFile + QStringLiteral(".lock"));
        // O_NOFOLLOW makes the open fail when the lock file is a symbolic link; O_CLOEXEC keeps
        // the descriptor from passing to programs started through exec.
        fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        // flock waits until no other copy holds the lock; an interrupted wait is retried, and a
        // failed open skips locking so that open's errno is reported below.
        int result = fd_ < 0 ? -1 : ::flock(fd_, LOCK_EX);
        while (result != 0 && fd_ >= 0 && errno == EINTR)
            result = ::flock(fd_, LOCK_EX);
        if (result != 0) {
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            error_ = QStringLiteral("%1: cannot be written (its lock file cannot be used: %2)")
                         .arg(settingsFile, why);
        }
    }
    ~SettingsLock() {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;
    const QString& error() const { return error_; }

  private:
    int fd_ = -1;
    QString error_;
};

} // namespace

QString SettingsValues::value(const QString& key) const { return ini_.value(kSection, key); }

bool SettingsValues::contains(const QString& key) const { return ini_.contains(kSection, key); }

void SettingsValues::set(const QString& key, const QString& value) {
    // A null string deletes the key, as RecentFiles does for the slots it empties; an empty but
    // non-null string stores an empty value.
    if (value.isNull())
        ini_.remove(kSection, key);
    else
        ini_.setValue(kSection, key, value);
}

QString SettingsStore::open() {
    const QString cannot = QStringLiteral("%1: the settings file cannot be written");
    // The folder is made before the lock, because the lock file lives in it.
    if (!QDir().mkpath(QFileInfo(file_).path()))
        return cannot.arg(file_) + QStringLiteral(" (its folder cannot be created)");
    // Held until open returns, across the read, the start count and the save, so two copies
    // starting together each count their start.
    const SettingsLock lock(file_);
    if (!lock.error().isEmpty())
        return lock.error();
    ini_ = IniFile(file_);
    if (!ini_.readError().isEmpty())
        return ini_.readError();
    // On the first start the defaults are written as well as used, so the file lists every
    // declared key.
    if (!ini_.exists()) {
        // The first start: the values an installation writes.
        for (const SettingDecl* decl : kAll)
            ini_.setValue(kSection, QLatin1String(decl->key), QLatin1String(decl->def));
    }
    settings_.WindowStates = read(ini_, kWindowStates);
    settings_.TabStates = read(ini_, kTabStates);
    settings_.LanguageName = read(ini_, kLanguage);
    settings_.SkinIndex = read(ini_, kSkin).toInt();
    settings_.FeedbackGiven = read(ini_, kFeedback) == QLatin1String("1");
    // Example: a stored 41 makes this start 42, which is saved at once.
    settings_.StartCount = read(ini_, kStarts).toInt() + 1;
    ini_.setValue(kSection, QLatin1String(kStarts.key), QString::number(settings_.StartCount));
    if (const QString e = ini_.save(); !e.isEmpty())
        return e.startsWith(file_) ? e : cannot.arg(file_) + " (" + e + ")";
    return {};
}

// Answers from the copy read at start-up or at the last successful update, not from the file as it
// is now.
QString SettingsStore::value(const QString& key) const { return ini_.value(kSection, key); }

bool SettingsStore::contains(const QString& key) const { return ini_.contains(kSection, key); }

QString SettingsStore::update(const std::function<void(SettingsValues&)>& change) {
    const SettingsLock lock(file_);
    if (!lock.error().isEmpty())
        return lock.error();
    // Written over what the file holds now, not over the copy read at start-up.
    IniFile current(file_);
    if (!current.readError().isEmpty())
        return current.readError();
    SettingsValues values(current);
    change(values);
    if (const QString e = current.save(); !e.isEmpty())
        return e;
    // The copy in memory is replaced only after a successful save, so after a failure it stays as
    // last read.
    ini_ = current;
    return {};
}

// Pairs are applied in order under one lock, so a key given twice ends with its last value.
QString SettingsStore::write(const std::vector<std::pair<QString, QString>>& values) {
    return update([&values](SettingsValues& current) {
        for (const auto& [key, value] : values)
            current.set(key, value);
    });
}

QString SettingsStore::setWindowStates(const QString& states) {
    // settings_ changes before the write and stays changed when the write fails.
    settings_.WindowStates = states;
    return write({{QLatin1String(kWindowStates.key), states}});
}

QString SettingsStore::setTabStates(const QString& states) {
    settings_.TabStates = states;
    return write({{QLatin1String(kTabStates.key), states}});
}

QString SettingsStore::setLanguage(const QString& name) {
    settings_.LanguageName = name;
    return write({{QLatin1String(kLanguage.key), name}});
}

QString SettingsStore::setSkin(int index) {
    settings_.SkinIndex = index;
    return write({{QLatin1String(kSkin.key), QString::number(index)}});
}

QString SettingsStore::setFeedbackGiven() {
    settings_.FeedbackGiven = true;
    return write({{QLatin1String(kFeedback.key), QStringLiteral("1")}});
}

} // namespace quill
