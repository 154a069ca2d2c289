#include "platform/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

} // namespace

TSingleInstance::TSingleInstance(const QString& Name, const QString& Directory, QObject* Parent)
    : QObject(Parent), FName(SafeName(Name)), FDirectory(Directory) {}

TSingleInstance::~TSingleInstance() {
    // The socket goes before the lock, so that no copy finds a socket without a holder behind it.
    if (FServer != nullptr) {
        FServer->close();
        delete FServer;
        FServer = nullptr;
    }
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
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    FServer->setMaxPendingConnections(8);
    // Only the lock holder gets here, so a socket file left behind is a dead copy's.
    QLocalServer::removeServer(FSocketPath);
    if (!FServer->listen(FSocketPath)) {
        FErrorText = QStringLiteral("cannot listen on %1: %2").arg(FSocketPath, FServer->errorString());
        delete FServer;
        FServer = nullptr;
        return false;
    }
    connect(FServer, &QLocalServer::newConnection, this, &TSingleInstance::AcceptConnections);
    return true;
}

bool TSingleInstance::Listening() const {
    return FServer != nullptr && FServer->isListening();
}

void TSingleInstance::AcceptConnections() {
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        socket->setReadBufferSize(MaxRequestBytes);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
        // A peer that sends nothing, or too little, does not hold a connection open.
        QTimer::singleShot(RequestTimeoutMilliseconds, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0) {
            ReadRequest(socket);
        }
    }
}

void TSingleInstance::ReadRequest(QLocalSocket* Socket) {
    const QByteArray token(ComeForwardToken);
    const QByteArray seen = Socket->peek(MaxRequestBytes);
    if (seen.size() < token.size() && token.startsWith(seen)) {
        return; // the request so far; wait for the rest
    }
    const bool request = seen == token;
    Socket->abort();
    Socket->deleteLater();
    if (request) {
        Q_EMIT ComeForwardRequested();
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
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QLocalSocket socket;
        socket.connectToServer(FSocketPath);
        if (socket.waitForConnected(250)) {
            const QByteArray token(ComeForwardToken);
            socket.write(token);
            const bool written = socket.waitForBytesWritten(500);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState) {
                socket.waitForDisconnected(250);
            }
            if (written) {
                return true;
            }
        }
        if (clock.elapsed() >= RetryMilliseconds) {
            return false;
        }
        QThread::msleep(50);
    }
}

} // namespace numvane

