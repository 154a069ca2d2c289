#include "platform/single_instance.h"
#include "testing/qt_test_app.h"

#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace numvane {
namespace {

// Waits until Done() holds or the event loop has run for a generous bound; returns Done().
template <typename F> bool RunEventsUntil(F Done, int BoundMilliseconds = 5000) {
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (Done()) {
            loop.quit();
        }
    });
    bound.start(BoundMilliseconds);
    poll.start(10);
    if (!Done()) {
        loop.exec();
    }
    return Done();
}

class SingleInstanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::EnsureQtApp(); }
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    QTemporaryDir FDir;
};

TEST_F(SingleInstanceTest, SecondClaimFailsWhileTheFirstHoldsTheLock) {
    TSingleInstance first(QStringLiteral("Numvane"), FDir.path());
    ASSERT_EQ(first.Claim(), TInstanceClaim::Primary) << first.ErrorText().toStdString();
    EXPECT_TRUE(first.Listening());

    TSingleInstance second(QStringLiteral("Numvane"), FDir.path());
    EXPECT_EQ(second.Claim(), TInstanceClaim::Secondary);
    EXPECT_FALSE(second.Listening());
    // A repeated claim answers the same and does not take the lock.
    EXPECT_EQ(second.Claim(), TInstanceClaim::Secondary);
}

TEST_F(SingleInstanceTest, ClaimSucceedsOnceTheHolderIsGone) {
    {
        TSingleInstance first(QStringLiteral("Numvane"), FDir.path());
        ASSERT_EQ(first.Claim(), TInstanceClaim::Primary);
    }
    TSingleInstance next(QStringLiteral("Numvane"), FDir.path());
    EXPECT_EQ(next.Claim(), TInstanceClaim::Primary);
    EXPECT_TRUE(next.Listening());
}

TEST_F(SingleInstanceTest, DifferentTitlesDoNotShareALock) {
    TSingleInstance first(QStringLiteral("Numvane"), FDir.path());
    TSingleInstance other(QStringLiteral("Other tool"), FDir.path());
    EXPECT_EQ(first.Claim(), TInstanceClaim::Primary);
    EXPECT_EQ(other.Claim(), TInstanceClaim::Primary);
    EXPECT_TRUE(other.LockPath().endsWith(QStringLiteral("/Other_tool.lock")));
}

TEST_F(SingleInstanceTest, ASocketLeftByADeadCopyIsReplaced) {
    const QString stale = FDir.path() + QStringLiteral("/Numvane.socket");
    {
        QFile file(stale);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TSingleInstance first(QStringLiteral("Numvane"), FDir.path());
    ASSERT_EQ(first.Claim(), TInstanceClaim::Primary);
    EXPECT_TRUE(first.Listening()) << first.ErrorText().toStdString();
}

TEST_F(SingleInstanceTest, LockAndSocketAreForTheUserOnly) {
    TSingleInstance first(QStringLiteral("Numvane"), FDir.path());
    ASSERT_EQ(first.Claim(), TInstanceClaim::Primary);
    for (const QString& path : {first.LockPath(), first.SocketPath()}) {
        SCOPED_TRACE(path.toStdString());
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & (S_IRWXG | S_IRWXO), 0u);
    }
}

TEST_F(SingleInstanceTest, ClaimFailsWithAReasonWhenNoLockCanBeMade) {
    TSingleInstance nowhere(QStringLiteral("Numvane"), FDir.path() + QStringLiteral("/missing"));
    EXPECT_EQ(nowhere.Claim(), TInstanceClaim::Failed);
    EXPECT_FALSE(nowhere.ErrorText().isEmpty());
    EXPECT_FALSE(nowhere.ErrorText().contains(u'\n'));
}

TEST_F(SingleInstanceTest, SecondStartBringsTheFirstForward) {
    TSingleInstance first(QStringLiteral("Numvane"), FDir.path());
    ASSERT_EQ(first.Claim(), TInstanceClaim::Primary);
    int requests = 0;
    QObject::connect(&first, &TSingleInstance::ComeForwardRequested, [&] { ++requests; });

    TSingleInstance second(QStringLiteral("Numvane"), FDir.path());
    ASSERT_EQ(second.Claim(), TInstanceClaim::Secondary);
    EXPECT_TRUE(second.RequestComeForward());
    EXPECT_TRUE(RunEventsUntil([&] { return requests == 1; }));
}

TEST_F(SingleInstanceTest, RequestWithoutAListenerGivesUp) {
    TSingleInstance lone(QStringLiteral("Numvane"), FDir.path());
    EXPECT_FALSE(lone.RequestComeForward(100));
}

TEST_F(SingleInstanceTest, ChannelIgnoresAnythingButTheRequest) {
    TSingleInstance first(QStringLiteral("Numvane"), FDir.path());
    ASSERT_EQ(first.Claim(), TInstanceClaim::Primary);
    int requests = 0;
    QObject::connect(&first, &TSingleInstance::ComeForwardRequested, [&] { ++requests; });

    const QByteArray token(TSingleInstance::ComeForwardToken);
    struct Case {
        const char* Name;
        QByteArray Bytes;
    };
    const Case cases[] = {
        {"garbage", QByteArrayLiteral("hello there\n")},
        {"token with a tail", token + QByteArrayLiteral("more")},
        {"token cut short, then silence", token.left(token.size() - 1)},
        {"more than the bound", QByteArray(4096, 'x')},
        {"binary zeros", QByteArray(16, '\0')},
        {"nothing at all", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QLocalSocket peer;
        peer.connectToServer(first.SocketPath());
        ASSERT_TRUE(peer.waitForConnected(2000));
        if (!c.Bytes.isEmpty()) {
            peer.write(c.Bytes);
            peer.flush();
        }
        // The holder drops the connection, at the latest when its time for a request runs out.
        EXPECT_TRUE(RunEventsUntil([&] { return peer.state() == QLocalSocket::UnconnectedState; }));
        EXPECT_EQ(requests, 0);
    }

    // The holder keeps working.
    TSingleInstance second(QStringLiteral("Numvane"), FDir.path());
    ASSERT_EQ(second.Claim(), TInstanceClaim::Secondary);
    EXPECT_TRUE(second.RequestComeForward());
    EXPECT_TRUE(RunEventsUntil([&] { return requests == 1; }));
}

TEST_F(SingleInstanceTest, RuntimeDirectoryTakesOnlyAPrivateDirectory) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const bool hadValue = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");

    QTemporaryDir open;
    ASSERT_TRUE(open.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0755), 0);
    QTemporaryDir closed;
    ASSERT_TRUE(closed.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(closed.path()).constData(), 0700), 0);

    const QString name = QStringLiteral("nvtest%1").arg(QCoreApplication::applicationPid());
    const QString fallback = QStringLiteral("/tmp/%1-%2").arg(name).arg(::geteuid());
    struct Case {
        const char* Name;
        QString Xdg;
        QString Expected;
    };
    const Case cases[] = {
        {"private runtime directory", closed.path(), closed.path()},
        {"runtime directory open to others", open.path(), fallback},
        {"relative runtime directory", QStringLiteral("run/user"), fallback},
        {"unset", QString(), fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Xdg.isEmpty()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.Xdg));
        }
        QString error;
        EXPECT_EQ(TSingleInstance::RuntimeDirectory(name, &error), c.Expected) << error.toStdString();
    }

    // A fallback someone else could enter is refused.
    qunsetenv("XDG_RUNTIME_DIR");
    ASSERT_EQ(::chmod(QFile::encodeName(fallback).constData(), 0755), 0);
    QString error;
    EXPECT_TRUE(TSingleInstance::RuntimeDirectory(name, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    ::rmdir(QFile::encodeName(fallback).constData());

    if (hadValue) {
        qputenv("XDG_RUNTIME_DIR", saved);
    } else {
        qunsetenv("XDG_RUNTIME_DIR");
    }
}

} // namespace
} // namespace numvane
