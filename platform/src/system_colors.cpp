#include "platform/system_colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace numvane {

namespace {

struct TRole {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// Palette roles for the system colour indexes 0 to 24.
constexpr std::array<TRole, 25> SystemRoles = {{
    {QPalette::Active, QPalette::Mid},             // 0 scroll bar
    {QPalette::Active, QPalette::Window},          // 1 desktop
    {QPalette::Active, QPalette::Highlight},       // 2 active caption
    {QPalette::Inactive, QPalette::Highlight},     // 3 inactive caption
    {QPalette::Active, QPalette::Window},          // 4 menu
    {QPalette::Active, QPalette::Base},            // 5 window
    {QPalette::Active, QPalette::Shadow},          // 6 window frame
    {QPalette::Active, QPalette::WindowText},      // 7 menu text
    {QPalette::Active, QPalette::Text},            // 8 window text
    {QPalette::Active, QPalette::HighlightedText}, // 9 caption text
    {QPalette::Active, QPalette::Window},          // 10 active border
    {QPalette::Active, QPalette::Window},          // 11 inactive border
    {QPalette::Active, QPalette::Dark},            // 12 application workspace
    {QPalette::Active, QPalette::Highlight},       // 13 highlight
    {QPalette::Active, QPalette::HighlightedText}, // 14 highlighted text
    {QPalette::Active, QPalette::Button},          // 15 button face
    {QPalette::Active, QPalette::Dark},            // 16 button shadow
    {QPalette::Disabled, QPalette::Text},          // 17 grey text
    {QPalette::Active, QPalette::ButtonText},      // 18 button text
    {QPalette::Inactive, QPalette::WindowText},    // 19 inactive caption text
    {QPalette::Active, QPalette::Light},           // 20 button highlight
    {QPalette::Active, QPalette::Shadow},          // 21 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},        // 22 3-D light
    {QPalette::Active, QPalette::ToolTipText},     // 23 info text
    {QPalette::Active, QPalette::ToolTipBase},     // 24 info background
}};

} // namespace

QColor ResolveColor(TColor Color, const QPalette& Palette) {
    if (IsSystemColor(Color)) {
        const auto Index = static_cast<std::size_t>(Color & 0xFFu);
        if (Index < SystemRoles.size()) {
            const TRole R = SystemRoles[Index];
            return Palette.color(R.Group, R.Role);
        }
        return Palette.color(QPalette::Active, QPalette::Window);
    }
    return QColor(RedOf(Color), GreenOf(Color), BlueOf(Color));
}

QColor ResolveColor(TColor Color) {
    return ResolveColor(Color, QGuiApplication::palette());
}

} // namespace numvane
