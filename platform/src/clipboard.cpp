// SPDX-License-Identifier: MIT
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace numvane {

std::string ClipboardText() {
    const QClipboard* C = QGuiApplication::clipboard();
    return C == nullptr ? std::string() : C->text().toStdString();
}

void SetClipboardText(std::string_view Text) {
    if (QClipboard* C = QGuiApplication::clipboard()) {
        C->setText(QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())));
    }
}

} // namespace numvane
