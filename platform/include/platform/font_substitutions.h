// SPDX-License-Identifier: MIT
#pragma once

namespace numvane {

// Maps the family names used by form descriptions onto installed, metric-compatible fonts:
// "Courier New" to Liberation Mono, "MS Sans Serif" to DejaVu Sans. Run once at start, after the
// application object exists; running it again changes nothing.
void InstallFontSubstitutions();

} // namespace numvane
