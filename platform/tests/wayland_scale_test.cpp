// SPDX-License-Identifier: MIT
// The scale probe against a small stand-in compositor that speaks the Wayland wire protocol on a socket.
#include "platform/wayland_scale.h"

#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace numvane {
namespace {

// How the stand-in answers.
enum class TCompositor {
    // Global names 2, 3 and 4 are advertised at versions 4, 2 and 1; only name 3 is later given
    // scale 2.
    Outputs,   // a compositor, two outputs of wl_output version 2 or later (scales 1 and 2), one of version 1
    NoOutputs, // only a compositor global
    Silent,    // reads, never answers
    Garbage,   // answers with a header that no message has
    Error,     // answers the first round trip with a protocol error
};

// Wayland framing: the object id, then one word holding the total byte size in the upper 16 bits
// and the opcode in the lower 16; one argument gives (1 + 2) * 4 = 12 bytes, so 12 << 16 | Opcode.
std::vector<std::uint32_t> Message(std::uint32_t Object, std::uint16_t Opcode, std::vector<std::uint32_t> Args) {
    std::vector<std::uint32_t> Words = {Object, static_cast<std::uint32_t>((Args.size() + 2) * 4 << 16) | Opcode};
    Words.insert(Words.end(), Args.begin(), Args.end());
    return Words;
}

// Wire string: a length that counts the terminating NUL, then the bytes zero-padded to whole
// words; "maker" gets length 6 and (5 + 4) / 4 = 2 words, so the NUL and padding come from the
// zeroed vector.
void AppendString(std::vector<std::uint32_t>& Words, const std::string& Text) {
    Words.push_back(static_cast<std::uint32_t>(Text.size() + 1));
    std::vector<std::uint32_t> Padded((Text.size() + 4) / 4, 0);
    std::memcpy(Padded.data(), Text.data(), Text.size());
    Words.insert(Words.end(), Padded.begin(), Padded.end());
}

// A registry global event (opcode 0) carrying the global's name, its interface string and its
// highest version.
std::vector<std::uint32_t> Global(std::uint32_t Registry, std::uint32_t Name, const std::string& Interface,
                                  std::uint32_t Version) {
    std::vector<std::uint32_t> Args = {Name};
    AppendString(Args, Interface);
    Args.push_back(Version);
    return Message(Registry, 0, Args);
}

class TStandIn {
public:
    // The zeroed address supplies the NUL after the copied path; listening with a backlog of 1
    // serves the single client the probe opens.
    TStandIn(const std::string& Path, TCompositor Kind) : FKind(Kind) {
        FListen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        std::memcpy(Address.sun_path, Path.data(), Path.size());
        EXPECT_EQ(::bind(FListen, reinterpret_cast<const sockaddr*>(&Address), sizeof Address), 0);
        EXPECT_EQ(::listen(FListen, 1), 0);
        FThread = std::thread([this] { Serve(); });
    }
    // Shutting down the listening socket makes a blocked accept fail, so Serve returns even when
    // the probe never connected; otherwise join waits until a header read comes up short.
    ~TStandIn() {
        ::shutdown(FListen, SHUT_RDWR);
        FThread.join();
        ::close(FListen);
    }
    TStandIn(const TStandIn&) = delete;
    TStandIn& operator=(const TStandIn&) = delete;

    std::vector<std::uint32_t> BoundVersions() const { return FBoundVersions; }

private:
    // Object 1 is the display: opcode 1 is get_registry, whose argument becomes the registry id,
    // and opcode 0 is sync, whose argument is the new callback id.
    void Serve() {
        const int Fd = ::accept(FListen, nullptr, nullptr);
        if (Fd < 0) {
            return;
        }
        std::uint32_t Registry = 0;
        int Syncs = 0;
        std::map<std::uint32_t, std::int32_t> Bound; // object id -> scale
        std::vector<std::uint32_t> Buffer;
        for (;;) {
            std::uint32_t Header[2];
            if (::recv(Fd, Header, sizeof Header, MSG_WAITALL) != sizeof Header) {
                break;
            }
            // The size field counts the header's two words; a 12-byte message leaves 12 / 4 - 2 =
            // 1 argument word.
            std::vector<std::uint32_t> Args((Header[1] >> 16) / 4 - 2);
            if (!Args.empty() &&
                ::recv(Fd, Args.data(), Args.size() * 4, MSG_WAITALL) != static_cast<ssize_t>(Args.size() * 4)) {
                break;
            }
            const std::uint16_t Opcode = Header[1] & 0xFFFFU;
            std::vector<std::uint32_t> Reply;
            const auto Add = [&Reply](const std::vector<std::uint32_t>& Words) {
                Reply.insert(Reply.end(), Words.begin(), Words.end());
            };
            if (Header[0] == 1 && Opcode == 1) {
                Registry = Args[0];
            } else if (Header[0] == Registry && Opcode == 0) {
                // bind: name, interface, version, new id
                const std::uint32_t Name = Args[0];
                // Bind arguments are name, string length, string words, version, new id; for
                // "wl_output" the length is 10, giving 3 words, so the version is Args[5] and the
                // id Args[6].
                const std::size_t Words = (Args[1] + 3) / 4;
                FBoundVersions.push_back(Args[2 + Words]);
                // Only global name 3 reports scale 2; every other bound output reports 1.
                Bound[Args[3 + Words]] = Name == 3 ? 2 : 1;
            } else if (Header[0] == 1 && Opcode == 0) {
                // The first sync is answered with the globals, every later one with the events of
                // the outputs bound so far.
                ++Syncs;
                if (FKind == TCompositor::Silent) {
                    // No reply at all, so the callback's done never arrives.
                    continue;
                }
                if (FKind == TCompositor::Garbage) {
                    // A valid done still follows this word pair, so the probe must reject the bad
                    // header rather than wait.
                    Add({Args[0], 0xFFFFU}); // a size of zero
                } else if (FKind == TCompositor::Error) {
                    // Display error event: object 1, code 1, message "no".
                    std::vector<std::uint32_t> Error = {1, 1};
                    AppendString(Error, "no");
                    Add(Message(1, 0, Error));
                } else if (Syncs == 1) {
                    Add(Global(Registry, 1, "wl_compositor", 4));
                    if (FKind == TCompositor::Outputs) {
                        Add(Global(Registry, 2, "wl_output", 4));
                        Add(Global(Registry, 3, "wl_output", 2));
                        Add(Global(Registry, 4, "wl_output", 1));
                    }
                } else {
                    // Per bound output in id order: geometry (opcode 0, 300 by 200 physical size,
                    // make and model strings, transform 0), scale (opcode 3), then done (opcode
                    // 2).
                    for (const auto& [Id, Scale] : Bound) {
                        std::vector<std::uint32_t> Geometry = {0, 0, 300, 200, 0};
                        AppendString(Geometry, "maker");
                        AppendString(Geometry, "model");
                        Geometry.push_back(0);
                        Add(Message(Id, 0, Geometry));
                        Add(Message(Id, 3, {static_cast<std::uint32_t>(Scale)}));
                        Add(Message(Id, 2, {}));
                    }
                }
                Add(Message(Args[0], 0, {42})); // the callback's done
                Add(Message(1, 1, {Args[0]}));  // and its id deleted
            }
            if (!Reply.empty()) {
                ::send(Fd, Reply.data(), Reply.size() * 4, MSG_NOSIGNAL);
            }
        }
        ::close(Fd);
    }

    // FBoundVersions is written by the server thread and copied out through BoundVersions.
    TCompositor FKind;
    int FListen = -1;
    std::thread FThread;
    std::vector<std::uint32_t> FBoundVersions;
};

// With no outputs the expected scale is 1; a timeout, a malformed header or a protocol error all
// give no value.
TEST(WaylandScaleTest, TheLargestScaleOfTheOutputsOrNothingOnAFault) {
    const struct {
        const char* Name;
        TCompositor Kind;
        std::optional<std::int32_t> Expected;
    } Cases[] = {
        {"outputs at scales 1 and 2", TCompositor::Outputs, 2},
        {"no outputs", TCompositor::NoOutputs, 1},
        {"a compositor that never answers", TCompositor::Silent, std::nullopt},
        {"a message that cannot be", TCompositor::Garbage, std::nullopt},
        {"a protocol error", TCompositor::Error, std::nullopt},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        QTemporaryDir Folder;
        ASSERT_TRUE(Folder.isValid());
        const std::string Path = Folder.path().toStdString() + "/wayland-9";
        std::vector<std::uint32_t> Versions;
        {
            TStandIn Compositor(Path, Case.Kind);
            EXPECT_EQ(LargestWaylandScale(Path, 300), Case.Expected);
            Versions = Compositor.BoundVersions();
        }
        if (Case.Kind == TCompositor::Outputs) {
            // The two outputs that send a scale, each at the version that has it; the old one is left alone.
            EXPECT_EQ(Versions, (std::vector<std::uint32_t>{2, 2}));
        }
    }
    // A path with nothing listening and an empty path both fail without a compositor.
    EXPECT_EQ(LargestWaylandScale("/nonexistent/wayland-0", 100), std::nullopt);
    EXPECT_EQ(LargestWaylandScale("", 100), std::nullopt);
}

// A relative display name is joined to the runtime folder and an absolute one is used as it
// stands; a missing or relative runtime folder, an empty or null display, or a 200-character name
// all give an empty path.
TEST(WaylandScaleTest, SocketPathFromTheDisplayAndTheRuntimeFolder) {
    EXPECT_EQ(WaylandSocketPath("wayland-0", "/run/user/1000"), "/run/user/1000/wayland-0");
    EXPECT_EQ(WaylandSocketPath("/tmp/w/wayland-1", nullptr), "/tmp/w/wayland-1");
    EXPECT_EQ(WaylandSocketPath("wayland-0", nullptr), "");
    EXPECT_EQ(WaylandSocketPath("wayland-0", "relative"), "");
    EXPECT_EQ(WaylandSocketPath("", "/run/user/1000"), "");
    EXPECT_EQ(WaylandSocketPath(nullptr, "/run/user/1000"), "");
    EXPECT_EQ(WaylandSocketPath(std::string(200, 'w').c_str(), "/run/user/1000"), "");
}

} // namespace
} // namespace numvane
