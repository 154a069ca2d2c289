// SPDX-License-Identifier: MIT
#pragma once

#include "tape/tape_lines.h"
#include "tape/tape_observer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace numvane {

class TCalcTape;

// The file operations the journal makes, one virtual each, so that a test can fail them as a full,
// read-only or broken disk does. The defaults are the POSIX calls; each returns what that call returns
// and leaves errno set on failure.
class TJournalFiles {
public:
    virtual ~TJournalFiles() = default;
    virtual int Open(const char* Path, int Flags, mode_t Mode);
    virtual ssize_t PWrite(int Fd, const void* Data, std::size_t Size, off_t Offset);
    virtual int FTruncate(int Fd, off_t Size);
    virtual int FDataSync(int Fd);
    virtual int Rename(const char* From, const char* To);
    virtual int MakeFolder(const char* Path, mode_t Mode);

    // The POSIX calls themselves.
    static TJournalFiles& System();
};

// The journal's file, byte by byte. Header: the 8 bytes "NVTAPE", 0x01 (the format's version), LF.
// Then one record per printed line, in the order printed:
//   0xA5 (record mark) | kind (1 entry, 2 total, 3 text, 4 separator) | text length (2 bytes, little
//   endian) | the text | CRC-32C of everything before it in the record (4 bytes, little endian)
// A clear of the tape cuts the file back to its header.
namespace journal_format {
inline constexpr std::string_view Header{"NVTAPE\x01\n", 8};
inline constexpr unsigned char RecordMark = 0xA5;
inline constexpr std::size_t RecordOverhead = 8;
inline constexpr std::size_t MaxText = 0xFFFF;

// Appends the record of one printed line; false (nothing appended) for a text longer than MaxText or a
// Blank kind.
bool AppendRecord(std::string& Out, TTapeLineKind Kind, std::string_view Text);

// What reading a journal's bytes found.
struct TScan {
    // The header was wrong: the file is not a journal (nothing else below is set).
    bool Unreadable = false;
    // The lines of every intact record, oldest first.
    TTapeLines Lines;
    // Where the last intact record ends (the header's end when there is none).
    std::size_t ValidEnd = 0;
    // Bytes skipped between intact records (damaged records), and an unfinished or damaged end.
    std::size_t DamagedBytes = 0;
    std::size_t TornBytes = 0;
};

// Reads Bytes as a journal. An empty text, or a beginning of the header alone (a journal whose first
// write was cut short), is an empty journal. A damaged record is skipped up to the next intact one; an
// end that holds no intact record is torn and left out. Never yields a line that was not printed: each
// record's checksum covers its mark, kind, length and text.
TScan Scan(std::string_view Bytes);
} // namespace journal_format

// Whether the journal keeps the tape now.
enum class TJournalState : std::uint8_t {
    Closed,  // not open: the tape is not being kept, by choice
    Kept,    // every printed line is in the file
    NotKept, // the file could not be written (Problem says why); tried again at the next line or clear
};

// Why the tape is not kept.
enum class TJournalProblem : std::uint8_t { None, DiskFull, ReadOnly, NoFolder, LineTooLong, Failed };

// What opening found in the kept journal.
struct TJournalReport {
    // Lines put back into the tape.
    std::size_t Restored = 0;
    // Bytes of damaged records left out (the lines around them were put back).
    std::size_t DamagedBytes = 0;
    // Bytes of an unfinished last record left out (a crash in the middle of a write).
    std::size_t TornBytes = 0;
    // Why the journal could not be read at all; empty when it could, or when there was none.
    std::string Unreadable;
    // Where the unreadable journal was moved; empty when it was not moved (see Unreadable).
    std::string MovedAside;
};

// The kept tape: a journal of every printed line in Folder (made 0700 when missing; the file 0600),
// appended with plain POSIX calls as each line prints, made durable by Sync, cut back when the tape is
// cleared and rewritten whole (to a temporary file, synced, renamed) when it must be repaired, so that
// it never holds more than its header and the live lines. Faults never stop the calculator: the tape
// goes on in memory, State turns NotKept with the reason, and the next line or clear tries again (from
// the tape itself when the file's state is unknown). Only one journal may write a folder at a time.
class TTapeJournal final : public TTapeObserver {
public:
    static constexpr std::string_view FileName = "tape.journal";

    // Files empty: the POSIX calls. Files must outlive the journal.
    explicit TTapeJournal(std::string Folder, TJournalFiles& Files = TJournalFiles::System());
    ~TTapeJournal() override;
    TTapeJournal(const TTapeJournal&) = delete;
    TTapeJournal& operator=(const TTapeJournal&) = delete;

    // Starts keeping Tape (the journal follows it until Close; Tape must outlive that).
    // With Restore the kept lines are first put back into the tape, without being written again; an
    // unreadable journal is moved aside (to FileName ".unreadable-YYYYMMDD-HHMMSS") and the tape stays as
    // it is. Without Restore the journal is written anew from the tape's printed lines. Opening an open
    // journal closes it first.
    TJournalReport Open(TCalcTape& Tape, bool Restore);
    // Syncs, closes the file and stops following the tape: the journal stays on disk.
    void Close();
    // Closes and deletes the journal (and the folder when that leaves it empty). False, with
    // ProblemDetail set, when the file is still there.
    bool Discard();
    // Makes every line written so far durable (fdatasync); true when nothing is left unsynced.
    bool Sync();

    TJournalState State() const { return FState; }
    TJournalProblem Problem() const { return FProblem; }
    // The failed call with its path and the system's reason; empty while nothing failed.
    const std::string& ProblemDetail() const { return FProblemDetail; }
    // Lines have been written since the last Sync.
    bool Unsynced() const { return FUnsynced; }
    // Called when a write leaves the journal unsynced that was synced (a timer for Sync starts then).
    void SetOnUnsynced(std::function<void()> Event) { FOnUnsynced = std::move(Event); }
    // Called after State or Problem changed.
    void SetOnStateChanged(std::function<void()> Event) { FOnStateChanged = std::move(Event); }

    const std::string& Folder() const { return FFolder; }
    std::string Path() const;

    // TTapeObserver
    void LineAdded(TTapeLineKind Kind, std::string_view Line) override;
    void LinesCleared() override;

private:
    void CloseFile();
    // Writes the records waiting in FPending at the end of the file.
    void Flush();
    // Writes the whole journal anew from the tape's printed lines; true when it worked.
    bool Rewrite();
    // Moves an unreadable journal aside; the new name, or empty with FProblem set.
    std::string MoveAside();
    bool MakeFolder();
    void MarkUnsynced();
    void SetKept();
    void Fail(const char* Operation, const std::string& Path, int Error);
    void SetState(TJournalState State, TJournalProblem Problem);

    std::string FFolder;
    TJournalFiles& FFiles;
    TCalcTape* FTape = nullptr;
    int FFd = -1;
    // Bytes in the file as the journal wrote it (header included); 0 while closed.
    std::uint64_t FSize = 0;
    // Bytes of the live lines' records: the file is compacted when it grows past twice them.
    std::uint64_t FLiveBytes = 0;
    // Records not yet in the file (after a failed write), written before the next ones.
    std::string FPending;
    // The file's contents are not known to match the tape: the next write rewrites it whole.
    bool FNeedsRewrite = false;
    // An unreadable journal still stands where the new one goes.
    bool FAsidePending = false;
    bool FUnsynced = false;
    TJournalState FState = TJournalState::Closed;
    TJournalProblem FProblem = TJournalProblem::None;
    std::string FProblemDetail;
    std::function<void()> FOnUnsynced;
    std::function<void()> FOnStateChanged;
};

// The short reason for a menu: "disk full", "folder read-only", "no data folder", "line too long",
// "cannot write"; empty for None.
std::string_view ProblemText(TJournalProblem Problem);

} // namespace numvane
