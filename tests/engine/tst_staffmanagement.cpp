/*
 * Drives the engine calls behind the staff management window against a fresh test database per
 * slot. Staff::pick serves the member search. StaffDocuments totals and list cover a member's
 * business, PartnerDocuments their goods lines, and Staff::saveRemark and StaffDiary the remark
 * and diary. init seeds two members, one supplier, one customer, one store and one product, and
 * the document and voucher helpers write goods documents and payment vouchers that point at those
 * rows. Failures go through engineFailure, whose message text the tests compare, and tableRows
 * snapshots confirm that a refused or failed save leaves the table unchanged.
 */
#include "engine/accounts/partnerdocuments.h"
#include "engine/accounts/payments.h"
#include "engine/accounts/staffdocuments.h"
#include "engine/db/database.h"
#include "engine/masterdata/staff.h"
#include "engine/masterdata/staffdiary.h"
#include "dbchecks.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// What the staff management window reads and writes: the member search, the
// totals and the documents a member handled, the remark and the diary.
class TestStaffManagement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void search_data();
    void search();
    void totals_data();
    void totals();
    void documentsInSixParts();
    void remarkAlone();
    void diary();

private:
    Database &db() { return m_t->db(); }
    void document(const char *table, const QString &number, qint64 handler, Money due, Money paid);
    void voucher(PartnerKind kind, const QString &number, qint64 handler, Money amount, const QString &settles = {});
    std::unique_ptr<TestDb> m_t;
    // The member whose business and diary are inspected; m_other's rows must never show up in its
    // results.
    qint64 m_member = 0; // M
    qint64 m_other = 0;
    qint64 m_supplier = 0;
    qint64 m_customer = 0;
};

void TestStaffManagement::init()
{
    // The seeded ids are saved because the helpers need them later: document looks the store up by
    // name and takes the partner from m_supplier or m_customer.
    m_t = std::make_unique<TestDb>();
    Staff staff(db());
    m_member = staff.add({QStringLiteral("张三"), QStringLiteral("采购员"), QStringLiteral("0571-84"), QStringLiteral("西湖路"), {}});
    m_other = staff.add({QStringLiteral("李四"), QStringLiteral("营业员"), QStringLiteral("139"), QStringLiteral("东大街"), {}});
    m_supplier = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr) VALUES ('东方批发', 'DFPF', '王五')"));
    m_customer = db().insert(QStringLiteral("INSERT INTO khxx (khmc, jm, lxr) VALUES ('城东超市', 'CDCS', '赵六')"));
    db().exec(QStringLiteral("INSERT INTO ckxx (ckmc) VALUES ('主仓库')"));
    db().exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, jm, dw) VALUES ('A1', 1, '禾风可乐', 'HFKL', '瓶')"));
}

void TestStaffManagement::cleanup() { m_t.reset(); }

void TestStaffManagement::document(const char *table, const QString &number, qint64 handler, Money due, Money paid)
{
    const QString t = QString::fromLatin1(table);
    // jhd and thd are supplier-side and take ghs; any other table is customer-side with kh. For
    // example thd gives ghs and thrq, while lsxsd gives kh and xsrq.
    const bool supplier = t == "jhd" || t == "thd";
    const QString date = t == "jhd" ? "jhrq" : t == "thd" ? "thrq" : "xsrq";
    const qint64 store = db().scalar(QStringLiteral("SELECT id FROM ckxx WHERE ckmc = '主仓库'")).toLongLong();
    // Date, store, remark and operator are fixed, so only number, partner, due, paid and handler
    // vary, with Money bound through toVariant.
    db().exec(QStringLiteral("INSERT INTO %1 (id, %2, ck, %3, yfje, sfje, jbr, bz, czy) "
                             "VALUES (?, ?, ?, '2026-07-01', ?, ?, ?, '', 'admin')")
                  .arg(t, supplier ? "ghs" : "kh", date),
              {number, supplier ? m_supplier : m_customer, store, due.toVariant(), paid.toVariant(), handler});
}

void TestStaffManagement::voucher(PartnerKind kind, const QString &number, qint64 handler, Money amount,
                                  const QString &settles)
{
    // The partner follows kind and settles defaults to empty, while date and the cash method are
    // fixed, so only amount and handler matter to the tests.
    Payments::writeVoucher(db(), kind,
                           Payments::Voucher{number, kind == PartnerKind::Supplier ? m_supplier : m_customer,
                                             QDate(2026, 7, 1), QStringLiteral("现金"), amount, handler, {},
                                             QStringLiteral("admin"), settles});
}

void TestStaffManagement::search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    // "4" is the system handler's id: never found, while a telephone holding
    // 4 is.
    QTest::newRow("digit of the system handler") << "4" << QStringList{"张三"};
    // Surrounding spaces are ignored and a lowercase code still matches.
    QTest::newRow("pinyin code, any case") << " zs " << QStringList{"张三"};
    QTest::newRow("post") << "营业" << QStringList{"李四"};
    QTest::newRow("address") << "大街" << QStringList{"李四"};
    // The system handler is excluded from name and code matches too, not only from id matches.
    QTest::newRow("system handler by name") << "系统" << QStringList{};
    QTest::newRow("system handler by code") << "XT" << QStringList{};
    // A typed percent sign must not act as a wildcard, so it matches nobody here.
    QTest::newRow("percent sign matches itself") << "%" << QStringList{};
    // QCOMPARE on the lists also fixes the order: 张三 before 李四.
    QTest::newRow("empty: everyone but the system handler") << "" << QStringList{"张三", "李四"};
}

void TestStaffManagement::search()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    QStringList names;
    for (const StaffRow &r : Staff(db()).pick(typed))
        names << r.name;
    QCOMPARE(names, found);

    // A number finds the member with that id.
    QStringList byId;
    // Checked with contains because other members may also hold those digits, for example in a
    // telephone number.
    for (const StaffRow &r : Staff(db()).pick(QString::number(m_other)))
        byId << r.name;
    QVERIFY2(byId.contains(QStringLiteral("李四")), qPrintable(byId.join(',')));
}

void TestStaffManagement::totals_data()
{
    QTest::addColumn<bool>("sales");
    QTest::addColumn<bool>("purchases");
    QTest::addColumn<QString>("salesDue");
    QTest::addColumn<QString>("salesPaid");
    QTest::addColumn<QString>("purchaseDue");
    QTest::addColumn<QString>("purchasePaid");
    // Sales side: due 100 + -20 = 80, paid 80 + -20 + 30 = 90, so the receipt adds only to paid.
    // Purchase side: due 50 + -10 = 40, paid 30 + -10 + 15 = 35.
    QTest::newRow("sale, customer return, receipt") << true << false << "80" << "90" << "0" << "0";
    QTest::newRow("receipt, purchase return, payment") << false << true << "0" << "0" << "40" << "35";
    QTest::newRow("both sides") << true << true << "80" << "90" << "40" << "35";
    // With no business for the member, each total reads "0".
    QTest::newRow("none") << false << false << "0" << "0" << "0" << "0";
}

void TestStaffManagement::totals()
{
    QFETCH(bool, sales);
    QFETCH(bool, purchases);
    if (sales) {
        document("lsxsd", "XS260701010001", m_member, Money(100), Money(80));
        document("xsthd", "XT260701010001", m_member, Money(-20), Money(-20));
        voucher(PartnerKind::Customer, "KF260701010001", m_member, Money(30));
    }
    if (purchases) {
        document("jhd", "CJ260701010001", m_member, Money(50), Money(30));
        document("thd", "CT260701010001", m_member, Money(-10), Money(-10));
        voucher(PartnerKind::Supplier, "GF260701010001", m_member, Money(15));
    }
    // Another member's business never counts.
    document("lsxsd", "XS260701010009", m_other, Money(700), Money(700));
    document("jhd", "CJ260701010009", m_other, Money(900), Money(900));
    voucher(PartnerKind::Customer, "KF260701010009", m_other, Money(5));

    QFETCH(QString, salesDue);
    QFETCH(QString, salesPaid);
    QFETCH(QString, purchaseDue);
    QFETCH(QString, purchasePaid);
    // m_other's 700, 900 and 5 would show in these sums unless totals filtered by handler.
    const StaffTotals t = StaffDocuments::totals(db(), m_member);
    QCOMPARE(t.salesDue.toPlain(), salesDue);
    QCOMPARE(t.salesPaid.toPlain(), salesPaid);
    QCOMPARE(t.purchaseDue.toPlain(), purchaseDue);
    QCOMPARE(t.purchasePaid.toPlain(), purchasePaid);
}

void TestStaffManagement::documentsInSixParts()
{
    document("lsxsd", "XS260701010001", m_member, Money(100), Money(80));
    document("xsthd", "XT260701010001", m_member, Money(-20), Money(-20));
    document("jhd", "CJ260701010001", m_member, Money(50), Money(30));
    document("thd", "CT260701010001", m_member, Money(-10), Money(-10));
    voucher(PartnerKind::Customer, "KF260701010001", m_member, Money(30));
    voucher(PartnerKind::Supplier, "GF260701010001", m_member, Money(15));
    document("jhd", "CJ260701010009", m_other, Money(900), Money(900));
    // A document whose supplier is gone is still listed.
    db().exec(QStringLiteral("UPDATE thd SET ghs = 9999"));
    db().exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje, czy) VALUES ('CJ260701010001', 'A1', 12.5, 4, 50, 'admin')"));
    db().exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, czy) VALUES ('XS260701010001', 'A1', 25, 4, 100, 'admin')"));

    // As the expected list shows, supplier-side rows come first (purchase, return, payment), then
    // customer-side rows (sale, return, receipt), and m_other's CJ260701010009 is absent.
    QSqlQuery q = StaffDocuments::list(db(), m_member);
    QStringList rows;
    while (q.next()) {
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(q.value("id").toString(), q.value("lxid").toString(), q.value("ck").toString(),
                         Money::fromVariant(q.value("yfje")).toPlain(), Money::fromVariant(q.value("sfje")).toPlain(),
                         q.value("lx").toString());
    }
    // Vouchers show 0 due, their amount as paid, no store and the payment method as type; the
    // return whose supplier is gone shows an empty partner.
    QCOMPARE(rows, (QStringList{"CJ260701010001|东方批发|主仓库|50|30|采购进货", "CT260701010001||主仓库|-10|-10|采购退货",
                                "GF260701010001|东方批发||0|15|现金", "XS260701010001|城东超市|主仓库|100|80|商品销售",
                                "XT260701010001|城东超市|主仓库|-20|-20|销售退货", "KF260701010001|城东超市||0|30|现金"}));

    // Lines of either side's goods documents; none for a payment.
    for (const char *number : {"CJ260701010001", "CT260701010001", "XS260701010001", "XT260701010001"})
        QVERIFY(PartnerDocuments::hasLines(QString::fromLatin1(number)));
    QVERIFY(!PartnerDocuments::hasLines(QStringLiteral("GF260701010001")));
    QVERIFY(!PartnerDocuments::hasLines(QStringLiteral("KF260701010001")));
    for (const auto &[number, line] : {std::pair{"CJ260701010001", "A1|禾风可乐|瓶|12.5|4|50"},
                                       std::pair{"XS260701010001", "A1|禾风可乐|瓶|25|4|100"}}) {
        // Name and unit come from spxx, since the line rows stored only spid, and each document
        // holds exactly one line.
        QSqlQuery l = PartnerDocuments::lines(db(), QString::fromLatin1(number));
        QVERIFY(l.next());
        QCOMPARE(QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(l.value("spid").toString(), l.value("spmc").toString(), l.value("dw").toString(),
                          Money::fromVariant(l.value("dj")).toPlain(), Money::fromVariant(l.value("sl")).toPlain(),
                          Money::fromVariant(l.value("zje")).toPlain()),
                 QString::fromUtf8(line));
        QVERIFY(!l.next());
    }
    // Asking for the lines of a voucher fails instead of returning an empty result.
    QCOMPARE(engineFailure([&] { PartnerDocuments::lines(db(), QStringLiteral("KF260701010001")); }),
             QStringLiteral("查询失败！"));
    // The system handler has no documents listed.
    QVERIFY(!StaffDocuments::list(db(), Staff::SystemHandler).next());
}

void TestStaffManagement::remarkAlone()
{
    Staff staff(db());
    // The remark is stored trimmed and the other columns read back as init set them, so saveRemark
    // changes only bz.
    staff.saveRemark(m_member, QStringLiteral("  负责华东区 "));
    QCOMPARE(queryRows(db(), "SELECT ygmc, zw, lxdh, bz FROM ygxx WHERE id = ?", {m_member}),
             QStringList{"张三|采购员|0571-84|负责华东区"});

    // Snapshot used to prove that none of the four failing calls below changes ygxx.
    const QStringList before = tableRows(db(), {"ygxx"});
    // An unknown id and the system handler both fail with the generic save message.
    QCOMPARE(engineFailure([&] { staff.saveRemark(9999, QStringLiteral("x")); }), QStringLiteral("保存失败！"));
    QCOMPARE(engineFailure([&] { staff.saveRemark(Staff::SystemHandler, QStringLiteral("x")); }),
             QStringLiteral("保存失败！"));
    // 201 characters is one over the 200 limit.
    QCOMPARE(engineFailure([&] { staff.saveRemark(m_member, QString(201, QChar(u'字'))); }),
             QStringLiteral("备注不能超过200个字符！"));
    // A database failure rolls the change back.
    forceFailure(db(), QStringLiteral("UPDATE"), QStringLiteral("ygxx"));
    QCOMPARE(engineFailure([&] { staff.saveRemark(m_member, QStringLiteral("新备注")); }), QStringLiteral("保存失败！"));
    QCOMPARE(tableRows(db(), {"ygxx"}), before);
}

void TestStaffManagement::diary()
{
    StaffDiary diary(db());
    // Entries are added out of date order so the listing's sorting is tested.
    const qint64 first = diary.add(m_member, QDate(2026, 7, 1), QStringLiteral(" 拜访城东超市 "));
    const qint64 newest = diary.add(m_member, QDate(2026, 7, 3), QStringLiteral("电话回访"));
    diary.add(m_member, QDate(2026, 6, 30), QStringLiteral("月底盘点"));
    diary.add(m_other, QDate(2026, 8, 1), QStringLiteral("别人的"));

    // Newest date first: 07-03, 07-01, 06-30, and only m_member's three entries; unlike the
    // remark, the text keeps its spaces.
    auto entries = diary.entries(m_member);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0].id, newest);
    QCOMPARE(entries[0].date, QStringLiteral("2026-07-03"));
    QCOMPARE(entries[1].text, QStringLiteral(" 拜访城东超市 ")); // kept as typed
    QCOMPARE(entries[2].date, QStringLiteral("2026-06-30"));

    // Moving the first entry to 07-05 puts it on top, so order follows the current date, not
    // insertion.
    diary.modify(first, QDate(2026, 7, 5), QStringLiteral("改到五号"));
    entries = diary.entries(m_member);
    QCOMPARE(entries[0].id, first);
    QCOMPARE(entries[0].text, QStringLiteral("改到五号"));

    const QStringList before = tableRows(db(), {"ywyrz"});
    QCOMPARE(engineFailure([&] { diary.add(m_member, QDate(2026, 7, 1), QStringLiteral("  ")); }),
             QStringLiteral("日志内容不能为空！"));
    QCOMPARE(engineFailure([&] { diary.modify(first, QDate(2026, 7, 1), QString()); }),
             QStringLiteral("日志内容不能为空！"));
    QCOMPARE(engineFailure([&] { diary.modify(9999, QDate(2026, 7, 1), QStringLiteral("x")); }),
             QStringLiteral("保存失败！"));
    // The limit is read from the field's maxLength rather than fixed here, and the message reports
    // it.
    const int width = diary.textField().maxLength();
    QCOMPARE(engineFailure([&] { diary.add(m_member, QDate(2026, 7, 1), QString(width + 1, QChar(u'字'))); }),
             QStringLiteral("日志内容不能超过%1个字符！").arg(width));
    // None of the refused add or modify calls changed ywyrz.
    QCOMPARE(tableRows(db(), {"ywyrz"}), before);

    // remove returns true once and then false for the id now gone, without throwing.
    QVERIFY(diary.remove(newest));
    QVERIFY(!diary.remove(newest));
    QCOMPARE(diary.entries(m_member).size(), 2);
    // m_other's entry is unaffected by removals on m_member.
    QCOMPARE(diary.entries(m_other).size(), 1);
}

QTEST_GUILESS_MAIN(TestStaffManagement)
#include "tst_staffmanagement.moc"
