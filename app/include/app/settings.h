// SPDX-License-Identifier: MIT
#pragma once

namespace numvane {

// The application title: the task bar's name for the program and the name of its single-instance lock.
inline constexpr char ApplicationTitle[] = "Numvane";

// The maker's web page that the pop-up menu opens.
inline constexpr char WebSiteAddress[] = "https://example.org/";

// The freedesktop name of the program (its .desktop entry and icon).
inline constexpr char DesktopName[] = "numvane";

} // namespace numvane
