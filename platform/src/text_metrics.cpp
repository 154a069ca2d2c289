// SPDX-License-Identifier: MIT
#include "platform/text_metrics.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace numvane {

std::int32_t LineHeight(const TFont& Font) {
    // This gives the same height as the second value of TextExtent for the same font.
    return QFontMetrics(ToQFont(Font)).height();
}

TTextExtent TextExtent(const TFont& Font, std::string_view Text) {
    const QFontMetrics M(ToQFont(Font));
    // The explicit size bounds the read, so a view into a longer string stops at its own end.
    const QString S = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
    return {M.horizontalAdvance(S), M.height()};
}

std::int32_t SystemFontLineHeight() {
    // Reads the application's default font, not any TFont.
    return QFontMetrics(QApplication::font()).height();
}

} // namespace numvane
