#pragma once

#include "engine/db/money.h"

#include <QDate>
#include <QString>

namespace lcjxc {
class Database;
}

namespace lcjxc::test {

// The lending ledger of the lending tests, written through the ledger's own
// operations, all on one day by the operator "admin" with code "01":
// customers A "甲商店" and B "乙商店"; goods G (purchase price 6) and H (3),
// each with a goods total of 100; warehouse W "总仓" with stock rows G
// (cost 4) and H (cost 2), 100 each; lending JH…0001 of 5 G to A and
// JH…0002 of 2 H to B; a return (HH…0001) of 2 G from A, leaving A's line
// at 3.
struct LendingFixture
{
    QDate day;
    qint64 customerA = 0, customerB = 0;
    int warehouse = 0;
    int handler = 0;
    qint64 lineA = 0, lineB = 0;
    QString lendingA, lendingB; // JH…0001, JH…0002
    QString returnA;            // HH…0001

    static LendingFixture write(Database &db, const QDate &day);

    // A lending of one goods through the picker, the pending line and the
    // save, under the next JH number of `day`. Returns the line's id.
    static qint64 lend(Database &db, const QDate &day, qint64 customer, int warehouse, int handler,
                       const QString &goods, Quantity quantity, QString *number = nullptr);
    // A return of `quantity` from a line under the next HH number of `day`.
    static QString giveBack(Database &db, const QDate &day, qint64 line, int handler, Quantity quantity);
};

} // namespace lcjxc::test
