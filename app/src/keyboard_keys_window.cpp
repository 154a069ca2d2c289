// SPDX-License-Identifier: MIT
#include "app/keyboard_keys_window.h"

#include "control/key_help.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace numvane {

namespace {

// Text in the user's language, with a capital first letter.
QString Sentence(const std::string& Text) {
    // KeyHelpText gives the translated text, and only its first character is made upper case. An
    // empty text stays empty.
    QString Result = KeyHelpText(Text);
    if (!Result.isEmpty()) {
        Result[0] = Result[0].toUpper();
    }
    return Result;
}

} // namespace

TKeyboardKeysWindow::TKeyboardKeysWindow(char DecimalSeparator, QWidget* Parent)
    : QDialog(Parent), FTable(new QTableWidget(this)) {
    setWindowTitle(tr("Keyboard Keys"));
    // The rows are built for the separator given, so the Keyboard column names the key that the
    // calculator actually uses.
    const std::vector<TKeyHelpRow> Rows = KeyboardKeyRows(DecimalSeparator);
    FTable->setAccessibleName(tr("Keyboard keys"));
    FTable->setColumnCount(3);
    FTable->setRowCount(static_cast<int>(Rows.size()));
    FTable->setHorizontalHeaderLabels({tr("Key"), tr("Does"), tr("Keyboard")});
    for (int Row = 0; Row < FTable->rowCount(); ++Row) {
        const TKeyHelpRow& Help = Rows[static_cast<std::size_t>(Row)];
        FTable->setItem(Row, 0, new QTableWidgetItem(QString::fromStdString(Help.Caption)));
        FTable->setItem(Row, 1, new QTableWidgetItem(Sentence(Help.Purpose)));
        FTable->setItem(Row, 2, new QTableWidgetItem(KeysShown(Help.Keys)));
    }
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the Close button instead of stepping from cell to cell.
    FTable->setTabKeyNavigation(false);
    FTable->setWordWrap(false);
    FTable->verticalHeader()->hide();
    FTable->horizontalHeader()->setStretchLastSection(true);
    // The columns are sized to their text before the dialog's width is worked out, because that
    // width is taken from the header's length.
    FTable->resizeColumnsToContents();
    FTable->resizeRowsToContents();
    FTable->setCurrentCell(0, 0);

    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The box's single Close button sends rejected, so it closes the dialog just as Esc does.
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(FTable);
    Layout->addWidget(Buttons);

    // Wide enough for every column; tall enough for a good part of the list, the rest scrolls.
    const int Width = FTable->horizontalHeader()->length() + FTable->verticalScrollBar()->sizeHint().width() +
                      2 * FTable->frameWidth() + Layout->contentsMargins().left() + Layout->contentsMargins().right();
    // For example, a header of 500, a scroll bar of 15, a frame of 1 on each side and margins of 9
    // and 9 give 535. The dialog is then 535 wide, never less than 320, and always 420 tall.
    resize(std::max(Width, 320), 420);
    FTable->setFocus(Qt::OtherFocusReason);
}

} // namespace numvane
