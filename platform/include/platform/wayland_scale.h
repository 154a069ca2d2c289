// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace numvane {

// The socket of the Wayland display: WaylandDisplay itself when it is an absolute path, else it below
// RuntimeDir. Empty when either is missing or the path does not fit a socket address.
std::string WaylandSocketPath(const char* WaylandDisplay, const char* RuntimeDir);

// Asks the Wayland compositor at SocketPath for its outputs and returns the largest scale among them (1
// when none says more). A few messages of the Wayland wire protocol, written here so that the choice of
// the platform plugin needs no Wayland library before Qt starts. Nothing when the compositor cannot be
// reached, answers with anything unexpected, or takes longer than TimeoutMilliseconds in all.
std::optional<std::int32_t> LargestWaylandScale(const std::string& SocketPath, int TimeoutMilliseconds = 250);

} // namespace numvane
