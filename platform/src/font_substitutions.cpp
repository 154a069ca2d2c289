// SPDX-License-Identifier: MIT
#include "platform/font_substitutions.h"

#include <QFont>
#include <QString>

namespace numvane {

void InstallFontSubstitutions() {
    // Metric-compatible stand-ins: Liberation Mono has the advance widths of "Courier New"; DejaVu Sans
    // gives the 13-pixel line height at 11 pixels that the key layout was drawn for.
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
}

} // namespace numvane
