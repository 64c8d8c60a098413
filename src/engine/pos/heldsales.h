#pragma once

#include "engine/errors.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace lcjxc {

class Database;
struct Session;

// One held sale as the list "解挂" shows it: the number and the names of the
// goods of its open lines, in the order they were entered.
struct HeldSale
{
    QString number;
    QStringList goodsNames;
};

// What a hold did: whether it wrote the header (a resumed sale held again
// keeps its first one), and the number of the next sale.
struct HoldOutcome
{
    bool headerWritten = false;
    QString nextNumber;
};

// Held sales of the point of sale. A held sale is a bare sale header (number,
// day first held, operator; customer `kh` 0 and nothing received) over the
// lines the window stored: the lines stay open, the goods totals keep their
// quantities, no report counts the header (DocumentKinds::savedSaleCondition)
// and the next sale number counts past it. A held sale belongs to the
// operator who held it. It never carries the remark "gd"
// (DocumentKinds::HeldSaleMark), which would make the login maintenance
// delete it after its day.
namespace HeldSales {

// Holds the sale `number`: writes its header dated `date` unless a header of
// that number exists already, and finds the next sale number, in one
// transaction. Throws EngineError("挂单失败！") when the header cannot be
// written or the number belongs to a posted sale; nothing is changed then.
HoldOutcome hold(Database &db, const Session &session, const QString &number,
                 const QDate &date = QDate::currentDate());

// The operator's held sales that have open lines of the operator, by number.
QList<HeldSale> list(Database &db, const QString &operatorName);

// Takes up the held sale `number` again: the ids of the operator's open lines
// under it. Refuses a number that is not a held sale of the operator
// ("系统中没有该收银员的挂单单据,不能解挂!").
QList<qint64> resume(Database &db, const QString &operatorName, const QString &number);

// Deletes the held sale `number` while it is still the operator's held sale:
// its header and its open lines, each quantity given back to the goods
// total, in one transaction. Throws EngineError("删除失败！") with nothing
// changed otherwise.
void remove(Database &db, const QString &operatorName, const QString &number);

} // namespace HeldSales
} // namespace lcjxc
