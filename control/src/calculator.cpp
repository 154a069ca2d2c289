// SPDX-License-Identifier: MIT
// The control's lifecycle: creation in its fixed order, the window and its parameters, geometry and the
// services press processing asks of its host.
#include "control/calculator.h"

#include "calc_panel.h"
#include "calculator_accessible.h"
#include "control/layout.h"
#include "control/tape_list_view.h"
#include "core/calculator_core.h"
#include "core/number_text.h"
#include "machine/calculator_machine.h"
#include "machine/clipboard.h"
#include "machine/locale_separator.h"
#include "platform/beep.h"
#include "platform/clipboard.h"
#include "platform/input_state.h"
#include "platform/text_metrics.h"
#include "tape/tape.h"

#include <QCoreApplication>
#include <QShowEvent>
#include <QTimer>
#include <optional>

namespace numvane {

namespace {

// The system clipboard as the machine uses it.
class TSystemClipboard final : public TClipboard {
public:
    std::string Text() const override { return ClipboardText(); }
    void SetText(std::string_view Text) override { SetClipboardText(Text); }
};

TClipboard& SystemClipboard() {
    static TSystemClipboard Clipboard;
    return Clipboard;
}

} // namespace

TCustomCalculator::TCustomCalculator(QWidget* Parent) : QWidget(Parent) {
    Construct();
}

TCustomCalculator::TCustomCalculator(QWidget* Parent, bool AsPopup) : QWidget(Parent), FPopup(AsPopup) {
    Construct();
}

void TCustomCalculator::Construct() {
    // A pop-up stands alone on the desktop; the border it asks for is painted by the control.
    if (FPopup) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    }
    // Costs nothing until an assistive technology asks for the calculator.
    InstallCalculatorAccessibility();
    // Paint covers every pixel, so nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Captions such as "+M" and "1/x", the display's padding and the tape's columns read left to right in
    // every language; the panel, the list and its scroll bar take the direction from here.
    setLayoutDirection(Qt::LeftToRight);
    FTabStop = true;
    resize(200, height());
    // FFont starts as "MS Sans Serif", 8 points, regular.
    FFont.OnChange = [this](TFont&) { FontChanged(); };

    FPanel = new TCalcPanel(*this);
    TFont PanelFont;
    PanelFont.SetName("Courier New");
    PanelFont.SetSize(10);
    FPanel->SetPanelFont(PanelFont);
    FPanel->SetColor(clWindow);
    FPanel->SetCtl3DStyle(FCtl3D);
    FPanel->SetCaption("0 ");

    FBorderStyle = bsNone;
    resize(width(), 140);

    FColors = std::make_unique<TCalcColors>();
    FColors->OnChange = [this](TCalcColors&) { ColorsChanged(); };

    // Core and tape with their defaults, wired in their order; the tape makes its list on first need.
    // The host is a private base: the conversion has to be made here, not inside make_unique.
    TCalculatorHost& Host = *this;
    FMachine = std::make_unique<TCalculatorMachine>(Host, SystemClipboard(), [this]() -> TTapeView* {
        FListView = new TTapeListView(*this, Tape());
        FListView->SetCtl3DStyle(FCtl3D);
        // From now on the list's font carries the display panel's binding (see TapeFontChanged).
        FListView->SetListFont(FTapeFont);
        FListView->OnListFontChange = [this] { DisplayFontChanged(); };
        FListView->SetHeld(FTypingBatch);
        return FListView;
    });
    Core().SetOnButtonPressed([this](TCalculatorButton Button) {
        MemoryKeysMayHaveChanged();
        if (OnButtonPressed) {
            OnButtonPressed(*this, Button);
        }
    });
    // Pasted and window-text characters pass the user's key handler as typed ones do.
    FMachine->SetOnKeyPress([this](char32_t& Key) {
        if (OnKeyPress) {
            OnKeyPress(*this, Key);
        }
    });
    FMachine->SetOnTypingBatch([this](bool Typing) {
        if (!Typing) {
            ShowTypedSlice();
        }
        FTypingBatch = Typing;
        if (FListView != nullptr) {
            FListView->SetHeld(Typing);
        }
        // The pointer tells that a paste is being typed, the display how far (ShowTypedSlice).
        if (Typing) {
            setCursor(Qt::BusyCursor);
        } else {
            unsetCursor();
            FPanel->SetProgress(-1);
        }
    });
    // The clipboard is asked without waiting for the program that owns it: the window goes on meanwhile.
    FMachine->SetClipboardAsker([this](std::uint64_t Request) {
        FAskingClipboard = true;
        RequestClipboardText(this, [this, Request](TClipboardAnswer Answer) {
            ClipboardAnswered(Request, Answer.Answered, std::move(Answer.Text));
        });
        FAskingClipboard = false;
    });
    // A long paste or window text is typed in slices with the event loop turning between them: the
    // window repaints and stays responsive.
    FMachine->SetTypingScheduler([this] {
        ShowTypedSlice();
        QTimer::singleShot(0, this, [this] { TypeNextSlice(); });
    });

    SetTapeHeight(height() / 3);

    FTapeFont.OnChange = [this](TFont&) { TapeFontChanged(); };
    FTapeFont.SetName("Courier New");
    FTapeFont.SetSize(10);
    FTapeFont.SetStyle({});

    Tape().SetVisible(Tape().ShowTape());

    // The source numvane-tape reads too, so that both programs agree on the separator.
    FDecimalSeparator = LocaleDecimalSeparator().Separator;
}

TCustomCalculator::~TCustomCalculator() {
    if (FListView != nullptr) {
        FListView->DetachTape();
        FListView->OnListFontChange = nullptr;
    }
    FMachine.reset();
    FColors.reset();
    FFont.OnChange = nullptr;
    FTapeFont.OnChange = nullptr;
    // QWidget's destructor then frees the panel and the tape's list.
}

TCalculatorCore& TCustomCalculator::Core() {
    return FMachine->Core();
}

const TCalculatorCore& TCustomCalculator::Core() const {
    return FMachine->Core();
}

TCalcTape& TCustomCalculator::Tape() {
    return FMachine->Tape();
}

const TCalcTape& TCustomCalculator::Tape() const {
    return FMachine->Tape();
}

const TTapeLines& TCustomCalculator::TapeLines() {
    return Tape().Lines();
}

std::string TCustomCalculator::TapeText() {
    return Tape().Text();
}

void TCustomCalculator::HandleNeeded() {
    if (!FWindowCreated) {
        CreateParams();
        CreateWnd();
    }
}

void TCustomCalculator::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    HandleNeeded();
}

void TCustomCalculator::setVisible(bool Visible) {
    QWidget::setVisible(Visible);
    if (FMachine) {
        Tape().SetVisible(Tape().ShowTape());
    }
}

void TCustomCalculator::CreateParams() {
    const bool Single = FBorderStyle == bsSingle;
    // A pop-up always has the flat border; bsSingle adds it to a child. Where new-style controls are
    // drawn (always here), Ctl3D or a pop-up with bsSingle turns it into a sunken client edge, which a
    // pop-up gets besides its flat border.
    bool Flat = Single || FPopup;
    const bool ClientEdge = (FCtl3D || FPopup) && Single;
    if (ClientEdge && !FPopup) {
        Flat = false;
    }
    const std::int32_t Border = (Flat ? 1 : 0) + (ClientEdge ? 2 : 0);
    if (Flat != FFlatBorder || ClientEdge != FClientEdge || Border != FBorderWidth) {
        FFlatBorder = Flat;
        FClientEdge = ClientEdge;
        FBorderWidth = Border;
        update();
    }
}

void TCustomCalculator::CreateWnd() {
    FWindowCreated = true;
    ++FWindowCreateCount;
    UpdateLayout();
    ClearCalculator();
    FPanel->SetColor(FColors->Display());
}

void TCustomCalculator::RecreateWnd() {
    CreateParams();
    if (FWindowCreated) {
        CreateWnd();
        Invalidate();
    }
}

void TCustomCalculator::BeginLoading() {
    FLoading = true;
}

void TCustomCalculator::EndLoading() {
    FLoading = false;
}

QRect TCustomCalculator::ClientRect() const {
    return rect().adjusted(FBorderWidth, FBorderWidth, -FBorderWidth, -FBorderWidth);
}

QRect TCustomCalculator::CellRect(TCalculatorButton Button) const {
    const TRect& P = FCells[Button].Position;
    if (P.Right <= P.Left || P.Bottom <= P.Top) {
        return {};
    }
    return QRect(P.Left + FBorderWidth, P.Top + FBorderWidth, P.Right - P.Left, P.Bottom - P.Top);
}

TCalculatorButton TCustomCalculator::ButtonAt(QPoint ClientPoint) const {
    const TPoint P{ClientPoint.x(), ClientPoint.y()};
    for (int B = cbtClearTape; B < ButtonCount; ++B) {
        const TCalcButtonCell& Cell = FCells[static_cast<std::size_t>(B)];
        if (Cell.Visible && Cell.Position.Contains(P)) {
            return static_cast<TCalculatorButton>(B);
        }
    }
    return cbtNone;
}

void TCustomCalculator::AddPending(const QRegion& Region) {
    FPending += Region;
    update(Region);
}

void TCustomCalculator::Invalidate() {
    ++FRepaintCount;
    // The panel and the tape's list paint themselves; leaving them out keeps a repaint of the keys from
    // redrawing a screen of tape rows.
    AddPending(QRegion(rect()) - childrenRegion());
}

std::int32_t TCustomCalculator::DisplayCharWidth() const {
    if (FPanel == nullptr) {
        return DisplayCharWidthWithoutPanel;
    }
    return ::numvane::DisplayCharWidth(TextExtent(FPanel->PanelFont(), DisplayCharSample).Width);
}

void TCustomCalculator::UpdateLayout() {
    if (!FWindowCreated) {
        return;
    }
    ++FLayoutCount;
    const QRect Client = ClientRect();
    TLayoutInput In;
    In.OuterWidth = width();
    In.ClientWidth = Client.width();
    In.ClientHeight = Client.height();
    In.Options = Core().Options();
    In.Ctl3D = FCtl3D;
    In.TapeHeight = Tape().Height();
    In.FontLineHeight = LineHeight(FFont);
    In.SystemFontLineHeight = SystemFontLineHeight();
    In.BorderHeight = ThinBorderHeight();
    In.NewStyleControls = true;
    In.DisplayCharWidth = DisplayCharWidth();
    In.DecimalSeparator = FDecimalSeparator;
    TLayoutResult R = ComputeLayout(In, FCells);

    const QPoint Origin = Client.topLeft();
    if (R.TapeVisible) {
        Tape().SetVisible(true);
        Tape().SetBounds(R.TapeBounds.Left, R.TapeBounds.Top, R.TapeBounds.Width(), R.TapeBounds.Height());
    } else {
        Tape().SetVisible(false);
    }
    FPanel->setGeometry(QRect(Origin.x() + R.PanelBounds.Left, Origin.y() + R.PanelBounds.Top, R.PanelBounds.Width(),
                              R.PanelBounds.Height()));
    FCells = std::move(R.Cells);
    Tape().SetLineWidth(R.FLineWidth);
    Tape().PrepareLines();
    if (DisplayHasWindow()) {
        Tape().Reformat();
    }
}

void TCustomCalculator::SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight) {
    if (const auto NewTapeHeight =
            TapeHeightAfterResize(TapeHeight(), Core().Options().Contains(coShowTape), y(), height(), ATop, AHeight)) {
        SetTapeHeight(*NewTapeHeight);
    }
    FInBounds = true;
    setGeometry(ALeft, ATop, AWidth, AHeight);
    FInBounds = false;
    UpdateLayout();
}

void TCustomCalculator::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    // A resize from outside SetBounds (a parent's layout, the window system) still lays out.
    if (!FInBounds) {
        UpdateLayout();
    }
}

void TCustomCalculator::ProcessButton(TCalculatorButton Button) {
    Core().ProcessButton(Button);
}

void TCustomCalculator::ClearCalculator() {
    Core().ClearCalculator();
}

// --- TCalculatorHost

bool TCustomCalculator::Focused() const {
    return hasFocus();
}

bool TCustomCalculator::PrimaryMouseButtonDown() const {
    return ::numvane::PrimaryMouseButtonDown();
}

void TCustomCalculator::InvalidateKey(TCalculatorButton Button) {
    if (FTypingBatch) {
        FTypedKeys.set(Button);
        return;
    }
    const QRect R = CellRect(Button);
    if (!R.isEmpty()) {
        AddPending(R);
    }
}

void TCustomCalculator::RepaintNow() {
    if (FTypingBatch) {
        return;
    }
    if (!FPending.isEmpty()) {
        const QRegion Region = FPending;
        FPending = QRegion();
        repaint(Region);
    }
}

bool TCustomCalculator::TypingPending() const {
    return FMachine->TypingPending();
}

void TCustomCalculator::TypeNextSlice() {
    const bool More = FMachine->TypeSlice();
    ShowTypedSlice();
    if (More) {
        QTimer::singleShot(0, this, [this] { TypeNextSlice(); });
    } else {
        RunWaitingInput();
    }
}

void TCustomCalculator::ClipboardAnswered(std::uint64_t Request, bool Answered, std::string Text) {
    // A paste stopped meanwhile (Esc) has nobody left to tell.
    if (!Answered && FMachine->AwaitingClipboard()) {
        const QString Message =
            QCoreApplication::translate("numvane::TCustomCalculator",
                                        "the clipboard did not answer within %1 seconds; nothing was pasted")
                .arg(ClipboardTimeoutMs / 1000);
        if (OnMessage) {
            OnMessage(Message);
        } else {
            qWarning("%s", qUtf8Printable(Message));
        }
    }
    FMachine->ClipboardAnswered(Request, Answered ? std::optional<std::string>(std::move(Text)) : std::nullopt);
    // An answer given at once comes inside the paste, which goes on by itself.
    if (!FAskingClipboard && !FMachine->TypingPending()) {
        RunWaitingInput();
    }
}

bool TCustomCalculator::StopTypingFor(TCalculatorButton Button, std::function<void()> Input) {
    if ((Button != cbtClearAll && Button != cbtClearEntry) || !FMachine->TypingPending()) {
        return false;
    }
    FMachine->StopTyping();
    ++FStopsWaiting;
    FWaitingInput.emplace_back([this, Input = std::move(Input)] {
        --FStopsWaiting;
        Input();
    });
    RunWaitingInput();
    return true;
}

void TCustomCalculator::ShowTypedSlice() {
    if (FTypingBatch && FMachine->TypingSize() > 0) {
        FPanel->SetProgress(static_cast<double>(FMachine->TypedCount()) / static_cast<double>(FMachine->TypingSize()));
    }
    // Painted once the event loop turns; per press these would cost more than the presses themselves.
    for (std::size_t Key = 0; Key < FTypedKeys.size(); ++Key) {
        if (FTypedKeys.test(Key)) {
            const QRect R = CellRect(static_cast<TCalculatorButton>(Key));
            if (!R.isEmpty()) {
                FPending += R;
            }
        }
    }
    FTypedKeys.reset();
    if (!FPending.isEmpty()) {
        update(FPending);
        FPending = QRegion();
    }
    if (FDisplayTyped) {
        FDisplayTyped = false;
        FPanel->Changed();
    }
    if (FListView != nullptr) {
        FListView->Flush();
    }
}

void TCustomCalculator::RunAfterTyping(std::function<void()> Input) {
    if (InputWaits()) {
        FWaitingInput.push_back(std::move(Input));
    } else {
        Input();
    }
}

bool TCustomCalculator::InputWaits() const {
    // Input run from the queue goes ahead of what still waits behind it.
    return FMachine->TypingPending() || (!FWaitingInput.empty() && !FRunningWaitingInput);
}

bool TCustomCalculator::WaitForTyping(std::function<void()> Input) {
    if (!InputWaits()) {
        return false;
    }
    FWaitingInput.push_back(std::move(Input));
    return true;
}

void TCustomCalculator::RunWaitingInput() {
    // An input may start another paste: the rest waits for that one in turn.
    while (!FWaitingInput.empty() && !FMachine->TypingPending()) {
        const std::function<void()> Input = std::move(FWaitingInput.front());
        FWaitingInput.pop_front();
        // Input goes through the machine, which lets no exception out.
        FRunningWaitingInput = true;
        Input();
        FRunningWaitingInput = false;
        // A paste that waited before a stop key is stopped by it as well.
        if (FStopsWaiting > 0) {
            FMachine->StopTyping();
        }
    }
}

void TCustomCalculator::Beep() noexcept {
    ++FBeepCount;
    ::numvane::Beep();
}

void TCustomCalculator::DisplayChanged(const TDisplayText& Display) {
    if (FTypingBatch) {
        FPanel->SetDisplay(&Display, false);
        FDisplayTyped = true;
        return;
    }
    FPanel->SetDisplay(&Display);
}

void TCustomCalculator::MemoryChanged() {
    UpdateLayout();
    Invalidate();
    MemoryKeysMayHaveChanged();
}

void TCustomCalculator::MemoryKeysMayHaveChanged() {
    // MC, M+ and M- change the memory without the memory-change notification (only MS sends it), yet they
    // may grey MC and MR or bring them back.
    const bool Enabled = Core().Engine().MemoryValue() != 0;
    if (Enabled != FMemoryKeysEnabled) {
        FMemoryKeysEnabled = Enabled;
        if (AccessibilityActive()) {
            AccessibleKeysChanged(*this);
        }
    }
}

} // namespace numvane
