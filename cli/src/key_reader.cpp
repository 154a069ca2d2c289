// SPDX-License-Identifier: MIT
#include "key_reader.h"

#include "cli/tape_cli.h"
#include "core/key_map.h"
#include "machine/decimal_marks.h"
#include "message_text.h"

#include <utility>

namespace numvane {

namespace {

// No key name is longer; the first characters of a longer one are kept only to show it.
constexpr std::size_t ShownNameLength = MaxQuotedLength;

// Line ends are not blank here, so a newline inside an argument counts as held and can become the
// last character.
bool IsBlank(char Ch) {
    return Ch == ' ' || Ch == '\t' || Ch == '\r' || Ch == '\v' || Ch == '\f';
}

bool IsDigit(char Ch) {
    return Ch >= '0' && Ch <= '9';
}

} // namespace

// Command names are searched first and empty ones are skipped, so "{}" matches nothing and fails
// as an unknown name.
TCalculatorButton ButtonOfName(std::string_view Name) {
    for (const TKeyInfo& Key : KeyTable) {
        if (!Key.CommandName.empty() && Key.CommandName == Name) {
            return Key.Button;
        }
    }
    for (const TKeyboardKeyName& Key : KeyboardKeyNames) {
        if (Key.Name == Name) {
            return Key.Button;
        }
    }
    return cbtNone;
}

TKeyReader::TKeyReader(char DecimalSeparator, std::size_t RunLimit)
    : FSeparator(DecimalSeparator), FRunLimit(RunLimit > 0 ? RunLimit : 1) {
    for (std::size_t Byte = 0; Byte < FButtonOf.size(); ++Byte) {
        const TKeyAction Action = CharacterAction(static_cast<char32_t>(Byte), DecimalSeparator);
        FButtonOf[Byte] = Action.Kind == TKeyActionKind::Press ? Action.Button : cbtNone;
    }
}

// Only the separator, the run limit and the byte table survive a Reset; FNamePlace is set again by
// each "{".
void TKeyReader::Reset() {
    FRun.clear();
    FRunPlaces.clear();
    FRunHasPoint = false;
    FRunHasSeparator = false;
    FInName = false;
    FName.clear();
    FNameLength = 0;
    FInComment = false;
    FHeld = false;
    FFirst = '\0';
    FLast = '\0';
    FFailed = false;
    FError.clear();
    FErrorPlace = {};
}

bool TKeyReader::EndsInAmount() const {
    return FHeld && (IsDigit(FLast) || FLast == '.' || FLast == FSeparator);
}

// Once FFailed is set, Read's loop and Finish do nothing more until Reset.
void TKeyReader::Fail(std::string Error, TKeyPlace Place) {
    FFailed = true;
    FError = std::move(Error);
    FErrorPlace = Place;
    FRun.clear();
    FRunPlaces.clear();
}

// With separator ",", "1,234.5" holds both marks; if "1234.5" is kept, matching from the end pairs
// 5, ., 4, 3 and 2, skips "," because it differs from "1", then pairs 1, so each kept character
// keeps its own place.
void TKeyReader::FlushRun(std::vector<TKeyPress>& Presses) {
    if (FRun.empty()) {
        return;
    }
    if (FRunHasPoint && FRunHasSeparator) {
        FKept = DropGroupingMarks(FRun, FSeparator);
        // Only marks were dropped, and each dropped mark lies before the run's last mark, so matching
        // from the end finds which characters were kept.
        std::size_t Kept = FKept.size();
        std::size_t First = Presses.size();
        // The slots are filled back to front; each gets a press because every kept character is
        // matched.
        Presses.resize(First + Kept);
        for (std::size_t At = FRun.size(); At-- > 0 && Kept > 0;) {
            if (FRun[At] == FKept[Kept - 1]) {
                --Kept;
                Presses[First + Kept] = {FRunPlaces[At], FButtonOf[static_cast<unsigned char>(FRun[At])]};
            }
        }
    } else {
        for (std::size_t At = 0; At < FRun.size(); ++At) {
            Presses.push_back({FRunPlaces[At], FButtonOf[static_cast<unsigned char>(FRun[At])]});
        }
    }
    FRun.clear();
    FRunPlaces.clear();
    FRunHasPoint = false;
    FRunHasSeparator = false;
}

void TKeyReader::NameClosed(std::vector<TKeyPress>& Presses) {
    FInName = false;
    // FName keeps at most ShownNameLength characters, so a longer name never matches; with 50
    // characters the message shows "{" and 39 of them, then "...", with no closing brace.
    const bool Whole = FNameLength == FName.size();
    const TCalculatorButton Button = Whole ? ButtonOfName(FName) : cbtNone;
    if (Button == cbtNone) {
        Fail(Message("unknown key name %1", {Quoted("{" + FName + (Whole ? "}" : ""))}), FNamePlace);
        return;
    }
    Presses.push_back({FNamePlace, Button});
}

void TKeyReader::Read(std::string_view Text, TKeyPlace Place, std::vector<TKeyPress>& Presses) {
    for (std::size_t At = 0; At < Text.size() && !FFailed; ++At) {
        if (FInComment) {
            // A line end inside the text (an argument of several lines) ends the comment, as the end of an
            // input line does.
            At = Text.find('\n', At);
            if (At == std::string_view::npos) {
                return;
            }
            FInComment = false;
            continue;
        }
        const char Ch = Text[At];
        const TKeyPlace Here{Place.Offset + At, Place.Part};
        if (Ch == CommentSign) {
            if (FInName) {
                Fail(Message("unclosed key name %1", {Quoted("{" + FName)}), FNamePlace);
                return;
            }
            FlushRun(Presses);
            FInComment = true;
            continue;
        }
        // This runs before the name check, so characters inside a name count as held too.
        if (!IsBlank(Ch)) {
            if (!FHeld) {
                FHeld = true;
                FFirst = Ch;
            }
            FLast = Ch;
        }
        if (FInName) {
            if (Ch == NameClose) {
                NameClosed(Presses);
            } else {
                // The length is counted past the kept characters, in 64 bits, so an endless name
                // still fails as unknown when it closes.
                if (FName.size() < ShownNameLength) {
                    FName.push_back(Ch);
                }
                ++FNameLength;
            }
            continue;
        }
        const bool IsPoint = Ch == '.';
        const bool IsSeparator = Ch == FSeparator;
        if (IsDigit(Ch) || IsPoint || IsSeparator) {
            // A full run is decided as it stands: with a limit of 4, "1,234.5" goes out as "1,23",
            // which has no point, so each character is looked up as written, and then as "4.5".
            if (FRun.size() >= FRunLimit) {
                FlushRun(Presses);
            }
            FRun.push_back(Ch);
            FRunPlaces.push_back(Here);
            FRunHasPoint = FRunHasPoint || IsPoint;
            // When the separator is "." itself, it is never counted apart, so such runs are never
            // treated as grouped.
            FRunHasSeparator = FRunHasSeparator || (IsSeparator && !IsPoint);
            continue;
        }
        // Any other character ends the run first, so presses come out in the order they were
        // written.
        FlushRun(Presses);
        if (Ch == NameOpen) {
            FInName = true;
            FName.clear();
            FNameLength = 0;
            FNamePlace = Here;
            continue;
        }
        const TCalculatorButton Button = FButtonOf[static_cast<unsigned char>(Ch)];
        if (Button != cbtNone) {
            Presses.push_back({Here, Button});
        }
    }
}

// An open name fails here rather than being dropped.
void TKeyReader::Finish(std::vector<TKeyPress>& Presses) {
    if (FFailed) {
        return;
    }
    if (FInName) {
        Fail(Message("unclosed key name %1", {Quoted("{" + FName)}), FNamePlace);
        return;
    }
    FlushRun(Presses);
}

// An empty Text gives a limit of one through the constructor.
bool ParseKeySequence(std::string_view Text, char DecimalSeparator, std::vector<TCalculatorButton>& Presses,
                      std::string& Error) {
    // The whole text is at hand, so every run is decided whole.
    TKeyReader Reader(DecimalSeparator, Text.size());
    std::vector<TKeyPress> Read;
    Reader.Read(Text, {}, Read);
    Reader.Finish(Read);
    if (Reader.Failed()) {
        Error = Reader.Error();
        return false;
    }
    // Places are dropped; the buttons are appended after whatever Presses already held.
    for (const TKeyPress& Press : Read) {
        Presses.push_back(Press.Button);
    }
    return true;
}

} // namespace numvane
