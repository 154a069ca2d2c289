// SPDX-License-Identifier: MIT
#include "calc_panel.h"
#include "control/tape_list_view.h"
#include "testing/calculator_fixture.h"
#include "testing/calculator_probe.h"

#include <QColor>
#include <QImage>
#include <optional>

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

} // namespace
} // namespace numvane::test
