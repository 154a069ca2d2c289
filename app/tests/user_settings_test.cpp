// SPDX-License-Identifier: MIT
#include "app/user_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace numvane {
namespace {

// Masking with 0777 keeps only the owner, group and other permission bits. If stat fails, the
// EXPECT reports the path, and the zeroed Info makes the result 0.
mode_t ModeOf(const QString& Path) {
    struct stat Info {};
    EXPECT_EQ(::stat(QFile::encodeName(Path).constData(), &Info), 0) << Path.toStdString();
    return Info.st_mode & 0777;
}

// Reading the defaults creates nothing. Setting a value the setting already has returns true and
// still writes nothing, so the folder tree stays absent.
TEST(UserSettingsTest, DefaultsKeepNoFileUntilTheUserChangesASetting) {
    QTemporaryDir Home;
    const QString Path = Home.path() + QStringLiteral("/config/numvane/numvane.conf");
    TUserSettings Settings(Path);
    EXPECT_FALSE(Settings.KeepTape());
    EXPECT_FALSE(Settings.ShowItemCount().has_value());
    EXPECT_EQ(Settings.Appearance(), TAppearance::Classic);
    // Setting a value it already has is no change either.
    EXPECT_TRUE(Settings.SetKeepTape(false));
    EXPECT_TRUE(Settings.SetAppearance(TAppearance::Classic));
    EXPECT_FALSE(QFileInfo::exists(Home.path() + QStringLiteral("/config")));

    // The first real change creates the file owner-only (0600) inside an owner-only folder (0700).
    ASSERT_TRUE(Settings.SetAppearance(TAppearance::Dark)) << Settings.WriteError().toStdString();
    EXPECT_EQ(ModeOf(Path), 0600u);
    EXPECT_EQ(ModeOf(QFileInfo(Path).absolutePath()), 0700u);
}

TEST(UserSettingsTest, EveryMissingParentOfTheSettingsFolderIsMadePrivate) {
    QTemporaryDir Home;
    // "shared" is set to 0705 so the test can tell a folder that was already there, and is left
    // alone, from the ones the write creates.
    ASSERT_TRUE(QDir().mkpath(Home.path() + QStringLiteral("/shared")));
    ASSERT_TRUE(QFile::setPermissions(Home.path() + QStringLiteral("/shared"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther));
    // A missing ~/.config below a folder that is there: both made 0700, the folder there left as it was.
    TUserSettings Settings(Home.path() + QStringLiteral("/shared/.config/numvane/numvane.conf"));
    ASSERT_TRUE(Settings.SetKeepTape(true)) << Settings.WriteError().toStdString();
    EXPECT_EQ(ModeOf(Home.path() + QStringLiteral("/shared/.config")), 0700u);
    EXPECT_EQ(ModeOf(Home.path() + QStringLiteral("/shared/.config/numvane")), 0700u);
    EXPECT_EQ(ModeOf(Home.path() + QStringLiteral("/shared")), 0705u);
    // MakePrivateFolder also succeeds on a folder that already exists. It fails where a parent is
    // a device file rather than a folder.
    EXPECT_TRUE(MakePrivateFolder(Home.path() + QStringLiteral("/shared/.config")));
    EXPECT_FALSE(MakePrivateFolder(QStringLiteral("/dev/null/numvane")));
}

TEST(UserSettingsTest, TheToolkitKeepsNoSettingsOfItsOwn) {
    // After this call, Qt's own user-scope settings resolve to a path under /dev/null. No folder
    // can be made there, so sync reports AccessError and nothing is stored.
    KeepToolkitSettingsAway();
    // What Qt's file dialog writes its history to (QtProject.conf) goes nowhere.
    QSettings Toolkit(QSettings::UserScope, QStringLiteral("QtProject"));
    EXPECT_TRUE(Toolkit.fileName().startsWith(QStringLiteral("/dev/null/"))) << Toolkit.fileName().toStdString();
    Toolkit.setValue(QStringLiteral("FileDialog/history"), QStringLiteral("/home/someone"));
    Toolkit.sync();
    EXPECT_EQ(Toolkit.status(), QSettings::AccessError);
    // The failed write must not have turned /dev/null into a folder.
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isDir());
    // The program's own settings name their file and are written as before.
    QTemporaryDir Home;
    TUserSettings Settings(Home.path() + QStringLiteral("/numvane.conf"));
    EXPECT_TRUE(Settings.SetAppearance(TAppearance::Dark)) << Settings.WriteError().toStdString();
    // A fresh TUserSettings on the same path reads the value back from the file.
    EXPECT_EQ(TUserSettings(Home.path() + QStringLiteral("/numvane.conf")).Appearance(), TAppearance::Dark);
}

TEST(UserSettingsTest, ChoicesReadBackInANewRun) {
    QTemporaryDir Home;
    const QString Path = Home.path() + QStringLiteral("/numvane.conf");
    {
        TUserSettings Settings(Path);
        ASSERT_TRUE(Settings.SetKeepTape(true));
        ASSERT_TRUE(Settings.SetShowItemCount(false));
        ASSERT_TRUE(Settings.SetAppearance(TAppearance::FollowDesktop));
    }
    const TUserSettings Again(Path);
    EXPECT_TRUE(Again.KeepTape());
    // ShowItemCount is optional: it has no value until set. A stored false therefore reads back as
    // a value, not as unset.
    ASSERT_TRUE(Again.ShowItemCount().has_value());
    EXPECT_FALSE(*Again.ShowItemCount());
    EXPECT_EQ(Again.Appearance(), TAppearance::FollowDesktop);
}

TEST(UserSettingsTest, AFailedWriteKeepsTheChoiceInMemoryAndSaysWhy) {
    QTemporaryDir Home;
    // A file where the settings folder should be: nothing can be written below it.
    QFile Blocker(Home.path() + QStringLiteral("/numvane"));
    ASSERT_TRUE(Blocker.open(QIODevice::WriteOnly));
    Blocker.close();
    TUserSettings Settings(Home.path() + QStringLiteral("/numvane/numvane.conf"));
    // The failed write returns false, but the new value stays in memory. Remembered reports it as
    // not saved, and WriteProblem gives a short reason.
    EXPECT_FALSE(Settings.SetKeepTape(true));
    EXPECT_TRUE(Settings.KeepTape());
    EXPECT_FALSE(Settings.WriteError().isEmpty());
    EXPECT_EQ(Settings.WriteProblem(), QStringLiteral("cannot write"));
    EXPECT_FALSE(Settings.Remembered(TSetting::KeepTape));
    // Once the folder can be made, the next write holds every setting again.
    ASSERT_TRUE(Blocker.remove());
    // Writing a different setting also saves the earlier unsaved KeepTape, as the whole set of
    // settings is written.
    EXPECT_TRUE(Settings.SetAppearance(TAppearance::Dark));
    EXPECT_TRUE(Settings.Remembered(TSetting::KeepTape));
    EXPECT_TRUE(Settings.WriteProblem().isEmpty());
}

// A settings file far larger than settings need costs nothing to start with: not read, the defaults used,
// and never written over, since it is nothing this program wrote.
TEST(UserSettingsTest, ASettingsFileBeyondTheLimitIsNeitherReadNorChanged) {
    QTemporaryDir Home;
    const QString Path = Home.path() + QStringLiteral("/numvane.conf");
    QByteArray Bytes("[General]\nKeepTape=true\nAppearance=Dark\n");
    // MaxFileSize bytes of ';' after the valid lines push the file past the limit by the length of
    // those lines.
    Bytes.append(QByteArray(TUserSettings::MaxFileSize, ';'));
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Bytes);
    File.close();
    TUserSettings Settings(Path);
    // The file says KeepTape=true and Appearance=Dark, yet the defaults are read, because nothing
    // of the file is parsed.
    EXPECT_FALSE(Settings.KeepTape());
    EXPECT_EQ(Settings.Appearance(), TAppearance::Classic);
    EXPECT_TRUE(Settings.ReadError().contains(QStringLiteral("not read"))) << Settings.ReadError().toStdString();
    // The write is refused so the oversized file survives. The choice is still kept in memory, and
    // the final readAll shows the file is byte for byte unchanged.
    EXPECT_FALSE(Settings.SetAppearance(TAppearance::Dark));
    EXPECT_EQ(Settings.Appearance(), TAppearance::Dark);
    EXPECT_FALSE(Settings.Remembered(TSetting::Appearance));
    EXPECT_TRUE(Settings.Remembered(TSetting::KeepTape));
    EXPECT_EQ(Settings.WriteProblem(), QStringLiteral("settings file too large"));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_EQ(File.readAll(), Bytes);
}

TEST(UserSettingsTest, AnUnknownAppearanceReadsAsClassic) {
    QTemporaryDir Home;
    const QString Path = Home.path() + QStringLiteral("/numvane.conf");
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    // Values the parser does not recognise fall back to their defaults: "Purple" reads as Classic
    // and "maybe" as false.
    File.write("[General]\nAppearance=Purple\nKeepTape=maybe\n");
    File.close();
    const TUserSettings Settings(Path);
    EXPECT_EQ(Settings.Appearance(), TAppearance::Classic);
    EXPECT_FALSE(Settings.KeepTape());
}

} // namespace
} // namespace numvane
