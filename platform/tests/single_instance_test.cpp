// SPDX-License-Identifier: MIT
#include "platform/single_instance.h"
#include "testing/qt_test_app.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace numvane {
namespace {

// Waits until Done() holds or the event loop has run for a generous bound; returns Done().
template <typename F> bool RunEventsUntil(F Done, int BoundMilliseconds = 5000) {
    // Bound ends the loop at the deadline, and Poll checks Done every 10 ms. If Done already
    // holds, the loop never runs. The final Done() makes a timeout return false.
    QEventLoop Loop;
    QTimer Bound;
    Bound.setSingleShot(true);
    QObject::connect(&Bound, &QTimer::timeout, &Loop, &QEventLoop::quit);
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, &Loop, [&] {
        if (Done()) {
            Loop.quit();
        }
    });
    Bound.start(BoundMilliseconds);
    Poll.start(10);
    if (!Done()) {
        Loop.exec();
    }
    return Done();
}

// The Qt application is made once per suite. Each test gets its own temporary folder, which
// QTemporaryDir removes with its contents when the test ends, so locks and sockets never reach the
// real runtime folder.
class SingleInstanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::EnsureQtApp(); }
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    QTemporaryDir FDir;
};

TEST_F(SingleInstanceTest, SecondClaimFailsWhileTheFirstHoldsTheLock) {
    TSingleInstance First(QStringLiteral("Numvane"), FDir.path());
    // The first copy to claim becomes primary and starts listening on the socket.
    ASSERT_EQ(First.Claim(), TInstanceClaim::Primary) << First.ErrorText().toStdString();
    EXPECT_TRUE(First.Listening());

    TSingleInstance Second(QStringLiteral("Numvane"), FDir.path());
    EXPECT_EQ(Second.Claim(), TInstanceClaim::Secondary);
    EXPECT_FALSE(Second.Listening());
    // A repeated claim answers the same and does not take the lock.
    EXPECT_EQ(Second.Claim(), TInstanceClaim::Secondary);
}

TEST_F(SingleInstanceTest, ClaimSucceedsOnceTheHolderIsGone) {
    {
        TSingleInstance First(QStringLiteral("Numvane"), FDir.path());
        ASSERT_EQ(First.Claim(), TInstanceClaim::Primary);
    }
    TSingleInstance Next(QStringLiteral("Numvane"), FDir.path());
    EXPECT_EQ(Next.Claim(), TInstanceClaim::Primary);
    EXPECT_TRUE(Next.Listening());
}

TEST_F(SingleInstanceTest, DifferentTitlesDoNotShareALock) {
    TSingleInstance First(QStringLiteral("Numvane"), FDir.path());
    TSingleInstance Other(QStringLiteral("Other tool"), FDir.path());
    EXPECT_EQ(First.Claim(), TInstanceClaim::Primary);
    EXPECT_EQ(Other.Claim(), TInstanceClaim::Primary);
    // The lock file is named after the title, with the blank turned into an underscore. Titles
    // that differ therefore get different locks.
    EXPECT_TRUE(Other.LockPath().endsWith(QStringLiteral("/Other_tool.lock")));
}

TEST_F(SingleInstanceTest, ASocketLeftByADeadCopyIsReplaced) {
    // A plain file where the socket belongs stands for one left by a copy that died. Claim must
    // still succeed and listen.
    const QString Stale = FDir.path() + QStringLiteral("/Numvane.socket");
    {
        QFile File(Stale);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    }
    TSingleInstance First(QStringLiteral("Numvane"), FDir.path());
    ASSERT_EQ(First.Claim(), TInstanceClaim::Primary);
    EXPECT_TRUE(First.Listening()) << First.ErrorText().toStdString();
}

TEST_F(SingleInstanceTest, LockAndSocketAreForTheUserOnly) {
    TSingleInstance First(QStringLiteral("Numvane"), FDir.path());
    ASSERT_EQ(First.Claim(), TInstanceClaim::Primary);
    for (const QString& Path : {First.LockPath(), First.SocketPath()}) {
        SCOPED_TRACE(Path.toStdString());
        struct stat Info {};
        ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &Info), 0);
        // Neither the lock nor the socket may carry any group or other permission bits.
        EXPECT_EQ(Info.st_mode & (S_IRWXG | S_IRWXO), 0u);
    }
}

TEST_F(SingleInstanceTest, ClaimFailsWithAReasonWhenNoLockCanBeMade) {
    // The folder does not exist, so no lock file can be made. Claim fails, and the reason is a
    // single non-empty line.
    TSingleInstance Nowhere(QStringLiteral("Numvane"), FDir.path() + QStringLiteral("/missing"));
    EXPECT_EQ(Nowhere.Claim(), TInstanceClaim::Failed);
    EXPECT_FALSE(Nowhere.ErrorText().isEmpty());
    EXPECT_FALSE(Nowhere.ErrorText().contains(u'\n'));
}

TEST_F(SingleInstanceTest, SecondStartBringsTheFirstForward) {
    TSingleInstance First(QStringLiteral("Numvane"), FDir.path());
    ASSERT_EQ(First.Claim(), TInstanceClaim::Primary);
    int Requests = 0;
    QObject::connect(&First, &TSingleInstance::ComeForwardRequested, [&] { ++Requests; });

    TSingleInstance Second(QStringLiteral("Numvane"), FDir.path());
    ASSERT_EQ(Second.Claim(), TInstanceClaim::Secondary);
    EXPECT_TRUE(Second.RequestComeForward());
    // The primary receives in the same thread, so its signal only fires while events are
    // processed.
    EXPECT_TRUE(RunEventsUntil([&] { return Requests == 1; }));
}

TEST_F(SingleInstanceTest, SecondStartForwardsItsLaunchersTokens) {
    TSingleInstance First(QStringLiteral("Numvane"), FDir.path());
    ASSERT_EQ(First.Claim(), TInstanceClaim::Primary);
    std::vector<TActivationTokens> Received;
    QObject::connect(&First, &TSingleInstance::ComeForwardRequested,
                     [&](const TActivationTokens& Tokens) { Received.push_back(Tokens); });

    // Arbitrary token strings. The test checks only that they arrive unchanged.
    const TActivationTokens Given{"kwin-1234_TIME5678", "numvane-9-host_TIME5678"};
    TSingleInstance Second(QStringLiteral("Numvane"), FDir.path());
    ASSERT_EQ(Second.Claim(), TInstanceClaim::Secondary);
    EXPECT_TRUE(Second.RequestComeForward(1000, Given));
    // A start of an older version still sends the first request, which the holder keeps taking.
    QLocalSocket Old;
    Old.connectToServer(First.SocketPath());
    ASSERT_TRUE(Old.waitForConnected(2000));
    Old.write(TSingleInstance::ComeForwardToken);
    Old.flush();
    ASSERT_TRUE(RunEventsUntil([&] { return Received.size() == 2; }));
    EXPECT_EQ(Received[0], Given);
    // Received[0] is the second start's request and Received[1] is the bare request sent after it.
    EXPECT_EQ(Received[1], TActivationTokens{});
}

TEST(ComeForwardRequestTest, BothVersionsReadAndAnythingElseRefused) {
    // One byte over the allowed token length.
    const QByteArray Long(TSingleInstance::MaxTokenBytes + 1, 'x');
    const struct {
        const char* Name;
        QByteArray Request;
        std::optional<TActivationTokens> Expected;
    } Cases[] = {
        {"first version", "numvane:come-forward\n", TActivationTokens{}},
        {"second, both tokens", "numvane:come-forward/2 xdg-activation-token=a1 desktop-startup-id=b_TIME2\n",
         TActivationTokens{"a1", "b_TIME2"}},
        {"second, in the other order", "numvane:come-forward/2 desktop-startup-id=b xdg-activation-token=a\n",
         TActivationTokens{"a", "b"}},
        {"second, one token", "numvane:come-forward/2 desktop-startup-id=b\n", TActivationTokens{{}, "b"}},
        {"second, none", "numvane:come-forward/2\n", TActivationTokens{}},
        {"no line feed", "numvane:come-forward/2 desktop-startup-id=b", std::nullopt},
        {"a tail after the line", "numvane:come-forward\nmore", std::nullopt},
        {"two lines", "numvane:come-forward/2\n\n", std::nullopt},
        {"unknown version", "numvane:come-forward/3\n", std::nullopt},
        {"unknown field", "numvane:come-forward/2 command=rm\n", std::nullopt},
        {"a token twice", "numvane:come-forward/2 desktop-startup-id=a desktop-startup-id=b\n", std::nullopt},
        {"an empty token", "numvane:come-forward/2 desktop-startup-id=\n", std::nullopt},
        {"two blanks", "numvane:come-forward/2  desktop-startup-id=a\n", std::nullopt},
        {"a control character", "numvane:come-forward/2 desktop-startup-id=a\tb\n", std::nullopt},
        {"a token too long", "numvane:come-forward/2 desktop-startup-id=" + Long + "\n", std::nullopt},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(ParseComeForwardRequest(Case.Request), Case.Expected);
    }
    // What a start sends reads back as it was; tokens that are no tokens are not sent.
    for (const TActivationTokens& Tokens :
         {TActivationTokens{}, TActivationTokens{"a", {}}, TActivationTokens{"x/y:z", "id_TIME1"}}) {
        // A request built from tokens parses back to the same tokens.
        EXPECT_EQ(ParseComeForwardRequest(ComeForwardRequest(Tokens)), Tokens);
    }
    // With no tokens, the built request is exactly the first-version request.
    EXPECT_EQ(ComeForwardRequest({}), QByteArray(TSingleInstance::ComeForwardToken));
    // A token containing a blank and one that is too long are both left out of the request, so it
    // reads back as empty tokens.
    EXPECT_EQ(ParseComeForwardRequest(ComeForwardRequest({"with blank", Long})), TActivationTokens{});
}

TEST_F(SingleInstanceTest, RequestWithoutAListenerGivesUp) {
    TSingleInstance Lone(QStringLiteral("Numvane"), FDir.path());
    // No copy has claimed and nothing listens, so the request gives up after 100 ms and reports
    // failure.
    EXPECT_FALSE(Lone.RequestComeForward(100));
}

TEST_F(SingleInstanceTest, ChannelIgnoresAnythingButTheRequest) {
    TSingleInstance First(QStringLiteral("Numvane"), FDir.path());
    ASSERT_EQ(First.Claim(), TInstanceClaim::Primary);
    int Requests = 0;
    QObject::connect(&First, &TSingleInstance::ComeForwardRequested, [&] { ++Requests; });

    const QByteArray Token(TSingleInstance::ComeForwardToken);
    struct Case {
        const char* Name;
        QByteArray Bytes;
    };
    // Each case sends something other than one complete request: a wrong line, trailing bytes, a
    // cut-off request, input over the size bound, zero bytes, or nothing at all.
    const Case Cases[] = {
        {"garbage", QByteArrayLiteral("hello there\n")},
        {"token with a tail", Token + QByteArrayLiteral("more")},
        {"token cut short, then silence", Token.left(Token.size() - 1)},
        {"more than the bound", QByteArray(4096, 'x')},
        {"binary zeros", QByteArray(16, '\0')},
        {"nothing at all", QByteArray()},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        QLocalSocket Peer;
        Peer.connectToServer(First.SocketPath());
        ASSERT_TRUE(Peer.waitForConnected(2000));
        if (!C.Bytes.isEmpty()) {
            Peer.write(C.Bytes);
            Peer.flush();
        }
        // The holder drops the connection, at the latest when its time for a request runs out.
        EXPECT_TRUE(RunEventsUntil([&] { return Peer.state() == QLocalSocket::UnconnectedState; }));
        // None of the rejected inputs may raise the signal.
        EXPECT_EQ(Requests, 0);
    }

    // The holder keeps working.
    TSingleInstance Second(QStringLiteral("Numvane"), FDir.path());
    ASSERT_EQ(Second.Claim(), TInstanceClaim::Secondary);
    EXPECT_TRUE(Second.RequestComeForward());
    EXPECT_TRUE(RunEventsUntil([&] { return Requests == 1; }));
}

// Makes a folder with exactly Mode, whatever the umask.
void MakeFolder(const QString& Path, mode_t Mode) {
    // mkdir's mode is reduced by the umask, so chmod then sets exactly Mode, including the sticky
    // bit of 01777.
    ASSERT_EQ(::mkdir(QFile::encodeName(Path).constData(), Mode), 0) << Path.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(Path).constData(), Mode), 0);
}

// Makes an empty file with mode 0644.
void MakeFile(const QString& Path) {
    {
        QFile File(Path);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly)) << Path.toStdString();
    }
    // The chmod fixes the mode at 0644, whatever the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(Path).constData(), 0644), 0);
}

void MakeLink(const QString& Target, const QString& Path) {
    // Creates Path as a symbolic link pointing to Target.
    ASSERT_EQ(::symlink(QFile::encodeName(Target).constData(), QFile::encodeName(Path).constData()), 0);
}

// The type and permission bits of Path itself (links not followed); 0 when nothing is there.
mode_t ModeOf(const QString& Path) {
    struct stat Info {};
    if (::lstat(QFile::encodeName(Path).constData(), &Info) != 0) {
        return 0;
    }
    // Both the file type and the permission bits are kept, so a test can tell a folder from a file
    // or a link.
    return Info.st_mode & (S_IFMT | 07777);
}

TEST(LockFolderTest, CandidatesComeInOrder) {
    const auto Paths = [](const std::vector<TLockFolderCandidate>& Candidates) {
        QStringList Result;
        for (const TLockFolderCandidate& Candidate : Candidates) {
            // Each candidate prints as its path, followed by " < " and its base when it has one.
            // Candidates are joined with " | ".
            Result << Candidate.Path + (Candidate.Base.isEmpty() ? QString() : QStringLiteral(" < ") + Candidate.Base);
        }
        return Result.join(QStringLiteral(" | ")).toStdString();
    };
    struct Case {
        const char* Name;
        const char* RuntimeDir;
        const char* StateHome;
        const char* Home;
        const char* Expected;
    };
    // The cases bear out these rules. Relative values count as unset. A trailing slash is dropped
    // from the home folder. /run/user/<uid> appears only once. The state folder defaults to
    // home/.local/state, and its base is the home folder, or the state folder's parent when that
    // lies outside the home. The folder under /tmp carries the uid.
    const Case Cases[] = {
        {"everything set", "/run/user/1000", "/home/u/.state", "/home/u",
         "/run/user/1000 | /home/u/.state/numvane < /home/u | /tmp/numvane-1000 < /tmp"},
        {"another runtime folder first", "/var/run/u", "", "/home/u",
         "/var/run/u | /run/user/1000 | /home/u/.local/state/numvane < /home/u | /tmp/numvane-1000 < /tmp"},
        {"runtime unset", "", "", "/home/u/",
         "/run/user/1000 | /home/u/.local/state/numvane < /home/u | /tmp/numvane-1000 < /tmp"},
        {"relative values ignored", "run/user", "state", "/home/u",
         "/run/user/1000 | /home/u/.local/state/numvane < /home/u | /tmp/numvane-1000 < /tmp"},
        {"state home outside the home", "", "/srv/state/u", "/home/u",
         "/run/user/1000 | /srv/state/u/numvane < /srv/state | /tmp/numvane-1000 < /tmp"},
        {"no home", "", "", "", "/run/user/1000 | /tmp/numvane-1000 < /tmp"},
        {"relative home", "", "", "home/u", "/run/user/1000 | /tmp/numvane-1000 < /tmp"},
        {"home is the root", "", "", "/", "/run/user/1000 | /.local/state/numvane < / | /tmp/numvane-1000 < /tmp"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TLockFolderEnvironment Environment;
        Environment.RuntimeDir = QString::fromUtf8(C.RuntimeDir);
        Environment.StateHome = QString::fromUtf8(C.StateHome);
        Environment.Home = QString::fromUtf8(C.Home);
        Environment.Uid = 1000;
        EXPECT_EQ(Paths(LockFolderCandidates(Environment, QStringLiteral("Numvane"))), C.Expected);
    }
}

// The folders of one pick, all below a private temporary folder: nothing touches the real /run or /tmp.
class LockFolderPickTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FRoot.isValid());
        // home and the run root are open to others, and tmp is world-writable with the sticky bit,
        // like the real /tmp.
        MakeFolder(Path("home"), 0755);
        MakeFolder(Path("run-user"), 0755);
        MakeFolder(Path("tmp"), 01777);
    }

    QString Path(const QString& Relative) const { return FRoot.path() + u'/' + Relative; }
    QString Uid() const { return QString::number(::geteuid()); }

    TLockFolderEnvironment Environment(bool RuntimeSet, bool StateHomeSet) const {
        TLockFolderEnvironment Result;
        Result.RuntimeDir = RuntimeSet ? Path(QStringLiteral("runtime")) : QString();
        Result.StateHome = StateHomeSet ? Path(QStringLiteral("home/state")) : QString();
        Result.Home = Path(QStringLiteral("home"));
        Result.Uid = ::geteuid();
        // RunUserRoot and TempRoot redirect /run/user and /tmp into the private root.
        Result.RunUserRoot = Path(QStringLiteral("run-user"));
        Result.TempRoot = Path(QStringLiteral("tmp"));
        return Result;
    }

    QString Pick(const TLockFolderEnvironment& Environment, QString* Why) const {
        const QString Picked =
            PickLockFolder(LockFolderCandidates(Environment, QStringLiteral("Numvane")), Environment.Uid, Why);
        // The picked folder is returned relative to the root so it can be compared with the case.
        // It is empty when nothing was picked.
        return Picked.isEmpty() ? QString() : QDir(FRoot.path()).relativeFilePath(Picked);
    }

    QTemporaryDir FRoot;
};

TEST_F(LockFolderPickTest, TakesTheFirstPrivateFolderOfTheUser) {
    const QString RunUser = QStringLiteral("run-user/") + Uid();
    const QString Temp = QStringLiteral("tmp/numvane-") + Uid();
    const QString State = QStringLiteral("home/.local/state/numvane");
    struct Case {
        const char* Name;
        bool RuntimeSet;
        bool StateHomeSet;
        std::function<void()> Prepare;
        QString Expected;
        // Folder and the exact type and mode it must have after the pick.
        std::vector<std::pair<QString, mode_t>> After;
    };
    const Case Cases[] = {
        {"private runtime folder", true, false, [&] { MakeFolder(Path("runtime"), 0700); }, "runtime", {}},
        {"runtime unset, the run folder of the user",
         false,
         false,
         [&] { MakeFolder(Path(RunUser), 0700); },
         RunUser,
         {{State, 0}}},
        {"runtime a link to a private folder",
         true,
         false,
         [&] {
             MakeFolder(Path("elsewhere"), 0700);
             MakeLink(Path("elsewhere"), Path("runtime"));
             MakeFolder(Path(RunUser), 0700);
         },
         RunUser,
         {}},
        {"runtime open to others, left so",
         true,
         false,
         [&] { MakeFolder(Path("runtime"), 0755); },
         State,
         {{"runtime", S_IFDIR | 0755}}},
        {"runtime a file", true, false, [&] { MakeFile(Path("runtime")); }, State, {}},
        {"run folder open to others",
         false,
         false,
         [&] { MakeFolder(Path(RunUser), 0711); },
         State,
         {{RunUser, S_IFDIR | 0711}}},
        {"run folder absent: state folder made 0700 with its parents",
         false,
         false,
         [] {},
         State,
         {{"home/.local", S_IFDIR | 0700}, {"home/.local/state", S_IFDIR | 0700}, {State, S_IFDIR | 0700}}},
        {"an existing open ~/.local is kept as it is",
         false,
         false,
         [&] { MakeFolder(Path("home/.local"), 0755); },
         State,
         {{"home/.local", S_IFDIR | 0755}, {State, S_IFDIR | 0700}}},
        {"state folder open to others is skipped, not changed",
         false,
         false,
         [&] {
             MakeFolder(Path("home/.local"), 0700);
             MakeFolder(Path("home/.local/state"), 0700);
             MakeFolder(Path(State), 0750);
         },
         Temp,
         {{State, S_IFDIR | 0750}, {Temp, S_IFDIR | 0700}}},
        {"a link on the state path is refused",
         false,
         false,
         [&] {
             MakeFolder(Path("home/.local"), 0700);
             MakeFolder(Path("elsewhere"), 0700);
             MakeLink(Path("elsewhere"), Path("home/.local/state"));
         },
         Temp,
         {{"elsewhere/numvane", 0}}},
        {"state home set and missing: made 0700",
         false,
         true,
         [] {},
         "home/state/numvane",
         {{"home/state", S_IFDIR | 0700}, {"home/state/numvane", S_IFDIR | 0700}}},
        {"no home folder: the temporary folder",
         false,
         false,
         [&] { ASSERT_EQ(::rmdir(QFile::encodeName(Path("home")).constData()), 0); },
         Temp,
         {{Temp, S_IFDIR | 0700}}},
        {"a temporary folder of ours made earlier",
         false,
         false,
         [&] {
             MakeFile(Path("home/.local"));
             MakeFolder(Path(Temp), 0700);
         },
         Temp,
         {}},
        {"nothing fit: no folder",
         true,
         false,
         [&] {
             MakeFile(Path("runtime"));
             MakeFile(Path("home/.local"));
             MakeFile(Path(Temp));
         },
         QString(),
         {{Temp, S_IFREG | 0644}}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // A fresh set of folders for each case.
        ASSERT_TRUE(QDir(FRoot.path()).removeRecursively());
        MakeFolder(FRoot.path(), 0700);
        SetUp();
        C.Prepare();
        // An ASSERT inside Prepare returns only from its lambda. This check stops the test when it
        // failed.
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        QString Why;
        EXPECT_EQ(Pick(Environment(C.RuntimeSet, C.StateHomeSet), &Why), C.Expected) << Why.toStdString();
        if (C.Expected.isEmpty()) {
            EXPECT_FALSE(Why.isEmpty());
            EXPECT_FALSE(Why.contains(u'\n'));
        }
        for (const auto& [Folder, Mode] : C.After) {
            SCOPED_TRACE(Folder.toStdString());
            EXPECT_EQ(ModeOf(Path(Folder)), Mode);
        }
    }
}

// Another local user left something at the temporary folder's name. Seen from a user that is not us, our own
// folder, file and link are exactly that: the pick skips them, says why, and leaves them as they are.
TEST_F(LockFolderPickTest, SquattedTemporaryFolderIsSkipped) {
    // Another user id: one above ours, or 65534 when running as root. Whatever we create then
    // belongs, as the pick sees it, to a user other than Environment.Uid.
    const uint Other = ::geteuid() == 0 ? 65534U : ::geteuid() + 1;
    const QString Squat = QStringLiteral("tmp/numvane-") + QString::number(Other);
    struct Case {
        const char* Name;
        std::function<void()> Prepare;
        mode_t Mode;
        const char* Reason;
    };
    const Case Cases[] = {
        {"a directory", [&] { MakeFolder(Path(Squat), 0700); }, S_IFDIR | 0700, "belongs to another user"},
        {"an open directory", [&] { MakeFolder(Path(Squat), 0777); }, S_IFDIR | 0777, "belongs to another user"},
        {"a file", [&] { MakeFile(Path(Squat)); }, S_IFREG | 0644, "is not a directory"},
        {"a link", [&] { MakeLink(Path("run-user"), Path(Squat)); }, S_IFLNK | 0777, "is a symbolic link"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Clears the previous case's object, whichever kind it was. Both calls may fail when
        // nothing is there, so their results are ignored.
        static_cast<void>(QFile::remove(Path(Squat)));
        static_cast<void>(::rmdir(QFile::encodeName(Path(Squat)).constData()));
        C.Prepare();
        // No runtime and no home folder are set. The run folder of Other is absent, so the
        // temporary folder is the only candidate left.
        TLockFolderEnvironment Environment;
        Environment.Uid = Other;
        Environment.RunUserRoot = Path(QStringLiteral("run-user"));
        Environment.TempRoot = Path(QStringLiteral("tmp"));
        QString Why;
        EXPECT_EQ(Pick(Environment, &Why), QString());
        // Why must name the path followed by the case's reason.
        EXPECT_TRUE(Why.contains(Path(Squat) + u' ' + QString::fromUtf8(C.Reason))) << Why.toStdString();
        // The pick must leave the squatted object exactly as it found it. A link reports S_IFLNK |
        // 0777, since lstat does not follow it.
        EXPECT_EQ(ModeOf(Path(Squat)), C.Mode);
    }
}

TEST_F(SingleInstanceTest, LockFolderReadsTheEnvironment) {
    const QByteArray Saved = qgetenv("XDG_RUNTIME_DIR");
    const bool HadValue = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    MakeFolder(FDir.path() + QStringLiteral("/runtime"), 0700);
    // Points XDG_RUNTIME_DIR at a private folder, so LockFolder must return that folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FDir.path() + QStringLiteral("/runtime")));
    QString Why;
    EXPECT_EQ(TSingleInstance::LockFolder(QStringLiteral("Numvane"), &Why), FDir.path() + QStringLiteral("/runtime"));
    // Restores the variable to its earlier value, or unsets it if it had none. Failed EXPECTs do
    // not return, so this always runs.
    if (HadValue) {
        qputenv("XDG_RUNTIME_DIR", Saved);
    } else {
        qunsetenv("XDG_RUNTIME_DIR");
    }
}

// Lowers the descriptor limit and opens descriptors until none is left; gives them back when it goes.
class TDescriptorsExhausted {
public:
    TDescriptorsExhausted() {
        int Highest = 0;
        // Finds the highest descriptor currently open, as listed in /proc/self/fd.
        for (const QString& Entry : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System)) {
            Highest = std::max(Highest, Entry.toInt());
        }
        ::getrlimit(RLIMIT_NOFILE, &FSaved);
        rlimit Low = FSaved;
        // Only 16 descriptors above the highest open one remain, capped at the hard limit. If the
        // highest is 40, the soft limit becomes 56, so filling takes a handful of opens rather
        // than thousands.
        Low.rlim_cur = std::min<rlim_t>(FSaved.rlim_max, static_cast<rlim_t>(Highest) + 16);
        FLowered = ::setrlimit(RLIMIT_NOFILE, &Low) == 0;
        for (;;) {
            // Opens /dev/null until open fails. The errno is kept, and the test expects EMFILE.
            const int Fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (Fd < 0) {
                FError = errno;
                break;
            }
            FFiller.push_back(Fd);
        }
    }
    // The destructor runs Release, so descriptors and the limit come back even when an ASSERT ends
    // the test early.
    ~TDescriptorsExhausted() { Release(); }
    TDescriptorsExhausted(const TDescriptorsExhausted&) = delete;
    TDescriptorsExhausted& operator=(const TDescriptorsExhausted&) = delete;

    // Can be called more than once. The cleared list and the reset flag make a second call do
    // nothing.
    void Release() {
        for (const int Fd : FFiller) {
            ::close(Fd);
        }
        FFiller.clear();
        if (FLowered) {
            ::setrlimit(RLIMIT_NOFILE, &FSaved);
            FLowered = false;
        }
    }
    int Error() const { return FError; }

private:
    rlimit FSaved{};
    bool FLowered = false;
    std::vector<int> FFiller;
    int FError = 0;
};

// Out of descriptors, accept fails while the connection stays queued: the channel stops accepting for a
// moment after each failure instead of calling accept again at once, and takes the request once there is room.
TEST_F(SingleInstanceTest, ChannelPausesInsteadOfSpinningWhenDescriptorsRunOut) {
#ifdef NUMVANE_SANITIZED
    // The type checks of the undefined-behaviour sanitizer read memory through a pipe; without descriptors
    // they fail and report objects as broken that are not.
    GTEST_SKIP() << "needs every descriptor, which the sanitizers' own checks cannot do without";
#endif
    TSingleInstance First(QStringLiteral("Numvane"), FDir.path());
    ASSERT_EQ(First.Claim(), TInstanceClaim::Primary);
    ASSERT_TRUE(First.Listening());
    int Requests = 0;
    QObject::connect(&First, &TSingleInstance::ComeForwardRequested, [&] { ++Requests; });

    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const QByteArray SocketPath = QFile::encodeName(First.SocketPath());
    // The path must be shorter than sun_path, so the zeroed Address keeps a terminating zero after
    // the copy.
    ASSERT_LT(static_cast<std::size_t>(SocketPath.size()), sizeof(Address.sun_path));
    std::memcpy(Address.sun_path, SocketPath.constData(), static_cast<std::size_t>(SocketPath.size()));
    // The peer's socket is made first: connecting and sending need no new descriptor.
    const int Peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(Peer, 0);

    // The server has no descriptor left for a new connection. Connecting succeeds anyway, because
    // the connection waits in the listening socket's queue.
    TDescriptorsExhausted Exhausted;
    ASSERT_EQ(Exhausted.Error(), EMFILE);
    const auto* Name = reinterpret_cast<const sockaddr*>(&Address);
    ASSERT_EQ(::connect(Peer, Name, sizeof(Address)), 0);
    const QByteArray Token(TSingleInstance::ComeForwardToken);
    // MSG_NOSIGNAL keeps a failed send from raising SIGPIPE. The whole request must go out in one
    // call.
    ASSERT_EQ(::send(Peer, Token.constData(), static_cast<std::size_t>(Token.size()), MSG_NOSIGNAL), Token.size());

    // Several rounds of failing, pausing and resuming: each failed accept is followed by a pause.
    EXPECT_TRUE(RunEventsUntil([&] { return First.ChannelCounts().Pauses >= 3; }, 10000));
    const TSingleInstance::TChannelCounts Counts = First.ChannelCounts();
    EXPECT_GE(Counts.Pauses, 3);
    // Accepts equal pauses because every attempt failed. Resumes may trail by one when the last
    // pause is still running.
    EXPECT_EQ(Counts.Accepts, Counts.Pauses);
    EXPECT_GE(Counts.Resumes, Counts.Pauses - 1);
    EXPECT_EQ(Requests, 0);

    // With descriptors back, the next accept after a pause takes the queued connection and its
    // request, and the channel is no longer paused.
    Exhausted.Release();
    EXPECT_TRUE(RunEventsUntil([&] { return Requests == 1; }));
    EXPECT_FALSE(First.AcceptPaused());
    ::close(Peer);
}

} // namespace
} // namespace numvane
