// SPDX-License-Identifier: MIT
#include "message_text.h"

#include <array>
#include <charconv>

namespace numvane {

std::string Quoted(std::string_view Text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    const std::string_view Shown = Text.substr(0, MaxQuotedLength);
    std::string Result = "'";
    for (const char Ch : Shown) {
        const auto Byte = static_cast<unsigned char>(Ch);
        if (Ch == '\\') {
            Result += "\\\\";
        } else if (Byte >= 0x20 && Byte < 0x7F) {
            Result.push_back(Ch);
        } else {
            Result += "\\x";
            Result.push_back(Hex[Byte >> 4]);
            Result.push_back(Hex[Byte & 0xF]);
        }
    }
    Result.push_back('\'');
    if (Shown.size() < Text.size()) {
        Result += "...";
    }
    return Result;
}

std::string WholeNumberText(std::uint64_t Value) {
    std::array<char, 24> Buffer{};
    const auto Result = std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), Value);
    return std::string(Buffer.data(), Result.ptr);
}

} // namespace numvane
