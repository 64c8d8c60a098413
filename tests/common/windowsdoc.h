#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lcjxc::test {

// What docs/windows.md says a control opens: the window's class and the
// captions it may carry (one, or the alternatives a "A / B" caption lists;
// a caption the opener sets, `"X": page 4 ...` or `(caption "X")`, alone).
struct DocumentedWindow
{
    QString className;
    QStringList captions;
    bool operator==(const DocumentedWindow &o) const = default;
};

// Where a control sits, as the "Opened from" column names it.
enum class DocPlace {
    MainWindow,     // a page's button, link or picture, or the toolbar
    MaintenanceHub, // "maintenance hub `SpeedButton1`", its menu "… , menu `N4`"
    HelpMenu,       // "help menu `N5`"
};

// The windows docs/windows.md lists for `control` of `place` (a hub menu
// entry as "SpeedButton6/N4"), each once; empty when it lists none.
QList<DocumentedWindow> documentedWindows(DocPlace place, const QString &control);

} // namespace lcjxc::test
