// SPDX-License-Identifier: MIT
#include "platform/window_activation.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGlobal>

namespace numvane {

QByteArray ActivationTokenFor(const QString& PlatformName, const TActivationTokens& Tokens) {
    if (!PlatformName.startsWith(QLatin1String("wayland"))) {
        return {};
    }
    return Tokens.XdgActivationToken.isEmpty() ? Tokens.StartupId : Tokens.XdgActivationToken;
}

void ActivateWindow(QWidget& Window, const TActivationTokens& Tokens) {
    const QByteArray Token = ActivationTokenFor(QGuiApplication::platformName(), Tokens);
    if (Token.isEmpty()) {
        Window.activateWindow();
        return;
    }
    qputenv("XDG_ACTIVATION_TOKEN", Token);
    Window.activateWindow();
    // The plugin takes the variable away once it used it; where the compositor lacks xdg-activation it stays.
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

} // namespace numvane
