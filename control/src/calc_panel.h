#pragma once

#include "core/color.h"
#include "platform/font.h"

#include <QWidget>
#include <string>

namespace numvane {

class TCustomCalculator;

// The display panel: one line of text left-aligned in its own font (a copy of the tape font) on the
// display colour, inside a lowered 2-pixel bevel (Ctl3D) or a single-line border. A click gives the
// owning calculator the focus.
class TCalcPanel final : public QWidget {
    Q_OBJECT

public:
    explicit TCalcPanel(TCustomCalculator& Owner);

    const std::string& Caption() const { return FCaption; }
    // Repaints only when the text differs.
    void SetCaption(std::string Value);
    const TFont& PanelFont() const { return FFont; }
    // Takes a copy of Value, colour included (the colour is the text colour).
    void SetPanelFont(const TFont& Value);
    TColor TextColor() const { return FFont.Color(); }
    void SetTextColor(TColor Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // Lowered bevel and no border when on; no bevel and a single-line border when off.
    bool Ctl3DStyle() const { return FCtl3DStyle; }
    void SetCtl3DStyle(bool Value);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    TCustomCalculator& FOwner;
    std::string FCaption;
    TFont FFont;
    TColor FColor = clWindow;
    bool FCtl3DStyle = true;
};

} // namespace numvane
