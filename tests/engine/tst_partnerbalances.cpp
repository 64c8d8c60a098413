/*
 * Checks that a partner's stored balance (the lwje column, read through PartnerBalances::stored)
 * moves by the right signed amount on each kind of save. It also checks that
 * PartnerBalances::computed and recomputeAll rebuild the same figures from the stored rows. Each
 * test gets a fresh TestDb from init. The four document helpers insert a header row and apply the
 * matching incremental PartnerBalances call inside one Transaction, so the row and the balance
 * change commit together. Document numbers come from m_seq, which only those helpers advance, so a
 * later voucher can name a receipt or sale by its position in the sequence.
 */
#include "engine/accounts/partnerbalances.h"
#include "engine/accounts/payments.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/accounts/partners.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;

// The balance rule: what every save moves incrementally is what the
// recompute rebuilds from the rows.
class TestPartnerBalances : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Gives each test its own database and restarts m_seq, so the first document of every test
    // gets the suffix 01.
    void init();
    void cleanup();
    void documentRules_data();
    void documentRules();
    void recomputeEqualsIncrementalAfterAMix();
    void recomputeLeavesPartnersWithoutRowsAndHeldSales();
    void openingChangeKeepsCarriedRows();
    void settlingVoucherAndItsDeletion();
    void unknownPartnerFailsTheSave();
    void failedSaveLeavesBalanceUntouched();

private:
    qint64 supplier(const QString &name);
    qint64 customer(const QString &name);
    void receipt(qint64 ghs, const char *due, const char *paid);
    void purchaseReturn(qint64 ghs, const char *due, const char *refunded);
    void sale(qint64 kh, const char *due, const char *received);
    void customerReturn(qint64 kh, const char *due, const char *paidBack);
    void voucher(PartnerKind kind, qint64 partner, const char *amount, const QString &settles = {});
    // Reads the balance kept on the partner row, as left by the incremental calls or by
    // recomputeAll, not a figure rebuilt from documents.
    Money lwje(PartnerKind kind, qint64 id) { return PartnerBalances::stored(m_t->db(), kind, id); }

    std::unique_ptr<TestDb> m_t;
    // Counts documents written by receipt, purchaseReturn, sale and customerReturn; vouchers do
    // not advance it.
    int m_seq = 0;
    QDate m_today{2024, 5, 1};
};

void TestPartnerBalances::init()
{
    m_t = std::make_unique<TestDb>();
    m_seq = 0;
}

void TestPartnerBalances::cleanup() { m_t.reset(); }

qint64 TestPartnerBalances::supplier(const QString &name)
{
    Partners p(m_t->db(), PartnerKind::Supplier);
    // The last card field is the opening amount; left empty here, so documentRules can expect
    // exactly one row in the voucher table after one voucher.
    return p.add(PartnerCard{name, {}, {}, {}, {}, false, {}}, m_t->context().session(), m_today);
}

qint64 TestPartnerBalances::customer(const QString &name)
{
    Partners p(m_t->db(), PartnerKind::Customer);
    return p.add(PartnerCard{name, {}, {}, {}, {}, false, {}}, m_t->context().session(), m_today);
}

void TestPartnerBalances::receipt(qint64 ghs, const char *due, const char *paid)
{
    Database &db = m_t->db();
    Transaction tx(db);
    // The number is the prefix plus m_seq padded to two digits, so the third document written
    // becomes CJ240501010003.
    db.exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, czy) VALUES (?, ?, 1, '2024-05-01', ?, ?, 1, 'admin')"),
            {QStringLiteral("CJ2405010100%1").arg(++m_seq, 2, 10, QLatin1Char('0')), ghs, Money::of(due), Money::of(paid)});
    // The balance call takes the positive due and paid figures; for a supplier the balance moves
    // by paid minus due.
    PartnerBalances::purchaseReceipt(db, ghs, Money::of(due), Money::of(paid));
    tx.commit();
}

void TestPartnerBalances::purchaseReturn(qint64 ghs, const char *due, const char *refunded)
{
    Database &db = m_t->db();
    Transaction tx(db);
    // Returns keep their header amounts negative.
    db.exec(QStringLiteral("INSERT INTO thd (id, ghs, ck, thrq, yfje, sfje, jbr, czy) VALUES (?, ?, 1, '2024-05-01', ?, ?, 1, 'admin')"),
            {QStringLiteral("CT2405010100%1").arg(++m_seq, 2, 10, QLatin1Char('0')), ghs, -Money::of(due), -Money::of(refunded)});
    // The balance call gets positive amounts even though the row above stores them negated.
    PartnerBalances::purchaseReturn(db, ghs, Money::of(due), Money::of(refunded));
    tx.commit();
}

void TestPartnerBalances::sale(qint64 kh, const char *due, const char *received)
{
    Database &db = m_t->db();
    Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, czy) VALUES (?, ?, 1, '2024-05-01', ?, ?, 1, 'admin')"),
            {QStringLiteral("XS2405010100%1").arg(++m_seq, 2, 10, QLatin1Char('0')), kh, Money::of(due), Money::of(received)});
    PartnerBalances::sale(db, kh, Money::of(due), Money::of(received));
    tx.commit();
}

void TestPartnerBalances::customerReturn(qint64 kh, const char *due, const char *paidBack)
{
    Database &db = m_t->db();
    Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO xsthd (id, kh, ck, xsrq, yfje, sfje, jbr, czy) VALUES (?, ?, 1, '2024-05-01', ?, ?, 1, 'admin')"),
            {QStringLiteral("XT2405010100%1").arg(++m_seq, 2, 10, QLatin1Char('0')), kh, -Money::of(due), -Money::of(paidBack)});
    PartnerBalances::customerReturn(db, kh, Money::of(due), Money::of(paidBack));
    tx.commit();
}

void TestPartnerBalances::voucher(PartnerKind kind, qint64 partner, const char *amount, const QString &settles)
{
    Payments::Voucher v;
    // The voucher number comes from Payments::nextNumber for today, independent of m_seq.
    v.number = Payments::nextNumber(m_t->db(), kind, m_today, QStringLiteral("01"));
    v.partnerId = partner;
    v.date = m_today;
    v.method = QStringLiteral("现金");
    v.amount = Money::of(amount);
    v.handlerId = 1;
    v.operatorName = QStringLiteral("admin");
    // Empty means a payment on account; a document number makes the voucher settle that document,
    // as settlingVoucherAndItsDeletion shows.
    v.settledDoc = settles;
    // No Transaction is opened here, unlike the document helpers.
    Payments::writeVoucher(m_t->db(), kind, v);
}

void TestPartnerBalances::documentRules_data()
{
    // Operation codes: 0 receipt, 1 purchase return, 2 sale, 3 customer return, 4 supplier payment
    // voucher, 5 customer receipt voucher.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("expected");
    // Supplier: paid minus payable; customer: receivable minus received.
    QTest::newRow("receipt 100, paid 60") << 0 << "100" << "60" << "-40";
    QTest::newRow("receipt 50, paid 60") << 0 << "50" << "60" << "10";
    // A return lowers payable by 80 and paid by 50, so the balance moves by -50 + 80 = +30.
    QTest::newRow("return of 80, 50 refunded") << 1 << "80" << "50" << "30";
    QTest::newRow("sale 100, received 30") << 2 << "100" << "30" << "70";
    // A customer return lowers receivable by 80 and received by 50, so the balance moves by -80 +
    // 50 = -30.
    QTest::newRow("customer return 80, 50 paid back") << 3 << "80" << "50" << "-30";
    QTest::newRow("payment 40 on account") << 4 << "40" << "" << "40";
    QTest::newRow("receipt voucher 40 on account") << 5 << "40" << "" << "-40";
    QTest::newRow("voucher of 0") << 4 << "0" << "" << "0";
}

void TestPartnerBalances::documentRules()
{
    QFETCH(int, operation);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, expected);
    const QByteArray a = first.toUtf8(), b = second.toUtf8();
    // Operations 4 and 5 both call voucher; only the partner kind chosen here decides whether it
    // is a supplier payment or a customer receipt.
    const bool isSupplier = operation == 0 || operation == 1 || operation == 4;
    const PartnerKind kind = isSupplier ? PartnerKind::Supplier : PartnerKind::Customer;
    const qint64 id = isSupplier ? supplier(QStringLiteral("甲")) : customer(QStringLiteral("乙"));
    switch (operation) {
    case 0: receipt(id, a, b); break;
    case 1: purchaseReturn(id, a, b); break;
    case 2: sale(id, a, b); break;
    case 3: customerReturn(id, a, b); break;
    // Voucher rows leave the second column empty and it is not used.
    case 4: voucher(kind, id, a); break;
    case 5: voucher(kind, id, a); break;
    }
    QCOMPARE(lwje(kind, id), Money::of(expected.toUtf8()));
    // The rebuild from rows must agree with the incremental change for every row of the table.
    QCOMPARE(PartnerBalances::computed(m_t->db(), kind, id), lwje(kind, id));
    // A voucher of 0 still leaves its record.
    if (operation >= 4)
        QCOMPARE(m_t->db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(Payments::table(kind))).toInt(), 1);
}

void TestPartnerBalances::recomputeEqualsIncrementalAfterAMix()
{
    Database &db = m_t->db();
    Partners suppliers(db, PartnerKind::Supplier);
    Partners customers(db, PartnerKind::Customer);
    const Session &s = m_t->context().session();
    // A supplier opening of 500 owed starts this balance at -500.
    const qint64 s1 = suppliers.add({QStringLiteral("华东食品"), {}, {}, {}, {}, false, Money(500)}, s, m_today);
    const qint64 s2 = supplier(QStringLiteral("华南日化"));
    const qint64 c1 = customers.add({QStringLiteral("城东超市"), {}, {}, {}, {}, false, Money(300)}, s, m_today);
    const qint64 c2 = customer(QStringLiteral("城西便利店"));

    receipt(s1, "1234.56", "1000");
    receipt(s1, "99.99", "0");
    purchaseReturn(s1, "80", "50");
    receipt(s2, "100", "60");
    // CJ240501010004 is the fourth document written (receipt, receipt, return, receipt), which is
    // s2's receipt of 100, so this voucher settles it.
    voucher(PartnerKind::Supplier, s2, "40", QStringLiteral("CJ240501010004"));
    voucher(PartnerKind::Supplier, s1, "200.5");
    purchaseReturn(s2, "10.01", "0");
    sale(c1, "88.8", "80");
    sale(c2, "1000", "1000");
    customerReturn(c1, "20", "20");
    customerReturn(c2, "15", "5");
    voucher(PartnerKind::Customer, c1, "100");
    sale(c2, "333.33", "0");
    // XS240501010010 is the tenth document, c2's unpaid sale of 333.33.
    voucher(PartnerKind::Customer, c2, "33.33", QStringLiteral("XS240501010010"));

    // -500 opening, 1000 - 1234.56 = -234.56, -99.99 unpaid, the return adds 80 - 50 = 30, and the
    // on-account payment adds 200.5.
    QCOMPARE(lwje(PartnerKind::Supplier, s1), Money::of("-500") + Money::of("-234.56") + Money::of("-99.99")
                                                   + Money::of("30") + Money::of("200.5"));
    // s2: -40 on the receipt, +40 from the settling voucher, +10.01 from the unrefunded return.
    QCOMPARE(lwje(PartnerKind::Supplier, s2), Money::of("10.01"));
    // c1: opening 300, sale 88.8 - 80 = 8.8, fully repaid return 0, receipt voucher -100.
    QCOMPARE(lwje(PartnerKind::Customer, c1), Money::of("300") + Money::of("8.8") - Money::of("100"));
    // c2: the paid sale is 0, the return of 15 with 5 paid back is -10, and the 333.33 sale less
    // the 33.33 voucher is 300.
    QCOMPARE(lwje(PartnerKind::Customer, c2), Money::of("-10") + Money::of("300"));

    const QList<QPair<PartnerKind, qint64>> all{{PartnerKind::Supplier, s1}, {PartnerKind::Supplier, s2},
                                                {PartnerKind::Customer, c1}, {PartnerKind::Customer, c2}};
    QList<Money> incremental;
    for (const auto &[kind, id] : all)
        incremental << lwje(kind, id);
    // Overwriting every balance proves recomputeAll rebuilds from rows instead of keeping what is
    // stored.
    db.exec(QStringLiteral("UPDATE ghsxx SET lwje = 12345"));
    db.exec(QStringLiteral("UPDATE khxx SET lwje = 12345"));
    PartnerBalances::recomputeAll(db);
    for (int i = 0; i < all.size(); ++i)
        QCOMPARE(lwje(all[i].first, all[i].second), incremental[i]);
}

void TestPartnerBalances::recomputeLeavesPartnersWithoutRowsAndHeldSales()
{
    Database &db = m_t->db();
    const qint64 quiet = supplier(QStringLiteral("无往来"));
    const qint64 quietCustomer = customer(QStringLiteral("无往来客户"));
    // Hand-set values on partners with no rows must survive recompute.
    db.exec(QStringLiteral("UPDATE ghsxx SET lwje = 77 WHERE id = ?"), {quiet});
    db.exec(QStringLiteral("UPDATE khxx SET lwje = -7 WHERE id = ?"), {quietCustomer});
    // A held point-of-sale sale: customer 0, no amounts yet.
    db.exec(QStringLiteral("INSERT INTO lsxsd (id, kh, xsrq, czy) VALUES ('XS240501010099', 0, '2024-05-01', 'admin')"));
    PartnerBalances::recomputeAll(db);
    QCOMPARE(lwje(PartnerKind::Supplier, quiet), Money(77));
    QCOMPARE(lwje(PartnerKind::Customer, quietCustomer), Money(-7));
    // Runs inside a caller's transaction, as the login maintenance does.
    Transaction tx(db);
    PartnerBalances::recomputeAll(db);
    tx.commit();
    QCOMPARE(lwje(PartnerKind::Supplier, quiet), Money(77));
}

void TestPartnerBalances::openingChangeKeepsCarriedRows()
{
    Database &db = m_t->db();
    Partners suppliers(db, PartnerKind::Supplier);
    const Session &s = m_t->context().session();
    const qint64 id = suppliers.add({QStringLiteral("年结供货商"), {}, {}, {}, {}, false, Money(200)}, s, m_today);
    // A carried-forward payment of 30 dated the previous year end, beside the opening record
    // written by add.
    Payments::writeCarriedForward(db, PartnerKind::Supplier, QStringLiteral("GF23123101" "0001"), id, QDate(2023, 12, 31),
                                  Money(30), QStringLiteral("2023年结算"), QStringLiteral("admin"));
    // The carried row does not count as business, so the opening can still be changed, and it
    // reads back as 200.
    QVERIFY(!suppliers.hasBusiness(id));
    QCOMPARE(suppliers.openingAmount(id), Money(200));

    suppliers.modify(id, {QStringLiteral("年结供货商"), {}, {}, {}, {}, false, Money(500)}, s, m_today);
    // The new opening of 500 owed plus the carried 30 gives -500 + 30 = -470.
    QCOMPARE(lwje(PartnerKind::Supplier, id), Money(-470));
    // The opening record is replaced, not added again, so one 期初应付 row remains.
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM ghsfk WHERE ghs = ? AND fkfs = '期初应付'"), {id}).toInt(), 1);
    QCOMPARE(suppliers.openingAmount(id), Money(500));
    PartnerBalances::recomputeAll(db);
    QCOMPARE(lwje(PartnerKind::Supplier, id), Money(-470));

    // Saving again with the same amount does not count it twice.
    suppliers.modify(id, {QStringLiteral("年结供货商"), {}, {}, {}, {}, false, Money(500)}, s, m_today);
    QCOMPARE(lwje(PartnerKind::Supplier, id), Money(-470));
}

void TestPartnerBalances::settlingVoucherAndItsDeletion()
{
    Database &db = m_t->db();
    const qint64 id = supplier(QStringLiteral("结算供货商"));
    receipt(id, "100", "60");
    const QString doc = QStringLiteral("CJ240501010001");
    voucher(PartnerKind::Supplier, id, "40", doc);
    // Settling raises the receipt's sfje from 60 to 100 and appends the payment to its remark.
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT sfje FROM jhd WHERE id = ?"), {doc})), Money(100));
    QVERIFY(db.scalar(QStringLiteral("SELECT bz FROM jhd WHERE id = ?"), {doc}).toString().endsWith(QStringLiteral("付款40.00元")));
    // ghsfk holds just this voucher, since the supplier was added without an opening.
    QSqlQuery q = db.exec(QStringLiteral("SELECT fkje, je, jhid, id FROM ghsfk"));
    QVERIFY(q.next());
    // The voucher row keeps 0 in fkje and the 40 in je, tied to the document through jhid.
    QCOMPARE(Money::fromVariant(q.value(0)), Money(0));
    QCOMPARE(Money::fromVariant(q.value(1)), Money(40));
    QCOMPARE(q.value(2).toString(), doc);
    const QString number = q.value(3).toString();
    q.finish();
    // -40 from the receipt plus 40 paid gives 0.
    QCOMPARE(lwje(PartnerKind::Supplier, id), Money(0));

    // Removing the settling voucher takes its 40 back off the document's sfje and off the balance.
    QVERIFY(Payments::removeRecord(db, PartnerKind::Supplier, number, QStringLiteral("删除付款单共计40.00元")));
    QCOMPARE(Money::fromVariant(db.scalar(QStringLiteral("SELECT sfje FROM jhd WHERE id = ?"), {doc})), Money(60));
    QCOMPARE(lwje(PartnerKind::Supplier, id), Money(-40));
    QCOMPARE(PartnerBalances::computed(db, PartnerKind::Supplier, id), Money(-40));
    // A second removal of the same number finds nothing and returns false.
    QVERIFY(!Payments::removeRecord(db, PartnerKind::Supplier, number));

    // Deleting an opening record raises the balance by the amount owed.
    Partners suppliers(db, PartnerKind::Supplier);
    const qint64 other = suppliers.add({QStringLiteral("期初供货商"), {}, {}, {}, {}, false, Money(500)},
                                       m_t->context().session(), m_today);
    const auto opening = Payments::opening(db, PartnerKind::Supplier, other);
    QVERIFY(opening);
    // The balance starts at -500 from the opening owed; removing that record brings it to 0.
    QVERIFY(Payments::removeRecord(db, PartnerKind::Supplier, opening->number));
    QCOMPARE(lwje(PartnerKind::Supplier, other), Money(0));
}

void TestPartnerBalances::unknownPartnerFailsTheSave()
{
    try {
        // Called without a Transaction and for a supplier id that was never added; the failure
        // surfaces as EngineError with the generic save message.
        PartnerBalances::purchaseReceipt(m_t->db(), 9999, Money(10), Money(0));
        QFAIL("an unknown supplier must fail");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("保存失败！"));
    }
}

void TestPartnerBalances::failedSaveLeavesBalanceUntouched()
{
    Database &db = m_t->db();
    const qint64 id = customer(QStringLiteral("回滚客户"));
    try {
        // If the exception leaves this scope before commit, the Transaction must not keep the
        // balance change made inside it.
        Transaction tx(db);
        PartnerBalances::sale(db, id, Money(100), Money(0));
        db.exec(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
        tx.commit();
        QFAIL("the statement must fail");
    } catch (const DbError &) {
    }
    // The 100 sale was never committed, so the customer's balance stays 0.
    QCOMPARE(lwje(PartnerKind::Customer, id), Money(0));
}

QTEST_GUILESS_MAIN(TestPartnerBalances)
#include "tst_partnerbalances.moc"
