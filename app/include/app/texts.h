// SPDX-License-Identifier: MIT
#pragma once

// The program's texts for the user that came after its form description, in one place so that they are
// translated together. Captions of the pop-up menu stay in the form description.

namespace numvane::texts {

// The dialogs of the tape's files.
inline constexpr char SaveTapeTitle[] = "Save Tape As";
inline constexpr char PrintTapeTitle[] = "Print Tape";
inline constexpr char TextFilter[] = "Plain text (*.txt)";
inline constexpr char CsvFilter[] = "CSV for spreadsheets (*.csv)";
// The name the save and print dialogs offer; %1 is today's date, 2026-12-14.
inline constexpr char TapeFileName[] = "tape-%1";

// Turning Keep Tape off while a tape is kept.
inline constexpr char StopKeepingTitle[] = "Keep Tape";
inline constexpr char StopKeepingQuestion[] = "Stop keeping the tape and delete the kept tape?";
inline constexpr char StopKeepingDetail[] =
    "The tape on the screen stays until you close the calculator, but it will not come back at the next start.";
inline constexpr char StopKeepingDelete[] = "&Delete Kept Tape";
inline constexpr char StopKeepingKeep[] = "&Go On Keeping";

} // namespace numvane::texts
