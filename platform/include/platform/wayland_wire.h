// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace numvane {

// A client's end of the Wayland wire protocol, just enough for a few requests and their events before any
// toolkit runs (no file descriptors passed). Every wait ends at the deadline given when connecting.
class TWaylandWire {
public:
    // The display object every client starts with, and the first id the client hands out itself.
    static constexpr std::uint32_t DisplayId = 1;
    static constexpr std::uint32_t FirstFreeId = 2;

    TWaylandWire() = default;
    ~TWaylandWire();
    TWaylandWire(const TWaylandWire&) = delete;
    TWaylandWire& operator=(const TWaylandWire&) = delete;

    // Connects to the compositor's socket; false when it cannot be reached.
    bool Connect(const std::string& SocketPath, int TimeoutMilliseconds);
    // One request to Object with its arguments already in wire form.
    bool Send(std::uint32_t Object, std::uint16_t Opcode, const std::vector<std::uint32_t>& Words);
    // The next event; false on a fault, a hang-up, a malformed message or the deadline.
    bool Next(std::uint32_t& Object, std::uint16_t& Opcode, std::vector<std::uint32_t>& Words);
    // A new id for an object this client makes.
    std::uint32_t NewId() { return FNextId++; }

    // A string argument in wire form: its length with the terminating zero, the bytes, padded to words.
    static void AppendString(std::vector<std::uint32_t>& Words, std::string_view Text);
    // The string argument at Words[At]; At moves past it. False when it does not fit the message.
    static bool ReadString(const std::vector<std::uint32_t>& Words, std::size_t& At, std::string& Text);

private:
    bool Fill(std::size_t Size);

    int FFd = -1;
    std::chrono::steady_clock::time_point FDeadline;
    std::vector<char> FBuffer;
    std::uint32_t FNextId = FirstFreeId;
};

} // namespace numvane
