#pragma once

#include "engine/errors.h"

#include <QDate>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// The kinds of numbered documents and vouchers. The enumerator is the kind's
// two letters at the start of every number of that kind.
enum class NumberKind {
    CJ, // purchase receipt, jhd.id
    CT, // purchase return, thd.id
    XS, // sale, lsxsd.id
    XT, // customer return, xsthd.id
    DB, // transfer between warehouses, kcdbd.id
    BS, // loss report, bsd.id
    BY, // surplus report, byd.id
    CF, // split, cfd.id
    KB, // bundle, kbd.id
    GF, // supplier payment, ghsfk.id
    KF, // customer receipt, khfk.id
    JH, // lending of goods, jhgl.jhid
    HH, // return of lent goods, jhgl.jhid (rows with jh = 'h')
    PF, // wholesale document, pfxsd.id: only found stored (older databases), never numbered
};

// A number that cannot be given: an invalid date, or the day's sequence used
// up. Carries the system's message.
class NumberingError : public EngineError
{
public:
    using EngineError::EngineError;
};

// Where the numbers of one kind are stored.
struct NumberKindInfo
{
    NumberKind kind;
    QString prefix;     // "CJ"
    QString table;      // "jhd"
    QString column;     // "id" ("jhid" for lending)
    QString dateColumn; // "jhrq": the document date of the header
    // SQL condition over `table` that the rows of this kind meet, where the
    // table holds other rows too (fixed text, no parameters); empty for the
    // header tables. Lending numbers count the saved lending lines alone,
    // return numbers the return and conversion rows: pending lending lines
    // never hold a number back.
    QString rowCondition;
};

// Document numbers: kind, date as "yymmdd", operator code and a four-digit
// sequence per kind, day and operator, "CJ" "240501" "01" "0007". There is no
// counter: the next sequence follows the largest number already stored with
// the same kind, day and operator code. Saves take the number again inside
// their own transaction so that two workstations cannot keep the same one (the
// unique index of the header refuses the second).
namespace DocumentNumbering {

const NumberKindInfo &info(NumberKind kind);
// Every kind, in the order of the enumeration.
const QList<NumberKindInfo> &allKinds();
// The kind a number starts with, if any.
std::optional<NumberKind> kindOf(const QString &number);

// Kind + "yymmdd" + operator code: the characters every number of that day and
// operator shares.
QString prefix(NumberKind kind, const QDate &date, const QString &czyCode);

// The number to give the next document of `kind` dated `date` by the operator
// with code `czyCode`. One query, nothing is stored or reserved. Stored
// numbers of the prefix whose remainder is not four digits are passed over.
// Throws NumberingError("当天该类单据已达9999张，不能再增加！") when the
// day's sequence is used up, and NumberingError for an invalid date.
QString next(Database &db, NumberKind kind, const QDate &date, const QString &czyCode);

// next() for the prefix of a number (kind, day and operator code).
QString nextWithPrefix(Database &db, NumberKind kind, const QString &prefix);

// The rule alone: the number following `largest` (empty when the day has
// none yet) for `prefix`.
QString after(const QString &prefix, const QString &largest);

// The prefix of a number: the number without its four-digit sequence.
QString prefixOf(const QString &number);

// Whether the trimmed text has the form of a lending number: "JH", the day as
// six digits, a two-character operator code and a four-digit sequence. Only
// a sale written by the lending conversion carries such a number in its
// reference number (`lsxsd.bid`); that is how the sale is recognised when it
// is deleted, so no other sale may carry one.
bool hasLendingForm(const QString &text);

// Inside a transaction that takes a number of `prefix` or stores lines
// under one: holds the prefix until the transaction ends, so that a save
// taking a number and a window adding lines under it never interleave
// between two workstations of the same operator. On PostgreSQL a lock on
// the prefix held by the transaction; on SQLite the transaction holds the
// database's write lock already.
void holdPrefix(Database &db, const QString &prefix);

} // namespace DocumentNumbering
} // namespace lcjxc
