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
// and leaves errno set on failure. Files are named inside the journal's folder, opened once (Folder).
class TJournalFiles {
public:
    virtual ~TJournalFiles() = default;
    virtual int OpenAt(int Folder, const char* Name, int Flags, mode_t Mode);
    virtual ssize_t PWrite(int Fd, const void* Data, std::size_t Size, off_t Offset);
    virtual int FTruncate(int Fd, off_t Size);
    virtual int FDataSync(int Fd);
    virtual int RenameAt(int Folder, const char* From, const char* To);
    virtual int MakeFolder(const char* Path, mode_t Mode);

    // The POSIX calls themselves.
    static TJournalFiles& System();
};

// The journal's file, byte by byte. Header: the 6 bytes "NVTAPE", the format's version (2), LF. Then
// one frame per record, in the order written:
//   0xA5 (frame mark) | type | payload length (4 bytes, little endian) | the payload | CRC-32C of
//   everything before it in the frame (4 bytes, little endian)
// Types 1 to 4 are printed lines (entry, total, text, separator), the payload their text. A reader skips
// an intact frame of a type below 0x80 that it does not know; one of 0x80 or above it must understand,
// else the journal is a later version's. A clear of the tape cuts the file back to its header.
// Version 1 (Numvane 0.2.0) had 2-byte lengths and the line types only; it is read and written anew as
// version 2.
namespace journal_format {
inline constexpr std::string_view Header{"NVTAPE\x02\n", 8};
inline constexpr unsigned char Version = 2;
inline constexpr unsigned char FrameMark = 0xA5;
inline constexpr std::size_t FrameOverhead = 10;
inline constexpr std::size_t MaxPayload = 0xFFFFFFFF;
// Frame types from here on must be understood by a reader.
inline constexpr unsigned char MustUnderstand = 0x80;

// Appends a frame of Type; false (nothing appended) for a payload longer than MaxPayload.
bool AppendFrame(std::string& Out, unsigned char Type, std::string_view Payload);
// Appends the frame of one printed line; false (nothing appended) for a Blank kind or a text longer than
// MaxPayload.
bool AppendRecord(std::string& Out, TTapeLineKind Kind, std::string_view Text);

// What reading a journal's bytes found.
struct TScan {
    // Why the bytes are no journal this version can read ("not a tape journal", "made by a later
    // version"); empty when they are one (nothing else below is set then).
    std::string_view Unreadable;
    // The header's version.
    unsigned Version = 0;
    // The lines of every intact frame, oldest first.
    TTapeLines Lines;
    // Where the last intact frame ends (the header's end when there is none).
    std::size_t ValidEnd = 0;
    // Bytes left out between intact frames, and after the last one unless they are its torn end.
    std::size_t DamagedBytes = 0;
    // An unfinished last frame (a write cut short by a crash: a frame that runs past the end of the
    // file, or zeros) left out.
    std::size_t TornBytes = 0;
    // Intact frames of a type this version does not know, skipped.
    std::size_t SkippedFrames = 0;
};

// Reads Bytes as a journal. An empty text, or a beginning of the header alone (a journal whose first
// write was cut short), is an empty journal. After a damaged frame the next intact one is searched for,
// with at most a few times the file's size of checksums in all, so that any file is read in time linear
// in its size; what the search cannot place is damaged. Never yields a line that was not written: each
// frame's checksum covers its mark, type, length and payload.
TScan Scan(std::string_view Bytes);
} // namespace journal_format

// Whether the journal keeps the tape now.
enum class TJournalState : std::uint8_t {
    Closed,  // not open: the tape is not being kept, by choice
    Kept,    // every printed line is in the file
    NotKept, // the tape is kept in memory only (Problem says why); a fault is tried again at the next
             // line or clear, a refusal (InUse, UnsafeFolder, UnsafeFile) only by opening again
};

// Why the tape is not kept.
enum class TJournalProblem : std::uint8_t {
    None,
    DiskFull,
    ReadOnly,
    NoFolder,
    LineTooLong,
    Failed,
    InUse,        // another copy of the program keeps its tape in this folder
    UnsafeFolder, // the folder is a link, another user's, or others may write in it
    UnsafeFile,   // the journal is a link, another user's, or others may read or write it
};

// What opening found in the kept journal.
struct TJournalReport {
    // Lines put back into the tape.
    std::size_t Restored = 0;
    // Bytes of damaged frames left out (the lines around them were put back).
    std::size_t DamagedBytes = 0;
    // Bytes of an unfinished last frame left out (a crash in the middle of a write).
    std::size_t TornBytes = 0;
    // Why the journal could not be read at all; empty when it could, or when there was none.
    std::string Unreadable;
    // Where an unreadable or damaged journal, or one found where a new one was going, was moved; empty
    // when none was moved (a journal that could not be moved is left as it is, and nothing is written).
    std::string MovedAside;
};

// The kept tape: a journal of every printed line in Folder (made 0700 when missing; the file 0600),
// appended with plain POSIX calls as each line prints, made durable by Sync, cut back when the tape is
// cleared and rewritten whole (to a temporary file, synced, renamed) when it must be repaired, so that
// it never holds more than its header and the live lines. Faults never stop the calculator: the tape
// goes on in memory, State turns NotKept with the reason, and the next line or clear tries again (from
// the tape itself when the file's state is unknown).
//
// What it never does: write a folder that is a link, another user's or open to others' writes, or read a
// journal that is a link, another user's or open to others (it refuses and keeps the tape in memory);
// write while another journal holds the folder's lock ("tape.journal.lock", an flock that the kernel
// drops when its holder dies), so two copies of the program, in two sessions say, never write one
// journal; write over a journal it has not read (one that could not be read, lost damaged frames or was
// found where a new one was going is first moved aside, beside it, with a timestamp in its name).
class TTapeJournal final : public TTapeObserver {
public:
    static constexpr std::string_view FileName = "tape.journal";
    static constexpr std::string_view LockName = "tape.journal.lock";

    // Files empty: the POSIX calls. Files must outlive the journal.
    explicit TTapeJournal(std::string Folder, TJournalFiles& Files = TJournalFiles::System());
    ~TTapeJournal() override;
    TTapeJournal(const TTapeJournal&) = delete;
    TTapeJournal& operator=(const TTapeJournal&) = delete;

    // Starts keeping Tape (the journal follows it until Close; Tape must outlive that).
    // With Restore the kept lines are first put back into the tape, without being written again; an
    // unreadable journal is moved aside (to FileName ".unreadable-YYYYMMDD-HHMMSS"), and one that lost
    // damaged frames too (".damaged-…") once its intact lines are back. Without Restore the journal is
    // written anew from the tape's printed lines (a journal found there is moved aside, ".earlier-…").
    // A refusal (another copy holds the lock, an unsafe folder or file) reads and writes nothing. Opening
    // an open journal closes it first.
    TJournalReport Open(TCalcTape& Tape, bool Restore);
    // Syncs, closes the file, lets the lock go and stops following the tape: the journal stays on disk.
    void Close();
    // Closes and deletes the journal, its lock and the folder when that leaves it empty. A journal this
    // one refused to use (another copy's, an unsafe one) is left alone. False, with ProblemDetail set,
    // when the file is still there.
    bool Discard();
    // Makes every line written so far durable (fdatasync); true when nothing is left unsynced.
    bool Sync();

    TJournalState State() const { return FState; }
    TJournalProblem Problem() const { return FProblem; }
    // The failed call or the refusal with its path and the reason; empty while nothing failed.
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
    // Makes and checks the folder and takes the lock, as far as not done yet; true when the journal may
    // write. Else NotKept with the problem set (a refusal sets FRefused).
    bool Claim();
    bool OpenFolder();
    bool TakeLock();
    // Puts back the kept lines; Locked: read under this journal's lock (its content is then known).
    void ReadKept(TJournalReport& Report, bool Locked, bool& Reuse);
    void CloseFile();
    void CloseAll();
    // Writes the frames waiting in FPending at the end of the file.
    void Flush();
    // Writes the whole journal anew from the tape's printed lines; true when it worked.
    bool Rewrite();
    // Moves the journal aside as FAside says; the new name, or empty (FAside then still set when the
    // journal is there and could not be moved).
    std::string MoveAside();
    bool MakeFolder();
    void MarkUnsynced();
    void SetKept();
    void Fail(const char* Operation, const std::string& Path, int Error);
    // The journal will not be used (another copy's lock, an unsafe folder or file) until opened again.
    void Refuse(TJournalProblem Problem, std::string Detail);
    void SetState(TJournalState State, TJournalProblem Problem);

    std::string FFolder;
    TJournalFiles& FFiles;
    TCalcTape* FTape = nullptr;
    int FFolderFd = -1;
    int FLockFd = -1;
    // The lock is this journal's (not just a file it could not lock because the folder is read-only).
    bool FLocked = false;
    int FFd = -1;
    // Bytes in the file as the journal wrote it (header included); 0 while closed.
    std::uint64_t FSize = 0;
    // Bytes of the live lines' frames: the file is compacted when it grows past twice them.
    std::uint64_t FLiveBytes = 0;
    // Frames not yet in the file (after a failed write), written before the next ones.
    std::string FPending;
    // The file's contents are not known to match the tape: the next write rewrites it whole.
    bool FNeedsRewrite = false;
    // What is in the file is known (read under the lock, or written): no need to move it aside.
    bool FKnowsFile = false;
    // Why the journal standing there must be moved aside before a new one takes its place ("unreadable",
    // "damaged", "earlier"); empty when nothing must.
    std::string FAside;
    // Where the last journal moved aside went.
    std::string FMovedTo;
    bool FRefused = false;
    bool FUnsynced = false;
    TJournalState FState = TJournalState::Closed;
    TJournalProblem FProblem = TJournalProblem::None;
    std::string FProblemDetail;
    std::function<void()> FOnUnsynced;
    std::function<void()> FOnStateChanged;
};

// The short reason for a menu: "disk full", "folder read-only", "no data folder", "line too long",
// "cannot write", "in use by another copy", "folder not private", "file not private"; empty for None.
std::string_view ProblemText(TJournalProblem Problem);

} // namespace numvane
