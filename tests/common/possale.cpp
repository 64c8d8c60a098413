/*
 * Builds a full cash payment over sale lines already entered. It sums each line's zhje from lsxssp
 * and pays exactly the amount that PosSaleSave::amountDue derives from that sum.
 */
#include "possale.h"

#include "engine/db/database.h"

namespace lcjxc::test {

PosSale cashSale(Database &db, const QString &number, const QList<qint64> &lines, qint64 customer, int warehouse,
                 qint64 handler, int owner)
{
    PosSale sale;
    sale.number = number;
    sale.lineIds = lines;
    sale.customerId = customer;
    sale.warehouseId = warehouse;
    sale.handlerId = handler;
    sale.account = QStringLiteral("现金");
    Money total;
    for (qint64 id : lines)
        total += Money::fromVariant(db.scalar(QStringLiteral("SELECT zhje FROM lsxssp WHERE id = ?"), {id}));
    sale.due = PosSaleSave::amountDue(total);
    // Paid equals due, so the save sees neither a short payment nor change.
    sale.paid = sale.due;
    sale.date = QDate::currentDate();
    sale.owner = owner;
    return sale;
}

} // namespace lcjxc::test
