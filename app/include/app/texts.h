// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// The program's texts for the user that came after its form description, in one place so that they are
// translated together. Captions of the pop-up menu stay in the form description. Each is marked for the
// catalogues in the main window's context, where it is shown: tr(texts::SaveTapeTitle).

namespace numvane::texts {

// The dialogs of the tape's files.
inline constexpr char SaveTapeTitle[] = QT_TRANSLATE_NOOP("numvane::TF1", "Save Tape As");
inline constexpr char PrintTapeTitle[] = QT_TRANSLATE_NOOP("numvane::TF1", "Print Tape");
inline constexpr char TextFilter[] = QT_TRANSLATE_NOOP("numvane::TF1", "Plain text (*.txt)");
inline constexpr char CsvFilter[] = QT_TRANSLATE_NOOP("numvane::TF1", "CSV for spreadsheets (*.csv)");
// The name the save and print dialogs offer; %1 is today's date, 2026-12-14.
inline constexpr char TapeFileName[] = QT_TRANSLATE_NOOP("numvane::TF1", "tape-%1");

// Turning Keep Tape off while a tape is kept.
inline constexpr char StopKeepingTitle[] = QT_TRANSLATE_NOOP("numvane::TF1", "Keep Tape");
inline constexpr char StopKeepingQuestion[] =
    QT_TRANSLATE_NOOP("numvane::TF1", "Stop keeping the tape and delete the kept tape?");
inline constexpr char StopKeepingDetail[] = QT_TRANSLATE_NOOP(
    "numvane::TF1",
    "The tape on the screen stays until you close the calculator, but it will not come back at the next start.");
inline constexpr char StopKeepingDelete[] = QT_TRANSLATE_NOOP("numvane::TF1", "&Delete Kept Tape");
inline constexpr char StopKeepingKeep[] = QT_TRANSLATE_NOOP("numvane::TF1", "&Go On Keeping");

} // namespace numvane::texts
