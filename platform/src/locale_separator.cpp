// SPDX-License-Identifier: MIT
#include "platform/locale_separator.h"

#include <QLocale>
#include <QString>

namespace numvane {

char DecimalSeparatorOf(const QLocale& Locale) {
    const QString S = Locale.decimalPoint();
    // Anything that is not a single printable ASCII character, an empty string included, falls
    // back to '.', because the result must fit in one char.
    if (S.size() != 1 || S.at(0).unicode() < 0x20 || S.at(0).unicode() > 0x7E) {
        return '.';
    }
    return static_cast<char>(S.at(0).unicode());
}

char LocaleDecimalSeparator() {
    return DecimalSeparatorOf(QLocale::system());
}

} // namespace numvane
