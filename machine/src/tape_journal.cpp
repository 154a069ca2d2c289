// SPDX-License-Identifier: MIT
#include "machine/tape_journal.h"

#include "core/translatable.h"
#include "machine/crc32c.h"
#include "tape/tape.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace numvane {

int TJournalFiles::Open(const char* Path, int Flags, mode_t Mode) {
    return ::open(Path, Flags, Mode);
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
int TJournalFiles::Rename(const char* From, const char* To) {
    return ::rename(From, To);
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

constexpr std::size_t TextAt = 4;

std::uint16_t ReadU16(const char* At) {
    const auto* Bytes = reinterpret_cast<const unsigned char*>(At);
    return static_cast<std::uint16_t>(Bytes[0] | (Bytes[1] << 8));
}

std::uint32_t ReadU32(const char* At) {
    const auto* Bytes = reinterpret_cast<const unsigned char*>(At);
    return static_cast<std::uint32_t>(Bytes[0]) | (static_cast<std::uint32_t>(Bytes[1]) << 8) |
           (static_cast<std::uint32_t>(Bytes[2]) << 16) | (static_cast<std::uint32_t>(Bytes[3]) << 24);
}

bool IsStoredKind(unsigned char Kind) {
    return Kind >= static_cast<unsigned char>(TTapeLineKind::Entry) &&
           Kind <= static_cast<unsigned char>(TTapeLineKind::Separator);
}

// The size of the intact record at At, or 0 when there is none there.
std::size_t RecordAt(std::string_view Bytes, std::size_t At) {
    const std::size_t Left = Bytes.size() - At;
    if (Left < RecordOverhead) {
        return 0;
    }
    const char* Record = Bytes.data() + At;
    if (static_cast<unsigned char>(Record[0]) != RecordMark || !IsStoredKind(static_cast<unsigned char>(Record[1]))) {
        return 0;
    }
    const std::size_t Size = ReadU16(Record + 2) + RecordOverhead;
    if (Size > Left) {
        return 0;
    }
    const std::size_t Checked = Size - 4;
    return Crc32c({Record, Checked}) == ReadU32(Record + Checked) ? Size : 0;
}

// The first intact record at or after From, or Bytes.size() when there is none.
std::size_t NextRecord(std::string_view Bytes, std::size_t From) {
    while (From < Bytes.size()) {
        const void* Mark = std::memchr(Bytes.data() + From, RecordMark, Bytes.size() - From);
        if (Mark == nullptr) {
            break;
        }
        From = static_cast<std::size_t>(static_cast<const char*>(Mark) - Bytes.data());
        if (RecordAt(Bytes, From) != 0) {
            return From;
        }
        ++From;
    }
    return Bytes.size();
}

} // namespace

bool AppendRecord(std::string& Out, TTapeLineKind Kind, std::string_view Text) {
    if (Text.size() > MaxText || !IsStoredKind(static_cast<unsigned char>(Kind))) {
        return false;
    }
    const std::size_t Start = Out.size();
    Out.resize(Start + Text.size() + RecordOverhead);
    char* Record = Out.data() + Start;
    Record[0] = static_cast<char>(RecordMark);
    Record[1] = static_cast<char>(Kind);
    Record[2] = static_cast<char>(Text.size() & 0xFFU);
    Record[3] = static_cast<char>(Text.size() >> 8);
    Text.copy(Record + TextAt, Text.size());
    const std::uint32_t Crc = Crc32c({Record, TextAt + Text.size()});
    char* Tail = Record + TextAt + Text.size();
    for (int Byte = 0; Byte < 4; ++Byte) {
        Tail[Byte] = static_cast<char>((Crc >> (8 * Byte)) & 0xFFU);
    }
    return true;
}

TScan Scan(std::string_view Bytes) {
    TScan Result;
    if (Bytes.size() < Header.size()) {
        Result.Unreadable = !Header.starts_with(Bytes);
        return Result;
    }
    if (!Bytes.starts_with(Header)) {
        Result.Unreadable = true;
        return Result;
    }
    std::size_t At = Header.size();
    Result.ValidEnd = At;
    while (At < Bytes.size()) {
        const std::size_t Size = RecordAt(Bytes, At);
        if (Size == 0) {
            const std::size_t Next = NextRecord(Bytes, At + 1);
            if (Next == Bytes.size()) {
                Result.TornBytes = Bytes.size() - At;
                break;
            }
            Result.DamagedBytes += Next - At;
            At = Next;
            continue;
        }
        const char* Record = Bytes.data() + At;
        Result.Lines.PushBack(std::string_view(Record + TextAt, Size - RecordOverhead),
                              static_cast<TTapeLineKind>(Record[1]));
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

bool Exists(const std::string& Path) {
    struct stat Status {};
    return ::lstat(Path.c_str(), &Status) == 0;
}

// Makes a rename in Folder durable; failures change nothing that matters now.
void SyncFolder(const std::string& Folder) {
    const int Fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd >= 0) {
        static_cast<void>(::fsync(Fd));
        ::close(Fd);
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

TJournalReport TTapeJournal::Open(TCalcTape& Tape, bool Restore) {
    Close();
    FTape = &Tape;
    Tape.AddObserver(*this);
    FPending.clear();
    FAsidePending = false;
    FNeedsRewrite = true;
    // Not kept until a file is written; no problem to tell yet.
    FState = TJournalState::NotKept;
    FProblem = TJournalProblem::None;
    FProblemDetail.clear();

    TJournalReport Report;
    bool Reuse = false;
    std::uint64_t ReuseSize = 0;
    if (Restore) {
        const int Fd = FFiles.Open(Path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0);
        TFileBytes File;
        // No journal, or no folder for one: nothing to put back.
        if (Fd < 0 && errno != ENOENT && errno != ENOTDIR) {
            Report.Unreadable = SystemErrorText(errno);
        } else if (Fd >= 0) {
            const bool Read = File.Read(Fd);
            const int Error = errno;
            ::close(Fd);
            if (!Read) {
                Report.Unreadable = Error == EINVAL ? "not a regular file" : SystemErrorText(Error);
            } else {
                format::TScan Scan = format::Scan(File.Bytes());
                if (Scan.Unreadable) {
                    Report.Unreadable = "not a tape journal";
                } else {
                    Report.Restored = Scan.Lines.size();
                    Report.DamagedBytes = Scan.DamagedBytes;
                    Report.TornBytes = Scan.TornBytes;
                    Tape.RestorePrinted(std::move(Scan.Lines));
                    // A journal whose records run unbroken is kept as it is, a torn end cut off; one
                    // with damage inside is written anew.
                    Reuse = Scan.DamagedBytes == 0 && Scan.ValidEnd >= format::Header.size();
                    ReuseSize = Scan.ValidEnd;
                }
            }
        }
        if (!Report.Unreadable.empty()) {
            FAsidePending = true;
            Report.MovedAside = MoveAside();
        }
    }
    if (Reuse && MakeFolder()) {
        const int Fd = FFiles.Open(Path().c_str(), WriteFlags, FileMode);
        if (Fd >= 0 && (Report.TornBytes == 0 || FFiles.FTruncate(Fd, static_cast<off_t>(ReuseSize)) == 0)) {
            FFd = Fd;
            FSize = ReuseSize;
            FLiveBytes = ReuseSize - format::Header.size();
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
    return Report;
}

std::string TTapeJournal::MoveAside() {
    if (!MakeFolder()) {
        return {};
    }
    const std::string Base = Path() + ".unreadable-" + TimeStamp();
    std::string Target = Base;
    for (int Number = 2; Exists(Target); ++Number) {
        Target = Base + "-";
        AppendDigits(Target, Number, 1);
    }
    if (FFiles.Rename(Path().c_str(), Target.c_str()) != 0) {
        if (errno == ENOENT) {
            FAsidePending = false;
            return {};
        }
        Fail("move aside", Path(), errno);
        return {};
    }
    FAsidePending = false;
    SyncFolder(FFolder);
    return Target;
}

bool TTapeJournal::Rewrite() {
    if (FTape == nullptr) {
        return false;
    }
    if (FAsidePending && MoveAside().empty() && FAsidePending) {
        return false;
    }
    if (!MakeFolder()) {
        return false;
    }
    const std::string Temporary = Path() + ".new";
    const int Fd = FFiles.Open(Temporary.c_str(), WriteFlags | O_CREAT | O_TRUNC, FileMode);
    if (Fd < 0) {
        Fail("write", Temporary, errno);
        return false;
    }
    // Written in blocks as the lines are walked, so that a full disk fails at the first block.
    constexpr std::size_t Block = std::size_t{64} * 1024;
    std::string Buffer(format::Header);
    Buffer.reserve(Block + 2 * format::RecordOverhead);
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
            ::unlink(Temporary.c_str());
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
    if (Ok && FFiles.Rename(Temporary.c_str(), Path().c_str()) != 0) {
        Ok = false;
        Error = errno;
        Failed = "replace";
    }
    if (!Ok) {
        ::close(Fd);
        ::unlink(Temporary.c_str());
        Fail(Failed, Path(), Error);
        return false;
    }
    SyncFolder(FFolder);
    CloseFile();
    FFd = Fd;
    FSize = Written;
    FLiveBytes = Written - format::Header.size();
    FPending.clear();
    FNeedsRewrite = false;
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
        // A record written in part would stand before the next ones: cut it off again. If even that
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
    if (FTape == nullptr) {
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
    if (FTape == nullptr) {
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
    if (FFd >= 0) {
        ::close(FFd);
        FFd = -1;
    }
}

void TTapeJournal::Close() {
    if (FTape == nullptr) {
        return;
    }
    Sync();
    CloseFile();
    FTape->RemoveObserver(*this);
    FTape = nullptr;
    FSize = 0;
    FLiveBytes = 0;
    FPending.clear();
    FUnsynced = false;
    SetState(TJournalState::Closed, TJournalProblem::None);
}

bool TTapeJournal::Discard() {
    Close();
    ::unlink((Path() + ".new").c_str());
    if (::unlink(Path().c_str()) != 0 && errno != ENOENT) {
        FProblemDetail = "cannot delete " + Path() + ": " + SystemErrorText(errno);
        return false;
    }
    // Only an empty folder goes; anything else in it (a journal moved aside) keeps it.
    static_cast<void>(::rmdir(FFolder.c_str()));
    return true;
}

} // namespace numvane
