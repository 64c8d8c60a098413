/*
 * Saves supplier payment vouchers and customer receipt vouchers through VoucherSave on a fresh
 * TestDb, then reads back what one save wrote: the voucher row, the settled receipt, the partner
 * balance, the cash journal and account, and the log. Every test starts from init's fixture: one
 * handler, a supplier with balance -40, a customer with balance 100, and one receipt whose yfje is
 * 100 and sfje 60. The entry helper builds a voucher whose number is drawn before the save. The
 * save helper turns every outcome but Saved into an empty string, while thrown failures are read
 * through engineFailure as their message. Further tests cover numbering, the checks made before
 * anything is written, remark lengths, and a failed save leaving every table as it was.
 */
#include "engine/accounts/cashjournal.h"
#include "engine/accounts/partnerbalances.h"
#include "engine/accounts/vouchersave.h"
#include "engine/db/database.h"
#include "engine/documents/documentsave.h"
#include "engine/shell/context.h"
#include "dbchecks.h"
#include "testdb.h"

#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;
using lcjxc::test::engineFailure;
using lcjxc::test::queryRows;

// The payment and receipt vouchers of the running accounts: what one save
// writes, with which number, and that a failure writes nothing.
class TestPaymentVouchers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void supplierVoucher_data();
    void supplierVoucher();
    void customerReceiptOnAccount();
    void remarksAreCutToTheirColumns();
    void numberTakenMeanwhileMovesToTheNext();
    void failureWritesNothing();
    void partnerGoneFailsTheSave();
    void numbering();
    void checksComeFirst();

private:
    // Builds a supplier voucher of the given amount, paid in cash on the fixed day, and draws its
    // number right away, so two entries built before any save share one number. With settles it
    // names the fixture's receipt as the settled document; otherwise that field stays empty.
    VoucherSave::VoucherEntry entry(const char *amount, bool settles);
    // Returns the saved number, or an empty string for any outcome other than Saved; thrown
    // failures pass through to the caller.
    QString save(PartnerKind kind, const VoucherSave::VoucherEntry &e);
    // Gives the query's first row with its columns joined by '|', as the expected strings show, or
    // an empty string when no row comes back.
    QString scalar(const QString &sql) { return queryRows(m_t->db(), sql).value(0); }

    std::unique_ptr<TestDb> m_t;
    // Row ids returned by the inserts in init, used to fill the handler and partner columns of
    // rows written by hand.
    qint64 m_supplier = 0;
    qint64 m_customer = 0;
    qint64 m_handler = 0;
    const QDate m_day{2024, 3, 15};
    // Id of the receipt row that init writes with yfje 100 and sfje 60; settling vouchers name it.
    static constexpr const char *Receipt = "CJ240301010001";
};

void TestPaymentVouchers::init()
{
    m_t = std::make_unique<TestDb>();
    Database &db = m_t->db();
    m_handler = db.insert(QStringLiteral("INSERT INTO ygxx (ygmc, jm) VALUES ('张三', 'ZS')"));
    m_supplier = db.insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lwje) VALUES ('S', 'S', -40)"));
    m_customer = db.insert(QStringLiteral("INSERT INTO khxx (khmc, jm, lwje) VALUES ('C', 'C', 100)"));
    // The receipt still owes 40 (100 due, 60 paid), which is exactly what the settling row of
    // supplierVoucher pays.
    db.exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, bz, czy, yhje) "
                           "VALUES (?, ?, 1, '2024-03-01', 100, 60, ?, '', 'admin', 0)"),
            {QString::fromLatin1(Receipt), m_supplier, m_handler});
}

void TestPaymentVouchers::cleanup() { m_t.reset(); }

VoucherSave::VoucherEntry TestPaymentVouchers::entry(const char *amount, bool settles)
{
    VoucherSave::VoucherEntry e;
    e.number = VoucherSave::number(m_t->db(), PartnerKind::Supplier, m_day, m_t->context().session());
    e.partnerName = QStringLiteral("S");
    e.date = m_day;
    e.method = QStringLiteral("现金");
    e.amount = Money::of(amount);
    e.handlerId = m_handler;
    e.handlerName = QStringLiteral("张三");
    e.account = QStringLiteral("现金");
    e.settledDoc = settles ? QString::fromLatin1(Receipt) : QString();
    return e;
}

QString TestPaymentVouchers::save(PartnerKind kind, const VoucherSave::VoucherEntry &e)
{
    const SaveResult r = VoucherSave::save(m_t->db(), m_t->context().session(), kind, e, {});
    if (r.outcome != SaveResult::Saved)
        return {};
    return r.number;
}

void TestPaymentVouchers::supplierVoucher_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("settles");
    QTest::addColumn<QString>("record");  // fkje|je|jhid
    QTest::addColumn<QString>("receipt"); // sfje of the receipt
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("journal"); // dlx|je|kmmc, empty: no row
    QTest::addColumn<QString>("cash");
    QTest::addColumn<QString>("log");     // the log text, the number written as #
    // Settling 40 puts the amount in je beside the receipt id instead of in fkje. The receipt's
    // sfje rises from 60 to 100, the supplier balance moves from -40 to 0, and the cash account
    // falls by 40.
    QTest::newRow("settle 40") << "40" << true << QString("0|40|") + Receipt << "100" << "0"
                               << "付款单付款|-40|现金" << "-40" << QString("为单据") + Receipt + "付款40.00元";
    // Paying on account keeps the amount in fkje with no receipt id. sfje stays at 60, and the
    // balance still moves from -40 to 0.
    QTest::newRow("on account 40") << "40" << false << "40|0|" << "60" << "0" << "付款单付款|-40|现金" << "-40"
                                   << "供货商付款单#付款金额:40.00元";
    // A zero amount still saves a voucher and a log line but writes no journal row, so the balance
    // stays at -40 and the cash at 0.
    QTest::newRow("amount 0") << "0" << false << "0|0|" << "60" << "-40" << "" << "0" << "供货商付款单#付款金额:0.00元";
    // A negative amount is not refused. The balance goes from -40 to -50, and the journal and cash
    // both get +10, the signs reversed from a payment.
    QTest::newRow("negative saved as typed") << "-10" << false << "-10|0|" << "60" << "-50" << "付款单付款|10|现金"
                                             << "10" << "供货商付款单#付款金额:-10.00元";
}

void TestPaymentVouchers::supplierVoucher()
{
    QFETCH(QString, amount);
    QFETCH(bool, settles);
    QFETCH(QString, record);
    QFETCH(QString, receipt);
    QFETCH(QString, balance);
    QFETCH(QString, journal);
    QFETCH(QString, cash);
    QFETCH(QString, log);
    // The amount goes through Latin-1 because entry takes a C string for Money::of.
    const QString number = save(PartnerKind::Supplier, entry(amount.toLatin1().constData(), settles));
    // The table is empty, so this is the fixed day's first voucher number.
    QCOMPARE(number, QStringLiteral("GF240315010001"));
    QCOMPARE(scalar("SELECT fkje, je, jhid FROM ghsfk"), record);
    QCOMPARE(scalar("SELECT sfje FROM jhd"), receipt);
    // Only a settling voucher appends to the receipt's remark. The check looks at its end, where
    // the amount is written with two decimals.
    if (settles)
        QVERIFY(scalar("SELECT bz FROM jhd").endsWith(QStringLiteral("付款40.00元")));
    else
        QCOMPARE(scalar("SELECT bz FROM jhd"), QString());
    QCOMPARE(scalar("SELECT lwje FROM ghsxx WHERE ghsmc = 'S'"), balance);
    // Limited to GF numbers so that only the voucher's journal row is read; an empty expected
    // value means no such row exists.
    QCOMPARE(scalar("SELECT dlx, je, kmmc FROM xjyh WHERE did LIKE 'GF%'"), journal);
    QCOMPARE(scalar("SELECT zje FROM yhzh WHERE kmmc = '现金'"), cash);
    // The log text carries the saved number wherever the data row has #.
    QCOMPARE(scalar("SELECT nr FROM rz"), QString(log).replace('#', number));
}

void TestPaymentVouchers::customerReceiptOnAccount()
{
    VoucherSave::VoucherEntry e = entry("40", false);
    // The number is drawn again for the customer kind, because entry draws a supplier number;
    // customer numbers start with KF.
    e.number = VoucherSave::number(m_t->db(), PartnerKind::Customer, m_day, m_t->context().session());
    e.partnerName = QStringLiteral("C");
    QCOMPARE(save(PartnerKind::Customer, e), QStringLiteral("KF240315010001"));
    QCOMPARE(scalar("SELECT fkje, je FROM khfk"), QStringLiteral("40|0"));
    // Receiving 40 lowers the customer's balance from 100 to 60, and the cash journal gets +40
    // where a supplier payment gets -40.
    QCOMPARE(scalar("SELECT lwje FROM khxx WHERE khmc = 'C'"), QStringLiteral("60"));
    QCOMPARE(scalar("SELECT dlx, je FROM xjyh"), QStringLiteral("收款单收款|40"));
    QCOMPARE(scalar("SELECT nr FROM rz"), QStringLiteral("客户付款单KF240315010001付款金额:40.00元"));
}

void TestPaymentVouchers::remarksAreCutToTheirColumns()
{
    // The voucher's note makes its remark longer than the record takes; the
    // journal row keeps the remark as typed.
    VoucherSave::VoucherEntry e = entry("40", true);
    // A remark of 195 characters passes tooLong against the 200-character limit, so the save is
    // not refused for its remark.
    e.remark = QString(195, QChar(u'备'));
    QVERIFY(!VoucherSave::remarkField(PartnerKind::Supplier).tooLong(e.remark));
    QCOMPARE(VoucherSave::remarkField(PartnerKind::Supplier).maxLength(), 200);
    // A receipt whose remark nearly fills its column.
    m_t->db().exec(QStringLiteral("UPDATE jhd SET bz = ?"), {QString(995, QChar(u'旧'))});
    save(PartnerKind::Supplier, e);
    // The voucher row holds the remark plus the note, cut to 200 characters; the journal row below
    // keeps the 195 characters as typed.
    QCOMPARE(scalar("SELECT bz FROM ghsfk").size(), 200);
    QCOMPARE(scalar("SELECT bz FROM xjyh WHERE did LIKE 'GF%'"), e.remark);
    // The receipt's remark, 995 characters before the save, stops at 1000 once the note is
    // appended, and the settlement still raised sfje to 100.
    QCOMPARE(scalar("SELECT bz FROM jhd").size(), 1000);
    QCOMPARE(scalar("SELECT sfje FROM jhd"), QStringLiteral("100"));
}

void TestPaymentVouchers::numberTakenMeanwhileMovesToTheNext()
{
    // Both entries draw a number before either one is saved, so they carry the same number.
    const VoucherSave::VoucherEntry first = entry("5", false);
    const VoucherSave::VoucherEntry second = entry("7", false);
    QCOMPARE(first.number, second.number);
    QCOMPARE(save(PartnerKind::Supplier, first), QStringLiteral("GF240315010001"));
    // The second save finds its number taken and writes under the next one, keeping its own amount
    // of 7.
    QCOMPARE(save(PartnerKind::Supplier, second), QStringLiteral("GF240315010002"));
    QCOMPARE(scalar("SELECT fkje FROM ghsfk WHERE id = 'GF240315010002'"), QStringLiteral("7"));
}

void TestPaymentVouchers::failureWritesNothing()
{
    const QStringList tables{"ghsfk", "ghsxx", "jhd", "rz", "xjyh", "yhzh"};
    // Every row of the six tables the save touches, captured first; the failure must leave them
    // all equal.
    const QStringList before = test::tableRows(m_t->db(), tables);
    // Makes an insert into xjyh fail. Comparing all six tables afterwards shows the save's other
    // writes are undone together with it.
    test::forceFailure(m_t->db(), QStringLiteral("INSERT"), QStringLiteral("xjyh"));
    QCOMPARE(engineFailure([&] { save(PartnerKind::Supplier, entry("40", true)); }), QStringLiteral("保存失败！"));
    QCOMPARE(test::tableRows(m_t->db(), tables), before);
}

void TestPaymentVouchers::partnerGoneFailsTheSave()
{
    VoucherSave::VoucherEntry gone = entry("40", false);
    gone.partnerName = QStringLiteral("nobody");
    // A partner name that matches no partner row fails the save with the general message and
    // writes no voucher.
    QCOMPARE(engineFailure([&] { save(PartnerKind::Supplier, gone); }), QStringLiteral("保存失败！"));
    VoucherSave::VoucherEntry noDocument = entry("40", true);
    // A settled-document id that matches no receipt also fails the save.
    noDocument.settledDoc = QStringLiteral("CJ240301019999");
    QCOMPARE(engineFailure([&] { save(PartnerKind::Supplier, noDocument); }), QStringLiteral("保存失败！"));
    // Neither failed save left a voucher row behind.
    QCOMPARE(scalar("SELECT count(*) FROM ghsfk"), QStringLiteral("0"));
}

void TestPaymentVouchers::numbering()
{
    // A voucher already stored under sequence 0004 on another day.
    m_t->db().exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, fkrq, fkfs, fkje, jbr, bz, czy, jhid, je) "
                                  "VALUES ('GF240320010004', ?, '2024-03-20', '现金', 1, ?, '', 'admin', '', 0)"),
                   {m_supplier, m_handler});
    const Session &session = m_t->context().session();
    // The next number for that day follows the highest stored one, so 0004 gives 0005.
    QCOMPARE(VoucherSave::number(m_t->db(), PartnerKind::Supplier, QDate(2024, 3, 20), session),
             QStringLiteral("GF240320010005"));
    // A day with no voucher yet starts again at 0001.
    QCOMPARE(VoucherSave::number(m_t->db(), PartnerKind::Supplier, QDate(2024, 3, 21), session),
             QStringLiteral("GF240321010001"));
}

void TestPaymentVouchers::checksComeFirst()
{
    VoucherSave::VoucherEntry e = entry("40", false);
    // A method made only of blanks counts as missing, so the text is judged after trimming.
    e.method = QStringLiteral("  ");
    QCOMPARE(engineFailure([&] { save(PartnerKind::Supplier, e); }), VoucherSave::NoMethod);
    e = entry("40", false);
    e.handlerName.clear();
    // NoHandler comes from an empty handlerName even though handlerId is still set.
    QCOMPARE(engineFailure([&] { save(PartnerKind::Supplier, e); }), VoucherSave::NoHandler);
    e = entry("40", false);
    // A confirm callback that answers false ends the save as Declined, with no exception and no
    // row written.
    const SaveResult declined = VoucherSave::save(m_t->db(), m_t->context().session(), PartnerKind::Supplier, e,
                                                  {.confirm = [] { return false; }});
    QCOMPARE(declined.outcome, SaveResult::Declined);
    QCOMPARE(scalar("SELECT count(*) FROM ghsfk"), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestPaymentVouchers)
#include "tst_paymentvouchers.moc"
