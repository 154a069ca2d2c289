#include "machine/calculator_machine.h"

#include "core/color.h"

#include <utility>

namespace numvane {

// Marks a paste or a window text for as long as it lives, also when a press throws.
class TCalculatorMachine::TTypingRun {
public:
    explicit TTypingRun(TCalculatorMachine& Machine) : FMachine(Machine) {
        if (FMachine.FTypingDepth++ == 0 && FMachine.FOnTypingBatch) {
            FMachine.FOnTypingBatch(true);
        }
    }
    ~TTypingRun() {
        if (--FMachine.FTypingDepth == 0 && FMachine.FOnTypingBatch) {
            FMachine.FOnTypingBatch(false);
        }
    }
    TTypingRun(const TTypingRun&) = delete;
    TTypingRun& operator=(const TTypingRun&) = delete;

private:
    TCalculatorMachine& FMachine;
};

TCalculatorMachine::TCalculatorMachine(TCalculatorHost& Host, TClipboard& Clipboard,
                                       TCalcTape::TViewFactory ViewFactory)
    : FHost(Host), FClipboard(Clipboard), FCore(Host), FTape(FCore, OperatorWidth) {
    FCore.SetTapeSeparatorChar(DefaultTapeSeparatorChar);
    FCore.SetOptions(DefaultCalculatorOptions);
    // Before anything can make the list: a list made without the factory stays headless.
    FTape.SetViewFactory(std::move(ViewFactory));
    FCore.SetTape(&FTape);
    FTape.SetShowTape(FCore.Options().Contains(coShowTape));
    FTape.SetColor(clWindow);
    FTape.SetMaxPaperCount(TCalcTape::DefaultMaxPaperCount);
    FCore.SetDecimals(DefaultDecimals);
}

TCalculatorMachine::~TCalculatorMachine() {
    FCore.SetTape(nullptr);
}

void TCalculatorMachine::SetOptions(TCalculatorOptions Value) {
    FCore.SetOptions(Value);
    FTape.SetShowTape(Value.Contains(coShowTape));
}

void TCalculatorMachine::StartHeadless(std::int32_t LineWidth) {
    FTape.SetVisible(FTape.ShowTape());
    FTape.SetLineWidth(LineWidth);
    FTape.PrepareLines();
    FTape.Reformat();
    FCore.ClearCalculator();
}

bool TCalculatorMachine::KeyDown(TVirtualKey Key, TKeyModifiers Modifiers, TKeyStage Stage) {
    const TCalculatorButton Button = VirtualKeyButton(Key, Modifiers, Stage);
    if (Button == cbtNone) {
        return false;
    }
    FCore.ProcessButton(Button);
    return true;
}

void TCalculatorMachine::Type(char32_t Character) {
    if (FOnKeyPress) {
        FOnKeyPress(Character);
    }
    if (Character == 0) {
        return;
    }
    const TKeyAction Action = CharacterAction(Character, FHost.DecimalSeparator());
    switch (Action.Kind) {
    case TKeyActionKind::Press:
        FCore.ProcessButton(Action.Button);
        break;
    case TKeyActionKind::Copy:
        CopyDisplayText();
        break;
    case TKeyActionKind::Paste:
        Paste();
        break;
    case TKeyActionKind::Nothing:
        break;
    }
}

void TCalculatorMachine::CopyDisplayText() {
    FClipboard.SetText(DisplayText());
}

void TCalculatorMachine::Paste() {
    const std::string Text = FClipboard.Text();
    if (Text.empty()) {
        return;
    }
    const TTypingRun Run(*this);
    FCore.ClearCalculator();
    for (const char Ch : FilterPasteText(Text, FHost.DecimalSeparator())) {
        Type(static_cast<unsigned char>(Ch));
    }
}

void TCalculatorMachine::SetText(std::u32string_view Text) {
    const TTypingRun Run(*this);
    FCore.ClearCalculator();
    for (const char32_t Character : Text) {
        if (Character == 0) {
            break;
        }
        Type(Character);
    }
}

std::string TCalculatorMachine::DisplayText() const {
    return FHost.DisplayHasWindow() ? FCore.Display().ToString() : std::string();
}

} // namespace numvane
