// SPDX-License-Identifier: MIT
#include "app/caption_strip.h"
#include "app/main_form.h"
#include "app_test_support.h"
#include "control/calculator.h"

#include <QAccessible>
#include <QPoint>
#include <gtest/gtest.h>

namespace numvane {
namespace {

using test::EnsureQtApp;

// Each test gets a freshly loaded main form; the ASSERT in SetUp stops the test with the loader's
// error text when loading fails.
class AppAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApp();
        std::string Error;
        Form = LoadMainForm(MainFormDescription(), Error);
        ASSERT_NE(Form, nullptr) << Error;
    }

    std::unique_ptr<TF1> Form;
};

TEST_F(AppAccessibleTest, TheClosePicturesAreButtonsNamedClose) {
    // Both close pictures must read as buttons named "Close" with an empty description and a press
    // action, not as mere images.
    for (TImage* Image : {Form->Image1(), Form->Image2()}) {
        SCOPED_TRACE(Image->objectName().toStdString());
        EXPECT_EQ(Image->toolTip(), QStringLiteral("Close"));
        QAccessibleInterface* Picture = QAccessible::queryAccessibleInterface(Image);
        ASSERT_NE(Picture, nullptr);
        EXPECT_EQ(Picture->role(), QAccessible::Button);
        EXPECT_EQ(Picture->text(QAccessible::Name), QStringLiteral("Close"));
        EXPECT_TRUE(Picture->text(QAccessible::Description).isEmpty()) << "the name is not said twice";
        EXPECT_TRUE(Picture->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    // Its press action is a click: the window closes.
    Form->ShowForm();
    ASSERT_TRUE(Form->isVisible());
    // Pressing through the accessibility interface, with no mouse event, must close the window
    // just as a click does.
    QAccessible::queryAccessibleInterface(Form->Image2())
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(Form->isVisible());
}

TEST_F(AppAccessibleTest, TheWindowAndItsStripAreNamedByTheCaption) {
    Form->ShowForm();
    QAccessibleInterface* Window = QAccessible::queryAccessibleInterface(Form.get());
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->role(), QAccessible::Window);
    EXPECT_EQ(Window->text(QAccessible::Name), QStringLiteral("Numvane"));
    QAccessibleInterface* Strip = QAccessible::queryAccessibleInterface(Form->CaptionStrip1());
    EXPECT_EQ(Strip->role(), QAccessible::TitleBar);
    EXPECT_EQ(Strip->text(QAccessible::Name), QStringLiteral("Numvane"));
    QAccessibleInterface* Calculator = QAccessible::queryAccessibleInterface(Form->Calculator1());
    EXPECT_EQ(Calculator->text(QAccessible::Name), QStringLiteral("Calculator"));
    // The calculator's accessible child count is pinned, so adding or removing any child it
    // exposes fails here.
    EXPECT_EQ(Calculator->childCount(), 2 + 29);
}

// The pop-up menu as a reader sees it: a check item is a check box and a radio item a radio button (so that
// "not checked" and "not selected" are said), the item that opens a submenu is a menu of its own, and every
// item knows its place in its menu.
TEST_F(AppAccessibleTest, MenuItemsSayTheirCheckMarksAndTheSubmenuItsRole) {
    TPopupMenu* Menu = Form->PopupMenu1();
    ASSERT_NE(Menu, nullptr);
    // Popping the menu up makes it a live pop-up to query; it is hidden again at the end so it
    // does not stay open past the test.
    Menu->popup(QPoint(0, 0));
    QAccessibleInterface* Popup = QAccessible::queryAccessibleInterface(Menu);
    ASSERT_NE(Popup, nullptr);
    EXPECT_EQ(Popup->role(), QAccessible::PopupMenu);
    // Finds a direct child by its accessible name and checks on the way that indexOfChild and
    // parent agree with where it was found. It records a failure and returns null when the name is
    // absent, so the caller's ASSERT_NE ends the test.
    const auto Item = [&](const char* Name) -> QAccessibleInterface* {
        for (int Index = 0; Index < Popup->childCount(); ++Index) {
            QAccessibleInterface* Child = Popup->child(Index);
            if (Child != nullptr && Child->text(QAccessible::Name) == QLatin1String(Name)) {
                EXPECT_EQ(Popup->indexOfChild(Child), Index) << Name;
                EXPECT_EQ(Child->parent(), Popup) << Name;
                return Child;
            }
        }
        ADD_FAILURE() << "no item " << Name;
        return nullptr;
    };
    QAccessibleInterface* Keep = Item("Keep Tape");
    ASSERT_NE(Keep, nullptr);
    EXPECT_EQ(Keep->role(), QAccessible::CheckBox);
    EXPECT_TRUE(Keep->state().checkable);
    // A freshly loaded form, given no settings file, shows the item unchecked.
    EXPECT_FALSE(Keep->state().checked);
    EXPECT_TRUE(Keep->state().focusable);
    QAccessibleInterface* Copy = Item("Copy Tape");
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(Copy->role(), QAccessible::MenuItem);
    EXPECT_EQ(Copy->text(QAccessible::Accelerator), QString());
    EXPECT_TRUE(Copy->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    QAccessibleInterface* Appearance = Item("Appearance");
    ASSERT_NE(Appearance, nullptr);
    // The item that opens the submenu is itself reported as a pop-up menu, collapsed while closed,
    // whose one child is the submenu.
    EXPECT_EQ(Appearance->role(), QAccessible::PopupMenu);
    EXPECT_TRUE(Appearance->state().hasPopup);
    EXPECT_TRUE(Appearance->state().collapsed);
    ASSERT_EQ(Appearance->childCount(), 1);
    QAccessibleInterface* Submenu = Appearance->child(0);
    ASSERT_NE(Submenu, nullptr);
    EXPECT_EQ(Submenu->parent(), Appearance);
    ASSERT_EQ(Submenu->childCount(), 4);
    // Each of the four choices is a radio button in its own place, and in a fresh form only the
    // first is checked.
    for (int Index = 0; Index < 4; ++Index) {
        QAccessibleInterface* Choice = Submenu->child(Index);
        SCOPED_TRACE(Choice->text(QAccessible::Name).toStdString());
        EXPECT_EQ(Choice->role(), QAccessible::RadioButton);
        EXPECT_EQ(Choice->state().checked, Index == 0);
        EXPECT_EQ(Submenu->indexOfChild(Choice), Index);
    }
    // The accessible name drops the '&' of the mnemonic.
    EXPECT_EQ(Submenu->child(2)->text(QAccessible::Name), QStringLiteral("High Contrast"));
    Menu->hide();
}

} // namespace
} // namespace numvane
