#include "platform/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace numvane {

namespace {

QString SafeName(const QString& Name) {
    QString result;
    for (const QChar c : Name) {
        const bool keep = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                          c == u'.' || c == u'-' || c == u'_';
        result += keep ? c : QChar(u'_');
    }
    return result.isEmpty() ? QStringLiteral("app") : result;
}

QString ErrnoText(int Error) {
    return qt_error_string(Error);
}

// A directory fit to hold the lock: a real directory (not a link) of ours that nobody else may enter.
bool IsPrivateDirectory(const QString& Path, QString* Why) {
    struct stat info {};
    if (::lstat(QFile::encodeName(Path).constData(), &info) != 0) {
        *Why = QStringLiteral("%1: %2").arg(Path, ErrnoText(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *Why = QStringLiteral("%1 is not a directory").arg(Path);
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        *Why = QStringLiteral("%1 belongs to another user").arg(Path);
        return false;
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        *Why = QStringLiteral("%1 is open to other users").arg(Path);
        return false;
    }
    return true;
}

// The socket address of Path; false when the path does not fit an address.
bool SocketAddress(const QString& Path, sockaddr_un& Address) {
    const QByteArray path = QFile::encodeName(Path);
    Address = {};
    Address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof(Address.sun_path)) {
        return false;
    }
    std::memcpy(Address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

void CloseDescriptor(int Fd) {
    // Linux releases the descriptor even when close is interrupted, so it is never retried.
    static_cast<void>(::close(Fd));
}

// One connection to the channel, from accept until it is dropped: it reads at most one byte more than the
// request, so that a request with a tail is told apart, and gives up when its time runs out.
class TRequestReader final : public QObject {
public:
    TRequestReader(int Fd, QObject* Parent, std::function<void(bool Request)> Done)
        : QObject(Parent), FFd(Fd), FNotifier(Fd, QSocketNotifier::Read, this), FDone(std::move(Done)) {
        connect(&FNotifier, &QSocketNotifier::activated, this, [this] { Read(); });
        // A peer that sends nothing, or too little, does not hold a connection open.
        QTimer::singleShot(TSingleInstance::RequestTimeoutMilliseconds, this, [this] { Finish(false); });
    }
    ~TRequestReader() override {
        if (FFd >= 0) {
            CloseDescriptor(FFd);
        }
    }
    TRequestReader(const TRequestReader&) = delete;
    TRequestReader& operator=(const TRequestReader&) = delete;

    void Read() {
        if (FFd < 0) {
            return;
        }
        const QByteArray token(TSingleInstance::ComeForwardToken);
        const qsizetype limit = std::min<qsizetype>(token.size() + 1, TSingleInstance::MaxRequestBytes);
        for (;;) {
            char chunk[TSingleInstance::MaxRequestBytes];
            const auto room = static_cast<std::size_t>(limit - FSeen.size());
            const ssize_t got = ::recv(FFd, chunk, room, MSG_DONTWAIT);
            if (got > 0) {
                FSeen.append(chunk, static_cast<qsizetype>(got));
                if (FSeen.size() >= token.size() || !token.startsWith(FSeen)) {
                    Finish(FSeen == token);
                    return;
                }
                continue;
            }
            if (got == 0) {
                Finish(FSeen == token); // the peer is done sending
                return;
            }
            if (errno == EINTR) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                Finish(false);
            }
            return; // the request so far; wait for the rest
        }
    }

private:
    void Finish(bool Request) {
        if (FFd < 0) {
            return;
        }
        FNotifier.setEnabled(false);
        CloseDescriptor(FFd);
        FFd = -1;
        deleteLater();
        FDone(Request);
    }

    int FFd;
    QSocketNotifier FNotifier;
    std::function<void(bool Request)> FDone;
    QByteArray FSeen;
};

} // namespace

TSingleInstance::TSingleInstance(const QString& Name, const QString& Directory, QObject* Parent)
    : QObject(Parent), FName(SafeName(Name)), FDirectory(Directory) {}

TSingleInstance::~TSingleInstance() {
    // The socket goes before the lock, so that no copy finds a socket without a holder behind it.
    CloseChannel();
    if (FLockFd >= 0) {
        ::close(FLockFd);
        FLockFd = -1;
    }
}

QString TSingleInstance::RuntimeDirectory(const QString& Name, QString* Error) {
    QString why;
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg) && IsPrivateDirectory(xdg, &why)) {
        return xdg;
    }
    const QString fallback = QStringLiteral("/tmp/%1-%2")
                                 .arg(SafeName(Name).toLower(), QString::number(static_cast<qulonglong>(::geteuid())));
    if (::mkdir(QFile::encodeName(fallback).constData(), S_IRWXU) != 0 && errno != EEXIST) {
        *Error = QStringLiteral("cannot create %1: %2").arg(fallback, ErrnoText(errno));
        return {};
    }
    if (!IsPrivateDirectory(fallback, &why)) {
        *Error = why;
        return {};
    }
    return fallback;
}

TInstanceClaim TSingleInstance::Claim() {
    if (FClaimed) {
        return FClaim;
    }
    FClaimed = true;
    FClaim = TInstanceClaim::Failed;

    QString why;
    if (FDirectory.isEmpty()) {
        FDirectory = RuntimeDirectory(FName, &why);
        if (FDirectory.isEmpty()) {
            FErrorText = QStringLiteral("no private directory for the single-instance lock: %1").arg(why);
            return FClaim;
        }
    }
    FLockPath = FDirectory + QStringLiteral("/") + FName + QStringLiteral(".lock");
    FSocketPath = FDirectory + QStringLiteral("/") + FName + QStringLiteral(".socket");

    // O_CLOEXEC: a browser started from this copy must not inherit the lock and keep it alive.
    const QByteArray lockPath = QFile::encodeName(FLockPath);
    int fd = -1;
    do {
        fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        FErrorText = QStringLiteral("cannot open the single-instance lock %1: %2").arg(FLockPath, ErrnoText(errno));
        return FClaim;
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            FClaim = TInstanceClaim::Secondary;
        } else {
            FErrorText = QStringLiteral("cannot lock %1: %2").arg(FLockPath, ErrnoText(error));
        }
        return FClaim;
    }
    FLockFd = fd;
    FClaim = TInstanceClaim::Primary;
    Listen();
    return FClaim;
}

bool TSingleInstance::Listen() {
    sockaddr_un address{};
    if (!SocketAddress(FSocketPath, address)) {
        FErrorText = QStringLiteral("cannot listen on %1: the path is too long for a socket").arg(FSocketPath);
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        FErrorText = QStringLiteral("cannot listen on %1: %2").arg(FSocketPath, ErrnoText(errno));
        return false;
    }
    // Only the lock holder gets here, so a socket file left behind is a dead copy's. The socket is made the
    // user's alone before it listens: until then no one can connect to it.
    static_cast<void>(::unlink(address.sun_path));
    const auto* name = reinterpret_cast<const sockaddr*>(&address); // NOLINT: the socket API's own cast
    if (::bind(fd, name, sizeof(address)) != 0 || ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 ||
        ::listen(fd, 8) != 0) {
        FErrorText = QStringLiteral("cannot listen on %1: %2").arg(FSocketPath, ErrnoText(errno));
        CloseDescriptor(fd);
        static_cast<void>(::unlink(address.sun_path));
        return false;
    }
    FListenFd = fd;
    FListenNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(FListenNotifier, &QSocketNotifier::activated, this, &TSingleInstance::AcceptConnections);
    return true;
}

void TSingleInstance::CloseChannel() {
    if (FListenFd < 0) {
        return;
    }
    delete FListenNotifier;
    FListenNotifier = nullptr;
    CloseDescriptor(FListenFd);
    FListenFd = -1;
    static_cast<void>(::unlink(QFile::encodeName(FSocketPath).constData()));
}

bool TSingleInstance::Listening() const {
    return FListenFd >= 0;
}

void TSingleInstance::AcceptConnections() {
    for (;;) {
        const int fd = ::accept4(FListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return; // nothing more waiting, or out of descriptors for now: the rest stay queued
        }
        // The directory already keeps others out; the peer's credentials make sure of it.
        ucred peer{};
        socklen_t size = sizeof(peer);
        if (FOpenRequests >= MaxOpenRequests || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
            peer.uid != ::geteuid()) {
            CloseDescriptor(fd);
            continue;
        }
        ++FOpenRequests;
        auto* reader = new TRequestReader(fd, this, [this](bool Request) {
            --FOpenRequests;
            if (Request) {
                Q_EMIT ComeForwardRequested();
            }
        });
        reader->Read();
    }
}

bool TSingleInstance::RequestComeForward(int RetryMilliseconds) {
    if (FSocketPath.isEmpty()) {
        QString why;
        const QString directory = FDirectory.isEmpty() ? RuntimeDirectory(FName, &why) : FDirectory;
        if (directory.isEmpty()) {
            return false;
        }
        FSocketPath = directory + QStringLiteral("/") + FName + QStringLiteral(".socket");
    }
    sockaddr_un address{};
    if (!SocketAddress(FSocketPath, address)) {
        return false;
    }
    const auto* name = reinterpret_cast<const sockaddr*>(&address); // NOLINT: the socket API's own cast
    const QByteArray token(ComeForwardToken);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        bool delivered = false;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0) {
            // A holder too busy to take the connection or the bytes does not keep this start waiting long.
            const timeval bound{0, 500 * 1000};
            static_cast<void>(::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof(bound)));
            int rc = 0;
            do {
                rc = ::connect(fd, name, sizeof(address));
            } while (rc != 0 && errno == EINTR);
            if (rc == 0) {
                ssize_t sent = 0;
                do {
                    sent = ::send(fd, token.constData(), static_cast<std::size_t>(token.size()), MSG_NOSIGNAL);
                } while (sent < 0 && errno == EINTR);
                delivered = sent == token.size();
            }
            CloseDescriptor(fd);
        }
        if (delivered) {
            return true;
        }
        if (clock.elapsed() >= RetryMilliseconds) {
            return false;
        }
        QThread::msleep(50);
    }
}

} // namespace numvane
