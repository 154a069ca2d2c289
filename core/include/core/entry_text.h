// SPDX-License-Identifier: MIT
#pragma once

#include "core/extended.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace numvane {

// How a text reads as a number.
enum class TEntryReading : std::uint8_t { Number, NotANumber, Overflow };

// The entry being typed: its text, and what it reads as, kept up to date as the text is edited, so that typing
// N characters into one entry costs O(N) in all however long it grows. The reading is always the one
// TextToNumber gives for the same text and separator, to the bit (NotANumber and Overflow where it throws).
//
// Costs: every edit below is O(1), amortised. The value behind it is settled from at most the first 40
// significant digits and the power of ten (or a position where the text stopped reading as a number); longer
// significands are compared digit by digit, once each, with the one rounding boundary the first 40 digits
// leave open. Assign and a change of separator read the whole text once. Edits that make a text of unusual
// form (blanks, a "+" sign, a separator that is also a sign) read it again too; typing never produces those.
class TEntryText {
public:
    explicit TEntryText(char Separator = '.');

    std::string_view View() const { return std::string_view(FBuffer).substr(FBegin); }
    std::size_t Size() const { return FBuffer.size() - FBegin; }
    bool Empty() const { return Size() == 0; }
    // First and last character; the text must not be empty.
    char Front() const { return FBuffer[FBegin]; }
    char Back() const { return FBuffer.back(); }
    friend bool operator==(const TEntryText& Entry, std::string_view Text) { return Entry.View() == Text; }

    char Separator() const { return FSeparator; }
    // The decimal separator the text is read with; another one reads the text again.
    void SetSeparator(char Value);

    // Replaces the text; a long buffer left behind is given back.
    void Assign(std::string_view Text);
    void Clear() { Assign({}); }
    void Append(char Ch);
    // Takes the last character away; nothing on an empty text.
    void PopBack();
    // Puts Ch in front of the text (the entry's minus sign).
    void PushFront(char Ch);
    // Takes the first character away; nothing on an empty text.
    void PopFront();

    // The text holds the separator character.
    bool HasSeparator() const { return FFirstSeparator != NoPosition; }
    // The fixed-point entry after a digit was appended: the first separator after a leading "-" moves one place
    // to the right, and a "0" that began the part before it is left out (0.053 becomes 0.53, 5.371 becomes
    // 53.71). Nothing when there is no separator or it is the last character.
    void ShiftSeparatorRight();
    // The fixed-point entry's Back, before the last character goes: the first separator after a leading "-"
    // moves one place to the left, with a "0" in front when nothing would stand before it (53.71 becomes
    // 5.371, 0.53 becomes 0.053). Nothing when there is no separator or nothing but a "-" stands before it.
    void ShiftSeparatorLeft();

    // What the text reads as; Value is set only for a Number.
    TEntryReading Read(TExtended& Value) const;

private:
    static constexpr std::size_t NoPosition = std::string::npos;

    // The parts a text that reads as a number (or may yet, as more is appended) consists of, in order: blanks,
    // a sign, the mantissa's digits with at most one separator, an exponent mark, its sign, its digits, blanks.
    // Once a character stands where none may (at InvalidAt), Broken is set and the other fields keep the form
    // of the text before it.
    struct TForm {
        std::size_t LeadingBlanks = 0;
        bool HasSign = false;
        bool Negative = false;
        std::size_t Digits = 0;                  // mantissa digits
        std::size_t SeparatorIndex = NoPosition; // mantissa digits before the separator, NoPosition without one
        std::size_t FirstNonZero = NoPosition;   // index of the first mantissa digit that is not 0
        bool HasExponent = false;
        bool HasExponentSign = false;
        bool ExponentNegative = false;
        std::size_t ExponentDigits = 0;
        std::size_t ExponentFirstNonZero = NoPosition;
        std::size_t TrailingBlanks = 0;
        bool Broken = false;
        std::size_t InvalidAt = 0;
    };
    enum class TStage : std::uint8_t {
        Start,
        Signed,
        Integer,
        Fraction,
        ExponentMark,
        ExponentSign,
        ExponentDigits,
        Trailing,
        Broken
    };

    // What the first 40 significant digits and the power of ten settle, kept while they stay; with the
    // comparison of the later digits against the one rounding boundary they may leave open.
    struct TLongCache {
        bool Known = false;
        char Leading[40] = {};
        std::int64_t Point = 0;
        std::uint8_t Kind = 0; // number_read::TLeadingBounds::TKind
        TExtended Value;
        TExtended Lower;
        bool UpperOverflows = false;
        bool HalfwayKnown = false;
        std::string Halfway; // the boundary's digits, 0.Halfway * 10^HalfwayPoint
        std::int64_t HalfwayPoint = 0;
        bool LowerIsEven = true;
        std::size_t Compared = 0;         // significant digits known equal to the boundary's
        std::size_t Differs = NoPosition; // the first that differs, once found
    };

    TStage Stage() const;
    // The form after one more character Ch at position At.
    void Advance(char Ch, std::size_t At);
    // The form without its last character (the form must not be broken).
    void Retreat();
    void PopMantissaDigit();
    // Reads the whole text again.
    void Reload();
    // Position of the mantissa's first character, and of mantissa digit Index.
    std::size_t MantissaStart() const { return FForm.LeadingBlanks + (FForm.HasSign ? 1U : 0U); }
    char DigitAt(std::size_t Index) const;
    // The separator's position after a leading "-", or NoPosition when the fixed-point moves do not apply.
    std::size_t SeparatorAfterSign() const;
    // Where a long significand is read.
    TEntryReading ReadLong(std::int64_t Point, TExtended& Magnitude) const;
    TEntryReading Evaluate(TExtended& Value) const;
    // Buffer edits at the front, without the form.
    void PushFrontRaw(char Ch);
    void PopFrontRaw();
    void ValueChanged() { FValueKnown = false; }

    std::string FBuffer;
    // The text starts here: room in front for a sign or a "0" without moving the rest.
    std::size_t FBegin = 0;
    char FSeparator;
    std::size_t FFirstSeparator = NoPosition;
    TForm FForm;
    mutable bool FValueKnown = false;
    mutable TEntryReading FReading = TEntryReading::NotANumber;
    mutable TExtended FValue;
    mutable TLongCache FLong;
};

} // namespace numvane
