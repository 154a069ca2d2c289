// SPDX-License-Identifier: MIT
// A megabyte of pasted or window-set text goes through the keyboard path character by character: it
// must end in the same result as the same keys typed, without losing a tape line.

#include "core/number_text.h"
#include "testing/calculator_rig.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace numvane {
namespace {

using rig::TCalculatorRig;

constexpr std::size_t MegaByte = 1u << 20;
constexpr std::int32_t Width = 20;

enum class TRoute { Paste, SetText };

struct TMixedCase {
    const char* Name;
    TRoute Route;
    char Separator;
    // One line of the text; it must type exactly "1" and "+" (plus the separator where the block has one).
    std::string_view Block;
    // The entry typed by one block before its "+", as the tape shows it.
    std::string_view Entry;
};

// Letters, blanks, tabs, line ends, a euro sign and a multiplication sign in UTF-8, and (where the
// route filters) the keys that paste skips: "r", "@". Window text types "r" and "@", so those blocks
// leave them out.
const TMixedCase MixedCases[] = {
    {"paste_point_locale", TRoute::Paste, '.', "Zahl 1\xE2\x82\xAC,\t+ Rr@ \xC3\x97\r\n", "1"},
    {"paste_comma_locale", TRoute::Paste, ',', "Zahl 1\xE2\x82\xAC,\t+ Rr@ \xC3\x97\r\n", "1,"},
    {"settext_point_locale", TRoute::SetText, '.', "Zahl 1\xE2\x82\xAC,\t+ R \xC3\x97\r\n", "1"},
    {"settext_comma_locale", TRoute::SetText, ',', "Zahl 1\xE2\x82\xAC,\t+ R \xC3\x97\r\n", "1,"},
};

std::string Repeated(std::string_view Block, std::size_t Size, std::size_t& Count) {
    std::string Text;
    Text.reserve(Size + Block.size());
    Count = 0;
    while (Text.size() + Block.size() <= Size) {
        Text.append(Block);
        ++Count;
    }
    return Text;
}

std::string EntryLine(std::string_view Text, char Operator) {
    std::string Line(static_cast<std::size_t>(Width) - Text.size() - 2, ' ');
    Line.append(Text);
    Line += ' ';
    Line += Operator;
    return Line;
}

void Deliver(TCalculatorRig& Rig, TRoute Route, const std::string& Text) {
    if (Route == TRoute::Paste) {
        Rig.FClipboard.SetText(Text);
        Rig.Paste();
    } else {
        Rig.SetText(Text);
    }
}

// "1+" a million-odd times, closed by "1=": every entry line, the item count, the total and the
// separator reach the tape in order, and the display shows the sum.
TEST(PasteStress, MegabyteOfMixedTextSums) {
    for (const TMixedCase& Case : MixedCases) {
        SCOPED_TRACE(Case.Name);
        TCalculatorRig Rig(Case.Separator, Width);
        std::size_t Blocks = 0;
        std::string Text = Repeated(Case.Block, MegaByte - 8, Blocks);
        Text.append(" 1 =\r\n");
        ASSERT_GT(Blocks, 30u);

        Deliver(Rig, Case.Route, Text);

        EXPECT_EQ(Rig.CheckInvariants(), "");
        EXPECT_EQ(Rig.FHost.FBeeps, 0);
        const std::string Total = std::to_string(Blocks + 1) + Case.Separator + "00";
        EXPECT_EQ(Rig.FHost.Display(), PadDisplayText(Total, Width));
        EXPECT_EQ(Rig.Core().EntryText(), Total);

        // The 30 blank lines went first; every printed line stays.
        const auto& Lines = Rig.Tape().Lines();
        const std::size_t Printed = Blocks + 1 + 3;
        ASSERT_EQ(Lines.size(), Printed);
        ASSERT_EQ(static_cast<std::size_t>(Rig.Tape().LineCount()), Printed);
        const std::string Plus = EntryLine(Case.Entry, '+');
        std::size_t Wrong = 0;
        for (std::size_t I = 0; I < Blocks; ++I) {
            Wrong += Lines[I] == Plus ? 0u : 1u;
        }
        EXPECT_EQ(Wrong, 0u) << "first entry line: \"" << Lines[0] << "\"";
        EXPECT_EQ(Lines[Blocks], EntryLine("1", '='));
        EXPECT_EQ(Lines[Blocks + 1], std::to_string(Blocks + 1));
        EXPECT_EQ(Lines[Blocks + 2], EntryLine(Total, '*'));
        EXPECT_EQ(Lines[Blocks + 3], std::string(Width, '_'));
    }
}

// A megabyte of digits: an entry is accepted up to the range of the extended type (4,932 digits of these); the next
// digit takes it past the range, which is an error that stands while the entry is typed on: every later digit
// would only fail again, so the paste skips them (the entry stops growing) and beeps once for the whole. The
// tape gets nothing, and C brings the calculator back.
TEST(PasteStress, MegabyteOfDigitsKeepsTheOverflowingEntryInError) {
    constexpr std::size_t InRange = 4932;
    for (TRoute Route : {TRoute::Paste, TRoute::SetText}) {
        SCOPED_TRACE(Route == TRoute::Paste ? "paste" : "set text");
        TCalculatorRig Rig('.', Width);
        std::string Digits;
        Digits.reserve(MegaByte);
        while (Digits.size() < MegaByte) {
            Digits += static_cast<char>('1' + Digits.size() % 9);
        }

        Deliver(Rig, Route, Digits);

        EXPECT_EQ(Rig.CheckInvariants(), "");
        EXPECT_EQ(Rig.FHost.FBeeps, 1);
        EXPECT_EQ(Rig.Core().Engine().States(), TEngineStates{esError});
        EXPECT_TRUE(Rig.Core().EntryOverflowed());
        EXPECT_TRUE(Rig.Core().EntryText() == std::string_view(Digits).substr(0, InRange + 1))
            << "entry of " << Rig.Core().EntryText().size() << " digits";
        EXPECT_EQ(Rig.FHost.Display(), PadDisplayText(ErrorText, Width));
        for (const std::string_view Line : Rig.Tape().Lines()) {
            ASSERT_EQ(Line, "");
        }

        // + 1 = only beeps and adds to the entry: no total appears.
        for (const char32_t Ch : std::u32string_view(U"+1=")) {
            Rig.TypeCharacter(Ch);
        }
        EXPECT_EQ(Rig.FHost.Display(), PadDisplayText(ErrorText, Width));
        Rig.TypeCharacter(U'\x1B');
        Rig.TypeCharacter(U'7');
        Rig.TypeCharacter(U'=');
        EXPECT_EQ(Rig.FHost.Display(), PadDisplayText("7.00", Width));
        EXPECT_EQ(Rig.CheckInvariants(), "");
    }
}

// Zeros never collect: a megabyte of them leaves the entry "0".
TEST(PasteStress, MegabyteOfZerosStaysZero) {
    TCalculatorRig Rig('.', Width);
    Rig.FClipboard.SetText(std::string(MegaByte, '0'));
    Rig.Paste();
    EXPECT_EQ(Rig.CheckInvariants(), "");
    EXPECT_EQ(Rig.Core().EntryText(), "0");
    EXPECT_EQ(Rig.FHost.Display(), PadDisplayText("0.00", Width));
    EXPECT_EQ(Rig.FHost.FBeeps, 0);
}

} // namespace
} // namespace numvane
