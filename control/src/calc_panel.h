// SPDX-License-Identifier: MIT
#pragma once

#include "core/color.h"
#include "core/display_text.h"
#include "platform/font.h"

#include <QWidget>
#include <string>

namespace numvane {

class TCustomCalculator;

// The display panel: one line of text left-aligned in its own font (a copy of the tape font) on the
// display colour, inside a lowered 2-pixel bevel (Ctl3D) or a single-line border. A click gives the
// owning calculator the focus. The text is the core's display, read when painted: only the part that fits
// is drawn, so a long entry costs no more to show than a short one.
class TCalcPanel final : public QWidget {
    Q_OBJECT

public:
    explicit TCalcPanel(TCustomCalculator& Owner);

    // The text shown: the display's once it was set, else the caption (the whole text, made when asked).
    std::string Caption() const;
    // The text shown before the display has one; repaints only when it differs.
    void SetCaption(std::string Value);
    // The display's text changed: read it from Display from now on and repaint (later, by the caller,
    // through Changed, when not Repaint).
    void SetDisplay(const TDisplayText* Display, bool Repaint = true);
    // Repaints the text and tells a running screen reader that it changed.
    void Changed();
    const TFont& PanelFont() const { return FFont; }
    // Takes a copy of Value, colour included (the colour is the text colour).
    void SetPanelFont(const TFont& Value);
    TColor TextColor() const { return FFont.Color(); }
    void SetTextColor(TColor Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // Lowered bevel and no border when on; no bevel and a single-line border when off.
    void SetCtl3DStyle(bool Value);
    // How far a paste being typed is, 0 to 1, drawn as a bar along the bottom of the panel; negative for
    // none.
    void SetProgress(double Value);
    double Progress() const { return FProgress; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    TCustomCalculator& FOwner;
    std::string FCaption;
    const TDisplayText* FDisplay = nullptr;
    TFont FFont;
    TColor FColor = clWindow;
    bool FCtl3DStyle = true;
    double FProgress = -1;
};

} // namespace numvane
