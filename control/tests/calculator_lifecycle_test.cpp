// SPDX-License-Identifier: MIT
#include "calc_panel.h"
#include "control/tape_list_view.h"
#include "testing/calculator_fixture.h"
#include "testing/calculator_probe.h"

#include <QPointer>
#include <functional>

namespace numvane::test {
namespace {

using CalculatorLifecycleTest = CalculatorWidgetTest;

// Reads one property as text and fails the current test, naming the property and the reader's
// error, if the read is refused; returns Value as the reader left it.
std::string Property(const TCalculator& C, std::string_view Name) {
    std::string Value;
    std::string Error;
    EXPECT_TRUE(C.GetPropertyByName(Name, Value, Error)) << Name << ": " << Error;
    return Value;
}

// A calculator built with no parent has no window handle yet, and every default below is read
// before any window exists.
TEST_F(CalculatorLifecycleTest, CreationGivesTheDefaultsAndNoWindow) {
    TCalculator C;
    EXPECT_FALSE(C.HandleAllocated());
    EXPECT_EQ(C.width(), 200);
    EXPECT_EQ(C.height(), 140);
    EXPECT_EQ(C.TapeHeight(), 46);
    EXPECT_EQ(C.Decimals(), 2);
    EXPECT_EQ(C.MaxPaperCount(), 9999);
    EXPECT_EQ(C.TapeSeparatorChar(), '_');
    EXPECT_EQ(C.Options(), (TCalculatorOptions{coShowItemCount, coShowMemoryButtons}));
    EXPECT_EQ(C.BorderStyle(), bsNone);
    EXPECT_TRUE(C.TabStop());
    EXPECT_EQ(C.focusPolicy(), Qt::StrongFocus);
    EXPECT_FALSE(TCalculatorProbe::Tape(C).Visible());
    EXPECT_EQ(TCalculatorProbe::TapeListView(C), nullptr);
    EXPECT_EQ(TCalculatorProbe::Panel(C).Caption(), "0 ");
    EXPECT_EQ(C.text(), QString()); // no display window to answer yet
    EXPECT_EQ(C.Font().Name(), "MS Sans Serif");
    EXPECT_EQ(C.Font().Size(), 8);
    EXPECT_EQ(C.TapeFont().Name(), "Courier New");
    EXPECT_EQ(C.TapeFont().Size(), 10);
    EXPECT_EQ(TCalculatorProbe::Panel(C).PanelFont().Name(), "Courier New");
    // The scheme reads as cscalcCustom even though the eight colours equal the cscalcWindows entry
    // of CalcColorSchemes.
    EXPECT_EQ(C.Colors().ColorScheme(), cscalcCustom);
    EXPECT_EQ(C.Colors().Colors(), CalcColorSchemes[cscalcWindows]);
    // The engine's PercentApart is off because coShowSeparatePercent is not among the default
    // options; setting that option by name turns it on, as the read-back test further down checks.
    EXPECT_EQ(TCalculatorProbe::Core(C).Engine().PercentApart(), false);

    // The same values as a form writer would read them.
    const std::pair<std::string_view, std::string_view> Expected[] = {
        {"Width", "200"},
        {"Height", "140"},
        {"TapeHeight", "46"},
        {"Decimals", "2"},
        {"MaxPaperCount", "9999"},
        {"TapeSeparatorChar", "'_'"},
        {"Options", "[coShowItemCount, coShowMemoryButtons]"},
        {"BorderStyle", "bsNone"},
        {"TabStop", "True"},
        {"Visible", "True"},
        {"Ctl3D", "True"},
        {"TapeFont.Name", "'Courier New'"},
        {"Colors.ColorScheme", "cscalcCustom"},
    };
    // Each property is read back through GetPropertyByName, so this checks the text form:
    // characters and font names in single quotes, sets in brackets with comma and space, booleans
    // as True. SCOPED_TRACE tags any failure with the property name.
    for (const auto& [Name, Value] : Expected) {
        SCOPED_TRACE(Name);
        EXPECT_EQ(Property(C, Name), Value);
    }
}

// With no handle allocated, ProcessButton and UpdateLayout must not touch anything. The layout
// counter stays at 0, the caption keeps its "0 " and the core's operand stays 0.
TEST_F(CalculatorLifecycleTest, BeforeTheWindowPressesAndLayoutsDoNothing) {
    TCalculator C;
    C.ProcessButton(cbtDigit7);
    C.UpdateLayout();
    EXPECT_EQ(TCalculatorProbe::LayoutCount(C), 0);
    EXPECT_EQ(TCalculatorProbe::Panel(C).Caption(), "0 ");
    EXPECT_EQ(TCalculatorProbe::Core(C).Operand(), 0);
}

// The fixture's default calculator has a handle and counts exactly one window creation.
TEST_F(CalculatorLifecycleTest, WindowCreationLaysOutClearsAndColoursThePanel) {
    auto C = MakeDefaultCalculator();
    EXPECT_TRUE(C->HandleAllocated());
    EXPECT_EQ(TCalculatorProbe::WindowCreateCount(*C), 1);
    // The control as created with no form: the panel across the top, three wide keys from the second
    // main column.
    EXPECT_EQ(TCalculatorProbe::Panel(*C).geometry(), QRect(4, 4, 192, 21));
    // Cells are TRect{left, top, right, bottom}. Backspace spans 70..110, 40 pixels wide, and
    // Clear All ends at 196, the same right edge as the panel: 4 + 192 = 196, leaving a 4-pixel
    // margin inside the 200-pixel width.
    EXPECT_EQ(TCalculatorProbe::Cell(*C, cbtBackspace).Position, (TRect{70, 33, 110, 52}));
    EXPECT_EQ(TCalculatorProbe::Cell(*C, cbtClearAll).Position, (TRect{156, 33, 196, 52}));
    // With the default options the Clear Tape key has a cell but stays hidden.
    EXPECT_FALSE(TCalculatorProbe::Cell(*C, cbtClearTape).Visible);
    EXPECT_EQ(Shown(*C), "0");
    EXPECT_EQ(TCalculatorProbe::Panel(*C).Color(), C->Colors().Display());
    // Once the window exists, a key press reaches the display, unlike in the test above.
    C->ProcessButton(cbtDigit7);
    EXPECT_EQ(Shown(*C), "7");
}

// The client area is 196 by 409, and the tape list starts at the 4-pixel margin.
TEST_F(CalculatorLifecycleTest, TheProgramsConfigurationGivesSixteenCharactersPerLine) {
    auto C = MakeProgramCalculator();
    EXPECT_EQ(C->ClientRect().size(), QSize(196, 409));
    EXPECT_EQ(TCalculatorProbe::Tape(*C).LineWidth(), 16);
    EXPECT_EQ(TCalculatorProbe::TapeListView(*C)->geometry(), QRect(4, 4, 188, 261));
    // The panel sits below the list: 4 + 261 = 265, plus 4 gives 269.
    EXPECT_EQ(TCalculatorProbe::Panel(*C).geometry(), QRect(6, 269, 170, 19));
    EXPECT_EQ(TCalculatorProbe::Cell(*C, cbtMemoryClear).Position, (TRect{4, 292, 33, 313}));
    EXPECT_EQ(TCalculatorProbe::Cell(*C, cbtClearTape).Position, (TRect{39, 292, 75, 313}));
    // Equals ends at 192 = 196 - 4 and at 405 = 409 - 4, so the key grid keeps the margin on the
    // right and bottom as well.
    EXPECT_EQ(TCalculatorProbe::Cell(*C, cbtEquals).Position, (TRect{163, 384, 192, 405}));
    // The scheme set and then the same eight colours keep the scheme; loading left the font navy.
    EXPECT_EQ(C->Colors().ColorScheme(), cscalcPlain);
    EXPECT_EQ(C->Font().Color(), clNavy);
    EXPECT_EQ(TCalculatorProbe::Panel(*C).Color(), clWhite);
    EXPECT_EQ(TCalculatorProbe::Panel(*C).TextColor(), clNavy);
    EXPECT_EQ(C->PopupMenuName(), "PopupMenu1");
    // 30 lines of blank paper, the display padded to the line width.
    EXPECT_EQ(C->TapeLines().size(), 30u);
    // The display text is 13 spaces plus "0  ", which is 16 characters and equals the tape's
    // LineWidth above.
    EXPECT_EQ(C->text().toStdString(), std::string(13, ' ') + "0  ");
}

// Setting a property to the value it already has: no layout, no repaint, no new window.
TEST_F(CalculatorLifecycleTest, SettingTheCurrentValueDoesNothing) {
    // Each Set writes back the value the property already holds, either through the typed setter
    // or as text by name.
    struct Case {
        const char* Name;
        std::function<void(TCalculator&)> Set;
    };
    const Case Cases[] = {
        {"Options", [](TCalculator& C) { C.SetOptions(C.Options()); }},
        {"Decimals", [](TCalculator& C) { C.SetDecimals(C.Decimals()); }},
        {"MaxPaperCount", [](TCalculator& C) { C.SetMaxPaperCount(C.MaxPaperCount()); }},
        {"BorderStyle", [](TCalculator& C) { C.SetBorderStyle(C.BorderStyle()); }},
        {"Ctl3D", [](TCalculator& C) { C.SetCtl3D(C.Ctl3D()); }},
        {"Colors.Display by name",
         [](TCalculator& C) {
             std::string Error;
             EXPECT_TRUE(C.SetPropertyByName("Colors.Display", "clWhite", Error)) << Error;
         }},
        {"Font.Height by name",
         [](TCalculator& C) {
             std::string Error;
             EXPECT_TRUE(C.SetPropertyByName("Font.Height", "-11", Error)) << Error;
         }},
    };
    // Each case gets a fresh calculator, and digit 4 is pressed first so the display differs from
    // the cleared "0". A re-created window would clear the display, so the final check on "4"
    // catches a hidden re-creation. Counters are snapshotted after the press, so only the Set
    // itself is measured.
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        auto C = MakeProgramCalculator();
        C->ProcessButton(cbtDigit4);
        const auto Layouts = TCalculatorProbe::LayoutCount(*C);
        const auto Repaints = TCalculatorProbe::RepaintCount(*C);
        const auto Windows = TCalculatorProbe::WindowCreateCount(*C);
        K.Set(*C);
        EXPECT_EQ(TCalculatorProbe::LayoutCount(*C), Layouts);
        EXPECT_EQ(TCalculatorProbe::RepaintCount(*C), Repaints);
        EXPECT_EQ(TCalculatorProbe::WindowCreateCount(*C), Windows);
        EXPECT_EQ(Shown(*C), "4");
    }
}

// The expected counts are deltas of layout, repaint and window-creation counters across one setter
// call on a fresh program calculator.
TEST_F(CalculatorLifecycleTest, WhatEachChangedPropertySetsOff) {
    struct Case {
        const char* Name;
        std::function<void(TCalculator&)> Set;
        int Layouts;
        int Repaints;
        int Windows;
    };
    // TapeHeight is the one property here that lays out and repaints even when given its own
    // value. BorderStyle alone re-creates the window, Ctl3D with bsNone only repaints, and the
    // separator character triggers nothing visible.
    const Case Cases[] = {
        {"TapeHeight, even unchanged", [](TCalculator& C) { C.SetTapeHeight(C.TapeHeight()); }, 1, 1, 0},
        {"Decimals", [](TCalculator& C) { C.SetDecimals(3); }, 1, 1, 0},
        {"Options", [](TCalculator& C) { C.SetOptions({coShowTape}); }, 1, 1, 0},
        {"MaxPaperCount repaints only", [](TCalculator& C) { C.SetMaxPaperCount(5); }, 0, 1, 0},
        {"BorderStyle re-creates", [](TCalculator& C) { C.SetBorderStyle(bsSingle); }, 1, 1, 1},
        {"Ctl3D with bsNone repaints only", [](TCalculator& C) { C.SetCtl3D(true); }, 0, 1, 0},
        {"TapeSeparatorChar stores only", [](TCalculator& C) { C.SetTapeSeparatorChar('='); }, 0, 0, 0},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        auto C = MakeProgramCalculator();
        const auto Layouts = TCalculatorProbe::LayoutCount(*C);
        const auto Repaints = TCalculatorProbe::RepaintCount(*C);
        const auto Windows = TCalculatorProbe::WindowCreateCount(*C);
        K.Set(*C);
        EXPECT_EQ(TCalculatorProbe::LayoutCount(*C) - Layouts, K.Layouts);
        EXPECT_EQ(TCalculatorProbe::RepaintCount(*C) - Repaints, K.Repaints);
        EXPECT_EQ(TCalculatorProbe::WindowCreateCount(*C) - Windows, K.Windows);
    }
}

// Re-creating the window clears the calculation and the display; the memory survives.
TEST_F(CalculatorLifecycleTest, ReCreationClearsTheCalculationAndKeepsTheMemory) {
    // Recreates says whether Change re-creates the window, which decides whether the pending 9 +
    // survives.
    struct Case {
        const char* Name;
        std::function<void(TCalculator&)> Change;
        bool Recreates;
    };
    const Case Cases[] = {
        {"BorderStyle", [](TCalculator& C) { C.SetBorderStyle(bsSingle); }, true},
        {"Ctl3D with bsSingle",
         [](TCalculator& C) {
             C.BeginLoading();
             C.SetBorderStyle(bsSingle); // loading does not hold back a border change
             C.EndLoading();
             C.ProcessButton(cbtDigit9);
             C.ProcessButton(cbtPlus);
             C.ProcessButton(cbtDigit1);
             // The border change above already re-created the window and cleared the sum, so 9 + 1
             // is entered again. Ctl3D then matters because the border is bsSingle, and this
             // change outside loading re-creates the window.
             C.SetCtl3D(true);
         },
         true},
        {"Ctl3D with bsSingle while loading",
         [](TCalculator& C) {
             // This border change happens outside loading, so it re-creates the window and 9 + 1
             // must be re-entered. The Ctl3D change inside BeginLoading/EndLoading then does not
             // re-create, and the sum stays pending.
             C.SetBorderStyle(bsSingle);
             C.ProcessButton(cbtDigit9);
             C.ProcessButton(cbtPlus);
             C.ProcessButton(cbtDigit1);
             C.BeginLoading();
             C.SetCtl3D(true);
             C.EndLoading();
         },
         false},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        auto C = MakeProgramCalculator();
        // Digit 5 then Memory Store puts 5 in memory. Then 9 + 1 leaves an addition pending, with
        // "1" on the display.
        C->ProcessButton(cbtDigit5);
        C->ProcessButton(cbtMemoryStore);
        C->ProcessButton(cbtDigit9);
        C->ProcessButton(cbtPlus);
        C->ProcessButton(cbtDigit1);
        ASSERT_EQ(Shown(*C), "1");
        K.Change(*C);
        // Memory holds 5 in every case, whether or not the window was re-created.
        EXPECT_EQ(TCalculatorProbe::Core(*C).Engine().MemoryValue(), 5);
        // After a re-creation, 1 = gives 1.00, showing the 9 + was dropped. Without one, =
        // completes 9 + 1 into 10.00. Both results are shown with the two default decimals.
        if (K.Recreates) {
            EXPECT_EQ(Shown(*C), "0");
            C->ProcessButton(cbtDigit1);
            C->ProcessButton(cbtEquals);
            EXPECT_EQ(Shown(*C), "1.00") << "nothing pending any more";
        } else {
            EXPECT_EQ(Shown(*C), "1");
            C->ProcessButton(cbtEquals);
            EXPECT_EQ(Shown(*C), "10.00");
        }
    }
}

// The border the window parameters ask for takes its pixels from the client area.
TEST_F(CalculatorLifecycleTest, BorderStyleAndCtl3DShapeTheClientArea) {
    // Width is the number of pixels the frame takes from each side of the 200 by 140 bounds.
    struct Case {
        const char* Name;
        bool Popup;
        TBorderStyle Border;
        bool Ctl3D;
        int Width;
    };
    const Case Cases[] = {
        {"bsNone", false, bsNone, true, 0},
        {"bsSingle flat", false, bsSingle, false, 1},
        {"bsSingle sunken", false, bsSingle, true, 2},
        {"pop-up bsNone", true, bsNone, false, 1},
        {"pop-up bsSingle", true, bsSingle, false, 3},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        // The constructor's second argument makes a pop-up, and only a pop-up is expected to carry
        // Qt::FramelessWindowHint. Ctl3D is set before the border, and Show creates the window
        // afterwards.
        TCalculator C(nullptr, K.Popup);
        C.SetCtl3D(K.Ctl3D);
        C.SetBorderStyle(K.Border);
        Show(C);
        // For example, a pop-up with bsSingle loses 3 pixels per side, leaving the rect 3,3 to
        // 197,137.
        EXPECT_EQ(C.ClientRect(), QRect(0, 0, 200, 140).adjusted(K.Width, K.Width, -K.Width, -K.Width));
        EXPECT_EQ(C.windowFlags().testFlag(Qt::FramelessWindowHint), K.Popup);
    }
}

TEST_F(CalculatorLifecycleTest, PropertiesByNameRejectBadInputAndChangeNothing) {
    struct Case {
        const char* Name;
        const char* Value;
    };
    // Options text needs brackets, known names and no trailing comma. A separator must be one
    // character or an accepted # form: #9 is accepted in the read-back test, #300 is not. Whole
    // parts and events cannot be written by name, and an eleven-digit paper count is refused.
    const Case Cases[] = {
        {"Decimals", "two"},
        {"Decimals", ""},
        {"Options", "coShowTape"},
        {"Options", "[coShowTape, coNoSuch]"},
        {"Options", "[coShowTape,]"},
        {"BorderStyle", "bsDouble"},
        {"Ctl3D", "yes"},
        {"TapeSeparatorChar", "ab"},
        {"TapeSeparatorChar", "#300"},
        {"Font.Color", "clNoColour"},
        {"Font.Style", "[fsHeavy]"},
        {"Colors.Display", "white"},
        {"Colors.NoSuch", "clRed"},
        {"NoSuchProperty", "1"},
        {"Font", "x"},
        {"OnButtonPressed", "Handler"},
        {"MaxPaperCount", "99999999999"},
    };
    // Nine properties are joined with "|" before and after the bad writes, so a rejected write
    // that changed anything shows up as a different string. Every rejection must also leave a
    // non-empty error.
    auto C = MakeProgramCalculator();
    std::string Before;
    for (const std::string_view N : {"Decimals", "Options", "BorderStyle", "Ctl3D", "TapeSeparatorChar", "Font.Color",
                                     "Font.Style", "Colors.Display", "MaxPaperCount"}) {
        Before += Property(*C, N) + "|";
    }
    for (const Case& K : Cases) {
        SCOPED_TRACE(std::string(K.Name) + " = " + K.Value);
        std::string Error;
        EXPECT_FALSE(C->SetPropertyByName(K.Name, K.Value, Error));
        EXPECT_FALSE(Error.empty());
    }
    std::string After;
    for (const std::string_view N : {"Decimals", "Options", "BorderStyle", "Ctl3D", "TapeSeparatorChar", "Font.Color",
                                     "Font.Style", "Colors.Display", "MaxPaperCount"}) {
        After += Property(*C, N) + "|";
    }
    EXPECT_EQ(After, Before);
}

TEST_F(CalculatorLifecycleTest, PropertiesByNameReadBackAsWritten) {
    // The cases run in order on one calculator, and each write must read back as exactly the same
    // text. Options keep the order given, "'='" stays quoted, "#9" keeps its # form, and a
    // Decimals of -1 is accepted.
    const std::pair<std::string_view, std::string_view> Cases[] = {
        {"Options", "[coShowItemCount, coShowTape, coShowSeparatePercent]"},
        {"TapeSeparatorChar", "'='"},
        {"TapeSeparatorChar", "#9"},
        {"Font.Style", "[fsBold, fsItalic]"},
        {"Font.Color", "clRed"},
        {"TapeFont.Height", "-20"},
        {"Colors.ColorScheme", "cscalcOcean"},
        {"Decimals", "-1"},
        {"Tag", "42"},
        {"Align", "alClient"},
        {"BorderStyle", "bsSingle"},
    };
    auto C = MakeProgramCalculator();
    for (const auto& [Name, Value] : Cases) {
        SCOPED_TRACE(Name);
        std::string Error;
        ASSERT_TRUE(C->SetPropertyByName(Name, Value, Error)) << Error;
        EXPECT_EQ(Property(*C, Name), Value);
    }
    std::string Error;
    // The quoted form stores the bare character.
    ASSERT_TRUE(C->SetPropertyByName("TapeSeparatorChar", "'*'", Error)) << Error;
    EXPECT_EQ(C->TapeSeparatorChar(), '*');
    // The Options written earlier still include coShowSeparatePercent, since no later case
    // rewrites Options.
    EXPECT_TRUE(TCalculatorProbe::Core(*C).Engine().PercentApart()) << "coShowSeparatePercent reaches the engine";
}

// The names, the writers and the readers are one table: every published name, and every member of a property set
// member by member, reads by name and takes back what it read. Events and the parts as a whole are not read.
TEST_F(CalculatorLifecycleTest, EveryPublishedNameReadsAndTakesBackItsValue) {
    // The published list has at least 20 names, in a fixed order: "Name" first, "Decimals" at
    // index 19 and "OnStartDrag" last.
    const auto Names = TCalculator::PropertyNames();
    ASSERT_GE(Names.size(), 20u);
    EXPECT_EQ(Names[0], "Name");
    EXPECT_EQ(Names[19], "Decimals");
    EXPECT_EQ(Names[Names.size() - 1], "OnStartDrag");
    std::vector<std::string> All(Names.begin(), Names.end());
    // Members of Font and TapeFont from FontProperties, and of Colors from
    // TCalcColors::PropertyNames, are added as dotted names.
    for (const char* Part : {"Font", "TapeFont"}) {
        for (const auto& Member : FontProperties) {
            All.push_back(std::string(Part) + "." + std::string(Member.Name));
        }
    }
    for (const std::string_view Member : TCalcColors::PropertyNames) {
        All.push_back("Colors." + std::string(Member));
    }
    const THosted C = THosted::Create();
    for (const std::string& Name : All) {
        SCOPED_TRACE(Name);
        std::string Value;
        std::string Error;
        const bool Read = C->GetPropertyByName(Name, Value, Error);
        // Names starting with "On" are events and must fail to read, except OnMouseWheel, which
        // reads. The three whole parts must fail too, and every other name must read.
        const bool Event = Name.starts_with("On") && Name != "OnMouseWheel";
        const bool Part = Name == "Font" || Name == "TapeFont" || Name == "Colors";
        EXPECT_EQ(Read, !Event && !Part) << Error;
        // An empty value is not written back; any other value must be accepted by the writer it
        // came from.
        if (Read && !Value.empty()) {
            EXPECT_TRUE(C->SetPropertyByName(Name, Value, Error)) << Value << ": " << Error;
        }
    }
}

// The display panel follows the tape font until the list exists; from then on only while the tape is
// shown.
TEST_F(CalculatorLifecycleTest, TapeFontReachesThePanelOnlyWhileTheListIsShownOrNotMade) {
    // This calculator never gets a window, so font changes are followed without one.
    TCalculator C;
    C.TapeFont().SetHeight(-20);
    EXPECT_EQ(TCalculatorProbe::Panel(C).PanelFont().Height(), -20) << "no list yet";

    // Turning coShowTape on creates the list even without a window.
    C.SetOptions({coShowTape});
    ASSERT_NE(TCalculatorProbe::TapeListView(C), nullptr);
    C.TapeFont().SetHeight(-18);
    EXPECT_EQ(TCalculatorProbe::Panel(C).PanelFont().Height(), -18) << "list shown";
    EXPECT_EQ(TCalculatorProbe::TapeListView(C)->ListFont().Height(), -18);

    // With the tape hidden, the new height reaches neither the panel nor the list, and both keep
    // -18.
    C.SetOptions({});
    C.TapeFont().SetHeight(-14);
    EXPECT_EQ(TCalculatorProbe::Panel(C).PanelFont().Height(), -18) << "list hidden";
    EXPECT_EQ(TCalculatorProbe::TapeListView(C)->ListFont().Height(), -18);

    // Showing the tape again does not replay the -14 set while it was hidden.
    C.SetOptions({coShowTape});
    EXPECT_EQ(TCalculatorProbe::Panel(C).PanelFont().Height(), -18) << "showing it later does not pass the change on";
}

TEST_F(CalculatorLifecycleTest, FontColourBecomesTheDisplayTextColourWithoutTurningTheSchemeCustom) {
    auto C = MakeProgramCalculator();
    // A font colour change is copied into DisplayTextColor and the panel's text colour without
    // moving the scheme off cscalcPlain.
    C->Font().SetColor(clRed);
    EXPECT_EQ(C->Colors().DisplayTextColor(), clRed);
    EXPECT_EQ(C->Colors().ColorScheme(), cscalcPlain);
    EXPECT_EQ(TCalculatorProbe::Panel(*C).TextColor(), clRed);

    // In the other direction, a colour set through Colors is copied to the font and turns the
    // scheme custom.
    C->Colors().SetDisplayTextColor(clBlue);
    EXPECT_EQ(C->Font().Color(), clBlue) << "outside loading the colours reach the font";
    EXPECT_EQ(C->Colors().ColorScheme(), cscalcCustom);
}

TEST_F(CalculatorLifecycleTest, ResizingAtTheTopEdgeGoesToTheTape) {
    auto C = MakeProgramCalculator();
    // The calculator starts at y 33 with height 409, and its tape is the 261-pixel list height
    // seen in the configuration test.
    ASSERT_EQ(C->geometry(), QRect(0, 33, 196, 409));
    // The top moves up 20 and the height grows 20, so the tape takes all of it: 261 + 20 = 281,
    // and the keys stay 21 high.
    C->SetBounds(0, 13, 196, 429); // top edge up by 20
    EXPECT_EQ(C->TapeHeight(), 281);
    EXPECT_EQ(TCalculatorProbe::Cell(*C, cbtMemoryClear).Position.Height(), 21);
    // Only the bottom moves, by 20 pixels, so the tape stays at 281 and the key height goes from
    // 21 to 25.
    C->SetBounds(0, 13, 196, 449); // bottom edge: the keys grow instead
    EXPECT_EQ(C->TapeHeight(), 281);
    EXPECT_EQ(TCalculatorProbe::Cell(*C, cbtMemoryClear).Position.Height(), 25);
    // The top moves down by 487, more than the 281 tape, and the tape height stops at 30.
    C->SetBounds(0, 500, 196, 100); // never below 30
    EXPECT_EQ(C->TapeHeight(), 30);
}

TEST_F(CalculatorLifecycleTest, ReleaseFreesTheTapeBeforeItsList) {
    auto C = MakeProgramCalculator();
    // 5 + puts an entry on the tape, and the repaint lets the list show it, so the list holds a
    // tape before release.
    C->ProcessButton(cbtDigit5);
    C->ProcessButton(cbtPlus);
    // QPointer turns null when the list is deleted, so the checks below can tell whether the list
    // still exists.
    const QPointer<TTapeListView> List = TCalculatorProbe::TapeListView(*C);
    List->repaint();
    ASSERT_NE(List->Tape(), nullptr);
    // Once the calculator's own part is gone (its machine with the tape) and before Qt frees its children, the
    // list is still there and must hold no tape to reach.
    bool ListThere = false;
    TCalcTape* TapeHeld = nullptr;
    // QObject::destroyed is emitted from the QObject destructor, after the calculator's own
    // destructor has run and before Qt deletes its children. At that moment the lambda records
    // whether the list exists and what tape it still holds. It captures locals that outlive the
    // reset.
    QObject::connect(C.get(), &QObject::destroyed, [&] {
        ListThere = !List.isNull();
        TapeHeld = ListThere ? List->Tape() : nullptr;
    });
    // Destroying the calculator fires the lambda, then deletes the list as its child.
    C.reset();
    EXPECT_TRUE(ListThere);
    EXPECT_EQ(TapeHeld, nullptr);
    EXPECT_TRUE(List.isNull()) << "the list goes with the calculator";
}

} // namespace
} // namespace numvane::test
