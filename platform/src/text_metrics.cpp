#include "platform/text_metrics.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace numvane {

std::int32_t LineHeight(const TFont& Font) {
    return QFontMetrics(ToQFont(Font)).height();
}

TTextExtent TextExtent(const TFont& Font, std::string_view Text) {
    const QFontMetrics m(ToQFont(Font));
    const QString s = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
    return {m.horizontalAdvance(s), m.height()};
}

std::int32_t SystemFontLineHeight() {
    return QFontMetrics(QApplication::font()).height();
}

} // namespace numvane
