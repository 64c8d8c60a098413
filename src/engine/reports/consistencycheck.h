#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace lcjxc {

class Database;

// The figures the saves keep up to date, compared with what the rows they are
// kept from give: every goods total (its stock rows and open items), every
// supplier and customer balance (its documents and payments), every cash or
// bank account (its journal rows) and the month's stock figures of every
// warehouse (its stock rows). Reads only; a difference names the table, the
// row's key, the column and both values.
namespace ConsistencyCheck {

struct Difference
{
    QString table;
    QString key;
    QString column;
    QString stored;
    QString computed;

    // "spxx A kc: stored 5, computed 4".
    QString toString() const;
    bool operator==(const Difference &) const = default;
};

// The month of `day` is the one whose stock figures are compared.
QList<Difference> differences(Database &db, const QDate &day = QDate::currentDate());

} // namespace ConsistencyCheck
} // namespace lcjxc
