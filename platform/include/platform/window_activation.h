// SPDX-License-Identifier: MIT
#pragma once

#include "platform/single_instance.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace numvane {

// The token to hand the compositor when a window of this program comes forward on PlatformName: on
// Wayland the xdg-activation token, else the startup id (compositors that take the one as the other);
// empty elsewhere, and when neither was given.
QByteArray ActivationTokenFor(const QString& PlatformName, const TActivationTokens& Tokens);

// Activates Window. On Wayland, Qt's plugin passes XDG_ACTIVATION_TOKEN to the compositor with the request
// (xdg-activation-v1), so the token is set for that request alone: a compositor that prevents focus
// stealing then lets the window take the focus, and programs started later never inherit it. Elsewhere the
// window system decides as before.
void ActivateWindow(QWidget& Window, const TActivationTokens& Tokens);

} // namespace numvane
