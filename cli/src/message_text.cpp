// SPDX-License-Identifier: MIT
#include "message_text.h"

#include <array>
#include <charconv>
#include <clocale>
#include <libintl.h>

namespace numvane {

// Bytes are counted, not characters; the backslash is doubled so that a written "\x41" cannot read
// like an escaped byte, and a tab becomes \x09.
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

// 24 bytes hold the 20 digits of the largest value, so to_chars cannot run out of room.
std::string WholeNumberText(std::uint64_t Value) {
    std::array<char, 24> Buffer{};
    const auto Result = std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), Value);
    return std::string(Buffer.data(), Result.ptr);
}

std::string Message(const char* English, std::initializer_list<std::string_view> Args) {
    const std::string_view Text = ::dgettext(MessageDomain, English);
    std::string Result;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const std::size_t Number = I + 1 < Text.size() ? static_cast<std::size_t>(Text[I + 1] - '0') : 0;
        if (Text[I] == '%' && Number >= 1 && Number <= Args.size()) {
            Result += *(Args.begin() + (Number - 1));
            ++I;
        } else {
            Result.push_back(Text[I]);
        }
    }
    return Result;
}

void UseUserLanguage(const char* LocaleFolder) {
    // Without a locale of the user's language installed this stays "C", and the messages English. The
    // character category lets gettext write in the terminal's encoding; nothing else of ours reads it.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    ::bindtextdomain(MessageDomain, LocaleFolder);
}

} // namespace numvane
