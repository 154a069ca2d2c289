// SPDX-License-Identifier: MIT
#include "app/keyboard_keys_window.h"
#include "app/main_form.h"
#include "app_test_support.h"
#include "control/key_help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace numvane {
namespace {

using test::EnsureQtApp;

// The row whose middle column reads Purpose, or -1.
int RowOf(const QTableWidget& Table, const QString& Purpose) {
    // RowOf scans column 1 from the top and returns the first row that matches. Every row must
    // have an item in column 1, since item() is dereferenced directly.
    for (int Row = 0; Row < Table.rowCount(); ++Row) {
        if (Table.item(Row, 1)->text() == Purpose) {
            return Row;
        }
    }
    return -1;
}

// The window is opened as a user would open it, by triggering the KeyboardKeys1 menu action. The
// test then checks the table against KeyboardKeyRows and a few known rows, and checks that Esc
// closes and deletes the window.
TEST(KeyboardKeysWindowTest, ListsTheKeyMapAndClosesWithEsc) {
    EnsureQtApp();
    std::string Error;
    const auto Form = LoadMainForm(MainFormDescription(), Error);
    ASSERT_NE(Form, nullptr) << Error;
    Form->ShowForm();
    auto* Item = Form->PopupMenu1()->findChild<QAction*>(QStringLiteral("KeyboardKeys1"));
    ASSERT_NE(Item, nullptr);
    Item->trigger();
    auto* Window = qobject_cast<TKeyboardKeysWindow*>(Form->KeyboardKeysWindow());
    ASSERT_NE(Window, nullptr);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Keyboard Keys"));

    const QTableWidget& Table = *Window->Table();
    // The table has one row for each row KeyboardKeyRows gives for '.'.
    EXPECT_EQ(Table.rowCount(), static_cast<int>(KeyboardKeyRows('.').size()));
    EXPECT_FALSE(Table.accessibleName().isEmpty());
    struct Case {
        const char* Purpose;
        const char* Caption;
        const char* Keys;
    };
    // An empty Caption means column 0 must read empty for that purpose; the Keys column lists
    // every key that does the job, joined by "or".
    for (const Case& C : {Case{"Equals", "=", "Enter or ="}, Case{"Memory store", "MS", "Ctrl+M"},
                          Case{"Copy the display", "", "Ctrl+C"}, Case{"Scroll the tape up a page", "", "Page Up"},
                          Case{"Open the pop-up menu", "", "Shift+F10 or Menu"}}) {
        SCOPED_TRACE(C.Purpose);
        const int Row = RowOf(Table, QString::fromLatin1(C.Purpose));
        ASSERT_GE(Row, 0);
        EXPECT_EQ(Table.item(Row, 0)->text(), QString::fromLatin1(C.Caption));
        EXPECT_EQ(Table.item(Row, 2)->text(), QString::fromLatin1(C.Keys));
    }
    // Whatever the appearance, the window takes the application's colours.
    EXPECT_EQ(Table.palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(Table.palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text));

    // A second choice brings the same window forward.
    Item->trigger();
    // Triggering the item again must not create a second window: the form keeps pointing at the
    // same one.
    EXPECT_EQ(Form->KeyboardKeysWindow(), Window);

    QKeyEvent Esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Esc is sent to the table, the focused child, and must close the window. The window is
    // deleted later, so deferred deletes are flushed before checking that the form's pointer has
    // become null.
    QApplication::sendEvent(Window->Table(), &Esc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Form->KeyboardKeysWindow(), nullptr) << "closed and gone";
}

} // namespace
} // namespace numvane
