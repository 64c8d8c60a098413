/*
 * Tests LoginMaintenance::run, which takes the database, an operator name and a day, and returns
 * an empty string on success or a warning text. Each case seeds a fresh TestDb with partners,
 * documents, stock and daily rows, runs it once or twice, and reads back the results. It checks
 * the recomputed lwje balances, spxx kc totals, kc ljxssl values, ghssp pairs, the tempyyfx row
 * for the day and the removal of lsxsd rows marked gd from earlier days. The last case drops
 * tempyyfx so the run fails. It then checks that no change of the earlier steps survives and that
 * one rz row records the failure.
 */
#include "engine/db/database.h"
#include "engine/db/money.h"
#include "engine/shell/loginmaintenance.h"
#include "dbchecks.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;
using lcjxc::test::queryRows;

// The repair run after every login: balances, goods totals, today's daily
// row and the held sales of earlier days.
class TestLoginMaintenance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void balances_data();
    void balances();
    void goodsTotals_data();
    void goodsTotals();
    void soldQuantities();
    void supplierGoods_data();
    void supplierGoods();
    void dailyRow_data();
    void dailyRow();
    void heldSales_data();
    void heldSales();
    void heldSalesCountedOnce();
    void errorChangesNothingAndIsLogged();

private:
    std::unique_ptr<TestDb> m_t;
    Database &db() { return m_t->db(); }
    // A fixed day keeps held-sale ages and the daily row independent of the clock: day(-1) is
    // 2024-05-01 and day(-365) is 2023-05-03.
    const QDate today{2024, 5, 2};
    // Text that does not parse gives Money(), which is how the empty cells of the data rows are
    // stored.
    static Money m(const QString &text) { return Money::parse(text).value_or(Money()); }
    QString day(int offset) const { return today.addDays(offset).toString(QStringLiteral("yyyy-MM-dd")); }
    // Every case passes admin and the fixed day, so admin is the operator whose held sales are
    // cleared and who is written to tempyyfx.
    QString run() { return LoginMaintenance::run(db(), QStringLiteral("admin"), today); }
    qint64 warehouse(const QString &name)
    {
        // Returns the new ckxx id, used as the ck column of kc and document rows.
        return db().insert(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES (?)"), {name});
    }
    void heldSale(const QString &id, const QString &bz, const QString &czy, const QString &date, int lines,
                  const QString &goods = QStringLiteral("G1"))
    {
        // One lsxsd header with customer 0 and bz as given, then that many lines of quantity 1 of
        // the goods, all saved by czy. lines may be 0 to leave a header alone.
        db().exec(QStringLiteral("INSERT INTO lsxsd (id, kh, xsrq, bz, czy) VALUES (?, 0, ?, ?, ?)"), {id, date, bz, czy});
        for (int i = 0; i < lines; ++i)
            db().exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, sl, czy) VALUES (?, ?, ?, ?)"),
                      {id, goods, Money::of("1"), czy});
    }
    Money goodsTotal(const QString &id)
    {
        // Reads spxx.kc, the goods total that the maintenance recomputes.
        return Money::fromVariant(db().scalar(QStringLiteral("SELECT kc FROM spxx WHERE id = ?"), {id}));
    }
};

void TestLoginMaintenance::init() { m_t = std::make_unique<TestDb>(); }
void TestLoginMaintenance::cleanup() { m_t.reset(); }

void TestLoginMaintenance::balances_data()
{
    QTest::addColumn<bool>("supplier");
    QTest::addColumn<QString>("due");      // payable / receivable of the document
    QTest::addColumn<QString>("paid");     // paid / received with it
    QTest::addColumn<QString>("returnDue"); // of its return (stored negative)
    QTest::addColumn<QString>("returnPaid");
    QTest::addColumn<QString>("onAccount"); // payment or receipt on account
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    // Supplier rows: (100 − 60) − 30 = 10 still open is stored as −10. With a return, (100 − 0) +
    // (−40 − −40) = 100 is stored as −100. In both rows the old 0 is replaced, not added to.
    QTest::newRow("supplier receipt and payment") << true << "100" << "60" << "" << "" << "30" << "0" << "-10";
    QTest::newRow("supplier with a return") << true << "100" << "0" << "-40" << "-40" << "" << "0" << "-100";
    // A partner with no documents and no payments keeps whatever lwje it had.
    QTest::newRow("supplier without rows keeps its balance") << true << "" << "" << "" << "" << "" << "55" << "55";
    // Customer rows keep the sign. (100 − 100) + (−20 − −20) = 0 replaces the stored 3, and (100 −
    // 40) − 50 = 10.
    QTest::newRow("customer sale and return") << false << "100" << "100" << "-20" << "-20" << "" << "3" << "0";
    QTest::newRow("customer receipt on account") << false << "100" << "40" << "" << "" << "50" << "0" << "10";
    QTest::newRow("customer without rows keeps its balance") << false << "" << "" << "" << "" << "" << "7.5" << "7.5";
}

void TestLoginMaintenance::balances()
{
    QFETCH(bool, supplier);
    QFETCH(QString, due);
    QFETCH(QString, paid);
    QFETCH(QString, returnDue);
    QFETCH(QString, returnPaid);
    QFETCH(QString, onAccount);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    // Supplier and customer cases share one body. Suppliers use jhd, thd and ghsfk against ghsxx;
    // customers use lsxsd, xsthd and khfk against khxx.
    const QString table = supplier ? QStringLiteral("ghsxx") : QStringLiteral("khxx");
    const QString nameColumn = supplier ? QStringLiteral("ghsmc") : QStringLiteral("khmc");
    const QString partner = supplier ? QStringLiteral("ghs") : QStringLiteral("kh");
    // The stored balance goes in first, so the run must overwrite it wherever rows exist.
    const qint64 id = db().insert(QStringLiteral("INSERT INTO %1 (%2, lwje) VALUES (?, ?)").arg(table, nameColumn),
                                  {QStringLiteral("伙伴"), m(stored)});
    // An empty cell means no row of that kind is inserted.
    if (!due.isEmpty())
        db().exec(QStringLiteral("INSERT INTO %1 (id, %2, yfje, sfje) VALUES ('D1', ?, ?, ?)")
                      .arg(supplier ? QStringLiteral("jhd") : QStringLiteral("lsxsd"), partner),
                  {id, m(due), m(paid)});
    if (!returnDue.isEmpty())
        db().exec(QStringLiteral("INSERT INTO %1 (id, %2, yfje, sfje) VALUES ('R1', ?, ?, ?)")
                      .arg(supplier ? QStringLiteral("thd") : QStringLiteral("xsthd"), partner),
                  {id, m(returnDue), m(returnPaid)});
    if (!onAccount.isEmpty())
        db().exec(QStringLiteral("INSERT INTO %1 (id, %2, fkje) VALUES ('P1', ?, ?)")
                      .arg(supplier ? QStringLiteral("ghsfk") : QStringLiteral("khfk"), partner),
                  {id, m(onAccount)});
    QCOMPARE(run(), QString());
    const Money balance =
        Money::fromVariant(db().scalar(QStringLiteral("SELECT lwje FROM %1 WHERE id = ?").arg(table), {id}));
    QCOMPARE(balance.toPlain(), m(expected).toPlain());
}

void TestLoginMaintenance::goodsTotals_data()
{
    QTest::addColumn<QString>("first");   // stock row in the first warehouse ("" none)
    QTest::addColumn<QString>("second");  // in the second warehouse
    QTest::addColumn<QString>("removed"); // in a warehouse that no longer exists
    QTest::addColumn<QString>("before");  // the total as the picks left it
    QTest::addColumn<QString>("expected");
    // 5 + 3 = 8 replaces the earlier total 99.
    QTest::newRow("two warehouses") << "5" << "3" << "" << "99" << "8";
    QTest::newRow("fractions are not rounded") << "2.5" << "0.25" << "" << "0" << "2.75";
    // The 7 held in the deleted warehouse is ignored, so 12 drops to 5.
    QTest::newRow("removed warehouse not counted") << "5" << "" << "7" << "12" << "5";
    // Negative stock is summed as it is: −2 + 1 = −1.
    QTest::newRow("negative stock") << "-2" << "1" << "" << "0" << "-1";
    // With no kc rows the total becomes 0 rather than keeping 4.
    QTest::newRow("no stock rows") << "" << "" << "" << "4" << "0";
}

void TestLoginMaintenance::goodsTotals()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, removed);
    QFETCH(QString, before);
    QFETCH(QString, expected);
    const qint64 w1 = warehouse(QStringLiteral("一号库"));
    const qint64 w2 = warehouse(QStringLiteral("二号库"));
    const qint64 gone = warehouse(QStringLiteral("旧库"));
    // The third warehouse is inserted and deleted at once, so a kc row can still name its id.
    db().exec(QStringLiteral("DELETE FROM ckxx WHERE id = ?"), {gone});
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, kc) VALUES ('G1', '商品', ?)"), {m(before)});
    const QList<std::pair<QString, qint64>> rows{{first, w1}, {second, w2}, {removed, gone}};
    for (const auto &[quantity, ck] : rows) {
        // An empty quantity means no kc row for that warehouse.
        if (!quantity.isEmpty())
            db().exec(QStringLiteral("INSERT INTO kc (spid, sl, ck) VALUES ('G1', ?, ?)"), {m(quantity), ck});
    }
    QCOMPARE(run(), QString());
    QCOMPARE(goodsTotal(QStringLiteral("G1")).toPlain(), m(expected).toPlain());
}

// Each stock row's quantity sold by the saved sales less the customer
// returns of its goods and warehouse.
void TestLoginMaintenance::soldQuantities()
{
    const qint64 w1 = warehouse(QStringLiteral("一号库"));
    const qint64 w2 = warehouse(QStringLiteral("二号库"));
    const QString row = QStringLiteral("INSERT INTO kc (spid, ck, ljxssl) VALUES (?, ?, ?)");
    // The starting values 99, 0 and 5 are all overwritten. G2 ends at 0, since no document holds
    // it.
    db().exec(row, {QStringLiteral("G1"), w1, m(QStringLiteral("99"))});
    db().exec(row, {QStringLiteral("G1"), w2, Money()});
    db().exec(row, {QStringLiteral("G2"), w1, m(QStringLiteral("5"))});
    const QString header = QStringLiteral("INSERT INTO %1 (id, kh, ck, sfje) VALUES (?, ?, ?, ?)");
    const QString line = QStringLiteral("INSERT INTO %1 (xsid, spid, sl) VALUES (?, 'G1', ?)");
    // Writes a header in the given table and one G1 line per quantity. lsxsd lines go to lsxssp,
    // those of any other table to xsthsp.
    const auto document = [&](const QString &table, const QString &id, qint64 customer, qint64 ck, const char *paid,
                              const QList<const char *> &quantities) {
        db().exec(header.arg(table), {id, customer, ck, Money::of(paid)});
        for (const char *q : quantities)
            db().exec(line.arg(table == QLatin1String("lsxsd") ? QStringLiteral("lsxssp") : QStringLiteral("xsthsp")),
                      {id, Money::of(q)});
    };
    // In warehouse 1 the sale of 3 + 2 = 5, less the 1.5 returned below, gives 3.5.
    document(QStringLiteral("lsxsd"), QStringLiteral("XS1"), 1, w1, "0", {"3", "2"});
    document(QStringLiteral("xsthd"), QStringLiteral("XT1"), 1, w1, "0", {"1.5"});
    // A held sale has sold nothing; a sale paid without a customer has.
    document(QStringLiteral("lsxsd"), QStringLiteral("XS2"), 0, w1, "0", {"7"});
    // XS3 in warehouse 2 has no customer but sfje 10, so its 4 counts. XS2, with neither, counts
    // nothing.
    document(QStringLiteral("lsxsd"), QStringLiteral("XS3"), 0, w2, "10", {"4"});
    QCOMPARE(run(), QString());
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, ljxssl FROM kc ORDER BY spid, ck")),
             (QStringList{"G1|3.5", "G1|4", "G2|0"}));
}

void TestLoginMaintenance::supplierGoods_data()
{
    QTest::addColumn<QString>("stored"); // "spid|jh|th" rows of the supplier before the login
    QTest::addColumn<QString>("added");  // the same, added by saves since the last login
    QTest::addColumn<bool>("laterLogin"); // another login came first today
    QTest::addColumn<QString>("after");   // "spid|jh|th" rows after it
    // The expected pairs come from CJ1 and CT1: G1 received, G2 received and returned, G3
    // returned. G4 appears only on a line without a header.
    const QString right = QStringLiteral("G1|1|0;G2|1|1;G3|0|1");
    QTest::newRow("missing pairs are made") << "" << "" << false << right;
    QTest::newRow("wrong flags are set right") << "G1|0|1;G3|1|1" << "" << false << right;
    // G9 is on no document, so on the first login of the day its row goes, even though a save
    // added it.
    QTest::newRow("a pair no document holds goes") << "G1|1|0;G2|1|1;G3|0|1;G9|1|0" << "G9|0|1" << false << right;
    QTest::newRow("pairs that agree stay") << right << "" << false << right;
    // Added pairs, the duplicate G1 included, merge by goods into one row each with both flags
    // combined.
    QTest::newRow("added pairs join the others") << "G1|1|0" << "G2|1|0;G2|0|1;G3|0|1;G1|1|0" << false << right;
    // When today's tempyyfx row already exists, the stored G9 survives and the added pairs are
    // merged in beside it.
    QTest::newRow("a later login folds the added pairs in") << "G1|1|0;G9|1|0" << "G2|1|0;G2|0|1;G3|0|1" << true
                                                            << "G1|1|0;G2|1|1;G3|0|1;G9|1|0";
    // Even on a later login, the pairs the documents give are made when none were stored.
    QTest::newRow("a later login makes pairs never kept") << "" << "" << true << right;
}

// The goods the supplier delivered: G1 and G2 on its receipt, G2 and G3 on
// its purchase return; a pending receipt line (no header) counts nowhere.
void TestLoginMaintenance::supplierGoods()
{
    QFETCH(QString, stored);
    QFETCH(QString, added);
    QFETCH(bool, laterLogin);
    QFETCH(QString, after);
    const qint64 supplier = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc) VALUES ('供货商')"));
    for (const char *goods : {"G1", "G2", "G3", "G4", "G9"})
        db().exec(QStringLiteral("INSERT INTO spxx (id, spmc) VALUES (?, '商品')"), {QString::fromLatin1(goods)});
    // CJ1 lists G2 twice, yet ghssp must end with one G2 row. CJ9 has no jhd header, so G4 never
    // appears.
    db().exec(QStringLiteral("INSERT INTO jhd (id, ghs) VALUES ('CJ1', ?)"), {supplier});
    db().exec(QStringLiteral("INSERT INTO jhsp (jhid, spid) VALUES ('CJ1', 'G1'), ('CJ1', 'G2'), ('CJ1', 'G2'), "
                             "('CJ9', 'G4')"));
    db().exec(QStringLiteral("INSERT INTO thd (id, ghs) VALUES ('CT1', ?)"), {supplier});
    db().exec(QStringLiteral("INSERT INTO thsp (thid, spid) VALUES ('CT1', 'G2'), ('CT1', 'G3')"));
    const auto insert = [&](const QString &table, const QString &rows) {
        for (const QString &row : rows.split(u';', Qt::SkipEmptyParts)) {
            const QStringList f = row.split(u'|');
            db().exec(QStringLiteral("INSERT INTO %1 (ghs, spid, jh, th) VALUES (?, ?, ?, ?)").arg(table),
                      {supplier, f.at(0), f.at(1).toInt(), f.at(2).toInt()});
        }
    };
    insert(QStringLiteral("ghssp"), stored);
    insert(QStringLiteral("ghsspxz"), added);
    // A tempyyfx row for today stands for an earlier login on the same day.
    if (laterLogin)
        db().exec(QStringLiteral("INSERT INTO tempyyfx (rq, czy) VALUES (?, 'admin')"),
                  {today.toString(QStringLiteral("yyyy-MM-dd"))});
    QCOMPARE(run(), QString());
    QCOMPARE(test::queryRows(db(), QStringLiteral("SELECT spid, jh, th FROM ghssp WHERE ghs = ? ORDER BY spid"), {supplier}),
             after.split(u';'));
    // ghsspxz is emptied in every case.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ghsspxz")).toInt(), 0);
}

void TestLoginMaintenance::dailyRow_data()
{
    QTest::addColumn<QString>("existing"); // day of a row already there ("" none)
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("todaysOperator");
    QTest::newRow("first login of the day") << "" << 1 << "admin";
    // Another workstation's row for today is kept with its operator 李四, and no second row is
    // added.
    QTest::newRow("another workstation came first") << "today" << 1 << "李四";
    // Yesterday's row stays and today's is added, giving two rows.
    QTest::newRow("only yesterday's row") << "yesterday" << 2 << "admin";
}

void TestLoginMaintenance::dailyRow()
{
    QFETCH(QString, existing);
    QFETCH(int, rows);
    QFETCH(QString, todaysOperator);
    if (!existing.isEmpty())
        db().exec(QStringLiteral("INSERT INTO tempyyfx (rq, czy, xssl) VALUES (?, '李四', 3)"),
                  {day(existing == QLatin1String("today") ? 0 : -1)});
    QCOMPARE(run(), QString());
    QCOMPARE(run(), QString()); // a second login adds nothing
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tempyyfx")).toInt(), rows);
    QCOMPARE(db().scalar(QStringLiteral("SELECT czy FROM tempyyfx WHERE rq = ?"), {day(0)}).toString(), todaysOperator);
    // Exactly one row for today after two runs, whatever existed before.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tempyyfx WHERE rq = ?"), {day(0)}).toInt(), 1);
}

void TestLoginMaintenance::heldSales_data()
{
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("savedBy");
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("removed");
    // A header is removed, together with its lines, only when bz is exactly gd, it was saved by
    // the operator given to run and it is dated before today. A year-old header without lines goes
    // too.
    QTest::newRow("marked yesterday") << "gd" << "admin" << -1 << 2 << true;
    QTest::newRow("marked last year, no lines") << "gd" << "admin" << -365 << 0 << true;
    QTest::newRow("marked today") << "gd" << "admin" << 0 << 2 << false;
    // 李四's held sale stays although it is old, since run was given admin.
    QTest::newRow("another operator's") << "gd" << "李四" << -1 << 2 << false;
    // The trailing blank is kept in the comparison, so gd followed by a blank does not match and
    // the sale stays.
    QTest::newRow("other remark") << "gd " << "admin" << -1 << 1 << false;
    QTest::newRow("no remark") << "" << "admin" << -1 << 1 << false;
}

void TestLoginMaintenance::heldSales()
{
    QFETCH(QString, remark);
    QFETCH(QString, savedBy);
    QFETCH(int, dayOffset);
    QFETCH(int, lines);
    QFETCH(bool, removed);
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc) VALUES ('G1', '商品')"));
    heldSale(QStringLiteral("XS1"), remark, savedBy, day(dayOffset), lines);
    // Lines of another document stay whatever happens.
    db().exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, sl, czy) VALUES ('XS2', 'G1', 1, 'admin')"));
    QCOMPARE(run(), QString());
    // XS1's header and lines are removed together or kept together.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM lsxsd WHERE id = 'XS1'")).toInt(), removed ? 0 : 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM lsxssp WHERE xsid = 'XS1'")).toInt(), removed ? 0 : lines);
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM lsxssp WHERE xsid = 'XS2'")).toInt(), 1);
}

void TestLoginMaintenance::heldSalesCountedOnce()
{
    // Ten in stock; two held sales of yesterday picked 2 and 1, which the
    // goods total shows as 7. Removing them must bring it back to 10, not 13.
    const qint64 w = warehouse(QStringLiteral("一号库"));
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, kc) VALUES ('G1', '商品', 7)"));
    db().exec(QStringLiteral("INSERT INTO kc (spid, sl, ck) VALUES ('G1', 10, ?)"), {w});
    heldSale(QStringLiteral("XS1"), QStringLiteral("gd"), QStringLiteral("admin"), day(-1), 2);
    heldSale(QStringLiteral("XS2"), QStringLiteral("gd"), QStringLiteral("admin"), day(-1), 1);
    // The total is recomputed from kc, whose sl stays 10. It therefore ends at 10 rather than 7
    // plus the 3 units on the removed lines.
    QCOMPARE(run(), QString());
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM lsxsd")).toInt(), 0);
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM lsxssp")).toInt(), 0);
    QCOMPARE(goodsTotal(QStringLiteral("G1")).toPlain(), QStringLiteral("10"));
}

void TestLoginMaintenance::errorChangesNothingAndIsLogged()
{
    const qint64 w = warehouse(QStringLiteral("一号库"));
    // spxx.kc is 7 against a kc row of 10, so a committed goods step would have set 10.
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, kc) VALUES ('G1', '商品', 7)"));
    db().exec(QStringLiteral("INSERT INTO kc (spid, sl, ck) VALUES ('G1', 10, ?)"), {w});
    // The balance step alone would set 999 to −(100 − 60) = −40, so an unchanged 999 shows that
    // step was undone.
    const qint64 s = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, lwje) VALUES ('供', 999)"));
    db().exec(QStringLiteral("INSERT INTO jhd (id, ghs, yfje, sfje) VALUES ('CJ1', ?, 100, 60)"), {s});
    // An old held sale that a successful run would remove.
    heldSale(QStringLiteral("XS1"), QStringLiteral("gd"), QStringLiteral("admin"), day(-1), 1);
    // The last step cannot run.
    db().exec(QStringLiteral("DROP TABLE tempyyfx"));

    // The failure comes back as a non-empty return value, so the caller gets a warning rather than
    // an error.
    const QString warning = run();
    QVERIFY(!warning.isEmpty());
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT lwje FROM ghsxx WHERE id = ?"), {s})).toPlain(),
             QStringLiteral("999"));
    QCOMPARE(goodsTotal(QStringLiteral("G1")).toPlain(), QStringLiteral("7"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM lsxsd")).toInt(), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM lsxssp")).toInt(), 1);
    // Exactly one rz row is written, for admin, with nr starting 登录维护失败. It survives while every
    // repair is undone.
    QSqlQuery log = db().exec(QStringLiteral("SELECT czy, nr FROM rz"));
    QVERIFY(log.next());
    QCOMPARE(log.value(0).toString(), QStringLiteral("admin"));
    QVERIFY2(log.value(1).toString().startsWith(QStringLiteral("登录维护失败")), qPrintable(log.value(1).toString()));
    QVERIFY(!log.next());
}

// Runs without a GUI application object. The .moc include supplies the meta-object code for the
// Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestLoginMaintenance)
#include "tst_loginmaintenance.moc"
