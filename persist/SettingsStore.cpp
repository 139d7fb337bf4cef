#include "persist/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <limits>

namespace quill {

namespace {
const QString kSection = QStringLiteral("Settings");
} // namespace

// clang-format off
const SettingDecl kWindowStates{"Window States", SettingType::States, "0000000000000000000000", 22, '0'};
const SettingDecl kTabStates{"Tab States", SettingType::States, "11111111", 8, '1'};
const SettingDecl kLanguage{"Language", SettingType::Text, "English", 0, {}};
const SettingDecl kSkin{"Skin", SettingType::Integer, "0", 11, {}};
const SettingDecl kFeedback{"Feedback", SettingType::Flag, "0", 1, {}};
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

// The stored value when it is valid, else the declaration's default. A states string that is
// too short keeps its characters and is filled up.
QString SettingsStore::read(const SettingDecl& decl) const {
    const QString def = QString::fromLatin1(decl.def);
    if (!ini_.contains(kSection, QLatin1String(decl.key)))
        return def;
    const QString v = ini_.value(kSection, QLatin1String(decl.key));
    switch (decl.type) {
    case SettingType::States:
        return v.size() >= decl.length ? v : v + QString(decl.length - v.size(), decl.padding);
    case SettingType::Text:
        return v.isEmpty() ? def : v;
    case SettingType::Integer: {
        bool ok = false;
        const int n = v.toInt(&ok);
        return ok && n >= 0 && n <= decl.length ? QString::number(n) : def;
    }
    case SettingType::Flag:
        return v == QLatin1String("1") ? v : QStringLiteral("0");
    }
    return def;
}

QString SettingsStore::open() {
    ini_ = IniFile(file_);
    const QString cannot = QStringLiteral("%1: the settings file cannot be written");
    if (!ini_.readError().isEmpty())
        return ini_.readError();
    if (!ini_.exists()) {
        // The first start: the values an installation writes.
        for (const SettingDecl* decl : kAll)
            ini_.setValue(kSection, QLatin1String(decl->key), QLatin1String(decl->def));
    }
    settings_.WindowStates = read(kWindowStates);
    settings_.TabStates = read(kTabStates);
    settings_.LanguageName = read(kLanguage);
    settings_.SkinIndex = read(kSkin).toInt();
    settings_.FeedbackGiven = read(kFeedback) == QLatin1String("1");
    settings_.StartCount = read(kStarts).toInt() + 1;
    ini_.setValue(kSection, QLatin1String(kStarts.key), QString::number(settings_.StartCount));
    if (!QDir().mkpath(QFileInfo(file_).path()))
        return cannot.arg(file_) + QStringLiteral(" (its folder cannot be created)");
    if (const QString e = ini_.save(); !e.isEmpty())
        return e.startsWith(file_) ? e : cannot.arg(file_) + " (" + e + ")";
    return {};
}

QString SettingsStore::value(const QString& key) const { return ini_.value(kSection, key); }

bool SettingsStore::contains(const QString& key) const { return ini_.contains(kSection, key); }

QString SettingsStore::write(const std::vector<std::pair<QString, QString>>& values) {
    // Written over what the file holds now, not over the copy read at start-up.
    IniFile current(file_);
    if (!current.readError().isEmpty())
        return current.readError();
    for (const auto& [key, value] : values) {
        if (value.isNull())
            current.remove(kSection, key);
        else
            current.setValue(kSection, key, value);
    }
    if (const QString e = current.save(); !e.isEmpty())
        return e;
    ini_ = current;
    return {};
}

QString SettingsStore::setWindowStates(const QString& states) {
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
