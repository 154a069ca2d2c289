// SPDX-License-Identifier: MIT
#include "platform/single_instance.h"

#include "machine/private_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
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
#include <utility>

namespace numvane {

namespace {

QString SafeName(const QString& Name) {
    QString Result;
    for (const QChar C : Name) {
        const bool Keep = (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9') ||
                          C == u'.' || C == u'-' || C == u'_';
        Result += Keep ? C : QChar(u'_');
    }
    return Result.isEmpty() ? QStringLiteral("app") : Result;
}

QString ErrnoText(int Error) {
    return qt_error_string(Error);
}

// One folder on the way to the lock: a real directory (not a link) of Uid. Links are not followed, so nobody
// can point the lock elsewhere.
bool IsOwnDirectory(const QString& Path, uint Uid, QString* Why) {
    const std::string Problem = FolderProblem(QFile::encodeName(Path).toStdString(), Uid, TFolderRule::Own);
    *Why = QFile::decodeName(QByteArray::fromStdString(Problem));
    return Problem.empty();
}

// A folder fit to hold the lock: a real 0700 directory of Uid. It is never chmod-ed: a folder with other
// permissions is the user's choice, or not ours, and is skipped.
bool IsPrivateDirectory(const QString& Path, uint Uid, QString* Why) {
    const std::string Problem = FolderProblem(QFile::encodeName(Path).toStdString(), Uid, TFolderRule::Private);
    *Why = QFile::decodeName(QByteArray::fromStdString(Problem));
    return Problem.empty();
}

// Makes Path with mode 0700 when it is missing, then checks it is a real directory of Uid. What stands there
// already, whoever made it, is left as it is.
bool EnsureOwnDirectory(const QString& Path, uint Uid, QString* Why) {
    const QByteArray Native = QFile::encodeName(Path);
    if (::mkdir(Native.constData(), S_IRWXU) == 0) {
        // Ours and new: make it 0700 whatever the umask took away.
        static_cast<void>(::chmod(Native.constData(), S_IRWXU));
    } else if (errno != EEXIST) {
        *Why = TSingleInstance::tr("cannot create %1: %2").arg(Path, ErrnoText(errno));
        return false;
    }
    return IsOwnDirectory(Path, Uid, Why);
}

// Base must already be a directory (links followed); with MustBeOurs it must also belong to Uid.
bool IsBaseDirectory(const QString& Base, uint Uid, bool MustBeOurs, QString* Why) {
    struct stat Info {};
    if (::stat(QFile::encodeName(Base).constData(), &Info) != 0) {
        *Why = QStringLiteral("%1: %2").arg(Base, ErrnoText(errno));
        return false;
    }
    if (!S_ISDIR(Info.st_mode)) {
        *Why = TSingleInstance::tr("%1 is not a directory").arg(Base);
        return false;
    }
    if (MustBeOurs && Info.st_uid != Uid) {
        *Why = TSingleInstance::tr("%1 belongs to another user").arg(Base);
        return false;
    }
    return true;
}

// Makes the folders of Path below Base, each a real 0700 directory of Uid, and checks the last is private.
bool MakePrivateBelow(const QString& Base, const QString& Path, uint Uid, QString* Why) {
    const QString Relative = QDir(Base).relativeFilePath(Path);
    if (Relative.isEmpty() || Relative == QStringLiteral(".") || Relative.startsWith(QStringLiteral("..")) ||
        QDir::isAbsolutePath(Relative)) {
        *Why = TSingleInstance::tr("%1 is not below %2").arg(Path, Base);
        return false;
    }
    QString Step = Base;
    for (const QString& Part : Relative.split(u'/', Qt::SkipEmptyParts)) {
        Step = Step.endsWith(u'/') ? Step + Part : Step + u'/' + Part;
        if (!EnsureOwnDirectory(Step, Uid, Why)) {
            return false;
        }
    }
    return IsPrivateDirectory(Path, Uid, Why);
}

bool IsUsable(const TLockFolderCandidate& Candidate, uint Uid, QString* Why) {
    switch (Candidate.Kind) {
    case TLockFolderKind::Runtime:
    case TLockFolderKind::RunUser:
        return IsPrivateDirectory(Candidate.Path, Uid, Why);
    case TLockFolderKind::State:
        // The user's own home or state home: folders are made only in a folder of the user's.
        return IsBaseDirectory(Candidate.Base, Uid, true, Why) &&
               MakePrivateBelow(Candidate.Base, Candidate.Path, Uid, Why);
    case TLockFolderKind::Temp:
        // The shared temporary folder belongs to root; what another user left at our name is skipped.
        return IsBaseDirectory(Candidate.Base, Uid, false, Why) &&
               MakePrivateBelow(Candidate.Base, Candidate.Path, Uid, Why);
    }
    return false;
}

// The socket address of Path; false when the path does not fit an address.
bool SocketAddress(const QString& Path, sockaddr_un& Address) {
    const QByteArray Encoded = QFile::encodeName(Path);
    Address = {};
    Address.sun_family = AF_UNIX;
    if (Encoded.isEmpty() || static_cast<std::size_t>(Encoded.size()) >= sizeof(Address.sun_path)) {
        return false;
    }
    std::memcpy(Address.sun_path, Encoded.constData(), static_cast<std::size_t>(Encoded.size()));
    return true;
}

void CloseDescriptor(int Fd) {
    // Linux releases the descriptor even when close is interrupted, so it is never retried.
    static_cast<void>(::close(Fd));
}

// One connection to the channel, from accept until it is dropped: it reads up to the request's line feed,
// never more than one byte beyond the bound, drops a peer as soon as its bytes cannot begin a request, and
// gives up when its time runs out.
class TRequestReader final : public QObject {
public:
    TRequestReader(int Fd, QObject* Parent, std::function<void(std::optional<TActivationTokens> Request)> Done)
        : QObject(Parent), FFd(Fd), FNotifier(Fd, QSocketNotifier::Read, this), FDone(std::move(Done)) {
        connect(&FNotifier, &QSocketNotifier::activated, this, [this] { Read(); });
        // A peer that sends nothing, or too little, does not hold a connection open.
        QTimer::singleShot(TSingleInstance::RequestTimeoutMilliseconds, this, [this] { Finish({}); });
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
        const QByteArray Prefix = QByteArray(TSingleInstance::ComeForwardToken).chopped(1);
        for (;;) {
            char Chunk[TSingleInstance::MaxRequestBytes + 1];
            // One byte beyond the bound, so that an overlong request is told apart.
            const auto Room = static_cast<std::size_t>(TSingleInstance::MaxRequestBytes + 1 - FSeen.size());
            const ssize_t Got = ::recv(FFd, Chunk, Room, MSG_DONTWAIT);
            if (Got > 0) {
                FSeen.append(Chunk, static_cast<qsizetype>(Got));
                const qsizetype Common = std::min(FSeen.size(), Prefix.size());
                if (FSeen.size() > TSingleInstance::MaxRequestBytes || FSeen.left(Common) != Prefix.left(Common)) {
                    Finish({});
                    return;
                }
                if (FSeen.contains('\n')) {
                    Finish(ParseComeForwardRequest(FSeen));
                    return;
                }
                continue;
            }
            if (Got == 0) {
                Finish(ParseComeForwardRequest(FSeen)); // the peer is done sending
                return;
            }
            if (errno == EINTR) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                Finish({});
            }
            return; // the request so far; wait for the rest
        }
    }

private:
    void Finish(std::optional<TActivationTokens> Request) {
        if (FFd < 0) {
            return;
        }
        FNotifier.setEnabled(false);
        CloseDescriptor(FFd);
        FFd = -1;
        deleteLater();
        FDone(std::move(Request));
    }

    int FFd;
    QSocketNotifier FNotifier;
    std::function<void(std::optional<TActivationTokens> Request)> FDone;
    QByteArray FSeen;
};

constexpr char XdgActivationKey[] = "xdg-activation-token=";
constexpr char StartupIdKey[] = "desktop-startup-id=";

// A launcher's token as the request carries it: 1 to MaxTokenBytes printable ASCII characters, no blanks.
bool IsToken(const QByteArray& Value) {
    if (Value.isEmpty() || Value.size() > TSingleInstance::MaxTokenBytes) {
        return false;
    }
    return std::all_of(Value.begin(), Value.end(), [](char C) { return C > ' ' && C < '\x7F'; });
}

} // namespace

TActivationTokens TActivationTokens::FromProcess() {
    TActivationTokens Tokens;
    Tokens.XdgActivationToken = qgetenv("XDG_ACTIVATION_TOKEN");
    Tokens.StartupId = qgetenv("DESKTOP_STARTUP_ID");
    if (!IsToken(Tokens.XdgActivationToken)) {
        Tokens.XdgActivationToken.clear();
    }
    if (!IsToken(Tokens.StartupId)) {
        Tokens.StartupId.clear();
    }
    return Tokens;
}

QByteArray ComeForwardRequest(const TActivationTokens& Tokens) {
    if (Tokens.Empty()) {
        // An older running copy understands only this.
        return TSingleInstance::ComeForwardToken;
    }
    QByteArray Request = TSingleInstance::ComeForwardVersion2;
    if (IsToken(Tokens.XdgActivationToken)) {
        Request += ' ' + QByteArray(XdgActivationKey) + Tokens.XdgActivationToken;
    }
    if (IsToken(Tokens.StartupId)) {
        Request += ' ' + QByteArray(StartupIdKey) + Tokens.StartupId;
    }
    return Request + '\n';
}

std::optional<TActivationTokens> ParseComeForwardRequest(const QByteArray& Request) {
    if (Request == TSingleInstance::ComeForwardToken) {
        return TActivationTokens{};
    }
    if (!Request.endsWith('\n') || Request.count('\n') != 1 || Request.size() > TSingleInstance::MaxRequestBytes) {
        return std::nullopt;
    }
    const QList<QByteArray> Fields = Request.chopped(1).split(' ');
    if (Fields.constFirst() != TSingleInstance::ComeForwardVersion2) {
        return std::nullopt;
    }
    TActivationTokens Tokens;
    for (qsizetype I = 1; I < Fields.size(); ++I) {
        const QByteArray& Field = Fields[I];
        QByteArray* Slot = nullptr;
        QByteArray Key;
        if (Field.startsWith(XdgActivationKey)) {
            Slot = &Tokens.XdgActivationToken;
            Key = XdgActivationKey;
        } else if (Field.startsWith(StartupIdKey)) {
            Slot = &Tokens.StartupId;
            Key = StartupIdKey;
        } else {
            return std::nullopt;
        }
        const QByteArray Value = Field.mid(Key.size());
        if (!Slot->isEmpty() || !IsToken(Value)) {
            return std::nullopt;
        }
        *Slot = Value;
    }
    return Tokens;
}

TSingleInstance::TSingleInstance(const QString& Name, QString Directory, QObject* Parent)
    : QObject(Parent), FName(SafeName(Name)), FDirectory(std::move(Directory)) {
    FResumeTimer.setSingleShot(true);
    FResumeTimer.setInterval(AcceptPauseMilliseconds);
    connect(&FResumeTimer, &QTimer::timeout, this, &TSingleInstance::ResumeAccepting);
}

TSingleInstance::~TSingleInstance() {
    // The socket goes before the lock, so that no copy finds a socket without a holder behind it.
    CloseChannel();
    if (FLockFd >= 0) {
        ::close(FLockFd);
        FLockFd = -1;
    }
}

TLockFolderEnvironment TLockFolderEnvironment::FromProcess() {
    TLockFolderEnvironment Environment;
    Environment.RuntimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    Environment.StateHome = qEnvironmentVariable("XDG_STATE_HOME");
    Environment.Home = qEnvironmentVariable("HOME");
    Environment.Uid = ::geteuid();
    return Environment;
}

std::vector<TLockFolderCandidate> LockFolderCandidates(const TLockFolderEnvironment& Environment, const QString& Name) {
    std::vector<TLockFolderCandidate> Candidates;
    const auto Add = [&Candidates](TLockFolderKind Kind, const QString& Path, const QString& Base) {
        if (Path.isEmpty() || !QDir::isAbsolutePath(Path)) {
            return;
        }
        const QString Clean = QDir::cleanPath(Path);
        for (const TLockFolderCandidate& Known : Candidates) {
            if (Known.Path == Clean) {
                return;
            }
        }
        Candidates.push_back({Kind, Clean, Base.isEmpty() ? QString() : QDir::cleanPath(Base)});
    };
    const QString Folder = SafeName(Name).toLower();
    const QString Uid = QString::number(Environment.Uid);

    Add(TLockFolderKind::Runtime, Environment.RuntimeDir, {});
    if (QDir::isAbsolutePath(Environment.RunUserRoot)) {
        Add(TLockFolderKind::RunUser, Environment.RunUserRoot + u'/' + Uid, {});
    }
    const bool HasHome = !Environment.Home.isEmpty() && QDir::isAbsolutePath(Environment.Home);
    const QString Home = HasHome ? QDir::cleanPath(Environment.Home) : QString();
    if (!Environment.StateHome.isEmpty() && QDir::isAbsolutePath(Environment.StateHome)) {
        // Missing folders are made from the home down when the state home lies in it, else from its parent.
        const QString StateHome = QDir::cleanPath(Environment.StateHome);
        const QString HomePrefix = Home.endsWith(u'/') ? Home : Home + u'/';
        const bool InHome = HasHome && (StateHome == Home || StateHome.startsWith(HomePrefix));
        Add(TLockFolderKind::State, StateHome + u'/' + Folder, InHome ? Home : QFileInfo(StateHome).path());
    } else if (HasHome) {
        Add(TLockFolderKind::State, Home + QStringLiteral("/.local/state/") + Folder, Home);
    }
    if (QDir::isAbsolutePath(Environment.TempRoot)) {
        Add(TLockFolderKind::Temp, Environment.TempRoot + u'/' + Folder + u'-' + Uid, Environment.TempRoot);
    }
    return Candidates;
}

QString PickLockFolder(const std::vector<TLockFolderCandidate>& Candidates, uint Uid, QString* Why) {
    QStringList Skipped;
    for (const TLockFolderCandidate& Candidate : Candidates) {
        QString Reason;
        if (IsUsable(Candidate, Uid, &Reason)) {
            return Candidate.Path;
        }
        Skipped << Reason;
    }
    *Why = Skipped.isEmpty() ? TSingleInstance::tr("no folder to try") : Skipped.join(QStringLiteral("; "));
    return {};
}

QString TSingleInstance::LockFolder(const QString& Name, QString* Error) {
    const TLockFolderEnvironment Environment = TLockFolderEnvironment::FromProcess();
    return PickLockFolder(LockFolderCandidates(Environment, Name), Environment.Uid, Error);
}

TInstanceClaim TSingleInstance::Claim() {
    if (FClaimed) {
        return FClaim;
    }
    FClaimed = true;
    FClaim = TInstanceClaim::Failed;

    QString Why;
    if (FDirectory.isEmpty()) {
        FDirectory = LockFolder(FName, &Why);
        if (FDirectory.isEmpty()) {
            FErrorText = TSingleInstance::tr("no private folder for the single-instance lock: %1").arg(Why);
            return FClaim;
        }
    }
    FLockPath = FDirectory + QStringLiteral("/") + FName + QStringLiteral(".lock");
    FSocketPath = FDirectory + QStringLiteral("/") + FName + QStringLiteral(".socket");

    // O_CLOEXEC: a browser started from this copy must not inherit the lock and keep it alive.
    const QByteArray LockPath = QFile::encodeName(FLockPath);
    int Fd = -1;
    do {
        Fd = ::open(LockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    } while (Fd < 0 && errno == EINTR);
    if (Fd < 0) {
        FErrorText =
            TSingleInstance::tr("cannot open the single-instance lock %1: %2").arg(FLockPath, ErrnoText(errno));
        return FClaim;
    }
    int Rc = 0;
    do {
        Rc = ::flock(Fd, LOCK_EX | LOCK_NB);
    } while (Rc != 0 && errno == EINTR);
    if (Rc != 0) {
        const int Error = errno;
        ::close(Fd);
        if (Error == EWOULDBLOCK) {
            FClaim = TInstanceClaim::Secondary;
        } else {
            FErrorText = TSingleInstance::tr("cannot lock %1: %2").arg(FLockPath, ErrnoText(Error));
        }
        return FClaim;
    }
    FLockFd = Fd;
    FClaim = TInstanceClaim::Primary;
    Listen();
    return FClaim;
}

bool TSingleInstance::Listen() {
    sockaddr_un Address{};
    if (!SocketAddress(FSocketPath, Address)) {
        FErrorText = TSingleInstance::tr("cannot listen on %1: the path is too long for a socket").arg(FSocketPath);
        return false;
    }
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (Fd < 0) {
        FErrorText = TSingleInstance::tr("cannot listen on %1: %2").arg(FSocketPath, ErrnoText(errno));
        return false;
    }
    // Only the lock holder gets here, so a socket file left behind is a dead copy's. The socket is made the
    // user's alone before it listens: until then no one can connect to it.
    static_cast<void>(::unlink(Address.sun_path));
    const auto* Name = reinterpret_cast<const sockaddr*>(&Address);
    if (::bind(Fd, Name, sizeof(Address)) != 0 || ::chmod(Address.sun_path, S_IRUSR | S_IWUSR) != 0 ||
        ::listen(Fd, 8) != 0) {
        FErrorText = TSingleInstance::tr("cannot listen on %1: %2").arg(FSocketPath, ErrnoText(errno));
        CloseDescriptor(Fd);
        static_cast<void>(::unlink(Address.sun_path));
        return false;
    }
    FListenFd = Fd;
    FListenNotifier = new QSocketNotifier(Fd, QSocketNotifier::Read, this);
    connect(FListenNotifier, &QSocketNotifier::activated, this, &TSingleInstance::AcceptConnections);
    return true;
}

void TSingleInstance::CloseChannel() {
    if (FListenFd < 0) {
        return;
    }
    FResumeTimer.stop();
    FAcceptPaused = false;
    delete FListenNotifier;
    FListenNotifier = nullptr;
    CloseDescriptor(FListenFd);
    FListenFd = -1;
    static_cast<void>(::unlink(QFile::encodeName(FSocketPath).constData()));
}

QString TSingleInstance::ErrorText() const {
    // Paths come from the environment and may hold anything; the text stays one printable line.
    QString Line = FErrorText;
    for (QChar& Character : Line) {
        if (Character.category() == QChar::Other_Control) {
            Character = u'?';
        }
    }
    return Line;
}

bool TSingleInstance::Listening() const {
    return FListenFd >= 0;
}

void TSingleInstance::AcceptConnections() {
    for (;;) {
        ++FCounts.Accepts;
        const int Fd = ::accept4(FListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (Fd < 0) {
            const int Error = errno;
            if (Error == EINTR || Error == ECONNABORTED) {
                continue;
            }
            // Out of descriptors or memory: the connection stays queued, so the notifier would fire again at
            // once. Wait a moment instead of spinning; the peer's request is taken once there is room.
            if (Error == EMFILE || Error == ENFILE || Error == ENOBUFS || Error == ENOMEM) {
                PauseAccepting();
            }
            return; // nothing more waiting
        }
        // The directory already keeps others out; the peer's credentials make sure of it.
        ucred Peer{};
        socklen_t Size = sizeof(Peer);
        if (FOpenRequests >= MaxOpenRequests || ::getsockopt(Fd, SOL_SOCKET, SO_PEERCRED, &Peer, &Size) != 0 ||
            Peer.uid != ::geteuid()) {
            CloseDescriptor(Fd);
            continue;
        }
        ++FOpenRequests;
        auto* Reader = new TRequestReader(Fd, this, [this](std::optional<TActivationTokens> Request) {
            --FOpenRequests;
            if (Request) {
                Q_EMIT ComeForwardRequested(*Request);
            }
        });
        Reader->Read();
    }
}

void TSingleInstance::PauseAccepting() {
    if (FListenNotifier == nullptr || FAcceptPaused) {
        return;
    }
    FListenNotifier->setEnabled(false);
    FAcceptPaused = true;
    ++FCounts.Pauses;
    FResumeTimer.start();
}

void TSingleInstance::ResumeAccepting() {
    if (FListenNotifier == nullptr || !FAcceptPaused) {
        return;
    }
    FAcceptPaused = false;
    ++FCounts.Resumes;
    FListenNotifier->setEnabled(true);
}

bool TSingleInstance::RequestComeForward(int RetryMilliseconds, const TActivationTokens& Tokens) {
    if (FSocketPath.isEmpty()) {
        QString Why;
        const QString Directory = FDirectory.isEmpty() ? LockFolder(FName, &Why) : FDirectory;
        if (Directory.isEmpty()) {
            return false;
        }
        FSocketPath = Directory + QStringLiteral("/") + FName + QStringLiteral(".socket");
    }
    sockaddr_un Address{};
    if (!SocketAddress(FSocketPath, Address)) {
        return false;
    }
    const auto* Name = reinterpret_cast<const sockaddr*>(&Address);
    const QByteArray Token = ComeForwardRequest(Tokens);
    QElapsedTimer Clock;
    Clock.start();
    for (;;) {
        bool Delivered = false;
        const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (Fd >= 0) {
            // A holder too busy to take the connection or the bytes does not keep this start waiting long.
            const timeval Bound{0, 500'000};
            static_cast<void>(::setsockopt(Fd, SOL_SOCKET, SO_SNDTIMEO, &Bound, sizeof(Bound)));
            int Rc = 0;
            do {
                Rc = ::connect(Fd, Name, sizeof(Address));
            } while (Rc != 0 && errno == EINTR);
            if (Rc == 0) {
                ssize_t Sent = 0;
                do {
                    Sent = ::send(Fd, Token.constData(), static_cast<std::size_t>(Token.size()), MSG_NOSIGNAL);
                } while (Sent < 0 && errno == EINTR);
                Delivered = Sent == Token.size();
            }
            CloseDescriptor(Fd);
        }
        if (Delivered) {
            return true;
        }
        if (Clock.elapsed() >= RetryMilliseconds) {
            return false;
        }
        QThread::msleep(50);
    }
}

} // namespace numvane
