// SPDX-License-Identifier: MIT
#include "app/caption_strip.h"
#include "app/main_form.h"
#include "app/settings.h"
#include "app_test_support.h"
#include "control/calculator.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QKeySequence>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <charconv>
#include <gtest/gtest.h>
#include <optional>

namespace numvane {

// Captures what the program asks the desktop to open.
class TUrlCatcher : public QObject {
    Q_OBJECT

public:
    // Opened records every URL handed to Open, in order, so a test can check what would have been
    // launched without the desktop opening anything.
    QList<QUrl> Opened;

public Q_SLOTS: // NOLINT(readability-redundant-access-specifiers): Qt calls the slot by name
    // Open is a slot because QDesktopServices::setUrlHandler calls the handler method by its name.
    void Open(const QUrl& Url) { Opened.append(Url); }
};

namespace {

using test::EnsureQtApp;
using test::ReplaceFirst;

// Each test first makes sure the shared Qt application exists, since forms and the clipboard need
// it.
class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApp(); }

    // LoadProgramForm parses the program's own form description. On failure it records a non-fatal
    // failure with the loader's message and returns null, so callers still ASSERT on the result
    // before using it.
    std::unique_ptr<TF1> LoadProgramForm() {
        std::string Error;
        auto Form = LoadMainForm(MainFormDescription(), Error);
        EXPECT_NE(Form, nullptr) << Error;
        return Form;
    }

    // Click sends a press and then a release at the same local point, with the matching global
    // point. sendEvent delivers each event at once, so the click has taken effect when Click
    // returns. The release reports NoButton as the buttons still held.
    static void Click(QWidget* Target, QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
        const QPointF Local(At);
        const QPointF Global(Target->mapToGlobal(At));
        QMouseEvent Press(QEvent::MouseButtonPress, Local, Global, Button, Button, Qt::NoModifier);
        QCoreApplication::sendEvent(Target, &Press);
        QMouseEvent Release(QEvent::MouseButtonRelease, Local, Global, Button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Target, &Release);
    }
};

// Every object and property written in the program's description is read back here, with the value
// the loader must have given it.
TEST_F(MainFormTest, ProgramDescriptionBuildsEveryObjectWithItsValues) {
    const auto Form = LoadProgramForm();
    ASSERT_NE(Form, nullptr);

    {
        SCOPED_TRACE("form F1");
        EXPECT_EQ(Form->objectName(), QStringLiteral("F1"));
        EXPECT_EQ(Form->BorderStyle(), TFormBorderStyle::bsNone);
        EXPECT_EQ(Form->BorderWidth(), 2);
        EXPECT_EQ(Form->Caption(), QStringLiteral("  Numvane"));
        EXPECT_EQ(Form->ClientWidth(), 196);
        EXPECT_EQ(Form->ClientHeight(), 442);
        EXPECT_EQ(Form->Color(), clBlack);
        EXPECT_EQ(Form->Font().Name(), "MS Sans Serif");
        EXPECT_EQ(Form->Font().Height(), -11);
        EXPECT_EQ(Form->Font().Color(), clWindowText);
        EXPECT_TRUE(Form->Font().Style().Empty());
        EXPECT_EQ(Form->FormStyle(), TFormStyle::fsStayOnTop);
        EXPECT_EQ(Form->Position(), TFormPosition::poScreenCenter);
        EXPECT_EQ(Form->Left(), 194);
        EXPECT_EQ(Form->Top(), 110);
        EXPECT_EQ(Form->ActiveControl(), Form->Calculator1());
        EXPECT_EQ(Form->Icon().availableSizes().value(0), QSize(32, 32));
        EXPECT_EQ(Form->PixelsPerInch(), 96);
        EXPECT_EQ(Form->TextHeight(), 13);
        // The outer size is the client size plus BorderWidth on each side: 196 + 2·2 = 200 wide
        // and 442 + 2·2 = 446 high, with the client placed at (2,2).
        EXPECT_EQ(Form->size(), QSize(200, 446));
        EXPECT_EQ(Form->Client()->geometry(), QRect(2, 2, 196, 442));
    }

    // Drawing order is creation order: the pictures lie above the strip.
    const QObjectList& Children = Form->Client()->children();
    // Only the first five children are checked, in creation order; more may follow.
    ASSERT_GE(Children.size(), 5);
    EXPECT_EQ(Children[0], Form->CaptionStrip1());
    EXPECT_EQ(Children[1], Form->Image1());
    EXPECT_EQ(Children[2], Form->Image2());
    EXPECT_EQ(Children[3], Form->Calculator1());
    EXPECT_EQ(Children[4], Form->Memo1());

    {
        SCOPED_TRACE("CaptionStrip1");
        TCaptionStrip* Strip = Form->CaptionStrip1();
        ASSERT_NE(Strip, nullptr);
        EXPECT_EQ(Strip->geometry(), QRect(0, 0, 196, 33));
        EXPECT_EQ(Strip->Color(), clNavy);
        EXPECT_TRUE(Strip->FormDrag());
        EXPECT_EQ(Strip->Glyph().Size(), QSize(196, 33));
    }
    struct ImageCase {
        const char* Name;
        TImage* Image;
        QRect Bounds;
    };
    // Both pictures are 29x22 and carry a click handler. Image2 starts 164 pixels in, so it ends
    // at 193, inside the 196-wide client.
    for (const ImageCase& C : {ImageCase{"Image1", Form->Image1(), QRect(8, 4, 29, 22)},
                               ImageCase{"Image2", Form->Image2(), QRect(164, 4, 29, 22)}}) {
        SCOPED_TRACE(C.Name);
        ASSERT_NE(C.Image, nullptr);
        EXPECT_EQ(C.Image->geometry(), C.Bounds);
        EXPECT_EQ(C.Image->Picture().Size(), QSize(29, 22));
        EXPECT_EQ(C.Image->toolTip(), QStringLiteral("Close"));
        EXPECT_TRUE(static_cast<bool>(C.Image->OnClick));
    }
    {
        SCOPED_TRACE("Calculator1");
        TCalculator* Calculator = Form->Calculator1();
        ASSERT_NE(Calculator, nullptr);
        EXPECT_FALSE(Calculator->Loading());
        // The calculator starts under the 33-pixel strip and fills the rest: 33 + 409 = 442, the
        // client height.
        EXPECT_EQ(Calculator->geometry(), QRect(0, 33, 196, 409));
        EXPECT_FALSE(Calculator->Ctl3D());
        EXPECT_FALSE(Calculator->ParentCtl3D());
        EXPECT_FALSE(Calculator->ParentFont());
        EXPECT_EQ(Calculator->Font().Name(), "MS Sans Serif");
        EXPECT_EQ(Calculator->Font().Height(), -11);
        EXPECT_EQ(Calculator->Font().Color(), clNavy);
        EXPECT_TRUE(Calculator->Font().Style().Empty());
        EXPECT_EQ(Calculator->TapeFont().Name(), "Courier New");
        EXPECT_EQ(Calculator->TapeFont().Height(), -16);
        EXPECT_EQ(Calculator->TapeFont().Color(), clWindowText);
        const TCalcColors& Colors = Calculator->Colors();
        EXPECT_EQ(Colors.ColorScheme(), cscalcPlain);
        EXPECT_EQ(Colors.DisabledMemoryButtons(), clGray);
        EXPECT_EQ(Colors.Display(), clWhite);
        EXPECT_EQ(Colors.DisplayTextColor(), clNavy);
        EXPECT_EQ(Colors.EditButtons(), clBlack);
        EXPECT_EQ(Colors.FunctionButtons(), clNavy);
        EXPECT_EQ(Colors.MemoryButtons(), clNavy);
        EXPECT_EQ(Colors.NumberButtons(), clBlue);
        EXPECT_EQ(Colors.OperatorButtons(), clBlue);
        EXPECT_EQ(Calculator->Decimals(), 2);
        EXPECT_EQ(Calculator->TapeHeight(), 261);
        // Options must be exactly this set of three flags, no more and no fewer.
        EXPECT_EQ(Calculator->Options(), (TCalculatorOptions{coShowMemoryButtons, coShowClearTapeButton, coShowTape}));
        EXPECT_EQ(Calculator->PopupMenu(), Form->PopupMenu1());
        EXPECT_EQ(Calculator->TabOrder(), 0);
    }
    {
        SCOPED_TRACE("Memo1");
        TMemo* Memo = Form->Memo1();
        ASSERT_NE(Memo, nullptr);
        EXPECT_EQ(Memo->geometry(), QRect(76, 80, 185, 89));
        EXPECT_TRUE(Memo->isHidden());
        EXPECT_EQ(Memo->Text(), QStringLiteral("Memo1"));
    }
    {
        SCOPED_TRACE("PopupMenu1");
        ASSERT_NE(Form->PopupMenu1(), nullptr);
        const QList<QAction*> Items = Form->PopupMenu1()->actions();
        // Copy Tape comes first, which is why the added items below are read at I + 1.
        EXPECT_EQ(Items[0]->objectName(), QStringLiteral("CopyTape1"));
        EXPECT_EQ(Items[0]->text(), QStringLiteral("Copy Tape"));
        // The additions follow Copy Tape, each with its own mnemonic.
        struct TItem {
            const char* Name;
            const char* Text;
            bool Checkable;
            bool Handler; // else a submenu
        } const Added[] = {
            {"CopyNumber1", "Copy &Number", false, true},     {"SaveTapeAs1", "&Save Tape As\u2026", false, true},
            {"PrintTape1", "&Print Tape\u2026", false, true}, {"KeepTape1", "&Keep Tape", true, true},
            {"ItemCount1", "&Item Count", true, true},        {"Appearance1", "&Appearance", false, false},
            {"KeyboardKeys1", "Keyboard Ke&ys", false, true},
        };
        const auto AddedCount = static_cast<qsizetype>(std::size(Added));
        ASSERT_GE(Items.size(), AddedCount + 4);
        for (qsizetype I = 0; I < AddedCount; ++I) {
            SCOPED_TRACE(Added[I].Name);
            EXPECT_EQ(Items[I + 1]->objectName(), QLatin1String(Added[I].Name));
            EXPECT_EQ(Items[I + 1]->text(), QString::fromUtf8(Added[I].Text));
            EXPECT_EQ(Items[I + 1]->isCheckable(), Added[I].Checkable);
            EXPECT_FALSE(Items[I + 1]->isChecked());
            // In this table an item has either a click handler or a submenu, never both;
            // Appearance1 is the one with a submenu.
            EXPECT_EQ(static_cast<bool>(qobject_cast<TMenuItem*>(Items[I + 1])->OnClick), Added[I].Handler);
            EXPECT_EQ(Items[I + 1]->menu<QMenu*>() == nullptr, Added[I].Handler);
        }
        // The separator, the web page and the copyright line stay last.
        const qsizetype Last = Items.size() - 1;
        EXPECT_EQ(Items[Last - 2]->objectName(), QStringLiteral("N1"));
        EXPECT_TRUE(Items[Last - 2]->isSeparator());
        EXPECT_EQ(Items[Last - 1]->text(), QStringLiteral("Click to visit Corvell Ltd Web Site for more freeware"));
        EXPECT_EQ(Items[Last]->objectName(), QStringLiteral("Copyright1"));
        EXPECT_TRUE(Items[Last]->text().startsWith(QStringLiteral("Numvane (c) ")));
        EXPECT_TRUE(static_cast<bool>(qobject_cast<TMenuItem*>(Items[0])->OnClick));
        EXPECT_TRUE(static_cast<bool>(qobject_cast<TMenuItem*>(Items[Last - 1])->OnClick));
        EXPECT_FALSE(static_cast<bool>(qobject_cast<TMenuItem*>(Items[Last])->OnClick));
    }
    {
        SCOPED_TRACE("RunOnce1");
        // The description sets the single-instance guard to bring back the earlier copy and end
        // this one, without showing a message or calling an OnExists handler.
        TRunOnce* Guard = Form->RunOnce1();
        ASSERT_NE(Guard, nullptr);
        EXPECT_TRUE(Guard->RestorePrevInst);
        EXPECT_TRUE(Guard->Terminate);
        EXPECT_FALSE(Guard->ShowMessage);
        EXPECT_TRUE(Guard->MessageText.isEmpty());
        EXPECT_FALSE(static_cast<bool>(Guard->OnExists));
    }
}

TEST_F(MainFormTest, ShownWindowIsBorderlessOnTopWithTheFocusInTheCalculator) {
    const auto Form = LoadProgramForm();
    ASSERT_NE(Form, nullptr);
    Form->ShowForm();
    EXPECT_TRUE(Form->isVisible());
    // The frame is the same 200x446 as the widget, since the window has no system frame.
    EXPECT_EQ(Form->frameGeometry().size(), QSize(200, 446));
    EXPECT_TRUE(Form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(Form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("  Numvane"));
    EXPECT_EQ(Form->focusWidget(), Form->Calculator1());
    EXPECT_FALSE(Form->Memo1()->isVisible());
    EXPECT_TRUE(Form->Calculator1()->HandleAllocated());
}

// Each case changes one line of the program's description; the refusal must name that line.
TEST_F(MainFormTest, RefusesBadDescriptionsNamingTheLine) {
    // From is the exact text replaced, To the broken text put in its place, and Fragment a part
    // the error message must contain.
    struct Case {
        const char* Name;
        const char* From;
        const char* To;
        const char* Fragment;
    };
    const Case Cases[] = {
        {"unknown class", "object Image2: TImage", "object Image2: TButton", "unknown object class 'TButton'"},
        {"menu item on the form", "object Memo1: TMemo", "object Memo1: TMenuItem", "cannot be placed"},
        {"image inside the menu", "object N1: TMenuItem", "object N1: TImage", "cannot be placed"},
        {"root of another class", "object F1: TF1", "object F1: TForm", "must be of class TF1"},
        {"name used twice", "object Image2: TImage", "object Image1: TImage", "used twice"},
        {"unknown form property", "  TextHeight = 13", "  TextSize = 13", "unknown property 'TextSize' of TF1"},
        {"unknown strip property", "    FormDrag = True", "    FormDrug = True", "unknown property 'FormDrug'"},
        {"unknown image property", "    Picture = ClosePicture", "    Pictur = ClosePicture", "unknown property"},
        {"unknown calculator property", "    Decimals = 2", "    Decimal = 2", "unknown property 'Decimal'"},
        {"unknown menu item property", "      Caption = '-'", "      Text = '-'", "unknown property 'Text'"},
        {"unknown guard property", "    ShowMessage = False", "    ShowDialog = False", "unknown property"},
        {"unknown font member", "  Font.Height = -11", "  Font.Weight = -11", "unknown property"},
        {"unknown colour member", "    Colors.Display = clWhite", "    Colors.Screen = clWhite",
         "unknown property 'Colors.Screen' of TCalculator"},
        {"unknown enumeration value", "    Align = alTop", "    Align = alUpper", "bad value alUpper"},
        {"unknown colour", "  Color = clBlack", "  Color = clPlaid", "bad value clPlaid"},
        {"integer as text", "  BorderWidth = 2", "  BorderWidth = '2'", "integer is expected"},
        {"negative border", "  BorderWidth = 2", "  BorderWidth = -2", "negative"},
        {"not a boolean", "    FormDrag = True", "    FormDrag = Yes", "True or False"},
        {"unknown picture", "    Glyph = CaptionGlyph", "    Glyph = Sunset", "unknown picture"},
        {"unknown handler", "    OnClick = Image2DblClick", "    OnClick = Explode", "no such handler"},
        {"radio item not a boolean", "        RadioItem = True", "        RadioItem = Maybe", "True or False"},
        {"group index as text", "        GroupIndex = 1", "        GroupIndex = one", "bad value"},
        {"item nested in the separator's place", "    object N1: TMenuItem", "    object N1: TMemo",
         "cannot be placed"},
        {"calculator bad decimals", "    Decimals = 2", "    Decimals = two", "bad value"},
        {"calculator unknown option", "coShowClearTapeButton,", "coShowEverything,", "bad value"},
        {"calculator unknown scheme", "cscalcPlain", "cscalcPlaid", "bad value"},
        {"menu is not a menu", "    PopupMenu = PopupMenu1", "    PopupMenu = Memo1", "not a pop-up menu"},
        {"menu that is missing", "    PopupMenu = PopupMenu1", "    PopupMenu = PopupMenu9", "no object"},
        {"active control missing", "  ActiveControl = Calculator1", "  ActiveControl = Calculator9", "no object"},
        {"active control not a control", "  ActiveControl = Calculator1", "  ActiveControl = RunOnce1",
         "not a control"},
        {"unclosed string", "  Caption = '  Numvane'", "  Caption = '  Numvane", "not closed"},
        {"missing equals", "    TapeHeight = 261", "    TapeHeight 261", "'=' is expected"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        int Line = 0;
        // ReplaceFirst sets Line to the line number of the replaced text. Line stays 0 when From
        // is not found, which the assertion turns into a failure of the case itself.
        const std::string Text = ReplaceFirst(MainFormDescription(), C.From, C.To, Line);
        ASSERT_GT(Line, 0) << "the case's text is not in the description";
        std::string Error;
        EXPECT_EQ(LoadMainForm(Text, Error), nullptr);
        char Prefix[32] = "line ";
        const auto End = std::to_chars(Prefix + 5, Prefix + sizeof Prefix - 2, Line).ptr;
        *End = ':';
        // The refusal must start with that prefix, so it names the changed line and no other.
        EXPECT_EQ(Error.rfind(std::string(Prefix, End + 1), 0), 0u) << Error;
        EXPECT_NE(Error.find(C.Fragment), std::string::npos) << Error;
    }
}

// The form's font and the calculator's font take their members from the same rows: a line is accepted or refused
// alike under either object, and an accepted line changes the same attribute to the same value.
TEST_F(MainFormTest, AFontLineMeansTheSameUnderTheFormAndUnderTheCalculator) {
    // A refused line carries the error fragment in Refusal. An accepted line carries in Change the
    // summary that the Changes lambda must produce.
    struct Case {
        const char* Name;
        const char* Line;
        const char* Refusal; // nullptr when accepted
        const char* Change;  // what an accepted line changes
    };
    const Case Cases[] = {
        {"quoted name", "Font.Name = 'Arial'", nullptr, "Name Arial;"},
        {"name without quotes", "Font.Name = Arial", "a quoted string is expected", nullptr},
        {"empty name", "Font.Name = ''", "a font needs a name", nullptr},
        {"member in another case", "font.HEIGHT = -12", nullptr, "Height -12;"},
        {"height as a string", "Font.Height = '-12'", "an integer is expected", nullptr},
        {"colour name in another case", "Font.Color = CLMAROON", nullptr, "Color clMaroon;"},
        {"colour name the loader did not know", "Font.Color = clLtGray", nullptr, "Color clSilver;"},
        {"colour as a hexadecimal number", "Font.Color = $000080FF", nullptr, "Color $000080FF;"},
        {"styles", "Font.Style = [fsBold, FSITALIC]", nullptr, "Style [fsBold, fsItalic];"},
        {"unknown style", "Font.Style = [fsHeavy]", "unknown set member 'fsHeavy'", nullptr},
        {"character set, only checked", "Font.Charset = ANSI_CHARSET", nullptr, ""},
        {"unknown character set", "Font.Charset = KLINGON_CHARSET", "unknown value", nullptr},
        {"unknown member", "Font.Weight = 700", "unknown property 'Font.Weight' of", nullptr},
    };
    // Each attribute a line changed, with its new value.
    const auto Changes = [](const TFont& Before, const TFont& After) {
        // Changes lists only the attributes that differ, in the fixed order Name, Height, Color,
        // Style, each as "Attr value;". An accepted line that changes nothing, such as Charset,
        // gives "".
        std::string Text;
        Text += Before.Name() != After.Name() ? "Name " + After.Name() + ";" : "";
        Text += Before.Height() != After.Height() ? "Height " + IntegerText(After.Height()) + ";" : "";
        Text += Before.Color() != After.Color() ? "Color " + ColorToText(After.Color()) + ";" : "";
        Text += Before.Style() != After.Style() ? "Style " + NamesText(FontStyleNames, After.Style()) + ";" : "";
        return Text;
    };
    // Unchanged is the baseline both edited forms are compared with.
    const auto Unchanged = LoadProgramForm();
    ASSERT_NE(Unchanged, nullptr);
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        int FormLine = 0;
        int CalculatorLine = 0;
        // "  Font.Style = []" is also a substring of the calculator's four-space line. The first
        // match is the form's line only because the form's font comes first, which the assertion
        // below checks.
        const std::string OnForm =
            ReplaceFirst(MainFormDescription(), "  Font.Style = []", std::string("  ") + K.Line, FormLine);
        const std::string OnCalculator =
            ReplaceFirst(MainFormDescription(), "    Font.Style = []", std::string("    ") + K.Line, CalculatorLine);
        ASSERT_GT(FormLine, 0);
        ASSERT_GT(CalculatorLine, FormLine) << "the form's font comes first";
        std::string FormError;
        std::string CalculatorError;
        const auto Form = LoadMainForm(OnForm, FormError);
        const auto WithCalculator = LoadMainForm(OnCalculator, CalculatorError);
        if (K.Refusal != nullptr) {
            EXPECT_EQ(Form, nullptr);
            EXPECT_EQ(WithCalculator, nullptr);
            // Each refusal names its own line: the form's and the calculator's line numbers
            // differ.
            EXPECT_EQ(FormError.rfind("line " + IntegerText(FormLine) + ": ", 0), 0u) << FormError;
            EXPECT_EQ(CalculatorError.rfind("line " + IntegerText(CalculatorLine) + ": ", 0), 0u) << CalculatorError;
            EXPECT_NE(FormError.find(K.Refusal), std::string::npos) << FormError;
            EXPECT_NE(CalculatorError.find(K.Refusal), std::string::npos) << CalculatorError;
            continue;
        }
        ASSERT_NE(Form, nullptr) << FormError;
        ASSERT_NE(WithCalculator, nullptr) << CalculatorError;
        // An accepted line must make the same change to the form's font and to the calculator's
        // font.
        EXPECT_EQ(Changes(Unchanged->Font(), Form->Font()), K.Change);
        EXPECT_EQ(Changes(Unchanged->Calculator1()->Font(), WithCalculator->Calculator1()->Font()), K.Change);
    }
}

// Names follow one case rule in every place a description names something (keywords, classes, objects, properties,
// colours, enumerations, handlers, pictures); only strings keep their case.
TEST_F(MainFormTest, TheDescriptionReadsTheSameWithEveryNameInCapitals) {
    // Every letter outside single-quoted strings is made upper case. Each quote flips InString, so
    // quoted text such as the caption keeps its case. For example, "object Calculator1:
    // TCalculator" becomes "OBJECT CALCULATOR1: TCALCULATOR".
    std::string Shouted = MainFormDescription();
    bool InString = false;
    for (char& Character : Shouted) {
        InString = Character == '\'' ? !InString : InString;
        if (!InString && Character >= 'a' && Character <= 'z') {
            Character = static_cast<char>(Character - 'a' + 'A');
        }
    }
    // This guards that the conversion reached the object lines at all.
    ASSERT_NE(Shouted.find("OBJECT CALCULATOR1: TCALCULATOR"), std::string::npos);
    std::string Error;
    const auto Form = LoadMainForm(Shouted, Error);
    ASSERT_NE(Form, nullptr) << Error;
    // The caption still compares in its original case, because it was inside quotes.
    EXPECT_EQ(Form->Caption(), QStringLiteral("  Numvane"));
    EXPECT_EQ(Form->BorderStyle(), TFormBorderStyle::bsNone);
    EXPECT_EQ(Form->FormStyle(), TFormStyle::fsStayOnTop);
    EXPECT_EQ(Form->ActiveControl(), Form->Calculator1());
    ASSERT_NE(Form->CaptionStrip1(), nullptr);
    EXPECT_EQ(Form->CaptionStrip1()->Glyph().Size(), QSize(196, 33));
    EXPECT_TRUE(Form->CaptionStrip1()->FormDrag());
    ASSERT_NE(Form->Image1(), nullptr);
    EXPECT_TRUE(static_cast<bool>(Form->Image1()->OnClick));
    TCalculator* Calculator = Form->Calculator1();
    ASSERT_NE(Calculator, nullptr);
    EXPECT_EQ(Calculator->Options(), (TCalculatorOptions{coShowMemoryButtons, coShowClearTapeButton, coShowTape}));
    EXPECT_EQ(Calculator->Colors().ColorScheme(), cscalcPlain);
    EXPECT_EQ(Calculator->Font().Color(), clNavy);
    EXPECT_EQ(Calculator->TapeFont().Name(), "Courier New");
    EXPECT_EQ(Calculator->PopupMenu(), Form->PopupMenu1());
    ASSERT_NE(Form->RunOnce1(), nullptr);
    EXPECT_TRUE(Form->RunOnce1()->RestorePrevInst);
}

// A new tape holds 30 empty lines, each ended by CR LF. The clipboard must hold exactly 30 "\r\n"
// pairs, which replace the earlier "before". The handler is called directly, without showing the
// form.
TEST_F(MainFormTest, CopyTapeOnANewTapeCopiesThirtyEmptyLines) {
    const auto Form = LoadProgramForm();
    ASSERT_NE(Form, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    Form->CopyTape1Click(Form->PopupMenu1()->actions().value(0));
    QString Expected;
    for (int I = 0; I < 30; ++I) {
        Expected += QStringLiteral("\r\n");
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Expected);
}

TEST_F(MainFormTest, CopyTapeCopiesEveryLineOldestFirstUnpadded) {
    const auto Form = LoadProgramForm();
    ASSERT_NE(Form, nullptr);
    Form->ShowForm();
    TCalculator* Calculator = Form->Calculator1();
    // Pressing 5 + 3 = puts entries and a total on the tape; with Decimals 2 the total shows as
    // "8.00".
    for (TCalculatorButton B : {cbtDigit5, cbtPlus, cbtDigit3, cbtEquals}) {
        Calculator->ProcessButton(B);
    }
    // Through the menu, as the user chooses it.
    Form->PopupMenu1()->actions().value(0)->trigger();

    // The text ends with CR LF, so splitting it gives 31 pieces, and the last one is empty.
    const QStringList Lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(Lines.size(), 31); // thirty lines, each ended by CR LF
    EXPECT_TRUE(Lines.back().isEmpty());
    const auto& Tape = Calculator->TapeLines();
    ASSERT_EQ(Tape.size(), 30u);
    int Printed = 0;
    for (int I = 0; I < 30; ++I) {
        SCOPED_TRACE(I);
        // Each clipboard line must equal the stored tape line exactly, without padding added or
        // trimmed.
        EXPECT_EQ(Lines[I].toStdString(), Tape[static_cast<std::size_t>(I)]);
        EXPECT_FALSE(Lines[I].contains(u'\n') || Lines[I].contains(u'\r'));
        Printed += Lines[I].isEmpty() ? 0 : 1;
    }
    EXPECT_GE(Printed, 3);
    EXPECT_TRUE(Lines[29].startsWith(QStringLiteral("_"))); // the separator below the total
    // The total must land on one of the two lines just above the separator.
    EXPECT_TRUE(Lines[27].contains(QStringLiteral("8.00")) || Lines[28].contains(QStringLiteral("8.00")));
}

TEST_F(MainFormTest, MenuOpensTheWebPageAndTheCopyrightLineDoesNothing) {
    const auto Form = LoadProgramForm();
    ASSERT_NE(Form, nullptr);
    TUrlCatcher Catcher;
    // Both web schemes go to Catcher, so nothing is launched. The handlers are removed at the end
    // so that later tests get the default behaviour.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &Catcher, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &Catcher, "Open");
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));

    Form->MenuItem("Copyright1")->trigger();
    EXPECT_TRUE(Catcher.Opened.isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));

    Form->MenuItem("VisitWebSite1")->trigger();
    ASSERT_EQ(Catcher.Opened.size(), 1);
    // The web page item opens exactly WebSiteAddress, once.
    EXPECT_EQ(Catcher.Opened[0], QUrl(QString::fromLatin1(WebSiteAddress)));

    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

TEST_F(MainFormTest, ClickOnEitherPictureClosesTheWindow) {
    for (const char* Name : {"Image1", "Image2"}) {
        SCOPED_TRACE(Name);
        const auto Form = LoadProgramForm();
        ASSERT_NE(Form, nullptr);
        Form->ShowForm();
        auto* Image = qobject_cast<TImage*>(Form->FindObject(Name));
        ASSERT_NE(Image, nullptr);
        // A right click must leave the window open; only the left button closes it.
        Click(Image, QPoint(10, 10), Qt::RightButton);
        EXPECT_TRUE(Form->isVisible());
        Click(Image, QPoint(10, 10));
        EXPECT_FALSE(Form->isVisible());
    }
}

TEST_F(MainFormTest, QuitInTheMenuAndCtrlQCloseTheWindow) {
    const auto Form = LoadProgramForm();
    ASSERT_NE(Form, nullptr);
    Form->ShowForm();
    TMenuItem* Quit = Form->MenuItem("Quit1");
    ASSERT_NE(Quit, nullptr);
    EXPECT_EQ(Quit->text(), QStringLiteral("&Quit"));
    EXPECT_EQ(Quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // A separator apart from the items above it, and before the separator, web page and copyright that close the menu.
    const QList<QAction*> Items = Form->PopupMenu1()->actions();
    // Quit must sit after a separator that follows KeyboardKeys1, and directly before N1.
    const qsizetype At = Items.indexOf(Quit);
    ASSERT_GE(At, 1);
    EXPECT_TRUE(Items[At - 1]->isSeparator());
    EXPECT_EQ(Items[At - 2]->objectName(), QStringLiteral("KeyboardKeys1"));
    EXPECT_EQ(Items[At + 1]->objectName(), QStringLiteral("N1"));
    // Its key works with the menu closed: the window has the item as its own action.
    EXPECT_TRUE(Form->actions().contains(Quit));
    // A window shortcut fires whenever the form is the active window, even with the menu closed.
    EXPECT_EQ(Quit->shortcutContext(), Qt::WindowShortcut);
    Quit->trigger();
    EXPECT_FALSE(Form->isVisible());
}

TEST_F(MainFormTest, KeyboardKeysOpenBesideTheWindowWhereThereIsRoom) {
    // PlaceBeside puts the keys window to the right of the window with an 8-pixel gap, or else to
    // the left, or else returns nothing, and moves it vertically into the area. Right: 100 + 200 +
    // 8 = 308. Left: 700 − 8 − 330 = 362. With no room, the right side would end at 1038 > 1000
    // and the left would start at −38. Low on the screen: 700 − 420 = 280.
    const QRect Area(0, 0, 1000, 700);
    const QSize Keys(330, 420);
    const struct {
        const char* Name;
        QRect Window;
        std::optional<QPoint> Expected;
    } Cases[] = {
        {"room on the right", QRect(100, 100, 200, 446), QPoint(308, 100)},
        {"room only on the left", QRect(700, 100, 200, 446), QPoint(362, 100)},
        {"no room on either side", QRect(300, 100, 400, 446), std::nullopt},
        {"low on the screen: moved up into it", QRect(100, 500, 200, 446), QPoint(308, 280)},
        {"above the screen's top: moved down", QRect(100, -50, 200, 446), QPoint(308, 0)},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(PlaceBeside(Case.Window, Keys, Area), Case.Expected);
    }
    // A window taller than the area (800 > 700) has no place at all.
    EXPECT_EQ(PlaceBeside(QRect(100, 100, 200, 446), QSize(330, 800), Area), std::nullopt);
}

TEST_F(MainFormTest, StripMovesTheWindowWhenTheWindowSystemDoesNot) {
    const auto Form = LoadProgramForm();
    ASSERT_NE(Form, nullptr);
    Form->ShowForm();
    TCaptionStrip* Strip = Form->CaptionStrip1();
    const QPoint Start = Form->pos();
    const QPoint Grab(80, 20);
    const QPoint Delta(-30, 45);

    QMouseEvent Press(QEvent::MouseButtonPress, QPointF(Grab), QPointF(Strip->mapToGlobal(Grab)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Strip, &Press);
    // The offscreen platform has no window-system move, so the strip follows the mouse itself.
    ASSERT_TRUE(Strip->Dragging());
    const QPoint To = Strip->mapToGlobal(Grab) + Delta;
    QMouseEvent Move(QEvent::MouseMove, QPointF(Grab + Delta), QPointF(To), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(Strip, &Move);
    QMouseEvent Release(QEvent::MouseButtonRelease, QPointF(Grab + Delta), QPointF(To), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(Strip, &Release);

    EXPECT_FALSE(Strip->Dragging());
    // The window moves by exactly the mouse's offset.
    EXPECT_EQ(Form->pos(), Start + Delta);
}

// Each pixel of the 10x10 tile has its own colour, so any strip pixel shows which tile pixel drew
// it. The expected colour is the tile's at (X mod 10, Y mod 10); for example, (24,12) comes from
// (4,2). The 25x13 strip ends in partial tiles at its right and bottom edges.
TEST_F(MainFormTest, StripTilesItsGlyphFromTheTopLeft) {
    TCaptionStrip Strip;
    Strip.resize(25, 13);
    QImage Tile(10, 10, QImage::Format_RGB32);
    for (int Y = 0; Y < 10; ++Y) {
        for (int X = 0; X < 10; ++X) {
            Tile.setPixelColor(X, Y, QColor(X * 20, Y * 20, 100));
        }
    }
    Strip.SetGlyph(TPicture(QPixmap::fromImage(Tile)));
    const QImage Shot = Strip.grab().toImage();
    for (const QPoint P : {QPoint(0, 0), QPoint(3, 7), QPoint(12, 3), QPoint(24, 12), QPoint(20, 10)}) {
        // The trace labels the point as x·100 + y, so (24,12) shows as 2412.
        SCOPED_TRACE(P.x() * 100 + P.y());
        EXPECT_EQ(Shot.pixelColor(P), Tile.pixelColor(P.x() % 10, P.y() % 10));
    }
}

TEST_F(MainFormTest, SecondCopyEndsAndBringsTheFirstForward) {
    // Both copies look for the lock in this temporary directory.
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const auto First = LoadProgramForm();
    const auto Second = LoadProgramForm();
    ASSERT_NE(First, nullptr);
    ASSERT_NE(Second, nullptr);
    int Forward = 0;
    First->RunOnce1()->OnComeForward = [&](QObject*) { ++Forward; };
    // The second start's launcher tokens reach the first copy, which activates with them.
    const TActivationTokens Launcher{"wayland-token-1", "desktop-id_TIME42"};
    Second->RunOnce1()->Activation = Launcher;

    EXPECT_FALSE(First->RunOnce1()->Guarded());
    // The first Check takes the guard and returns Run. The second finds the guard held, returns
    // End and holds nothing.
    EXPECT_EQ(First->RunOnce1()->Check(QStringLiteral("Numvane"), Dir.path()), TRunOnceResult::Run);
    EXPECT_TRUE(First->RunOnce1()->Guarded());
    EXPECT_EQ(Second->RunOnce1()->Check(QStringLiteral("Numvane"), Dir.path()), TRunOnceResult::End);
    EXPECT_FALSE(Second->RunOnce1()->Guarded());
    // Coming forward is asynchronous, so events are processed up to 500 times at 10 ms each, at
    // most about 5 seconds, until the callback has run.
    for (int I = 0; I < 500 && Forward == 0; ++I) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(Forward, 1);
    // The first copy must receive exactly the tokens the second copy was given.
    EXPECT_EQ(First->RunOnce1()->ForwardedTokens(), Launcher);

    // Without any lock the program still runs, and knows that it is unguarded.
    TRunOnce Nowhere;
    // With a lock directory that does not exist, Check still lets the program run, returns
    // RunUnguarded and fills in ErrorText.
    EXPECT_EQ(Nowhere.Check(QStringLiteral("Numvane"), Dir.path() + QStringLiteral("/missing")),
              TRunOnceResult::RunUnguarded);
    EXPECT_FALSE(Nowhere.ErrorText().isEmpty());
    EXPECT_FALSE(Nowhere.Guarded());
}

} // namespace
} // namespace numvane

#include "main_form_test.moc"
