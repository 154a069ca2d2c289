#include "app/caption_strip.h"
#include "app/main_form.h"
#include "app/settings.h"
#include "app_test_support.h"
#include "control/calculator.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <charconv>
#include <gtest/gtest.h>

namespace numvane {

// Captures what the program asks the desktop to open.
class TUrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> Opened;

public Q_SLOTS:
    void Open(const QUrl& Url) { Opened.append(Url); }
};

namespace {

using test::EnsureQtApp;
using test::ReplaceFirst;

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureQtApp(); }

    std::unique_ptr<TF1> LoadProgramForm() {
        std::string error;
        auto form = LoadMainForm(MainFormDescription(), error);
        EXPECT_NE(form, nullptr) << error;
        return form;
    }

    static void Click(QWidget* Target, QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
        const QPointF local(At);
        const QPointF global(Target->mapToGlobal(At));
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Button, Button, Qt::NoModifier);
        QCoreApplication::sendEvent(Target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Target, &release);
    }
};

TEST_F(MainFormTest, ProgramDescriptionBuildsEveryObjectWithItsValues) {
    const auto form = LoadProgramForm();
    ASSERT_NE(form, nullptr);

    {
        SCOPED_TRACE("form F1");
        EXPECT_EQ(form->objectName(), QStringLiteral("F1"));
        EXPECT_EQ(form->BorderStyle, TFormBorderStyle::bsNone);
        EXPECT_EQ(form->BorderWidth, 2);
        EXPECT_EQ(form->Caption, QStringLiteral("  Numvane"));
        EXPECT_EQ(form->ClientWidth, 196);
        EXPECT_EQ(form->ClientHeight, 442);
        EXPECT_EQ(form->Color, clBlack);
        EXPECT_EQ(form->Font.Name(), "MS Sans Serif");
        EXPECT_EQ(form->Font.Height(), -11);
        EXPECT_EQ(form->Font.Color(), clWindowText);
        EXPECT_TRUE(form->Font.Style().Empty());
        EXPECT_EQ(form->FormStyle, TFormStyle::fsStayOnTop);
        EXPECT_EQ(form->Position, TFormPosition::poScreenCenter);
        EXPECT_EQ(form->Left, 194);
        EXPECT_EQ(form->Top, 110);
        EXPECT_EQ(form->ActiveControl, form->Calculator1());
        EXPECT_EQ(form->Icon.availableSizes().value(0), QSize(32, 32));
        EXPECT_EQ(form->PixelsPerInch, 96);
        EXPECT_EQ(form->TextHeight, 13);
        EXPECT_EQ(form->size(), QSize(200, 446));
        EXPECT_EQ(form->Client()->geometry(), QRect(2, 2, 196, 442));
    }

    // Drawing order is creation order: the pictures lie above the strip.
    const QObjectList& children = form->Client()->children();
    ASSERT_GE(children.size(), 5);
    EXPECT_EQ(children[0], form->CaptionStrip1());
    EXPECT_EQ(children[1], form->Image1());
    EXPECT_EQ(children[2], form->Image2());
    EXPECT_EQ(children[3], form->Calculator1());
    EXPECT_EQ(children[4], form->Memo1());

    {
        SCOPED_TRACE("CaptionStrip1");
        TCaptionStrip* strip = form->CaptionStrip1();
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->geometry(), QRect(0, 0, 196, 33));
        EXPECT_EQ(strip->Color(), clNavy);
        EXPECT_TRUE(strip->FormDrag());
        EXPECT_EQ(strip->Glyph().size(), QSize(196, 33));
    }
    struct ImageCase {
        const char* Name;
        TImage* Image;
        QRect Bounds;
    };
    for (const ImageCase& c : {ImageCase{"Image1", form->Image1(), QRect(8, 4, 29, 22)},
                               ImageCase{"Image2", form->Image2(), QRect(164, 4, 29, 22)}}) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(c.Image, nullptr);
        EXPECT_EQ(c.Image->geometry(), c.Bounds);
        EXPECT_EQ(c.Image->Picture().size(), QSize(29, 22));
        EXPECT_TRUE(static_cast<bool>(c.Image->OnClick));
    }
    {
        SCOPED_TRACE("Calculator1");
        TCalculator* calculator = form->Calculator1();
        ASSERT_NE(calculator, nullptr);
        EXPECT_FALSE(calculator->Loading());
        EXPECT_EQ(calculator->geometry(), QRect(0, 33, 196, 409));
        EXPECT_FALSE(calculator->Ctl3D());
        EXPECT_FALSE(calculator->ParentCtl3D());
        EXPECT_FALSE(calculator->ParentFont());
        EXPECT_EQ(calculator->Font().Name(), "MS Sans Serif");
        EXPECT_EQ(calculator->Font().Height(), -11);
        EXPECT_EQ(calculator->Font().Color(), clNavy);
        EXPECT_TRUE(calculator->Font().Style().Empty());
        EXPECT_EQ(calculator->TapeFont().Name(), "Courier New");
        EXPECT_EQ(calculator->TapeFont().Height(), -16);
        EXPECT_EQ(calculator->TapeFont().Color(), clWindowText);
        const TCalcColors& colors = calculator->Colors();
        EXPECT_EQ(colors.ColorScheme(), cscalcPlain);
        EXPECT_EQ(colors.DisabledMemoryButtons(), clGray);
        EXPECT_EQ(colors.Display(), clWhite);
        EXPECT_EQ(colors.DisplayTextColor(), clNavy);
        EXPECT_EQ(colors.EditButtons(), clBlack);
        EXPECT_EQ(colors.FunctionButtons(), clNavy);
        EXPECT_EQ(colors.MemoryButtons(), clNavy);
        EXPECT_EQ(colors.NumberButtons(), clBlue);
        EXPECT_EQ(colors.OperatorButtons(), clBlue);
        EXPECT_EQ(calculator->Decimals(), 2);
        EXPECT_EQ(calculator->TapeHeight(), 261);
        EXPECT_EQ(calculator->Options(), (TCalculatorOptions{coShowMemoryButtons, coShowClearTapeButton, coShowTape}));
        EXPECT_EQ(calculator->PopupMenu(), form->PopupMenu1());
        EXPECT_EQ(calculator->TabOrder(), 0);
    }
    {
        SCOPED_TRACE("Memo1");
        TMemo* memo = form->Memo1();
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->geometry(), QRect(76, 80, 185, 89));
        EXPECT_TRUE(memo->isHidden());
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("Memo1"));
    }
    {
        SCOPED_TRACE("PopupMenu1");
        ASSERT_NE(form->PopupMenu1(), nullptr);
        const QList<QAction*> items = form->PopupMenu1()->actions();
        ASSERT_EQ(items.size(), 4);
        EXPECT_EQ(items[0]->objectName(), QStringLiteral("CopyTape1"));
        EXPECT_EQ(items[0]->text(), QStringLiteral("Copy Tape"));
        EXPECT_EQ(items[1]->objectName(), QStringLiteral("N1"));
        EXPECT_TRUE(items[1]->isSeparator());
        EXPECT_EQ(items[2]->text(), QStringLiteral("Click to visit Corvell Ltd Web Site for more freeware"));
        EXPECT_EQ(items[3]->objectName(), QStringLiteral("Copyright1"));
        EXPECT_TRUE(items[3]->text().startsWith(QStringLiteral("Numvane (c) ")));
        EXPECT_TRUE(static_cast<bool>(qobject_cast<TMenuItem*>(items[0])->OnClick));
        EXPECT_TRUE(static_cast<bool>(qobject_cast<TMenuItem*>(items[2])->OnClick));
        EXPECT_FALSE(static_cast<bool>(qobject_cast<TMenuItem*>(items[3])->OnClick));
    }
    {
        SCOPED_TRACE("RunOnce1");
        TRunOnce* guard = form->RunOnce1();
        ASSERT_NE(guard, nullptr);
        EXPECT_TRUE(guard->RestorePrevInst);
        EXPECT_TRUE(guard->Terminate);
        EXPECT_FALSE(guard->ShowMessage);
        EXPECT_TRUE(guard->MessageText.isEmpty());
        EXPECT_FALSE(static_cast<bool>(guard->OnExists));
    }
}

TEST_F(MainFormTest, ShownWindowIsBorderlessOnTopWithTheFocusInTheCalculator) {
    const auto form = LoadProgramForm();
    ASSERT_NE(form, nullptr);
    form->ShowForm();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->frameGeometry().size(), QSize(200, 446));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("  Numvane"));
    EXPECT_EQ(form->focusWidget(), form->Calculator1());
    EXPECT_FALSE(form->Memo1()->isVisible());
    EXPECT_TRUE(form->Calculator1()->HandleAllocated());
}

// Each case changes one line of the program's description; the refusal must name that line.
TEST_F(MainFormTest, RefusesBadDescriptionsNamingTheLine) {
    struct Case {
        const char* Name;
        const char* From;
        const char* To;
        const char* Fragment;
    };
    const Case cases[] = {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        int line = 0;
        const std::string text = ReplaceFirst(MainFormDescription(), c.From, c.To, line);
        ASSERT_GT(line, 0) << "the case's text is not in the description";
        std::string error;
        EXPECT_EQ(LoadMainForm(text, error), nullptr);
        char prefix[32] = "line ";
        const auto end = std::to_chars(prefix + 5, prefix + sizeof prefix - 2, line).ptr;
        *end = ':';
        EXPECT_EQ(error.rfind(std::string(prefix, end + 1), 0), 0u) << error;
        EXPECT_NE(error.find(c.Fragment), std::string::npos) << error;
    }
}

// The form's font and the calculator's font take their members from the same rows: a line is accepted or refused
// alike under either object, and an accepted line changes the same attribute to the same value.
TEST_F(MainFormTest, AFontLineMeansTheSameUnderTheFormAndUnderTheCalculator) {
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
        std::string Text;
        Text += Before.Name() != After.Name() ? "Name " + After.Name() + ";" : "";
        Text += Before.Height() != After.Height() ? "Height " + IntegerText(After.Height()) + ";" : "";
        Text += Before.Color() != After.Color() ? "Color " + ColorToText(After.Color()) + ";" : "";
        Text += Before.Style() != After.Style() ? "Style " + NamesText(FontStyleNames, After.Style()) + ";" : "";
        return Text;
    };
    const auto Unchanged = LoadProgramForm();
    ASSERT_NE(Unchanged, nullptr);
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        int FormLine = 0;
        int CalculatorLine = 0;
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
            EXPECT_EQ(FormError.rfind("line " + IntegerText(FormLine) + ": ", 0), 0u) << FormError;
            EXPECT_EQ(CalculatorError.rfind("line " + IntegerText(CalculatorLine) + ": ", 0), 0u) << CalculatorError;
            EXPECT_NE(FormError.find(K.Refusal), std::string::npos) << FormError;
            EXPECT_NE(CalculatorError.find(K.Refusal), std::string::npos) << CalculatorError;
            continue;
        }
        ASSERT_NE(Form, nullptr) << FormError;
        ASSERT_NE(WithCalculator, nullptr) << CalculatorError;
        EXPECT_EQ(Changes(Unchanged->Font, Form->Font), K.Change);
        EXPECT_EQ(Changes(Unchanged->Calculator1()->Font(), WithCalculator->Calculator1()->Font()), K.Change);
    }
}

// Names follow one case rule in every place a description names something (keywords, classes, objects, properties,
// colours, enumerations, handlers, pictures); only strings keep their case.
TEST_F(MainFormTest, TheDescriptionReadsTheSameWithEveryNameInCapitals) {
    std::string Shouted = MainFormDescription();
    bool InString = false;
    for (char& Character : Shouted) {
        InString = Character == '\'' ? !InString : InString;
        if (!InString && Character >= 'a' && Character <= 'z') {
            Character = static_cast<char>(Character - 'a' + 'A');
        }
    }
    ASSERT_NE(Shouted.find("OBJECT CALCULATOR1: TCALCULATOR"), std::string::npos);
    std::string Error;
    const auto Form = LoadMainForm(Shouted, Error);
    ASSERT_NE(Form, nullptr) << Error;
    EXPECT_EQ(Form->Caption, QStringLiteral("  Numvane"));
    EXPECT_EQ(Form->BorderStyle, TFormBorderStyle::bsNone);
    EXPECT_EQ(Form->FormStyle, TFormStyle::fsStayOnTop);
    EXPECT_EQ(Form->ActiveControl, Form->Calculator1());
    ASSERT_NE(Form->CaptionStrip1(), nullptr);
    EXPECT_EQ(Form->CaptionStrip1()->Glyph().size(), QSize(196, 33));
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

TEST_F(MainFormTest, CopyTapeOnANewTapeCopiesThirtyEmptyLines) {
    const auto form = LoadProgramForm();
    ASSERT_NE(form, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    form->CopyTape1Click(form->PopupMenu1()->actions().value(0));
    QString expected;
    for (int i = 0; i < 30; ++i) {
        expected += QStringLiteral("\r\n");
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST_F(MainFormTest, CopyTapeCopiesEveryLineOldestFirstUnpadded) {
    const auto form = LoadProgramForm();
    ASSERT_NE(form, nullptr);
    form->ShowForm();
    TCalculator* calculator = form->Calculator1();
    for (TCalculatorButton b : {cbtDigit5, cbtPlus, cbtDigit3, cbtEquals}) {
        calculator->ProcessButton(b);
    }
    // Through the menu, as the user chooses it.
    form->PopupMenu1()->actions().value(0)->trigger();

    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 31); // thirty lines, each ended by CR LF
    EXPECT_TRUE(lines.back().isEmpty());
    const auto& tape = calculator->TapeLines();
    ASSERT_EQ(tape.size(), 30u);
    int printed = 0;
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].toStdString(), tape[static_cast<std::size_t>(i)]);
        EXPECT_FALSE(lines[i].contains(u'\n') || lines[i].contains(u'\r'));
        printed += lines[i].isEmpty() ? 0 : 1;
    }
    EXPECT_GE(printed, 3);
    EXPECT_TRUE(lines[29].startsWith(QStringLiteral("_"))); // the separator below the total
    EXPECT_TRUE(lines[27].contains(QStringLiteral("8.00")) || lines[28].contains(QStringLiteral("8.00")));
}

TEST_F(MainFormTest, MenuOpensTheWebPageAndTheCopyrightLineDoesNothing) {
    const auto form = LoadProgramForm();
    ASSERT_NE(form, nullptr);
    TUrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "Open");
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));

    const QList<QAction*> items = form->PopupMenu1()->actions();
    items.value(3)->trigger();
    EXPECT_TRUE(catcher.Opened.isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));

    items.value(2)->trigger();
    ASSERT_EQ(catcher.Opened.size(), 1);
    EXPECT_EQ(catcher.Opened[0], QUrl(QString::fromLatin1(WebSiteAddress)));

    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

TEST_F(MainFormTest, ClickOnEitherPictureClosesTheWindow) {
    for (const char* name : {"Image1", "Image2"}) {
        SCOPED_TRACE(name);
        const auto form = LoadProgramForm();
        ASSERT_NE(form, nullptr);
        form->ShowForm();
        auto* image = qobject_cast<TImage*>(form->FindObject(name));
        ASSERT_NE(image, nullptr);
        Click(image, QPoint(10, 10), Qt::RightButton);
        EXPECT_TRUE(form->isVisible());
        Click(image, QPoint(10, 10));
        EXPECT_FALSE(form->isVisible());
    }
}

TEST_F(MainFormTest, StripMovesTheWindowWhenTheWindowSystemDoesNot) {
    const auto form = LoadProgramForm();
    ASSERT_NE(form, nullptr);
    form->ShowForm();
    TCaptionStrip* strip = form->CaptionStrip1();
    const QPoint start = form->pos();
    const QPoint grab(80, 20);
    const QPoint delta(-30, 45);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(grab), QPointF(strip->mapToGlobal(grab)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(strip, &press);
    // The offscreen platform has no window-system move, so the strip follows the mouse itself.
    ASSERT_TRUE(strip->Dragging());
    const QPoint to = strip->mapToGlobal(grab) + delta;
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + delta), QPointF(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(strip, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(grab + delta), QPointF(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(strip, &release);

    EXPECT_FALSE(strip->Dragging());
    EXPECT_EQ(form->pos(), start + delta);
}

TEST_F(MainFormTest, StripTilesItsGlyphFromTheTopLeft) {
    TCaptionStrip strip;
    strip.resize(25, 13);
    QImage tile(10, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            tile.setPixelColor(x, y, QColor(x * 20, y * 20, 100));
        }
    }
    strip.SetGlyph(QPixmap::fromImage(tile));
    const QImage shot = strip.grab().toImage();
    for (const QPoint p : {QPoint(0, 0), QPoint(3, 7), QPoint(12, 3), QPoint(24, 12), QPoint(20, 10)}) {
        SCOPED_TRACE(p.x() * 100 + p.y());
        EXPECT_EQ(shot.pixelColor(p), tile.pixelColor(p.x() % 10, p.y() % 10));
    }
}

TEST_F(MainFormTest, SecondCopyEndsAndBringsTheFirstForward) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto first = LoadProgramForm();
    const auto second = LoadProgramForm();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    int forward = 0;
    first->RunOnce1()->OnComeForward = [&](QObject*) { ++forward; };

    EXPECT_FALSE(first->RunOnce1()->Guarded());
    EXPECT_EQ(first->RunOnce1()->Check(QStringLiteral("Numvane"), dir.path()), TRunOnceResult::Run);
    EXPECT_TRUE(first->RunOnce1()->Guarded());
    EXPECT_EQ(second->RunOnce1()->Check(QStringLiteral("Numvane"), dir.path()), TRunOnceResult::End);
    EXPECT_FALSE(second->RunOnce1()->Guarded());
    for (int i = 0; i < 500 && forward == 0; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(forward, 1);

    // Without any lock the program still runs, and knows that it is unguarded.
    TRunOnce nowhere;
    EXPECT_EQ(nowhere.Check(QStringLiteral("Numvane"), dir.path() + QStringLiteral("/missing")),
              TRunOnceResult::RunUnguarded);
    EXPECT_FALSE(nowhere.ErrorText().isEmpty());
    EXPECT_FALSE(nowhere.Guarded());
}

} // namespace
} // namespace numvane

#include "main_form_test.moc"
