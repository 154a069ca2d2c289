// SPDX-License-Identifier: MIT
// Asks the Wayland compositor at $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY for an xdg-activation token and prints
// it, as a launcher does before it starts a program. Exit 1 when the compositor gives none (or lacks the
// protocol), 77 when there is no compositor.
#include "platform/wayland_scale.h"
#include "platform/wayland_wire.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main() {
    using numvane::TWaylandWire;
    TWaylandWire Wire;
    if (!Wire.Connect(numvane::WaylandSocketPath(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR")),
                      5000)) {
        std::fputs("wayland_token: no compositor\n", stderr);
        return 77;
    }
    const std::uint32_t Registry = Wire.NewId();
    const std::uint32_t Listed = Wire.NewId();
    Wire.Send(TWaylandWire::DisplayId, 1, {Registry}); // get_registry
    Wire.Send(TWaylandWire::DisplayId, 0, {Listed});   // sync
    std::uint32_t Activation = 0;
    std::uint32_t Object = 0;
    std::uint16_t Opcode = 0;
    std::vector<std::uint32_t> Words;
    while (Wire.Next(Object, Opcode, Words) && Object != Listed) {
        std::size_t At = 1;
        std::string Interface;
        if (Object == Registry && Opcode == 0 && !Words.empty() && TWaylandWire::ReadString(Words, At, Interface) &&
            Interface == "xdg_activation_v1" && Activation == 0) {
            Activation = Wire.NewId();
            std::vector<std::uint32_t> Bind = {Words[0]};
            TWaylandWire::AppendString(Bind, Interface);
            Bind.push_back(1);
            Bind.push_back(Activation);
            Wire.Send(Registry, 0, Bind);
        }
    }
    if (Activation == 0) {
        std::fputs("wayland_token: the compositor has no xdg_activation_v1\n", stderr);
        return 1;
    }
    const std::uint32_t Token = Wire.NewId();
    Wire.Send(Activation, 1, {Token}); // get_activation_token
    Wire.Send(Token, 3, {});           // commit
    while (Wire.Next(Object, Opcode, Words)) {
        std::size_t At = 0;
        std::string Text;
        if (Object == Token && Opcode == 0 && TWaylandWire::ReadString(Words, At, Text)) {
            std::printf("%s\n", Text.c_str());
            return 0;
        }
    }
    std::fputs("wayland_token: no token came\n", stderr);
    return 1;
}
