// SPDX-License-Identifier: MIT
#include "app/window_system.h"

#include "app/translations.h"
#include "platform/wayland_scale.h"

#include <QByteArray>
#include <QDir>
#include <QLibraryInfo>
#include <QMessageLogger>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace numvane {

namespace {

bool Set(const char* Value) {
    return Value != nullptr && *Value != '\0';
}

// The platform named on the command line (-platform NAME), or empty.
std::string PlatformOption(int Argc, const char* const* Argv) {
    // Scans from index 1, past the program name, and the first "-platform" or "--platform" wins; a
    // following null or a missing argument gives an empty name. For example {"numvane",
    // "-platform", "xcb"} gives "xcb", and {"numvane", "-platform"} gives "".
    for (int I = 1; I < Argc; ++I) {
        const std::string_view Argument = Argv[I] != nullptr ? Argv[I] : "";
        if (Argument == "-platform" || Argument == "--platform") {
            return I + 1 < Argc && Argv[I + 1] != nullptr ? Argv[I + 1] : "";
        }
    }
    return {};
}

// A bare "-platform" with no name still counts, so the program never picks a platform over an
// option the user typed.
bool HasPlatformOption(int Argc, const char* const* Argv) {
    for (int I = 1; I < Argc; ++I) {
        const std::string_view Argument = Argv[I] != nullptr ? Argv[I] : "";
        if (Argument == "-platform" || Argument == "--platform") {
            return true;
        }
    }
    return false;
}

// Qt's messages while the platform starts, passed on once it did.
struct THeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};

// Shared through one function-local static by the constructor, HoldMessage and Started, because a
// Qt message handler is a plain function with no place for user data. Previous is restored by
// Started, and Catalogue may be null.
struct TStartState {
    QtMessageHandler Previous = nullptr;
    std::vector<THeldMessage> Held;
    std::string Platform;
    const TTranslations* Catalogue = nullptr;
};

TStartState& StartState() {
    static TStartState State;
    return State;
}

void HoldMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    TStartState& State = StartState();
    // A fatal message is not passed on: one translated line explaining the failure goes to stderr,
    // and _Exit(1) ends the process without running atexit handlers or static destructors. Held
    // messages are dropped.
    if (Type == QtFatalMsg) {
        const std::string Line = "numvane: " +
                                 PlatformFailureText(std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"),
                                                     State.Platform, WaylandPluginInstalled(), State.Catalogue) +
                                 "\n";
        std::fputs(Line.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    // Kept in arrival order with the category copied by value, so Started can replay each under
    // its own category; a null category is stored as empty.
    State.Held.push_back({Type, QByteArray(Context.category != nullptr ? Context.category : ""), Text});
}

} // namespace

std::optional<std::string> PreferredPlatform(const char* WaylandDisplay, const char* Display, const char* QpaPlatform,
                                             int Argc, const char* const* Argv, const TWaylandFacts& Wayland) {
    // Returns nothing whenever the user chose a platform or there is no Wayland display, which
    // leaves the choice to Qt. With only WAYLAND_DISPLAY set it gives "wayland". With both set it
    // gives "wayland" only for a scaled output with the plugin present, so "wayland-0" and ":0" at
    // scale 1 give "xcb".
    if (Set(QpaPlatform) || HasPlatformOption(Argc, Argv) || !Set(WaylandDisplay)) {
        return std::nullopt;
    }
    if (!Set(Display)) {
        return "wayland";
    }
    return Wayland.Scaled && Wayland.PluginInstalled ? "wayland" : "xcb";
}

bool WaylandPluginInstalled() {
    QStringList Folders = {QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")};
    for (const QString& Folder : qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts)) {
        Folders << Folder + QStringLiteral("/platforms");
    }
    if (const QString Folder = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !Folder.isEmpty()) {
        Folders << Folder;
    }
    for (const QString& Folder : Folders) {
        if (!QDir(Folder).entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty()) {
            return true;
        }
    }
    return false;
}

std::string PlatformFailureText(const char* WaylandDisplay, const char* Display, const std::string& Platform,
                                bool WaylandPluginThere, const TTranslations* Catalogue) {
    // Only the first name of a ';' list decides, so "wayland;xcb" gives "wayland". rfind at 0 is a
    // prefix test, so "wayland-egl" also counts as Wayland. With no name, Wayland is assumed just
    // when WAYLAND_DISPLAY is set and DISPLAY is not, as PreferredPlatform would choose.
    const std::string First = Platform.substr(0, Platform.find(';'));
    const bool Wayland = First.rfind("wayland", 0) == 0 || (First.empty() && Set(WaylandDisplay) && !Set(Display));
    // QT_TRANSLATE_NOOP only marks the texts for extraction; the lookup happens here at run time,
    // in the same context, and falls back to the source text without a catalogue.
    const auto Tr = [Catalogue](const char* Source) {
        return Catalogue != nullptr ? Catalogue->Translate("numvane::TWindowSystemStart", Source)
                                    : QString::fromUtf8(Source);
    };
    const auto Said = [&Tr](const QString& Why) {
        return Tr(QT_TRANSLATE_NOOP("numvane::TWindowSystemStart", "cannot open a window: %1")).arg(Why).toStdString();
    };
    // The order matters: a missing plugin is reported before a failed connection, since the
    // connection was never tried.
    if (Wayland && !WaylandPluginThere) {
        return Said(Tr(QT_TRANSLATE_NOOP("numvane::TWindowSystemStart",
                                         "Qt's Wayland platform plugin is not installed; install the package "
                                         "qt6-wayland")));
    }
    if (Wayland) {
        return Said(Tr(QT_TRANSLATE_NOOP("numvane::TWindowSystemStart",
                                         "cannot connect to the Wayland display \"%1\" (WAYLAND_DISPLAY)"))
                        .arg(QString::fromLocal8Bit(Set(WaylandDisplay) ? WaylandDisplay : "")));
    }
    if (First.empty() || First == "xcb") {
        if (!Set(Display)) {
            return Said(Tr(QT_TRANSLATE_NOOP("numvane::TWindowSystemStart",
                                             "no display: neither WAYLAND_DISPLAY nor DISPLAY is set (numvane --help "
                                             "needs none)")));
        }
        return Said(
            Tr(QT_TRANSLATE_NOOP("numvane::TWindowSystemStart", "cannot connect to the X display \"%1\" (DISPLAY)"))
                .arg(QString::fromLocal8Bit(Display)));
    }
    // Any other plugin name gets only its name back.
    return Said(Tr(QT_TRANSLATE_NOOP("numvane::TWindowSystemStart",
                                     "Qt's platform plugin \"%1\" could not start; check QT_QPA_PLATFORM or "
                                     "-platform"))
                    .arg(QString::fromStdString(First)));
}

TWindowSystemStart::TWindowSystemStart(int Argc, const char* const* Argv, const TTranslations* Catalogue) {
    const char* WaylandDisplay = std::getenv("WAYLAND_DISPLAY");
    const char* Display = std::getenv("DISPLAY");
    const char* QpaPlatform = std::getenv("QT_QPA_PLATFORM");
    TWaylandFacts Wayland;
    // Asking the compositor costs a round trip, so only where the answer decides.
    if (Set(WaylandDisplay) && Set(Display) && !Set(QpaPlatform) && !HasPlatformOption(Argc, Argv) &&
        std::getenv("WAYLAND_SOCKET") == nullptr) {
        // The plugin is checked before the compositor is asked, so no connection is made when
        // Wayland could not be used anyway.
        Wayland.PluginInstalled = WaylandPluginInstalled();
        if (Wayland.PluginInstalled) {
            const std::optional<std::int32_t> Scale =
                LargestWaylandScale(WaylandSocketPath(WaylandDisplay, std::getenv("XDG_RUNTIME_DIR")));
            // An unknown scale counts as 1, so a failed query leads to "xcb"; a largest scale of 2
            // sets Scaled.
            Wayland.Scaled = Scale.value_or(1) > 1;
        }
    }
    TStartState& State = StartState();
    // HoldMessage reads this on a fatal message, so the catalogue must live until Started runs.
    State.Catalogue = Catalogue;
    if (const auto Platform = PreferredPlatform(WaylandDisplay, Display, QpaPlatform, Argc, Argv, Wayland)) {
        // Set in the environment so Qt picks it up when the application object starts;
        // FSetPlatform makes Started remove it again.
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*Platform));
        FSetPlatform = true;
        State.Platform = *Platform;
    } else if (HasPlatformOption(Argc, Argv)) {
        // Otherwise the user's own choice is recorded for the failure text, the command-line
        // option taking precedence over QT_QPA_PLATFORM.
        State.Platform = PlatformOption(Argc, Argv);
    } else {
        State.Platform = Set(QpaPlatform) ? QpaPlatform : "";
    }
    // With Qt's own plugin diagnosis asked for, its messages go out as they come.
    if (!qEnvironmentVariableIsSet("QT_DEBUG_PLUGINS")) {
        // Emptied before installing so messages from an earlier start are never replayed; FActive
        // tells Started that a handler must be restored.
        State.Held.clear();
        State.Previous = qInstallMessageHandler(HoldMessage);
        FActive = true;
    }
}

TWindowSystemStart::~TWindowSystemStart() {
    // Started is guarded by its two flags, so calling it here after an explicit call does nothing
    // twice.
    Started();
}

void TWindowSystemStart::Started() {
    if (FSetPlatform) {
        // Removed even when no messages were held, since the two flags are independent.
        qunsetenv("QT_QPA_PLATFORM");
        FSetPlatform = false;
    }
    if (!FActive) {
        return;
    }
    FActive = false;
    TStartState& State = StartState();
    // The previous handler is restored before replaying, so the replayed messages go to it and not
    // back into HoldMessage.
    qInstallMessageHandler(State.Previous);
    std::vector<THeldMessage> Held;
    Held.swap(State.Held);
    for (const THeldMessage& Message : Held) {
        // No file, line or function is known any more; an empty category becomes null, which is
        // Qt's default category.
        const QMessageLogger Logger(nullptr, 0, nullptr,
                                    Message.Category.isEmpty() ? nullptr : Message.Category.constData());
        switch (Message.Type) {
        case QtDebugMsg:
            // Passed through "%s" so a '%' in the text is not read as a format directive.
            Logger.debug("%s", qUtf8Printable(Message.Text));
            break;
        case QtInfoMsg:
            Logger.info("%s", qUtf8Printable(Message.Text));
            break;
        case QtWarningMsg:
        // HoldMessage exits before storing a fatal message, so none is held; should one be, it is
        // replayed as a warning and the replay never aborts.
        case QtFatalMsg:
            Logger.warning("%s", qUtf8Printable(Message.Text));
            break;
        case QtCriticalMsg:
            Logger.critical("%s", qUtf8Printable(Message.Text));
            break;
        }
    }
}

} // namespace numvane
