/*
 * Writes the purchase query tests' data through the engine's own saving paths. write inserts
 * suppliers, warehouses, staff and goods A and B directly, then saves three receipts through
 * saveReceipt. saveReceipt takes a number, stages and commits the lines, and hands the header to
 * ReceiptSave. returnWhole fills a return from a whole saved receipt and saves it through
 * ReturnSave. Numbers come from DocumentNumbering for the session's operator and the given day, so
 * the order of calls decides which number each document gets.
 */
#include "purchasequeryfixture.h"

#include "engine/db/database.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/purchase/receiptsave.h"
#include "engine/purchase/returnfill.h"
#include "engine/purchase/returnsave.h"
#include "engine/session/session.h"

namespace lcjxc::test {

QString PurchaseQueryFixture::saveReceipt(Database &db, const Session &session, const QDate &day, qint64 supplier,
                                          int warehouse, qint64 staff,
                                          const QList<std::tuple<QString, Money, Money>> &lines, Money paid,
                                          bool discount)
{
    // The number is taken first because commitTo files the staged lines under it.
    const QString number = DocumentNumbering::next(db, NumberKind::CJ, day, session.czyCode);
    ItemStaging staging(db, session.czyName, DocumentKind::PurchaseReceipt);
    for (const auto &[goods, quantity, price] : lines)
        staging.stage(StagedItem::priced(goods, price, quantity));
    PurchaseReceipt r;
    r.number = number;
    // commitTo returns the ids of the committed lines, which the receipt header lists.
    r.lineIds = staging.commitTo(number);
    r.supplierName = db.scalar(QStringLiteral("SELECT ghsmc FROM ghsxx WHERE id = ?"), {supplier}).toString();
    r.warehouseName = db.scalar(QStringLiteral("SELECT ckmc FROM ckxx WHERE id = ?"), {warehouse}).toString();
    r.warehouseId = warehouse;
    r.handlerName = db.scalar(QStringLiteral("SELECT ygmc FROM ygxx WHERE id = ?"), {staff}).toString();
    r.handlerId = staff;
    r.date = day;
    // Payable is the total of the lines just committed under this number. For R1 that is 10 × 5 +
    // 4 × 7.5 = 80.
    r.payable = PendingLines(db, DocumentKind::PurchaseReceipt, session.czyName).total(number);
    r.paid = paid;
    SaveQuestions questions;
    // The answer ignores the shortfall amount. R1 pays 50 of 80 and books 30 as debt; R2 has 5 × 6
    // = 30, pays 25 and answers the missing 5 as a discount.
    questions.shortPayment = [&](Money) { return discount ? ShortPayment::Discount : ShortPayment::Debt; };
    return ReceiptSave::save(db, session, r, questions).number;
}

QString PurchaseQueryFixture::returnWhole(Database &db, const Session &session, const QDate &day,
                                          const QString &receipt, Money refund)
{
    const QString number = DocumentNumbering::next(db, NumberKind::CT, day, session.czyCode);
    // ReturnFill supplies every line of the receipt together with its supplier, warehouse, handler
    // and amount due.
    const FilledReturn filled = ReturnFill::wholeReceipt(db, session, {number, 0, 0}, receipt);
    PurchaseReturn r;
    r.number = number;
    r.lineIds = filled.lineIds;
    r.supplierName = filled.partnerName;
    r.warehouseName = filled.warehouseName;
    r.warehouseId = filled.warehouseId;
    r.handlerName = filled.handlerName;
    r.handlerId = filled.handlerId;
    r.date = day;
    r.due = filled.due;
    r.refund = refund;
    // The return is saved with no questions answered. Any outcome other than Saved throws, so a
    // test stops here instead of querying data that was never written.
    if (ReturnSave::save(db, session, r, {}).outcome != ReturnSaveResult::Saved)
        throw EngineError(QStringLiteral("the fixture's return was not saved"));
    return number;
}

PurchaseQueryFixture PurchaseQueryFixture::write(Database &db, const Session &session)
{
    PurchaseQueryFixture f;
    // supplier1 carries contact details; supplier2 has only a name and initials.
    f.supplier1 = db.insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr, lxdh, lxdz) VALUES (?, ?, ?, ?, ?)"),
                            {QStringLiteral("汇林"), QStringLiteral("HL"), QStringLiteral("王经理"),
                             QStringLiteral("0571-1234"), QStringLiteral("解放路1号")});
    f.supplier2 = db.insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm) VALUES (?, ?)"),
                            {QStringLiteral("百货站"), QStringLiteral("BHZ")});
    // db.insert returns a 64-bit id, which is narrowed to the int warehouse fields.
    f.warehouse1 = int(db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES (?)"), {QStringLiteral("仓_1")}));
    f.warehouseA1 = int(db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES (?)"), {QStringLiteral("仓A1")}));
    f.staff = db.insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    // Each goods id is the letter itself, so the receipt lines below name the goods "A" and "B".
    for (const char *goods : {"A", "B"})
        db.exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, jm) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(goods), QStringLiteral("商品") + QLatin1String(goods), QStringLiteral("个"),
                 QStringLiteral("SP") + QLatin1String(goods)});

    // Each line is (goods, quantity, price), the order in which saveReceipt unpacks the tuple.
    f.r1 = saveReceipt(db, session, {2026, 3, 10}, f.supplier1, f.warehouse1, f.staff,
                       {{QStringLiteral("A"), Money(10), Money(5)}, {QStringLiteral("B"), Money(4), Money::of("7.5")}},
                       Money(50));
    f.r2 = saveReceipt(db, session, {2026, 3, 20}, f.supplier2, f.warehouseA1, f.staff,
                       {{QStringLiteral("A"), Money(5), Money(6)}}, Money(25), true);
    // R3 is saved last but dated before R1 and R2, so save order and date order differ.
    f.r3 = saveReceipt(db, session, {2026, 1, 15}, f.supplier1, f.warehouseA1, f.staff,
                       {{QStringLiteral("A"), Money(1), Money(5)}}, Money(5));
    return f;
}

} // namespace lcjxc::test
