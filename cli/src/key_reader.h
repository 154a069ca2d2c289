// SPDX-License-Identifier: MIT
#pragma once

#include "core/buttons.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace numvane {

// The characters of a key sequence's own syntax: a name in braces, and the comment sign.
inline constexpr char NameOpen = '{';
inline constexpr char NameClose = '}';
inline constexpr char CommentSign = '#';

// Keyboard keys by name, in braces beside the keys' own command names (KeyTable's CommandName column).
struct TKeyboardKeyName {
    std::string_view Name;
    TCalculatorButton Button;
};

inline constexpr auto KeyboardKeyNames = std::to_array<TKeyboardKeyName>({
    {"Enter", cbtEquals},
    {"Esc", cbtClearAll},
    {"Del", cbtClearEntry},
    {"F9", cbtPlusMinus},
});

// The key a name in braces presses: a key's command name or a keyboard key's name; cbtNone for neither.
TCalculatorButton ButtonOfName(std::string_view Name);

// Where a key was written: Offset counts bytes from 0 in its input line (Part 0) or in its argument
// (Part: the argument's number among all the arguments, from 1).
struct TKeyPlace {
    std::uint64_t Offset = 0;
    std::uint32_t Part = 0;
};

// One press read from a key sequence, with the place of its character or of its name's "{".
struct TKeyPress {
    TKeyPlace Place;
    TCalculatorButton Button = cbtNone;
};

// Reads a key sequence piece by piece in bounded memory, so that an endless line can be typed as it
// comes. A character presses what the keyboard's character map gives it (copy, paste and unmapped
// characters press nothing); a name in braces presses its key; "#" starts a comment that runs to the end
// of the sequence or to EndComment. In each run of digits and marks ("." and the decimal separator) that
// holds both marks, the earlier marks are grouping and press nothing (see DropGroupingMarks); a run
// waits for its end before its presses come out, up to RunLimit characters, beyond which it is decided
// piece by piece. The first bad name stops the reading: Failed, and everything after it is ignored.
class TKeyReader {
public:
    TKeyReader(char DecimalSeparator, std::size_t RunLimit);

    // A new sequence (the next input line or list item): everything is forgotten.
    void Reset();
    // Reads Text, whose first byte is at Place, and appends the presses it completes to Presses.
    void Read(std::string_view Text, TKeyPlace Place, std::vector<TKeyPress>& Presses);
    // The end of an argument: a comment ends there, the sequence goes on.
    void EndComment() { FInComment = false; }
    // The end of the sequence: the presses still waiting come out; an open name is an error.
    void Finish(std::vector<TKeyPress>& Presses);

    bool Failed() const { return FFailed; }
    // One line, without a place: "unknown key name '{Nope}'".
    const std::string& Error() const { return FError; }
    TKeyPlace ErrorPlace() const { return FErrorPlace; }

    // Facts of the characters read outside comments, for the list mode: whether any was not blank, and
    // the first and the last that were not.
    bool HeldAnything() const { return FHeld; }
    // The first non-blank character is "+" or "-".
    bool BeginsWithSign() const { return FFirst == '+' || FFirst == '-'; }
    // The last non-blank character is a digit or a mark.
    bool EndsInAmount() const;

private:
    void FlushRun(std::vector<TKeyPress>& Presses);
    void Fail(std::string Error, TKeyPlace Place);
    void NameClosed(std::vector<TKeyPress>& Presses);

    char FSeparator;
    std::size_t FRunLimit;
    // What each byte presses outside names (cbtNone: nothing), from the character map.
    std::array<TCalculatorButton, 256> FButtonOf{};
    // The run of digits and marks waiting for its end, with the place of each character.
    std::string FRun;
    std::vector<TKeyPlace> FRunPlaces;
    bool FRunHasPoint = false;
    bool FRunHasSeparator = false;
    std::string FKept;
    // A name being read: its first characters (enough to show it), its length and its "{".
    bool FInName = false;
    std::string FName;
    std::uint64_t FNameLength = 0;
    TKeyPlace FNamePlace;
    bool FInComment = false;
    bool FHeld = false;
    char FFirst = '\0';
    char FLast = '\0';
    bool FFailed = false;
    std::string FError;
    TKeyPlace FErrorPlace;
};

} // namespace numvane
