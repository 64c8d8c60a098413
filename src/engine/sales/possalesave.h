#pragma once

#include "engine/db/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace lcjxc {

class Database;
struct Session;

// A sale of the point of sale as the cashier pays it: the window's number and
// the lines it lists, the header fields by id, the payment method (an account
// of `yhzh`) and the two amounts of the payment window.
struct PosSale
{
    QString number;        // the number the window shows
    QList<qint64> lineIds; // the lines the window lists
    qint64 customerId = 0;
    int warehouseId = 0;
    qint64 handlerId = 0;
    QString account;       // the payment method
    Money due;             // the amount due: amountDue() of the lines' total
    Money paid;            // the amount handed over
    QDate date;            // the payment day
    int owner = 0;         // the till's owner token, which the lines carry (TillLines)
};

// The header fields of the point of sale as typed, for the checks of the pay
// key.
struct PosHeader
{
    QString customer;
    QString warehouse;
    QString handler;
    QString account;
};

// The posting of a paid point-of-sale sale: one transaction that writes the
// header (or completes the held one), the staff counter, the customer
// balance, the stock rows with the line costs and profits, the line and
// movement journals, the operation log, the monthly and daily figures and one
// cash journal row, whatever was received. What was not received becomes the
// customer's debt; there is no discount.
namespace PosSaleSave {

inline const QString NoPaymentMethod = QStringLiteral("付款方式不能为空！");

// The checks of the pay key, in the system's order: customer, warehouse,
// handler and payment method not empty, then the customer by its exact name
// (SaleSave's messages). Returns the customer's id; throws
// DocumentInputError with the field to focus (Account for the payment
// method).
qint64 check(Database &db, const PosHeader &header);

// The amount due of a grand total: two decimals, half to even.
Money amountDue(Money total);
// What the sale keeps as received (`sfje`): the amount due when the cashier
// handed over as much or more, else what was handed over.
Money received(Money due, Money paid);

// Posts the sale and returns the number it was posted under.
//
// A resumed held sale of this operator (header with customer 0 and nothing
// received) whose open lines, whoever made them, are exactly the listed ones
// keeps its number: its header is completed and keeps its operator. Every
// other sale takes its number for the payment day inside the transaction
// (DocumentSave::takeNumber): a number holding other lines or a posted sale
// is passed over, and exactly the listed lines move to the number taken.
// The listed lines are looked for where they lie open, should a number of
// the operator have been taken under the window meanwhile and its lines moved
// on.
//
// Held headers are judged on the locked row (TillLines::lockHeader), so
// that a deletion of the held sale and its payment follow one another.
//
// Throws LinesTakenError when a listed line is no longer an open line of the
// till `sale.owner` (nothing written), MoneyOverflow, NumberingError, and EngineError("保存失败！") for
// any other failure (an account that does not exist included); nothing of
// the sale remains then.
//
// `afterHeader` is for tests: called inside the posting's transaction with
// the number once the header is written or completed, so that a test can
// hold the transaction open there.
QString save(Database &db, const Session &session, const PosSale &sale,
             const std::function<void(const QString &)> &afterHeader = {});

// Where the sale's lines wait after a posting that failed, so that the next
// payment posts: a resumed held sale of this operator keeps its number (the
// next payment completes its header); any other sale's lines move to the
// till's next free number of `date` (TillLines::freeNumber), past a sale
// posted meanwhile under the shown one and past another till's lines.
// Returns the number the lines lie under.
// Throws EngineError("保存失败！") and NumberingError, with nothing moved.
QString numberAfterFailure(Database &db, const Session &session, const QString &number,
                           const QList<qint64> &lineIds, const QDate &date, int owner);

} // namespace PosSaleSave
} // namespace lcjxc
