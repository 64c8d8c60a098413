#pragma once

#include "engine/errors.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace lcjxc {

class Till;

// One held sale as the list "解挂" shows it: the number and the names of the
// goods of its open lines, in the order they were entered.
struct HeldSale
{
    QString number;
    QStringList goodsNames;
};

// What a hold did: whether it wrote the header (a resumed sale held again
// keeps its first one).
struct HoldOutcome
{
    bool headerWritten = false;
};

// Held sales of the point of sale. A held sale is a bare sale header (number,
// day first held, operator; customer `kh` 0 and nothing received) over the
// lines the till stored: the lines stay open, the goods totals keep their
// quantities, no report counts the header (DocumentKinds::savedSaleCondition)
// and the next sale number counts past it. A held sale belongs to the
// operator who held it, and any till of the operator may resume it: its lines
// carry no till (TillLines) until a till resumes it, and then that till's
// token. It never carries the remark "gd" (DocumentKinds::HeldSaleMark),
// which would make the login maintenance delete it after its day. It never
// stands without lines either: the header goes with the last of them
// (dropWhenEmptied), and ConsistencyCheck names one that does.
//
// Hold, resume, deletion and payment (PosSaleSave) each lock the header row
// first and judge the sale on the locked row, so that they follow one
// another.
namespace HeldSales {

// Holds the till's sale `number` with its listed lines: writes its header
// dated `date` unless a held header of the operator of that number exists
// already, and lets the lines go from the till, in one transaction. Throws
// EngineError("挂单失败！") when the header cannot be written, the number
// belongs to a posted sale or another operator's, or open lines under the
// number are not the till's listed ones; nothing is changed then.
HoldOutcome hold(Till &till, const QString &number, const QList<qint64> &lineIds,
                 const QDate &date = QDate::currentDate());

// The operator's held sales that have open lines of the operator, by number,
// but for those another live till has resumed.
QList<HeldSale> list(Till &till);

// Takes the held sale `number` up again: its open lines of the operator
// become the till's, and their ids are returned. Refuses a number that is
// not a held sale of the operator, or one another live till has resumed
// ("系统中没有该收银员的挂单单据,不能解挂!").
QList<qint64> resume(Till &till, const QString &number);

// For the till's removal of lines (CurrentSale::removeLine, clear; the close
// question answered No): when the lines about to go, `leaving`, are the last
// ones of a held sale of the operator (one the till resumed), its header
// goes too, so that no held sale without lines is left where the list no
// longer reaches it; its number is free again, as after a deletion. The
// header is locked first, as hold, resume, deletion and payment lock it,
// and it stays while any line remains under it. Joins the caller's
// transaction, before the lines are removed.
void dropWhenEmptied(Till &till, const QList<qint64> &leaving);

// Deletes the held sale `number` while it is still the operator's held sale
// and no other live till has resumed it: its header and its open lines, each
// quantity given back to the goods total, in one transaction. Throws
// EngineError("删除失败！") with nothing changed otherwise.
void remove(Till &till, const QString &number);

} // namespace HeldSales
} // namespace lcjxc
