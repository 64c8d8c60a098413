#pragma once

#include "engine/db/money.h"
#include "engine/documents/documentkind.h"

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

// An operator's item staging for one kind of document. A picker lists,
// changes, confirms and discards only the rows of its own operator and kind,
// so a goods total is never moved twice by two pickers. Every change runs in
// one transaction (joining the caller's) together with its move of the goods
// total, signed by the kind (DocumentKinds::pickSign).
//
// Failures throw EngineError with the system's text: "保存失败！" for stage,
// change and commit, "删除失败！" for remove and removeAll; nothing is
// changed then.
class ItemStaging
{
public:
    ItemStaging(Database &db, QString operatorName, DocumentKind kind);

    DocumentKind kind() const { return m_kind; }
    const QString &operatorName() const { return m_operator; }

    // This operator's rows of this kind, in the order they were staged.
    QList<StagedItem> items() const;
    int count() const;
    bool isEmpty() const { return count() == 0; }

    // Stages one goods and moves its goods total; returns the row id.
    qint64 stage(const StagedItem &item);
    // New price, quantity, amount (and rate and remark) of the row `item.id`;
    // the goods total moves by the change of quantity.
    void change(const StagedItem &item);
    // Removes one row and gives its quantity back to the goods total.
    void remove(qint64 id);
    // Removes every row of this operator and kind, giving each quantity back.
    void removeAll();
    // removeAll() for the picker's close question: a failure is rolled back
    // and reported only by the result (false), the rows stay staged.
    bool discard() noexcept;

    // The picker's confirm: copies every row of this operator and kind into
    // the document's line table as pending lines of `pendingNumber` (trimmed)
    // and empties the staging. The goods totals stay as they are. `date` is
    // used by lendings, whose pending lines carry the document date. Returns
    // the ids of the new lines, which the window then lists. A number that a
    // saved document carries meanwhile takes no lines: "保存失败！", and the
    // rows stay staged.
    QList<qint64> commitTo(const QString &pendingNumber, const QDate &date = {});

    // New goods entered straight into a document: stages one goods and
    // commits the whole staging list into `pendingNumber`, in one transaction.
    QList<qint64> stageAndCommit(const StagedItem &item, const QString &pendingNumber, const QDate &date = {});

private:
    StagedItem read(qint64 id) const;
    qint64 insertRow(const StagedItem &item);
    QList<qint64> copyToLines(const QString &pendingNumber, const QDate &date);
    void removeAllRows();

    Database &m_db;
    QString m_operator;
    DocumentKind m_kind;
};

} // namespace lcjxc
