// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QTableWidget;

namespace numvane {

// A small window that lists the whole key map: each key with its caption, what it does and the keyboard keys
// that press it, then copy, paste and the keys of the tape and the menu. It takes the application's palette
// and font, so it reads in every appearance; Esc or Close closes it.
class TKeyboardKeysWindow final : public QDialog {
    Q_OBJECT

public:
    // DecimalSeparator: the locale's, which presses the point key besides ".".
    explicit TKeyboardKeysWindow(char DecimalSeparator, QWidget* Parent = nullptr);

    QTableWidget* Table() const { return FTable; }

private:
    QTableWidget* FTable;
};

} // namespace numvane
