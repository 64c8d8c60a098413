#pragma once

#include <QUrl>

#include <functional>

namespace lcjxc {

// Hands a web address or a local file to the desktop's default program
// (browser, HTML viewer, the program for workbooks) through
// QDesktopServices, as the system's shell does. Tests install an opener that
// records the address instead, or catch it with QDesktopServices'
// setUrlHandler.
namespace DesktopLinks {

using Opener = std::function<bool(const QUrl &)>;

// Returns what the desktop reports; callers that must not report a failure
// ignore it.
bool open(const QUrl &url);
// Pass an empty function to use the desktop again.
void setOpener(Opener opener);

} // namespace DesktopLinks
} // namespace lcjxc
