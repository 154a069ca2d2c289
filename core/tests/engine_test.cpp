#include "core/calc_error.h"
#include "core/engine.h"

#include <array>
#include <cfloat>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace numvane {
namespace {

constexpr TEngineStates ReadyForNewEntry{esReady, esNewEntry};

struct TStep {
    TEngineOp Op;
    long double Value = 0; // handed with EnterValue before ApplyOperation(Op)
    bool Enter = true;     // false: the value already stands on the stack (a key after a percent)
};

struct TChainCase {
    std::string Name;
    std::vector<TStep> Steps;
    bool PercentApart;
    long double Top;
    TEngineOp Pending;
    std::int32_t ItemCount;
};

// Runs EnterValue then ApplyOperation for each step, as the press processing does for a typed operand.
void RunChain(TBasicCalculatorEngine& Engine, const std::vector<TStep>& Steps) {
    for (const TStep& step : Steps) {
        if (step.Enter) {
            EXPECT_TRUE(Engine.EnterValue(step.Op, step.Value)) << "op " << int(step.Op);
        }
        EXPECT_TRUE(Engine.ApplyOperation(step.Op)) << "op " << int(step.Op);
    }
}

TEST(Engine, ChainsEvaluateLeftToRightAndCountItems) {
    const std::vector<TChainCase> cases = {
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
        {"percent_with_nothing_pending", {{eoPercent, 10}}, false, 0.1L, eoEquals, 0},
        {"percent_apart_leaves_percentage", {{eoAdd, 200}, {eoPercent, 10}}, true, 20, eoAdd, 0},
        {"percent_apart_then_equals", {{eoAdd, 200}, {eoPercent, 10}, {eoEquals, 0, false}}, true, 220, eoEquals, 0},
        {"equals_with_nothing_pending", {{eoEquals, 7}}, false, 7, eoNone, 0},
    };
    for (const TChainCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBasicCalculatorEngine engine;
        engine.SetPercentApart(c.PercentApart);
        engine.ResetEngine();
        RunChain(engine, c.Steps);
        EXPECT_EQ(engine.PeekValue(), c.Top);
        EXPECT_EQ(engine.PendingOp(), c.Pending);
        EXPECT_EQ(engine.ItemCount(), c.ItemCount);
        EXPECT_EQ(engine.States(), ReadyForNewEntry);
    }
}

TEST(Engine, SecondEqualsComputesNothingAndClearsPending) {
    TBasicCalculatorEngine engine;
    engine.ResetEngine();
    RunChain(engine, {{eoAdd, 5}, {eoEquals, 3}});
    ASSERT_EQ(engine.PeekValue(), 8);
    ASSERT_EQ(engine.PendingOp(), eoEquals);
    EXPECT_TRUE(engine.ApplyOperation(eoEquals));
    EXPECT_EQ(engine.PeekValue(), 8);
    EXPECT_EQ(engine.Values()[1], 0);
    EXPECT_EQ(engine.PendingOp(), eoNone);
}

struct TFailureCase {
    std::string Name;
    std::vector<long double> Pushed; // bottom first
    TEngineOp Pending;
    TEngineOp Op;
    TCalcFailure Failure;
};

TEST(Engine, FailingStepWritesNothing) {
    const long double big = std::numeric_limits<long double>::max();
    const long double tiny = std::numeric_limits<long double>::denorm_min();
    const std::vector<TFailureCase> cases = {
        {"divide_by_zero", {5, 0}, eoDivide, eoEquals, TCalcFailure::DivideByZero},
        {"zero_by_zero_is_invalid", {0, 0}, eoDivide, eoEquals, TCalcFailure::Invalid},
        {"reciprocal_of_zero", {7, 0}, eoNone, eoReciprocal, TCalcFailure::DivideByZero},
        {"reciprocal_of_negative_zero", {7, -0.0L}, eoNone, eoReciprocal, TCalcFailure::DivideByZero},
        {"reciprocal_of_tiny_overflows", {7, tiny}, eoNone, eoReciprocal, TCalcFailure::Overflow},
        {"root_of_negative", {7, -4}, eoNone, eoSquareRoot, TCalcFailure::Invalid},
        {"sum_overflows", {big, big}, eoAdd, eoEquals, TCalcFailure::Overflow},
        {"difference_overflows", {-big, big}, eoSubtract, eoEquals, TCalcFailure::Overflow},
        {"product_overflows", {big, 2}, eoMultiply, eoEquals, TCalcFailure::Overflow},
        {"quotient_overflows", {big, 0.5L}, eoDivide, eoEquals, TCalcFailure::Overflow},
        {"completing_with_next_operation", {5, 0}, eoDivide, eoAdd, TCalcFailure::DivideByZero},
        {"percent_of_huge_sum_overflows", {big, 100}, eoAdd, eoPercent, TCalcFailure::Overflow},
    };
    for (const TFailureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBasicCalculatorEngine engine;
        engine.ResetEngine();
        for (long double v : c.Pushed) {
            engine.PushValue(v);
        }
        engine.SetPendingOp(c.Pending);
        engine.SetItemCount(4);
        engine.SetStates(TEngineStates{esReady});
        const auto values = engine.Values();
        const TEngineStates states = engine.States();
        try {
            engine.ApplyOperation(c.Op);
            ADD_FAILURE() << "no failure raised";
        } catch (const ECalcError& e) {
            EXPECT_EQ(e.Failure(), c.Failure);
        }
        if (c.Op == eoPercent) {
            // The percentage was computed before completing the sum failed: only that step stands.
            EXPECT_EQ(engine.Values()[0], big);
            EXPECT_EQ(engine.Values()[1], values[1]);
        } else {
            EXPECT_EQ(engine.Values(), values);
            if (c.Op != eoEquals) {
                EXPECT_EQ(engine.States(), states);
            }
        }
        EXPECT_EQ(engine.PendingOp(), c.Pending);
        EXPECT_EQ(engine.ItemCount(), 4);
    }
}

TEST(Engine, DivisionByZeroKeepsTheStack) {
    TBasicCalculatorEngine engine;
    engine.ResetEngine();
    ASSERT_TRUE(engine.EnterValue(eoDivide, 5));
    ASSERT_TRUE(engine.ApplyOperation(eoDivide));
    ASSERT_TRUE(engine.EnterValue(eoEquals, 0));
    EXPECT_THROW(engine.ApplyOperation(eoEquals), ECalcError);
    EXPECT_EQ(engine.PeekValue(), 0);
    EXPECT_EQ(engine.Values()[1], 5);
    EXPECT_EQ(engine.PendingOp(), eoDivide);
}

TEST(Engine, UnderflowIsNoFailure) {
    TBasicCalculatorEngine engine;
    engine.ResetEngine();
    const long double smallest = std::numeric_limits<long double>::min();
    engine.PushValue(smallest);
    engine.PushValue(1e10L);
    engine.SetPendingOp(eoDivide);
    EXPECT_NO_THROW(engine.ApplyOperation(eoEquals));
    EXPECT_GT(engine.PeekValue(), 0);
    EXPECT_LT(engine.PeekValue(), smallest);

    engine.PushValue(smallest);
    engine.PushValue(smallest);
    engine.SetPendingOp(eoMultiply);
    EXPECT_NO_THROW(engine.ApplyOperation(eoEquals));
    EXPECT_EQ(engine.PeekValue(), 0);
}

TEST(Engine, SquareRootAndReciprocal) {
    const std::vector<std::tuple<std::string, TEngineOp, long double, long double>> cases = {
        {"root_of_zero", eoSquareRoot, 0, 0},
        {"root_of_sixteen", eoSquareRoot, 16, 4},
        {"reciprocal_of_four", eoReciprocal, 4, 0.25L},
        {"reciprocal_of_minus_two", eoReciprocal, -2, -0.5L},
    };
    for (const auto& [name, op, in, out] : cases) {
        SCOPED_TRACE(name);
        TBasicCalculatorEngine engine;
        engine.ResetEngine();
        engine.SetStates(TEngineStates{esReady});
        ASSERT_TRUE(engine.EnterValue(op, in));
        EXPECT_TRUE(engine.ApplyOperation(op));
        EXPECT_EQ(engine.PeekValue(), out);
        // These keys leave the entry state as it was.
        EXPECT_EQ(engine.States(), TEngineStates{esReady});
    }
}

TEST(Engine, MemoryOperations) {
    TBasicCalculatorEngine engine;
    engine.ResetEngine();
    engine.SetStates(TEngineStates{esReady});
    ASSERT_TRUE(engine.EnterValue(eoMemoryStore, 3));
    EXPECT_FALSE(engine.ApplyOperation(eoMemoryStore));
    EXPECT_EQ(engine.MemoryValue(), 3);
    EXPECT_EQ(engine.States(), ReadyForNewEntry);

    engine.SetStates(TEngineStates{esReady});
    ASSERT_TRUE(engine.EnterValue(eoMemoryAdd, 4));
    EXPECT_FALSE(engine.ApplyOperation(eoMemoryAdd));
    EXPECT_EQ(engine.MemoryValue(), 7);
    EXPECT_EQ(engine.States(), ReadyForNewEntry);

    ASSERT_TRUE(engine.EnterValue(eoMemorySubtract, 10));
    EXPECT_FALSE(engine.ApplyOperation(eoMemorySubtract));
    EXPECT_EQ(engine.MemoryValue(), -3);

    engine.SetStates(TEngineStates{esReady});
    ASSERT_TRUE(engine.EnterValue(eoMemoryRecall, 99));
    EXPECT_TRUE(engine.ApplyOperation(eoMemoryRecall));
    EXPECT_EQ(engine.PeekValue(), -3);
    EXPECT_EQ(engine.States(), ReadyForNewEntry);

    engine.ResetEngine();
    EXPECT_EQ(engine.MemoryValue(), -3) << "the reset keeps the memory";
    ASSERT_TRUE(engine.EnterValue(eoMemoryClear, 0));
    EXPECT_FALSE(engine.ApplyOperation(eoMemoryClear));
    EXPECT_EQ(engine.MemoryValue(), 0);
}

TEST(Engine, MemoryOverflowClearsMemorySilently) {
    const long double big = std::numeric_limits<long double>::max();
    for (TEngineOp op : {eoMemoryAdd, eoMemorySubtract}) {
        SCOPED_TRACE(int(op));
        TBasicCalculatorEngine engine;
        engine.ResetEngine();
        engine.SetMemoryValue(big);
        ASSERT_TRUE(engine.EnterValue(op, op == eoMemoryAdd ? big : -big));
        EXPECT_NO_THROW(EXPECT_FALSE(engine.ApplyOperation(op)));
        EXPECT_EQ(engine.MemoryValue(), 0);
        EXPECT_TRUE(engine.States().Contains(esNewEntry));
    }
}

TEST(Engine, StackShiftsAndLosesTheBottom) {
    TBasicCalculatorEngine engine;
    for (long double v : {1.0L, 2.0L, 3.0L, 4.0L, 5.0L}) {
        engine.PushValue(v);
    }
    EXPECT_EQ(engine.Values(), (std::array<long double, 4>{5, 4, 3, 2}));
    EXPECT_EQ(engine.PopValue(), 5);
    EXPECT_EQ(engine.Values(), (std::array<long double, 4>{4, 3, 2, 0}));

    TBasicCalculatorEngine zeros;
    EXPECT_EQ(zeros.PopValue(), 0);
    EXPECT_EQ(zeros.Values(), (std::array<long double, 4>{}));
}

TEST(Engine, RefusesWithoutReadyState) {
    const std::vector<std::pair<std::string, TEngineStates>> cases = {
        {"constructed", TEngineStates{}},
        {"error", TEngineStates{esError}},
    };
    for (const auto& [name, states] : cases) {
        SCOPED_TRACE(name);
        TBasicCalculatorEngine engine;
        engine.PushValue(0);
        engine.PushValue(5);
        engine.SetPendingOp(eoDivide);
        engine.SetStates(states);
        const auto values = engine.Values();
        EXPECT_FALSE(engine.EnterValue(eoAdd, 7));
        for (TEngineOp op : {eoAdd, eoEquals, eoNone, eoReciprocal, eoMemoryStore}) {
            EXPECT_FALSE(engine.ApplyOperation(op));
        }
        engine.Compute(eoDivide); // would divide by zero if it ran
        EXPECT_EQ(engine.Values(), values);
        EXPECT_EQ(engine.MemoryValue(), 0);
        EXPECT_EQ(engine.PendingOp(), eoDivide);
        EXPECT_EQ(engine.States(), states);
    }
}

TEST(Engine, EnterValueRefusesNoOperation) {
    TBasicCalculatorEngine engine;
    engine.ResetEngine();
    EXPECT_FALSE(engine.EnterValue(eoNone, 7));
    EXPECT_EQ(engine.PeekValue(), 0);
    EXPECT_TRUE(engine.ApplyOperation(eoNone));
}

TEST(Engine, RefusesOperationCodesBeyondTheTable) {
    TBasicCalculatorEngine engine;
    engine.ResetEngine();
    EXPECT_FALSE(engine.ApplyOperation(static_cast<TEngineOp>(eoMemorySubtract + 1)));
    EXPECT_FALSE(engine.ApplyOperation(static_cast<TEngineOp>(255)));
    EXPECT_EQ(engine.States(), ReadyForNewEntry);
}

TEST(Engine, ResetKeepsMemoryAndSettings) {
    TBasicCalculatorEngine engine;
    engine.SetDecimalPlaces(-3);
    engine.SetPercentApart(true);
    engine.SetMemoryValue(9);
    engine.SetPendingOp(eoMultiply);
    engine.SetItemCount(6);
    engine.PushValue(1);
    engine.SetStates(TEngineStates{esError});
    engine.ResetEngine();
    EXPECT_EQ(engine.Values(), (std::array<long double, 4>{}));
    EXPECT_EQ(engine.PendingOp(), eoNone);
    EXPECT_EQ(engine.ItemCount(), 0);
    EXPECT_EQ(engine.States(), ReadyForNewEntry);
    EXPECT_EQ(engine.MemoryValue(), 9);
    EXPECT_EQ(engine.DecimalPlaces(), -3);
    EXPECT_TRUE(engine.PercentApart());
}

TEST(Engine, ExtendedPrecisionIsKept) {
    // 1 + 2^-63 is exact in the 64-bit mantissa and lost in a double.
    TBasicCalculatorEngine engine;
    engine.ResetEngine();
    const long double step = 1.0L / 9223372036854775808.0L;
    RunChain(engine, {{eoAdd, 1}, {eoEquals, step}});
    EXPECT_EQ(engine.PeekValue() - 1, step);
    static_assert(LDBL_MANT_DIG == 64, "the engine computes on the 80-bit extended type");
}

} // namespace
} // namespace numvane
