// SPDX-License-Identifier: MIT
#include "app/complain.h"

#include <string>

namespace numvane {

void Complain(std::string_view Text, std::FILE* Stream) {
    // Built first and written in one call: the standard error is unbuffered.
    std::string Line = "numvane: ";
    Line.append(Text);
    Line += '\n';
    std::fputs(Line.c_str(), Stream);
}

void Complain(const QString& Text) {
    Complain(Text.toStdString());
}

} // namespace numvane
