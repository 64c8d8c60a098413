/*
 * Builds the lending tests' ledger. The master data and stock go in with SQL, but the documents go
 * through the engine's numbering, item staging and lending ledger. write lends twice and records
 * one return. lend and giveBack can also be called alone for further documents. Each document
 * takes the next number of its kind for the day under code "01", so the order of calls decides
 * which one gets …0001 and which …0002.
 */
#include "lendingfixture.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/sales/lendingledger.h"

#include <tuple>

namespace lcjxc::test {

namespace {

// Every document is recorded as the work of this operator.
const QString Operator = QStringLiteral("admin");
const QString Code = QStringLiteral("01");

} // namespace

qint64 LendingFixture::lend(Database &db, const QDate &day, qint64 customer, int warehouse, int handler,
                            const QString &goods, Quantity quantity, QString *number)
{
    // The JH number and the staged line are written before the transaction opens; only the
    // ledger's completion runs inside it.
    const QString jh = DocumentNumbering::next(db, NumberKind::JH, day, Code);
    ItemStaging staging(db, Operator, DocumentKind::Lending);
    // One item of the goods at an empty Money price and the given quantity.
    staging.stage(StagedItem::priced(goods, Money(), quantity));
    // With a single item staged, the first id returned is that item's line, which becomes the
    // result.
    const QList<qint64> lines = staging.commitTo(jh, day);
    Transaction tx(db);
    // The last field of the header is the document's remark.
    LendingLedger(db).completeLending(jh, day, lines, {customer, warehouse, handler, QStringLiteral("借给客户试用")},
                                      Operator);
    tx.commit();
    // The caller can skip the number by passing a null pointer.
    if (number)
        *number = jh;
    return lines.first();
}

QString LendingFixture::giveBack(Database &db, const QDate &day, qint64 line, int handler, Quantity quantity)
{
    // Unlike lend, this draws the HH number inside the transaction.
    Transaction tx(db);
    const QString hh = DocumentNumbering::next(db, NumberKind::HH, day, Code);
    LendingLedger(db).recordReturn({line, hh, day, handler, QStringLiteral("还回"), Operator}, quantity);
    tx.commit();
    return hh;
}

LendingFixture LendingFixture::write(Database &db, const QDate &day)
{
    LendingFixture f;
    f.day = day;
    f.customerA = db.insert(QStringLiteral("INSERT INTO khxx (khmc, lxr, lxdh, lxdz) VALUES (?, ?, ?, ?)"),
                            {QStringLiteral("甲商店"), QStringLiteral("老甲"), QStringLiteral("0571-1111"),
                             QStringLiteral("湖滨路1号")});
    f.customerB = db.insert(QStringLiteral("INSERT INTO khxx (khmc, lxr) VALUES (?, ?)"),
                            {QStringLiteral("乙商店"), QStringLiteral("老乙")});
    // spxx gets a goods total (kc) of 100 and a purchase price (jj) of 6 for G and 3 for H.
    for (const auto &[id, name, price] : {std::tuple{"G", "钢笔", 6}, std::tuple{"H", "铅笔", 3}})
        db.exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm, dw, kc, jj) VALUES (?, ?, '', ?, 100, ?)"),
                {QString::fromLatin1(id), QString::fromUtf8(name), QStringLiteral("支"), price});
    f.warehouse = int(db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES (?)"), {QStringLiteral("总仓")}));
    // Warehouse stock of 100 each, at cost 4 for G and 2 for H.
    db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES ('G', ?, 100, 4), ('H', ?, 100, 2)"),
            {f.warehouse, f.warehouse});
    f.handler = int(db.insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")}));

    // A borrows 5 G and B borrows 2 H. The return of 2 from lineA then leaves A's line at 5 − 2 =
    // 3.
    f.lineA = lend(db, day, f.customerA, f.warehouse, f.handler, QStringLiteral("G"), Money(5), &f.lendingA);
    f.lineB = lend(db, day, f.customerB, f.warehouse, f.handler, QStringLiteral("H"), Money(2), &f.lendingB);
    f.returnA = giveBack(db, day, f.lineA, f.handler, Money(2));
    return f;
}

} // namespace lcjxc::test
