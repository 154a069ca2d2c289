// SPDX-License-Identifier: MIT
// One side of the differential test of the number type: random arithmetic, random number texts and random key
// sequences, run through the core this program is linked with, each batch summed up as a hash. The test command
// runs it twice, once with each kind of the type (the x87's and the software one), and on other machines against
// the x86 build, and requires the same lines; a batch that differs is run again with --detail to show the case.
//
//   number_differential MODE COUNT [--seed N] [--batch K --detail]
//     MODE: arithmetic (operations), texts (reading and formatting), keys (press sequences)
//
// The random numbers come from std::mt19937_64's raw output, which the standard fixes bit for bit, and are turned
// into cases by our own arithmetic, so both sides make the same cases on every machine.
#include "core/buttons.h"
#include "core/calculator_core.h"
#include "core/calculator_host.h"
#include "core/display_text.h"
#include "core/engine.h"
#include "core/entry_text.h"
#include "core/extended.h"
#include "core/number_text.h"
#include "core/options.h"
#include "core/tape_sink.h"
#include "decimal_digits.h"
#include "wide_int.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace numvane {
namespace {

constexpr std::uint64_t BatchSize = 1000;

void AppendNumber(std::string& Text, std::uint64_t Value, int Base) {
    char Buffer[24];
    Text.append(Buffer, std::to_chars(Buffer, Buffer + sizeof Buffer, Value, Base).ptr);
}

// What one batch printed, FNV-1a over every byte; with --detail the same bytes as lines of text.
class TRecord {
public:
    explicit TRecord(bool Detail) : FDetail(Detail) {}

    void Text(std::string_view Part) {
        for (const char C : Part) {
            FHash = (FHash ^ static_cast<unsigned char>(C)) * 0x100000001B3ULL;
        }
        if (FDetail) {
            FLine.append(Part);
        }
    }
    void Number(TExtended Value) {
        if (IsNaN(Value)) {
            // NaNs never reach the display or the memory; their payloads are not part of the type's promise.
            Text("NaN");
            return;
        }
        const TExtendedBits Bits = Value.Bits();
        std::string Text;
        AppendNumber(Text, Bits.SignExponent, 16);
        Text += ':';
        AppendNumber(Text, Bits.Mantissa, 16);
        this->Text(Text);
    }
    void EndLine() {
        Text("\n");
        if (FDetail) {
            std::fputs(FLine.c_str(), stdout);
            FLine.clear();
        }
    }
    std::uint64_t Hash() const { return FHash; }

private:
    bool FDetail;
    std::uint64_t FHash = 0xCBF29CE484222325ULL;
    std::string FLine;
};

class TRandom {
public:
    explicit TRandom(std::uint64_t Seed) : FEngine(Seed) {}
    std::uint64_t Bits() { return FEngine(); }
    // Below Limit (not zero), by multiplication rather than the library's distributions, which differ by library.
    std::uint64_t Below(std::uint64_t Limit) {
        const std::uint64_t Value = FEngine() >> 32U;
        return (Value * Limit) >> 32U;
    }
    int Between(int Low, int High) {
        return Low + static_cast<int>(Below(static_cast<std::uint64_t>(std::int64_t{High} - Low + 1)));
    }
    bool OneIn(std::uint64_t N) { return Below(N) == 0; }
    // An index into a table of Size entries.
    std::size_t Index(std::size_t Size) { return static_cast<std::size_t>(Below(Size)); }

private:
    std::mt19937_64 FEngine;
};

// ---------------------------------------------------------------------------------------------------------------
// Arithmetic: operands of every kind, weighted towards the cases where rounding is hard.

TExtended FromParts(bool Negative, std::uint64_t Mantissa, int Field) {
    return TExtended::FromBits(
        {Mantissa, static_cast<std::uint16_t>((Negative ? 0x8000U : 0U) | static_cast<unsigned>(Field))});
}

std::uint64_t RandomMantissa(TRandom& Random);

// A random mantissa, then a biased exponent between Low and High: drawn in this order (the order in which a
// function's arguments are evaluated differs between compilers and machines).
TExtended RandomNumber(TRandom& Random, bool Negative, int Low, int High) {
    const std::uint64_t Mantissa = RandomMantissa(Random);
    return FromParts(Negative, Mantissa, Random.Between(Low, High));
}

std::uint64_t RandomMantissa(TRandom& Random) {
    std::uint64_t Mantissa = Random.Bits() | (std::uint64_t{1} << 63U);
    switch (Random.Below(4)) {
    case 0: // few significant bits: exact results and ties
        Mantissa &= ~std::uint64_t{0} << Random.Below(64);
        break;
    case 1: // a run of ones or zeros at the end: carries through the whole mantissa
        Mantissa |= (std::uint64_t{1} << Random.Below(64)) - 1U;
        break;
    default:
        break;
    }
    return Mantissa | (std::uint64_t{1} << 63U);
}

TExtended RandomOperand(TRandom& Random, TExtended Other) {
    const bool Negative = Random.OneIn(2);
    switch (Random.Below(16)) {
    case 0: {
        static const std::array<TExtended, 9> Special = {
            TExtended(),      -TExtended(),     TExtended::Infinity(),  -TExtended::Infinity(),
            TExtended::NaN(), TExtended::Max(), TExtended::MinNormal(), TExtended::TrueMin(),
            TExtended(1)};
        return Special[Random.Index(Special.size())];
    }
    case 1:
    case 2: // subnormal
        return FromParts(Negative, RandomMantissa(Random) >> Random.Between(1, 63), 0);
    case 3: // near the bottom of the normal range
        return RandomNumber(Random, Negative, 1, 130);
    case 4: // near the top
        return RandomNumber(Random, Negative, 0x7FFE - 130, 0x7FFE);
    case 5:
    case 6:
    case 7: { // close to the other operand: cancellation, alignment by a few places, ties in sums
        const TExtendedBits Bits = Other.Bits();
        const int Field = Bits.SignExponent & 0x7FFF;
        if (Field == 0 || Field == 0x7FFF) {
            break;
        }
        const int Shifted = Field + Random.Between(-66, 66);
        std::uint64_t Mantissa = Bits.Mantissa ^ (Random.Bits() >> Random.Between(1, 63));
        return FromParts(Negative, Mantissa | (std::uint64_t{1} << 63U), std::clamp(Shifted, 1, 0x7FFE));
    }
    case 8: { // whole numbers and everyday values
        const TExtended Numerator = Random.Between(-1000000, 1000000);
        return Numerator / Random.Between(1, 1000);
    }
    default:
        break;
    }
    return RandomNumber(Random, Negative, 16383 - 300, 16383 + 300);
}

void RunArithmetic(TRandom& Random, TRecord& Record) {
    static constexpr std::array<std::string_view, 5> Names = {"+", "-", "*", "/", "sqrt"};
    const TExtended A = RandomOperand(Random, TExtended(1));
    const TExtended B = RandomOperand(Random, A);
    const std::size_t Op = Random.Index(Names.size());
    TExtended Result;
    switch (Op) {
    case 0:
        Result = A + B;
        break;
    case 1:
        Result = A - B;
        break;
    case 2:
        Result = A * B;
        break;
    case 3:
        Result = A / B;
        break;
    default:
        Result = Sqrt(A);
        break;
    }
    Record.Number(A);
    Record.Text(" ");
    Record.Text(Names[Op]);
    Record.Text(" ");
    Record.Number(B);
    Record.Text(" = ");
    Record.Number(Result);
    Record.Text(A < B ? " <" : (A == B ? " =" : " >="));
    Record.EndLine();
}

// ---------------------------------------------------------------------------------------------------------------
// Texts: numbers written every way the reader takes, and the display texts of what they read as.

void AppendDigits(TRandom& Random, std::string& Text, int Count) {
    for (int I = 0; I < Count; ++I) {
        Text.push_back(static_cast<char>('0' + Random.Below(10)));
    }
}

std::string RandomText(TRandom& Random, char Separator) {
    std::string Text;
    if (Random.OneIn(8)) {
        // At a rounding boundary, the exact point halfway between two neighbours, or a hair below or above it.
        TExtended Lower = Abs(RandomOperand(Random, TExtended(1)));
        // The boundaries of the far ends have thousands of digits and take a millisecond each: only a few of them.
        const int Field = Lower.Bits().SignExponent & 0x7FFF;
        if ((Field < 16383 - 2000 || Field > 16383 + 2000) && !Random.OneIn(50)) {
            Lower = RandomNumber(Random, false, 16383 - 300, 16383 + 300);
        }
        if (IsFinite(Lower)) {
            const TExtendedParts Parts = Decompose(Lower);
            TExactDecimal Halfway =
                ExactDecimal((static_cast<TUint128>(Parts.Mantissa) << 1U) | 1U, Parts.Exponent - 1);
            if (Random.OneIn(3)) {
                Halfway.Digits.resize(static_cast<std::size_t>(Random.Below(Halfway.Digits.size())) + 1);
            } else if (Random.OneIn(2)) {
                AppendDigits(Random, Halfway.Digits, Random.Between(1, 3));
            }
            Text = "0";
            Text += Separator;
            Text += Halfway.Digits;
            Text += 'E';
            char Buffer[24];
            Text.append(Buffer, std::to_chars(Buffer, Buffer + sizeof Buffer, Halfway.Point).ptr);
            return Text;
        }
    }
    if (Random.OneIn(16)) {
        Text.push_back(Random.OneIn(2) ? '-' : '+');
    }
    const int IntegerDigits = Random.OneIn(4) ? 0 : Random.Between(1, Random.OneIn(8) ? 60 : 22);
    AppendDigits(Random, Text, IntegerDigits);
    if (IntegerDigits == 0 || Random.OneIn(2)) {
        Text.push_back(Separator);
        AppendDigits(Random, Text, Random.Between(IntegerDigits == 0 ? 1 : 0, Random.OneIn(8) ? 60 : 22));
    }
    if (Random.OneIn(3)) {
        Text.push_back(Random.OneIn(2) ? 'E' : 'e');
        const int Exponent = Random.OneIn(4) ? Random.Between(-4999, 4999) : Random.Between(-40, 40);
        char Buffer[16];
        Text.append(Buffer, std::to_chars(Buffer, Buffer + sizeof Buffer, Exponent).ptr);
    }
    return Text;
}

void RunTexts(TRandom& Random, TRecord& Record) {
    const char Separator = Random.OneIn(4) ? ',' : '.';
    const std::string Text = RandomText(Random, Separator);
    Record.Text(Text);
    Record.Text(" -> ");
    TExtended Value;
    if (!TryTextToNumber(Text, Separator, Value)) {
        Record.Text("no number");
        Record.EndLine();
        return;
    }
    Record.Number(Value);
    // The entry reads the same text as it is typed, character by character.
    TEntryText Entry(Separator);
    for (const char C : Text) {
        Entry.Append(C);
    }
    TExtended Typed;
    if (Entry.Read(Typed) != TEntryReading::Number || Typed.Bits() != Value.Bits()) {
        Record.Text(" typed differently");
    }
    static constexpr std::array<std::int32_t, 6> Decimals = {2, 0, 18, -3, 5, 1};
    for (const std::int32_t Places : Decimals) {
        Record.Text(" ");
        Record.Text(FormatDisplayNumber(Value, Places, Separator));
    }
    Record.EndLine();
}

// ---------------------------------------------------------------------------------------------------------------
// Keys: press sequences through the whole press processing, with recalled tape lines of any form.

class THost final : public TCalculatorHost {
public:
    char FSeparator = '.';
    int FBeeps = 0;
    const TDisplayText* FDisplay = nullptr;

    bool HasWindow() const override { return true; }
    bool Focused() const override { return true; }
    bool PrimaryMouseButtonDown() const override { return false; }
    void InvalidateKey(TCalculatorButton) override {}
    void RepaintNow() override {}
    void Beep() noexcept override { ++FBeeps; }
    bool DisplayHasWindow() const override { return true; }
    void DisplayChanged(const TDisplayText& Display) override { FDisplay = &Display; }
    char DecimalSeparator() const override { return FSeparator; }
    void MemoryChanged() override {}
};

class TTape final : public TTapeSink {
public:
    explicit TTape(TRecord& Record) : FRecord(Record) {}
    std::int32_t LineWidth() const override { return 20; }
    void AddEntry(const std::string& Text, std::string_view Operator) override { Line("entry ", Text, Operator); }
    void AddTotal(const std::string& Text) override { Line("total ", Text, TapeTotalSymbol); }
    void AddText(const std::string& Text) override { Line("text ", Text, ""); }
    void AddSeparator(char Ch) override { Line("separator ", std::string_view(&Ch, 1), ""); }
    void PrepareLines() override {}
    void ClearLines() override { FRecord.Text(" | cleared"); }

private:
    void Line(std::string_view Kind, std::string_view Text, std::string_view Operator) {
        FRecord.Text(" | ");
        FRecord.Text(Kind);
        FRecord.Text(Text);
        FRecord.Text(" ");
        FRecord.Text(Operator);
    }
    TRecord& FRecord;
};

TCalculatorButton RandomButton(TRandom& Random) {
    // Digits and the point most often, then the operators, then everything else.
    const auto Pick = Random.Below(100);
    if (Pick < 45) {
        return static_cast<TCalculatorButton>(cbtDigit0 + Random.Below(10));
    }
    if (Pick < 52) {
        return cbtPoint;
    }
    if (Pick < 78) {
        static constexpr std::array<TCalculatorButton, 6> Operators = {cbtPlus,   cbtMinus,  cbtTimes,
                                                                       cbtDivide, cbtEquals, cbtPercent};
        return Operators[Random.Index(Operators.size())];
    }
    return static_cast<TCalculatorButton>(1 + Random.Below(ButtonCount - 1));
}

void RunKeys(TRandom& Random, TRecord& Record) {
    THost Host;
    Host.FSeparator = Random.OneIn(4) ? ',' : '.';
    TTape Tape(Record);
    TCalculatorCore Core(Host);
    Core.SetTape(&Tape);
    static constexpr std::array<std::int32_t, 6> Decimals = {2, 2, 0, -2, 4, 18};
    Core.SetDecimals(Decimals[Random.Index(Decimals.size())]);
    TCalculatorOptions Options = DefaultCalculatorOptions;
    if (Random.OneIn(3)) {
        Options.Include(coShowSeparatePercent);
    }
    Core.SetOptions(Options);
    Core.ClearCalculator();
    const int Presses = Random.Between(1, 60);
    for (int I = 0; I < Presses; ++I) {
        if (Random.OneIn(12)) {
            // A tape line recalled by a double click: any number the tape could hold, read as the tape reads it.
            const std::string Text = RandomText(Random, Host.FSeparator);
            TExtended Value;
            if (TryTextToNumber(Text, Host.FSeparator, Value)) {
                Core.RecallEntry(Value, Text);
            }
            Record.Text("recall ");
            Record.Text(Text);
        } else {
            const TCalculatorButton Button = RandomButton(Random);
            Core.ProcessButton(Button);
            const char Name[] = {'k', static_cast<char>('A' + Button), '\0'};
            Record.Text(Name);
        }
        Record.Text(" : ");
        if (Host.FDisplay != nullptr) {
            Record.Text(Host.FDisplay->Body());
        }
        Record.Text(" m ");
        Record.Number(Core.Engine().MemoryValue());
        Record.Text(" t ");
        Record.Number(Core.Engine().PeekValue());
        Record.Text(Core.Engine().States().Contains(esError) ? " error" : "");
        Record.EndLine();
    }
    std::string Beeps = "beeps ";
    AppendNumber(Beeps, static_cast<std::uint64_t>(Host.FBeeps), 10);
    Record.Text(Beeps);
    Record.EndLine();
}

int Usage() {
    std::fputs("usage: number_differential arithmetic|texts|keys COUNT [--seed N] [--batch K --detail]\n", stderr);
    return 2;
}

bool ParseNumber(std::string_view Text, std::uint64_t& Value) {
    return std::from_chars(Text.data(), Text.data() + Text.size(), Value).ec == std::errc{} && !Text.empty();
}

} // namespace
} // namespace numvane

int main(int Argc, char** Argv) {
    using namespace numvane;
    if (Argc < 3) {
        return Usage();
    }
    const std::string_view Mode = Argv[1];
    void (*Run)(TRandom&, TRecord&) = nullptr;
    if (Mode == "arithmetic") {
        Run = RunArithmetic;
    } else if (Mode == "texts") {
        Run = RunTexts;
    } else if (Mode == "keys") {
        Run = RunKeys;
    } else {
        return Usage();
    }
    std::uint64_t Count = 0;
    std::uint64_t Seed = 22;
    std::uint64_t Only = 0;
    bool HasOnly = false;
    bool Detail = false;
    if (!ParseNumber(Argv[2], Count)) {
        return Usage();
    }
    for (int I = 3; I < Argc; ++I) {
        const std::string_view Option = Argv[I];
        if (Option == "--detail") {
            Detail = true;
        } else if (Option == "--seed" && I + 1 < Argc && ParseNumber(Argv[I + 1], Seed)) {
            ++I;
        } else if (Option == "--batch" && I + 1 < Argc && ParseNumber(Argv[I + 1], Only)) {
            HasOnly = true;
            ++I;
        } else {
            return Usage();
        }
    }
#if defined(NUMVANE_NATIVE_EXTENDED)
    std::fputs("number type: the x87's\n", stderr);
#else
    std::fputs("number type: software\n", stderr);
#endif
    const std::uint64_t Batches = (Count + BatchSize - 1) / BatchSize;
    for (std::uint64_t Batch = HasOnly ? Only : 0; Batch < (HasOnly ? Only + 1 : Batches); ++Batch) {
        // Each batch has its own stream, so that one can be run again alone.
        TRandom Random(Seed * 0x9E3779B97F4A7C15ULL + Batch);
        TRecord Record(Detail);
        for (std::uint64_t I = 0; I < BatchSize && Batch * BatchSize + I < Count; ++I) {
            Run(Random, Record);
        }
        std::string Line(Mode);
        Line += ' ';
        AppendNumber(Line, Batch, 10);
        Line += ' ';
        AppendNumber(Line, Record.Hash(), 16);
        Line += '\n';
        std::fputs(Line.c_str(), stdout);
    }
    return 0;
}
