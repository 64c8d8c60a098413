#pragma once

#include "engine/db/money.h"
#include "engine/documents/documentdefaults.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/pendinglines.h"
#include "engine/errors.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace lcjxc {

class Database;
struct Session;

// A save refused because a line its window lists is no longer pending under
// the window's number: another window saved (or discarded) it meanwhile.
// Nothing was written; the window reloads its own lines.
class LinesTakenError : public EngineError
{
public:
    explicit LinesTakenError(QString detail = {});
};

// The field a refused document points its window at.
enum class DocumentField {
    Partner,   // the supplier or customer
    Warehouse,
    Handler,
    Paid,      // the amount paid or received
    Remark,
    Reference, // the partner's own document number (bid)
    Kind,      // the kind of document (loss or surplus) and its lines
    Quantity,  // the quantity of a document of one line
    Account,   // the payment method: the account the money goes to
};

// A document refused before anything was written: the system's message and
// the field to correct.
class DocumentInputError : public EngineError
{
public:
    DocumentInputError(QString message, DocumentField field) : EngineError(std::move(message)), m_field(field) {}
    DocumentField field() const { return m_field; }

private:
    DocumentField m_field;
};

// The operator's answer to a short payment (paid below the amount due).
enum class ShortPayment {
    Cancel,   // the difference dialog was left: the save is broken off
    Debt,     // the difference stays owed
    Discount, // the difference is granted as a discount
};

// The questions a save may ask; the window shows the dialogs.
struct SaveQuestions
{
    // Asked only when the amount due is above the amount paid, with the
    // difference; without it the difference stays owed.
    std::function<ShortPayment(Money difference)> shortPayment;
    // The confirmation "单据保存后不能再修改，是否确认保存！…"; true saves.
    // Without it the save goes on.
    std::function<bool()> confirm;
};

struct SaveResult
{
    enum Outcome {
        Saved,
        Abandoned, // the difference dialog was left: nothing written
        Declined,  // the confirmation was answered No: nothing written
    };
    Outcome outcome = Abandoned;
    QString number;       // the number the document was saved under
    qint64 partnerId = 0; // the supplier or customer, as the checks found it
    Money payable;        // yfje as saved (lowered by a discount)
    Money paid;           // sfje
    Money discount;       // yhje
};

// What every document save does with its number and its pending lines.
namespace DocumentSave {

inline const QString LinesTaken = QStringLiteral("单据中的商品已被其他窗口保存，请重新录入！");
inline const QString SaveFailed = QStringLiteral("保存失败！");

// The questions of a checked document with amount due `payable` and amount
// paid `paid`: the short payment (only when payable > paid), then the
// confirmation. The result carries payable, paid and discount as the answers
// leave them; its outcome is Abandoned or Declined when the save stops
// there (payable back as given, no discount), and Saved when the caller is
// to write the document (number and partnerId are then the caller's to set).
SaveResult ask(const SaveQuestions &questions, Money payable, Money paid);

// Runs a save's transaction `once` (which opens its own Transaction) with
// its statements prepared once per connection, again from the start when
// the database broke it off for a deadlock or a conflict (retryingTransient).
// LinesTakenError, MoneyOverflow and NumberingError keep their own message;
// any other failure becomes EngineError("保存失败！") with the cause as the
// detail.
void run(Database &db, const std::function<void()> &once);

// The names a save's journals copy, read by id inside its transaction.
struct Names
{
    QString partner;   // ghsmc or khmc; empty for kinds without a partner
    QString handler;   // ygmc
    QString warehouse; // ckmc
};
// Throws DbError when the partner (for kinds with one), the staff member or
// the warehouse does not exist.
Names names(Database &db, DocumentKind kind, qint64 partnerId, qint64 handlerId, int warehouseId);

// How many open lines lie under `number`, whoever made them.
int openLinesUnder(Database &db, DocumentKind kind, const QString &number);

// Raises the handler's counter by one: the first row a save writes, so that
// on PostgreSQL it leads the save's lock order. Throws DbError when there is
// no such staff member.
void countHandler(Database &db, StaffCounter counter, qint64 handlerId);

// The number a document is saved under, and its lines as the save reads
// them: ordered by goods id, their goods rows locked (PendingLines::lockListed).
struct TakenNumber
{
    QString number;
    QList<LineWithGoods> lines;
    // The stock rows of the lines' goods in the warehouses the save asked
    // for, locked after the goods rows (RowLocks::stock).
    QMap<RowLocks::StockKey, StockRow> stock;
};

// The start of a save of a numbered document kind (a lending too, whose
// lines are its only rows), inside the save's transaction: takes the number
// for `date` by the numbering rule, passing
// over a number under which other pending lines lie (another window's, of
// the same operator), so that the lines under a saved number are always the
// document's own; moves the listed lines to it from the shown number; locks
// the goods rows and reads the lines, then locks and reads the stock rows of
// their goods in `warehouses` (none when empty); with `stockEverywhere`
// each line carries its goods' stock over every warehouse
// (LineWithGoods::stockEverywhere). Throws LinesTakenError when a listed
// line is no longer pending under the shown number, the numbering's own
// error when the day's sequence is used up, and DbError when a statement
// fails; the caller's transaction then keeps nothing.
TakenNumber takeNumber(Database &db, DocumentKind kind, const Session &session, const QString &shownNumber,
                       const QDate &date, const QList<qint64> &lineIds, const QList<int> &warehouses = {},
                       bool stockEverywhere = false);

} // namespace DocumentSave
} // namespace lcjxc
