#include "engine/accounts/documentdeletion.h"
#include "engine/db/database.h"
#include "engine/purchase/purchasedeletion.h"
#include "engine/reports/consistencycheck.h"
#include "engine/sales/salesdeletion.h"
#include "engine/shell/context.h"
#include "dbchecks.h"
#include "shopday.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// A day of business through the saves, then deletions of a receipt, a
// purchase return, a sale, a customer return, a sale converted from a
// lending and a voucher: afterwards every stored figure agrees with the rows
// it is kept from, the day's purchase and sales figures, the goods no
// deletion touched and the goods each supplier delivered are those of a shop
// that never saved the deleted documents, and no journal, voucher or cash
// row names a deleted number.
class TestDeletionConsistency : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void consistencyCheckFindsADifference();
    void dayWithDeletionsAddsUp();

private:
    // The day's documents in the shop of `day`; with `deleted`, also those
    // deleted at its end, whose numbers go into `deletedNumbers`.
    static void runDay(ShopDay &day, Database &db, const Session &session, bool deleted, QStringList *deletedNumbers);
    // The figures compared between the two shops.
    static QStringList figures(Database &db);
};

void TestDeletionConsistency::consistencyCheckFindsADifference()
{
    TestDb t;
    ShopDay day(t.db(), t.context().session());
    day.receipt({{QStringLiteral("A"), Money(2), Money(5)}}, Money(4));
    QCOMPARE(ConsistencyCheck::differences(t.db()), QList<ConsistencyCheck::Difference>());

    t.db().exec(QStringLiteral("UPDATE spxx SET kc = kc + 1 WHERE id = 'B'"));
    t.db().exec(QStringLiteral("UPDATE ghsxx SET lwje = lwje - 3"));
    t.db().exec(QStringLiteral("UPDATE yhzh SET zje = zje + 1 WHERE kmmc = '工行'"));
    t.db().exec(QStringLiteral("UPDATE kcjs SET sl = sl + 1"));
    QStringList found;
    for (const ConsistencyCheck::Difference &d : ConsistencyCheck::differences(t.db()))
        found << d.toString();
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
    QCOMPARE(found, (QStringList{QStringLiteral("spxx B kc: stored 11, computed 10"),
                                 QStringLiteral("ghsxx %1 lwje: stored -9, computed -6").arg(day.supplier()),
                                 QStringLiteral("yhzh 工行 zje: stored -3, computed -4"),
                                 QStringLiteral("kcjs %1/%2 sl: stored 52, computed 51").arg(month).arg(day.w1())}));
}

void TestDeletionConsistency::runDay(ShopDay &day, Database &db, const Session &session, bool deleted,
                                     QStringList *deletedNumbers)
{
    const auto keep = [&](const QString &number) { Q_UNUSED(number); };
    const auto drop = [&](const QString &number) { deletedNumbers->append(number); };

    keep(day.receipt({{QStringLiteral("D"), Money(10), Money(4)}, {QStringLiteral("E"), Money(5), Money(6)}}, Money(70)));
    if (deleted) {
        drop(day.receipt({{QStringLiteral("A"), Money(10), Money(6)}, {QStringLiteral("C"), Money(4), Money(2)}}, Money(20)));
        drop(day.purchaseReturn({{QStringLiteral("B"), Money(2), Money(3)}}, Money(6)));
    }
    const QString kept = day.sale({{QStringLiteral("D"), Money(3), Money(10)}}, Money(10));
    if (deleted)
        drop(day.sale({{QStringLiteral("A"), Money(5), Money(10)}}, Money(40), true));
    keep(day.sale({{QStringLiteral("E"), Money(2), Money(12)}}, Money(20), true));
    if (deleted)
        drop(day.customerReturn({{QStringLiteral("A"), Money(1), Money(10)}}, Money(10)));
    const qint64 line = day.lend({{QStringLiteral("A"), Money(3), {}}});
    if (deleted)
        drop(day.convertLending(line, Money(3), Money(9), Money(20)));
    keep(day.transfer({{QStringLiteral("D"), Money(2), {}}}));
    keep(day.loss({{QStringLiteral("E"), Money(1), {}}}));
    keep(day.split(QStringLiteral("B"), Money(1), {{QStringLiteral("C"), Money(2), Money(1)}}));
    keep(day.voucher(PartnerKind::Customer, Money(15), kept));
    if (deleted) {
        drop(day.voucher(PartnerKind::Supplier, Money(30)));
        drop(day.voucher(PartnerKind::Customer, Money(5)));
    }
    keep(day.voucher(PartnerKind::Supplier, Money(25)));
    if (!deleted)
        return;

    for (const QString &number : *deletedNumbers) {
        const QString kind = number.left(2);
        if (kind == QLatin1String("CJ"))
            PurchaseDeletion::removeReceipt(db, session, number, QStringLiteral("录错"));
        else if (kind == QLatin1String("CT"))
            PurchaseDeletion::removeReturn(db, session, number, QStringLiteral("录错"));
        else if (kind == QLatin1String("XS"))
            SalesDeletion::removeSale(db, session, number, QStringLiteral("录错"));
        else if (kind == QLatin1String("XT"))
            SalesDeletion::removeReturn(db, session, number, QStringLiteral("录错"));
        else
            DocumentDeletion::removePayment(db, session, kind == QLatin1String("GF") ? PartnerKind::Supplier
                                                                                    : PartnerKind::Customer,
                                            number, QStringLiteral("录错"));
    }
}

QStringList TestDeletionConsistency::figures(Database &db)
{
    return queryRows(db, QStringLiteral("SELECT ck, cgsl, cgje, xssl, xsje, xscb, xslr FROM kcjs ORDER BY ck"))
           + queryRows(db, QStringLiteral("SELECT cgsl, cgje, xssl, xsje, xscb, xslr FROM tempyyfx"))
           + queryRows(db, QStringLiteral("SELECT spid, ck, sl, cbj, xssl FROM kc WHERE spid IN ('D', 'E') ORDER BY spid, ck"))
           + queryRows(db, QStringLiteral("SELECT id, kc FROM spxx WHERE id IN ('D', 'E') ORDER BY id"))
           // The goods each supplier delivered: the deleted receipt's and
           // return's pairs are gone, the kept receipt's stay, whether
           // folded in or still as added.
           + queryRows(db, QStringLiteral("SELECT ghs, spid, MAX(jh), MAX(th) FROM (SELECT ghs, spid, jh, th FROM ghssp "
                                          "UNION ALL SELECT ghs, spid, jh, th FROM ghsspxz) p GROUP BY ghs, spid "
                                          "ORDER BY ghs, spid"));
}

void TestDeletionConsistency::dayWithDeletionsAddsUp()
{
    TestDb plain;
    ShopDay plainDay(plain.db(), plain.context().session());
    QStringList none;
    runDay(plainDay, plain.db(), plain.context().session(), false, &none);

    TestDb t;
    ShopDay day(t.db(), t.context().session());
    // The stock rows too follow the lines saved and deleted since the opening.
    const ConsistencyCheck::Snapshot opening = ConsistencyCheck::snapshot(t.db());
    QStringList deleted;
    runDay(day, t.db(), t.context().session(), true, &deleted);
    QCOMPARE(deleted.size(), 7);

    QStringList found;
    for (const ConsistencyCheck::Difference &d : ConsistencyCheck::differences(t.db(), QDate::currentDate(), opening))
        found << d.toString();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    QCOMPARE(figures(t.db()), figures(plain.db()));
    for (const char *sql : {"SELECT djh FROM tempxsph", "SELECT did FROM xjyh", "SELECT id FROM ghsfk",
                            "SELECT id FROM khfk", "SELECT jhid FROM ghsfk", "SELECT xsid FROM khfk",
                            "SELECT id FROM jhd", "SELECT id FROM thd", "SELECT id FROM lsxsd", "SELECT id FROM xsthd"}) {
        const QStringList named = queryRows(t.db(), QString::fromLatin1(sql));
        for (const QString &number : deleted)
            QVERIFY2(!named.contains(number), qPrintable(QString::fromLatin1(sql) + QLatin1Char(' ') + number));
    }
    // The lending is out again, as before its conversion.
    QCOMPARE(queryRows(t.db(), QStringLiteral("SELECT jh, sl FROM jhgl ORDER BY id")),
             queryRows(plain.db(), QStringLiteral("SELECT jh, sl FROM jhgl ORDER BY id")));
}

QTEST_GUILESS_MAIN(TestDeletionConsistency)
#include "tst_deletionconsistency.moc"
