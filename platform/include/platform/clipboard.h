// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QObject;

namespace numvane {

// The clipboard's text as UTF-8; empty when it holds none. On X11 this waits for the program that owns
// the clipboard (seconds, for one that does not answer): the paste asks with RequestClipboardText.
std::string ClipboardText();
// Puts Text (UTF-8) on the clipboard.
void SetClipboardText(std::string_view Text);

// What asking for the clipboard's text gave.
struct TClipboardAnswer {
    // False when the program that owns the clipboard did not answer in time.
    bool Answered = true;
    // UTF-8; empty when the clipboard holds no text.
    std::string Text;
};

// How long a program that owns the clipboard may take to begin its answer, and between two parts of a
// long one.
inline constexpr int ClipboardTimeoutMs = 3000;

// Asks for the clipboard's text without waiting for the program that owns it: on X11 the request goes
// out and Done gets the answer from the event loop, which goes on meanwhile; elsewhere, and when the
// clipboard is this program's own, Done gets it at once. A request made while one is out replaces it
// (the first's Done is never called). Done is not called once Context is destroyed.
void RequestClipboardText(QObject* Context, std::function<void(TClipboardAnswer)> Done);

} // namespace numvane
