// SPDX-License-Identifier: MIT
// The entry's incremental reading against TextToNumber of the same text, after every edit: random edits,
// long runs of zeros, the exact halfway points between neighbouring TExtendeds at 40 and more digits, values
// next to the overflow and underflow limits, both separators, and the fixed-point entry's moves. Each edit is
// also made on a plain string by the textbook rule, so the text itself is checked too.
#include "core/calc_error.h"
#include "core/entry_text.h"
#include "core/number_text.h"
#include "decimal_digits.h"
#include "testing/extended_values.h"
#include "wide_int.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace numvane {
namespace {

// What TextToNumber makes of Text, in the entry's terms.
TEntryReading Reference(std::string_view Text, char Separator, TExtended& Value) {
    try {
        Value = TextToNumber(Text, Separator);
        return TEntryReading::Number;
    } catch (const ECalcError& Error) {
        return Error.Failure() == TCalcFailure::Overflow ? TEntryReading::Overflow : TEntryReading::NotANumber;
    }
}

const char* NameOf(TEntryReading Reading) {
    switch (Reading) {
    case TEntryReading::Number:
        return "number";
    case TEntryReading::Overflow:
        return "overflow";
    case TEntryReading::NotANumber:
        break;
    }
    return "not a number";
}

// The entry and its model agree on the text, and the entry's reading is TextToNumber's to the bit (the sign of
// a zero included).
::testing::AssertionResult Agrees(const TEntryText& Entry, const std::string& Model) {
    if (Entry.View() != Model) {
        return ::testing::AssertionFailure() << "text \"" << Entry.View() << "\", expected \"" << Model << "\"";
    }
    TExtended Kept = 0;
    TExtended Read = 0;
    const TEntryReading Got = Entry.Read(Kept);
    const TEntryReading Expected = Reference(Model, Entry.Separator(), Read);
    if (Got != Expected) {
        return ::testing::AssertionFailure()
               << "\"" << Model.substr(0, 200) << "\" (" << Model.size() << " characters) read as " << NameOf(Got)
               << ", expected " << NameOf(Expected);
    }
    if (Got == TEntryReading::Number && Kept.Bits() != Read.Bits()) {
        return ::testing::AssertionFailure()
               << "\"" << Model.substr(0, 200) << "\" (" << Model.size() << " characters) read as "
               << DescribeExtended(Kept) << ", expected " << DescribeExtended(Read);
    }
    return ::testing::AssertionSuccess();
}

// The fixed-point moves as the textbook rule writes them, on a plain string.
void ModelShiftRight(std::string& Text, char Separator) {
    const bool Negative = !Text.empty() && Text.front() == '-';
    const std::string Body = Text.substr(Negative ? 1 : 0);
    const std::size_t P = Body.find(Separator);
    if (P == std::string::npos || P + 1 >= Body.size()) {
        return;
    }
    const std::string Head = Body.substr(0, P);
    Text = (Negative ? "-" : "") + (Head.starts_with('0') ? Head.substr(1) : Head) + Body[P + 1] + Separator +
           Body.substr(P + 2);
}

void ModelShiftLeft(std::string& Text, char Separator) {
    const bool Negative = !Text.empty() && Text.front() == '-';
    const std::string Body = Text.substr(Negative ? 1 : 0);
    const std::size_t P = Body.find(Separator);
    if (P == std::string::npos || P == 0) {
        return;
    }
    std::string Shifted = "0" + Body.substr(0, P - 1) + Separator + Body[P - 1] + Body.substr(P + 1);
    if (Shifted.size() > 1 && Shifted[1] != Separator) {
        Shifted.erase(0, 1);
    }
    Text = (Negative ? "-" : "") + Shifted;
}

// An entry and its model, edited together.
struct TPair {
    TEntryText Entry;
    std::string Model;

    explicit TPair(char Separator) : Entry(Separator) {}
    void Append(char Ch) {
        Entry.Append(Ch);
        Model.push_back(Ch);
    }
    void Append(std::string_view Text) {
        for (const char Ch : Text) {
            Append(Ch);
        }
    }
    void PopBack() {
        Entry.PopBack();
        if (!Model.empty()) {
            Model.pop_back();
        }
    }
    void PushFront(char Ch) {
        Entry.PushFront(Ch);
        Model.insert(Model.begin(), Ch);
    }
    void PopFront() {
        Entry.PopFront();
        if (!Model.empty()) {
            Model.erase(0, 1);
        }
    }
    void ShiftRight() {
        Entry.ShiftSeparatorRight();
        ModelShiftRight(Model, Entry.Separator());
    }
    void ShiftLeft() {
        Entry.ShiftSeparatorLeft();
        ModelShiftLeft(Model, Entry.Separator());
    }
    void Assign(std::string_view Text) {
        Entry.Assign(Text);
        Model = Text;
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Exact decimals, for the halfway points: 0.Digits * 10^Point.

struct TDecimal {
    std::string Digits;
    std::int64_t Point = 0;
};

// The point halfway between Lower and the next number up, from the exact expansion of the core's number routines.
TDecimal HalfwayAbove(TExtended Lower) {
    const TExtendedParts Parts = Decompose(Lower);
    TExactDecimal Exact = ExactDecimal((static_cast<TUint128>(Parts.Mantissa) << 1U) | 1U, Parts.Exponent - 1);
    return {std::move(Exact.Digits), Exact.Point};
}

// The decimal as an entry would be typed: integer digits, the separator, fraction digits.
std::string Typed(const TDecimal& D, char Separator) {
    const auto Size = static_cast<std::int64_t>(D.Digits.size());
    if (D.Point >= Size) {
        return D.Digits + std::string(static_cast<std::size_t>(D.Point - Size), '0');
    }
    if (D.Point > 0) {
        return D.Digits.substr(0, static_cast<std::size_t>(D.Point)) + Separator +
               D.Digits.substr(static_cast<std::size_t>(D.Point));
    }
    return std::string("0") + Separator + std::string(static_cast<std::size_t>(-D.Point), '0') + D.Digits;
}

// Types Text character by character, checking the reading at every character in the first 120, then at every
// 97th and at every one of the last 300 (TextToNumber of a long text is the slow part of the test).
void TypeChecked(TPair& Pair, std::string_view Text) {
    for (std::size_t I = 0; I < Text.size(); ++I) {
        Pair.Append(Text[I]);
        if (I < 120 || I % 97 == 0 || I + 300 >= Text.size()) {
            ASSERT_TRUE(Agrees(Pair.Entry, Pair.Model)) << "after " << I + 1 << " characters";
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------

TEST(EntryTextTest, ReadsLikeTextToNumberAfterEveryRandomEdit) {
    std::mt19937_64 Random(20240611);
    for (const char Separator : {'.', ','}) {
        const std::string Alphabet = std::string("0123456789000999") + Separator + Separator + Separator + ".,E-+ e";
        for (int Round = 0; Round < 400; ++Round) {
            SCOPED_TRACE(std::string("separator ") + Separator + ", round " + std::to_string(Round));
            TPair Pair(Separator);
            for (int Step = 0; Step < 120; ++Step) {
                const auto Pick = Random() % 100;
                if (Pick < 62) {
                    Pair.Append(Alphabet[static_cast<std::size_t>(Random() % Alphabet.size())]);
                } else if (Pick < 72) {
                    Pair.PopBack();
                } else if (Pick < 80) {
                    Pair.ShiftRight();
                } else if (Pick < 86) {
                    Pair.ShiftLeft();
                } else if (Pick < 90) {
                    Pair.PushFront('-');
                } else if (Pick < 93) {
                    Pair.PopFront();
                } else if (Pick < 96) {
                    // A run of one digit: zeros and nines make the long significands.
                    const char Digit = "0901"[Random() % 4];
                    Pair.Append(std::string(static_cast<std::size_t>(Random() % 90), Digit));
                } else {
                    const std::string_view Starts[] = {"0", "-", "", "1E20", "1.5E-5", "-0.00", "12.50", " 7 "};
                    Pair.Assign(Starts[Random() % std::size(Starts)]);
                }
                ASSERT_TRUE(Agrees(Pair.Entry, Pair.Model)) << "step " << Step;
            }
        }
    }
}

TEST(EntryTextTest, LongRunsOfZerosAndDigits) {
    struct TCase {
        const char* Name;
        std::string Text;
    };
    const std::vector<TCase> Cases = {
        {"zeros_after_point", "0." + std::string(30000, '0')},
        {"zeros_then_digits", "0." + std::string(4930, '0') + "123456789123456789123456789123456789123456789"},
        {"below_the_smallest_subnormal", "0." + std::string(4955, '0') + "9999999999"},
        {"integer_zeros", "1" + std::string(5000, '0')},
        {"digits_past_the_range", std::string(6000, '9')},
        {"fraction_of_a_long_integer", std::string(4900, '7') + "." + std::string(3000, '3')},
        {"negative_long_fraction", "-0." + std::string(20000, '6')},
        {"exponent_digits", "1E" + std::string(40, '0') + "4931"},
        {"negative_exponent_digits", "7.5E-" + std::string(3000, '0') + "4950"},
    };
    for (const char Separator : {'.', ','}) {
        for (const TCase& Case : Cases) {
            SCOPED_TRACE(std::string(Case.Name) + ", separator " + Separator);
            std::string Text = Case.Text;
            std::replace(Text.begin(), Text.end(), '.', Separator);
            TPair Pair(Separator);
            TypeChecked(Pair, Text);
            // And back again, a character at a time.
            for (std::size_t I = 0; I < Text.size(); ++I) {
                Pair.PopBack();
                if (I < 300 || I % 89 == 0 || I + 120 >= Text.size()) {
                    ASSERT_TRUE(Agrees(Pair.Entry, Pair.Model)) << "after " << I + 1 << " backspaces";
                }
            }
        }
    }
}

// The points halfway between neighbours are where rounding turns; their exact decimals run to thousands of
// digits. Typed as they are (a tie, to even), cut short by one unit and continued with nines (just below),
// and continued with zeros and then a 1 (just above).
TEST(EntryTextTest, HalfwayPointsAtFortyDigitsAndMore) {
    std::mt19937_64 Random(7);
    std::vector<TExtended> Lowers = {1.0_x,
                                     0.1_x,
                                     3.0_x,
                                     123456789.0_x,
                                     1e30_x,
                                     1e-30_x,
                                     1e300_x,
                                     1e-300_x,
                                     1e4000_x,
                                     1e-4000_x,
                                     TExtended::Max(),
                                     NextDown(TExtended::Max()),
                                     TExtended::MinNormal(),
                                     NextDown(TExtended::MinNormal()),
                                     RoundExtended(false, 0, 1, -16440),
                                     0.0_x};
    for (int I = 0; I < 12; ++I) {
        Lowers.push_back(RoundExtended(false, 0, Random() | 1U, static_cast<int>(Random() % 200) - 130));
    }
    for (const TExtended Lower : Lowers) {
        const TDecimal Halfway = HalfwayAbove(Lower);
        SCOPED_TRACE("halfway above " + DescribeExtended(Lower) + ", " + std::to_string(Halfway.Digits.size()) +
                     " digits");
        ASSERT_GT(Halfway.Digits.size(), 19U);
        for (const char Separator : {'.', ','}) {
            // A separator before more digits, where the halfway point is a whole number.
            const auto Fraction = [Separator](const std::string& Text) {
                return Text.find(Separator) == std::string::npos ? Text + Separator : Text;
            };
            {
                TPair Pair(Separator);
                TypeChecked(Pair, Fraction(Typed(Halfway, Separator)) + std::string(60, '0') + "1");
            }
            {
                TDecimal Below = Halfway;
                Below.Digits.back() = static_cast<char>(Below.Digits.back() - 1);
                TPair Pair(Separator);
                TypeChecked(Pair, Fraction(Typed(Below, Separator)) + std::string(80, '9'));
            }
        }
    }
}

// The fixed-point entry: digits enter at the right and the separator keeps its place from the end; Back takes
// them out again. Past the range and back, with a leading minus, with a result's exponent form.
TEST(EntryTextTest, FixedPointEntryMovesTheSeparator) {
    struct TCase {
        const char* Name;
        std::string Start;
        std::string Digits;
    };
    const std::vector<TCase> Cases = {
        {"two_places", "0.00", "537100000000000000000000000000000000000000000000042"},
        {"zeros_first", "0.00", "0000000000000000000000000000000000000000000000000001"},
        {"past_the_range", "0.00", std::string(4960, '9')},
        {"minus", "-0.00", "123456789012345678901234567890123456789012345678901234"},
        {"exponent_form_result", "1.23456789E4000", "98765432123456789"},
        {"recalled_long_fraction", "0." + std::string(300, '0') + "17", std::string(400, '3')},
    };
    for (const char Separator : {'.', ','}) {
        for (const TCase& Case : Cases) {
            SCOPED_TRACE(std::string(Case.Name) + ", separator " + Separator);
            std::string Start = Case.Start;
            std::replace(Start.begin(), Start.end(), '.', Separator);
            TPair Pair(Separator);
            Pair.Assign(Start);
            for (const char Digit : Case.Digits) {
                Pair.Append(Digit);
                Pair.ShiftRight();
                ASSERT_TRUE(Agrees(Pair.Entry, Pair.Model));
            }
            // As Back does, until one character is left (a zero entry keeps its zeros: the shift adds one as the
            // pop takes one, so the steps are counted).
            for (std::size_t Steps = Pair.Model.size(); Steps > 0 && Pair.Model.size() > 1; --Steps) {
                Pair.ShiftLeft();
                Pair.PopBack();
                ASSERT_TRUE(Agrees(Pair.Entry, Pair.Model));
            }
        }
    }
}

TEST(EntryTextTest, AChangeOfSeparatorReadsTheTextAgain) {
    TPair Pair('.');
    Pair.Append("12,5");
    ASSERT_TRUE(Agrees(Pair.Entry, Pair.Model));
    Pair.Entry.SetSeparator(',');
    EXPECT_TRUE(Agrees(Pair.Entry, Pair.Model));
    EXPECT_TRUE(Pair.Entry.HasSeparator());
    Pair.Entry.SetSeparator('.');
    EXPECT_FALSE(Pair.Entry.HasSeparator());
}

} // namespace
} // namespace numvane
