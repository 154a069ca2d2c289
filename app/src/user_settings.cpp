// SPDX-License-Identifier: MIT
#include "app/user_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <array>
#include <sys/stat.h>
#include <utility>

namespace numvane {

namespace {

constexpr auto KeepTapeKey = "KeepTape";
constexpr auto ItemCountKey = "ItemCount";
constexpr auto AppearanceKey = "Appearance";

constexpr std::array<std::pair<TAppearance, const char*>, 4> AppearanceNames = {{
    {TAppearance::Classic, "Classic"},
    {TAppearance::Dark, "Dark"},
    {TAppearance::HighContrast, "HighContrast"},
    {TAppearance::FollowDesktop, "FollowDesktop"},
}};

// "true" or "false" as QSettings writes them; anything else counts as never chosen.
std::optional<bool> ReadBoolean(const QSettings& File, const char* Key) {
    const QString Text = File.value(QLatin1String(Key)).toString();
    if (Text == QLatin1String("true")) {
        return true;
    }
    if (Text == QLatin1String("false")) {
        return false;
    }
    return std::nullopt;
}

// Makes Folder and its missing parents private to the user, as the base directory rules ask.
bool MakePrivateFolder(const QString& Folder) {
    if (QFileInfo(Folder).isDir()) {
        return true;
    }
    if (!QDir().mkpath(Folder)) {
        return false;
    }
    return ::chmod(QFile::encodeName(Folder).constData(), 0700) == 0;
}

} // namespace

QString AppearanceName(TAppearance Value) {
    for (const auto& [Appearance, Name] : AppearanceNames) {
        if (Appearance == Value) {
            return QString::fromLatin1(Name);
        }
    }
    return QString::fromLatin1(AppearanceNames[0].second);
}

TAppearance AppearanceOf(const QString& Name) {
    for (const auto& [Appearance, Known] : AppearanceNames) {
        if (Name == QLatin1String(Known)) {
            return Appearance;
        }
    }
    return TAppearance::Classic;
}

TUserSettings::TUserSettings(QString Path) : FPath(Path.isEmpty() ? DefaultPath() : std::move(Path)) {
    Read();
}

QString TUserSettings::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/numvane/numvane.conf");
}

void TUserSettings::Read() {
    // A missing file is every setting at its default; QSettings is not even made for it.
    if (!QFileInfo(FPath).isFile()) {
        return;
    }
    const QSettings File(FPath, QSettings::IniFormat);
    FKeepTape = ReadBoolean(File, KeepTapeKey).value_or(false);
    FShowItemCount = ReadBoolean(File, ItemCountKey);
    FAppearance = AppearanceOf(File.value(QLatin1String(AppearanceKey)).toString());
}

bool TUserSettings::Write() {
    FWriteError.clear();
    const QString Folder = QFileInfo(FPath).absolutePath();
    if (!MakePrivateFolder(Folder)) {
        FWriteError =
            QCoreApplication::translate("numvane::TUserSettings", "cannot make the settings folder %1").arg(Folder);
        return false;
    }
    {
        QSettings File(FPath, QSettings::IniFormat);
        File.setValue(QLatin1String(KeepTapeKey), FKeepTape);
        if (FShowItemCount) {
            File.setValue(QLatin1String(ItemCountKey), *FShowItemCount);
        }
        File.setValue(QLatin1String(AppearanceKey), AppearanceName(FAppearance));
        File.sync();
        if (File.status() != QSettings::NoError) {
            FWriteError =
                QCoreApplication::translate("numvane::TUserSettings", "cannot write the settings file %1").arg(FPath);
            return false;
        }
    }
    QFile::setPermissions(FPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool TUserSettings::SetKeepTape(bool Value) {
    if (FKeepTape == Value) {
        return true;
    }
    FKeepTape = Value;
    return Write();
}

bool TUserSettings::SetShowItemCount(bool Value) {
    if (FShowItemCount == Value) {
        return true;
    }
    FShowItemCount = Value;
    return Write();
}

bool TUserSettings::SetAppearance(TAppearance Value) {
    if (FAppearance == Value) {
        return true;
    }
    FAppearance = Value;
    return Write();
}

} // namespace numvane
