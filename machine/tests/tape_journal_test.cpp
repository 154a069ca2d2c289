// SPDX-License-Identifier: MIT
#include "machine/calculator_machine.h"
#include "machine/clipboard.h"
#include "machine/crc32c.h"
#include "machine/headless_host.h"
#include "machine/tape_journal.h"
#include "testing/machine_setup.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace numvane {
namespace {

namespace fs = std::filesystem;

struct TPrinted {
    TTapeLineKind Kind;
    std::string Text;
    // The defaulted comparison lets vectors of printed lines be compared whole.
    bool operator==(const TPrinted&) const = default;
};

// Everything a tape printed, in order, as the tape told it.
class TPrintRecorder final : public TTapeObserver {
public:
    std::vector<TPrinted> Lines;
    void LineAdded(TTapeLineKind Kind, std::string_view Line) override { Lines.push_back({Kind, std::string(Line)}); }
    void LinesCleared() override { Lines.clear(); }
};

// A machine as the program runs it: tape shown at 20 characters.
struct TRunningMachine {
    THeadlessHost Host;
    TMemoryClipboard Clipboard;
    // Host and Clipboard are declared first, so they exist when the machine is built.
    TCalculatorMachine Machine{Host, Clipboard};

    TRunningMachine() { test::StartWithTape(Machine); }
    void TypeAll(std::u32string_view Text) { test::TypeAll(Machine, Text); }
    // The printed lines of the tape, oldest first.
    std::vector<TPrinted> Printed() {
        std::vector<TPrinted> Result;
        const TTapeLines& Lines = Machine.Tape().Lines();
        for (std::size_t I = 0; I < Lines.size(); ++I) {
            // Blank paper has kind Blank and is left out, so only what was printed is compared.
            if (Lines.Kind(I) != TTapeLineKind::Blank) {
                Result.push_back({Lines.Kind(I), std::string(Lines[I])});
            }
        }
        return Result;
    }
};

// File operations that fail on demand, as a full or read-only disk does.
class TFaultyFiles final : public TJournalFiles {
public:
    // errno that opening a file for writing fails with; 0 lets it work.
    int OpenError = 0;
    // errno that MakeFolder fails with; 0 lets it work.
    int FolderError = 0;
    // errno that FDataSync fails with; 0 lets it work.
    int SyncError = 0;
    // Bytes the disk still takes; a write past them is cut short, then fails with ENOSPC.
    std::uint64_t Room = UINT64_MAX;

    int Open(const char* Path, int Flags, mode_t Mode) override {
        // Only opens for writing fail, so an existing journal can still be read while writing is
        // refused.
        if (OpenError != 0 && (Flags & O_ACCMODE) != O_RDONLY) {
            errno = OpenError;
            return -1;
        }
        return TJournalFiles::Open(Path, Flags, Mode);
    }
    ssize_t PWrite(int Fd, const void* Data, std::size_t Size, off_t Offset) override {
        if (Room == 0) {
            errno = ENOSPC;
            return -1;
        }
        // A write is cut to the room left: with Room 10 and a 28-byte record, 10 bytes reach the
        // file and Room becomes 0, so the next write fails with ENOSPC.
        const std::size_t Taken = Size < Room ? Size : static_cast<std::size_t>(Room);
        // UINT64_MAX means no limit and is never counted down.
        if (Room != UINT64_MAX) {
            Room -= Taken;
        }
        return TJournalFiles::PWrite(Fd, Data, Taken, Offset);
    }
    int FDataSync(int Fd) override {
        if (SyncError != 0) {
            errno = SyncError;
            return -1;
        }
        return TJournalFiles::FDataSync(Fd);
    }
    int MakeFolder(const char* Path, mode_t Mode) override {
        if (FolderError != 0) {
            errno = FolderError;
            return -1;
        }
        return TJournalFiles::MakeFolder(Path, Mode);
    }
};

std::string ReadBytes(const fs::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& Path, std::string_view Bytes) {
    // trunc replaces any earlier content, so writing a cut copy really shortens the file.
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

class TapeJournal : public ::testing::Test {
protected:
    void SetUp() override {
        std::string Template = (fs::temp_directory_path() / "numvane-journal.XXXXXX").string();
        // mkdtemp makes a folder with a unique name; Root and everything below it is removed in
        // TearDown.
        ASSERT_NE(::mkdtemp(Template.data()), nullptr);
        Root = Template;
        // Folder is two levels below Root and is not made here, so the journal must create both
        // levels, as the mode checks expect.
        Folder = Root / "data" / "numvane";
    }
    void TearDown() override { fs::remove_all(Root); }

    fs::path JournalPath() const { return Folder / std::string(TTapeJournal::FileName); }

    // A session that keeps its tape from the start, types Keys and ends cleanly; what it printed.
    std::vector<TPrinted> KeptSession(std::u32string_view Keys) {
        TRunningMachine Run;
        TTapeJournal Journal(Folder.string());
        Journal.Open(Run.Machine.Tape(), true);
        // The problem detail is printed if the journal did not start, so the cause shows.
        EXPECT_EQ(Journal.State(), TJournalState::Kept) << Journal.ProblemDetail();
        Run.TypeAll(Keys);
        return Run.Printed();
    }

    // The lines a new session puts back, and its report.
    std::vector<TPrinted> Restored(TJournalReport* Report = nullptr) {
        TRunningMachine Run;
        TTapeJournal Journal(Folder.string());
        const TJournalReport Got = Journal.Open(Run.Machine.Tape(), true);
        if (Report != nullptr) {
            *Report = Got;
        }
        return Run.Printed();
    }

    fs::path Root;
    fs::path Folder;
};

TEST(Crc32c, KnownValuesAndBothWaysAgree) {
    // "123456789" is the standard CRC-32C check input, so both the fast and the portable way must
    // give its check value.
    EXPECT_EQ(Crc32c("123456789"), 0xE3069283U);
    EXPECT_EQ(Crc32cPortable("123456789"), 0xE3069283U);
    EXPECT_EQ(Crc32c(""), 0U);
    EXPECT_EQ(Crc32c(std::string(32, '\0')), 0x8A9136AAU);
    // A fixed seed keeps the random bytes the same in every run; each length from 0 to 199 is
    // tried.
    std::mt19937 Random(7);
    std::string Bytes;
    for (int Size = 0; Size < 200; ++Size) {
        SCOPED_TRACE(Size);
        EXPECT_EQ(Crc32c(Bytes), Crc32cPortable(Bytes));
        // Continuing from a part gives the whole.
        EXPECT_EQ(Crc32c(Bytes.substr(Bytes.size() / 3), Crc32c(Bytes.substr(0, Bytes.size() / 3))), Crc32c(Bytes));
        Bytes += static_cast<char>(Random());
    }
}

TEST_F(TapeJournal, ARestartPutsBackTheSameLinesKindsAndPaper) {
    struct TCase {
        const char* Name;
        std::u32string Keys;
    } const Cases[] = {
        {"a_sum_on_blank_paper", U"5+3="},
        {"a_negative_total_and_a_clear", U"12.5-43=\x1b"},
        // More lines than the blank paper: the roll has grown past 30 lines.
        {"past_the_blank_paper", U"1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19+20+21+22+23+24+25+26+27="},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each case starts with no folder, so no journal from the case before is read.
        fs::remove_all(Folder);
        TRunningMachine First;
        TTapeJournal Journal(Folder.string());
        Journal.Open(First.Machine.Tape(), true);
        First.TypeAll(C.Keys);
        Journal.Close();

        // The size is taken before the second session opens, to show that the restore appends
        // nothing.
        const std::uint64_t Size = fs::file_size(JournalPath());
        TRunningMachine Second;
        TTapeJournal Again(Folder.string());
        const TJournalReport Report = Again.Open(Second.Machine.Tape(), true);
        // The report counts printed lines only, not blank paper.
        EXPECT_EQ(Report.Restored, First.Printed().size());
        EXPECT_EQ(Second.Printed(), First.Printed());
        // The whole roll: blank paper above, the same count of lines.
        EXPECT_EQ(Second.Machine.Tape().Text(), First.Machine.Tape().Text());
        EXPECT_EQ(Second.Machine.Tape().LineCount(), First.Machine.Tape().LineCount());
        // Putting the lines back wrote nothing.
        EXPECT_EQ(fs::file_size(JournalPath()), Size);
        EXPECT_EQ(Again.State(), TJournalState::Kept);
        // And the journal goes on from there.
        Second.TypeAll(U"2+2=");
        Again.Close();
        // A third session restores both the lines put back and the new ones.
        EXPECT_EQ(Restored(), Second.Printed());
    }
}

TEST_F(TapeJournal, FileIsPrivateInAPrivateFolderAndNothingElseIsLeft) {
    KeptSession(U"5+3=");
    struct stat Status {};
    ASSERT_EQ(::stat(Folder.c_str(), &Status), 0);
    // Only the permission bits are compared: owner-only for both folders, owner read and write for
    // the file.
    EXPECT_EQ(Status.st_mode & 0777, 0700U);
    ASSERT_EQ(::stat(Folder.parent_path().c_str(), &Status), 0);
    EXPECT_EQ(Status.st_mode & 0777, 0700U);
    ASSERT_EQ(::stat(JournalPath().c_str(), &Status), 0);
    EXPECT_EQ(Status.st_mode & 0777, 0600U);
    std::vector<std::string> Names;
    for (const auto& Entry : fs::directory_iterator(Folder)) {
        Names.push_back(Entry.path().filename().string());
    }
    // No temporary or moved-aside file remains next to the journal.
    EXPECT_EQ(Names, std::vector<std::string>{"tape.journal"});
}

TEST_F(TapeJournal, ClearingTheTapeCutsTheJournalAndDiscardRemovesIt) {
    TRunningMachine Run;
    TTapeJournal Journal(Folder.string());
    Journal.Open(Run.Machine.Tape(), true);
    Run.TypeAll(U"5+3=");
    Run.Machine.Press(cbtClearTape);
    // Clearing the tape cuts the file back to its bare header.
    EXPECT_EQ(fs::file_size(JournalPath()), journal_format::Header.size());
    Run.TypeAll(U"7+");
    // Only "7 +" is printed after the clear.
    ASSERT_EQ(Run.Printed().size(), 1U);
    Journal.Close();
    EXPECT_EQ(Restored(), Run.Printed());

    TRunningMachine Again;
    TTapeJournal Off(Folder.string());
    Off.Open(Again.Machine.Tape(), true);
    // Discard removes the file and its folder.
    EXPECT_TRUE(Off.Discard());
    EXPECT_FALSE(fs::exists(Folder));
    // Once closed it follows the tape no more.
    Again.TypeAll(U"1+");
    EXPECT_FALSE(fs::exists(Folder));
}

TEST_F(TapeJournal, TurnedOnMidSessionItKeepsTheWholeTapeSoFar) {
    TRunningMachine Run;
    Run.TypeAll(U"5+3=");
    TTapeJournal Journal(Folder.string());
    // Opened with false after "5+3=" was already printed, the journal still holds those lines.
    Journal.Open(Run.Machine.Tape(), false);
    Run.TypeAll(U"1-");
    Journal.Close();
    EXPECT_EQ(Restored(), Run.Printed());
}

// A crash may cut the file at any byte: what comes back is always the lines printed before the cut,
// in order, the unfinished one left out.
TEST_F(TapeJournal, ACutAtAnyByteOfTheLastRecordsGivesAPrefixOfThePrintedLines) {
    const std::vector<TPrinted> Printed = KeptSession(U"5+3=12.5-43=7*8=");
    const std::string Bytes = ReadBytes(JournalPath());
    // The last three records and a little more.
    const std::size_t From = Bytes.size() - 3 * (20 + journal_format::RecordOverhead) - 5;
    for (std::size_t Cut = From; Cut <= Bytes.size(); ++Cut) {
        SCOPED_TRACE(Cut);
        WriteBytes(JournalPath(), std::string_view(Bytes).substr(0, Cut));
        TJournalReport Report;
        const std::vector<TPrinted> Got = Restored(&Report);
        ASSERT_LE(Got.size(), Printed.size());
        EXPECT_TRUE(std::equal(Got.begin(), Got.end(), Printed.begin()));
        // Only the record the cut went through is lost.
        EXPECT_GE(Got.size() + 1, Printed.size() - (Bytes.size() - Cut + 27) / 28);
        // A torn end is reported neither as damage nor as unreadable.
        EXPECT_EQ(Report.DamagedBytes, 0U);
        EXPECT_TRUE(Report.Unreadable.empty());
        // The torn end is gone from the file too: new lines follow the last whole record.
        EXPECT_EQ(Restored(), Got);
    }
}

// A damaged byte anywhere costs at most the record it is in; a damaged header makes the journal
// unreadable (blank paper). Never a line that was not printed, never one out of order.
TEST_F(TapeJournal, AFlippedByteCostsAtMostItsRecordAndNeverGivesAWrongLine) {
    const std::vector<TPrinted> Printed = KeptSession(U"5+3=12.5-43=7*8=");
    const std::string Bytes = ReadBytes(JournalPath());
    // Flips the low bit, the high bit and all bits of each byte in turn.
    for (const int Flip : {0x01, 0x80, 0xFF}) {
        for (std::size_t At = 0; At < Bytes.size(); ++At) {
            SCOPED_TRACE(testing::Message() << "byte " << At << " xor " << Flip);
            std::string Damaged = Bytes;
            Damaged[At] = static_cast<char>(Damaged[At] ^ static_cast<char>(Flip));
            fs::remove_all(Folder);
            // Each trial starts from a folder holding only the damaged file.
            fs::create_directories(Folder);
            WriteBytes(JournalPath(), Damaged);
            TJournalReport Report;
            const std::vector<TPrinted> Got = Restored(&Report);
            // A damaged header byte makes the whole file unreadable: it is moved aside and the
            // tape starts blank.
            if (At < journal_format::Header.size()) {
                EXPECT_TRUE(Got.empty());
                EXPECT_FALSE(Report.MovedAside.empty());
                continue;
            }
            // Got is Printed with at most one line left out.
            std::size_t Skipped = 0;
            std::size_t I = 0;
            for (const TPrinted& Line : Got) {
                while (I < Printed.size() && !(Printed[I] == Line)) {
                    ++I;
                    ++Skipped;
                }
                // Running off the end means the line is not in Printed after the lines already
                // matched: either it was never printed or it is out of order.
                ASSERT_LT(I, Printed.size()) << "a line that was never printed: " << Line.Text;
                ++I;
            }
            // Printed lines after the last match count as skipped too.
            Skipped += Printed.size() - I;
            EXPECT_EQ(Skipped, 1U);
        }
    }
}

TEST_F(TapeJournal, DamageInsideIsRepairedSoTheFileStaysWithinTwiceTheLiveTape) {
    const std::vector<TPrinted> Printed = KeptSession(U"5+3=12.5-43=");
    std::string Bytes = ReadBytes(JournalPath());
    // Garbage between the first two records, as a bad sector would leave.
    const std::size_t FirstEnd = journal_format::Header.size() + Printed[0].Text.size() + 8;
    Bytes.insert(FirstEnd, std::string(500, '\x5a'));
    WriteBytes(JournalPath(), Bytes);
    TJournalReport Report;
    EXPECT_EQ(Restored(&Report), Printed);
    // Every line comes back; only the 500 inserted bytes count as damage.
    EXPECT_EQ(Report.DamagedBytes, 500U);
    const std::uint64_t Live = ReadBytes(JournalPath()).size() - journal_format::Header.size();
    EXPECT_LE(fs::file_size(JournalPath()), 2 * (Live + journal_format::Header.size()));
    // A fresh scan finds no damage, so the garbage is gone from the file as well.
    EXPECT_EQ(journal_format::Scan(ReadBytes(JournalPath())).DamagedBytes, 0U);
}

TEST_F(TapeJournal, AnUnreadableJournalIsMovedAsideAndTheTapeStartsBlank) {
    struct TCase {
        const char* Name;
        bool Directory;
        std::string Bytes;
    } const Cases[] = {
        {"random_bytes", false, std::string("\x13\x8f\xa5\x02garbage that is no journal at all", 36)},
        {"another_format", false, "NVTAPE\x02\n"},
        {"a_folder_in_its_place", true, {}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        if (C.Directory) {
            // A folder with the journal's name cannot be read as a journal and is moved aside like
            // bad bytes.
            fs::create_directory(JournalPath());
        } else {
            WriteBytes(JournalPath(), C.Bytes);
        }
        TRunningMachine Run;
        TTapeJournal Journal(Folder.string());
        const TJournalReport Report = Journal.Open(Run.Machine.Tape(), true);
        EXPECT_FALSE(Report.Unreadable.empty());
        ASSERT_FALSE(Report.MovedAside.empty());
        // The moved-aside name stays in the journal's folder and starts with the journal's name
        // and "unreadable-".
        EXPECT_EQ(fs::path(Report.MovedAside).parent_path(), Folder);
        EXPECT_TRUE(fs::path(Report.MovedAside).filename().string().starts_with("tape.journal.unreadable-"));
        EXPECT_TRUE(fs::exists(Report.MovedAside));
        EXPECT_TRUE(Run.Printed().empty());
        // Nothing was put back, so the roll holds only its blank paper.
        EXPECT_EQ(Run.Machine.Tape().LineCount(), TCalcTape::BlankPaperLines);
        // A new journal takes its place at once.
        EXPECT_EQ(Journal.State(), TJournalState::Kept);
        Run.TypeAll(U"4+");
        Journal.Close();
        EXPECT_EQ(Restored(), Run.Printed());
    }
}

TEST_F(TapeJournal, AFullDiskKeepsTheTapeInMemoryAndTheNextLineCatchesUp) {
    TFaultyFiles Files;
    TRunningMachine Run;
    TTapeJournal Journal(Folder.string(), Files);
    int Changes = 0;
    Journal.SetOnStateChanged([&] { ++Changes; });
    Journal.Open(Run.Machine.Tape(), true);
    Run.TypeAll(U"5+");
    // Room for half a record: the next line is cut short on disk.
    Files.Room = 10;
    Run.TypeAll(U"3+");
    // The failed write marks the journal not kept and names the problem, while the tape itself
    // keeps every line.
    EXPECT_EQ(Journal.State(), TJournalState::NotKept);
    EXPECT_EQ(Journal.Problem(), TJournalProblem::DiskFull);
    EXPECT_EQ(ProblemText(Journal.Problem()), "disk full");
    // The detail carries the system's text for ENOSPC.
    EXPECT_NE(Journal.ProblemDetail().find("No space left"), std::string::npos) << Journal.ProblemDetail();
    Run.TypeAll(U"4=");
    // There is still no room, so the journal stays not kept.
    EXPECT_EQ(Journal.State(), TJournalState::NotKept);
    // A crash now restores the lines written before the disk filled, nothing torn.
    {
        std::vector<TPrinted> Before = Run.Printed();
        // Only "5 +" reached the file whole; the half-written "3 +" is dropped on restore.
        Before.resize(1);
        TJournalReport Report;
        EXPECT_EQ(Restored(&Report), Before);
    }
    Files.Room = UINT64_MAX;
    // With room again, the next line brings the file up to the whole tape, including the lines
    // printed in the meantime.
    Run.TypeAll(U"1+");
    EXPECT_EQ(Journal.State(), TJournalState::Kept);
    // This counts at least the change to not kept and the change back.
    EXPECT_GE(Changes, 2);
    Journal.Close();
    EXPECT_EQ(Restored(), Run.Printed());
}

TEST_F(TapeJournal, AFolderThatCannotBeWrittenNeverStopsTheTape) {
    struct TCase {
        const char* Name;
        int FolderError;
        int OpenError;
        TJournalProblem Problem;
    } const Cases[] = {
        {"read_only_file_system", EROFS, EROFS, TJournalProblem::ReadOnly},
        {"no_permission", 0, EACCES, TJournalProblem::ReadOnly},
        {"parent_is_a_file", ENOTDIR, 0, TJournalProblem::NoFolder},
        {"full", 0, ENOSPC, TJournalProblem::DiskFull},
    };
    // Folder errors come from making the folder and open errors from opening the file: EROFS and
    // EACCES report ReadOnly, ENOTDIR reports NoFolder, ENOSPC reports DiskFull.
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        fs::remove_all(Folder);
        TFaultyFiles Files;
        Files.FolderError = C.FolderError;
        Files.OpenError = C.OpenError;
        TRunningMachine Run;
        TTapeJournal Journal(Folder.string(), Files);
        const TJournalReport Report = Journal.Open(Run.Machine.Tape(), true);
        // A folder that cannot be written is not an unreadable journal.
        EXPECT_TRUE(Report.Unreadable.empty());
        EXPECT_EQ(Journal.State(), TJournalState::NotKept);
        EXPECT_EQ(Journal.Problem(), C.Problem);
        EXPECT_FALSE(Journal.ProblemDetail().empty());
        Run.TypeAll(U"5+3=");
        // "5+3=" still prints five lines, though nothing is written.
        EXPECT_EQ(Run.Printed().size(), 5U);
        EXPECT_EQ(Journal.State(), TJournalState::NotKept);
        // Writable again: the next line writes the whole tape.
        Files.FolderError = 0;
        Files.OpenError = 0;
        Run.TypeAll(U"1+");
        EXPECT_EQ(Journal.State(), TJournalState::Kept);
        // The problem detail is cleared once the journal is kept again.
        EXPECT_TRUE(Journal.ProblemDetail().empty());
        Journal.Close();
        EXPECT_EQ(Restored(), Run.Printed());
    }
}

TEST_F(TapeJournal, SyncMakesLinesDurableAndAFailedSyncRewritesAtTheNextLine) {
    TFaultyFiles Files;
    TRunningMachine Run;
    TTapeJournal Journal(Folder.string(), Files);
    int Unsynced = 0;
    Journal.SetOnUnsynced([&] { ++Unsynced; });
    Journal.Open(Run.Machine.Tape(), true);
    // A fresh journal has nothing waiting for a sync.
    EXPECT_FALSE(Journal.Unsynced());
    Run.TypeAll(U"5+3+");
    // Told once, when the first line left it unsynced.
    EXPECT_EQ(Unsynced, 1);
    // Sync returns true once the written lines are synced, clearing Unsynced.
    EXPECT_TRUE(Journal.Sync());
    EXPECT_FALSE(Journal.Unsynced());
    Run.TypeAll(U"1+");
    // The first line after a sync is reported again.
    EXPECT_EQ(Unsynced, 2);
    Files.SyncError = EIO;
    // A failed sync leaves the journal not kept, with problem Failed.
    EXPECT_FALSE(Journal.Sync());
    EXPECT_EQ(Journal.State(), TJournalState::NotKept);
    EXPECT_EQ(Journal.Problem(), TJournalProblem::Failed);
    Files.SyncError = 0;
    // The next line writes again and the journal is kept.
    Run.TypeAll(U"2+");
    EXPECT_EQ(Journal.State(), TJournalState::Kept);
    Journal.Close();
    EXPECT_EQ(Restored(), Run.Printed());
}

TEST(TapeJournalFormat, RecordsRoundTripAndRefuseWhatTheyCannotHold) {
    // Builds a journal in memory, starting from the bare header.
    std::string Bytes(journal_format::Header);
    ASSERT_TRUE(journal_format::AppendRecord(Bytes, TTapeLineKind::Entry, "  5.00 +"));
    ASSERT_TRUE(journal_format::AppendRecord(Bytes, TTapeLineKind::Separator, ""));
    // A 35000-character line fits in one record; 70000 characters are refused, as is a line of
    // kind Blank.
    ASSERT_TRUE(journal_format::AppendRecord(Bytes, TTapeLineKind::Text, std::string(70000 / 2, '1')));
    EXPECT_FALSE(journal_format::AppendRecord(Bytes, TTapeLineKind::Text, std::string(70000, '1')));
    EXPECT_FALSE(journal_format::AppendRecord(Bytes, TTapeLineKind::Blank, ""));
    // 8 for the header, 8 + 8 for the entry, 8 for the empty separator and 35000 + 8 for the long
    // line: the refused records added nothing.
    EXPECT_EQ(Bytes.size(), 8 + (8 + 8) + 8 + (35000 + 8));
    const journal_format::TScan Scan = journal_format::Scan(Bytes);
    ASSERT_EQ(Scan.Lines.size(), 3U);
    EXPECT_EQ(Scan.Lines[0], "  5.00 +");
    EXPECT_EQ(Scan.Lines.Kind(1), TTapeLineKind::Separator);
    EXPECT_EQ(Scan.Lines[1], "");
    EXPECT_EQ(Scan.Lines.Kind(2), TTapeLineKind::Text);
    // ValidEnd at the end of the bytes means every byte belongs to a whole record.
    EXPECT_EQ(Scan.ValidEnd, Bytes.size());
    // An empty file and a header cut short are empty journals, not unreadable ones.
    EXPECT_FALSE(journal_format::Scan("").Unreadable);
    EXPECT_FALSE(journal_format::Scan("NVTA").Unreadable);
    // Four bytes that differ from the header are unreadable, not a short header.
    EXPECT_TRUE(journal_format::Scan("NVTX").Unreadable);
}

} // namespace
} // namespace numvane
