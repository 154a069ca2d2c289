// SPDX-License-Identifier: MIT
// The main window's own objects as screen readers see them; the calculator brings its own interfaces.
#include "app_accessible.h"

#include "app/caption_strip.h"
#include "app/form_components.h"
#include "app/form_host.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>

namespace numvane {

namespace {

// A picture: a button when clicking it does something, named by its accessible name or else its hint.
class TPictureAccessible final : public QAccessibleWidget {
public:
    explicit TPictureAccessible(TImage* Image)
        : QAccessibleWidget(Image, Image->OnClick ? QAccessible::Button : QAccessible::Graphic) {}

    QString text(QAccessible::Text Kind) const override {
        switch (Kind) {
        case QAccessible::Name:
            return widget()->accessibleName().isEmpty() ? widget()->toolTip() : widget()->accessibleName();
        case QAccessible::Description:
            // The hint is the name already; saying it twice helps no one.
            return widget()->accessibleDescription();
        default:
            return QAccessibleWidget::text(Kind);
        }
    }
    QStringList actionNames() const override {
        QStringList Names = QAccessibleWidget::actionNames();
        if (Image().OnClick) {
            Names.prepend(pressAction());
        }
        return Names;
    }
    void doAction(const QString& ActionName) override {
        if (ActionName == pressAction() && Image().OnClick) {
            Image().OnClick(&Image());
            return;
        }
        QAccessibleWidget::doAction(ActionName);
    }

private:
    TImage& Image() const { return *static_cast<TImage*>(widget()); }
};

// The main window and its caption strip, named by the form's caption without the blanks that place it.
class TCaptionedAccessible final : public QAccessibleWidget {
public:
    TCaptionedAccessible(QWidget* Widget, QAccessible::Role Role) : QAccessibleWidget(Widget, Role) {}

    QString text(QAccessible::Text Kind) const override {
        if (Kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return widget()->window()->windowTitle().trimmed();
        }
        return QAccessibleWidget::text(Kind);
    }
};

// An item of a pop-up menu. The toolkit's own gives every item one role and no checkable state, so that a
// reader says nothing of an unchecked item and nothing of a submenu. Here a check item is a check box, a
// radio item a radio button, and an item that opens a submenu a menu of its own, expanded while the submenu
// shows.
class TMenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit TMenuItemAccessible(TMenuItem* Item) : FItem(Item) {}

    bool isValid() const override { return !FItem.isNull() && Owner() != nullptr; }
    QObject* object() const override { return FItem.data(); }
    QWindow* window() const override { return Owner() != nullptr ? Owner()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return Owner() != nullptr ? QAccessible::queryAccessibleInterface(Owner()) : nullptr;
    }
    int childCount() const override { return SubMenu() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int Index) const override {
        return Index == 0 && SubMenu() != nullptr ? QAccessible::queryAccessibleInterface(SubMenu()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        return Child != nullptr && SubMenu() != nullptr && Child->object() == SubMenu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int X, int Y) const override {
        QAccessibleInterface* Sub = child(0);
        return Sub != nullptr && Sub->rect().contains(X, Y) ? Sub : nullptr;
    }

    QString text(QAccessible::Text Kind) const override {
        if (FItem.isNull()) {
            return {};
        }
        switch (Kind) {
        case QAccessible::Name:
            return QString(FItem->text()).remove(QLatin1Char('&'));
        case QAccessible::Accelerator: {
            const QKeySequence Mnemonic = QKeySequence::mnemonic(FItem->text());
            return Mnemonic.isEmpty() ? QString() : Mnemonic.toString(QKeySequence::NativeText);
        }
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        QMenu* Menu = Owner();
        if (Menu == nullptr || FItem.isNull()) {
            return {};
        }
        const QRect Local = Menu->actionGeometry(FItem.data());
        return QRect(Menu->mapToGlobal(Local.topLeft()), Local.size());
    }
    QAccessible::Role role() const override {
        if (FItem.isNull() || FItem->isSeparator()) {
            return QAccessible::Separator;
        }
        if (SubMenu() != nullptr) {
            return QAccessible::PopupMenu;
        }
        // Qt 6.4 passes no checkable state on, so a plain menu item that is not checked says nothing of its
        // mark: a check box and a radio button say checked or not, selected or not, as readers know them.
        if (FItem->isCheckable()) {
            return FItem->actionGroup() != nullptr && FItem->actionGroup()->isExclusive() ? QAccessible::RadioButton
                                                                                          : QAccessible::CheckBox;
        }
        return QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State State;
        QMenu* Menu = Owner();
        if (FItem.isNull() || Menu == nullptr) {
            State.invisible = true;
            return State;
        }
        State.invisible = !Menu->isVisible() || !FItem->isVisible();
        State.focusable = !FItem->isSeparator();
        State.focused = Menu->activeAction() == FItem.data();
        State.disabled = FItem->isSeparator() || !FItem->isEnabled();
        State.checkable = FItem->isCheckable();
        State.checked = FItem->isChecked();
        if (QMenu* Sub = SubMenu()) {
            State.hasPopup = true;
            State.expandable = true;
            State.expanded = Sub->isVisible();
            State.collapsed = !Sub->isVisible();
        }
        return State;
    }
    void* interface_cast(QAccessible::InterfaceType Type) override {
        return Type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // QAccessibleActionInterface: an item presses, a submenu item shows its menu.
    QStringList actionNames() const override {
        if (FItem.isNull() || FItem->isSeparator()) {
            return {};
        }
        return {SubMenu() != nullptr ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& ActionName) override {
        QMenu* Menu = Owner();
        if (FItem.isNull() || Menu == nullptr || !FItem->isEnabled()) {
            return;
        }
        if (ActionName == pressAction()) {
            FItem->trigger();
        } else if (ActionName == showMenuAction() && SubMenu() != nullptr) {
            if (SubMenu()->isVisible()) {
                SubMenu()->hide();
            } else {
                Menu->setActiveAction(FItem.data());
            }
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The menu that shows the item.
    QMenu* Owner() const {
        if (FItem.isNull()) {
            return nullptr;
        }
        for (QObject* Associated : FItem->associatedObjects()) {
            if (auto* Menu = qobject_cast<QMenu*>(Associated)) {
                return Menu;
            }
        }
        return qobject_cast<QMenu*>(FItem->parent());
    }
    QMenu* SubMenu() const { return FItem.isNull() ? nullptr : FItem->menu<QMenu*>(); }

    QPointer<TMenuItem> FItem;
};

// A pop-up menu or submenu of the form's items: its children are its items as above (the toolkit's own menu
// finds an item's place only for its own two roles).
class TMenuAccessible final : public QAccessibleWidget {
public:
    explicit TMenuAccessible(QMenu* Menu) : QAccessibleWidget(Menu, QAccessible::PopupMenu) {}

    int childCount() const override { return static_cast<int>(Menu().actions().size()); }
    QAccessibleInterface* child(int Index) const override {
        const QList<QAction*> Actions = Menu().actions();
        return Index >= 0 && Index < Actions.size() ? QAccessible::queryAccessibleInterface(Actions.at(Index))
                                                    : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        return Child != nullptr ? static_cast<int>(Menu().actions().indexOf(qobject_cast<QAction*>(Child->object())))
                                : -1;
    }
    QAccessibleInterface* childAt(int X, int Y) const override {
        QAction* Action = Menu().actionAt(Menu().mapFromGlobal(QPoint(X, Y)));
        return Action != nullptr && !Action->isSeparator() ? QAccessible::queryAccessibleInterface(Action) : nullptr;
    }
    // A submenu's parent is the item that opens it.
    QAccessibleInterface* parent() const override {
        if (QAction* Opener = Menu().menuAction(); Opener != nullptr && qobject_cast<TMenuItem*>(Opener) != nullptr) {
            return QAccessible::queryAccessibleInterface(Opener);
        }
        return QAccessibleWidget::parent();
    }
    QString text(QAccessible::Text Kind) const override {
        const QString Text = QAccessibleWidget::text(Kind);
        return Text.isEmpty() && Kind == QAccessible::Name ? Menu().windowTitle() : Text;
    }

private:
    QMenu& Menu() const { return *static_cast<QMenu*>(widget()); }
};

// The menus of the form: the pop-up menu and the submenus of its items.
bool IsFormMenu(const QMenu* Menu) {
    return qobject_cast<const TPopupMenu*>(Menu) != nullptr ||
           qobject_cast<const TMenuItem*>(Menu->menuAction()) != nullptr;
}

QAccessibleInterface* AppFactory(const QString&, QObject* Object) {
    if (auto* Image = qobject_cast<TImage*>(Object)) {
        return new TPictureAccessible(Image);
    }
    if (auto* Item = qobject_cast<TMenuItem*>(Object)) {
        return new TMenuItemAccessible(Item);
    }
    if (auto* Menu = qobject_cast<QMenu*>(Object); Menu != nullptr && IsFormMenu(Menu)) {
        return new TMenuAccessible(Menu);
    }
    if (auto* Form = qobject_cast<TFormHost*>(Object)) {
        return new TCaptionedAccessible(Form, QAccessible::Window);
    }
    if (auto* Strip = qobject_cast<TCaptionStrip*>(Object)) {
        return new TCaptionedAccessible(Strip, QAccessible::TitleBar);
    }
    return nullptr;
}

} // namespace

void InstallAppAccessibility() {
    static const bool Installed = [] {
        QAccessible::installFactory(&AppFactory);
        return true;
    }();
    static_cast<void>(Installed);
}

} // namespace numvane
