#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

namespace numvane {

// Outcome of trying to become the one running copy of a program in this user session.
enum class TInstanceClaim {
    Primary,   // we hold the lock; the come-forward channel listens if it could be opened
    Secondary, // another copy holds the lock
    Failed,    // no lock could be made at all (ErrorText says why)
};

// One copy per user session, named after the application title.
//
// Lock first, then listen: an exclusive flock on "<name>.lock" decides which copy runs (the kernel drops
// it when its holder dies, even by kill -9), and only the holder opens the local socket "<name>.socket"
// beside it that asks it to come forward. The socket is reachable by the same user only and accepts
// nothing but the fixed request; anything else is read within a small bound and dropped. The channel is a
// plain local stream socket watched by the event loop, so the program needs no networking library.
class TSingleInstance : public QObject {
    Q_OBJECT

public:
    // Name: the application title (characters other than letters, digits, '.', '-' and '_' become '_').
    // Directory: where the lock and the socket live; empty means RuntimeDirectory().
    explicit TSingleInstance(const QString& Name, const QString& Directory = {}, QObject* Parent = nullptr);
    ~TSingleInstance() override;
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // Takes the lock, and when it is ours starts listening. Call once; later calls return the first result.
    TInstanceClaim Claim();

    // As a second copy: asks the holder to come forward. The holder may still be between taking the lock and
    // listening, so connecting is retried for up to RetryMilliseconds. True when the request was delivered.
    bool RequestComeForward(int RetryMilliseconds = 1000);

    // Why Claim() failed, or why the channel could not listen; one line, empty when all went well.
    QString ErrorText() const { return FErrorText; }
    bool Listening() const;
    QString LockPath() const { return FLockPath; }
    QString SocketPath() const { return FSocketPath; }

    // The per-user directory for the lock: $XDG_RUNTIME_DIR when it is a private directory of ours, else
    // /tmp/<name>-<uid> (created with mode 0700, refused unless it is a real directory of ours with no access
    // for others). Empty with Error set when neither can be had.
    static QString RuntimeDirectory(const QString& Name, QString* Error);

    // The one request the channel accepts.
    static constexpr char ComeForwardToken[] = "numvane:come-forward\n";
    // Bytes read from one connection at most, and how long a connection may take to send them.
    static constexpr int MaxRequestBytes = 64;
    static constexpr int RequestTimeoutMilliseconds = 1000;
    // Connections being read at once at most; more are closed at once, so a flood cannot use up descriptors.
    static constexpr int MaxOpenRequests = 32;

Q_SIGNALS:
    // The holder's side: another start asked this copy to bring its window forward.
    void ComeForwardRequested();

private:
    void AcceptConnections();
    bool Listen();
    void CloseChannel();

    QString FName;
    QString FDirectory;
    QString FLockPath;
    QString FSocketPath;
    QString FErrorText;
    int FLockFd = -1;
    bool FClaimed = false;
    TInstanceClaim FClaim = TInstanceClaim::Failed;
    int FListenFd = -1;
    QSocketNotifier* FListenNotifier = nullptr;
    int FOpenRequests = 0;
};

} // namespace numvane
