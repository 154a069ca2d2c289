// SPDX-License-Identifier: MIT
// The entry being typed, read as it is edited: the form of its text is kept as counts of its parts (the stages
// of TextToNumber's one pass), so that an edit at either end updates it in O(1), and the value is settled from
// those counts and the digits themselves by the pieces TextToNumber uses (number_read.h).
#include "core/entry_text.h"

#include "core/number_text.h"
#include "number_read.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace numvane {

namespace {

using namespace number_read;

bool IsDigit(char Ch) {
    return Ch >= '0' && Ch <= '9';
}

// A buffer longer than this is given back when the text it held is replaced by a short one.
constexpr std::size_t KeptCapacity = std::size_t{64} * 1024;
// Room given back at the front once the text has moved this far into its buffer.
constexpr std::size_t KeptFrontRoom = 4096;

} // namespace

TEntryText::TEntryText(char Separator) : FSeparator(Separator) {}

void TEntryText::SetSeparator(char Value) {
    if (Value != FSeparator) {
        FSeparator = Value;
        Reload();
    }
}

void TEntryText::Assign(std::string_view Text) {
    if (FBuffer.capacity() > KeptCapacity && Text.size() < FBuffer.capacity() / 4) {
        std::string(Text).swap(FBuffer);
    } else {
        FBuffer.assign(Text);
    }
    FBegin = 0;
    Reload();
}

void TEntryText::Append(char Ch) {
    const std::size_t At = Size();
    FBuffer.push_back(Ch);
    if (FFirstSeparator == NoPosition && Ch == FSeparator) {
        FFirstSeparator = At;
    }
    if (!FForm.Broken) {
        Advance(Ch, At);
    }
    ValueChanged();
}

void TEntryText::PopBack() {
    if (Empty()) {
        return;
    }
    const std::size_t At = Size() - 1;
    FBuffer.pop_back();
    if (FFirstSeparator == At) {
        FFirstSeparator = NoPosition;
    }
    if (FForm.Broken) {
        // The fields hold the form of the text before the character that broke it.
        FForm.Broken = At != FForm.InvalidAt;
    } else {
        Retreat();
    }
    ValueChanged();
}

void TEntryText::PushFrontRaw(char Ch) {
    if (FBegin == 0) {
        // Room for as many characters as the text holds: a run of front edits costs O(1) each.
        const std::size_t Room = Size() + 16;
        FBuffer.insert(0, Room, '\0');
        FBegin = Room;
    }
    FBuffer[--FBegin] = Ch;
    if (FFirstSeparator != NoPosition) {
        ++FFirstSeparator;
    }
    if (Ch == FSeparator) {
        FFirstSeparator = 0;
    }
}

void TEntryText::PopFrontRaw() {
    ++FBegin;
    if (FFirstSeparator == 0) {
        FFirstSeparator = View().find(FSeparator);
    } else if (FFirstSeparator != NoPosition) {
        --FFirstSeparator;
    }
    if (FBegin > KeptFrontRoom && FBegin > Size()) {
        FBuffer.erase(0, FBegin);
        FBegin = 0;
    }
}

void TEntryText::PushFront(char Ch) {
    const bool Plain = !FForm.Broken && FForm.LeadingBlanks == 0 && !FForm.HasSign;
    PushFrontRaw(Ch);
    // A minus in front of digits or a separator is the sign; anything else reads the text again.
    if (Plain && Ch == '-') {
        FForm.HasSign = true;
        FForm.Negative = true;
    } else {
        Reload();
    }
    ValueChanged();
}

void TEntryText::PopFront() {
    if (Empty()) {
        return;
    }
    const bool Sign = !FForm.Broken && FForm.LeadingBlanks == 0 && FForm.HasSign;
    PopFrontRaw();
    if (Sign) {
        FForm.HasSign = false;
        FForm.Negative = false;
    } else {
        Reload();
    }
    ValueChanged();
}

std::size_t TEntryText::SeparatorAfterSign() const {
    if (FFirstSeparator == NoPosition) {
        return NoPosition;
    }
    const std::size_t Sign = Front() == '-' ? 1U : 0U;
    if (FFirstSeparator >= Sign) {
        return FFirstSeparator;
    }
    // The separator is "-" itself: the one after the sign counts.
    return View().find(FSeparator, 1);
}

void TEntryText::ShiftSeparatorRight() {
    const std::size_t At = SeparatorAfterSign();
    if (At == NoPosition || At + 1 >= Size()) {
        return;
    }
    const std::size_t Sign = Front() == '-' ? 1U : 0U;
    char* Text = FBuffer.data() + FBegin;
    const char Moved = Text[At + 1];
    const bool DropZero = At > Sign && Text[Sign] == '0';
    // The form follows in O(1) when the separator is the mantissa's and a digit moves over it; a text that
    // stopped reading as a number before the separator stays so.
    const bool Plain = !FForm.Broken && FForm.LeadingBlanks == 0 && MantissaStart() == Sign &&
                       FForm.SeparatorIndex != NoPosition && Sign + FForm.SeparatorIndex == At;
    const bool Fast = Plain && IsDigit(Moved);
    const bool BrokenBefore = FForm.Broken && FForm.InvalidAt < At && !DropZero;
    const bool BrokenAt = FForm.Broken && FForm.InvalidAt == At && !DropZero;
    std::swap(Text[At], Text[At + 1]);
    FFirstSeparator = Moved == FSeparator ? At : At + 1;
    if (Sign == 1 && FSeparator == '-') {
        FFirstSeparator = View().find(FSeparator);
    }
    if (Fast) {
        ++FForm.SeparatorIndex;
    } else if (BrokenAt) {
        // The fields hold the form of the text before the separator: go on with the character moved there.
        FForm.Broken = false;
        Advance(Moved, At);
        if (!FForm.Broken) {
            Advance(FSeparator, At + 1);
        }
        if (!FForm.Broken) {
            Reload();
        }
    } else if (!BrokenBefore) {
        Reload();
    }
    if (DropZero) {
        if (Sign == 1) {
            Text[1] = '-';
        }
        PopFrontRaw();
        if (Fast) {
            --FForm.Digits;
            --FForm.SeparatorIndex;
            if (FForm.FirstNonZero != NoPosition) {
                --FForm.FirstNonZero;
            }
        } else {
            Reload();
        }
    }
    ValueChanged();
}

void TEntryText::ShiftSeparatorLeft() {
    const std::size_t At = SeparatorAfterSign();
    if (At == NoPosition) {
        return;
    }
    const std::size_t Sign = Front() == '-' ? 1U : 0U;
    if (At == Sign) {
        return;
    }
    const bool Fast = !FForm.Broken && FForm.LeadingBlanks == 0 && MantissaStart() == Sign &&
                      FForm.SeparatorIndex != NoPosition && Sign + FForm.SeparatorIndex == At;
    char* Text = FBuffer.data() + FBegin;
    std::swap(Text[At - 1], Text[At]);
    FFirstSeparator = At - 1;
    if (Fast) {
        --FForm.SeparatorIndex;
    }
    if (At - Sign == 1) {
        // Nothing would stand before the separator: a "0" does.
        if (Sign == 1) {
            PushFrontRaw('-');
            FBuffer[FBegin + 1] = '0';
        } else {
            PushFrontRaw('0');
        }
        FFirstSeparator = At;
        if (Fast) {
            ++FForm.Digits;
            ++FForm.SeparatorIndex;
            if (FForm.FirstNonZero != NoPosition) {
                ++FForm.FirstNonZero;
            }
        }
    }
    if (Sign == 1 && FSeparator == '-') {
        FFirstSeparator = View().find(FSeparator);
    }
    if (!Fast) {
        Reload();
    }
    ValueChanged();
}

TEntryText::TStage TEntryText::Stage() const {
    const TForm& F = FForm;
    if (F.Broken) {
        return TStage::Broken;
    }
    if (F.TrailingBlanks > 0) {
        return TStage::Trailing;
    }
    if (F.HasExponent) {
        if (F.ExponentDigits > 0) {
            return TStage::ExponentDigits;
        }
        return F.HasExponentSign ? TStage::ExponentSign : TStage::ExponentMark;
    }
    if (F.SeparatorIndex != NoPosition) {
        return TStage::Fraction;
    }
    if (F.Digits > 0) {
        return TStage::Integer;
    }
    return F.HasSign ? TStage::Signed : TStage::Start;
}

// The checks come in the order TextToNumber makes them, so that a separator that is also a blank, a sign or a
// letter is taken as TextToNumber takes it.
void TEntryText::Advance(char Ch, std::size_t At) {
    TForm& F = FForm;
    const auto MantissaDigit = [&F, Ch] {
        if (Ch != '0' && F.FirstNonZero == NoPosition) {
            F.FirstNonZero = F.Digits;
        }
        ++F.Digits;
    };
    const auto ExponentDigit = [&F, Ch] {
        if (Ch != '0' && F.ExponentFirstNonZero == NoPosition) {
            F.ExponentFirstNonZero = F.ExponentDigits;
        }
        ++F.ExponentDigits;
    };
    const bool Digit = IsDigit(Ch);
    const bool Mark = Ch == 'E' || Ch == 'e';
    const bool SignCh = Ch == '-' || Ch == '+';
    switch (Stage()) {
    case TStage::Start:
        if (Ch == ' ') {
            ++F.LeadingBlanks;
            return;
        }
        if (SignCh) {
            F.HasSign = true;
            F.Negative = Ch == '-';
            return;
        }
        [[fallthrough]];
    case TStage::Signed:
        if (Digit) {
            MantissaDigit();
            return;
        }
        if (Ch == FSeparator) {
            F.SeparatorIndex = F.Digits;
            return;
        }
        break;
    case TStage::Integer:
        if (Digit) {
            MantissaDigit();
            return;
        }
        if (Ch == FSeparator) {
            F.SeparatorIndex = F.Digits;
            return;
        }
        [[fallthrough]];
    case TStage::Fraction:
        if (Digit) {
            MantissaDigit();
            return;
        }
        if (Mark) {
            F.HasExponent = true;
            return;
        }
        if (Ch == ' ') {
            ++F.TrailingBlanks;
            return;
        }
        break;
    case TStage::ExponentMark:
        if (SignCh) {
            F.HasExponentSign = true;
            F.ExponentNegative = Ch == '-';
            return;
        }
        [[fallthrough]];
    case TStage::ExponentSign:
        if (Digit) {
            ExponentDigit();
            return;
        }
        break;
    case TStage::ExponentDigits:
        if (Digit) {
            ExponentDigit();
            return;
        }
        [[fallthrough]];
    case TStage::Trailing:
        if (Ch == ' ') {
            ++F.TrailingBlanks;
            return;
        }
        break;
    case TStage::Broken:
        return;
    }
    F.Broken = true;
    F.InvalidAt = At;
}

void TEntryText::PopMantissaDigit() {
    TForm& F = FForm;
    --F.Digits;
    if (F.FirstNonZero == F.Digits) {
        F.FirstNonZero = NoPosition;
    }
    // What is known of the digits beyond the first 40 covers only the digits still there.
    const std::size_t Significant = F.FirstNonZero == NoPosition ? 0 : F.Digits - F.FirstNonZero;
    FLong.Compared = std::min(FLong.Compared, Significant);
    if (FLong.Differs != NoPosition && FLong.Differs >= Significant) {
        FLong.Differs = NoPosition;
    }
}

void TEntryText::Retreat() {
    TForm& F = FForm;
    switch (Stage()) {
    case TStage::Trailing:
        --F.TrailingBlanks;
        break;
    case TStage::ExponentDigits:
        --F.ExponentDigits;
        if (F.ExponentFirstNonZero == F.ExponentDigits) {
            F.ExponentFirstNonZero = NoPosition;
        }
        break;
    case TStage::ExponentSign:
        F.HasExponentSign = false;
        F.ExponentNegative = false;
        break;
    case TStage::ExponentMark:
        F.HasExponent = false;
        break;
    case TStage::Fraction:
        if (F.Digits > F.SeparatorIndex) {
            PopMantissaDigit();
        } else {
            F.SeparatorIndex = NoPosition;
        }
        break;
    case TStage::Integer:
        PopMantissaDigit();
        break;
    case TStage::Signed:
        F.HasSign = false;
        F.Negative = false;
        break;
    case TStage::Start:
        if (F.LeadingBlanks > 0) {
            --F.LeadingBlanks;
        }
        break;
    case TStage::Broken:
        break;
    }
}

void TEntryText::Reload() {
    FForm = TForm{};
    const std::string_view Text = View();
    for (std::size_t At = 0; At < Text.size() && !FForm.Broken; ++At) {
        Advance(Text[At], At);
    }
    FFirstSeparator = Text.find(FSeparator);
    FLong.Known = false;
    ValueChanged();
}

char TEntryText::DigitAt(std::size_t Index) const {
    const bool AfterSeparator = FForm.SeparatorIndex != NoPosition && Index >= FForm.SeparatorIndex;
    return FBuffer[FBegin + MantissaStart() + Index + (AfterSeparator ? 1U : 0U)];
}

TEntryReading TEntryText::Read(long double& Value) const {
    if (!FValueKnown) {
        FReading = Evaluate(FValue);
        FValueKnown = true;
    }
    if (FReading == TEntryReading::Number) {
        Value = FValue;
    }
    return FReading;
}

TEntryReading TEntryText::Evaluate(long double& Value) const {
    const TForm& F = FForm;
    switch (Stage()) {
    case TStage::Integer:
    case TStage::Fraction:
    case TStage::ExponentDigits:
    case TStage::Trailing:
        break;
    default:
        return TEntryReading::NotANumber;
    }
    std::int64_t Exponent = 0;
    if (F.HasExponent && F.ExponentFirstNonZero != NoPosition) {
        // Saturating as TextToNumber does: more than 16 significant digits are beyond the limit anyway.
        const std::size_t Significant = F.ExponentDigits - F.ExponentFirstNonZero;
        if (Significant > 16) {
            Exponent = ExponentLimit;
        } else {
            const std::size_t First = MantissaStart() + F.Digits + (F.SeparatorIndex != NoPosition ? 1U : 0U) + 1U +
                                      (F.HasExponentSign ? 1U : 0U) + F.ExponentFirstNonZero;
            for (std::size_t I = 0; I < Significant; ++I) {
                Exponent = std::min(Exponent * 10 + (FBuffer[FBegin + First + I] - '0'), ExponentLimit);
            }
        }
        if (F.ExponentNegative) {
            Exponent = -Exponent;
        }
    }
    const long double Zero = F.Negative ? -0.0L : 0.0L;
    if (F.FirstNonZero == NoPosition) {
        Value = Zero;
        return TEntryReading::Number;
    }
    const std::size_t IntegerDigits = F.SeparatorIndex != NoPosition ? F.SeparatorIndex : F.Digits;
    // The value is 0.D1D2... * 10^Point, D1 the first digit that is not 0.
    const std::int64_t Point =
        static_cast<std::int64_t>(IntegerDigits) - static_cast<std::int64_t>(F.FirstNonZero) + Exponent;
    if (Point - 1 < ZeroPower) {
        Value = Zero;
        return TEntryReading::Number;
    }
    if (Point - 1 >= OverflowPower) {
        return TEntryReading::Overflow;
    }
    const std::size_t Significant = F.Digits - F.FirstNonZero;
    long double Magnitude = 0;
    if (Significant <= QuickDigits) {
        char Digits[QuickDigits];
        std::size_t Count = 0;
        for (std::size_t I = 0; I < Significant; ++I) {
            Digits[I] = DigitAt(F.FirstNonZero + I);
            if (Digits[I] != '0') {
                Count = I + 1;
            }
        }
        const TSignificand Leading{std::string_view(Digits, Count), {}, Count};
        if (ConvertSignificand(Leading, Point, Magnitude) == TConversion::Overflow) {
            return TEntryReading::Overflow;
        }
    } else if (ReadLong(Point, Magnitude) == TEntryReading::Overflow) {
        return TEntryReading::Overflow;
    }
    Value = F.Negative ? -Magnitude : Magnitude;
    return TEntryReading::Number;
}

TEntryReading TEntryText::ReadLong(std::int64_t Point, long double& Magnitude) const {
    const TForm& F = FForm;
    char Leading[QuickDigits];
    for (std::size_t I = 0; I < QuickDigits; ++I) {
        Leading[I] = DigitAt(F.FirstNonZero + I);
    }
    TLongCache& Long = FLong;
    if (!Long.Known || Long.Point != Point || std::memcmp(Long.Leading, Leading, QuickDigits) != 0) {
        const TLeadingBounds Bounds = BoundsOfLeadingDigits(Leading, Point);
        Long = TLongCache{};
        Long.Known = true;
        std::memcpy(Long.Leading, Leading, QuickDigits);
        Long.Point = Point;
        Long.Kind = Bounds.Kind;
        Long.Value = Bounds.Value;
        Long.Lower = Bounds.Lower;
        Long.UpperOverflows = Bounds.UpperOverflows;
    }
    switch (Long.Kind) {
    case TLeadingBounds::Decided:
        Magnitude = Long.Value;
        return TEntryReading::Number;
    case TLeadingBounds::Overflow:
        return TEntryReading::Overflow;
    default:
        break;
    }
    if (!Long.HalfwayKnown) {
        THalfway Halfway = HalfwayAbove(Long.Lower);
        Long.Halfway = std::move(Halfway.Digits);
        Long.HalfwayPoint = Halfway.Point;
        Long.LowerIsEven = Halfway.LowerIsEven;
        Long.HalfwayKnown = true;
    }
    if (Long.HalfwayPoint != Point) {
        // Cannot happen (the boundary lies within the leading digits' unit, never at a power of ten); read the
        // whole text rather than guess.
        long double Whole = 0;
        if (!TryTextToNumber(View(), FSeparator, Whole)) {
            return TEntryReading::Overflow; // the text is a number: it can only fail by its size
        }
        Magnitude = std::fabs(Whole);
        return TEntryReading::Number;
    }
    // Each digit is compared once: later reads go on from where the last one stopped.
    const std::string& Boundary = Long.Halfway;
    const auto BoundaryDigit = [&Boundary](std::size_t I) { return I < Boundary.size() ? Boundary[I] : '0'; };
    const std::size_t Significant = F.Digits - F.FirstNonZero;
    while (Long.Differs == NoPosition && Long.Compared < Significant) {
        if (DigitAt(F.FirstNonZero + Long.Compared) != BoundaryDigit(Long.Compared)) {
            Long.Differs = Long.Compared;
        } else {
            ++Long.Compared;
        }
    }
    bool Upper = false;
    if (Long.Differs != NoPosition) {
        Upper = DigitAt(F.FirstNonZero + Long.Differs) > BoundaryDigit(Long.Differs);
    } else if (Boundary.size() <= Significant) {
        Upper = !Long.LowerIsEven; // exactly halfway
    }
    if (!Upper) {
        Magnitude = Long.Lower;
        return TEntryReading::Number;
    }
    if (Long.UpperOverflows) {
        return TEntryReading::Overflow;
    }
    Magnitude = std::nextafter(Long.Lower, HUGE_VALL);
    return TEntryReading::Number;
}

} // namespace numvane
