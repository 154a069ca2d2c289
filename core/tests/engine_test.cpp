// SPDX-License-Identifier: MIT
#include "core/calc_error.h"
#include "core/engine.h"
#include "testing/extended_values.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace numvane {
namespace {

// The state set that every completed chain and reset is expected to leave: ready, and waiting for
// a fresh operand.
constexpr TEngineStates ReadyForNewEntry{esReady, esNewEntry};

// One key press: the operation, and the operand typed before it.
struct TStep {
    TEngineOp Op;
    TExtended Value;   // handed with EnterValue before ApplyOperation(Op)
    // Used by percent_apart_then_equals, where equals completes 200 + 20 with the percentage
    // already on top.
    bool Enter = true; // false: the value already stands on the stack (a key after a percent)
};

// Expected outcome of running Steps on a reset engine with the given percent setting.
struct TChainCase {
    std::string Name;
    std::vector<TStep> Steps;
    bool PercentApart;
    TExtended Top;
    TEngineOp Pending;
    // As the cases show, adds and subtracts in a row share one count. A switch from multiply to
    // add or divide restarts it at 1, and percent and a bare equals leave 0.
    std::int32_t ItemCount;
};

// Runs EnterValue then ApplyOperation for each step, as the press processing does for a typed operand.
void RunChain(TBasicCalculatorEngine& Engine, const std::vector<TStep>& Steps) {
    for (const TStep& Step : Steps) {
        if (Step.Enter) {
            // The streamed text names the operation, so a failing step can be told apart inside a
            // chain.
            EXPECT_TRUE(Engine.EnterValue(Step.Op, Step.Value)) << "op " << int(Step.Op);
        }
        EXPECT_TRUE(Engine.ApplyOperation(Step.Op)) << "op " << int(Step.Op);
    }
}

// Each case starts from a fresh engine and checks the top of the stack, the pending operation, the
// item count and the states after its steps. Chains run strictly left to right: 2 + 3 × 4 gives 5
// × 4 = 20, not 14.
TEST(Engine, ChainsEvaluateLeftToRightAndCountItems) {
    // The percent cases take the percentage of the pending left operand. 200 + 10 gives 200 + 20 =
    // 220, and 200 − 10 gives 180. 50 × 10 gives 50 × 0.1 = 5, and 50 ÷ 10 gives 50 ÷ 0.1 = 500.
    // With nothing pending, 10 becomes 0.1.
    const std::vector<TChainCase> Cases = {
        {"add_then_multiply_no_precedence", {{eoAdd, 2}, {eoMultiply, 3}, {eoEquals, 4}}, false, 20, eoEquals, 1},
        {"two_adds_count_two", {{eoAdd, 5}, {eoAdd, 3}, {eoEquals, 2}}, false, 10, eoEquals, 2},
        {"two_multiplies_count_two", {{eoMultiply, 5}, {eoMultiply, 3}, {eoEquals, 2}}, false, 30, eoEquals, 2},
        {"multiply_then_add_restarts_count", {{eoMultiply, 5}, {eoAdd, 3}, {eoEquals, 2}}, false, 17, eoEquals, 1},
        {"add_and_subtract_share_a_count", {{eoAdd, 5}, {eoSubtract, 3}, {eoEquals, 2}}, false, 6, eoEquals, 2},
        {"multiply_then_divide_restarts_count", {{eoMultiply, 6}, {eoDivide, 3}, {eoEquals, 2}}, false, 9, eoEquals, 1},
        {"percent_of_sum", {{eoAdd, 200}, {eoPercent, 10}}, false, 220, eoEquals, 0},
        {"percent_of_difference", {{eoSubtract, 200}, {eoPercent, 10}}, false, 180, eoEquals, 0},
        {"percent_of_product", {{eoMultiply, 50}, {eoPercent, 10}}, false, 5, eoEquals, 0},
        {"percent_of_quotient", {{eoDivide, 50}, {eoPercent, 10}}, false, 500, eoEquals, 0},
        {"percent_with_nothing_pending", {{eoPercent, 10}}, false, 0.1_x, eoEquals, 0},
        {"percent_apart_leaves_percentage", {{eoAdd, 200}, {eoPercent, 10}}, true, 20, eoAdd, 0},
        {"percent_apart_then_equals", {{eoAdd, 200}, {eoPercent, 10}, {eoEquals, 0, false}}, true, 220, eoEquals, 0},
        {"equals_with_nothing_pending", {{eoEquals, 7}}, false, 7, eoNone, 0},
    };
    for (const TChainCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TBasicCalculatorEngine Engine;
        // Settings are applied before the reset, which keeps them (see
        // ResetKeepsMemoryAndSettings).
        Engine.SetPercentApart(C.PercentApart);
        Engine.ResetEngine();
        RunChain(Engine, C.Steps);
        EXPECT_EQ(Engine.PeekValue(), C.Top);
        EXPECT_EQ(Engine.PendingOp(), C.Pending);
        EXPECT_EQ(Engine.ItemCount(), C.ItemCount);
        EXPECT_EQ(Engine.States(), ReadyForNewEntry);
    }
}

// After 5 + 3 = 8 the pending operation is eoEquals. A second equals leaves 8 on top, zeroes the
// slot below and clears the pending operation.
TEST(Engine, SecondEqualsComputesNothingAndClearsPending) {
    TBasicCalculatorEngine Engine;
    Engine.ResetEngine();
    RunChain(Engine, {{eoAdd, 5}, {eoEquals, 3}});
    ASSERT_EQ(Engine.PeekValue(), 8);
    ASSERT_EQ(Engine.PendingOp(), eoEquals);
    EXPECT_TRUE(Engine.ApplyOperation(eoEquals));
    EXPECT_EQ(Engine.PeekValue(), 8);
    EXPECT_EQ(Engine.Values()[1], 0);
    EXPECT_EQ(Engine.PendingOp(), eoNone);
}

// Pushed is loaded bottom first, so its last value ends on top at Values()[0] and the left operand
// sits at Values()[1].
struct TFailureCase {
    std::string Name;
    std::vector<TExtended> Pushed; // bottom first
    TEngineOp Pending;
    TEngineOp Op;
    TCalcFailure Failure;
};

// An operation that throws ECalcError must leave the stack, pending operation, item count and,
// mostly, the states as they were.
TEST(Engine, FailingStepWritesNothing) {
    const TExtended Big = TExtended::Max();
    // Its reciprocal exceeds Max, which gives the overflow case below. Big + Big, −Big − Big, Big
    // × 2 and Big ÷ 0.5 all double Big.
    const TExtended Tiny = TExtended::TrueMin();
    const std::vector<TFailureCase> Cases = {
        {"divide_by_zero", {5, 0}, eoDivide, eoEquals, TCalcFailure::DivideByZero},
        {"zero_by_zero_is_invalid", {0, 0}, eoDivide, eoEquals, TCalcFailure::Invalid},
        {"reciprocal_of_zero", {7, 0}, eoNone, eoReciprocal, TCalcFailure::DivideByZero},
        {"reciprocal_of_negative_zero", {7, -0.0_x}, eoNone, eoReciprocal, TCalcFailure::DivideByZero},
        {"reciprocal_of_tiny_overflows", {7, Tiny}, eoNone, eoReciprocal, TCalcFailure::Overflow},
        {"root_of_negative", {7, -4}, eoNone, eoSquareRoot, TCalcFailure::Invalid},
        {"sum_overflows", {Big, Big}, eoAdd, eoEquals, TCalcFailure::Overflow},
        {"difference_overflows", {-Big, Big}, eoSubtract, eoEquals, TCalcFailure::Overflow},
        {"product_overflows", {Big, 2}, eoMultiply, eoEquals, TCalcFailure::Overflow},
        {"quotient_overflows", {Big, 0.5_x}, eoDivide, eoEquals, TCalcFailure::Overflow},
        {"completing_with_next_operation", {5, 0}, eoDivide, eoAdd, TCalcFailure::DivideByZero},
        {"percent_of_huge_sum_overflows", {Big, 100}, eoAdd, eoPercent, TCalcFailure::Overflow},
    };
    for (const TFailureCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TBasicCalculatorEngine Engine;
        Engine.ResetEngine();
        for (TExtended V : C.Pushed) {
            Engine.PushValue(V);
        }
        Engine.SetPendingOp(C.Pending);
        // Non-default count and state values, so that any write by a failing step would show.
        Engine.SetItemCount(4);
        Engine.SetStates(TEngineStates{esReady});
        // Snapshot taken after setup and before the failing call, for the comparisons below.
        const auto Values = Engine.Values();
        const TEngineStates States = Engine.States();
        try {
            Engine.ApplyOperation(C.Op);
            // Reached only when ApplyOperation returned without throwing.
            ADD_FAILURE() << "no failure raised";
        } catch (const ECalcError& E) {
            EXPECT_EQ(E.Failure(), C.Failure);
        }
        if (C.Op == eoPercent) {
            // The percentage was computed before completing the sum failed: only that step stands.
            EXPECT_EQ(Engine.Values()[0], Big);
            // 100% of Big is Big, so the top becomes Big. The sum Big + Big then overflows and
            // leaves the slot below untouched.
            EXPECT_EQ(Engine.Values()[1], Values[1]);
        } else {
            EXPECT_EQ(Engine.Values(), Values);
            // A failing equals is not checked for its states here. Only the other operations must
            // keep them.
            if (C.Op != eoEquals) {
                EXPECT_EQ(Engine.States(), States);
            }
        }
        EXPECT_EQ(Engine.PendingOp(), C.Pending);
        EXPECT_EQ(Engine.ItemCount(), 4);
    }
}

// The same division by zero, reached through the key path. The 0 stays on top, 5 stays below and
// divide stays pending.
TEST(Engine, DivisionByZeroKeepsTheStack) {
    TBasicCalculatorEngine Engine;
    Engine.ResetEngine();
    ASSERT_TRUE(Engine.EnterValue(eoDivide, 5));
    ASSERT_TRUE(Engine.ApplyOperation(eoDivide));
    ASSERT_TRUE(Engine.EnterValue(eoEquals, 0));
    EXPECT_THROW(Engine.ApplyOperation(eoEquals), ECalcError);
    EXPECT_EQ(Engine.PeekValue(), 0);
    EXPECT_EQ(Engine.Values()[1], 5);
    EXPECT_EQ(Engine.PendingOp(), eoDivide);
}

// Results below the smallest normal value are kept or rounded to zero, and neither raises
// ECalcError.
TEST(Engine, UnderflowIsNoFailure) {
    TBasicCalculatorEngine Engine;
    Engine.ResetEngine();
    const TExtended Smallest = TExtended::MinNormal();
    Engine.PushValue(Smallest);
    // With 1e10 on top, the pending divide computes Smallest ÷ 1e10, a subnormal strictly between
    // 0 and Smallest.
    Engine.PushValue(1e10_x);
    Engine.SetPendingOp(eoDivide);
    EXPECT_NO_THROW(Engine.ApplyOperation(eoEquals));
    EXPECT_GT(Engine.PeekValue(), 0);
    EXPECT_LT(Engine.PeekValue(), Smallest);

    Engine.PushValue(Smallest);
    Engine.PushValue(Smallest);
    Engine.SetPendingOp(eoMultiply);
    // Smallest × Smallest falls below every representable positive value and yields 0 without
    // throwing.
    EXPECT_NO_THROW(Engine.ApplyOperation(eoEquals));
    EXPECT_EQ(Engine.PeekValue(), 0);
}

// Both operations act only on the top value and return true, with no pending operation involved.
TEST(Engine, SquareRootAndReciprocal) {
    const std::vector<std::tuple<std::string, TEngineOp, TExtended, TExtended>> Cases = {
        {"root_of_zero", eoSquareRoot, 0, 0},
        {"root_of_sixteen", eoSquareRoot, 16, 4},
        {"reciprocal_of_four", eoReciprocal, 4, 0.25_x},
        {"reciprocal_of_minus_two", eoReciprocal, -2, -0.5_x},
    };
    for (const auto& [Name, Op, In, Out] : Cases) {
        SCOPED_TRACE(Name);
        TBasicCalculatorEngine Engine;
        Engine.ResetEngine();
        Engine.SetStates(TEngineStates{esReady});
        ASSERT_TRUE(Engine.EnterValue(Op, In));
        EXPECT_TRUE(Engine.ApplyOperation(Op));
        EXPECT_EQ(Engine.PeekValue(), Out);
        // These keys leave the entry state as it was.
        EXPECT_EQ(Engine.States(), TEngineStates{esReady});
    }
}

// Store, add and subtract return false and leave ReadyForNewEntry. Recall returns true and
// replaces the entered 99 with the memory. The memory runs 3, then 3 + 4 = 7, then 7 − 10 = −3.
TEST(Engine, MemoryOperations) {
    TBasicCalculatorEngine Engine;
    Engine.ResetEngine();
    Engine.SetStates(TEngineStates{esReady});
    ASSERT_TRUE(Engine.EnterValue(eoMemoryStore, 3));
    EXPECT_FALSE(Engine.ApplyOperation(eoMemoryStore));
    EXPECT_EQ(Engine.MemoryValue(), 3);
    EXPECT_EQ(Engine.States(), ReadyForNewEntry);

    Engine.SetStates(TEngineStates{esReady});
    ASSERT_TRUE(Engine.EnterValue(eoMemoryAdd, 4));
    EXPECT_FALSE(Engine.ApplyOperation(eoMemoryAdd));
    EXPECT_EQ(Engine.MemoryValue(), 7);
    EXPECT_EQ(Engine.States(), ReadyForNewEntry);

    // No SetStates here: the ReadyForNewEntry left by the memory add still includes esReady, so
    // the entry is accepted.
    ASSERT_TRUE(Engine.EnterValue(eoMemorySubtract, 10));
    EXPECT_FALSE(Engine.ApplyOperation(eoMemorySubtract));
    EXPECT_EQ(Engine.MemoryValue(), -3);

    Engine.SetStates(TEngineStates{esReady});
    ASSERT_TRUE(Engine.EnterValue(eoMemoryRecall, 99));
    EXPECT_TRUE(Engine.ApplyOperation(eoMemoryRecall));
    EXPECT_EQ(Engine.PeekValue(), -3);
    EXPECT_EQ(Engine.States(), ReadyForNewEntry);

    Engine.ResetEngine();
    EXPECT_EQ(Engine.MemoryValue(), -3) << "the reset keeps the memory";
    ASSERT_TRUE(Engine.EnterValue(eoMemoryClear, 0));
    EXPECT_FALSE(Engine.ApplyOperation(eoMemoryClear));
    EXPECT_EQ(Engine.MemoryValue(), 0);
}

// A sum the memory cannot hold fails as an overflow; the memory keeps its value instead of becoming 0.
TEST(Engine, MemoryOverflowFailsAndKeepsTheMemory) {
    const TExtended Big = TExtended::Max();
    for (TEngineOp Op : {eoMemoryAdd, eoMemorySubtract}) {
        SCOPED_TRACE(int(Op));
        TBasicCalculatorEngine Engine;
        Engine.ResetEngine();
        Engine.SetMemoryValue(Big);
        // Either way the memory result would be 2 × Big.
        ASSERT_TRUE(Engine.EnterValue(Op, Op == eoMemoryAdd ? Big : -Big));
        try {
            Engine.ApplyOperation(Op);
            ADD_FAILURE() << "no failure";
        } catch (const ECalcError& Error) {
            EXPECT_EQ(Error.Failure(), TCalcFailure::Overflow);
        }
        EXPECT_EQ(Engine.MemoryValue(), Big);
    }
}

// The stack holds four values. A fifth push drops the oldest, and a pop shifts the rest up and
// refills the bottom with 0. A constructed engine starts with a zeroed stack, and popping it
// yields 0.
TEST(Engine, StackShiftsAndLosesTheBottom) {
    TBasicCalculatorEngine Engine;
    for (TExtended V : {1.0_x, 2.0_x, 3.0_x, 4.0_x, 5.0_x}) {
        Engine.PushValue(V);
    }
    EXPECT_EQ(Engine.Values(), (std::array<TExtended, 4>{5, 4, 3, 2}));
    EXPECT_EQ(Engine.PopValue(), 5);
    EXPECT_EQ(Engine.Values(), (std::array<TExtended, 4>{4, 3, 2, 0}));

    TBasicCalculatorEngine Zeros;
    EXPECT_EQ(Zeros.PopValue(), 0);
    EXPECT_EQ(Zeros.Values(), (std::array<TExtended, 4>{}));
}

// Without esReady in the states, EnterValue and ApplyOperation return false and Compute changes
// nothing. This holds for a constructed engine with an empty state set and for esError.
TEST(Engine, RefusesWithoutReadyState) {
    const std::vector<std::pair<std::string, TEngineStates>> Cases = {
        {"constructed", TEngineStates{}},
        {"error", TEngineStates{esError}},
    };
    for (const auto& [Name, States] : Cases) {
        SCOPED_TRACE(Name);
        TBasicCalculatorEngine Engine;
        Engine.PushValue(0);
        Engine.PushValue(5);
        Engine.SetPendingOp(eoDivide);
        Engine.SetStates(States);
        const auto Values = Engine.Values();
        EXPECT_FALSE(Engine.EnterValue(eoAdd, 7));
        // eoNone is refused here too, although a ready engine accepts it (see
        // EnterValueRefusesNoOperation).
        for (TEngineOp Op : {eoAdd, eoEquals, eoNone, eoReciprocal, eoMemoryStore}) {
            EXPECT_FALSE(Engine.ApplyOperation(Op));
        }
        Engine.Compute(eoDivide); // would divide by zero if it ran
        EXPECT_EQ(Engine.Values(), Values);
        EXPECT_EQ(Engine.MemoryValue(), 0);
        EXPECT_EQ(Engine.PendingOp(), eoDivide);
        EXPECT_EQ(Engine.States(), States);
    }
}

// EnterValue rejects eoNone and leaves the top at 0. ApplyOperation still accepts eoNone once the
// engine is ready.
TEST(Engine, EnterValueRefusesNoOperation) {
    TBasicCalculatorEngine Engine;
    Engine.ResetEngine();
    EXPECT_FALSE(Engine.EnterValue(eoNone, 7));
    EXPECT_EQ(Engine.PeekValue(), 0);
    EXPECT_TRUE(Engine.ApplyOperation(eoNone));
}

TEST(Engine, RefusesOperationCodesBeyondTheTable) {
    TBasicCalculatorEngine Engine;
    Engine.ResetEngine();
    // Both the first code past eoMemorySubtract and the far value 255 are refused, and the reset
    // states remain.
    EXPECT_FALSE(Engine.ApplyOperation(static_cast<TEngineOp>(eoMemorySubtract + 1)));
    EXPECT_FALSE(Engine.ApplyOperation(static_cast<TEngineOp>(255)));
    EXPECT_EQ(Engine.States(), ReadyForNewEntry);
}

// The reset clears the stack, pending operation, item count and error state. It keeps the memory,
// the percent setting and the decimal places, including a negative value such as −3.
TEST(Engine, ResetKeepsMemoryAndSettings) {
    TBasicCalculatorEngine Engine;
    Engine.SetDecimalPlaces(-3);
    Engine.SetPercentApart(true);
    Engine.SetMemoryValue(9);
    Engine.SetPendingOp(eoMultiply);
    Engine.SetItemCount(6);
    Engine.PushValue(1);
    Engine.SetStates(TEngineStates{esError});
    Engine.ResetEngine();
    EXPECT_EQ(Engine.Values(), (std::array<TExtended, 4>{}));
    EXPECT_EQ(Engine.PendingOp(), eoNone);
    EXPECT_EQ(Engine.ItemCount(), 0);
    EXPECT_EQ(Engine.States(), ReadyForNewEntry);
    EXPECT_EQ(Engine.MemoryValue(), 9);
    EXPECT_EQ(Engine.DecimalPlaces(), -3);
    EXPECT_TRUE(Engine.PercentApart());
}

TEST(Engine, ExtendedPrecisionIsKept) {
    // 1 + 2^-63 is exact in the 64-bit mantissa and lost in a double.
    TBasicCalculatorEngine Engine;
    Engine.ResetEngine();
    // 9223372036854775808 is 2^63, so Step is 2^−63.
    const TExtended Step = 1.0_x / 9223372036854775808.0_x;
    RunChain(Engine, {{eoAdd, 1}, {eoEquals, Step}});
    // The subtraction returns Step exactly only if the sum 1 + Step kept every bit of its 64-bit
    // mantissa.
    EXPECT_EQ(Engine.PeekValue() - 1, Step);
}

} // namespace
} // namespace numvane
