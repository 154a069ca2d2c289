// SPDX-License-Identifier: MIT
#pragma once

class QLocale;

namespace numvane {

// The decimal separator of the user's locale (QLocale::system()); "." when the locale gives none,
// several characters or a character outside ASCII.
char LocaleDecimalSeparator();
// The same rule for any locale.
char DecimalSeparatorOf(const QLocale& Locale);

} // namespace numvane
