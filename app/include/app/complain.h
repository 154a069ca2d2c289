// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstdio>
#include <string_view>

namespace numvane {

// Writes one line of the program's own to the standard error (or Stream), "numvane: Text"; what it tells
// its user outside the window (a refused description, a tape that is not kept, a setting not written).
void Complain(std::string_view Text, std::FILE* Stream = stderr);
void Complain(const QString& Text);

} // namespace numvane
