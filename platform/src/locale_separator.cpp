#include "platform/locale_separator.h"

#include <QLocale>
#include <QString>

namespace numvane {

char DecimalSeparatorOf(const QLocale& Locale) {
    const QString s = Locale.decimalPoint();
    if (s.size() != 1 || s.at(0).unicode() < 0x20 || s.at(0).unicode() > 0x7E) {
        return '.';
    }
    return static_cast<char>(s.at(0).unicode());
}

char LocaleDecimalSeparator() {
    return DecimalSeparatorOf(QLocale::system());
}

} // namespace numvane
