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

// One setting of the user's.
enum class TSetting : std::uint8_t { KeepTape, ItemCount, Appearance };

// The user's choices beyond the main form's description, remembered in one file
// ($XDG_CONFIG_HOME/numvane/numvane.conf). Reading never creates anything: with every setting at its
// default the program keeps no files. The file (0600, in a 0700 folder) is written only when the user
// changes a setting; a write that fails keeps the new value in memory and says why in WriteError().
// A file larger than MaxFileSize is not read (the defaults hold, ReadError says so) and never written
// over: it is nothing this program wrote, and is left for the user to look at.
class TUserSettings {
public:
    // Three short lines need far less; a larger file would only cost time and memory to read.
    static constexpr qint64 MaxFileSize = qint64{64} * 1024;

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
    // The same in a few words for a menu ("settings file too large", "cannot write").
    QString WriteProblem() const { return FWriteProblem; }
    // The file holds the setting's value as it is now; false after a change whose write failed, until a
    // write works.
    bool Remembered(TSetting Setting) const { return (FUnsaved & Bit(Setting)) == 0; }
    // Why the file was not read (too large); empty when it was read or there was none.
    QString ReadError() const { return FReadError; }

private:
    static std::uint8_t Bit(TSetting Setting) {
        return static_cast<std::uint8_t>(1U << static_cast<unsigned>(Setting));
    }
    void Read();
    // Writes every setting after Changed changed; false with WriteError set when the file could not be
    // written.
    bool Write(TSetting Changed);

    QString FPath;
    bool FKeepTape = false;
    std::optional<bool> FShowItemCount;
    TAppearance FAppearance = TAppearance::Classic;
    QString FWriteError;
    QString FWriteProblem;
    QString FReadError;
    bool FFileRefused = false;
    // The settings whose value the file does not hold, one bit each.
    std::uint8_t FUnsaved = 0;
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
