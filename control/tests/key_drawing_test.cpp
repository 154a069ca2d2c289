// SPDX-License-Identifier: MIT
#include "key_drawing.h"
#include "platform/qt_canvas.h"
#include "testing/qt_test_app.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace numvane {
namespace {

// Formats a rectangle as Left,Top,Right,Bottom, the order used in every expected call string
// below.
std::string Rect(const TRect& R) {
    return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
           std::to_string(R.Bottom);
}

// Only the four single BDR_ values have names. Any combined or other value falls through to its
// number, so an unexpected edge style still shows in a failed comparison.
std::string EdgeName(std::uint32_t Edge) {
    switch (Edge) {
    case BDR_RAISEDOUTER:
        return "raisedouter";
    case BDR_RAISEDINNER:
        return "raisedinner";
    case BDR_SUNKENOUTER:
        return "sunkenouter";
    case BDR_SUNKENINNER:
        return "sunkeninner";
    default:
        return std::to_string(Edge);
    }
}

// BF_BOTTOMRIGHT and BF_TOPLEFT are each tested as whole masks, so flags holding only one of a
// mask's two sides add no name. Names come in a fixed order: "middle|", then the sides, then
// "|adjust".
std::string SideNames(std::uint32_t Flags) {
    std::string S;
    if ((Flags & BF_MIDDLE) != 0) {
        S += "middle|";
    }
    if ((Flags & BF_BOTTOMRIGHT) == BF_BOTTOMRIGHT) {
        S += "bottomright";
    }
    if ((Flags & BF_TOPLEFT) == BF_TOPLEFT) {
        S += "topleft";
    }
    if ((Flags & BF_ADJUST) != 0) {
        S += "|adjust";
    }
    return S;
}

// Records the drawing calls as text, so sequences compare as a whole.
class TRecordingCanvas final : public TCanvas {
public:
    // One entry per drawing call, in the order the calls were made.
    std::vector<std::string> Calls;

    void FillRect(const TRect& R) override { Calls.push_back("fill " + Rect(R)); }
    // Plain and scaled text share the "textout" prefix; the scaled form adds the width it was
    // given.
    void TextOut(std::int32_t X, std::int32_t Y, std::string_view Text) override {
        Calls.push_back("textout " + std::to_string(X) + "," + std::to_string(Y) + " " + std::string(Text));
    }
    void TextOutScaled(std::int32_t X, std::int32_t Y, std::string_view Text, std::int32_t Width) override {
        Calls.push_back("textout " + std::to_string(X) + "," + std::to_string(Y) + " " + std::string(Text) + " in " +
                        std::to_string(Width));
    }
    // The width is the byte count, so any width-dependent code drawing on this canvas gets
    // reproducible numbers.
    std::int32_t TextWidth(std::string_view Text) const override { return static_cast<std::int32_t>(Text.size()); }
    TPoint PenPos() const override { return {}; }
    // Records the font and brush colour in force at the moment of the call. This is how the tests
    // read which colour each caption was drawn in.
    void DrawTextCentered(const TRect& R, std::string_view Text) override {
        Calls.push_back("text " + Rect(R) + " '" + std::string(Text) + "' in " + std::to_string(FFont) + " on " +
                        std::to_string(FBrush));
    }
    // R is taken by reference but the recorder leaves it unchanged, so each entry shows exactly
    // the rectangle the caller passed.
    void DrawEdge(TRect& R, std::uint32_t Edge, std::uint32_t Flags) override {
        Calls.push_back("edge " + Rect(R) + " " + EdgeName(Edge) + " " + SideNames(Flags));
    }
    void DrawFocusRect(const TRect& R) override { Calls.push_back("focus " + Rect(R)); }
    TColor FontColor() const override { return FFont; }
    void SetFontColor(TColor Color) override { FFont = Color; }
    TColor BrushColor() const override { return FBrush; }
    void SetBrushColor(TColor Color) override { FBrush = Color; }

private:
    // Both colours start at 0, which is why the DrawKey cases expect captions "in 0": DrawKey
    // itself does not set the font colour.
    TColor FFont = 0;
    TColor FBrush = 0;
};

// The brush colour, written in decimal, that a caption drawn by DrawKey is expected to sit on.
const std::string Face = std::to_string(clBtnFace);

// A visible cell, 30 pixels wide and 21 high unless another position is given.
TCalcButtonCell Key(const char* Caption, TRect Position = {10, 20, 40, 41}) {
    return {Position, Caption, true};
}

// Raised key: the outer edge covers the whole cell 10,20,40,41, the inner top-left edge the cell
// less one pixel at right and bottom, and the middle fill the cell inset one pixel. The caption
// box is 11,21,38,39. Pressed key: the edge styles and sides change, and the caption box moves to
// 12,22,39,40, one pixel right and down.
TEST(DrawKey, RaisedAndPressedFacesDrawTheirEdgeSequencesAndCaptionRectangles) {
    const struct {
        const char* Label;
        bool Pressed;
        std::vector<std::string> Calls;
    } Cases[] = {
        {"raised",
         false,
         {"edge 10,20,40,41 raisedouter bottomright", "edge 10,20,39,40 raisedinner topleft",
          "edge 11,21,39,40 raisedinner middle|bottomright", "text 11,21,38,39 '5' in 0 on " + Face}},
        {"pressed: caption one pixel right and down",
         true,
         {"edge 10,20,40,41 sunkeninner topleft", "edge 10,20,40,41 sunkenouter bottomright",
          "edge 11,21,39,40 sunkenouter middle|topleft", "text 12,22,39,40 '5' in 0 on " + Face}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Label);
        TRecordingCanvas Canvas;
        // The last rectangle here lies away from the key, yet the full sequence is still expected.
        DrawKey(Canvas, cbtDigit5, Key("5"), C.Pressed, true, {100, 100, 130, 121});
        EXPECT_EQ(Canvas.Calls, C.Calls);
    }
}

// A hidden cell draws nothing, even when it is pressed and focused.
TEST(DrawKey, InvisibleCellDrawsNothing) {
    TRecordingCanvas Canvas;
    TCalcButtonCell Cell = Key("=");
    Cell.Visible = false;
    DrawKey(Canvas, cbtEquals, Cell, true, true, Cell.Position);
    EXPECT_TRUE(Canvas.Calls.empty());
}

// The frame is the equals cell inset by 3 on each side: 163+3, 384+3, 192-3, 405-3 gives
// 166,387,189,402.
TEST(DrawKey, FocusFrameOnlyOnTheEqualsKeyAndOnlyWithTheFocus) {
    const TRect Equals{163, 384, 192, 405};
    const struct {
        const char* Label;
        TCalculatorButton Button;
        const char* Caption;
        bool Focused;
        bool Pressed;
        bool Frame;
    } Cases[] = {
        {"equals, focused", cbtEquals, "=", true, false, true},
        {"equals pressed, focused", cbtEquals, "=", true, true, true},
        {"equals, not focused", cbtEquals, "=", false, false, false},
        {"another key, focused", cbtPlus, "+", true, false, false},
        {"the key decides, not its caption: equals with another caption", cbtEquals, "E", true, false, true},
        {"the key decides, not its caption: another key captioned =", cbtPlus, "=", true, false, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Label);
        TRecordingCanvas Canvas;
        DrawKey(Canvas, C.Button, Key(C.Caption, Equals), C.Pressed, C.Focused, Equals);
        // The frame must be the last call. Counting all calls also checks that a frame adds
        // exactly one call to the four a key draws.
        const bool Framed = !Canvas.Calls.empty() && Canvas.Calls.back() == "focus 166,387,189,402";
        EXPECT_EQ(Framed, C.Frame);
        EXPECT_EQ(Canvas.Calls.size(), C.Frame ? 5u : 4u);
    }
}

// Lays out the program's own control once, with memory column, clear-tape key and tape, so that
// all 29 keys have visible cells.
struct TPaintKeysFixture : ::testing::Test {
    TCalcColors Colors;
    TCalcButtonCells Cells;
    void SetUp() override {
        // A distinct colour per group, so that every key's group shows in the recording.
        for (int I = 0; I < CalcColorCount; ++I) {
            // Colour 100 + index gives each group a distinct value. The expected values in the
            // tests below, such as 100 for disabled keys and 107 for operators, come from this.
            Colors.SetColor(static_cast<TCalcColorIndex>(I), static_cast<TColor>(100 + I));
        }
        TLayoutInput In;
        In.OuterWidth = 196;
        In.ClientWidth = 196;
        In.ClientHeight = 409;
        In.Options = {coShowMemoryButtons, coShowClearTapeButton, coShowTape};
        In.Ctl3D = false;
        In.TapeHeight = 261;
        In.FontLineHeight = 13;
        In.DisplayCharWidth = 10;
        // Laid out with no earlier cells, so every cell comes from this layout alone.
        Cells = ComputeLayout(In, {}).Cells;
    }
    // The font colour each key's caption was drawn in, by caption.
    static std::map<std::string, TColor> CaptionColours(const TRecordingCanvas& Canvas) {
        std::map<std::string, TColor> Colours;
        for (const std::string& Call : Canvas.Calls) {
            if (Call.starts_with("text ")) {
                const auto Open = Call.find('\'');
                const auto Close = Call.find('\'', Open + 1);
                const auto In = Call.find(" in ", Close);
                Colours[Call.substr(Open + 1, Close - Open - 1)] =
                    static_cast<TColor>(std::stoul(Call.substr(In + 4, Call.find(" on ", In) - In - 4)));
            }
        }
        return Colours;
    }
};

// MC and MR take the disabled colour exactly when the memory-zero argument is true. Every other
// key keeps its group colour whichever way memory stands.
TEST_F(TPaintKeysFixture, EveryKeyTakesItsGroupColourAndMCMRGreyExactlyWhileTheMemoryIsZero) {
    const TColor Disabled = 100, Edit = 103, Function = 104, Memory = 105, Number = 106, Op = 107;
    for (const bool Zero : {true, false}) {
        SCOPED_TRACE(Zero ? "memory zero" : "memory not zero");
        TRecordingCanvas Canvas;
        PaintKeys(Canvas, Cells, Colors, cbtNone, Zero, false);
        const auto Colours = CaptionColours(Canvas);
        // 29 distinct captions means every key was drawn, the clear-tape key included.
        ASSERT_EQ(Colours.size(), 29u);
        const std::map<std::string, TColor> Expected = {
            {"CT", Edit},
            {"Back", Edit},
            {"CE", Edit},
            {"C", Edit},
            {"+", Op},
            {"-", Op},
            {"*", Op},
            {"/", Op},
            {"=", Op},
            {"0", Number},
            {"1", Number},
            {"2", Number},
            {"3", Number},
            {"4", Number},
            {"5", Number},
            {"6", Number},
            {"7", Number},
            {"8", Number},
            {"9", Number},
            {".", Number},
            {"1/x", Function},
            {"+/-", Function},
            {"%", Function},
            {"Sqrt", Function},
            {"MC", Zero ? Disabled : Memory},
            {"MR", Zero ? Disabled : Memory},
            {"MS", Memory},
            {"M+", Memory},
            {"M-", Memory},
        };
        EXPECT_EQ(Colours, Expected);
    }
}

TEST_F(TPaintKeysFixture, OnlyThePressedKeyIsSunkenAndInvisibleKeysAreSkipped) {
    // Hiding one key should cut the captions to 28. With cbtDigit5 pressed, exactly one sunken
    // inner edge should appear.
    Cells[cbtClearTape].Visible = false;
    TRecordingCanvas Canvas;
    PaintKeys(Canvas, Cells, Colors, cbtDigit5, false, false);
    int Sunken = 0;
    int Texts = 0;
    for (const std::string& Call : Canvas.Calls) {
        Sunken += Call.find("sunkeninner") != std::string::npos ? 1 : 0;
        Texts += Call.starts_with("text ") ? 1 : 0;
    }
    EXPECT_EQ(Sunken, 1);
    EXPECT_EQ(Texts, 28);
    // The pressed key starts with a sunken top-left inner edge on its full position, the same as
    // in the single-key case.
    const std::string PressedEdge = "edge " + Rect(Cells[cbtDigit5].Position) + " sunkeninner topleft";
    EXPECT_NE(std::find(Canvas.Calls.begin(), Canvas.Calls.end(), PressedEdge), Canvas.Calls.end());
}

// With an area given, only keys whose rectangle meets it are drawn. Right and Bottom are
// exclusive: the pixel at Five.Right lies outside key 5, while the pixel at Right-1, Bottom-1 lies
// inside.
TEST_F(TPaintKeysFixture, AnAreaDrawsOnlyTheKeysThatMeetIt) {
    const TRect Five = Cells[cbtDigit5].Position;
    struct TCase {
        const char* Name;
        TRect Area;
        std::size_t Drawn; // how many keys at most: where two keys may touch, the neighbour may be drawn too
        bool FiveDrawn;
    };
    const TCase Cases[] = {
        {"the key itself", Five, 1, true},
        {"one pixel inside its corner", {Five.Right - 1, Five.Bottom - 1, Five.Right, Five.Bottom}, 1, true},
        {"the pixel just past its right edge", {Five.Right, Five.Top, Five.Right + 1, Five.Top + 1}, 1, false},
        {"the tape's corner", {0, 0, 1, 1}, 0, false},
        {"the whole client", {0, 0, 196, 409}, 29, true},
    };
    TRecordingCanvas Whole;
    // An area covering the whole client must draw all 29 keys, the same as passing no area.
    PaintKeys(Whole, Cells, Colors, cbtNone, false, false, &Cases[4].Area);
    EXPECT_EQ(CaptionColours(Whole).size(), 29u);
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TRecordingCanvas Canvas;
        PaintKeys(Canvas, Cells, Colors, cbtNone, false, false, &C.Area);
        const auto Colours = CaptionColours(Canvas);
        EXPECT_LE(Colours.size(), C.Drawn);
        EXPECT_EQ(Colours.contains("5"), C.FiveDrawn);
    }
}

// The frame is drawn only with the focus, and then exactly once, although several keys are
// painted.
TEST_F(TPaintKeysFixture, FocusFrameDrawnOnceInsideEqualsWhenFocused) {
    for (const bool Focused : {false, true}) {
        SCOPED_TRACE(Focused);
        TRecordingCanvas Canvas;
        PaintKeys(Canvas, Cells, Colors, cbtPlus, true, Focused);
        const auto Frames = std::count_if(Canvas.Calls.begin(), Canvas.Calls.end(),
                                          [](const std::string& Call) { return Call.starts_with("focus "); });
        EXPECT_EQ(Frames, Focused ? 1 : 0);
        if (Focused) {
            // Right after the "=" caption, before the keys that follow it.
            const auto Equals = std::find_if(Canvas.Calls.begin(), Canvas.Calls.end(), [](const std::string& Call) {
                return Call.find(" '=' ") != std::string::npos;
            });
            ASSERT_NE(Equals, Canvas.Calls.end());
            // InflateRect with -3, -3 shrinks the equals cell by 3 on every side, matching the
            // single-key frame.
            EXPECT_EQ(*std::next(Equals), "focus " + Rect(InflateRect(Cells[cbtEquals].Position, -3, -3)));
        }
    }
}

// The look on real pixels: a pressed key's caption sits one pixel right and one down.
TEST(DrawKeyPixels, PressedCaptionMovesOnePixelRightAndDown) {
    // A Qt application object must exist before fonts are used to paint on a QImage.
    test::EnsureQtApp();
    const TCalcButtonCell Cell = Key("5", {4, 4, 33, 25});
    TFont Font;
    Font.SetHeight(-11);
    const auto InkBox = [&](bool Pressed) {
        QImage Image(40, 30, QImage::Format_ARGB32_Premultiplied);
        // The background is a colour the key does not use, so the face sample below cannot be
        // confused with the background.
        Image.fill(QColor(1, 2, 3));
        {
            // The painter lives only inside this block; destroying it ends painting before any
            // pixel is read.
            QPainter Painter(&Image);
            TQtCanvas Canvas(Painter);
            Canvas.SetFont(Font);
            Canvas.SetFontColor(clBlue);
            DrawKey(Canvas, cbtDigit5, Cell, Pressed, false, {});
        }
        // Inside both faces' edges only the caption differs from the face.
        const QColor FaceColor = Image.pixelColor(16, 7);
        QRect Box;
        // The scan skips a two-pixel band on each side, where the edges are drawn.
        for (int Y = Cell.Position.Top + 2; Y < Cell.Position.Bottom - 2; ++Y) {
            for (int X = Cell.Position.Left + 2; X < Cell.Position.Right - 2; ++X) {
                if (Image.pixelColor(X, Y) != FaceColor) {
                    // Adding single-pixel rectangles together grows Box to the bounding box of
                    // every pixel that differs from the face.
                    Box |= QRect(X, Y, 1, 1);
                }
            }
        }
        return Box;
    };
    const QRect Resting = InkBox(false);
    ASSERT_FALSE(Resting.isEmpty());
    // The whole bounding box moves by (1,1), so the caption is shifted and not resized.
    EXPECT_EQ(InkBox(true), Resting.translated(1, 1));
}

} // namespace
} // namespace numvane
