// SPDX-License-Identifier: MIT
#include "platform/wayland_scale.h"

#include "platform/wayland_wire.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace numvane {

namespace {

// The wl_display object exists from the moment of connection; sync, get_registry and the error
// event all travel on it.
constexpr std::uint32_t DisplayId = TWaylandWire::DisplayId;
// Requests and events by opcode.
constexpr std::uint16_t DisplaySync = 0;
constexpr std::uint16_t DisplayGetRegistry = 1;
constexpr std::uint16_t DisplayError = 0;
constexpr std::uint16_t RegistryBind = 0;
constexpr std::uint16_t RegistryGlobal = 0;
constexpr std::uint16_t CallbackDone = 0;
constexpr std::uint16_t OutputScale = 3;
// wl_output sends its scale from version 2 on.
constexpr std::uint32_t OutputVersion = 2;
// More outputs than any desk has: a compositor listing more is not believed.
constexpr std::size_t MaxOutputs = 64;
// One cap serves both directions: Send refuses longer messages, Next rejects them, and Fill reads
// in chunks of this size.
constexpr std::size_t MaxMessageBytes = 4096;

// Name is the global name from the registry announcement; Id is the client object id, which stays
// 0 until the bind loop assigns it.
struct TOutput {
    std::uint32_t Name = 0;
    std::uint32_t Id = 0;
};

// Asks for a callback and reads events until it is done; Event sees every other one. False on a fault or
// an error event from the compositor.
template <typename TEvent> bool RoundTrip(TWaylandWire& Wire, TEvent&& Event) {
    // The compositor handles requests in order, so the done event for this callback arrives after
    // every event caused by earlier requests.
    const std::uint32_t CallbackId = Wire.NewId();
    if (!Wire.Send(DisplayId, DisplaySync, {CallbackId})) {
        return false;
    }
    std::uint32_t Object = 0;
    std::uint16_t Opcode = 0;
    std::vector<std::uint32_t> Words;
    // Next fails on timeout, hang-up or a bad header; leaving the loop that way makes the round
    // trip fail.
    while (Wire.Next(Object, Opcode, Words)) {
        if (Object == CallbackId && Opcode == CallbackDone) {
            return true;
        }
        if (Object == DisplayId && Opcode == DisplayError) {
            return false;
        }
        // A false return from Event abandons the exchange; the registry handler does this on a
        // malformed announcement.
        if (!Event(Object, Opcode, Words)) {
            return false;
        }
    }
    return false;
}

} // namespace

// Example: display "wayland-0" with runtime dir "/tmp/rt" gives "/tmp/rt/wayland-0"; a display
// starting with '/' is used as it stands; a null or relative runtime dir gives an empty path.
std::string WaylandSocketPath(const char* WaylandDisplay, const char* RuntimeDir) {
    if (WaylandDisplay == nullptr || *WaylandDisplay == '\0') {
        return {};
    }
    std::string Path;
    if (*WaylandDisplay == '/') {
        Path = WaylandDisplay;
    } else if (RuntimeDir != nullptr && *RuntimeDir == '/') {
        Path = std::string(RuntimeDir) + "/" + WaylandDisplay;
    }
    // sun_path needs room for a terminating zero, which Connect checks too, so a path that would
    // not fit becomes empty rather than truncated.
    return Path.size() < sizeof(sockaddr_un::sun_path) ? Path : std::string();
}

// Returns nullopt when connecting, sending or either round trip fails, and 1 when no bound output
// reports a larger scale, including when there are no outputs at all.
std::optional<std::int32_t> LargestWaylandScale(const std::string& SocketPath, int TimeoutMilliseconds) {
    TWaylandWire Wire;
    if (!Wire.Connect(SocketPath, TimeoutMilliseconds)) {
        return std::nullopt;
    }
    // The registry lists the globals; the outputs among them are bound in a second round trip, which
    // brings each output's scale.
    const std::uint32_t RegistryId = Wire.NewId();
    std::vector<TOutput> Outputs;
    if (!Wire.Send(DisplayId, DisplayGetRegistry, {RegistryId})) {
        return std::nullopt;
    }
    const bool Listed =
        RoundTrip(Wire, [&](std::uint32_t Object, std::uint16_t Opcode, const std::vector<std::uint32_t>& Words) {
            if (Object != RegistryId || Opcode != RegistryGlobal) {
                return true;
            }
            // A global announcement carries the name in word 0, the interface string from word 1,
            // then the version. The empty check guards Words[0], and the At check guards the
            // version word.
            std::size_t At = 1;
            std::string Interface;
            if (Words.empty() || !TWaylandWire::ReadString(Words, At, Interface) || At >= Words.size()) {
                return false;
            }
            // Outputs older than version 2 never send a scale, so they are skipped; announcements
            // beyond MaxOutputs are dropped without failing.
            if (Interface == "wl_output" && Words[At] >= OutputVersion && Outputs.size() < MaxOutputs) {
                Outputs.push_back({Words[0], 0});
            }
            return true;
        });
    if (!Listed) {
        return std::nullopt;
    }
    for (TOutput& Output : Outputs) {
        Output.Id = Wire.NewId();
        // Registry bind uses the untyped new_id form, so the interface string and version go
        // before the new id.
        std::vector<std::uint32_t> Words = {Output.Name};
        TWaylandWire::AppendString(Words, "wl_output");
        // Binding at exactly version 2, even when more is offered, keeps the output events at the
        // opcodes this code expects.
        Words.push_back(OutputVersion);
        Words.push_back(Output.Id);
        if (!Wire.Send(RegistryId, RegistryBind, Words)) {
            return std::nullopt;
        }
    }
    // Starting at 1 means a reported scale of 0 or less never wins; outputs reporting 1 and 2 give
    // 2.
    std::int32_t Largest = 1;
    const bool Told =
        RoundTrip(Wire, [&](std::uint32_t Object, std::uint16_t Opcode, const std::vector<std::uint32_t>& Words) {
            const bool IsOutput =
                std::any_of(Outputs.begin(), Outputs.end(), [Object](const TOutput& O) { return O.Id == Object; });
            // Events from other objects and other output events are ignored. The scale word is
            // reinterpreted as signed.
            if (IsOutput && Opcode == OutputScale && !Words.empty()) {
                Largest = std::max(Largest, static_cast<std::int32_t>(Words[0]));
            }
            return true;
        });
    // A failed second round trip yields nullopt even if some scales already arrived.
    return Told ? std::optional<std::int32_t>(Largest) : std::nullopt;
}

// --- The wire

TWaylandWire::~TWaylandWire() {
    if (FFd >= 0) {
        // FFd is below 0 until socket succeeds, and Connect refuses to run twice, so each wire
        // closes at most the one descriptor it opened.
        static_cast<void>(::close(FFd));
    }
}

bool TWaylandWire::Connect(const std::string& SocketPath, int TimeoutMilliseconds) {
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    if (FFd >= 0 || SocketPath.empty() || SocketPath.size() >= sizeof Address.sun_path) {
        return false;
    }
    // Address was zero-initialised and the size check left a spare byte, so the path stays
    // zero-terminated.
    std::memcpy(Address.sun_path, SocketPath.data(), SocketPath.size());
    FFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (FFd < 0) {
        return false;
    }
    // There is one deadline for the wire's whole life; every Fill measures from it, so the timeout
    // bounds the entire exchange, not each read.
    FDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMilliseconds);
    // A compositor too busy to take the bytes does not hold the start up either.
    const timeval Bound{0, static_cast<suseconds_t>(std::clamp(TimeoutMilliseconds, 1, 999)) * 1000};
    static_cast<void>(::setsockopt(FFd, SOL_SOCKET, SO_SNDTIMEO, &Bound, sizeof Bound));
    const auto* Name = reinterpret_cast<const sockaddr*>(&Address); // the socket API's own cast
    return ::connect(FFd, Name, sizeof Address) == 0;
}

bool TWaylandWire::Send(std::uint32_t Object, std::uint16_t Opcode, const std::vector<std::uint32_t>& Words) {
    // Size in bytes includes the two header words, so one argument word gives 12.
    const std::size_t Size = (Words.size() + 2) * 4;
    if (FFd < 0 || Size > MaxMessageBytes) {
        return false;
    }
    // The second header word packs the size into its upper 16 bits and the opcode into the lower
    // 16. Words go out in host byte order, as the Wayland wire uses native endianness.
    std::vector<std::uint32_t> Message = {Object, static_cast<std::uint32_t>(Size << 16U) | Opcode};
    Message.insert(Message.end(), Words.begin(), Words.end());
    const auto* Bytes = reinterpret_cast<const char*>(Message.data()); // the wire is bytes
    std::size_t Left = Size;
    while (Left > 0) {
        // MSG_NOSIGNAL makes a closed peer an error return instead of SIGPIPE. A short send
        // advances the pointer and sends the rest.
        const ssize_t Sent = ::send(FFd, Bytes, Left, MSG_NOSIGNAL);
        if (Sent < 0 && errno == EINTR) {
            continue;
        }
        if (Sent <= 0) {
            return false;
        }
        Bytes += Sent;
        Left -= static_cast<std::size_t>(Sent);
    }
    return true;
}

bool TWaylandWire::Next(std::uint32_t& Object, std::uint16_t& Opcode, std::vector<std::uint32_t>& Words) {
    // The header is peeked, not consumed; the buffer may hold several messages or only part of
    // one.
    if (!Fill(8)) {
        return false;
    }
    std::uint32_t Header[2];
    std::memcpy(Header, FBuffer.data(), sizeof Header);
    const std::size_t Size = Header[1] >> 16U;
    if (Size < 8 || Size % 4 != 0 || Size > MaxMessageBytes || !Fill(Size)) {
        return false;
    }
    Object = Header[0];
    Opcode = static_cast<std::uint16_t>(Header[1] & 0xFFFFU);
    // For example, Size 20 leaves 12 bytes after the header, which is 3 argument words.
    const std::size_t Count = (Size - 8) / 4;
    Words.assign(Count, 0);
    for (std::size_t I = 0; I < Count; ++I) {
        // The bytes are copied out because the char buffer need not be aligned for uint32_t.
        std::memcpy(&Words[I], FBuffer.data() + 8 + I * 4, 4);
    }
    // Only this message is removed; bytes of following messages stay buffered for the next call.
    FBuffer.erase(FBuffer.begin(), FBuffer.begin() + static_cast<std::ptrdiff_t>(Size));
    return true;
}

bool TWaylandWire::Fill(std::size_t Size) {
    while (FBuffer.size() < Size) {
        const auto Left =
            std::chrono::duration_cast<std::chrono::milliseconds>(FDeadline - std::chrono::steady_clock::now()).count();
        if (FFd < 0 || Left <= 0) {
            return false;
        }
        pollfd Wait{FFd, POLLIN, 0};
        const int Ready = ::poll(&Wait, 1, static_cast<int>(Left));
        if (Ready < 0 && errno == EINTR) {
            continue;
        }
        if (Ready <= 0) {
            return false;
        }
        char Chunk[MaxMessageBytes];
        // MSG_DONTWAIT turns a wake-up with nothing to read into EAGAIN, which loops back to poll
        // under the same deadline instead of blocking.
        const ssize_t Got = ::recv(FFd, Chunk, sizeof Chunk, MSG_DONTWAIT);
        if (Got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        // A result of 0 means the compositor closed the connection.
        if (Got <= 0) {
            return false;
        }
        FBuffer.insert(FBuffer.end(), Chunk, Chunk + Got);
    }
    return true;
}

void TWaylandWire::AppendString(std::vector<std::uint32_t>& Words, std::string_view Text) {
    // The length counts the terminating zero, so "wl_output" is sent as 10.
    Words.push_back(static_cast<std::uint32_t>(Text.size() + 1));
    // The bytes, the terminating zero and the padding, a word at a time.
    std::string Bytes(Text);
    // The text is padded to a multiple of 4 with at least one zero byte. For example, 9 characters
    // become 12 bytes (3 words), and 8 characters also become 12.
    Bytes.resize((Text.size() + 4) / 4 * 4, '\0');
    for (std::size_t I = 0; I < Bytes.size(); I += 4) {
        std::uint32_t Word = 0;
        std::memcpy(&Word, Bytes.data() + I, 4);
        Words.push_back(Word);
    }
}

bool TWaylandWire::ReadString(const std::vector<std::uint32_t>& Words, std::size_t& At, std::string& Text) {
    if (At >= Words.size()) {
        return false;
    }
    const std::size_t Length = Words[At++];
    // Padded is in words: a length of 10 gives 3.
    const std::size_t Padded = (Length + 3) / 4;
    // A zero length, which carries no terminator, is rejected, as is a string whose padded words
    // run past the end.
    if (Length == 0 || At + Padded > Words.size()) {
        return false;
    }
    const auto* Bytes = reinterpret_cast<const char*>(Words.data() + At); // the wire is bytes
    // Length - 1 drops the terminating zero from the text.
    Text.assign(Bytes, Length - 1);
    // At is left on the first word after the padding, where the registry handler reads the
    // version.
    At += Padded;
    return true;
}

} // namespace numvane
