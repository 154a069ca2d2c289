// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;

namespace numvane {

// What a launcher gave a start so that the window it shows may take the focus: the Wayland activation token
// (XDG_ACTIVATION_TOKEN) and the X11 startup notification id (DESKTOP_STARTUP_ID). Empty when not given. A
// second start forwards them to the running copy, whose window is the one to come forward.
struct TActivationTokens {
    QByteArray XdgActivationToken;
    QByteArray StartupId;

    // This process's, from its environment; a value that is no token (too long, blanks or control
    // characters) counts as not given.
    static TActivationTokens FromProcess();
    bool Empty() const { return XdgActivationToken.isEmpty() && StartupId.isEmpty(); }
    bool operator==(const TActivationTokens&) const = default;
};

// The come-forward request as a second start sends it: the first version's fixed line without tokens,
// else the second version's line with them.
QByteArray ComeForwardRequest(const TActivationTokens& Tokens);
// The tokens of a whole request (its line feed included) in either version; nothing when it is no request.
std::optional<TActivationTokens> ParseComeForwardRequest(const QByteArray& Request);

// Outcome of trying to become the one running copy of a program in this user session.
enum class TInstanceClaim {
    Primary,   // we hold the lock; the come-forward channel listens if it could be opened
    Secondary, // another copy holds the lock
    Failed,    // no lock could be made at all (ErrorText says why); the run is unguarded
};

// What the lock folder is chosen from: the process's environment and user, or a test's own values.
struct TLockFolderEnvironment {
    QString RuntimeDir; // $XDG_RUNTIME_DIR; empty when unset
    QString StateHome;  // $XDG_STATE_HOME; empty when unset
    QString Home;       // $HOME; empty when unset
    uint Uid = 0;       // the user every folder used must belong to
    QString RunUserRoot = QStringLiteral("/run/user");
    QString TempRoot = QStringLiteral("/tmp");

    // This process's values: its environment and its effective uid.
    static TLockFolderEnvironment FromProcess();
};

enum class TLockFolderKind {
    Runtime, // $XDG_RUNTIME_DIR: used only as it stands
    RunUser, // <RunUserRoot>/<uid>: used only as it stands
    State,   // the user's state folder: made below Base (the home, or the state home's parent), the user's own
    Temp,    // <TempRoot>/<name>-<uid>: made in the shared temporary folder when missing
};

// One place the lock may live.
struct TLockFolderCandidate {
    TLockFolderKind Kind = TLockFolderKind::Runtime;
    QString Path; // the folder that holds the lock
    QString Base; // State and Temp: the existing folder below which Path's missing folders are made 0700
};

// The folders the lock may live in, best first: $XDG_RUNTIME_DIR, <RunUserRoot>/<uid>, $XDG_STATE_HOME/<name>
// (or $HOME/.local/state/<name>), <TempRoot>/<name>-<uid>, with <name> the lower-case safe Name. Relative or
// empty values give no candidate; a path met twice is listed once. Touches no file.
std::vector<TLockFolderCandidate> LockFolderCandidates(const TLockFolderEnvironment& Environment, const QString& Name);

// The first candidate that is, or could be made, a real 0700 folder (not a link) of Uid.
// State and Temp folders are made 0700 when missing (the state folder's missing parents too); existing ones are
// never changed, and one with wider permissions, another owner or a link on its path is skipped. Empty when
// none is fit, with Why saying why each was skipped (one line).
QString PickLockFolder(const std::vector<TLockFolderCandidate>& Candidates, uint Uid, QString* Why);

// One copy per user session, named after the application title.
//
// Lock first, then listen: an exclusive flock on "<name>.lock" decides which copy runs (the kernel drops
// it when its holder dies, even by kill -9), and only the holder opens the local socket "<name>.socket"
// beside it that asks it to come forward. The socket is reachable by the same user only and accepts
// nothing but the request, in its first version (a fixed line) or its second (the line with the
// launcher's activation tokens); anything else is read within a small bound and dropped. The channel is a
// plain local stream socket watched by the event loop, so the program needs no networking library.
class TSingleInstance : public QObject {
    Q_OBJECT

public:
    // Name: the application title (characters other than letters, digits, '.', '-' and '_' become '_').
    // Directory: where the lock and the socket live; empty means LockFolder(Name).
    explicit TSingleInstance(const QString& Name, QString Directory = {}, QObject* Parent = nullptr);
    ~TSingleInstance() override;
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // Takes the lock, and when it is ours starts listening. Call once; later calls return the first result.
    // A lock that cannot be made in the chosen folder gives Failed, not a later folder: every copy then
    // chooses by the folders' checks alone, and two copies never hold locks in different folders.
    TInstanceClaim Claim();

    // As a second copy: asks the holder to come forward, passing on Tokens. The holder may still be between
    // taking the lock and listening, so connecting is retried for up to RetryMilliseconds. True when the
    // request was delivered.
    bool RequestComeForward(int RetryMilliseconds = 1000, const TActivationTokens& Tokens = {});

    // Why Claim() failed, or why the channel could not listen; one line, empty when all went well.
    QString ErrorText() const;
    bool Listening() const;
    // The channel stopped accepting for a moment because descriptors ran out; it resumes by itself.
    bool AcceptPaused() const { return FAcceptPaused; }
    QString LockPath() const { return FLockPath; }
    QString SocketPath() const { return FSocketPath; }

    // The folder for the lock of this process: PickLockFolder over the candidates of its environment. Empty
    // with Error set when none is fit.
    static QString LockFolder(const QString& Name, QString* Error);

    // What the channel did, for tests that check it does not spin: accept calls made, pauses taken for want
    // of descriptors, and resumes after them.
    struct TChannelCounts {
        int Accepts = 0;
        int Pauses = 0;
        int Resumes = 0;
    };
    TChannelCounts ChannelCounts() const { return FCounts; }

    // The request of the first version, which the channel keeps accepting; the second version begins with
    // ComeForwardVersion2 and names its tokens (xdg-activation-token=..., desktop-startup-id=...).
    static constexpr char ComeForwardToken[] = "numvane:come-forward\n";
    static constexpr char ComeForwardVersion2[] = "numvane:come-forward/2";
    // A token's bytes at most: printable ASCII without blanks.
    static constexpr int MaxTokenBytes = 255;
    // Bytes read from one connection at most, and how long a connection may take to send them.
    static constexpr int MaxRequestBytes = 640;
    static constexpr int RequestTimeoutMilliseconds = 1000;
    // Connections being read at once at most; more are closed at once, so a flood cannot use up descriptors.
    static constexpr int MaxOpenRequests = 32;
    // How long the channel stops accepting when descriptors run out: a queued peer waits, nothing spins.
    static constexpr int AcceptPauseMilliseconds = 200;

Q_SIGNALS:
    // The holder's side: another start asked this copy to bring its window forward, with the tokens its
    // launcher gave it (empty from a first-version request).
    void ComeForwardRequested(const numvane::TActivationTokens& Tokens);

private:
    void AcceptConnections();
    void PauseAccepting();
    void ResumeAccepting();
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
    QTimer FResumeTimer;
    bool FAcceptPaused = false;
    TChannelCounts FCounts;
};

} // namespace numvane
