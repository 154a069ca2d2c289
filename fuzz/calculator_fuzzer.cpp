// SPDX-License-Identifier: MIT
// Drives the calculator machine with arbitrary options and steps, checking the invariants after each.
//
// Input format (the seed corpus is written in it, see make_seeds.py):
//   byte 0  Decimals = byte % 30 - 4 (-4 .. 25)
//   byte 1  line width = byte % 41 (0 .. 40)
//   byte 2  bit 0 coShowItemCount, bit 1 coShowSeparatePercent, bit 2 "," as the decimal separator,
//           bit 3 "=" as the tape's separator character
//   then steps, one byte each plus its operands:
//   0x00-0x7F  a typed character (the character map: digits, operators, Esc, Ctrl+C, Ctrl+V, ...)
//   0x80-0x9D  ProcessButton(byte - 0x80) directly
//   0xA0 k     a virtual key: k % 5 the key, bits 4-6 Shift/Ctrl/Alt, bit 7 the stage
//   0xA1 n s   the clipboard := the next n bytes, then paste
//   0xA2 n s   the control's text := the next n bytes (reset, then typed unfiltered)
//   0xA3 r     double click on row r counted from the bottom (0xFF: no row selected)
//   0xA4       ClearCalculator
//   0xA5       the tape's lines cleared directly
//   0xA6 w     line width := w % 41, then the re-fit
//   0xA7 d     Decimals := d % 30 - 4
//   0xA8 o     options from o as in byte 2 (bits 0 and 1)
//   0xA9 n c   the character c typed (n + 1) * 8 times (reaches long entries and overflows); at most
//              RunBudget such characters per input, so that one input stays fast
//   other bytes are skipped.

#include "core/key_map.h"
#include "testing/calculator_rig.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace numvane;
using numvane::rig::TCalculatorRig;

class TReader {
public:
    TReader(const std::uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}
    bool AtEnd() const { return FPos >= FSize; }
    std::uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
    std::string_view Bytes(std::size_t Count) {
        const std::size_t N = Count < FSize - FPos ? Count : FSize - FPos;
        std::string_view Result(reinterpret_cast<const char*>(FData + FPos), N);
        FPos += N;
        return Result;
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

// Long entries cost a conversion of the whole entry per digit; this keeps one input well under a second.
// (Entries beyond the range of the extended type are reached more cheaply through recalled exponent texts.)
constexpr std::size_t RunBudget = 1200;

std::int32_t DecimalsOf(std::uint8_t Byte) {
    return static_cast<std::int32_t>(Byte % 30) - 4;
}
std::int32_t WidthOf(std::uint8_t Byte) {
    return static_cast<std::int32_t>(Byte % 41);
}

TCalculatorOptions OptionsOf(std::uint8_t Byte) {
    TCalculatorOptions Options{coShowMemoryButtons, coShowTape};
    if ((Byte & 1u) != 0) {
        Options.Include(coShowItemCount);
    }
    if ((Byte & 2u) != 0) {
        Options.Include(coShowSeparatePercent);
    }
    return Options;
}

[[noreturn]] void Fail(const std::string& What, std::size_t Step) {
    std::fprintf(stderr, "invariant broken after step %zu: %s\n", Step, What.c_str());
    std::abort();
}

// The state that broke, for the report: the last lines of the tape and the display.
void Dump(TCalculatorRig& Rig) {
    const auto& Lines = Rig.Tape().Lines();
    const std::size_t First = Lines.size() > 40 ? Lines.size() - 40 : 0;
    std::fprintf(stderr, "width %d, decimals %d, display \"%s\", entry \"%s\"\n", Rig.Tape().LineWidth(),
                 Rig.Core().Decimals(), Rig.FHost.Display().c_str(), std::string(Rig.Core().EntryText()).c_str());
    for (std::size_t I = First; I < Lines.size(); ++I) {
        const std::string Line(Lines[I]);
        std::fprintf(stderr, "%6zu |%s|\n", I, Line.c_str());
    }
}

void Check(TCalculatorRig& Rig, std::size_t Step) {
    if (std::string Fault = Rig.CheckInvariants(); !Fault.empty()) {
        Dump(Rig);
        Fail(Fault, Step);
    }
}

// ProcessButton raises the event exactly once, with the key it recorded as the last one.
void PressChecked(TCalculatorRig& Rig, TCalculatorButton Button, std::size_t Step) {
    const std::size_t Before = Rig.FEvents;
    Rig.Press(Button);
    if (Rig.FEvents != Before + 1 || Rig.FLastReported != Rig.Core().LastButton()) {
        Fail("the pressed event was not raised once with the recorded key", Step);
    }
}

void VirtualKey(TCalculatorRig& Rig, std::uint8_t Code, std::size_t Step) {
    static constexpr TVirtualKey Keys[] = {TVirtualKey::Other, TVirtualKey::Return, TVirtualKey::M, TVirtualKey::Delete,
                                           TVirtualKey::F9};
    TKeyModifiers Modifiers;
    if ((Code & 0x10u) != 0) {
        Modifiers.Include(kmShift);
    }
    if ((Code & 0x20u) != 0) {
        Modifiers.Include(kmCtrl);
    }
    if ((Code & 0x40u) != 0) {
        Modifiers.Include(kmAlt);
    }
    const TKeyStage Stage = (Code & 0x80u) != 0 ? TKeyStage::AfterKeyDown : TKeyStage::BeforeKeyDown;
    const std::size_t Before = Rig.FEvents;
    if (Rig.KeyDown(Keys[Code % 5], Modifiers, Stage) &&
        (Rig.FEvents != Before + 1 || Rig.FLastReported != Rig.Core().LastButton())) {
        Fail("the pressed event was not raised once with the recorded key", Step);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    TReader In(Data, Size);
    const std::int32_t Decimals = DecimalsOf(In.Byte());
    const std::int32_t Width = WidthOf(In.Byte());
    const std::uint8_t Flags = In.Byte();

    TCalculatorRig Rig((Flags & 4u) != 0 ? ',' : '.', Width);
    Rig.SetDecimals(Decimals);
    Rig.FMachine.SetOptions(OptionsOf(Flags));
    Rig.Core().SetTapeSeparatorChar((Flags & 8u) != 0 ? '=' : '_');
    Rig.ClearCalculator();
    Check(Rig, 0);

    std::size_t Budget = RunBudget;
    for (std::size_t Step = 1; !In.AtEnd(); ++Step) {
        const std::uint8_t Op = In.Byte();
        if (Op < 0x80) {
            Rig.TypeCharacter(Op);
        } else if (Op <= 0x9D) {
            PressChecked(Rig, static_cast<TCalculatorButton>(Op - 0x80), Step);
        } else {
            switch (Op) {
            case 0xA0:
                VirtualKey(Rig, In.Byte(), Step);
                break;
            case 0xA1:
                Rig.FClipboard.SetText(In.Bytes(In.Byte()));
                Rig.Paste();
                break;
            case 0xA2:
                Rig.SetText(In.Bytes(In.Byte()));
                break;
            case 0xA3: {
                const std::uint8_t Row = In.Byte();
                const auto Count = static_cast<std::int32_t>(Rig.Tape().Lines().size());
                Rig.Recall(Row == 0xFF ? -1 : Count - 1 - (Row % (Count > 0 ? Count : 1)));
                break;
            }
            case 0xA4:
                Rig.ClearCalculator();
                break;
            case 0xA5:
                Rig.ClearTapeLines();
                break;
            case 0xA6:
                Rig.SetLineWidth(WidthOf(In.Byte()));
                break;
            case 0xA7:
                Rig.SetDecimals(DecimalsOf(In.Byte()));
                break;
            case 0xA8:
                Rig.FMachine.SetOptions(OptionsOf(In.Byte()));
                break;
            case 0xA9: {
                const std::size_t Count = std::min((static_cast<std::size_t>(In.Byte()) + 1) * 8, Budget);
                const std::uint8_t Ch = In.Byte();
                Budget -= Count;
                for (std::size_t I = 0; I < Count; ++I) {
                    Rig.TypeCharacter(Ch);
                }
                break;
            }
            default:
                break;
            }
        }
        Check(Rig, Step);
    }
    return 0;
}
