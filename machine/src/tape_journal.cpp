// SPDX-License-Identifier: MIT
#include "machine/tape_journal.h"

#include "core/translatable.h"
#include "machine/crc32c.h"
#include "machine/private_folder.h"
#include "tape/tape.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace numvane {

int TJournalFiles::OpenAt(int Folder, const char* Name, int Flags, mode_t Mode) {
    return ::openat(Folder, Name, Flags, Mode);
}
ssize_t TJournalFiles::PWrite(int Fd, const void* Data, std::size_t Size, off_t Offset) {
    return ::pwrite(Fd, Data, Size, Offset);
}
int TJournalFiles::FTruncate(int Fd, off_t Size) {
    return ::ftruncate(Fd, Size);
}
int TJournalFiles::FDataSync(int Fd) {
    return ::fdatasync(Fd);
}
int TJournalFiles::RenameAt(int Folder, const char* From, const char* To) {
    return ::renameat(Folder, From, Folder, To);
}
int TJournalFiles::MakeFolder(const char* Path, mode_t Mode) {
    return ::mkdir(Path, Mode);
}

TJournalFiles& TJournalFiles::System() {
    static TJournalFiles Files;
    return Files;
}

namespace journal_format {

namespace {

constexpr std::string_view Magic{"NVTAPE"};

std::uint32_t ReadLittle(const char* At, std::size_t Bytes) {
    const auto* Data = reinterpret_cast<const unsigned char*>(At);
    std::uint32_t Value = 0;
    for (std::size_t I = Bytes; I-- > 0;) {
        Value = (Value << 8U) | Data[I];
    }
    return Value;
}

void WriteLittle(char* At, std::uint32_t Value, std::size_t Bytes) {
    for (std::size_t I = 0; I < Bytes; ++I) {
        At[I] = static_cast<char>((Value >> (8 * I)) & 0xFFU);
    }
}

bool IsLineType(unsigned char Type) {
    return Type >= static_cast<unsigned char>(TTapeLineKind::Entry) &&
           Type <= static_cast<unsigned char>(TTapeLineKind::Separator);
}

// How the frames of one version are laid out.
struct TLayout {
    std::size_t LengthBytes;
    // Version 1 knew the line types only, and checked the type before the checksum.
    bool LinesOnly;
    std::size_t PayloadAt() const { return 2 + LengthBytes; }
    std::size_t Overhead() const { return PayloadAt() + 4; }
};

constexpr TLayout LayoutOne{2, true};
constexpr TLayout LayoutTwo{4, false};

// Reads the frames of a journal, searching for the next intact one after damage within a budget of
// checksummed bytes.
class TFrameReader {
public:
    TFrameReader(std::string_view Bytes, TLayout Layout)
        : FBytes(Bytes), FLayout(Layout), FBudget(4 * Bytes.size() + (std::size_t{1} << 20)) {}

    // The size of the intact frame at At, or 0 when there is none there. A frame that fails its checksum
    // costs the budget what was checksummed.
    std::size_t FrameAt(std::size_t At) {
        const std::size_t Size = ClaimedSize(At);
        if (Size == 0 || Size > FBytes.size() - At) {
            return 0;
        }
        const std::size_t Checked = Size - 4;
        if (Crc32c(FBytes.substr(At, Checked)) == ReadLittle(FBytes.data() + At + Checked, 4)) {
            return Size;
        }
        FBudget -= std::min(FBudget, Checked);
        return 0;
    }

    // The first intact frame after From, or the end of the bytes when there is none or the budget ran out
    // (OutOfBudget tells which).
    std::size_t NextFrame(std::size_t From) {
        while (From < FBytes.size() && FBudget > 0) {
            const void* Mark = std::memchr(FBytes.data() + From, FrameMark, FBytes.size() - From);
            if (Mark == nullptr) {
                break;
            }
            From = static_cast<std::size_t>(static_cast<const char*>(Mark) - FBytes.data());
            const std::size_t Size = ClaimedSize(From);
            if (Size != 0 && Size <= FBytes.size() - From && Size - 4 > FBudget) {
                FBudget = 0;
                break;
            }
            if (FrameAt(From) != 0) {
                return From;
            }
            ++From;
        }
        return FBytes.size();
    }

    bool OutOfBudget() const { return FBudget == 0; }

    // Whether the bytes from At to the end are what a write cut short leaves: zeros, or the beginning of a
    // frame that runs past the end of the file.
    bool TornFrom(std::size_t At) const {
        const std::string_view Rest = FBytes.substr(At);
        if (Rest.find_first_not_of('\0') == std::string_view::npos) {
            return true;
        }
        if (static_cast<unsigned char>(Rest[0]) != FrameMark) {
            return false;
        }
        if (Rest.size() < FLayout.PayloadAt()) {
            return true;
        }
        return ClaimedSize(At) > Rest.size();
    }

    unsigned char TypeAt(std::size_t At) const { return static_cast<unsigned char>(FBytes[At + 1]); }
    std::string_view PayloadOf(std::size_t At, std::size_t Size) const {
        return FBytes.substr(At + FLayout.PayloadAt(), Size - FLayout.Overhead());
    }

private:
    // The size of the frame whose header is at At, from its length; 0 when no frame can start there.
    std::size_t ClaimedSize(std::size_t At) const {
        if (FBytes.size() - At < FLayout.PayloadAt() || static_cast<unsigned char>(FBytes[At]) != FrameMark) {
            return 0;
        }
        if (FLayout.LinesOnly && !IsLineType(TypeAt(At))) {
            return 0;
        }
        return std::size_t{ReadLittle(FBytes.data() + At + 2, FLayout.LengthBytes)} + FLayout.Overhead();
    }

    std::string_view FBytes;
    TLayout FLayout;
    std::size_t FBudget;
};

} // namespace

bool AppendFrame(std::string& Out, unsigned char Type, std::string_view Payload) {
    if (Payload.size() > MaxPayload) {
        return false;
    }
    const std::size_t Start = Out.size();
    Out.resize(Start + Payload.size() + FrameOverhead);
    char* Frame = Out.data() + Start;
    Frame[0] = static_cast<char>(FrameMark);
    Frame[1] = static_cast<char>(Type);
    WriteLittle(Frame + 2, static_cast<std::uint32_t>(Payload.size()), 4);
    Payload.copy(Frame + LayoutTwo.PayloadAt(), Payload.size());
    const std::size_t Checked = LayoutTwo.PayloadAt() + Payload.size();
    WriteLittle(Frame + Checked, Crc32c({Frame, Checked}), 4);
    return true;
}

bool AppendRecord(std::string& Out, TTapeLineKind Kind, std::string_view Text) {
    const auto Type = static_cast<unsigned char>(Kind);
    return IsLineType(Type) && AppendFrame(Out, Type, Text);
}

TScan Scan(std::string_view Bytes) {
    TScan Result;
    const std::size_t HeaderBytes = Header.size();
    // A header cut short is an empty journal of the version it names, if it names one.
    const std::string_view Head = Bytes.substr(0, HeaderBytes);
    if (!Magic.starts_with(Head.substr(0, Magic.size()))) {
        Result.Unreadable = "not a tape journal";
        return Result;
    }
    if (Head.size() > Magic.size()) {
        Result.Version = static_cast<unsigned char>(Head[Magic.size()]);
        if (Result.Version == 0 || (Head.size() == HeaderBytes && Head.back() != '\n')) {
            Result.Unreadable = "not a tape journal";
            return Result;
        }
        if (Result.Version > Version) {
            Result.Unreadable = "made by a later version";
            return Result;
        }
    }
    if (Bytes.size() <= HeaderBytes) {
        return Result;
    }
    TFrameReader Reader(Bytes, Result.Version == 1 ? LayoutOne : LayoutTwo);
    std::size_t At = HeaderBytes;
    Result.ValidEnd = At;
    while (At < Bytes.size()) {
        const std::size_t Size = Reader.FrameAt(At);
        if (Size == 0) {
            const std::size_t Next = Reader.NextFrame(At + 1);
            if (Next == Bytes.size()) {
                if (!Reader.OutOfBudget() && Reader.TornFrom(At)) {
                    Result.TornBytes = Bytes.size() - At;
                } else {
                    Result.DamagedBytes += Bytes.size() - At;
                }
                break;
            }
            Result.DamagedBytes += Next - At;
            At = Next;
            continue;
        }
        const unsigned char Type = Reader.TypeAt(At);
        if (IsLineType(Type)) {
            Result.Lines.PushBack(Reader.PayloadOf(At, Size), static_cast<TTapeLineKind>(Type));
        } else if (Type >= MustUnderstand) {
            TScan Later;
            Later.Version = Result.Version;
            Later.Unreadable = "made by a later version";
            return Later;
        } else {
            ++Result.SkippedFrames;
        }
        At += Size;
        Result.ValidEnd = At;
    }
    return Result;
}

} // namespace journal_format

namespace {

namespace format = journal_format;

constexpr int WriteFlags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW;
constexpr mode_t FileMode = 0600;
constexpr mode_t FolderMode = 0700;

std::string SystemErrorText(int Error) {
    std::array<char, 256> Buffer{};
    // The GNU strerror_r returns the text, which need not be in Buffer.
    return ::strerror_r(Error, Buffer.data(), Buffer.size());
}

TJournalProblem ProblemOf(int Error) {
    switch (Error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return TJournalProblem::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return TJournalProblem::ReadOnly;
    case ENOENT:
    case ENOTDIR:
        return TJournalProblem::NoFolder;
    default:
        return TJournalProblem::Failed;
    }
}

// Writes all of Data at Offset; false with errno set when a write fails.
bool WriteAll(TJournalFiles& Files, int Fd, std::string_view Data, std::uint64_t Offset) {
    while (!Data.empty()) {
        const ssize_t Written = Files.PWrite(Fd, Data.data(), Data.size(), static_cast<off_t>(Offset));
        if (Written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (Written == 0) {
            errno = ENOSPC;
            return false;
        }
        Data.remove_prefix(static_cast<std::size_t>(Written));
        Offset += static_cast<std::uint64_t>(Written);
    }
    return true;
}

// A regular file's bytes. A short file is read into memory; a long one is mapped (the page cache's own
// pages, neither cleared nor copied).
class TFileBytes {
public:
    TFileBytes() = default;
    TFileBytes(const TFileBytes&) = delete;
    TFileBytes& operator=(const TFileBytes&) = delete;
    ~TFileBytes() {
        if (FMapped != nullptr) {
            ::munmap(FMapped, FSize);
        }
    }

    // False with errno set when Fd cannot be read (EINVAL: not a regular file).
    bool Read(int Fd) {
        struct stat Status {};
        if (::fstat(Fd, &Status) != 0) {
            return false;
        }
        if (!S_ISREG(Status.st_mode)) {
            errno = EINVAL;
            return false;
        }
        const auto Size = static_cast<std::size_t>(Status.st_size);
        if (Size >= MapFrom) {
            void* Data = ::mmap(nullptr, Size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, Fd, 0);
            if (Data != MAP_FAILED) {
                FMapped = Data;
                FSize = Size;
                return true;
            }
        }
        FBuffer.resize(Size);
        std::size_t Done = 0;
        while (Done < Size) {
            const ssize_t Got = ::read(Fd, FBuffer.data() + Done, Size - Done);
            if (Got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return false;
            }
            if (Got == 0) {
                // Shorter than it said (it shrank meanwhile): what was read is the file.
                break;
            }
            Done += static_cast<std::size_t>(Got);
        }
        FBuffer.resize(Done);
        return true;
    }
    std::string_view Bytes() const {
        return FMapped != nullptr ? std::string_view(static_cast<const char*>(FMapped), FSize) : FBuffer;
    }

private:
    static constexpr std::size_t MapFrom = 1 << 20;
    std::string FBuffer;
    void* FMapped = nullptr;
    std::size_t FSize = 0;
};

// Two digits of Value, zero-padded, appended to Out.
void AppendDigits(std::string& Out, int Value, int Width) {
    std::array<char, 12> Digits{};
    const auto [End, Error] = std::to_chars(Digits.data(), Digits.data() + Digits.size(), Value);
    static_cast<void>(Error);
    const auto Count = static_cast<int>(End - Digits.data());
    Out.append(static_cast<std::size_t>(Width > Count ? Width - Count : 0), '0');
    Out.append(Digits.data(), End);
}

// "YYYYMMDD-HHMMSS" of the local time now.
std::string TimeStamp() {
    const std::time_t Now = std::time(nullptr);
    std::tm Local{};
    ::localtime_r(&Now, &Local);
    std::string Stamp;
    AppendDigits(Stamp, Local.tm_year + 1900, 4);
    AppendDigits(Stamp, Local.tm_mon + 1, 2);
    AppendDigits(Stamp, Local.tm_mday, 2);
    Stamp += '-';
    AppendDigits(Stamp, Local.tm_hour, 2);
    AppendDigits(Stamp, Local.tm_min, 2);
    AppendDigits(Stamp, Local.tm_sec, 2);
    return Stamp;
}

bool ExistsAt(int Folder, const std::string& Name) {
    struct stat Status {};
    return ::fstatat(Folder, Name.c_str(), &Status, AT_SYMLINK_NOFOLLOW) == 0;
}

// Makes a rename in the folder durable; failures change nothing that matters now.
void SyncFolder(int Folder) {
    static_cast<void>(::fsync(Folder));
}

void CloseDescriptor(int& Fd) {
    if (Fd >= 0) {
        // Linux releases the descriptor even when close is interrupted, so it is never retried.
        static_cast<void>(::close(Fd));
        Fd = -1;
    }
}

} // namespace

std::string_view ProblemText(TJournalProblem Problem) {
    switch (Problem) {
    case TJournalProblem::None:
        return {};
    case TJournalProblem::DiskFull:
        return Translatable("numvane::TKeptTape", "disk full");
    case TJournalProblem::ReadOnly:
        return Translatable("numvane::TKeptTape", "folder read-only");
    case TJournalProblem::NoFolder:
        return Translatable("numvane::TKeptTape", "no data folder");
    case TJournalProblem::LineTooLong:
        return Translatable("numvane::TKeptTape", "line too long");
    case TJournalProblem::InUse:
        return Translatable("numvane::TKeptTape", "in use by another copy");
    case TJournalProblem::UnsafeFolder:
        return Translatable("numvane::TKeptTape", "folder not private");
    case TJournalProblem::UnsafeFile:
        return Translatable("numvane::TKeptTape", "file not private");
    case TJournalProblem::Failed:
        break;
    }
    return Translatable("numvane::TKeptTape", "cannot write");
}

TTapeJournal::TTapeJournal(std::string Folder, TJournalFiles& Files) : FFolder(std::move(Folder)), FFiles(Files) {}

TTapeJournal::~TTapeJournal() {
    Close();
}

std::string TTapeJournal::Path() const {
    return FFolder + "/" + std::string(FileName);
}

void TTapeJournal::SetState(TJournalState State, TJournalProblem Problem) {
    if (State == FState && Problem == FProblem) {
        return;
    }
    FState = State;
    FProblem = Problem;
    if (Problem == TJournalProblem::None) {
        FProblemDetail.clear();
    }
    if (FOnStateChanged) {
        FOnStateChanged();
    }
}

void TTapeJournal::SetKept() {
    SetState(TJournalState::Kept, TJournalProblem::None);
}

void TTapeJournal::Fail(const char* Operation, const std::string& Path, int Error) {
    FProblemDetail = std::string("cannot ") + Operation + " " + Path + ": " + SystemErrorText(Error);
    SetState(TJournalState::NotKept, ProblemOf(Error));
}

void TTapeJournal::Refuse(TJournalProblem Problem, std::string Detail) {
    CloseAll();
    FRefused = true;
    FPending.clear();
    FProblemDetail = std::move(Detail);
    SetState(TJournalState::NotKept, Problem);
}

void TTapeJournal::MarkUnsynced() {
    if (!FUnsynced) {
        FUnsynced = true;
        if (FOnUnsynced) {
            FOnUnsynced();
        }
    }
}

bool TTapeJournal::MakeFolder() {
    // Each missing folder on the way is made private, as the base directory rules ask.
    for (std::size_t Slash = FFolder.find('/', 1);; Slash = FFolder.find('/', Slash + 1)) {
        const std::string Part = FFolder.substr(0, Slash);
        if (FFiles.MakeFolder(Part.c_str(), FolderMode) != 0 && errno != EEXIST) {
            Fail("make the folder", Part, errno);
            return false;
        }
        if (Slash == std::string::npos) {
            return true;
        }
    }
}

bool TTapeJournal::OpenFolder() {
    // Opened once and checked through its descriptor: every file below is named relative to it, so the
    // folder checked is the folder written, whatever happens to its path meanwhile.
    const int Fd = ::open(FFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (Fd < 0) {
        const int Error = errno;
        if (Error == ENOENT || Error == EACCES) {
            Fail("open the folder", FFolder, Error);
            return false;
        }
        // A link or something else in the folder's place: say what stands there.
        std::string Problem = FolderProblem(FFolder, ::geteuid(), TFolderRule::NotShared);
        Refuse(TJournalProblem::UnsafeFolder, Problem.empty() ? FFolder + ": " + SystemErrorText(Error) : Problem);
        return false;
    }
    struct stat Status {};
    std::string Problem = ::fstat(Fd, &Status) != 0
                              ? FFolder + ": " + SystemErrorText(errno)
                              : FolderProblem(FFolder, Status, ::geteuid(), TFolderRule::NotShared);
    if (!Problem.empty()) {
        ::close(Fd);
        Refuse(TJournalProblem::UnsafeFolder, std::move(Problem));
        return false;
    }
    FFolderFd = Fd;
    return true;
}

bool TTapeJournal::TakeLock() {
    const std::string LockFile(LockName);
    const std::string LockPath = FFolder + "/" + LockFile;
    // The lock file may be deleted and made again by another copy between our open and our lock: the lock
    // counts only on the file that stands at the name once it is held.
    for (int Attempt = 0; Attempt < 8; ++Attempt) {
        int Fd = FFiles.OpenAt(FFolderFd, LockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, FileMode);
        int Error = errno;
        if (Fd < 0 && (Error == EACCES || Error == EROFS || Error == EPERM)) {
            // A folder that cannot be written: an existing lock file still locks for reading.
            Fd = FFiles.OpenAt(FFolderFd, LockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0);
            Error = Fd < 0 && errno != ENOENT ? errno : Error;
        }
        if (Fd < 0) {
            if (Error == ELOOP) {
                Refuse(TJournalProblem::UnsafeFile, LockPath + " is a symbolic link");
            } else {
                Fail("write", LockPath, Error);
            }
            return false;
        }
        struct stat Held {};
        struct stat Named {};
        std::string Problem = ::fstat(Fd, &Held) != 0 ? LockPath + ": " + SystemErrorText(errno)
                                                      : PrivateFileProblem(LockPath, Held, ::geteuid());
        if (!Problem.empty()) {
            ::close(Fd);
            Refuse(TJournalProblem::UnsafeFile, std::move(Problem));
            return false;
        }
        if (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
            Error = errno;
            ::close(Fd);
            if (Error == EWOULDBLOCK) {
                Refuse(TJournalProblem::InUse, Path() + " is kept by another copy of the program");
            } else {
                Fail("lock", LockPath, Error);
            }
            return false;
        }
        if (::fstatat(FFolderFd, LockFile.c_str(), &Named, AT_SYMLINK_NOFOLLOW) == 0 && Named.st_dev == Held.st_dev &&
            Named.st_ino == Held.st_ino) {
            FLockFd = Fd;
            FLocked = true;
            return true;
        }
        ::close(Fd);
    }
    Fail("lock", LockPath, EAGAIN);
    return false;
}

bool TTapeJournal::Claim() {
    if (FRefused) {
        return false;
    }
    if (FFolderFd < 0 && !(MakeFolder() && OpenFolder())) {
        return false;
    }
    return FLocked || TakeLock();
}

void TTapeJournal::ReadKept(TJournalReport& Report, bool Locked, bool& Reuse) {
    const std::string Name(FileName);
    const int Fd = FFiles.OpenAt(FFolderFd, Name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0);
    if (Fd < 0) {
        const int Error = errno;
        if (Error == ENOENT) {
            // Nothing kept yet.
            FKnowsFile = Locked;
        } else if (Error == ELOOP) {
            Refuse(TJournalProblem::UnsafeFile, Path() + " is a symbolic link");
        } else {
            Report.Unreadable = SystemErrorText(Error);
        }
        return;
    }
    struct stat Status {};
    if (::fstat(Fd, &Status) == 0 && S_ISREG(Status.st_mode)) {
        // Another user's lines, or lines others could have written, are never shown as the user's own.
        std::string Problem = PrivateFileProblem(Path(), Status, ::geteuid());
        if (!Problem.empty()) {
            ::close(Fd);
            Refuse(TJournalProblem::UnsafeFile, std::move(Problem));
            return;
        }
    }
    TFileBytes File;
    const bool Read = File.Read(Fd);
    const int Error = errno;
    ::close(Fd);
    if (!Read) {
        Report.Unreadable = Error == EINVAL ? "not a regular file" : SystemErrorText(Error);
        return;
    }
    format::TScan Scan = format::Scan(File.Bytes());
    if (!Scan.Unreadable.empty()) {
        Report.Unreadable = Scan.Unreadable;
        return;
    }
    Report.Restored = Scan.Lines.size();
    Report.DamagedBytes = Scan.DamagedBytes;
    Report.TornBytes = Scan.TornBytes;
    FTape->RestorePrinted(std::move(Scan.Lines));
    FKnowsFile = Locked;
    if (Scan.DamagedBytes != 0) {
        // What was lost stays on disk, beside the journal written anew from the lines put back.
        FAside = "damaged";
    }
    // A journal of this version whose frames run unbroken is kept as it is, a torn end cut off.
    Reuse =
        Locked && Scan.DamagedBytes == 0 && Scan.Version == format::Version && Scan.ValidEnd >= format::Header.size();
    if (Reuse) {
        FSize = Scan.ValidEnd;
    }
}

TJournalReport TTapeJournal::Open(TCalcTape& Tape, bool Restore) {
    Close();
    FTape = &Tape;
    Tape.AddObserver(*this);
    FPending.clear();
    FAside.clear();
    FMovedTo.clear();
    FKnowsFile = false;
    FRefused = false;
    FNeedsRewrite = true;
    // Not kept until a file is written; no problem to tell yet.
    FState = TJournalState::NotKept;
    FProblem = TJournalProblem::None;
    FProblemDetail.clear();

    TJournalReport Report;
    const bool Claimed = Claim();
    if (FRefused) {
        return Report;
    }
    bool Reuse = false;
    // Without the lock (a folder that cannot be written) the kept lines are still put back.
    if (Restore && FFolderFd >= 0) {
        ReadKept(Report, Claimed, Reuse);
        if (FRefused) {
            return Report;
        }
        if (!Report.Unreadable.empty()) {
            FAside = "unreadable";
        }
    }
    if (!Claimed) {
        return Report;
    }
    if (!FAside.empty()) {
        Report.MovedAside = MoveAside();
        Reuse = false;
    }
    if (Reuse) {
        const std::string Name(FileName);
        const int Fd = FFiles.OpenAt(FFolderFd, Name.c_str(), WriteFlags, FileMode);
        if (Fd >= 0 && (Report.TornBytes == 0 || FFiles.FTruncate(Fd, static_cast<off_t>(FSize)) == 0)) {
            FFd = Fd;
            FLiveBytes = FSize - format::Header.size();
            FNeedsRewrite = false;
            if (Report.TornBytes != 0) {
                MarkUnsynced();
            }
            SetKept();
            return Report;
        }
        if (Fd >= 0) {
            ::close(Fd);
        }
    }
    Rewrite();
    if (Report.MovedAside.empty()) {
        // A journal found where the new one went.
        Report.MovedAside = FMovedTo;
    }
    return Report;
}

std::string TTapeJournal::MoveAside() {
    const std::string Name(FileName);
    const std::string Base = Name + "." + FAside + "-" + TimeStamp();
    std::string Target = Base;
    for (int Number = 2; ExistsAt(FFolderFd, Target); ++Number) {
        Target = Base + "-";
        AppendDigits(Target, Number, 1);
    }
    if (FFiles.RenameAt(FFolderFd, Name.c_str(), Target.c_str()) != 0) {
        if (errno == ENOENT) {
            FAside.clear();
            return {};
        }
        Fail("move aside", Path(), errno);
        return {};
    }
    FAside.clear();
    SyncFolder(FFolderFd);
    FMovedTo = FFolder + "/" + Target;
    return FMovedTo;
}

bool TTapeJournal::Rewrite() {
    if (FTape == nullptr || !Claim()) {
        return false;
    }
    const std::string Name(FileName);
    if (FAside.empty() && !FKnowsFile && ExistsAt(FFolderFd, Name)) {
        // A journal this one never read: it is not ours to replace.
        FAside = "earlier";
    }
    if (!FAside.empty() && (MoveAside(), !FAside.empty())) {
        return false;
    }
    const std::string Temporary = Name + ".new";
    const std::string TemporaryPath = FFolder + "/" + Temporary;
    static_cast<void>(::unlinkat(FFolderFd, Temporary.c_str(), 0));
    const int Fd = FFiles.OpenAt(FFolderFd, Temporary.c_str(), WriteFlags | O_CREAT | O_EXCL, FileMode);
    if (Fd < 0) {
        Fail("write", TemporaryPath, errno);
        return false;
    }
    // Written in blocks as the lines are walked, so that a full disk fails at the first block.
    constexpr std::size_t Block = std::size_t{64} * 1024;
    std::string Buffer(format::Header);
    Buffer.reserve(Block + 2 * format::FrameOverhead);
    std::uint64_t Written = 0;
    bool Ok = true;
    int Error = 0;
    const char* Failed = "write";
    const TTapeLines& Lines = FTape->Lines();
    for (std::size_t Index = 0; Ok && Index < Lines.size(); ++Index) {
        const TTapeLineKind Kind = Lines.Kind(Index);
        if (Kind == TTapeLineKind::Blank) {
            continue;
        }
        if (!format::AppendRecord(Buffer, Kind, Lines[Index])) {
            ::close(Fd);
            ::unlinkat(FFolderFd, Temporary.c_str(), 0);
            FProblemDetail = "a line of the tape is too long to keep";
            SetState(TJournalState::NotKept, TJournalProblem::LineTooLong);
            return false;
        }
        if (Buffer.size() >= Block) {
            Ok = WriteAll(FFiles, Fd, Buffer, Written);
            Error = errno;
            Written += Buffer.size();
            Buffer.clear();
        }
    }
    if (Ok && !Buffer.empty()) {
        Ok = WriteAll(FFiles, Fd, Buffer, Written);
        Error = errno;
        Written += Buffer.size();
    }
    if (Ok && FFiles.FDataSync(Fd) != 0) {
        Ok = false;
        Error = errno;
        Failed = "sync";
    }
    if (Ok && FFiles.RenameAt(FFolderFd, Temporary.c_str(), Name.c_str()) != 0) {
        Ok = false;
        Error = errno;
        Failed = "replace";
    }
    if (!Ok) {
        ::close(Fd);
        ::unlinkat(FFolderFd, Temporary.c_str(), 0);
        Fail(Failed, Path(), Error);
        return false;
    }
    SyncFolder(FFolderFd);
    CloseFile();
    FFd = Fd;
    FSize = Written;
    FLiveBytes = Written - format::Header.size();
    FPending.clear();
    FNeedsRewrite = false;
    FKnowsFile = true;
    FUnsynced = false;
    SetKept();
    return true;
}

void TTapeJournal::Flush() {
    if (FNeedsRewrite || FFd < 0) {
        FNeedsRewrite = true;
        Rewrite();
        return;
    }
    if (!WriteAll(FFiles, FFd, FPending, FSize)) {
        const int Error = errno;
        // A frame written in part would stand before the next ones: cut it off again. If even that
        // fails the retry writes over it from the same place.
        static_cast<void>(FFiles.FTruncate(FFd, static_cast<off_t>(FSize)));
        Fail("write", Path(), Error);
        return;
    }
    FSize += FPending.size();
    FPending.clear();
    MarkUnsynced();
    SetKept();
    // The file holds the live lines and nothing else in normal use; a file grown past twice that
    // (lines skipped at a repair, say) is written anew.
    if (FSize > 2 * (FLiveBytes + format::Header.size())) {
        Rewrite();
    }
}

void TTapeJournal::LineAdded(TTapeLineKind Kind, std::string_view Line) {
    if (FTape == nullptr || FRefused) {
        return;
    }
    const std::size_t Before = FPending.size();
    if (!format::AppendRecord(FPending, Kind, Line)) {
        if (Kind == TTapeLineKind::Blank) {
            return;
        }
        FProblemDetail = "a line of the tape is too long to keep";
        FNeedsRewrite = true;
        SetState(TJournalState::NotKept, TJournalProblem::LineTooLong);
        return;
    }
    FLiveBytes += FPending.size() - Before;
    Flush();
}

void TTapeJournal::LinesCleared() {
    if (FTape == nullptr || FRefused) {
        return;
    }
    FPending.clear();
    FLiveBytes = 0;
    if (FNeedsRewrite || FFd < 0) {
        FNeedsRewrite = true;
        Rewrite();
        return;
    }
    const auto HeaderSize = static_cast<off_t>(format::Header.size());
    if (FFiles.FTruncate(FFd, HeaderSize) != 0) {
        FNeedsRewrite = true;
        Fail("cut back", Path(), errno);
        return;
    }
    FSize = format::Header.size();
    MarkUnsynced();
    SetKept();
}

bool TTapeJournal::Sync() {
    if (FFd < 0 || !FUnsynced) {
        return !FUnsynced;
    }
    if (FFiles.FDataSync(FFd) != 0) {
        // What the file holds after a failed sync is not known: write it anew at the next line.
        FNeedsRewrite = true;
        Fail("sync", Path(), errno);
        return false;
    }
    FUnsynced = false;
    return true;
}

void TTapeJournal::CloseFile() {
    CloseDescriptor(FFd);
}

void TTapeJournal::CloseAll() {
    CloseFile();
    if (FLocked) {
        // Deleted while held, so that the folder keeps nothing but the journal: a copy that opened the file
        // meanwhile finds the name gone once it has the lock, and makes a new one.
        static_cast<void>(::unlinkat(FFolderFd, std::string(LockName).c_str(), 0));
    }
    // Closing the lock's descriptor lets the lock go.
    CloseDescriptor(FLockFd);
    FLocked = false;
    CloseDescriptor(FFolderFd);
}

void TTapeJournal::Close() {
    Sync();
    CloseAll();
    if (FTape != nullptr) {
        FTape->RemoveObserver(*this);
        FTape = nullptr;
    }
    FSize = 0;
    FLiveBytes = 0;
    FPending.clear();
    FUnsynced = false;
    FRefused = false;
    SetState(TJournalState::Closed, TJournalProblem::None);
}

bool TTapeJournal::Discard() {
    const bool WasRefused = FRefused;
    Close();
    // Deleting takes the lock as writing does, without telling of the states passed on the way. Only a
    // journal held under this one's lock is deleted: another copy's, or one refused as unsafe, stays.
    std::function<void()> Told = std::exchange(FOnStateChanged, {});
    const bool Ours = !WasRefused && OpenFolder() && TakeLock();
    bool Deleted = Ours || WasRefused || FRefused || FProblem == TJournalProblem::NoFolder;
    if (Ours) {
        const std::string Name(FileName);
        static_cast<void>(::unlinkat(FFolderFd, (Name + ".new").c_str(), 0));
        if (::unlinkat(FFolderFd, Name.c_str(), 0) != 0 && errno != ENOENT) {
            Fail("delete", Path(), errno);
            Deleted = false;
        }
    }
    std::string Detail = Deleted ? std::string() : FProblemDetail;
    CloseAll();
    FRefused = false;
    FState = TJournalState::Closed;
    FProblem = TJournalProblem::None;
    FProblemDetail = std::move(Detail);
    FOnStateChanged = std::move(Told);
    if (Ours) {
        // Only an empty folder goes; anything else in it (a journal moved aside) keeps it.
        static_cast<void>(::rmdir(FFolder.c_str()));
    }
    return Deleted;
}

} // namespace numvane
