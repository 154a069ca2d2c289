// SPDX-License-Identifier: MIT
#include "app/form_components.h"

#include "platform/single_instance.h"
#include "platform/system_colors.h"

#include <QAccessible>
#include <QActionGroup>
#include <QKeySequence>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>

namespace numvane {

TImage::TImage(QWidget* Parent) : QWidget(Parent) {}

// The new picture is only painted on the next paint event, which update() schedules.
void TImage::SetPicture(const TPicture& Value) {
    FPicture = Value;
    update();
}

// The picture is drawn at the top-left corner, at the widget's pixel ratio and the current look; a
// null picture paints nothing.
void TImage::paintEvent(QPaintEvent*) {
    if (!FPicture.IsNull()) {
        QPainter Painter(this);
        Painter.drawPixmap(0, 0, FPicture.Pixmap(devicePixelRatioF(), ActiveLook()));
    }
}

// Only a left press arms a click; other buttons go on to QWidget's handling.
void TImage::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton) {
        FPressed = true;
        Event->accept();
        return;
    }
    QWidget::mousePressEvent(Event);
}

void TImage::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(Event);
        return;
    }
    // A click is a press and a release over the picture; letting go elsewhere cancels it.
    const bool Click = FPressed && rect().contains(Event->position().toPoint());
    // Cleared on every left release, so a later release with no press of its own is never taken
    // for a click.
    FPressed = false;
    Event->accept();
    if (Click && OnClick) {
        OnClick(this);
    }
}

// StrongFocus lets the memo take focus before its editor exists; afterwards the focus proxy hands
// focus on to the editor.
TMemo::TMemo(QWidget* Parent) : QWidget(Parent) {
    setFocusPolicy(Qt::StrongFocus);
}

// Before the editor exists, the text lives in FText; afterwards the editor holds it.
QString TMemo::Text() const {
    return FEditor != nullptr ? FEditor->toPlainText() : FText;
}

// A pending select-all is dropped, so text set after SelectAll() is not selected when the editor
// is made.
void TMemo::SetText(const QString& Value) {
    FAllSelected = false;
    if (FEditor != nullptr) {
        FEditor->setPlainText(Value);
    } else {
        FText = Value;
    }
}

// Without an editor the request is only remembered; Editor() applies it.
void TMemo::SelectAll() {
    if (FEditor != nullptr) {
        FEditor->selectAll();
    } else {
        FAllSelected = true;
    }
}

// The editor is made on first need and fills the memo. It takes over the buffered text and
// selection, and the buffer is then emptied so that only the editor is used from then on.
QPlainTextEdit* TMemo::Editor() {
    if (FEditor == nullptr) {
        FEditor = new QPlainTextEdit(this);
        FEditor->setGeometry(rect());
        FEditor->setPlainText(FText);
        if (FAllSelected) {
            FEditor->selectAll();
        }
        FText.clear();
        FAllSelected = false;
        setFocusProxy(FEditor);
        // A child made after its parent is shown stays hidden until shown itself.
        if (isVisible()) {
            FEditor->show();
        }
    }
    return FEditor;
}

// The editor is made at the first show at the latest, so a memo that is never shown never gets
// one.
void TMemo::showEvent(QShowEvent* Event) {
    QWidget::showEvent(Event);
    Editor();
}

// Keeps the editor covering the whole memo.
void TMemo::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    if (FEditor != nullptr) {
        FEditor->setGeometry(rect());
    }
}

TMenuItem::TMenuItem(QObject* Parent) : QAction(Parent) {
    // A screen reader shows the check mark: it is told when the mark changes.
    connect(this, &QAction::toggled, this, [this] {
        if (QAccessible::isActive()) {
            // Only the checked flag is set, saying which state changed; the reader fetches the new
            // value itself.
            QAccessible::State Changed;
            Changed.checked = true;
            QAccessibleStateChangeEvent Event(this, Changed);
            QAccessible::updateAccessibility(&Event);
        }
    });
    connect(this, &QAction::triggered, this, [this] {
        // A checkable action toggles itself; an item without AutoCheck keeps its mark for the handler to set.
        if (isCheckable() && !FAutoCheck) {
            setChecked(!isChecked());
        }
        if (OnClick) {
            OnClick(this);
        }
    });
}

// "-" turns the item into a separator with no text. Any other caption gets the note in
// parentheses: caption "Copy" with note "Ctrl+C" shows "Copy (Ctrl+C)".
void TMenuItem::SetCaption(const QString& Value) {
    FCaption = Value;
    const bool Separator = Value == QStringLiteral("-");
    setSeparator(Separator);
    if (Separator) {
        setText(QString());
    } else {
        setText(FNote.isEmpty() ? Value : QStringLiteral("%1 (%2)").arg(Value, FNote));
    }
}

// Rebuilds the text from the stored caption; an empty note drops the parentheses.
void TMenuItem::SetNote(const QString& Value) {
    FNote = Value;
    SetCaption(FCaption);
}

// The item is made checkable first, since a QAction that is not checkable ignores setChecked.
void TMenuItem::SetChecked(bool Value) {
    setCheckable(true);
    setChecked(Value);
}

void TMenuItem::SetAutoCheck(bool Value) {
    FAutoCheck = Value;
    if (Value) {
        setCheckable(true);
    }
}

void TMenuItem::SetRadioItem(bool Value) {
    FRadioItem = Value;
    setCheckable(Value || isCheckable());
    UpdateGroup();
}

void TMenuItem::SetGroupIndex(std::int32_t Value) {
    FGroupIndex = Value;
    UpdateGroup();
}

// Radio items in the same menu with the same GroupIndex share one exclusive group, found by name
// among the menu's direct children. For example, GroupIndex 2 gives "RadioGroup2", made and owned
// by the menu on first need. Because both setters call this, RadioItem and GroupIndex may be set
// in either order.
void TMenuItem::UpdateGroup() {
    auto* Menu = qobject_cast<QMenu*>(parent());
    if (!FRadioItem || Menu == nullptr) {
        setActionGroup(nullptr);
        return;
    }
    const QString Name = QStringLiteral("RadioGroup%1").arg(FGroupIndex);
    auto* Group = Menu->findChild<QActionGroup*>(Name, Qt::FindDirectChildrenOnly);
    if (Group == nullptr) {
        Group = new QActionGroup(Menu);
        Group->setObjectName(Name);
        Group->setExclusive(true);
    }
    setActionGroup(Group);
}

void TMenuItem::SetShortCut(const QString& Value) {
    setShortcut(QKeySequence(Value, QKeySequence::PortableText));
}

// The submenu is made on first request, with the item's parent as its own parent.
QMenu* TMenuItem::SubMenu() {
    auto* Sub = menu<QMenu*>();
    if (Sub == nullptr) {
        Sub = new QMenu(qobject_cast<QWidget*>(parent()));
        setMenu(Sub);
        // Closing the submenu (Left, Escape) leaves this item chosen in its menu, which no one says: a screen
        // reader is told of it again, once the submenu is gone.
        connect(Sub, &QMenu::aboutToHide, this, [this] {
            // Deferred to the event loop, so the owner's active action is read after the hide has
            // finished.
            QTimer::singleShot(0, this, [this] {
                auto* Owner = qobject_cast<QMenu*>(parent());
                if (!QAccessible::isActive() || Owner == nullptr || !Owner->isVisible() ||
                    Owner->activeAction() != this) {
                    return;
                }
                QAccessibleEvent Event(Owner, QAccessible::Focus);
                // The child index is the item's position among the owner's actions.
                Event.setChild(static_cast<int>(Owner->actions().indexOf(this)));
                QAccessible::updateAccessibility(&Event);
            });
        });
    }
    return Sub;
}

TPopupMenu::TPopupMenu(QWidget* Parent) : QMenu(Parent) {}

TRunOnce::TRunOnce(QObject* Parent) : QObject(Parent) {}

TRunOnce::~TRunOnce() = default;

// Each call replaces any earlier instance guard with a new one.
TRunOnceResult TRunOnce::Check(const QString& Title, const QString& Directory) {
    FInstance = std::make_unique<TSingleInstance>(Title, Directory);
    switch (FInstance->Claim()) {
    case TInstanceClaim::Primary:
        // A copy that could not open its channel still holds the lock: it runs, and a later start ends
        // quietly without reaching it.
        FErrorText = FInstance->ErrorText();
        FGuarded = true;
        connect(FInstance.get(), &TSingleInstance::ComeForwardRequested, this, [this](const TActivationTokens& Tokens) {
            // The tokens are stored before the handler runs, so the handler can read them through
            // ForwardedTokens().
            FForwardedTokens = Tokens;
            if (OnComeForward) {
                OnComeForward(this);
            }
        });
        return TRunOnceResult::Run;
    case TInstanceClaim::Secondary:
        if (RestorePrevInst) {
            FInstance->RequestComeForward(1000, Activation);
        }
        if (ShowMessage) {
            QMessageBox::information(nullptr, Title, MessageText);
        }
        if (OnExists) {
            OnExists(this);
        }
        // Terminate chooses whether a second start ends or runs on; both the message and OnExists
        // come first either way.
        return Terminate ? TRunOnceResult::End : TRunOnceResult::Run;
    case TInstanceClaim::Failed:
        break;
    }
    // Better a second copy than no calculator: the program runs, and says that it is unguarded.
    FErrorText = FInstance->ErrorText();
    return TRunOnceResult::RunUnguarded;
}

} // namespace numvane
