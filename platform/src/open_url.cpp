#include "platform/open_url.h"

#include <QDesktopServices>
#include <QUrl>

namespace numvane {

void OpenUrl(const QString& Address) {
    const QUrl Url(Address, QUrl::StrictMode);
    if (!Url.isValid() || Url.isEmpty()) {
        return;
    }
    // Whatever the desktop answers, nothing is reported.
    static_cast<void>(QDesktopServices::openUrl(Url));
}

} // namespace numvane
