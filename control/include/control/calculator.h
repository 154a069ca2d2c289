// SPDX-License-Identifier: MIT
#pragma once

#include "control/colors.h"
#include "control/form_value.h"
#include "control/layout.h"
#include "control/property_table.h"
#include "core/buttons.h"
#include "core/calculator_host.h"
#include "core/color.h"
#include "core/options.h"
#include "platform/font.h"
#include "tape/tape_lines.h"

#include <QRegion>
#include <QString>
#include <QWidget>
#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QHelpEvent;
class QMenu;
class QPainter;

namespace numvane {

class TCalcPanel;
class TCalcTape;
class TCalculatorCore;
class TCalculatorMachine;
class TTapeListView;
struct TCalculatorProbe;

enum TBorderStyle : std::uint8_t { bsNone, bsSingle };

// The adding-machine control: 29 keys it draws itself, a display panel and a paper tape as child
// widgets, the press processing and engine it owns. Every keyboard, mouse, clipboard and window-text
// input ends in one ProcessButton.
//
// "The window" exists from the first show (or HandleNeeded): before it, layouts and presses do
// nothing, as when the control is loaded from a form description property by property.
//
// This header is the control's published face. Tests reach its internals through TCalculatorProbe
// (testing/calculator_probe.h), its one friend.
class TCustomCalculator : public QWidget, private TCalculatorHost {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    using TButtonPressedEvent = std::function<void(TCustomCalculator& Sender, TCalculatorButton Button)>;
    // May change Key or clear it (to 0) before the calculator reacts.
    using TKeyPressEvent = std::function<void(TCustomCalculator& Sender, char32_t& Key)>;
    // Key is the toolkit's key code; set it to 0 to stop the calculator's own key-down handling.
    using TKeyEvent = std::function<void(TCustomCalculator& Sender, int& Key, Qt::KeyboardModifiers Shift)>;
    using TMouseEvent = std::function<void(TCustomCalculator& Sender, Qt::MouseButton Button,
                                           Qt::KeyboardModifiers Shift, std::int32_t X, std::int32_t Y)>;

    explicit TCustomCalculator(QWidget* Parent = nullptr);
    // The pop-up variant: a top-level, frameless window with a one-pixel border.
    TCustomCalculator(QWidget* Parent, bool AsPopup);
    ~TCustomCalculator() override;
    TCustomCalculator(const TCustomCalculator&) = delete;
    TCustomCalculator& operator=(const TCustomCalculator&) = delete;

    // --- Lifecycle
    // The window exists (first shown, or HandleNeeded).
    bool HandleAllocated() const { return FWindowCreated; }
    // Creates the window now if it does not exist yet (runs the window-creation steps).
    void HandleNeeded();
    // While loading, setters store values as a form description arrives; colours and fonts then do not
    // touch each other, and Ctl3D does not re-create the window.
    void BeginLoading();
    void EndLoading();
    bool Loading() const { return FLoading; }

    // --- Published properties, typed
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    // A different value re-creates the window (clears the calculation, keeps the memory).
    void SetBorderStyle(TBorderStyle Value);
    bool Ctl3D() const { return FCtl3D; }
    // Outside loading and with a window: bsSingle re-creates the window; repaints in any case.
    void SetCtl3D(bool Value);
    bool ParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool Value) { FParentCtl3D = Value; }
    // The captions' font; changed member by member, it reports back (panel colours, layout, repaint).
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value) { FParentFont = Value; }
    // The tape's font, also the display panel's (see TapeFontChanged for the propagation rule).
    TFont& TapeFont() { return FTapeFont; }
    const TFont& TapeFont() const { return FTapeFont; }
    void SetTapeFont(const TFont& Value);
    TCalcColors& Colors() { return *FColors; }
    const TCalcColors& Colors() const { return *FColors; }
    std::int32_t Decimals() const;
    void SetDecimals(std::int32_t Value);
    std::int32_t MaxPaperCount() const;
    // A different value repaints only; rows show the new limit when next drawn.
    void SetMaxPaperCount(std::int32_t Value);
    std::int32_t TapeHeight() const;
    // Always stores, lays out and repaints, even for the same value.
    void SetTapeHeight(std::int32_t Value);
    TCalculatorOptions Options() const;
    void SetOptions(TCalculatorOptions Value);
    char TapeSeparatorChar() const;
    void SetTapeSeparatorChar(char Value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    std::int32_t Tag() const { return FTag; }
    void SetTag(std::int32_t Value) { FTag = Value; }
    std::int32_t HelpContext() const { return FHelpContext; }
    void SetHelpContext(std::int32_t Value) { FHelpContext = Value; }
    std::int32_t TabOrder() const { return FTabOrder; }
    void SetTabOrder(std::int32_t Value) { FTabOrder = Value; }
    // The platform's visibility, then the tape's list follows coShowTape.
    void setVisible(bool Visible) override;
    // Opens at the mouse on a right click over the calculator; nullptr for none. Not owned.
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* Menu) { FPopupMenu = Menu; }
    // The component name a form description gave "PopupMenu"; the loader resolves it to a menu.
    const std::string& PopupMenuName() const { return FPopupMenuName; }

    TButtonPressedEvent OnButtonPressed;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyDown;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    // Told what the user should hear of that has no place in the window (a clipboard that did not
    // answer), as one line; without a handler it goes to the toolkit's warnings.
    std::function<void(const QString& Message)> OnMessage;

    // --- Properties by name: one table in published order, values as a form description writes them
    // Sets one property; sub-properties dotted ("Font.Height", "Colors.Display"). Unknown for a name the
    // calculator does not publish, Refused with the reason in Error for a value it refuses; nothing changes then.
    TPropertyResult SetProperty(std::string_view Name, const TFormValue& Value, std::string& Error);
    // SetProperty from text: "2", "'Courier New'", "[coShowTape, coShowMemoryButtons]" (blanks around the name and
    // the value ignored). False with a message for an unknown name, unreadable text or a refused value.
    bool SetPropertyByName(std::string_view Name, std::string_view Value, std::string& Error);
    // The value as SetPropertyByName takes it; false with a message for an unknown name or an event.
    bool GetPropertyByName(std::string_view Name, std::string& Value, std::string& Error) const;
    // The published property names, in published order (sub-properties not listed).
    static TNameColumn<TCustomCalculator> PropertyNames();

    // --- Operations for the shell
    // One press, from any source.
    void ProcessButton(TCalculatorButton Button);
    // Clears engine, entry and display; the memory stays.
    void ClearCalculator();
    // The tape's lines, oldest first (read only; the tape's list is made if needed).
    const TTapeLines& TapeLines();
    // Every tape line followed by CR LF.
    std::string TapeText();
    // The machine behind the control: its core and tape (the shell keeps the tape with a journal).
    TCalculatorMachine& Machine() { return *FMachine; }
    // The tape line the pop-up menu was last opened over: the row under the mouse, or the selected row
    // when the keyboard opened it; -1 when there was none (blank space, the keys, no selection).
    std::int32_t PopupTapeLine() const { return FPopupTapeLine; }
    // Puts the display text, padding included, on the clipboard.
    void CopyDisplayText();
    // Resets and types the clipboard's acceptable characters; an empty clipboard changes nothing. A long
    // text is typed a slice at a time between turns of the event loop (see TypingPending).
    void PasteClipboardText();
    // The window text: the display's text.
    QString text() const;
    // A text other than the shown one resets the calculator and types every character unfiltered; a long
    // one a slice at a time, as a paste.
    void setText(const QString& Text);
    // A paste or window text is still being typed (or a paste waits for the clipboard's answer); keys,
    // clicks on keys, pastes and texts given meanwhile wait and follow, in their order, when it is done.
    // C, CE and Esc stop what is left of it, then act. The display shows how far it is, and the mouse
    // pointer over the calculator is busy.
    bool TypingPending() const;
    // Runs Input now, or, while a paste or window text is being typed, once it is done (after the input that
    // waits already).
    void RunAfterTyping(std::function<void()> Input);

    // The locale's decimal separator, read at construction; settable for another locale.
    void SetDecimalSeparator(char Value) { FDecimalSeparator = Value; }
    char DecimalSeparator() const override { return FDecimalSeparator; }

    // --- The keys as others see them (tooltips, screen readers)
    // The visible key at a point in widget coordinates, or cbtNone.
    TCalculatorButton KeyAt(QPoint WidgetPoint) const;
    // A key's rectangle in widget coordinates; empty for a hidden key or cbtNone.
    QRect KeyRect(TCalculatorButton Button) const;
    bool KeyVisible(TCalculatorButton Button) const;
    // False where a click presses nothing: MC and MR while the memory holds zero (they are drawn greyed).
    bool KeyEnabled(TCalculatorButton Button) const;
    // The keyboard keys that press Button, from the key maps ("Enter or =" for =, "Ctrl+M" for MS), as the
    // user's keyboard labels them (KeysShown).
    QString KeyToolTip(TCalculatorButton Button) const;
    // Asks for the pop-up menu as the Menu key and Shift+F10 do: it opens below the display.
    void PopupFromKeyboard();

    // --- Geometry
    // The client area inside the border the window parameters ask for.
    QRect ClientRect() const;
    // Moves and resizes; a height change at the top edge goes to the tape (never below 30).
    void SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight);
    // Places keys, panel and tape from the current size, options, fonts and tape height.
    void UpdateLayout();

protected:
    // Creation of the window: layout, reset, display colour.
    virtual void CreateWnd();
    // Applies the border and pop-up window parameters.
    virtual void CreateParams();
    // Draws the control: button-face background, the panel styled from Ctl3D, every visible key.
    virtual void Paint(QPainter& Painter);

    bool event(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    friend struct TCalculatorProbe;

    // --- TCalculatorHost: what press processing asks of the control
    bool HasWindow() const override { return FWindowCreated; }
    bool Focused() const override;
    bool PrimaryMouseButtonDown() const override;
    void InvalidateKey(TCalculatorButton Button) override;
    void RepaintNow() override;
    void Beep() noexcept override;
    bool DisplayHasWindow() const override { return FWindowCreated; }
    void DisplayChanged(const TDisplayText& Display) override;
    void MemoryChanged() override;
    // Tells a screen reader when MC and MR turned on or off since it was last told.
    void MemoryKeysMayHaveChanged();

    void Construct();
    // Width of one display character in pixels (at least 1).
    std::int32_t DisplayCharWidth() const;
    TCalculatorCore& Core();
    const TCalculatorCore& Core() const;
    TCalcTape& Tape();
    const TCalcTape& Tape() const;
    // Re-creates the window: parameters again, then CreateWnd.
    void RecreateWnd();
    void ColorsChanged();
    // The captions' font changed.
    void FontChanged();
    // The tape font changed (before or after the list exists).
    void TapeFontChanged();
    // The display panel takes a copy of the tape font.
    void DisplayFontChanged();
    // A typed character: OnKeyPress, then the character map.
    void KeyPress(char32_t Key);
    // The tape and menu keys (Page Up, Page Down, Ctrl+Home, Ctrl+End, Shift+F10); false for any other key.
    // They never press a key.
    bool ReachKey(int Key, Qt::KeyboardModifiers Modifiers);
    // Shows the keyboard keys of the key under the pointer; false off the keys (the widget's own tooltip then).
    bool ShowKeyToolTip(const QHelpEvent& Event);
    // Where a menu opened from the keyboard appears: below the display, in global coordinates.
    QPoint KeyboardMenuPoint() const;
    // Types the next slice of a paste or window text and paints what it changed; then the next slice after
    // a turn of the event loop, or, when all is typed, the input that waited.
    void TypeNextSlice();
    // Paints what the typing of a slice changed (held back while it was typed): keys, display, tape.
    void ShowTypedSlice();
    // Input given while a paste or window text is typed runs once it is done; false when nothing is being
    // typed (run it now).
    bool WaitForTyping(std::function<void()> Input);
    // Input given now would come before a paste's remaining keys (or before input already waiting).
    bool InputWaits() const;
    void RunWaitingInput();
    // A key that stops a paste or window text being typed (C, CE, Esc): what is left is dropped, the
    // input waiting for it runs, and then Input. False when nothing was being typed.
    bool StopTypingFor(TCalculatorButton Button, std::function<void()> Input);
    // The clipboard answered the paste's request.
    void ClipboardAnswered(std::uint64_t Request, bool Answered, std::string Text);
    // Cell rectangle in widget coordinates.
    QRect CellRect(TCalculatorButton Button) const;
    // Whole-control repaint request.
    void Invalidate();
    // The cell hit by a client point: the first visible one containing it, else cbtNone.
    TCalculatorButton ButtonAt(QPoint ClientPoint) const;
    void AddPending(const QRegion& Region);

    bool FPopup = false;
    bool FWindowCreated = false;
    bool FLoading = false;
    bool FInBounds = false;
    bool FFontChanging = false;
    TBorderStyle FBorderStyle = bsNone;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
    bool FParentFont = true;
    bool FTabStop = true;
    std::int32_t FTag = 0;
    std::int32_t FHelpContext = 0;
    std::int32_t FTabOrder = -1;
    char FDecimalSeparator = '.';
    TFont FFont;
    TFont FTapeFont;
    QMenu* FPopupMenu = nullptr;
    std::string FPopupMenuName;
    std::int32_t FPopupTapeLine = -1;
    // Platform properties kept as given and read back as set (the shell arranges the control itself).
    std::vector<std::pair<std::string_view, TFormValue>> FStoredProperties;
    // The table of properties by name (calculator_properties.cpp): a member, so that its rows reach the fields
    // behind the fonts, the colours and the platform properties.
    struct TProperties;
    TCalcButtonCells FCells{};
    bool FFlatBorder = false;
    bool FClientEdge = false;
    std::int32_t FBorderWidth = 0;
    // What was asked to be repainted and is not painted yet (RepaintNow paints it at once).
    QRegion FPending;
    // Set while a paste or a window text is typed: each key's pressed and released look would be
    // painted and undone within the same call, so the keys are painted once, by the event loop.
    bool FTypingBatch = false;
    // Keys pressed while a paste or window text is typed, to be painted after the slice; and whether the
    // display changed meanwhile.
    std::bitset<ButtonCount> FTypedKeys;
    bool FDisplayTyped = false;
    // Input that waits for a paste or window text to be typed, oldest first.
    std::deque<std::function<void()>> FWaitingInput;
    bool FRunningWaitingInput = false;
    // Stop keys waiting among that input: a paste started by the input before them is stopped too.
    std::int32_t FStopsWaiting = 0;
    // The clipboard is being asked now (an answer given at once comes inside the asking).
    bool FAskingClipboard = false;
    // Whether MC and MR were last known to press something (the memory held a value).
    bool FMemoryKeysEnabled = false;

    // Owned; released: the machine (its tape, then its core with the engine), the colours, then the Qt
    // children (panel, list).
    TCalcPanel* FPanel = nullptr;
    TTapeListView* FListView = nullptr;
    std::unique_ptr<TCalcColors> FColors;
    std::unique_ptr<TCalculatorMachine> FMachine;

    // Full layouts run, whole-control repaint requests, window creations, beeps (read by the tests).
    std::int32_t FLayoutCount = 0;
    std::int32_t FRepaintCount = 0;
    std::int32_t FWindowCreateCount = 0;
    std::int32_t FBeepCount = 0;
};

// The published face of the control; adds nothing.
class TCalculator final : public TCustomCalculator {
    Q_OBJECT

public:
    using TCustomCalculator::TCustomCalculator;
};

} // namespace numvane
