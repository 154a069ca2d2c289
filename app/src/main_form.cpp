// SPDX-License-Identifier: MIT
#include "app/main_form.h"

#include "app/caption_strip.h"
#include "app/complain.h"
#include "app/kept_tape.h"
#include "app/keyboard_keys_window.h"
#include "app/settings.h"
#include "app/texts.h"
#include "app/user_settings.h"
#include "app_accessible.h"
#include "control/calculator.h"
#include "control/layout.h"
#include "machine/calculator_machine.h"
#include "machine/locale_separator.h"
#include "machine/tape_export.h"
#include "platform/clipboard.h"
#include "platform/open_url.h"
#include "platform/system_colors.h"
#include "platform/window_activation.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <optional>

namespace numvane {

// Only accessibility is set up here. The form's objects and handlers come later from LoadForm.
TF1::TF1(QWidget* Parent) : TFormHost(Parent) {
    InstallAppAccessibility();
}

extern const std::string_view EmbeddedMainFormDescription;

std::string MainFormDescription() {
    return std::string(EmbeddedMainFormDescription);
}

// LoadForm fills the form from the description under the class name TF1. On failure Error holds
// the reason, and the half-loaded form is freed when the unique_ptr goes out of scope.
std::unique_ptr<TF1> LoadMainForm(std::string_view Description, std::string& Error) {
    auto Form = std::make_unique<TF1>();
    if (!LoadForm(Description, "TF1", *Form, Error)) {
        return nullptr;
    }
    return Form;
}

TF1::~TF1() {
    // The kept tape follows the calculator's machine: it goes before the calculator does.
    delete FKeptTape;
}

// Each accessor finds an object by name and casts it. The result is nullptr when the description
// has no such object or it is of another class, which is why every caller checks it.
TCalculator* TF1::Calculator1() const {
    return qobject_cast<TCalculator*>(FindObject("Calculator1"));
}
TMemo* TF1::Memo1() const {
    return qobject_cast<TMemo*>(FindObject("Memo1"));
}
TPopupMenu* TF1::PopupMenu1() const {
    return qobject_cast<TPopupMenu*>(FindObject("PopupMenu1"));
}
TRunOnce* TF1::RunOnce1() const {
    return qobject_cast<TRunOnce*>(FindObject("RunOnce1"));
}
TCaptionStrip* TF1::CaptionStrip1() const {
    return qobject_cast<TCaptionStrip*>(FindObject("CaptionStrip1"));
}
TImage* TF1::Image1() const {
    return qobject_cast<TImage*>(FindObject("Image1"));
}
TImage* TF1::Image2() const {
    return qobject_cast<TImage*>(FindObject("Image2"));
}

void TF1::CopyTape1Click(QObject*) {
    TCalculator* Calculator = Calculator1();
    if (Calculator == nullptr) {
        return;
    }
    const std::string Text = Calculator->TapeText();
    // The memo carries the text as the form always did; the clipboard gets it directly, since a text box
    // would turn each CR LF into its own paragraph break on the way out.
    if (TMemo* Memo = Memo1()) {
        // The memo is also left with all its text selected.
        Memo->SetText(QString::fromStdString(Text));
        Memo->SelectAll();
    }
    SetClipboardText(Text);
}

void TF1::CopyNumber1Click(QObject*) {
    TCalculator* Calculator = Calculator1();
    // FMenuLine is set when the popup menu opens. Its index is checked again against the current
    // tape, because the tape may have changed since then.
    if (Calculator == nullptr || FMenuLine < 0) {
        return;
    }
    const TTapeLines& Lines = Calculator->TapeLines();
    const auto Index = static_cast<std::size_t>(FMenuLine);
    if (Index < Lines.size() && Lines.Kind(Index) != TTapeLineKind::Blank) {
        SetClipboardText(ExportFieldsOf(Lines.Kind(Index), Lines[Index]).Amount);
    }
}

void TF1::KeepTape1Click(QObject*) {
    TMenuItem* Item = MenuItem("KeepTape1");
    if (Item == nullptr || FKeptTape == nullptr) {
        return;
    }
    // By the time this runs the item has already toggled, so Keep is the state the user now wants.
    const bool Keep = Item->isChecked();
    if (!Keep && !MayStopKeeping()) {
        // Refusing to stop puts the check back, and neither the journal nor the setting changes.
        Item->setChecked(true);
        return;
    }
    // Without the lock only the wish is saved and no journal is started. Start(false) is not asked
    // to restore anything.
    if (Keep && FMayKeepTape) {
        for (const QString& Message : FKeptTape->Start(false)) {
            Complain(Message);
        }
    } else if (!Keep) {
        const QString Problem = FKeptTape->Stop();
        if (!Problem.isEmpty()) {
            Complain(Problem);
        }
    }
    // The setting is written whether or not starting or stopping worked, so the wish is remembered
    // even when the tape cannot be kept.
    if (FSettings != nullptr && !FSettings->SetKeepTape(Keep)) {
        Complain(FSettings->WriteError());
    }
    ShowKeepTapeState();
}

// Returns true when the journal may be discarded. Having nothing to lose counts as a yes.
bool TF1::MayStopKeeping() {
    TCalculator* Calculator = Calculator1();
    if (FKeptTape == nullptr || !FKeptTape->Started() || Calculator == nullptr) {
        return true;
    }
    // Only printed lines are worth a question: a kept tape of blank paper is lost without loss.
    const TTapeLines& Lines = Calculator->TapeLines();
    bool Printed = false;
    // The loop ends at the first line that is not blank.
    for (std::size_t Index = 0; Index < Lines.size() && !Printed; ++Index) {
        Printed = Lines.Kind(Index) != TTapeLineKind::Blank;
    }
    if (!Printed) {
        return true;
    }
    if (AskStopKeeping) {
        // A hook that is set replaces the dialog and gives the answer directly.
        return AskStopKeeping();
    }
    QMessageBox Box(QMessageBox::Question, tr(texts::StopKeepingTitle), tr(texts::StopKeepingQuestion),
                    QMessageBox::NoButton, this);
    Box.setInformativeText(tr(texts::StopKeepingDetail));
    QPushButton* Delete = Box.addButton(tr(texts::StopKeepingDelete), QMessageBox::DestructiveRole);
    QPushButton* KeepOn = Box.addButton(tr(texts::StopKeepingKeep), QMessageBox::RejectRole);
    // The safe answer is the one Enter and Esc give.
    Box.setDefaultButton(KeepOn);
    Box.setEscapeButton(KeepOn);
    Box.exec();
    // Closing the box any other way counts as keeping; only Delete returns true.
    return Box.clickedButton() == Delete;
}

void TF1::ItemCount1Click(QObject*) {
    TMenuItem* Item = MenuItem("ItemCount1");
    TCalculator* Calculator = Calculator1();
    if (Item == nullptr || Calculator == nullptr) {
        return;
    }
    TCalculatorOptions Options = Calculator->Options();
    // The item's new check state decides the option, and the option is written back through
    // SetOptions.
    if (Item->isChecked()) {
        Options.Include(coShowItemCount);
    } else {
        Options.Exclude(coShowItemCount);
    }
    Calculator->SetOptions(Options);
    if (FSettings != nullptr && !FSettings->SetShowItemCount(Item->isChecked())) {
        Complain(FSettings->WriteError());
    }
    ShowRememberedState();
}

TMenuItem* TF1::MenuItem(std::string_view Name) const {
    return qobject_cast<TMenuItem*>(FindObject(Name));
}

void TF1::Loaded() {
    if (TMenuItem* Item = MenuItem("ItemCount1"); Item != nullptr && Calculator1() != nullptr) {
        // The check box starts from the option that the loaded calculator carries.
        Item->SetChecked(Calculator1()->Options().Contains(coShowItemCount));
    }
    if (TCalculator* Calculator = Calculator1()) {
        Calculator->OnMessage = [](const QString& Message) { Complain(Message); };
    }
    ShowKeepTapeState();
    TPopupMenu* Menu = PopupMenu1();
    if (Menu == nullptr) {
        return;
    }
    // An item with a key works while the menu is closed too.
    for (TMenuItem* Item : Menu->findChildren<TMenuItem*>()) {
        if (!Item->shortcut().isEmpty()) {
            // Adding the item to the form as well keeps its shortcut live outside the menu.
            addAction(Item);
        }
    }
    // The tape line under the pointer is fixed when the menu opens, and Copy Number is enabled
    // only on an entry or total line with an amount.
    connect(Menu, &QMenu::aboutToShow, this, [this] {
        TCalculator* Calculator = Calculator1();
        FMenuLine = Calculator != nullptr ? Calculator->PopupTapeLine() : -1;
        bool HasNumber = false;
        if (Calculator != nullptr && FMenuLine >= 0) {
            const TTapeLines& Lines = Calculator->TapeLines();
            const auto Index = static_cast<std::size_t>(FMenuLine);
            if (Index < Lines.size() && Lines.Kind(Index) != TTapeLineKind::Blank) {
                const TExportFields Fields = ExportFieldsOf(Lines.Kind(Index), Lines[Index]);
                HasNumber = (Fields.Kind == "entry" || Fields.Kind == "total") && !Fields.Amount.empty();
            }
        }
        if (TMenuItem* Item = MenuItem("CopyNumber1")) {
            Item->setEnabled(HasNumber);
        }
    });
}

void TF1::UseUserSettings(std::unique_ptr<TUserSettings> Settings, bool MayKeepTape, const QString& DataFolder,
                          QStringList& Messages) {
    FSettings = std::move(Settings);
    FMayKeepTape = MayKeepTape;
    ShowAppearanceState();
    TCalculator* Calculator = Calculator1();
    if (Calculator == nullptr || FSettings == nullptr) {
        return;
    }
    // A nullopt leaves the option as the form description set it.
    if (const std::optional<bool> ShowCount = FSettings->ShowItemCount()) {
        TCalculatorOptions Options = Calculator->Options();
        if (*ShowCount) {
            Options.Include(coShowItemCount);
        } else {
            Options.Exclude(coShowItemCount);
        }
        Calculator->SetOptions(Options);
        if (TMenuItem* Item = MenuItem("ItemCount1")) {
            Item->SetChecked(*ShowCount);
        }
    }
    // Any earlier kept tape is deleted before a new one is built on the same machine, so only one
    // journal follows it.
    delete FKeptTape;
    FKeptTape = new TKeptTape(Calculator->Machine(), DataFolder, this);
    FKeptTape->OnStateChanged = [this] { ShowKeepTapeState(); };
    FKeptTape->OnMessage = [](const QString& Message) { Complain(Message); };
    // Start(true) is called only when both the saved setting and the lock allow it. Its lines are
    // added to Messages for the caller, not shown here.
    if (FSettings->KeepTape() && FMayKeepTape) {
        Messages << FKeptTape->Start(true);
    }
    ShowKeepTapeState();
}

void TF1::ShowKeepTapeState() {
    TMenuItem* Item = MenuItem("KeepTape1");
    if (Item == nullptr) {
        return;
    }
    // The saved wish wins over the item. Without settings, the item's own check stands.
    const bool Wanted = FSettings != nullptr ? FSettings->KeepTape() : Item->isChecked();
    QString Why;
    // For example, a wish to keep with no lock, plus a setting that could not be saved, gives the
    // note "not kept: no single-instance lock; not remembered: " followed by the write problem.
    if (Wanted && !FMayKeepTape) {
        Why = tr("no single-instance lock");
    } else if (Wanted && FKeptTape != nullptr) {
        Why = FKeptTape->ProblemText();
    }
    QStringList Notes;
    if (!Why.isEmpty()) {
        Notes << tr("not kept: %1").arg(Why);
    }
    if (FSettings != nullptr && !FSettings->Remembered(TSetting::KeepTape)) {
        Notes << tr("not remembered: %1").arg(FSettings->WriteProblem());
    }
    Item->SetNote(Notes.join(QStringLiteral("; ")));
    Item->setChecked(Wanted);
    // The status tip is empty unless there is a reason the tape is not being kept.
    Item->setStatusTip(Why.isEmpty() ? QString() : tr("The tape is not being kept: %1").arg(Why));
}

void TF1::ShowRememberedState() {
    if (FSettings == nullptr) {
        return;
    }
    // The item count and appearance notes are refreshed here, and the keep-tape note by the call
    // at the end.
    const std::pair<std::string_view, TSetting> Items[] = {{"ItemCount1", TSetting::ItemCount},
                                                           {"Appearance1", TSetting::Appearance}};
    for (const auto& [Name, Setting] : Items) {
        if (TMenuItem* Item = MenuItem(Name)) {
            Item->SetNote(FSettings->Remembered(Setting) ? QString()
                                                         : tr("not remembered: %1").arg(FSettings->WriteProblem()));
        }
    }
    ShowKeepTapeState();
}

void TF1::Image2DblClick(QObject*) {
    // The window is closed first and then the event loop is asked to end. Quit1Click uses this
    // same handler.
    close();
    QCoreApplication::quit();
}

void TF1::VisitWebSite1Click(QObject*) {
    OpenUrl(QString::fromLatin1(WebSiteAddress));
}

void TF1::KeyboardKeys1Click(QObject*) {
    // The window is built on first use and then shown again on later calls.
    if (FKeyboardKeys == nullptr) {
        // The calculator's own separator, so that the window lists the key its caption shows.
        const TCalculator* Calculator = Calculator1();
        auto* Window = new TKeyboardKeysWindow(
            Calculator != nullptr ? Calculator->DecimalSeparator() : LocaleDecimalSeparator().Separator, this);
        Window->setAttribute(Qt::WA_DeleteOnClose);
        FKeyboardKeys = Window;
    }
    // It is placed only when hidden, so a window that is already open and was moved is left where
    // it is.
    if (!FKeyboardKeys->isVisible()) {
        const QScreen* Screen = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
        if (const std::optional<QPoint> Place = PlaceBeside(frameGeometry(), FKeyboardKeys->frameGeometry().size(),
                                                            Screen != nullptr ? Screen->availableGeometry() : QRect());
            Place.has_value()) {
            FKeyboardKeys->move(*Place);
        }
    }
    FKeyboardKeys->show();
    FKeyboardKeys->raise();
    FKeyboardKeys->activateWindow();
}

// For example, with a window at left 0, width 300 (right 299), a size of 200 by 300 and an area of
// 1920 by 1080 from the origin: 299 + 8 + 200 = 507 fits, so x = 308. Top is clamp(0, 0, 780) = 0.
// If neither side fits, there is no place.
std::optional<QPoint> PlaceBeside(const QRect& Window, const QSize& Size, const QRect& Area) {
    constexpr int Gap = 8;
    // An empty area or a window taller than the area has no place at all.
    if (!Area.isValid() || Size.height() > Area.height()) {
        return std::nullopt;
    }
    // Level with the window's top, but inside the area.
    const int Top = std::clamp(Window.top(), Area.top(), Area.bottom() + 1 - Size.height());
    if (Window.right() + Gap + Size.width() <= Area.right()) {
        return QPoint(Window.right() + 1 + Gap, Top);
    }
    if (Window.left() - Gap - Size.width() >= Area.left()) {
        return QPoint(Window.left() - Gap - Size.width(), Top);
    }
    return std::nullopt;
}

TLook LookFor(TAppearance Appearance, bool DesktopIsDark) {
    switch (Appearance) {
    case TAppearance::Classic:
        break;
    case TAppearance::Dark:
        return TLook::Dark;
    case TAppearance::HighContrast:
        return TLook::HighContrast;
    case TAppearance::FollowDesktop:
        return DesktopIsDark ? TLook::Dark : TLook::Classic;
    }
    // Classic breaks to here, and so does any value that matches no case.
    return TLook::Classic;
}

namespace {

// The items of the appearance submenu, Tag being the appearance each stands for.
QList<TMenuItem*> AppearanceItems(const TF1& Form) {
    QList<TMenuItem*> Items;
    if (auto* Parent = qobject_cast<TMenuItem*>(Form.FindObject("Appearance1")); Parent != nullptr) {
        if (const QMenu* Sub = Parent->menu<QMenu*>(); Sub != nullptr) {
            for (QAction* Action : Sub->actions()) {
                // Only radio items count; other actions in the submenu are skipped.
                if (auto* Item = qobject_cast<TMenuItem*>(Action); Item != nullptr && Item->RadioItem()) {
                    Items.append(Item);
                }
            }
        }
    }
    return Items;
}

} // namespace

void TF1::ShowAppearanceState() {
    if (FSettings == nullptr) {
        return;
    }
    for (TMenuItem* Item : AppearanceItems(*this)) {
        // Exactly the item whose Tag equals the stored appearance's number is checked.
        Item->setChecked(Item->Tag == static_cast<std::int32_t>(FSettings->Appearance()));
    }
}

void TF1::AppearanceClick(QObject* Sender) {
    const auto* Item = qobject_cast<TMenuItem*>(Sender);
    // A Tag outside 0 to FollowDesktop is ignored, so no cast below produces an unnamed
    // appearance.
    if (Item == nullptr || Item->Tag < 0 || Item->Tag > static_cast<std::int32_t>(TAppearance::FollowDesktop)) {
        return;
    }
    const auto Appearance = static_cast<TAppearance>(Item->Tag);
    if (FSettings != nullptr && !FSettings->SetAppearance(Appearance)) {
        Complain(FSettings->WriteError());
    }
    ShowRememberedState();
    // The look changes even when the setting could not be saved. Follow Desktop uses
    // FDesktopIsDark, not a fresh read of the palette.
    ApplyLook(LookFor(Appearance, FDesktopIsDark));
}

// The form description names its handlers as text, and this table maps each name to a member
// function.
TNotifyEvent TF1::HandlerByName(std::string_view Name) {
    using THandler = void (TF1::*)(QObject*);
    static constexpr std::pair<std::string_view, THandler> Handlers[] = {
        {"CopyTape1Click", &TF1::CopyTape1Click},
        {"CopyNumber1Click", &TF1::CopyNumber1Click},
        {"SaveTapeAs1Click", &TF1::SaveTapeAs1Click},
        {"PrintTape1Click", &TF1::PrintTape1Click},
        {"KeepTape1Click", &TF1::KeepTape1Click},
        {"ItemCount1Click", &TF1::ItemCount1Click},
        {"Image2DblClick", &TF1::Image2DblClick},
        {"VisitWebSite1Click", &TF1::VisitWebSite1Click},
        {"KeyboardKeys1Click", &TF1::KeyboardKeys1Click},
        {"AppearanceClick", &TF1::AppearanceClick},
        {"Quit1Click", &TF1::Image2DblClick},
    };
    for (const auto& [HandlerName, Handler] : Handlers) {
        if (SameName(HandlerName, Name)) {
            // The lambda captures this and the member pointer. A name that matches nothing gives
            // an empty event.
            return [this, Method = Handler](QObject* Sender) { (this->*Method)(Sender); };
        }
    }
    return {};
}

std::int32_t TF1::GiveUpHeight(std::int32_t Excess) {
    TCalculator* Calculator = Calculator1();
    if (Calculator == nullptr) {
        return 0;
    }
    // For example, with an excess of 50, a tape height of 200 and a LeastTapeHeight of 120,
    // min(50, 80) = 50 is given up. With a tape height of 150 only 30 is given up, and a tape
    // already at or below the least height gives up 0.
    const std::int32_t Shorter = std::min(Excess, std::max(Calculator->TapeHeight() - LeastTapeHeight, 0));
    if (Shorter > 0) {
        Calculator->SetTapeHeight(Calculator->TapeHeight() - Shorter);
    }
    // The caller learns how much was actually given up, which may be less than Excess.
    return Shorter;
}

} // namespace numvane
