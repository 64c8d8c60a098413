#pragma once

#include <QApplication>

namespace lcjxc {

// The program's application object. An error no window handled itself (a
// list that cannot be read, a failed print) is shown in a box and the event
// that raised it ends there; the program and its other windows go on, as
// they would after any refused action.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace lcjxc
