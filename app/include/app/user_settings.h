// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace numvane {

// How the calculator and the window are coloured.
enum class TAppearance : std::uint8_t {
    Classic,       // the fixed classic light colours, whatever the desktop's palette
    Dark,          // the complete dark colour set
    HighContrast,  // black on white, every text at 7:1 or more, a thick focus frame
    FollowDesktop, // Dark when the desktop's palette is dark, else Classic
};

// The user's choices beyond the main form's description, remembered in one file
// ($XDG_CONFIG_HOME/numvane/numvane.conf). Reading never creates anything: with every setting at its
// default the program keeps no files. The file (0600, in a 0700 folder) is written only when the user
// changes a setting; a write that fails keeps the new value in memory and says why in WriteError().
class TUserSettings {
public:
    // Path empty: DefaultPath().
    explicit TUserSettings(QString Path = {});

    // $XDG_CONFIG_HOME/numvane/numvane.conf, or ~/.config/numvane/numvane.conf.
    static QString DefaultPath();
    QString Path() const { return FPath; }

    // Every printed line is kept across restarts. Off by default.
    bool KeepTape() const { return FKeepTape; }
    bool SetKeepTape(bool Value);
    // The item count on the tape after a total; empty while the user never chose (the form decides).
    std::optional<bool> ShowItemCount() const { return FShowItemCount; }
    bool SetShowItemCount(bool Value);
    TAppearance Appearance() const { return FAppearance; }
    bool SetAppearance(TAppearance Value);

    // Why the last write failed; empty when it worked or nothing was written.
    QString WriteError() const { return FWriteError; }

private:
    void Read();
    // Writes every setting; false with WriteError set when the file could not be written.
    bool Write();

    QString FPath;
    bool FKeepTape = false;
    std::optional<bool> FShowItemCount;
    TAppearance FAppearance = TAppearance::Classic;
    QString FWriteError;
};

// Makes Folder with each of its missing parents 0700, as the base directory rules ask; folders already there
// are left as they are. False when a folder could not be made.
bool MakePrivateFolder(const QString& Folder);

// Points the toolkit's own per-user settings (Qt's file dialog writes its history to QtProject.conf) at a
// place that can never be written, for the rest of the run. Call once, after QApplication is made.
void KeepToolkitSettingsAway();

// The settings' names for an appearance, as written in the file ("Classic", "Dark", "HighContrast",
// "FollowDesktop").
QString AppearanceName(TAppearance Value);
// The appearance of Name; Classic for an unknown name.
TAppearance AppearanceOf(const QString& Name);

} // namespace numvane
