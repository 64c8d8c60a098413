#pragma once

#include "engine/db/money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lcjxc {

// A document with a partner as its window holds it when the operator saves
// or prints: the header fields as shown and the pending lines the window
// lists.
struct DocumentEntry
{
    QString number;          // the number shown; the lines are pending under it
    QList<qint64> lineIds;   // the pending lines the window lists
    QString partnerName;     // as typed; must name a partner exactly (trimmed)
    QString warehouseName;   // as shown
    int warehouseId = 0;
    QString handlerName;     // as shown
    qint64 handlerId = 0;
    QDate date;              // the document date
    Money payable;           // yfje: the lines' total
    Money paid;              // sfje
    QString remark;          // bz
    bool referenceShown = false; // xtcs.ysdh
    QString reference;       // bid, kept (trimmed) only while its field is shown
    QString account;         // the cash or bank account the money moves on
};

} // namespace lcjxc
