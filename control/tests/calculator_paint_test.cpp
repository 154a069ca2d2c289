// SPDX-License-Identifier: MIT
#include "calc_panel.h"
#include "control/tape_list_view.h"
#include "testing/calculator_fixture.h"
#include "testing/calculator_probe.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace numvane::test {
namespace {

using CalculatorPaintTest = CalculatorWidgetTest;

const QColor Face(0xEF, 0xEF, 0xEF); // the classic look's button face

bool IsRed(QColor C) {
    return C.red() > 200 && C.green() < 60 && C.blue() < 60;
}

// The bounding box of the pixels that differ from the button face inside R.
std::optional<QRect> InkBox(const QImage& Image, const QRect& R) {
    std::optional<QRect> Box;
    for (int Y = R.top(); Y <= R.bottom(); ++Y) {
        for (int X = R.left(); X <= R.right(); ++X) {
            if (Image.pixelColor(X, Y) != Face) {
                const QRect Pixel(X, Y, 1, 1);
                Box = Box ? Box->united(Pixel) : Pixel;
            }
        }
    }
    return Box;
}

// The inside of a key, clear of its two-pixel edges on every side.
QRect Inside(const TCalculator& C, TCalculatorButton B) {
    const TRect& P = TCalculatorProbe::Cell(C, B).Position;
    return QRect(P.Left + 2, P.Top + 2, P.Width() - 4, P.Height() - 4).translated(C.ClientRect().topLeft());
}

TEST_F(CalculatorPaintTest, APressedKeysCaptionMovesOnePixelRightAndDown) {
    auto C = MakeProgramCalculator();
    const QRect Area = Inside(*C, cbtDigit8);
    const auto Resting = InkBox(C->grab().toImage(), Area);
    ASSERT_TRUE(Resting.has_value());

    Mouse(*C, QEvent::MouseButtonPress, KeyCentre(*C, cbtDigit8));
    const auto Pressed = InkBox(C->grab().toImage(), Area.adjusted(0, 0, 1, 1));
    ASSERT_TRUE(Pressed.has_value());
    EXPECT_EQ(*Pressed, Resting->translated(1, 1));

    Mouse(*C, QEvent::MouseButtonRelease, KeyCentre(*C, cbtDigit8));
    EXPECT_EQ(InkBox(C->grab().toImage(), Area), Resting) << "drawn released again";
}

TEST_F(CalculatorPaintTest, TheFocusFrameIsOnTheEqualsKeyOnlyWithTheFocus) {
    auto C = MakeProgramCalculator();
    QWidget Other(C.get());
    Other.setFocusPolicy(Qt::StrongFocus);
    Other.setGeometry(0, 0, 1, 1);
    Other.show();
    ASSERT_TRUE(C->hasFocus());

    // The frame's top line: 3 pixels inside the key.
    const TRect& E = TCalculatorProbe::Cell(*C, cbtEquals).Position;
    const QRect FrameTop = QRect(E.Left + 3, E.Top + 3, E.Width() - 6, 1).translated(C->ClientRect().topLeft());
    const QRect OtherKeyTop = FrameTop.translated(-(E.Width() + 2), 0); // the same line on "+"
    const QImage Focused = C->grab().toImage();
    EXPECT_TRUE(InkBox(Focused, FrameTop).has_value());
    EXPECT_FALSE(InkBox(Focused, OtherKeyTop).has_value());

    Other.setFocus();
    ASSERT_FALSE(C->hasFocus());
    EXPECT_FALSE(InkBox(C->grab().toImage(), FrameTop).has_value());
}

TEST_F(CalculatorPaintTest, MCAndMRAreGreyExactlyWhileTheMemoryIsZero) {
    auto C = MakeProgramCalculator();
    const auto CaptionColours = [&C](TCalculatorButton B) {
        const QImage Image = C->grab().toImage();
        const QRect R = Inside(*C, B);
        bool Grey = false;
        bool Navy = false;
        for (int Y = R.top(); Y <= R.bottom(); ++Y) {
            for (int X = R.left(); X <= R.right(); ++X) {
                const QColor P = Image.pixelColor(X, Y);
                Grey = Grey || P == QColor(128, 128, 128);
                Navy = Navy || P == QColor(0, 0, 128);
            }
        }
        return std::pair{Grey, Navy};
    };
    EXPECT_EQ(CaptionColours(cbtMemoryClear), std::pair(true, false));
    EXPECT_EQ(CaptionColours(cbtMemoryStore), std::pair(false, true));
    Type(*C, "3");
    C->ProcessButton(cbtMemoryStore);
    EXPECT_EQ(CaptionColours(cbtMemoryClear), std::pair(false, true));
    EXPECT_EQ(CaptionColours(cbtMemoryRecall), std::pair(false, true));
}

// The rows of the tape's list, counted from its top row, that hold a red pixel.
std::vector<int> RedRows(const TCalculator& C) {
    const QImage Image = TCalculatorProbe::TapeListView(C)->viewport()->grab().toImage();
    std::vector<int> Rows;
    for (int Row = 0; Row < Image.height() / TTapeListView::RowHeight; ++Row) {
        bool Red = false;
        for (int Y = Row * TTapeListView::RowHeight; Y < (Row + 1) * TTapeListView::RowHeight && !Red; ++Y) {
            for (int X = 0; X < Image.width() && !Red; ++X) {
                Red = IsRed(Image.pixelColor(X, Y));
            }
        }
        if (Red) {
            Rows.push_back(Row);
        }
    }
    return Rows;
}

TEST_F(CalculatorPaintTest, ANegativeAmountPrintsRedOnTheTape) {
    auto C = MakeProgramCalculator();
    Type(*C, "5+8=");
    EXPECT_TRUE(RedRows(*C).empty());
    Type(*C, "5-8=");
    // The last rows: 5 +, 8 =, 13.00 *, ___, 5 -, 8 =, -3.00 *, ___; only that total is negative.
    const int LastRow = TCalculatorProbe::TapeListView(*C)->ClientHeight() / TTapeListView::RowHeight - 1;
    EXPECT_EQ(RedRows(*C), std::vector<int>{LastRow - 1});
    EXPECT_EQ(C->TapeLines()[static_cast<std::size_t>(TCalculatorProbe::Tape(*C).LineCount() - 2)].find("-3.00"), 9u);

    // Selected, the amount stays red on the highlight.
    TCalculatorProbe::TapeListView(*C)->SetSelectedIndex(TCalculatorProbe::Tape(*C).LineCount() - 2);
    EXPECT_EQ(RedRows(*C), std::vector<int>{LastRow - 1});
}

TEST_F(CalculatorPaintTest, TheEndOfRollMarkIsARedLastCell) {
    auto C = MakeProgramCalculator();
    C->SetMaxPaperCount(1);
    Type(*C, "1+2="); // prints 1 +, 2 =, 3.00 *, ___ on the four last rows (no item count here)
    const int LastRow = TCalculatorProbe::TapeListView(*C)->ClientHeight() / TTapeListView::RowHeight - 1;
    // The first printed line has no printed line before it; the three after it carry the mark.
    EXPECT_EQ(RedRows(*C), (std::vector<int>{LastRow - 2, LastRow - 1, LastRow}));
    C->SetMaxPaperCount(9999);
    EXPECT_TRUE(RedRows(*C).empty());
}

TEST_F(CalculatorPaintTest, TheDisplayPanelShowsItsBorderFromCtl3D) {
    auto C = MakeProgramCalculator();
    const QImage Flat = TCalculatorProbe::Panel(*C).grab().toImage();
    EXPECT_EQ(Flat.pixelColor(0, 5), QColor(0, 0, 0)) << "single-line border";
    EXPECT_EQ(Flat.pixelColor(1, 5), QColor(255, 255, 255)) << "then the display colour";
    C->SetCtl3D(true);
    C->repaint();
    const QImage Lowered = TCalculatorProbe::Panel(*C).grab().toImage();
    EXPECT_EQ(Lowered.pixelColor(0, 5), QColor(0x9F, 0x9F, 0x9F)) << "shadow of the lowered bevel";
    EXPECT_EQ(Lowered.pixelColor(1, 5), QColor(0x9F, 0x9F, 0x9F));
    EXPECT_EQ(Lowered.pixelColor(Lowered.width() - 1, 5), QColor(255, 255, 255)) << "highlight";
}

// The rows of the tape's list, counted from its top row, filled with the highlight (the classic look's navy).
std::vector<int> HighlightedRows(const TCalculator& C) {
    const QImage Image = TCalculatorProbe::TapeListView(C)->viewport()->grab().toImage();
    std::vector<int> Rows;
    for (int Row = 0; Row < Image.height() / TTapeListView::RowHeight; ++Row) {
        if (Image.pixelColor(Image.width() / 2, Row * TTapeListView::RowHeight + 1) == QColor(0, 0, 0x80)) {
            Rows.push_back(Row);
        }
    }
    return Rows;
}

// The highlight belongs to the printed line clicked: it moves up with it as the paper advances, and a cleared
// tape has none.
TEST_F(CalculatorPaintTest, TheHighlightStaysOnTheLineClicked) {
    auto C = MakeProgramCalculator();
    Type(*C, "1+2=4+5=");
    TTapeListView& List = *TCalculatorProbe::TapeListView(*C);
    const TTapeLines& Lines = C->TapeLines();
    int Four = -1;
    for (std::size_t I = 0; I < Lines.size(); ++I) {
        if (Lines[I].ends_with(" 4 +")) {
            Four = static_cast<int>(I);
        }
    }
    ASSERT_GE(Four, 0);
    const QPoint Row(20, (Four - List.TopIndex()) * TTapeListView::RowHeight + 4);
    Mouse(*List.viewport(), QEvent::MouseButtonPress, Row);
    Mouse(*List.viewport(), QEvent::MouseButtonRelease, Row);
    ASSERT_EQ(HighlightedRows(*C), std::vector<int>{Four - List.TopIndex()});

    Type(*C, "6+6=");
    const std::vector<int> Highlighted = HighlightedRows(*C);
    ASSERT_EQ(Highlighted.size(), 1u);
    const std::string_view Shown =
        Lines[static_cast<std::size_t>(List.TopIndex()) + static_cast<std::size_t>(Highlighted.front())];
    EXPECT_TRUE(Shown.ends_with(" 4 +")) << "the highlight shows " << std::string(Shown);

    Key(*C, Qt::Key_T, QString(QChar(0x14)), Qt::ControlModifier); // Ctrl+T: CT
    ASSERT_TRUE(Lines.Back().empty());
    EXPECT_TRUE(HighlightedRows(*C).empty()) << "no bar on the blank paper";
}

// The box of the pixels in R that differ from Paper.
std::optional<QRect> InkOn(const QImage& Image, const QRect& R, QColor Paper) {
    std::optional<QRect> Box;
    for (int Y = std::max(R.top(), 0); Y <= std::min(R.bottom(), Image.height() - 1); ++Y) {
        for (int X = std::max(R.left(), 0); X <= std::min(R.right(), Image.width() - 1); ++X) {
            if (Image.pixelColor(X, Y) != Paper) {
                const QRect Pixel(X, Y, 1, 1);
                Box = Box ? Box->united(Pixel) : Pixel;
            }
        }
    }
    return Box;
}

// The width of a character cell of a fixed-pitch font, to the fraction of a pixel (Liberation Mono at 16
// pixels: 9.6).
double CellWidth(const QFont& Font) {
    return QFontMetricsF(Font).horizontalAdvance(QString(100, QLatin1Char('0'))) / 100;
}

// The columns From to From + Count of text drawn from Left in cells of Cell pixels, a pixel in from each side so
// that the smoothing of a neighbour's edge does not count; one row of pixels high (at 0).
QRect Columns(int Left, double Cell, int From, int Count) {
    const int X = Left + static_cast<int>(std::lround(From * Cell)) + 1;
    const int Right = Left + static_cast<int>(std::lround((From + Count) * Cell)) - 2;
    return QRect(QPoint(X, 0), QPoint(Right, 0));
}

// A number wider than the display is drawn so that it cannot read as another number: a result rounded to the
// digits that fit with its exponent, an entry its newest digits behind a mark; either way it ends in the column
// where every number ends, and the operator column stays blank. The text itself stays whole (Ctrl+C, screen
// readers, the window text).
TEST_F(CalculatorPaintTest, ANumberWiderThanTheDisplayEndsInItsColumnRoundedOrMarked) {
    auto C = MakeProgramCalculator();
    TCalcPanel& Panel = TCalculatorProbe::Panel(*C);
    const double Cell = CellWidth(ToQFont(Panel.PanelFont()));
    const int Width = TCalculatorProbe::Tape(*C).LineWidth();
    const int Inner = C->Ctl3D() ? 2 : 1; // a lowered bevel, or a single-line border
    const auto Column = [&](int From, int Count) { return Columns(Inner, Cell, From, Count).translated(0, Inner); };
    struct TCase {
        const char* Name;
        bool Negative; // the entry typed after CE and +/-
        std::string Keys;
        std::string Text; // the whole text, unpadded
        int Mark;         // the column of the mark; -1 for none
    };
    const TCase Cases[] = {
        {"result", false, "123456789012345678901234567890*99999999=", "1.23456787777777789E37", -1},
        {"entry", false, "1234567890123456789012345678", "1234567890123456789012345678", 0},
        {"negative_entry", true, "1234567890123456789012345678", "-1234567890123456789012345678", 1},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        C->ProcessButton(cbtClearAll);
        if (Case.Negative) {
            C->ProcessButton(cbtClearEntry);
            C->ProcessButton(cbtPlusMinus);
        }
        Type(*C, Case.Keys);
        ASSERT_EQ(Shown(*C), Case.Text);
        const QImage Image = Panel.grab().toImage();
        const QColor Paper = Image.pixelColor(Inner, Inner);
        const int Height = Image.height() - 2 * Inner - 1; // the last row inside the border
        const auto Ink = [&](QRect R) { return InkOn(Image, R.adjusted(0, 0, 0, Height), Paper); };
        EXPECT_TRUE(Ink(Column(Width - 3, 1)).has_value()) << "the number ends in the last number column";
        EXPECT_FALSE(Ink(Column(Width - 2, 2)).has_value()) << "the operator columns stay blank";
        EXPECT_TRUE(Ink(Column(0, 1)).has_value()) << "the number fills the width";
        // The mark's dots sit on the baseline, well below the top of a digit.
        const auto Digit = Ink(Column(Width - 3, 1));
        ASSERT_TRUE(Digit.has_value());
        const auto Front = Ink(Column(std::max(Case.Mark, 0), 1));
        ASSERT_TRUE(Front.has_value());
        EXPECT_EQ(Front->top() > Digit->top() + Digit->height() / 2, Case.Mark >= 0) << "a mark in front";
    }
}

// The rows of the tape from the bottom: where a line of N digits and "+" is drawn once printed.
struct TTapeRows {
    QImage Image;
    double Cell = 0;
    int Width = 0;
    int LastTop = 0;
    QColor Paper;

    // The ink in row Back from the bottom (0: the newest line) in the columns From to From + Count.
    std::optional<QRect> Ink(int Back, int From, int Count) const {
        const QRect Line = Columns(0, Cell, From, Count).translated(0, LastTop - Back * TTapeListView::RowHeight);
        return InkOn(Image, Line.adjusted(0, 0, 0, TTapeListView::RowHeight - 1), Paper);
    }
};

TTapeRows TapeRows(TCalculator& C) {
    TTapeListView& List = *TCalculatorProbe::TapeListView(C);
    TTapeRows Rows;
    Rows.Image = List.viewport()->grab().toImage();
    Rows.Cell = CellWidth(ToQFont(List.ListFont()));
    Rows.Width = TCalculatorProbe::Tape(C).LineWidth();
    Rows.LastTop = (TCalculatorProbe::Tape(C).LineCount() - 1 - List.TopIndex()) * TTapeListView::RowHeight;
    Rows.Paper = Rows.Image.pixelColor(Rows.Image.width() - 1, 0);
    return Rows;
}

// At the lengths where the drawing changes: a number that fits its field is drawn as it is; one a digit too wide is
// drawn narrower into the field; past 60 % of its width it is shortened behind a mark. The operator keeps its
// column and the blank before it stays blank; the line itself keeps every digit.
TEST_F(CalculatorPaintTest, AnOverWideTapeLineKeepsItsOperatorAndMarksWhatIsHidden) {
    auto C = MakeProgramCalculator();
    const int Field = TCalculatorProbe::Tape(*C).LineWidth() - 2;
    ASSERT_GT(Field, 5);
    struct TCase {
        std::string Name;
        int Digits;
        bool Marked;
    };
    const TCase Cases[] = {
        {"fits", Field, false},
        {"one_too_many", Field + 1, false},
        {"narrowest", Field * 100 / 60, false},
        {"shortened", Field * 100 / 60 + 1, true},
        {"very_long", 400, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name + " " + std::to_string(Case.Digits));
        std::string Digits;
        for (int I = 0; I < Case.Digits; ++I) {
            Digits += static_cast<char>('1' + I % 9);
        }
        C->ProcessButton(cbtClearAll);
        Type(*C, Digits + "+");
        ASSERT_EQ(std::string(C->TapeLines().Back()), Digits + " +");
        const TTapeRows Rows = TapeRows(*C);
        EXPECT_TRUE(Rows.Ink(0, Rows.Width - 1, 1).has_value()) << "the operator in its column";
        EXPECT_FALSE(Rows.Ink(0, Rows.Width - 2, 1).has_value()) << "the blank before it";
        EXPECT_FALSE(Rows.Ink(0, Rows.Width, 4).has_value()) << "nothing past the line";
        // The first half cell: a squeezed number fits more than one character in a cell.
        const auto First =
            InkOn(Rows.Image, QRect(1, Rows.LastTop, static_cast<int>(Rows.Cell / 2) - 1, TTapeListView::RowHeight),
                  Rows.Paper);
        const auto Last = Rows.Ink(0, Rows.Width - 3, 1);
        ASSERT_TRUE(First && Last) << "the number fills its field";
        EXPECT_EQ(First->top() > Last->top() + Last->height() / 2, Case.Marked) << "a mark in front";
    }
    // A total wider than the line: its exponent and its total mark stay.
    C->ProcessButton(cbtClearAll);
    Type(*C, "123456789012345678901234567890*99999999=");
    ASSERT_EQ(std::string(C->TapeLines()[C->TapeLines().size() - 2]), "1.23456787777777789E37 *");
    const TTapeRows Rows = TapeRows(*C);
    EXPECT_TRUE(Rows.Ink(1, Rows.Width - 1, 1).has_value());
    EXPECT_FALSE(Rows.Ink(1, Rows.Width - 2, 1).has_value());
}

} // namespace
} // namespace numvane::test
