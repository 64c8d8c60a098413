#pragma once

#include <QApplication>

namespace lcjxc {

// The hourglass while a long step runs; the normal cursor comes back when
// the guard goes, also when the step throws.
//
//   {
//       BusyCursor busy;
//       model->load([&db, filter] { return PickerGoods::goods(db, filter); });
//   }
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Not busy yet: start() brings the hourglass (after a question, say).
    struct Deferred
    {
    };
    explicit BusyCursor(Deferred) : m_active(false) {}
    void start()
    {
        if (!m_active)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        m_active = true;
    }
    ~BusyCursor()
    {
        if (m_active)
            QApplication::restoreOverrideCursor();
    }
    // Gives the normal cursor back early (before a message box).
    void release()
    {
        if (m_active)
            QApplication::restoreOverrideCursor();
        m_active = false;
    }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool m_active = true;
};

} // namespace lcjxc
