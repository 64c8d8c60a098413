/*
 * Exercises, for both partner kinds, the read and write calls behind the partner management
 * windows: the two account splits from Partners, the PartnerDocuments list and line queries, the
 * remark save and ContactLog. init seeds one handler, one warehouse and one product, and the tests
 * look them up by name. The document helper writes only a header row straight into the purchase,
 * purchase-return, sale or customer-return table, with no balance call, while vouchers go through
 * Payments::writeVoucher. Failure cases use engineFailure to read the error message and tableRows
 * to show that nothing was written.
 */
#include "engine/accounts/contactlog.h"
#include "engine/accounts/partnerdocuments.h"
#include "engine/accounts/partners.h"
#include "engine/accounts/payments.h"
#include "engine/db/database.h"
#include "dbchecks.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Lets PartnerKind be a QTest data column and a QFETCH target.
Q_DECLARE_METATYPE(lcjxc::PartnerKind)

// What the supplier and customer management windows read and write: the
// account split, the documents list with its lines, the remark and the
// contact log.
class TestPartnerManagement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void accountSplit_data();
    void accountSplit();
    void documentsListInFourParts_data();
    void documentsListInFourParts();
    void linesOfGoodsDocumentsOnly();
    void remarkAlone();
    void contactLog_data();
    void contactLog();

private:
    Database &db() { return m_t->db(); }
    qint64 partner(PartnerKind kind, const QString &name, Money opening = Money());
    void voucher(PartnerKind kind, qint64 partnerId, const QString &number, Money amount, const QString &settles = {});
    void document(PartnerKind kind, bool isReturn, const QString &number, qint64 partnerId, Money due, Money paid);
    std::unique_ptr<TestDb> m_t;
    const QDate m_today{2024, 5, 1};
};

void TestPartnerManagement::init()
{
    m_t = std::make_unique<TestDb>();
    // 张三 is the handler every helper looks up by name; A1 is the product that
    // linesOfGoodsDocumentsOnly joins against.
    db().exec(QStringLiteral("INSERT INTO ygxx (ygmc, jm) VALUES ('张三', 'ZS')"));
    db().exec(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('主仓库')"));
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw) VALUES ('A1', 1, '禾风可乐', 'HFKL', '瓶')"));
}

void TestPartnerManagement::cleanup() { m_t.reset(); }

qint64 TestPartnerManagement::partner(PartnerKind kind, const QString &name, Money opening)
{
    // The opening amount goes in the last card field; the default Money() gives a partner with no
    // opening.
    return Partners(db(), kind).add(PartnerCard{name, QStringLiteral("李四"), {}, {}, {}, false, opening},
                                    m_t->context().session(), m_today);
}

void TestPartnerManagement::voucher(PartnerKind kind, qint64 partnerId, const QString &number, Money amount,
                                    const QString &settles)
{
    const qint64 handler = db().scalar(QStringLiteral("SELECT id FROM ygxx WHERE ygmc = '张三'")).toLongLong();
    // Fields in order: number, partner, date, method, amount, handler, an unset field, operator
    // and the settled document.
    Payments::writeVoucher(db(), kind,
                           Payments::Voucher{number, partnerId, m_today, QStringLiteral("现金"), amount, handler, {},
                                             QStringLiteral("admin"), settles});
}

void TestPartnerManagement::document(PartnerKind kind, bool isReturn, const QString &number, qint64 partnerId, Money due,
                                     Money paid)
{
    const bool supplier = kind == PartnerKind::Supplier;
    // Supplier returns have their own date column thrq, while both customer tables use xsrq.
    const QString table = supplier ? (isReturn ? "thd" : "jhd") : (isReturn ? "xsthd" : "lsxsd");
    const QString date = supplier ? (isReturn ? "thrq" : "jhrq") : "xsrq";
    const QString column = supplier ? "ghs" : "kh";
    const qint64 handler = db().scalar(QStringLiteral("SELECT id FROM ygxx WHERE ygmc = '张三'")).toLongLong();
    const qint64 store = db().scalar(QStringLiteral("SELECT id FROM ckxx WHERE ckmc = '主仓库'")).toLongLong();
    // Table and column names are filled in with arg, and values are bound; amounts are stored as
    // passed, so callers give returns negative figures.
    db().exec(QStringLiteral("INSERT INTO %1 (id, %2, ck, %3, yfje, sfje, jbr, bz, czy) VALUES (?, ?, ?, ?, ?, ?, ?, '', 'admin')")
                  .arg(table, column, date),
              {number, partnerId, store, m_today.toString(Qt::ISODate), due.toVariant(), paid.toVariant(), handler});
}

void TestPartnerManagement::accountSplit_data()
{
    QTest::addColumn<PartnerKind>("kind");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<int>("documents"); // 0 none, 1 a document of 100 paid 100 and a payment on account of 50
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("cardDue");  // the details card keeps its own split
    QTest::addColumn<QString>("cardPaid");
    // Management counts the opening 200 as due; the details card leaves due at 0 and shows the
    // opening as -200 paid.
    QTest::newRow("supplier opening payable 200") << PartnerKind::Supplier << "200" << 0 << "200" << "0" << "0" << "-200";
    QTest::newRow("supplier paid ahead 50") << PartnerKind::Supplier << "0" << 1 << "100" << "150" << "100" << "150";
    QTest::newRow("customer opening receivable 80") << PartnerKind::Customer << "80" << 0 << "80" << "0" << "0" << "-80";
    // Management: due 30 + 100 = 130, paid 100 + 50 = 150. Card: due 100, paid 150 - 30 = 120.
    QTest::newRow("customer with all parts") << PartnerKind::Customer << "30" << 1 << "130" << "150" << "100" << "120";
    QTest::newRow("nothing at all") << PartnerKind::Supplier << "0" << 0 << "0" << "0" << "0" << "0";
}

void TestPartnerManagement::accountSplit()
{
    QFETCH(PartnerKind, kind);
    QFETCH(QString, opening);
    QFETCH(int, documents);
    const qint64 id = partner(kind, QStringLiteral("东方"), Money::of(opening.toUtf8()));
    if (documents) {
        document(kind, false, kind == PartnerKind::Supplier ? "CJ240501010001" : "XS240501010001", id, Money(100),
                 Money(100));
        voucher(kind, id, kind == PartnerKind::Supplier ? "GF240501010009" : "KF240501010009", Money(50));
    }
    QFETCH(QString, due);
    QFETCH(QString, paid);
    QFETCH(QString, cardDue);
    QFETCH(QString, cardPaid);
    Partners partners(db(), kind);
    // Both splits are read for the same partner so the two rules can be compared row by row.
    const PartnerAccount split = partners.managementAccount(id);
    QCOMPARE(split.due.toPlain(), due);
    QCOMPARE(split.paid.toPlain(), paid);
    const PartnerAccount card = partners.account(id);
    QCOMPARE(card.due.toPlain(), cardDue);
    QCOMPARE(card.paid.toPlain(), cardPaid);
}

void TestPartnerManagement::documentsListInFourParts_data()
{
    QTest::addColumn<PartnerKind>("kind");
    QTest::newRow("supplier") << PartnerKind::Supplier;
    QTest::newRow("customer") << PartnerKind::Customer;
}

void TestPartnerManagement::documentsListInFourParts()
{
    QFETCH(PartnerKind, kind);
    const bool supplier = kind == PartnerKind::Supplier;
    const qint64 id = partner(kind, QStringLiteral("东方"), Money(200));
    const qint64 other = partner(kind, QStringLiteral("西方"));
    const QString doc = supplier ? "CJ240501010001" : "XS240501010001";
    const QString ret = supplier ? "CT240501010001" : "XT240501010001";
    const QString pay = supplier ? "GF240501010005" : "KF240501010005";
    document(kind, false, doc, id, Money(100), Money(60));
    // The return is stored with negative amounts, as the list shows them.
    document(kind, true, ret, id, Money(-30), Money(-30));
    // This document belongs to the other partner and must not appear in the list.
    document(kind, false, supplier ? "CJ240501010002" : "XS240501010002", other, Money(7), Money(7));
    voucher(kind, id, pay, Money(50));
    // A handler deleted since still leaves the row listed.
    db().exec(QStringLiteral("INSERT INTO ygxx (ygmc, jm) VALUES ('王五', 'WW')"));
    const qint64 gone = db().scalar(QStringLiteral("SELECT id FROM ygxx WHERE ygmc = '王五'")).toLongLong();
    // The return is moved to a handler who is then deleted; its row must still be listed, with an
    // empty handler name.
    db().exec(QStringLiteral("UPDATE %1 SET jbr = ? WHERE id = ?").arg(supplier ? "thd" : "xsthd"), {gone, ret});
    db().exec(QStringLiteral("DELETE FROM ygxx WHERE id = ?"), {gone});

    // Each row carries id, ckmc, yfje, sfje, ygmc and lx.
    QSqlQuery q = PartnerDocuments::list(db(), kind, id);
    QStringList rows;
    while (q.next()) {
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(q.value("id").toString(), q.value("ckmc").toString(),
                         Money::fromVariant(q.value("yfje")).toPlain(), Money::fromVariant(q.value("sfje")).toPlain(),
                         q.value("ygmc").toString(), q.value("lx").toString());
    }
    const QString opening = Payments::opening(db(), kind, id)->number;
    const QString openingText = supplier ? "期初应付" : "期初应收";
    // The opening row has no warehouse, due 200, paid 0 and handler 系统; the voucher row has no
    // warehouse, due 0, paid 50 and its method 现金 as type.
    QStringList expected{doc + "|主仓库|100|60|张三|" + (supplier ? "进货单" : "销售单"), ret + "|主仓库|-30|-30||退货单",
                         opening + "||200|0|系统|" + openingText, pay + "||0|50|张三|现金"};
    // Both lists are sorted because the order of the list is not under test.
    rows.sort();
    expected.sort();
    QCOMPARE(rows, expected);
}

void TestPartnerManagement::linesOfGoodsDocumentsOnly()
{
    const qint64 id = partner(PartnerKind::Supplier, QStringLiteral("东方"));
    document(PartnerKind::Supplier, false, "CJ240501010001", id, Money(10), Money(10));
    db().exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje, czy) VALUES ('CJ240501010001', 'A1', 2.5, 4, 10, 'admin')"));
    // A line under a different document number must be left out.
    db().exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje, czy) VALUES ('CJ240501010009', 'A1', 1, 1, 1, 'admin')"));
    // Lines are joined with the product for spmc and dw.
    QSqlQuery q = PartnerDocuments::lines(db(), PartnerKind::Supplier, "CJ240501010001");
    QVERIFY(q.next());
    QCOMPARE(q.value("spid").toString(), QStringLiteral("A1"));
    QCOMPARE(q.value("spmc").toString(), QStringLiteral("禾风可乐"));
    QCOMPARE(q.value("dw").toString(), QStringLiteral("瓶"));
    QCOMPARE(Money::fromVariant(q.value("zje")), Money(10));
    QVERIFY(!q.next());

    // hasLines takes no database, so its answer comes from the kind and number alone: the return
    // numbers count, while a payment number and a sale number under Supplier do not.
    QVERIFY(PartnerDocuments::hasLines(PartnerKind::Supplier, "CT240501010001"));
    QVERIFY(!PartnerDocuments::hasLines(PartnerKind::Supplier, "GF240501010001"));
    QVERIFY(!PartnerDocuments::hasLines(PartnerKind::Supplier, "XS240501010001"));
    QVERIFY(PartnerDocuments::hasLines(PartnerKind::Customer, "XT240501010001"));
    // Asking for lines of a payment number fails with the query message.
    QCOMPARE(engineFailure([&] { PartnerDocuments::lines(db(), PartnerKind::Supplier, "GF240501010001"); }),
             QStringLiteral("查询失败！"));
}

void TestPartnerManagement::remarkAlone()
{
    Partners partners(db(), PartnerKind::Customer);
    const qint64 id = partner(PartnerKind::Customer, QStringLiteral("东方"), Money(30));
    // Snapshot of khfk, which holds the customer's opening record.
    const QStringList before = tableRows(db(), {"khfk"});
    // Surrounding spaces are trimmed on save.
    partners.saveRemark(id, QStringLiteral("  常来的客户 "));
    const auto row = partners.find(id);
    QCOMPARE(row->remark, QStringLiteral("常来的客户"));
    QCOMPARE(row->contact, QStringLiteral("李四"));
    // Saving the remark leaves the account rows untouched.
    QCOMPARE(tableRows(db(), {"khfk"}), before);
    QCOMPARE(engineFailure([&] { partners.saveRemark(9999, QStringLiteral("x")); }), QStringLiteral("保存失败！"));
    // 201 characters exceed the 200 limit.
    QCOMPARE(engineFailure([&] { partners.saveRemark(id, QString(201, QChar(u'字'))); }),
             QStringLiteral("备注不能超过200个字符！"));
    // Neither failed save changed the stored remark.
    QCOMPARE(partners.find(id)->remark, QStringLiteral("常来的客户"));
}

void TestPartnerManagement::contactLog_data()
{
    QTest::addColumn<PartnerKind>("kind");
    QTest::addColumn<QString>("table");
    QTest::newRow("supplier") << PartnerKind::Supplier << "ghslx";
    QTest::newRow("customer") << PartnerKind::Customer << "khlx";
}

void TestPartnerManagement::contactLog()
{
    QFETCH(PartnerKind, kind);
    QFETCH(QString, table);
    const qint64 id = partner(kind, QStringLiteral("东方"));
    const qint64 handler = db().scalar(QStringLiteral("SELECT id FROM ygxx WHERE ygmc = '张三'")).toLongLong();
    ContactLog log(db(), kind);
    // Surrounding spaces are kept on add, unlike modify.
    const qint64 first = log.add(id, {QDate(2024, 5, 1), QStringLiteral(" 电话询价 "), handler});
    const qint64 second = log.add(id, {QDate(2024, 6, 1), QStringLiteral("上门拜访"), handler});
    log.add(partner(kind, QStringLiteral("西方")), {QDate(2024, 7, 1), QStringLiteral("别家的"), handler});

    auto entries = log.entries(id);
    QCOMPARE(entries.size(), 2);
    // The June entry comes before May's.
    QCOMPARE(entries[0].id, second); // newest first
    QCOMPARE(entries[1].text, QStringLiteral(" 电话询价 ")); // a new entry keeps its text as typed
    QCOMPARE(entries[1].handlerName, QStringLiteral("张三"));

    // The new date of August moves this entry to the top, and modify trims the text.
    log.modify(first, {QDate(2024, 8, 1), QStringLiteral(" 改过的内容 "), handler});
    entries = log.entries(id);
    QCOMPARE(entries[0].id, first);
    QCOMPARE(entries[0].date, QStringLiteral("2024-08-01"));
    QCOMPARE(entries[0].text, QStringLiteral("改过的内容"));

    const QStringList before = tableRows(db(), {table});
    // Handler 0 is rejected on both add and modify.
    QCOMPARE(engineFailure([&] { log.add(id, {QDate(2024, 5, 1), QStringLiteral("x"), 0}); }),
             QStringLiteral("经办人不能为空！"));
    QCOMPARE(engineFailure([&] { log.modify(second, {QDate(2024, 5, 1), QStringLiteral("x"), 0}); }),
             QStringLiteral("经办人不能为空！"));
    QCOMPARE(engineFailure([&] { log.add(id, {QDate(2024, 5, 1), QString(1001, QChar(u'字')), handler}); }),
             QStringLiteral("联系内容不能超过1000个字符！"));
    QCOMPARE(engineFailure([&] { log.modify(9999, {QDate(2024, 5, 1), QStringLiteral("x"), handler}); }),
             QStringLiteral("保存失败！"));
    // None of the failed calls wrote to the log table.
    QCOMPARE(tableRows(db(), {table}), before);

    // The first removal returns true; a second one finds no row and returns false.
    QVERIFY(log.remove(first));
    QVERIFY(!log.remove(first));
    QCOMPARE(log.entries(id).size(), 1);
}

QTEST_GUILESS_MAIN(TestPartnerManagement)
#include "tst_partnermanagement.moc"
