// SPDX-License-Identifier: MIT
#include "platform/open_url.h"

#include <QDesktopServices>
#include <QUrl>
#include <cstdio>

namespace numvane {

namespace {

QtMessageHandler Outer = nullptr;

// The desktop's services report a missing browser on stderr; opening the page fails silently instead.
// Every other message goes on as before.
void QuietAboutNoBrowser(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    if (Type == QtWarningMsg && Message.startsWith(QLatin1String("Unable to detect a web browser"))) {
        return;
    }
    if (Outer != nullptr) {
        Outer(Type, Context, Message);
    } else {
        std::fputs(qPrintable(qFormatLogMessage(Type, Context, Message) + QLatin1Char('\n')), stderr);
    }
}

} // namespace

void OpenUrl(const QString& Address) {
    const QUrl Url(Address, QUrl::StrictMode);
    if (!Url.isValid() || Url.isEmpty()) {
        return;
    }
    // Whatever the desktop answers, nothing is reported.
    Outer = qInstallMessageHandler(QuietAboutNoBrowser);
    static_cast<void>(QDesktopServices::openUrl(Url));
    qInstallMessageHandler(Outer);
    Outer = nullptr;
}

} // namespace numvane
