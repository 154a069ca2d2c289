// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace numvane {

// The clipboard's text as UTF-8; empty when it holds no text.
std::string ClipboardText();
// Puts Text (UTF-8) on the clipboard.
void SetClipboardText(std::string_view Text);

} // namespace numvane
