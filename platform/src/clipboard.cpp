#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace numvane {

std::string ClipboardText() {
    const QClipboard* c = QGuiApplication::clipboard();
    return c == nullptr ? std::string() : c->text().toStdString();
}

void SetClipboardText(std::string_view Text) {
    if (QClipboard* c = QGuiApplication::clipboard()) {
        c->setText(QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())));
    }
}

} // namespace numvane
