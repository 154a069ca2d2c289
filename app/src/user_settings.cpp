// SPDX-License-Identifier: MIT
#include "app/user_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <array>
#include <cerrno>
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

} // namespace

bool MakePrivateFolder(const QString& Folder) {
    const QString Clean = QDir::cleanPath(QDir(Folder).absolutePath());
    if (QFileInfo(Clean).isDir()) {
        return true;
    }
    // From the top down, so that each folder made is 0700 from the start, the missing ~/.config included.
    const QStringList Parts = Clean.split(u'/', Qt::SkipEmptyParts);
    QString Step;
    for (const QString& Part : Parts) {
        Step += u'/' + Part;
        const QByteArray Native = QFile::encodeName(Step);
        if (::mkdir(Native.constData(), S_IRWXU) == 0) {
            static_cast<void>(::chmod(Native.constData(), S_IRWXU));
        } else if (errno != EEXIST) {
            return false;
        }
    }
    return QFileInfo(Clean).isDir();
}

void KeepToolkitSettingsAway() {
    // Qt's file dialog keeps its history in QtProject.conf among the user's settings; the program keeps no
    // file the user did not ask for. A path below a file can never be made, so nothing is written there
    // (and nothing read). The program's own settings name their file and are not affected.
    for (const QSettings::Format Format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(Format, QSettings::UserScope, QStringLiteral("/dev/null"));
    }
}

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
    const QFileInfo Info(FPath);
    if (!Info.isFile()) {
        return;
    }
    if (Info.size() > MaxFileSize) {
        FFileRefused = true;
        FReadError =
            QCoreApplication::translate("numvane::TUserSettings",
                                        "the settings file %1 has %2 bytes, more than %3: not read (the defaults are "
                                        "used) and left as it is")
                .arg(FPath)
                .arg(Info.size())
                .arg(MaxFileSize);
        return;
    }
    const QSettings File(FPath, QSettings::IniFormat);
    FKeepTape = ReadBoolean(File, KeepTapeKey).value_or(false);
    FShowItemCount = ReadBoolean(File, ItemCountKey);
    FAppearance = AppearanceOf(File.value(QLatin1String(AppearanceKey)).toString());
}

bool TUserSettings::Write(TSetting Changed) {
    FWriteError.clear();
    FWriteProblem.clear();
    const auto Failed = [&](QString Error, QString Problem) {
        FWriteError = std::move(Error);
        FWriteProblem = std::move(Problem);
        FUnsaved = static_cast<std::uint8_t>(FUnsaved | Bit(Changed));
        return false;
    };
    // QSettings reads the file again before it writes: one grown large meanwhile is refused as at start.
    const QFileInfo Info(FPath);
    if (FFileRefused || (Info.isFile() && Info.size() > MaxFileSize)) {
        FFileRefused = true;
        return Failed(
            QCoreApplication::translate("numvane::TUserSettings",
                                        "the settings file %1 is too large to be changed; the change holds until "
                                        "the program ends")
                .arg(FPath),
            QCoreApplication::translate("numvane::TUserSettings", "settings file too large"));
    }
    const QString Folder = Info.absolutePath();
    if (!MakePrivateFolder(Folder)) {
        return Failed(
            QCoreApplication::translate("numvane::TUserSettings", "cannot make the settings folder %1").arg(Folder),
            QCoreApplication::translate("numvane::TUserSettings", "cannot write"));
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
            return Failed(
                QCoreApplication::translate("numvane::TUserSettings", "cannot write the settings file %1").arg(FPath),
                QCoreApplication::translate("numvane::TUserSettings", "cannot write"));
        }
    }
    QFile::setPermissions(FPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    FUnsaved = 0;
    return true;
}

bool TUserSettings::SetKeepTape(bool Value) {
    if (FKeepTape == Value) {
        return true;
    }
    FKeepTape = Value;
    return Write(TSetting::KeepTape);
}

bool TUserSettings::SetShowItemCount(bool Value) {
    if (FShowItemCount == Value) {
        return true;
    }
    FShowItemCount = Value;
    return Write(TSetting::ItemCount);
}

bool TUserSettings::SetAppearance(TAppearance Value) {
    if (FAppearance == Value) {
        return true;
    }
    FAppearance = Value;
    return Write(TSetting::Appearance);
}

} // namespace numvane
