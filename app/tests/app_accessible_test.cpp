// SPDX-License-Identifier: MIT
#include "app/caption_strip.h"
#include "app/main_form.h"
#include "app_test_support.h"
#include "control/calculator.h"

#include <QAccessible>
#include <gtest/gtest.h>

namespace numvane {
namespace {

using test::EnsureQtApp;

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
    EXPECT_EQ(Calculator->childCount(), 2 + 29);
}

} // namespace
} // namespace numvane
