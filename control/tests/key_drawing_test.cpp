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

std::string Rect(const TRect& R) {
    return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
           std::to_string(R.Bottom);
}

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

std::string SideNames(std::uint32_t Flags) {
    std::string s;
    if ((Flags & BF_MIDDLE) != 0) {
        s += "middle|";
    }
    if ((Flags & BF_BOTTOMRIGHT) == BF_BOTTOMRIGHT) {
        s += "bottomright";
    }
    if ((Flags & BF_TOPLEFT) == BF_TOPLEFT) {
        s += "topleft";
    }
    if ((Flags & BF_ADJUST) != 0) {
        s += "|adjust";
    }
    return s;
}

// Records the drawing calls as text, so sequences compare as a whole.
class TRecordingCanvas final : public TCanvas {
public:
    std::vector<std::string> Calls;

    void FillRect(const TRect& R) override { Calls.push_back("fill " + Rect(R)); }
    void TextOut(std::int32_t X, std::int32_t Y, std::string_view Text) override {
        Calls.push_back("textout " + std::to_string(X) + "," + std::to_string(Y) + " " + std::string(Text));
    }
    TPoint PenPos() const override { return {}; }
    void DrawTextCentered(const TRect& R, std::string_view Text) override {
        Calls.push_back("text " + Rect(R) + " '" + std::string(Text) + "' in " + std::to_string(FFont) + " on " +
                        std::to_string(FBrush));
    }
    void DrawEdge(TRect& R, std::uint32_t Edge, std::uint32_t Flags) override {
        Calls.push_back("edge " + Rect(R) + " " + EdgeName(Edge) + " " + SideNames(Flags));
    }
    void DrawFocusRect(const TRect& R) override { Calls.push_back("focus " + Rect(R)); }
    TColor FontColor() const override { return FFont; }
    void SetFontColor(TColor Color) override { FFont = Color; }
    TColor BrushColor() const override { return FBrush; }
    void SetBrushColor(TColor Color) override { FBrush = Color; }

private:
    TColor FFont = 0;
    TColor FBrush = 0;
};

const std::string Face = std::to_string(clBtnFace);

TCalcButtonCell Key(const char* Caption, TRect Position = {10, 20, 40, 41}) {
    return {Position, Caption, true};
}

TEST(DrawKey, RaisedAndPressedFacesDrawTheirEdgeSequencesAndCaptionRectangles) {
    const struct {
        const char* Label;
        bool Pressed;
        std::vector<std::string> Calls;
    } cases[] = {
        {"raised",
         false,
         {"edge 10,20,40,41 raisedouter bottomright", "edge 10,20,39,40 raisedinner topleft",
          "edge 11,21,39,40 raisedinner middle|bottomright", "text 11,21,38,39 '5' in 0 on " + Face}},
        {"pressed: caption one pixel right and down",
         true,
         {"edge 10,20,40,41 sunkeninner topleft", "edge 10,20,40,41 sunkenouter bottomright",
          "edge 11,21,39,40 sunkenouter middle|topleft", "text 12,22,39,40 '5' in 0 on " + Face}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TRecordingCanvas canvas;
        DrawKey(canvas, cbtDigit5, Key("5"), c.Pressed, true, {100, 100, 130, 121});
        EXPECT_EQ(canvas.Calls, c.Calls);
    }
}

TEST(DrawKey, InvisibleCellDrawsNothing) {
    TRecordingCanvas canvas;
    TCalcButtonCell cell = Key("=");
    cell.Visible = false;
    DrawKey(canvas, cbtEquals, cell, true, true, cell.Position);
    EXPECT_TRUE(canvas.Calls.empty());
}

TEST(DrawKey, FocusFrameOnlyOnTheEqualsKeyAndOnlyWithTheFocus) {
    const TRect equals{163, 384, 192, 405};
    const struct {
        const char* Label;
        TCalculatorButton Button;
        const char* Caption;
        bool Focused;
        bool Pressed;
        bool Frame;
    } cases[] = {
        {"equals, focused", cbtEquals, "=", true, false, true},
        {"equals pressed, focused", cbtEquals, "=", true, true, true},
        {"equals, not focused", cbtEquals, "=", false, false, false},
        {"another key, focused", cbtPlus, "+", true, false, false},
        {"the key decides, not its caption: equals with another caption", cbtEquals, "E", true, false, true},
        {"the key decides, not its caption: another key captioned =", cbtPlus, "=", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TRecordingCanvas canvas;
        DrawKey(canvas, c.Button, Key(c.Caption, equals), c.Pressed, c.Focused, equals);
        const bool framed = !canvas.Calls.empty() && canvas.Calls.back() == "focus 166,387,189,402";
        EXPECT_EQ(framed, c.Frame);
        EXPECT_EQ(canvas.Calls.size(), c.Frame ? 5u : 4u);
    }
}

struct TPaintKeysFixture : ::testing::Test {
    TCalcColors Colors;
    TCalcButtonCells Cells;
    void SetUp() override {
        // A distinct colour per group, so that every key's group shows in the recording.
        for (int i = 0; i < CalcColorCount; ++i) {
            Colors.SetColor(static_cast<TCalcColorIndex>(i), static_cast<TColor>(100 + i));
        }
        TLayoutInput in;
        in.OuterWidth = 196;
        in.ClientWidth = 196;
        in.ClientHeight = 409;
        in.Options = {coShowMemoryButtons, coShowClearTapeButton, coShowTape};
        in.Ctl3D = false;
        in.TapeHeight = 261;
        in.FontLineHeight = 13;
        in.DisplayCharWidth = 10;
        Cells = ComputeLayout(in, {}).Cells;
    }
    // The font colour each key's caption was drawn in, by caption.
    static std::map<std::string, TColor> CaptionColours(const TRecordingCanvas& Canvas) {
        std::map<std::string, TColor> colours;
        for (const std::string& call : Canvas.Calls) {
            if (call.starts_with("text ")) {
                const auto open = call.find('\'');
                const auto close = call.find('\'', open + 1);
                const auto in = call.find(" in ", close);
                colours[call.substr(open + 1, close - open - 1)] =
                    static_cast<TColor>(std::stoul(call.substr(in + 4, call.find(" on ", in) - in - 4)));
            }
        }
        return colours;
    }
};

TEST_F(TPaintKeysFixture, EveryKeyTakesItsGroupColourAndMCMRGreyExactlyWhileTheMemoryIsZero) {
    const TColor disabled = 100, edit = 103, function = 104, memory = 105, number = 106, op = 107;
    for (const bool zero : {true, false}) {
        SCOPED_TRACE(zero ? "memory zero" : "memory not zero");
        TRecordingCanvas canvas;
        PaintKeys(canvas, Cells, Colors, cbtNone, zero, false);
        const auto colours = CaptionColours(canvas);
        ASSERT_EQ(colours.size(), 29u);
        const std::map<std::string, TColor> expected = {
            {"CT", edit},
            {"Back", edit},
            {"CE", edit},
            {"C", edit},
            {"+", op},
            {"-", op},
            {"*", op},
            {"/", op},
            {"=", op},
            {"0", number},
            {"1", number},
            {"2", number},
            {"3", number},
            {"4", number},
            {"5", number},
            {"6", number},
            {"7", number},
            {"8", number},
            {"9", number},
            {".", number},
            {"1/x", function},
            {"+/-", function},
            {"%", function},
            {"Sqrt", function},
            {"MC", zero ? disabled : memory},
            {"MR", zero ? disabled : memory},
            {"MS", memory},
            {"M+", memory},
            {"M-", memory},
        };
        EXPECT_EQ(colours, expected);
    }
}

TEST_F(TPaintKeysFixture, OnlyThePressedKeyIsSunkenAndInvisibleKeysAreSkipped) {
    Cells[cbtClearTape].Visible = false;
    TRecordingCanvas canvas;
    PaintKeys(canvas, Cells, Colors, cbtDigit5, false, false);
    int sunken = 0;
    int texts = 0;
    for (const std::string& call : canvas.Calls) {
        sunken += call.find("sunkeninner") != std::string::npos ? 1 : 0;
        texts += call.starts_with("text ") ? 1 : 0;
    }
    EXPECT_EQ(sunken, 1);
    EXPECT_EQ(texts, 28);
    const std::string pressedEdge = "edge " + Rect(Cells[cbtDigit5].Position) + " sunkeninner topleft";
    EXPECT_NE(std::find(canvas.Calls.begin(), canvas.Calls.end(), pressedEdge), canvas.Calls.end());
}

TEST_F(TPaintKeysFixture, FocusFrameDrawnOnceInsideEqualsWhenFocused) {
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused);
        TRecordingCanvas canvas;
        PaintKeys(canvas, Cells, Colors, cbtPlus, true, focused);
        const auto frames = std::count_if(canvas.Calls.begin(), canvas.Calls.end(),
                                          [](const std::string& Call) { return Call.starts_with("focus "); });
        EXPECT_EQ(frames, focused ? 1 : 0);
        if (focused) {
            // Right after the "=" caption, before the keys that follow it.
            const auto equals = std::find_if(canvas.Calls.begin(), canvas.Calls.end(), [](const std::string& Call) {
                return Call.find(" '=' ") != std::string::npos;
            });
            ASSERT_NE(equals, canvas.Calls.end());
            EXPECT_EQ(*std::next(equals), "focus " + Rect(InflateRect(Cells[cbtEquals].Position, -3, -3)));
        }
    }
}

// The look on real pixels: a pressed key's caption sits one pixel right and one down.
TEST(DrawKeyPixels, PressedCaptionMovesOnePixelRightAndDown) {
    test::EnsureQtApp();
    const TCalcButtonCell cell = Key("5", {4, 4, 33, 25});
    TFont font;
    font.SetHeight(-11);
    const auto inkBox = [&](bool Pressed) {
        QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(1, 2, 3));
        {
            QPainter painter(&image);
            TQtCanvas canvas(painter);
            canvas.SetFont(font);
            canvas.SetFontColor(clBlue);
            DrawKey(canvas, cbtDigit5, cell, Pressed, false, {});
        }
        // Inside both faces' edges only the caption differs from the face.
        const QColor face = image.pixelColor(16, 7);
        QRect box;
        for (int y = cell.Position.Top + 2; y < cell.Position.Bottom - 2; ++y) {
            for (int x = cell.Position.Left + 2; x < cell.Position.Right - 2; ++x) {
                if (image.pixelColor(x, y) != face) {
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        return box;
    };
    const QRect resting = inkBox(false);
    ASSERT_FALSE(resting.isEmpty());
    EXPECT_EQ(inkBox(true), resting.translated(1, 1));
}

} // namespace
} // namespace numvane
