#pragma once

#include "engine/db/money.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/stagingowner.h"

#include <QDate>
#include <QList>
#include <QString>

namespace lcjxc {

class Database;

// One picked goods waiting in `tempspxf` until its picker confirms.
struct StagedItem
{
    qint64 id = 0;       // row id (ignored when staging)
    QString goodsId;     // spid
    Money price;         // dj
    Quantity quantity;   // sl
    Money amount;        // zje
    Money rate = 1;      // dzl (sales pickers; 1 = no discount)
    QString remark;      // bz (loss and surplus pickers)

    // An item whose amount is quantity × price, unrounded beyond the money
    // type's four decimals.
    static StagedItem priced(const QString &goodsId, Money price, Quantity quantity)
    {
        StagedItem item;
        item.goodsId = goodsId.trimmed();
        item.price = price;
        item.quantity = quantity;
        item.amount = quantity * price;
        return item;
    }
};

// The item staging of one picker: rows of its operator and kind that it
// staged itself, or took over with adoptLeftRows(), all carrying its owner
// token (StagingOwner), which lives as long as this object. A picker lists,
// changes, confirms and discards only those, so a goods total is never moved
// twice by two pickers, and two workstations logged in as the same operator
// never confirm or take over each other's rows. Every change runs in one
// transaction (joining the caller's) together with its move of the goods
// total, signed by the kind (DocumentKinds::pickSign).
//
// Failures throw EngineError with the system's text: "保存失败！" for stage,
// change and commit, "删除失败！" for remove and removeAll; nothing is
// changed then. A change that the database broke off for another
// connection's sake (a deadlock) runs again first, as a save does.
class ItemStaging
{
public:
    ItemStaging(Database &db, QString operatorName, DocumentKind kind);

    DocumentKind kind() const { return m_kind; }
    const QString &operatorName() const { return m_operator; }

    // This picker's rows, in the order they were staged.
    QList<StagedItem> items() const;
    int count() const;
    bool isEmpty() const { return count() == 0; }
    // The ids of this picker's rows.
    const QList<qint64> &rows() const { return m_rows; }
    // The owner token its rows carry in `syz` (0 while it has none).
    int owner() const { return m_owner.current(); }

    // Takes over the left rows of this operator and kind: rows whose picker
    // is gone (it ended without confirming, or its program ended or
    // crashed), which a picker lists when it opens. Rows of a live picker,
    // on this workstation or another, stay with it. Returns how many it
    // took; throws EngineError "保存失败！", taking none, when it fails.
    int adoptLeftRows();

    // Stages one goods and moves its goods total; returns the row id.
    qint64 stage(const StagedItem &item);
    // New price, quantity, amount (and rate and remark) of the row `item.id`;
    // the goods total moves by the change of quantity.
    void change(const StagedItem &item);
    // Removes one row and gives its quantity back to the goods total.
    void remove(qint64 id);
    // Removes every row of this picker, giving each quantity back.
    void removeAll();
    // removeAll() for the picker's close question: a failure is rolled back
    // and reported only by the result (false), the rows stay staged.
    bool discard() noexcept;

    // The picker's confirm: copies every row of this picker into the
    // document's line table as pending lines of `pendingNumber` (trimmed)
    // and empties the staging. The goods totals stay as they are. `date` is
    // used by lendings, whose pending lines carry the document date. Returns
    // the ids of the new lines, which the window then lists. When another
    // workstation of the same operator saved a document under the number
    // meanwhile (no pending line lay under it then), the lines go under the
    // next number instead: committedNumber() tells which.
    QList<qint64> commitTo(const QString &pendingNumber, const QDate &date = {});
    // Sale lines this picker commits carry `till` in `syz`: the owner token
    // of the till that rings them up (0, the default, for no till).
    void setLineOwner(int till) { m_lineOwner = till; }

    // The number the last confirm stored its lines under.
    const QString &committedNumber() const { return m_committedNumber; }

    // New goods entered straight into a document: stages one goods and
    // commits this picker's rows into `pendingNumber`, in one transaction.
    QList<qint64> stageAndCommit(const StagedItem &item, const QString &pendingNumber, const QDate &date = {});

private:
    // Runs one change in its own transaction (joining the caller's), again
    // from its start after a deadlock or a conflict (retryingFailWith); a
    // failure becomes `message` and leaves this picker's rows as they were.
    template <typename Work>
    auto write(const QString &message, Work &&work) -> decltype(work());
    StagedItem read(qint64 id) const;
    qint64 insertRow(const StagedItem &item);
    // The pending number, or the next one when a saved document carries it;
    // holds its prefix until the transaction ends.
    QString freeNumber(const QString &pendingNumber);
    QList<qint64> copyToLines(const QString &number, const QDate &date);
    void removeAllRows();

    QList<qint64> claimLeftRows();

    // "czy = ? AND djlx = ? AND syz = ? AND id IN (…)" over this picker's
    // rows, and its values.
    QString ownRows() const;
    QVariantList ownValues() const;

    Database &m_db;
    QString m_operator;
    DocumentKind m_kind;
    StagingOwner m_owner;
    QList<qint64> m_rows;
    QString m_committedNumber;
    int m_lineOwner = 0;
};

} // namespace lcjxc
