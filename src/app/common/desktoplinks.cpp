/*
 * Sends a URL to the installed opener when one is set, else to QDesktopServices.
 */
#include "desktoplinks.h"

#include <QDesktopServices>

namespace lcjxc::DesktopLinks {

namespace {
Opener &opener()
{
    static Opener o;
    return o;
}
} // namespace

bool open(const QUrl &url)
{
    // An empty opener falls through to the desktop.
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setOpener(Opener o) { opener() = std::move(o); }

} // namespace lcjxc::DesktopLinks
