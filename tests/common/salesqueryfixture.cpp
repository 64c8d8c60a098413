/*
 * Writes the sales query tests' data through the sales saves. write inserts two customers with
 * fixed ids, a warehouse, staff, and goods G and H with stock. It then saves three sales through
 * saveSale and one customer return, each numbered by DocumentNumbering for the session's operator.
 * entryOf builds the header that both sales and returns use, from lines already committed. A save
 * that does not report Saved throws EngineError.
 */
#include "salesqueryfixture.h"

#include "engine/db/database.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/sales/customerreturnsave.h"
#include "engine/sales/salelines.h"
#include "engine/sales/salesave.h"
#include "engine/session/session.h"

namespace lcjxc::test {

namespace {

// The header of a document dated `day` as a window holds it, with the lines
// just committed under `number`.
DocumentEntry entryOf(Database &db, const Session &session, DocumentKind kind, const QString &number,
                      const QList<qint64> &lineIds, const QDate &day, qint64 customer, int warehouse, qint64 staff)
{
    DocumentEntry e;
    e.number = number;
    e.lineIds = lineIds;
    e.partnerName = db.scalar(QStringLiteral("SELECT khmc FROM khxx WHERE id = ?"), {customer}).toString();
    e.warehouseName = db.scalar(QStringLiteral("SELECT ckmc FROM ckxx WHERE id = ?"), {warehouse}).toString();
    e.warehouseId = warehouse;
    e.handlerName = db.scalar(QStringLiteral("SELECT ygmc FROM ygxx WHERE id = ?"), {staff}).toString();
    e.handlerId = staff;
    e.date = day;
    // Payable is the PendingLines total for the number under the operator. For xs1 that is 2 × 10
    // + 1 × 20 = 40, so entryOf must run after commitTo.
    e.payable = PendingLines(db, kind, session.czyName).total(number);
    return e;
}

} // namespace

QString SalesQueryFixture::saveSale(Database &db, const Session &session, const QDate &day, qint64 customer,
                                    int warehouse, qint64 staff, const QList<std::tuple<QString, Money, Money>> &lines,
                                    Money paid, bool discount, const QString &remark)
{
    const QString number = DocumentNumbering::next(db, NumberKind::XS, day, session.czyCode);
    ItemStaging staging(db, session.czyName, DocumentKind::Sale);
    for (const auto &[goods, quantity, price] : lines)
        staging.stage(SaleLines::picked(goods, price, 1, quantity));
    // commitTo runs as an argument of entryOf, so the lines are committed before entryOf totals
    // them.
    Sale s(entryOf(db, session, DocumentKind::Sale, number, staging.commitTo(number), day, customer, warehouse,
                   staff));
    s.paid = paid;
    s.remark = remark;
    SaveQuestions questions;
    // discount is captured by value, which keeps the answer valid for as long as SaleSave keeps
    // the callback.
    questions.shortPayment = [discount](Money) { return discount ? ShortPayment::Discount : ShortPayment::Debt; };
    const SaveResult r = SaleSave::save(db, session, s, questions);
    if (r.outcome != SaveResult::Saved)
        throw EngineError(QStringLiteral("the fixture's sale was not saved"));
    return r.number;
}

SalesQueryFixture SalesQueryFixture::write(Database &db, const Session &session)
{
    SalesQueryFixture f;
    // The customers get fixed ids (Wangwu, Zhaoliu) so tests can name them without a lookup. Both
    // start with lwje 0.
    db.exec(QStringLiteral("INSERT INTO khxx (id, khmc, jm, lxr, lxdh, lxdz, lwje) VALUES (?, ?, ?, ?, ?, ?, 0)"),
            {Wangwu, QStringLiteral("王五"), QStringLiteral("WW"), QStringLiteral("王先生"),
             QStringLiteral("0571-5555"), QStringLiteral("延安路5号")});
    db.exec(QStringLiteral("INSERT INTO khxx (id, khmc, jm, lwje) VALUES (?, ?, ?, 0)"),
            {Zhaoliu, QStringLiteral("赵六"), QStringLiteral("ZL")});
    f.warehouse = int(db.insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES (?)"), {QStringLiteral("一号仓")}));
    f.staff = db.insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("李四")});
    const QList<std::pair<const char *, const char *>> goods{{"G", "纯牛奶"}, {"H", "饼干"}};
    for (const auto &[id, goodsName] : goods) {
        // Each goods gets 100 in spxx and a matching kc row of 100 at cost 6 in the one warehouse.
        db.exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, jm, kc, jj) VALUES (?, ?, ?, ?, 100, 6)"),
                {QString::fromLatin1(id), QString::fromUtf8(goodsName), QStringLiteral("箱"), QString::fromLatin1(id)});
        db.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES (?, ?, 100, 6, 0)"),
                {QString::fromLatin1(id), f.warehouse});
    }

    const QString g = QStringLiteral("G"), h = QStringLiteral("H");
    // xs1 pays 40 of 40. xs2 is 10 × 10 = 100 with 90 paid, and the 10 short is answered as a
    // discount. xs3 is 3 × 20 = 60 with 35 paid, leaving 25 as debt. The dates run two days before
    // Today, one day before, and Today itself.
    f.xs1 = saveSale(db, session, Today.addDays(-2), Wangwu, f.warehouse, f.staff,
                     {{g, Money(2), Money(10)}, {h, Money(1), Money(20)}}, Money(40), false, QStringLiteral("急件"));
    f.xs2 = saveSale(db, session, Today.addDays(-1), Wangwu, f.warehouse, f.staff, {{g, Money(10), Money(10)}},
                     Money(90), true);
    f.xs3 = saveSale(db, session, Today, Zhaoliu, f.warehouse, f.staff, {{h, Money(3), Money(20)}}, Money(35));

    // The return's number is taken for Today, after the three sales have drawn theirs.
    f.xt1 = DocumentNumbering::next(db, NumberKind::XT, Today, session.czyCode);
    ItemStaging staging(db, session.czyName, DocumentKind::CustomerReturn);
    staging.stage(StagedItem::priced(g, Money(10), Money(1)));
    CustomerReturn r(entryOf(db, session, DocumentKind::CustomerReturn, f.xt1, staging.commitTo(f.xt1), Today,
                             Wangwu, f.warehouse, f.staff));
    r.paid = Money(10);
    r.remark = QStringLiteral("破损");
    // The callback answers yes to whatever CustomerReturnSave asks. The return is 1 G at 10,
    // refunded in full with 10.
    if (CustomerReturnSave::save(db, session, r, [] { return true; }).outcome != SaveResult::Saved)
        throw EngineError(QStringLiteral("the fixture's return was not saved"));
    return f;
}

} // namespace lcjxc::test
