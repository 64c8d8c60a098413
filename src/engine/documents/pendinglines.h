#pragma once

#include "engine/db/money.h"
#include "engine/documents/documentkind.h"

#include <QList>
#include <QString>

namespace lcjxc {

class Database;

// One line of a document that is being entered: stored in the document's
// line table under the pending number before the header exists.
struct PendingLine
{
    qint64 id = 0;
    QString goodsId;   // spid
    Money price;       // dj (0 for kinds whose lines carry no price)
    Quantity quantity; // sl
    Money amount;      // the kind's amount column (zje, or zhje for sales)
    QString remark;    // bz of loss and surplus lines
};

// The pending lines of one kind of document for one operator. The lines stay
// under the pending number until the document is saved (the header then
// makes them the saved lines, untouched) or discarded. Changes move the
// goods total with the kind's sign in the same transaction (joining the
// caller's) and apply only to lines still open: the lines of a saved
// document are never changed here.
//
// Failures throw EngineError: "保存失败！" for change and rekey, "删除失败！"
// for remove; nothing is changed then.
class PendingLines
{
public:
    PendingLines(Database &db, DocumentKind kind, QString operatorName);

    DocumentKind kind() const { return m_kind; }

    // This operator's open lines of `number`, in the order they were stored.
    QList<PendingLine> lines(const QString &number) const;
    int count(const QString &number) const;
    bool isEmpty(const QString &number) const { return count(number) == 0; }
    // The document total: the sum of the lines' amounts (0 without lines or
    // for kinds without amounts).
    Money total(const QString &number) const;
    // The sum of the lines' quantities.
    Quantity quantityTotal(const QString &number) const;

    // New price, quantity and amount (and remark) of the line `line.id`;
    // the goods total moves by the change of quantity.
    void change(const PendingLine &line);
    // Removes one line and gives its quantity back to the goods total.
    void remove(qint64 lineId);
    // Date change of an open document: moves every open line of `oldNumber`
    // to `newNumber` (the number carries the operator code, so these are the
    // operator's own lines). The goods totals stay as they are.
    void rekey(const QString &oldNumber, const QString &newNumber);
    // Close question answered No: gives every open line's quantity back to
    // the goods total and deletes the lines of `number`. A failure is rolled
    // back and reported only by the result (false); the lines then stay.
    bool discard(const QString &number) noexcept;

private:
    PendingLine read(qint64 lineId) const;
    QString selectLines() const;

    Database &m_db;
    DocumentKind m_kind;
    QString m_operator;
};

} // namespace lcjxc
