// SPDX-License-Identifier: MIT
#pragma once

#include "core/buttons.h"
#include "core/canvas.h"
#include "core/options.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numvane {

// One key's cell: its rectangle in client pixels (Right and Bottom exclusive), caption (at most 10
// characters) and whether it is drawn and can be hit.
struct TCalcButtonCell {
    TRect Position;
    std::string Caption;
    bool Visible = false;
    friend bool operator==(const TCalcButtonCell&, const TCalcButtonCell&) = default;
};

// Cells indexed by TCalculatorButton; index 0 (cbtNone) is never used.
using TCalcButtonCells = std::array<TCalcButtonCell, ButtonCount>;

inline constexpr std::int32_t DefaultTapeRightReserve = 18;
inline constexpr std::int32_t DisplayCharWidthWithoutPanel = 8;
inline constexpr std::string_view DisplayCharSample = " 0123456789";
inline constexpr std::int32_t LeastTapeHeight = 30;
inline constexpr std::size_t MaxCaptionLength = 10;

// A key's caption from its row of KeyTable (the string table, or DecimalSeparator for the point key), cut to
// MaxCaptionLength.
std::string CaptionOf(TCalculatorButton Button, char DecimalSeparator);

// Everything the geometry depends on.
struct TLayoutInput {
    std::int32_t OuterWidth = 0;   // the control's Width, border included
    std::int32_t ClientWidth = 0;  // CW
    std::int32_t ClientHeight = 0; // CH
    TCalculatorOptions Options;
    bool Ctl3D = true;
    std::int32_t TapeHeight = 0;           // TH
    std::int32_t FontLineHeight = 0;       // line height of the control's Font
    std::int32_t SystemFontLineHeight = 0; // only read without NewStyleControls
    std::int32_t BorderHeight = 1;
    bool NewStyleControls = true;
    std::int32_t DisplayCharWidth = DisplayCharWidthWithoutPanel; // see DisplayCharWidth below
    char DecimalSeparator = '.';
    std::int32_t TapeRightReserve = DefaultTapeRightReserve;
};

struct TLayoutResult {
    TCalcButtonCells Cells;
    std::int32_t FMargin = 0;
    std::int32_t PanelHeight = 0; // PH
    TRect PanelBounds;
    TRect TapeBounds; // meaningful only while TapeVisible
    bool TapeVisible = false;
    std::int32_t FLineWidth = 0;
};

// The display panel's height for the control's font (SizeDisplayPanel).
std::int32_t DisplayPanelHeight(const TLayoutInput& In);

// The whole geometry. Previous holds the cells of the last layout: while the memory column is hidden its
// five cells keep their rectangles and captions from there and only become invisible. Sizes are not
// clamped (a control too small gets empty or inverted cells), except that FLineWidth is never below 0.
TLayoutResult ComputeLayout(const TLayoutInput& In, const TCalcButtonCells& Previous);

// Width of one display character from the extent of DisplayCharSample: width / 11 rounded to nearest,
// halves to even, at least 1. Without a display panel use DisplayCharWidthWithoutPanel.
std::int32_t DisplayCharWidth(std::int32_t SampleExtentWidth);

// The tape height after SetBounds: when the height changes at the top edge (new top and new height both
// differ) with the tape shown, the tape takes the whole change, never going below LeastTapeHeight.
// Nothing when the tape height stays as it is.
std::optional<std::int32_t> TapeHeightAfterResize(std::int32_t TapeHeight, bool ShowTape, std::int32_t Top,
                                                  std::int32_t Height, std::int32_t NewTop, std::int32_t NewHeight);

} // namespace numvane
