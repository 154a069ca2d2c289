#include "platform/open_url.h"

#include <QDesktopServices>
#include <QUrl>

namespace numvane {

void OpenUrl(const QString& Address) {
    const QUrl url(Address, QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty()) {
        return;
    }
    // Whatever the desktop answers, nothing is reported.
    static_cast<void>(QDesktopServices::openUrl(url));
}

} // namespace numvane
