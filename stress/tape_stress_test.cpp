// SPDX-License-Identifier: MIT
// A million printed lines: appended, re-fitted both ways, copied as text and cleared, with every line
// accounted for. The memory the lines take is reported as a test property.

#include "testing/calculator_rig.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <malloc.h>
#include <string>
#include <string_view>

namespace numvane {
namespace {

using rig::TCalculatorRig;

constexpr std::size_t LineTotal = 1'000'000;
constexpr std::int32_t Width = 20;

// Line i's kind: mostly entries, an item count every 10th line, a separator every 25th.
enum class TKind { Entry, Text, Separator };

TKind KindOf(std::size_t I) {
    if (I % 25 == 24) {
        return TKind::Separator;
    }
    return I % 10 == 9 ? TKind::Text : TKind::Entry;
}

// Entry i's number: two decimals, every third one negative.
std::string NumberOf(std::size_t I) {
    std::string Text;
    if (I % 3 == 0) {
        Text += '-';
    }
    Text += std::to_string(I / 100);
    Text += '.';
    Text += std::to_string(10 + I % 90);
    return Text;
}

char OperatorOf(std::size_t I) {
    return "+-*/=%"[I % 6];
}

// The line as appended at width W: entries right-aligned with the operator in the last column.
std::string ExpectedLine(std::size_t I, std::int32_t W) {
    switch (KindOf(I)) {
    case TKind::Separator:
        return std::string(static_cast<std::size_t>(W), '_');
    case TKind::Text:
        return std::to_string(I % 1000 + 1000).substr(1);
    case TKind::Entry:
        break;
    }
    const std::string Number = NumberOf(I);
    std::string Line(static_cast<std::size_t>(W) - Number.size() - 2, ' ');
    return Line + Number + ' ' + OperatorOf(I);
}

std::size_t ResidentKiB() {
    std::ifstream Status("/proc/self/status");
    std::string Line;
    while (std::getline(Status, Line)) {
        if (Line.rfind("VmRSS:", 0) == 0) {
            std::size_t Value = 0;
            for (char Ch : Line) {
                if (Ch >= '0' && Ch <= '9') {
                    Value = Value * 10 + static_cast<std::size_t>(Ch - '0');
                }
            }
            return Value;
        }
    }
    return 0;
}

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// Counts the lines that differ from Expected(i); reports the first.
template <typename TExpected> std::size_t Mismatches(TCalcTape& Tape, TExpected Expected) {
    const auto& Lines = Tape.Lines();
    std::size_t Wrong = 0;
    for (std::size_t I = 0; I < Lines.size(); ++I) {
        if (Lines[I] != Expected(I)) {
            if (Wrong == 0) {
                ADD_FAILURE() << "line " << I << ": \"" << Lines[I] << "\", expected \"" << Expected(I) << "\"";
            }
            ++Wrong;
        }
    }
    return Wrong;
}

TEST(TapeStress, MillionLinesKeepEveryLine) {
    const std::size_t HeapBefore = HeapInUse();
    const std::size_t RssBefore = ResidentKiB();
    {
        TCalculatorRig Rig('.', Width);
        TCalcTape& Tape = Rig.Tape();
        ASSERT_EQ(Tape.LineCount(), 30);

        for (std::size_t I = 0; I < LineTotal; ++I) {
            switch (KindOf(I)) {
            case TKind::Entry:
                Tape.AddEntry(NumberOf(I), std::string_view(&"+-*/=%"[I % 6], 1));
                break;
            case TKind::Text:
                Tape.AddText(ExpectedLine(I, Width));
                break;
            case TKind::Separator:
                Tape.AddSeparator('_');
                break;
            }
        }
        // (The rig's kind tracker follows the appends with one byte a line, to check the block rule.)
        // The blank paper went first, then every line added one.
        ASSERT_EQ(Tape.LineCount(), static_cast<std::int32_t>(LineTotal));
        ASSERT_EQ(Tape.Lines().size(), LineTotal);
        EXPECT_EQ(Mismatches(Tape, [](std::size_t i) { return ExpectedLine(i, Width); }), 0u);

        const std::size_t HeapLines = HeapInUse() - HeapBefore;
        const std::size_t RssLines = ResidentKiB() - RssBefore;
        testing::Test::RecordProperty("heap_bytes_per_line", std::to_string(HeapLines / LineTotal));
        testing::Test::RecordProperty("rss_kib_for_million_lines", std::to_string(RssLines));
        // The allocator's count is exact but absent under AddressSanitizer; the resident growth is always there.
        const std::string Heap = HeapLines == 0 ? std::string("heap not counted")
                                                : "heap " + std::to_string(HeapLines / 1024) + " KiB (" +
                                                      std::to_string(HeapLines / LineTotal) + " bytes a line)";
        std::puts(("[ memory   ] 1,000,000 tape lines: " + Heap + ", resident +" + std::to_string(RssLines) + " KiB")
                      .c_str());

        // Widening: entries gain blanks in front, separators grow, counts stay.
        Rig.SetLineWidth(32);
        EXPECT_EQ(Tape.LineCount(), static_cast<std::int32_t>(LineTotal));
        EXPECT_EQ(Mismatches(Tape,
                             [](std::size_t i) {
                                 return KindOf(i) == TKind::Text ? ExpectedLine(i, Width) : ExpectedLine(i, 32);
                             }),
                  0u);
        // Narrowing below the original width: entries lose leading blanks only, separators are cut.
        Rig.SetLineWidth(14);
        EXPECT_EQ(Mismatches(Tape,
                             [](std::size_t i) {
                                 return KindOf(i) == TKind::Text ? ExpectedLine(i, Width) : ExpectedLine(i, 14);
                             }),
                  0u);
        EXPECT_EQ(Rig.CheckTape(), "");

        // Copied as text: every line with CR LF, in order.
        const std::string Text = Tape.Text();
        std::size_t Pos = 0;
        std::size_t Wrong = 0;
        for (std::size_t I = 0; I < LineTotal; ++I) {
            const std::string Line = KindOf(I) == TKind::Text ? ExpectedLine(I, Width) : ExpectedLine(I, 14);
            if (Text.compare(Pos, Line.size(), Line) != 0 || Text.compare(Pos + Line.size(), 2, "\r\n") != 0) {
                ++Wrong;
                break;
            }
            Pos += Line.size() + 2;
        }
        EXPECT_EQ(Wrong, 0u) << "copied text differs near byte " << Pos;
        EXPECT_EQ(Pos, Text.size());

        // Cleared: the lines stay, all empty; the copy is a million empty lines.
        Rig.Press(cbtClearTape);
        EXPECT_EQ(Tape.LineCount(), static_cast<std::int32_t>(LineTotal));
        EXPECT_EQ(Mismatches(Tape, [](std::size_t) { return std::string(); }), 0u);
        const std::string Cleared = Tape.Text();
        EXPECT_EQ(Cleared.size(), 2 * LineTotal);
        EXPECT_EQ(Cleared.find_first_not_of("\r\n"), std::string::npos);

        // New lines take the places of the empty ones at the top, one at a time.
        Rig.TypeCharacter(U'5');
        Rig.TypeCharacter(U'+');
        EXPECT_EQ(Tape.LineCount(), static_cast<std::int32_t>(LineTotal));
        EXPECT_EQ(Tape.Lines().Back(), std::string(11, ' ') + "5 +");
        EXPECT_EQ(Rig.CheckInvariants(), "");
    }
}

} // namespace
} // namespace numvane
