#include "guardedapplication.h"

#include "messages.h"
#include "engine/errors.h"

namespace lcjxc {

namespace {

void tell(const QString &text)
{
    Messages::info(QApplication::activeWindow(), text);
}

} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // Nothing may pass through Qt's own frames: it is caught here, at the
    // edge of the event that raised it.
    try {
        return QApplication::notify(receiver, event);
    } catch (const EngineError &e) {
        qWarning("unhandled: %s", e.what());
        tell(e.message());
    } catch (const std::exception &e) {
        qWarning("unhandled: %s", e.what());
        tell(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace lcjxc
