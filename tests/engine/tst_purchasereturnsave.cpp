/*
 * Exercises ReturnSave::save for purchase returns against a fresh TestDb per test. init seeds one
 * supplier, one warehouse and one staff member, plus goods A with a stock row of 10 at cost 5 and
 * goods B with no stock row, then draws the return number. Each test first stages goods through
 * pick, which confirms them under that number and already moves the goods total. It then builds
 * the return with returnOf and saves it. Checks read the written tables directly, while refusal,
 * decline and failure tests snapshot TouchedTables before the save and demand the same rows
 * afterwards.
 */
#include "engine/accounts/cashjournal.h"
#include "engine/db/database.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/purchase/returnsave.h"
#include "engine/text/pinyin.h"
#include "dbchecks.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// Every table the return's save may write. Refusals, declines and failures compare snapshots of
// exactly these, so a table the save writes but that is left out here would go unchecked.
const QStringList TouchedTables{
    QStringLiteral("ygxx"), QStringLiteral("thd"), QStringLiteral("thsp"), QStringLiteral("ghsxx"),
    QStringLiteral("spxx"), QStringLiteral("kc"), QStringLiteral("tempxsph"), QStringLiteral("tempspbd"),
    QStringLiteral("rz"), QStringLiteral("kcjs"), QStringLiteral("tempyyfx"), QStringLiteral("xjyh"),
    QStringLiteral("yhzh")};

// Shorthand for the single-value money reads the checks make, converted through Money::fromVariant
// so they compare as Money.
Money money(Database &db, const QString &sql, const QVariantList &params = {})
{
    return Money::fromVariant(db.scalar(sql, params));
}

// "A 2@5" lines: goods, quantity, price.
using Lines = QList<std::tuple<QString, Quantity, Money>>;

} // namespace

// The purchase return's save: every row it writes, what each refund does to
// the supplier's balance and the cash, the stock row's cost as goods go back
// (a cost that would turn negative keeps the old one), the refusals, the
// right checked by the engine itself, and failures that must leave nothing.
class TestPurchaseReturnSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void savesEveryEffect();
    void refundsAndStockRows_data();
    void refundsAndStockRows();
    void refusals_data();
    void refusals();
    void declinedWritesNothing();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void numberTakenMeanwhileSavesUnderNext();

private:
    Database &db() { return m_t->db(); }
    Session &session() { return m_t->context().session(); }
    // Stages the goods in the return picker and confirms them under `number`.
    QList<qint64> pick(const QString &number, const Lines &lines);
    // Builds a return under m_number over the given line ids, with its due taken from the pending
    // lines' total. A refund equal to the due therefore settles the supplier exactly.
    PurchaseReturn returnOf(const QList<qint64> &lineIds, Money refund);
    // Gives the goods' stock row in the test warehouse as "quantity@cost", or "none" when no row
    // exists.
    QString stockRow(const QString &goods);

    // Recreated by init and dropped by cleanup, so every test function and every data row starts
    // from a newly built database.
    std::unique_ptr<TestDb> m_t;
    qint64 m_supplier = 0;
    int m_warehouse = 0;
    qint64 m_staff = 0;
    QString m_number;
};

void TestPurchaseReturnSave::init()
{
    m_t = std::make_unique<TestDb>();
    m_supplier = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm) VALUES (?, ?)"),
                             {QStringLiteral("东方批发"), QStringLiteral("DFPF")});
    m_warehouse = addWarehouse(db(), QStringLiteral("一号仓"));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    // A is seeded in spxx with kc 10 and jj 5 and gets a matching stock row of 10 at 5. B gets
    // only jj 7 and no stock row, which the "no stock row" case relies on.
    db().exec(QStringLiteral("INSERT INTO spxx (id, spmc, dw, ggxh, ys, kc, jj) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("A"), QStringLiteral("禾风可乐"), QStringLiteral("瓶"), QStringLiteral("500ml"),
               QStringLiteral("红"), Money(10), Money(5)});
    setStockRow(db(), QStringLiteral("A"), m_warehouse, Money(10), Money(5));
    addGoods(db(), QStringLiteral("B"), {}, Money(7));
    // Drawn after the seeding. Every test picks and saves under this number unless the save itself
    // moves to another.
    m_number = DocumentNumbering::next(db(), NumberKind::CT, QDate::currentDate(), session().czyCode);
}

void TestPurchaseReturnSave::cleanup() { m_t.reset(); }

QList<qint64> TestPurchaseReturnSave::pick(const QString &number, const Lines &lines)
{
    // Staging is bound to the operator name and the return kind. commitTo attaches the staged
    // goods to the number and returns the new line ids, which the save later claims.
    ItemStaging staging(db(), session().czyName, DocumentKind::PurchaseReturn);
    for (const auto &[goods, quantity, price] : lines)
        staging.stage(StagedItem::priced(goods, price, quantity));
    return staging.commitTo(number);
}

PurchaseReturn TestPurchaseReturnSave::returnOf(const QList<qint64> &lineIds, Money refund)
{
    PurchaseReturn r;
    r.number = m_number;
    r.lineIds = lineIds;
    // Typed with stray blanks: the journals must still carry the stored names.
    r.supplierName = QStringLiteral("东方批发 ");
    r.warehouseName = QStringLiteral("一号仓 ");
    r.warehouseId = m_warehouse;
    r.handlerName = QStringLiteral("张三");
    r.handlerId = m_staff;
    r.date = QDate::currentDate();
    // The due is the total still pending under the number. With A 2 at 5 picked, that is 10.
    r.due = PendingLines(db(), DocumentKind::PurchaseReturn, session().czyName).total(m_number);
    r.refund = refund;
    r.remark = QStringLiteral("破损");
    return r;
}

QString TestPurchaseReturnSave::stockRow(const QString &goods)
{
    QSqlQuery k = db().exec(QStringLiteral("SELECT sl, cbj FROM kc WHERE spid = ? AND ck = ?"), {goods, m_warehouse});
    if (!k.next())
        return QStringLiteral("none");
    return Money::fromVariant(k.value(0)).toPlain() + u'@' + Money::fromVariant(k.value(1)).toPlain();
}

void TestPurchaseReturnSave::savesEveryEffect()
{
    const QList<qint64> lines = pick(m_number, {{QStringLiteral("A"), Money(2), Money(5)}});
    QCOMPARE(goodsTotal(db(), QStringLiteral("A")), Money(8)); // moved by the staging
    int confirmations = 0;
    // The confirm callback only counts its calls, so the check below proves a saved return asks
    // exactly once.
    const ReturnSaveResult result = ReturnSave::save(db(), session(), returnOf(lines, Money(10)), [&] {
        ++confirmations;
        return true;
    });
    QCOMPARE(result.outcome, ReturnSaveResult::Saved);
    QCOMPARE(result.number, m_number);
    QCOMPARE(confirmations, 1);
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

    // The header stores the amounts negated: a due of 10 refunded in full becomes yfje -10 and
    // sfje -10.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT ghs, ck, thrq, yfje, sfje, jbr, bz, czy FROM thd")),
             QStringList{QStringLiteral("%1|%2|%3|-10|-10|%4|破损|admin").arg(m_supplier).arg(m_warehouse).arg(day).arg(m_staff)});
    // Due 10 minus refund 10 leaves the supplier balance at zero.
    QCOMPARE(money(db(), QStringLiteral("SELECT lwje FROM ghsxx WHERE id = ?"), {m_supplier}), Money());
    QCOMPARE(db().scalar(QStringLiteral("SELECT cgs FROM ygxx WHERE id = ?"), {m_staff}).toInt(), 1);
    // The row goes from 10 at 5 to 8 at 5: (50 - 2 × 5) / 8 = 5, so the cost is unchanged.
    QCOMPARE(stockRow(QStringLiteral("A")), QStringLiteral("8@5"));
    QCOMPARE(goodsTotal(db(), QStringLiteral("A")), Money(8)); // not moved again
    QCOMPARE(money(db(), QStringLiteral("SELECT jj FROM spxx WHERE id = 'A'")), Money(5));

    // The journal row takes the stored spxx columns and names, not the typed ones, and carries the
    // negative quantity and amount.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT bz, djh, kdrq, spid, spmc, jm, dw, dj, sl, zje, jbr, czy, ck, ywf, "
                                            "ggxh, ys FROM tempxsph")),
             QStringList{QStringLiteral("ct|%1|%2|A|禾风可乐|%3|瓶|5|-2|-10|张三|admin|一号仓|东方批发|500ml|红")
                             .arg(m_number, day, Getpy(QStringLiteral("禾风可乐")))});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, cg, ct, rq FROM tempspbd")),
             QStringList{QStringLiteral("A|0|2|%1").arg(day)});
    // The month's kcjs row holds the warehouse stock after the save, 8 × 5 = 40, beside the
    // returned -2 and -10.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, zje, cgsl, cgje FROM kcjs WHERE rq = ? AND ck = ?"),
                       {MonthlyStock::month(QDate::currentDate()), m_warehouse}),
             QStringList{QStringLiteral("8|40|-2|-10")});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT czy, cgsl, cgje FROM tempyyfx WHERE rq = ?"), {day}),
             QStringList{QStringLiteral("admin|-2|-10")});
    // Refund 10 writes one cash-journal row of +10, and the cash account total rises by the same
    // 10.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz FROM xjyh")),
             QStringList{QStringLiteral("%1|%2|采购退货|10|张三|东方批发|一号仓|现金|破损").arg(day, m_number)});
    QCOMPARE(money(db(), QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '现金'")), Money(10));
    QCOMPARE(db().scalar(QStringLiteral("SELECT nr FROM rz WHERE czy = 'admin'")).toString(),
             QStringLiteral("增加采购退货单%1,共1种商品").arg(m_number));
    // The lines are now the saved return's.
    QVERIFY(PendingLines(db(), DocumentKind::PurchaseReturn, session().czyName).isEmpty(m_number));
}

// Each row picks lines, refunds an amount and states the stock row, supplier balance and cash row
// expected afterwards. The balance is due minus refund, e.g. 10 - 4 = 6.
void TestPurchaseReturnSave::refundsAndStockRows_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QString>("refund");
    QTest::addColumn<QString>("goods");    // whose stock row is checked
    QTest::addColumn<QString>("row");      // "sl@cbj" afterwards
    QTest::addColumn<QString>("balance");  // ghsxx.lwje afterwards
    QTest::addColumn<QString>("cash");     // the xjyh amount; "" for no row

    const QString a = QStringLiteral("A");
    // Stock before: A 10 @ 5; B has no row and jj 7.
    QTest::newRow("no refund") << Lines{{a, Money(2), Money(5)}} << "0" << "A" << "8@5" << "10" << "";
    QTest::newRow("part refund") << Lines{{a, Money(2), Money(5)}} << "4" << "A" << "8@5" << "6" << "4";
    // A refund above the due is still saved and leaves the balance negative: 10 - 15 = -5.
    QTest::newRow("refund above the amount due") << Lines{{a, Money(2), Money(5)}} << "15" << "A" << "8@5" << "-5" << "15";
    // Value 10 × 5 = 50 minus 2 × 8 = 16 leaves 34 over 8 pieces, a cost of 4.25.
    QTest::newRow("dearer") << Lines{{a, Money(2), Money(8)}} << "16" << "A" << "8@4.25" << "0" << "16";
    // 50 - 2 × 30 = -10 would make the cost negative, so the row keeps its cost of 5.
    QTest::newRow("negative cost keeps the old cost") << Lines{{a, Money(2), Money(30)}} << "60" << "A" << "8@5" << "0" << "60";
    // Returning all 10 leaves 0 pieces at a cost of 0.
    QTest::newRow("all stock") << Lines{{a, Money(10), Money(5)}} << "50" << "A" << "0@0" << "0" << "50";
    // Returning 12 of the 10 held is allowed and leaves -2 pieces at cost 5.
    QTest::newRow("more than held") << Lines{{a, Money(12), Money(5)}} << "60" << "A" << "-2@5" << "0" << "60";
    // 50 - (2 × 5 + 3 × 6) = 22 over 5 pieces gives 4.4.
    QTest::newRow("two lines") << Lines{{a, Money(2), Money(5)}, {a, Money(3), Money(6)}} << "28" << "A" << "5@4.4" << "0" << "28";
    // B has no stock row, so one is made at -3 with B's jj of 7 as its cost.
    QTest::newRow("no stock row") << Lines{{QStringLiteral("B"), Money(3), Money(6)}} << "18" << "B" << "-3@7" << "0" << "18";
}

void TestPurchaseReturnSave::refundsAndStockRows()
{
    QFETCH(Lines, lines);
    QFETCH(QString, refund);
    QFETCH(QString, goods);
    QFETCH(QString, row);
    QFETCH(QString, balance);
    QFETCH(QString, cash);

    const QList<qint64> ids = pick(m_number, lines);
    QCOMPARE(ReturnSave::save(db(), session(), returnOf(ids, *Money::parse(refund)), {}).outcome,
             ReturnSaveResult::Saved);
    QCOMPARE(stockRow(goods), row);
    QCOMPARE(money(db(), QStringLiteral("SELECT lwje FROM ghsxx WHERE id = ?"), {m_supplier}), *Money::parse(balance));
    // An empty cash column demands no xjyh row and a cash account total of Money().
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT je FROM xjyh")), cash.isEmpty() ? QStringList() : QStringList{cash});
    QCOMPARE(money(db(), QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '现金'")),
             cash.isEmpty() ? Money() : *Money::parse(cash));
}

// Each rights string is assigned to czyRights.cggl. The no-right row differs from the others in
// one position.
void TestPurchaseReturnSave::refusals_data()
{
    QTest::addColumn<QString>("refund");
    QTest::addColumn<QString>("rights"); // cggl
    QTest::addColumn<bool>("withLines");
    QTest::addColumn<QString>("message");

    QTest::newRow("negative refund") << "-5" << "11111" << true << ReturnSave::NegativeRefund;
    QTest::newRow("no lines") << "0" << "11111" << false << QStringLiteral("单据中没有业务发生不能保存！");
    QTest::newRow("no right") << "10" << "10111" << true << QStringLiteral("您没有权限进行采购退货！");
}

void TestPurchaseReturnSave::refusals()
{
    QFETCH(QString, refund);
    QFETCH(QString, rights);
    QFETCH(bool, withLines);
    QFETCH(QString, message);

    // The no-lines row saves an empty id list.
    const QList<qint64> lines = withLines ? pick(m_number, {{QStringLiteral("A"), Money(2), Money(5)}}) : QList<qint64>();
    // Changed only after pick, so only the save runs under these rights.
    session().czyRights.cggl = rights;
    // The snapshot is taken after the pick, because staging itself already writes rows.
    const QStringList before = tableRows(db(), TouchedTables);
    bool asked = false;
    // engineFailure yields the message of the error the save throws. The confirm callback records
    // whether it was reached.
    QCOMPARE(engineFailure([&] { ReturnSave::save(db(), session(), returnOf(lines, *Money::parse(refund)), [&] {
                 return asked = true;
             }); }),
             message);
    // Every refusal comes before the confirmation question.
    QVERIFY(!asked);
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestPurchaseReturnSave::declinedWritesNothing()
{
    const QList<qint64> lines = pick(m_number, {{QStringLiteral("A"), Money(2), Money(5)}});
    const QStringList before = tableRows(db(), TouchedTables);
    // Answering No to the confirmation gives Declined rather than an error, and the snapshot below
    // shows nothing was written.
    QCOMPARE(ReturnSave::save(db(), session(), returnOf(lines, Money(10)), [] { return false; }).outcome,
             ReturnSaveResult::Declined);
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestPurchaseReturnSave::failureLeavesNothing_data()
{
    QTest::addColumn<bool>("accountGone");
    QTest::newRow("account renamed away first") << true;
    QTest::newRow("forced failure after the first line") << false;
}

void TestPurchaseReturnSave::failureLeavesNothing()
{
    QFETCH(bool, accountGone);
    // Two lines, A then B, so a failure on B comes after A's rows are already written.
    const QList<qint64> lines = pick(m_number, {{QStringLiteral("A"), Money(2), Money(5)}, {QStringLiteral("B"), Money(1), Money(7)}});
    PurchaseReturn r = returnOf(lines, Money(17));
    if (accountGone) {
        // The return names the account by its old name. After the rename no account carries that
        // name, so the save must fail.
        const qint64 bank = CashAccounts::add(db(), QStringLiteral("工商银行"), QString());
        r.account = QStringLiteral("工商银行");
        CashAccounts::rename(db(), bank, QStringLiteral("农业银行"), QString());
    } else {
        // Makes the database reject the tempxsph insert for B, the second line.
        forceFailure(db(), QStringLiteral("INSERT"), QStringLiteral("tempxsph"), QStringLiteral("NEW.spid = 'B'"));
    }
    const QStringList before = tableRows(db(), TouchedTables);
    // Both causes surface as the same save-failure message, and every write the save made before
    // failing is undone.
    QCOMPARE(engineFailure([&] { ReturnSave::save(db(), session(), r, {}); }), QStringLiteral("保存失败！"));
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestPurchaseReturnSave::numberTakenMeanwhileSavesUnderNext()
{
    // This window's lines: A 2 and B 1.
    const QList<qint64> mine = pick(m_number, {{QStringLiteral("A"), Money(2), Money(5)}, {QStringLiteral("B"), Money(1), Money(7)}});
    // Another return window of the same operator shows the same number and
    // saves first.
    const QList<qint64> theirs = pick(m_number, {{QStringLiteral("A"), Money(1), Money(5)}});
    // The other window's save uses up a number first.
    const QString other = ReturnSave::save(db(), session(), returnOf(theirs, Money(5)), {}).number;

    // This window must still save, under a different number with the same prefix, carrying its own
    // lines.
    const ReturnSaveResult result = ReturnSave::save(db(), session(), returnOf(mine, Money(17)), {});
    QCOMPARE(result.outcome, ReturnSaveResult::Saved);
    QVERIFY(result.number != other);
    QCOMPARE(DocumentNumbering::prefixOf(result.number), DocumentNumbering::prefixOf(m_number));
    for (qint64 id : mine)
        QCOMPARE(db().scalar(QStringLiteral("SELECT thid FROM thsp WHERE id = ?"), {id}).toString(), result.number);
    // The first save's number holds only its one line.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id FROM thsp WHERE thid = ?"), {other}),
             QStringList{QString::number(theirs.value(0))});
    // Two journal rows under the new number, one each for A and B.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT count(*) FROM tempxsph WHERE djh = ?"), {result.number}),
             QStringList{QStringLiteral("2")});
    // A went from 10 to 8 to 7 across both returns, and its cost stays 5.
    QCOMPARE(stockRow(QStringLiteral("A")), QStringLiteral("7@5"));
}

QTEST_GUILESS_MAIN(TestPurchaseReturnSave)
#include "tst_purchasereturnsave.moc"
