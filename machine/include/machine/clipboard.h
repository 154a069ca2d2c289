// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace numvane {

// The clipboard as the calculator machine uses it: Ctrl+C puts the display text there, Ctrl+V types
// its text. Texts are UTF-8.
class TClipboard {
public:
    virtual ~TClipboard() = default;

    // The clipboard's text; empty when it holds none.
    virtual std::string Text() const = 0;
    // Replaces the clipboard's text.
    virtual void SetText(std::string_view Text) = 0;
};

// A clipboard of one text in memory, for a machine without a window system.
class TMemoryClipboard final : public TClipboard {
public:
    std::string Text() const override { return FText; }
    void SetText(std::string_view Text) override { FText = Text; }

private:
    std::string FText;
};

} // namespace numvane
