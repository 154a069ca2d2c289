// SPDX-License-Identifier: MIT
#include "control/colors.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace numvane {
namespace {

// Every colour set in this fixture reports to Seen, which records the scheme as it stood when each
// notification ran.
struct TCalcColorsFixture : ::testing::Test {
    TCalcColors Colors;
    // The scheme each notification saw, in order.
    std::vector<TCalcColorScheme> Seen;
    void SetUp() override {
        Colors.OnChange = [this](TCalcColors& Sender) { Seen.push_back(Sender.ColorScheme()); };
    }
};

// A new set already holds the Windows row, yet it reports the custom scheme rather than
// cscalcWindows.
TEST_F(TCalcColorsFixture, NewSetHoldsTheWindowsColoursUnderTheCustomScheme) {
    EXPECT_EQ(Colors.ColorScheme(), cscalcCustom);
    EXPECT_EQ(Colors.Colors(), CalcColorSchemes[cscalcWindows]);
    EXPECT_EQ(Colors.Display(), clWindow);
    EXPECT_EQ(Colors.DisplayTextColor(), clWindowText);
}

TEST_F(TCalcColorsFixture, ChoosingASchemeCopiesItsRowAndNotifiesOnceUnderTheNewScheme) {
    const struct {
        TCalcColorScheme Scheme;
        TColor Display, Numbers;
    } Cases[] = {{cscalcWindows, clWindow, clBlue},
                 {cscalcDark, clBlack, clMaroon},
                 {cscalcOcean, clAqua, clAqua},
                 {cscalcPlain, clWhite, clBlue}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(ColorSchemeName(C.Scheme)));
        // A fresh set for each case, so the vector must hold exactly one notification, taken after
        // the scheme was switched.
        TCalcColors Set;
        std::vector<TCalcColorScheme> Schemes;
        Set.OnChange = [&Schemes](TCalcColors& Sender) { Schemes.push_back(Sender.ColorScheme()); };
        Set.SetColorScheme(C.Scheme);
        EXPECT_EQ(Set.ColorScheme(), C.Scheme);
        EXPECT_EQ(Set.Colors(), CalcColorSchemes[C.Scheme]);
        EXPECT_EQ(Set.Display(), C.Display);
        EXPECT_EQ(Set.NumberButtons(), C.Numbers);
        EXPECT_EQ(Schemes, std::vector<TCalcColorScheme>{C.Scheme});
    }
}

TEST_F(TCalcColorsFixture, ARealChangeOfOneColourNotifiesThenTurnsTheSchemeCustom) {
    Colors.SetColorScheme(cscalcOcean);
    Seen.clear();

    // Writing a colour equal to the current one counts as no change: there is no notification and
    // the scheme stays.
    Colors.SetNumberButtons(clAqua); // the colour it already has
    EXPECT_EQ(Colors.ColorScheme(), cscalcOcean);
    EXPECT_TRUE(Seen.empty());

    Colors.SetNumberButtons(clRed);
    EXPECT_EQ(Colors.NumberButtons(), clRed);
    EXPECT_EQ(Colors.ColorScheme(), cscalcCustom);
    // The notification ran before the fall-back, still under the old scheme.
    EXPECT_EQ(Seen, std::vector<TCalcColorScheme>{cscalcOcean});
}

// After a scheme is chosen, each setter must store the colour, spell it through GetByName as "$"
// plus eight hex digits, and turn the scheme custom. It also counts two notifications: one from
// SetColorScheme and one from the setter.
TEST_F(TCalcColorsFixture, EveryColourSetterGoesThroughTheChangeRoutine) {
    using TSetter = void (TCalcColors::*)(TColor);
    using TGetter = TColor (TCalcColors::*)() const;
    const struct {
        const char* Name;
        TSetter Set;
        TGetter Get;
    } Cases[] = {
        {"DisabledMemoryButtons", &TCalcColors::SetDisabledMemoryButtons, &TCalcColors::DisabledMemoryButtons},
        {"Display", &TCalcColors::SetDisplay, &TCalcColors::Display},
        {"DisplayTextColor", &TCalcColors::SetDisplayTextColor, &TCalcColors::DisplayTextColor},
        {"EditButtons", &TCalcColors::SetEditButtons, &TCalcColors::EditButtons},
        {"FunctionButtons", &TCalcColors::SetFunctionButtons, &TCalcColors::FunctionButtons},
        {"MemoryButtons", &TCalcColors::SetMemoryButtons, &TCalcColors::MemoryButtons},
        {"NumberButtons", &TCalcColors::SetNumberButtons, &TCalcColors::NumberButtons},
        {"OperatorButtons", &TCalcColors::SetOperatorButtons, &TCalcColors::OperatorButtons},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TCalcColors Set;
        int Changes = 0;
        Set.OnChange = [&Changes](TCalcColors&) { ++Changes; };
        Set.SetColorScheme(cscalcPlain);
        (Set.*C.Set)(0x123456);
        EXPECT_EQ((Set.*C.Get)(), TColor{0x123456});
        EXPECT_EQ(Set.GetByName(C.Name), "$00123456");
        EXPECT_EQ(Set.ColorScheme(), cscalcCustom);
        EXPECT_EQ(Changes, 2);
    }
}

// Choosing the scheme already in force notifies nobody. Choosing custom only renames the scheme
// and keeps the dark colours.
TEST_F(TCalcColorsFixture, ChoosingCustomOrTheCurrentSchemeChangesNothing) {
    Colors.SetColorScheme(cscalcDark);
    Seen.clear();
    Colors.SetColorScheme(cscalcDark);
    EXPECT_TRUE(Seen.empty());

    Colors.SetColorScheme(cscalcCustom);
    EXPECT_EQ(Colors.ColorScheme(), cscalcCustom);
    EXPECT_EQ(Colors.Colors(), CalcColorSchemes[cscalcDark]);
    EXPECT_TRUE(Seen.empty());
}

// The handler throws, yet the scheme and its colours are already in place by then.
TEST_F(TCalcColorsFixture, ANotificationThatThrowsStillLeavesTheSetConsistent) {
    Colors.OnChange = [](TCalcColors&) { throw std::runtime_error("painting failed"); };
    EXPECT_THROW(Colors.SetColorScheme(cscalcOcean), std::runtime_error);
    EXPECT_EQ(Colors.ColorScheme(), cscalcOcean);
    EXPECT_EQ(Colors.Colors(), CalcColorSchemes[cscalcOcean]);

    // The applying flag was cleared: a later single change falls back to custom, even if it throws too.
    EXPECT_THROW(Colors.SetDisplay(clRed), std::runtime_error);
    EXPECT_EQ(Colors.Display(), clRed);
    EXPECT_EQ(Colors.ColorScheme(), cscalcCustom);
}

// Replays a stored form: the scheme first, then the eight colours by name, with the colour names
// taken from index 1 onwards of PropertyNames. When every colour matches the plain row, the scheme
// stays plain with one notification. When the fifth colour differs, the scheme turns custom with a
// second notification.
TEST_F(TCalcColorsFixture, StoredFormKeepsTheSchemeUnlessAColourDiffers) {
    const char* PlainRow[] = {"clGray", "clWhite", "clNavy", "clBlack", "clNavy", "clNavy", "clBlue", "clBlue"};
    const struct {
        const char* Label;
        int Differing; // index of the colour written differently, or -1
        TCalcColorScheme Scheme;
        std::size_t Notifications;
    } Cases[] = {{"the scheme's own colours", -1, cscalcPlain, 1}, {"one colour differs", 4, cscalcCustom, 2}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Label);
        TCalcColors Set;
        std::size_t Notifications = 0;
        Set.OnChange = [&Notifications](TCalcColors&) { ++Notifications; };
        ASSERT_TRUE(Set.SetByName("ColorScheme", "cscalcPlain"));
        for (int I = 0; I < CalcColorCount; ++I) {
            const auto Name = TCalcColors::PropertyNames[static_cast<std::size_t>(I) + 1];
            ASSERT_TRUE(Set.SetByName(Name, I == C.Differing ? "clRed" : PlainRow[I]));
        }
        EXPECT_EQ(Set.ColorScheme(), C.Scheme);
        EXPECT_EQ(Notifications, C.Notifications);
        EXPECT_EQ(Set.GetByName("ColorScheme"), ColorSchemeName(C.Scheme));
    }
}

// Assign copies the scheme and the colours but not the OnChange target, and it notifies neither
// set.
TEST_F(TCalcColorsFixture, AssignCopiesColoursAndSchemeWithoutNotifyingAnyone) {
    TCalcColors Source;
    int SourceChanges = 0;
    Source.OnChange = [&SourceChanges](TCalcColors&) { ++SourceChanges; };
    Source.SetColorScheme(cscalcDark);
    SourceChanges = 0;

    Colors.Assign(Source);
    EXPECT_EQ(Colors.ColorScheme(), cscalcDark);
    EXPECT_EQ(Colors.Colors(), Source.Colors());
    EXPECT_TRUE(Seen.empty());

    // The receiving set keeps its own target: its changes never reach the source's owner.
    Colors.SetDisplay(clRed);
    EXPECT_EQ(Seen.size(), 1u);
    EXPECT_EQ(SourceChanges, 0);
}

// StoreDisplayTextColor bypasses the change routine: there is no notification and no fall-back to
// custom.
TEST_F(TCalcColorsFixture, StoringTheDisplayTextColorFromTheFontNeitherNotifiesNorTurnsCustom) {
    Colors.SetColorScheme(cscalcPlain);
    Seen.clear();
    Colors.StoreDisplayTextColor(clRed);
    EXPECT_EQ(Colors.DisplayTextColor(), clRed);
    EXPECT_EQ(Colors.ColorScheme(), cscalcPlain);
    EXPECT_TRUE(Seen.empty());
}

// Names are read regardless of case. Hex is read with "$" or "0x", and decimal is read either
// unsigned or as a signed 32-bit value. For example, -2147483643 is 2147483653 minus 2^32, which
// is $80000005. The reader rejects empty text, a bare "$", anything beyond 32 bits, surrounding
// characters and unknown names.
TEST(ColorFromText, ReadsNamesHexAndDecimalNumbers) {
    const struct {
        const char* Text;
        std::optional<TColor> Expected;
    } Cases[] = {
        {"clNavy", clNavy},
        {"CLNAVY", clNavy},
        {"clWindow", clWindow},
        {"clBtnFace", clBtnFace},
        {"$00FF0000", clBlue},
        {"$80000005", clWindow},
        {"0x0000ff", clRed},
        {"8388608", clNavy},
        {"-2147483643", clWindow},
        {"4294967295", TColor{0xFFFFFFFF}},
        {"", std::nullopt},
        {"$", std::nullopt},
        {"$1FFFFFFFF", std::nullopt},
        {"4294967296", std::nullopt},
        {"-2147483649", std::nullopt},
        {"12x", std::nullopt},
        {" 12", std::nullopt},
        {"clNope", std::nullopt},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        EXPECT_EQ(ColorFromText(C.Text), C.Expected);
    }
}

// Known colours come back as their names, and any other colour as "$" plus eight hex digits. Each
// result must read back to the same colour, and 0 is named clBlack.
TEST(ColorToText, NamesWhereItCanElseDollarHex) {
    const struct {
        TColor Color;
        const char* Expected;
    } Cases[] = {{clBlue, "clBlue"},        {clGray, "clGray"},        {clWindowText, "clWindowText"},
                 {0x00123456, "$00123456"}, {0x8000007F, "$8000007F"}, {0, "clBlack"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Expected);
        EXPECT_EQ(ColorToText(C.Color), C.Expected);
        EXPECT_EQ(ColorFromText(ColorToText(C.Color)), C.Color);
    }
}

// An unknown property, an unreadable colour, or a ColorScheme value that is not a scheme name each
// return false and leave colours, scheme and notifications untouched. Reading an unknown property
// gives empty text.
TEST_F(TCalcColorsFixture, UnknownNamesAndUnreadableValuesChangeNothing) {
    EXPECT_FALSE(Colors.SetByName("Background", "clRed"));
    EXPECT_FALSE(Colors.SetByName("Display", "reddish"));
    EXPECT_FALSE(Colors.SetByName("ColorScheme", "cscalcNeon"));
    EXPECT_FALSE(Colors.SetByName("ColorScheme", "clRed"));
    EXPECT_EQ(Colors.Colors(), CalcColorSchemes[cscalcWindows]);
    EXPECT_EQ(Colors.ColorScheme(), cscalcCustom);
    EXPECT_TRUE(Seen.empty());
    EXPECT_EQ(Colors.GetByName("Background"), "");
    EXPECT_TRUE(Colors.SetByName("display", "clRed")); // property names read without regard to case
    EXPECT_EQ(Colors.Display(), clRed);
}

} // namespace
} // namespace numvane
