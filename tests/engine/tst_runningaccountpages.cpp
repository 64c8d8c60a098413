#include "engine/db/database.h"
#include "engine/documents/suppliergoods.h"
#include "engine/reports/accountgoodspages.h"
#include "engine/reports/accountsummary.h"
#include "engine/shell/context.h"
#include "dbchecks.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;
using Page = AccountGoodsPages::Page;

namespace {

const QDate March1{2024, 3, 1};
const QDate March31{2024, 3, 31};
const QDate April1{2024, 4, 1};
const QDate April30{2024, 4, 30};

// "spid|sl|je" rows of a summary (sales: "|lr|lrl").
QStringList summaryRows(Database &db, Page page, const AccountGoodsPages::Conditions &c)
{
    const ListRows rows = AccountGoodsPages::summary(db, page, c).all(db);
    QStringList out;
    for (const QVariantList &r : rows.rows) {
        QString line = r.at(rows.fields.indexOf(QStringLiteral("spid"))).toString();
        QStringList fields{QStringLiteral("sl"), QStringLiteral("je")};
        if (page == Page::Sales)
            fields << QStringLiteral("lr") << QStringLiteral("lrl");
        for (const QString &f : fields)
            line += u'|' + Money::fromVariant(r.at(rows.fields.indexOf(f))).toPlain();
        out << line;
    }
    return out;
}

} // namespace

// The running accounts' goods pages and summary page: which journal rows
// and documents each reads for a partner and period, the advanced goods
// condition, and the summary's build per operator.
class TestRunningAccountPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void goodsPages();
    void consumptionOfACustomerWhoReturnedEverything();
    void advancedQueryNarrowsTheGoods();
    void unknownPartnerFindsNothing();
    void summaryOfSuppliers();
    void summaryOfCustomers();
    void summaryRunsPerOperator();
    void summaryFailureKeepsTheEarlierRows();

private:
    Database &db() { return m_t->db(); }
    void journal(const char *kind, const QString &number, const QDate &date, const char *goods, int quantity,
                 int amount, int profit, const QString &partner);
    AccountGoodsPages::Conditions march(qint64 partner, const QString &goods = {}) const
    {
        return {partner, March1, March31, goods};
    }
    // "name|spxs|spth|zje|yfje|sfje|ce1" of the operator's shown rows, sorted.
    QStringList summary(PartnerKind kind, const QString &text = {})
    {
        const QString name = kind == PartnerKind::Supplier ? QStringLiteral("ghsmc") : QStringLiteral("khmc");
        QSqlQuery q = AccountSummary::rows(db(), kind, QStringLiteral("admin"), text);
        QStringList out;
        while (q.next()) {
            QString row = q.value(name).toString();
            for (const char *f : {"spxs", "spth", "zje", "yfje", "sfje", "ce1"})
                row += u'|' + Money::fromVariant(q.value(QString::fromLatin1(f))).toPlain();
            out << row;
        }
        out.sort();
        return out;
    }

    std::unique_ptr<TestDb> m_t;
    qint64 m_a = 0, m_b = 0, m_ab = 0, m_c = 0;
    qint64 m_zhang = 0, m_zhangsan = 0, m_wang = 0;
};

void TestRunningAccountPages::journal(const char *kind, const QString &number, const QDate &date, const char *goods,
                                      int quantity, int amount, int profit, const QString &partner)
{
    db().exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, dw, dj, sl, zje, lr, jbr, czy, ck, ywf) "
                             "VALUES (?, ?, ?, ?, ?, '个', ?, ?, ?, ?, '张三', 'admin', '一号仓', ?)"),
              {QString::fromLatin1(kind), number, date, QString::fromLatin1(goods), QStringLiteral("商品"),
               quantity ? amount / quantity : 0, quantity, amount, profit, partner});
}

// One shop for every case (they only read, except the summary cases,
// which build and compare the operator's rows).
void TestRunningAccountPages::initTestCase()
{
    m_t = std::make_unique<TestDb>();
    for (const auto &[id, colour] : {std::pair{"g", "红"}, std::pair{"r", ""}, std::pair{"h", "蓝"}, std::pair{"k", ""}})
        db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, ys, kc) VALUES (?, ?, '个', ?, 5)"),
                  {QString::fromLatin1(id), QStringLiteral("商品") + QLatin1String(id), QString::fromUtf8(colour)});
    const auto supplier = [&](const char *name) {
        return db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc) VALUES (?)"), {QString::fromUtf8(name)});
    };
    m_a = supplier("A");
    m_b = supplier("B");
    m_ab = supplier("AB");
    m_c = supplier("C");
    const auto customer = [&](const char *name) {
        return db().insert(QStringLiteral("INSERT INTO khxx (khmc) VALUES (?)"), {QString::fromUtf8(name)});
    };
    m_zhang = customer("张");
    m_zhangsan = customer("张三");
    m_wang = customer("王");

    const auto header = [&](const char *table, const char *dateColumn, const char *partnerColumn, const QString &number,
                            qint64 partner, const QDate &date, int due, int paid) {
        db().exec(QStringLiteral("INSERT INTO %1 (id, %2, ck, %3, yfje, sfje, jbr, czy) VALUES (?, ?, 1, ?, ?, ?, 1, 'admin')")
                      .arg(QLatin1String(table), QLatin1String(partnerColumn), QLatin1String(dateColumn)),
                  {number, partner, date, due, paid});
    };
    const auto line = [&](const char *table, const char *key, const QString &number, const char *goods, int quantity,
                          int amount) {
        const bool trade = QLatin1String(table) == QLatin1String("lsxssp") || QLatin1String(table) == QLatin1String("xsthsp");
        db().exec(QStringLiteral("INSERT INTO %1 (%2, spid, dj, sl, zje%3, czy) VALUES (?, ?, ?, ?, ?%4, 'admin')")
                      .arg(QLatin1String(table), QLatin1String(key), trade ? QStringLiteral(", zhje") : QString(),
                           trade ? QStringLiteral(", ?") : QString()),
                  trade ? QVariantList{number, QString::fromLatin1(goods), amount / quantity, quantity, amount, amount}
                        : QVariantList{number, QString::fromLatin1(goods), amount / quantity, quantity, amount});
    };

    // Goods pages: A delivered g in January; B delivered g in March; A took
    // back r, which A never delivered.
    header("jhd", "jhrq", "ghs", QStringLiteral("CJ1"), m_a, {2024, 1, 10}, 50, 50);
    line("jhsp", "jhid", QStringLiteral("CJ1"), "g", 10, 50);
    journal("cj", QStringLiteral("CJ1"), {2024, 1, 10}, "g", 10, 50, 0, QStringLiteral("A"));
    header("jhd", "jhrq", "ghs", QStringLiteral("CJ2"), m_b, {2024, 3, 5}, 40, 40);
    line("jhsp", "jhid", QStringLiteral("CJ2"), "g", 4, 40);
    journal("cj", QStringLiteral("CJ2"), {2024, 3, 5}, "g", 4, 40, 0, QStringLiteral("B"));
    header("thd", "thrq", "ghs", QStringLiteral("CT1"), m_a, {2024, 3, 6}, -5, -5);
    line("thsp", "thid", QStringLiteral("CT1"), "r", 1, 5);
    journal("ct", QStringLiteral("CT1"), {2024, 3, 6}, "r", -1, -5, 0, QStringLiteral("A"));
    // March sales of g: 张 bought 2 for 60 and brought 1 back for 30;
    // 张三 bought 1 for 30; 王 bought one h and returned it.
    header("lsxsd", "xsrq", "kh", QStringLiteral("XS1"), m_zhang, {2024, 3, 10}, 60, 60);
    line("lsxssp", "xsid", QStringLiteral("XS1"), "g", 2, 60);
    journal("xs", QStringLiteral("XS1"), {2024, 3, 10}, "g", 2, 60, 20, QStringLiteral("张"));
    header("xsthd", "xsrq", "kh", QStringLiteral("XT1"), m_zhang, {2024, 3, 12}, -30, -30);
    line("xsthsp", "xsid", QStringLiteral("XT1"), "g", 1, 30);
    journal("xt", QStringLiteral("XT1"), {2024, 3, 12}, "g", -1, -30, -10, QStringLiteral("张"));
    header("lsxsd", "xsrq", "kh", QStringLiteral("XS2"), m_zhangsan, {2024, 3, 11}, 30, 30);
    line("lsxssp", "xsid", QStringLiteral("XS2"), "g", 1, 30);
    journal("xs", QStringLiteral("XS2"), {2024, 3, 11}, "g", 1, 30, 10, QStringLiteral("张三"));
    header("lsxsd", "xsrq", "kh", QStringLiteral("XS3"), m_wang, {2024, 3, 13}, 20, 20);
    line("lsxssp", "xsid", QStringLiteral("XS3"), "h", 1, 20);
    header("xsthd", "xsrq", "kh", QStringLiteral("XT2"), m_wang, {2024, 3, 14}, -20, -20);
    line("xsthsp", "xsid", QStringLiteral("XT2"), "h", 1, 20);

    // Summary page (April): A owes for a receipt of 1000 paid 600, a return of 100
    // and a payment of 200 on account; A delivered k last year, sold this
    // month for 80; a held sale of g counts nowhere; customer returns of
    // A's g (30 and 20) and AB's h (10); C only paid.
    header("jhd", "jhrq", "ghs", QStringLiteral("CJ3"), m_a, {2024, 4, 2}, 1000, 600);
    line("jhsp", "jhid", QStringLiteral("CJ3"), "g", 10, 1000);
    header("thd", "thrq", "ghs", QStringLiteral("CT2"), m_a, {2024, 4, 3}, -100, -100);
    db().exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, fkrq, fkfs, fkje, je, jbr, czy) VALUES "
                             "('GF1', ?, '2024-04-04', '现金', 200, 0, 1, 'admin'), "
                             "('GF2', ?, '2024-04-04', '现金', 70, 0, 1, 'admin')"),
              {m_a, m_c});
    header("jhd", "jhrq", "ghs", QStringLiteral("CJ4"), m_a, {2023, 5, 1}, 30, 30);
    line("jhsp", "jhid", QStringLiteral("CJ4"), "k", 3, 30);
    header("jhd", "jhrq", "ghs", QStringLiteral("CJ5"), m_ab, {2024, 4, 5}, 50, 50);
    line("jhsp", "jhid", QStringLiteral("CJ5"), "h", 5, 50);
    header("lsxsd", "xsrq", "kh", QStringLiteral("XS4"), m_wang, {2024, 4, 15}, 80, 80);
    line("lsxssp", "xsid", QStringLiteral("XS4"), "k", 1, 80);
    header("lsxsd", "xsrq", "kh", QStringLiteral("XS5"), 0, {2024, 4, 16}, 999, 0);
    line("lsxssp", "xsid", QStringLiteral("XS5"), "g", 1, 999);
    header("xsthd", "xsrq", "kh", QStringLiteral("XT3"), m_wang, {2024, 4, 17}, -60, -60);
    line("xsthsp", "xsid", QStringLiteral("XT3"), "g", 1, 30);
    line("xsthsp", "xsid", QStringLiteral("XT3"), "g", 1, 20);
    line("xsthsp", "xsid", QStringLiteral("XT3"), "h", 1, 10);
    // The goods each supplier delivered, as the saves keep them.
    SupplierGoods::rebuild(db());
}

void TestRunningAccountPages::cleanupTestCase() { m_t.reset(); }

void TestRunningAccountPages::goodsPages()
{
    // A's goods are g (CJ1) and k (CJ4), not r: the March purchases of g
    // come from B.
    QCOMPARE(summaryRows(db(), Page::Supply, march(m_a)), QStringList{QStringLiteral("g|4|40")});
    const ListRows supply = AccountGoodsPages::detail(db(), Page::Supply, march(m_a)).all(db());
    QCOMPARE(column(supply, QStringLiteral("ywf")), QStringList{QStringLiteral("B")});

    // Every customer's sales of A's goods, returns netted; the rate in C++.
    QCOMPARE(summaryRows(db(), Page::Sales, march(m_a)), QStringList{QStringLiteral("g|2|60|20|33.33")});
    const ListRows sales = AccountGoodsPages::detail(db(), Page::Sales, march(m_a)).all(db());
    QCOMPARE(column(sales, QStringLiteral("djh")),
             (QStringList{QStringLiteral("XT1"), QStringLiteral("XS2"), QStringLiteral("XS1")}));
    QCOMPARE(column(sales, QStringLiteral("lrl")),
             (QStringList{QStringLiteral("33.33"), QStringLiteral("33.33"), QStringLiteral("33.33")}));
    const ListTotals totals = AccountGoodsPages::detail(db(), Page::Sales, march(m_a)).totals(db());
    QCOMPARE(totals.sum(QStringLiteral("lr")), Money(20));

    // 张's consumption from the documents; the lines of g are 张's own, not
    // those of 张三, whose name contains 张.
    QCOMPARE(summaryRows(db(), Page::Consumption, march(m_zhang)), QStringList{QStringLiteral("g|1|30")});
    QSqlQuery lines = AccountGoodsPages::goodsLines(db(), m_zhang, QStringLiteral("g"), March1, March31);
    QStringList numbers;
    while (lines.next())
        numbers << lines.value(1).toString();
    QCOMPARE(numbers, (QStringList{QStringLiteral("XT1"), QStringLiteral("XS1")}));
    QCOMPARE(column(AccountGoodsPages::detail(db(), Page::Consumption, march(m_zhang)).all(db()), QStringLiteral("djh")),
             (QStringList{QStringLiteral("XT1"), QStringLiteral("XS1")}));
}

void TestRunningAccountPages::consumptionOfACustomerWhoReturnedEverything()
{
    QCOMPARE(summaryRows(db(), Page::Consumption, march(m_wang)), QStringList{QStringLiteral("h|0|0")});
    // In April 王 bought k and returned goods he did not buy that month.
    QCOMPARE(summaryRows(db(), Page::Consumption, {m_wang, April1, April30, {}}),
             (QStringList{QStringLiteral("g|-2|-50"), QStringLiteral("h|-1|-10"), QStringLiteral("k|1|80")}));
}

void TestRunningAccountPages::advancedQueryNarrowsTheGoods()
{
    // A colour names the goods: h is 蓝, g is 红.
    QCOMPARE(summaryRows(db(), Page::Consumption, {m_wang, April1, April30, QStringLiteral("蓝")}),
             QStringList{QStringLiteral("h|-1|-10")});
    QCOMPARE(summaryRows(db(), Page::Consumption, march(m_zhang, QStringLiteral("蓝"))), QStringList());
    QCOMPARE(summaryRows(db(), Page::Sales, march(m_a, QStringLiteral("蓝"))), QStringList());
    QCOMPARE(summaryRows(db(), Page::Supply, march(m_a, QStringLiteral("商品G"))), QStringList{QStringLiteral("g|4|40")});
    // Wildcards typed are plain characters.
    QCOMPARE(summaryRows(db(), Page::Supply, march(m_a, QStringLiteral("%"))), QStringList());
    const ListRows narrowed = AccountGoodsPages::detail(db(), Page::Sales, march(m_a, QStringLiteral("红"))).all(db());
    QCOMPARE(narrowed.rows.size(), 3);
}

void TestRunningAccountPages::unknownPartnerFindsNothing()
{
    QCOMPARE(AccountGoodsPages::partnerByName(db(), PartnerKind::Supplier, QStringLiteral("A")), m_a);
    QCOMPARE(AccountGoodsPages::partnerByName(db(), PartnerKind::Customer, QStringLiteral("张 ")), qint64(0));
    const qint64 none = AccountGoodsPages::partnerByName(db(), PartnerKind::Supplier, QStringLiteral("%"));
    QCOMPARE(none, qint64(0));
    for (Page page : {Page::Supply, Page::Sales, Page::Consumption}) {
        QCOMPARE(summaryRows(db(), page, march(none)), QStringList());
        QCOMPARE(AccountGoodsPages::detail(db(), page, march(none)).totals(db()).count, qint64(0));
    }
}

void TestRunningAccountPages::summaryOfSuppliers()
{
    AccountSummary::build(db(), PartnerKind::Supplier, QStringLiteral("admin"), April1, April30);
    // A: the receipt (1000 / 600) plus the return (−100 / −100) and the
    // payment of 200; k, delivered last year, sold for 80; g returned for
    // 30 and 20; the held sale of g is no sale. AB: h returned for 10.
    // B and C have no receipt in April (C only paid): no row.
    QCOMPARE(summary(PartnerKind::Supplier),
             (QStringList{QStringLiteral("AB|0|-10|-10|50|50|0"), QStringLiteral("A|80|-50|30|900|700|200")}));
    QCOMPARE(summary(PartnerKind::Supplier, QStringLiteral("A")).size(), 2);
    QCOMPARE(summary(PartnerKind::Supplier, QStringLiteral("AB")).size(), 1);
    QCOMPARE(summary(PartnerKind::Supplier, QStringLiteral("全部供货商")).size(), 2);
    QSqlQuery shown = AccountSummary::rows(db(), PartnerKind::Supplier, QStringLiteral("admin"), QStringLiteral("AB"));
    QVERIFY(shown.next());
    QCOMPARE(Money::fromVariant(shown.value(QStringLiteral("jhe"))), Money(50));
}

void TestRunningAccountPages::summaryOfCustomers()
{
    db().exec(QStringLiteral("INSERT INTO khfk (id, kh, fkrq, fkfs, fkje, je, jbr, czy) VALUES "
                             "('KF1', ?, '2024-04-20', '现金', -1000, 0, 4, 'admin')"),
              {m_wang});
    AccountSummary::build(db(), PartnerKind::Customer, QStringLiteral("admin"), April1, April30);
    // 王: the sale of 80, the return of −60, and the system handler's
    // opening record (−1000) among the payments; the held sale has no
    // customer.
    QCOMPARE(summary(PartnerKind::Customer), QStringList{QStringLiteral("王|80|-60|20|20|-980|1000")});
    AccountSummary::build(db(), PartnerKind::Customer, QStringLiteral("admin"), March1, March31);
    QCOMPARE(summary(PartnerKind::Customer),
             (QStringList{QStringLiteral("张|60|-30|30|30|30|0"), QStringLiteral("张三|30|0|30|30|30|0"),
                          QStringLiteral("王|20|-20|0|0|0|0")}));
    db().exec(QStringLiteral("DELETE FROM khfk WHERE id = 'KF1'"));
}

void TestRunningAccountPages::summaryRunsPerOperator()
{
    db().exec(QStringLiteral("INSERT INTO tempghs (ghs, ghsmc, yfje, sfje, spxs, spth, czy) VALUES (1, 'X', 1, 1, 0, 0, 'other')"));
    AccountSummary::build(db(), PartnerKind::Supplier, QStringLiteral("admin"), April1, April30);
    AccountSummary::build(db(), PartnerKind::Supplier, QStringLiteral("admin"), April1, April30);
    QCOMPARE(summary(PartnerKind::Supplier).size(), 2);
    AccountSummary::build(db(), PartnerKind::Supplier, QStringLiteral("admin"), {2024, 2, 1}, {2024, 2, 29});
    QCOMPARE(summary(PartnerKind::Supplier), QStringList());
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT ghsmc FROM tempghs WHERE czy = 'other'")), QStringList{QStringLiteral("X")});
}

void TestRunningAccountPages::summaryFailureKeepsTheEarlierRows()
{
    AccountSummary::build(db(), PartnerKind::Supplier, QStringLiteral("admin"), April1, April30);
    // The second partner's row fails: the first is not kept either.
    forceFailure(db(), QStringLiteral("INSERT"), QStringLiteral("tempghs"), QStringLiteral("NEW.ghsmc = 'AB'"));
    QCOMPARE(engineFailure([&] {
                 AccountSummary::build(db(), PartnerKind::Supplier, QStringLiteral("admin"), April1, April30);
             }),
             AccountSummary::BuildFailed);
    QCOMPARE(summary(PartnerKind::Supplier).size(), 2);
}

QTEST_GUILESS_MAIN(TestRunningAccountPages)
#include "tst_runningaccountpages.moc"
