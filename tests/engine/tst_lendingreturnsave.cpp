/*
 * Checks LendingReturnSave::save on a single lending line of 3 written by OneLending. A return of
 * 2 and then 1 each takes the next HH number, and quantity texts that save refuses fail before any
 * confirmation is asked. A return that a second workstation outdid first is refused, as is one
 * that would exceed the stored line. A warehouse without a kc row gets one created, and a No
 * answer or a failed insert leaves every table as it was. Every test function and data row starts
 * from a fresh TestDb, and rows are read back as '|'-joined strings through queryRows, tableRows
 * and allRows.
 */
#include "dbchecks.h"
#include "engine/documents/documentsave.h"
#include "engine/sales/lendingquery.h"
#include "engine/sales/lendingreturnsave.h"
#include "testdb.h"
#include "tst_onelending.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The return of lent goods: what a partial and a full return write, the
// refusals of the typed quantity, a line lowered meanwhile on another
// workstation, and failures that leave nothing behind.
class TestLendingReturnSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void partThenRest();
    void refusedQuantities_data();
    void refusedQuantities();
    void lineLoweredMeanwhile();
    void warehouseWithoutStockRow();
    void failureOrNoLeavesNothing_data();
    void failureOrNoLeavesNothing();

private:
    Database &db() { return m_t->db(); }
    const Session &session() { return m_t->context().session(); }
    LendingReturn entry(const QString &quantity) const;
    // Runs the save with a confirmation callback that returns `answer`, so tests choose Yes or No
    // without a dialog.
    LendingReturnResult save(const LendingReturn &e, bool answer = true)
    {
        return LendingReturnSave::save(db(), session(), e, [answer] { return answer; });
    }
    // Expected return number: "HH", the day as yyMMdd, "01" and the sequence padded to four
    // digits; sequence 1 on 2026-03-09 gives "HH260309010001".
    QString hh(int sequence) const
    {
        return QStringLiteral("HH") + m_f.day.toString(QStringLiteral("yyMMdd")) + QStringLiteral("01")
               + QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
    }
    // Quantity still out on the fixture's lending line.
    QStringList lineRow() { return queryRows(db(), QStringLiteral("SELECT sl FROM jhgl WHERE id = ?"), {m_f.line}); }

    std::unique_ptr<TestDb> m_t;
    OneLending m_f;
};

void TestLendingReturnSave::init()
{
    m_t = std::make_unique<TestDb>();
    m_f = OneLending::write(db(), QDate(2026, 3, 9));
}

void TestLendingReturnSave::cleanup() { m_t.reset(); }

// The return a window would send for the fixture line: it shows the full 3 out, and only the typed
// quantity varies between tests.
LendingReturn TestLendingReturnSave::entry(const QString &quantity) const
{
    LendingReturn e;
    e.lineId = m_f.line;
    e.shownOutstanding = Money(3);
    e.quantityText = quantity;
    e.date = m_f.day;
    e.handlerId = m_f.handler;
    e.handlerName = QStringLiteral("张三");
    e.remark = QStringLiteral("坏了一支");
    return e;
}

void TestLendingReturnSave::partThenRest()
{
    // Tables a return must not change; they are compared whole before and after both returns.
    const QStringList untouched{QStringLiteral("khxx"), QStringLiteral("xjyh"), QStringLiteral("yhzh"),
                                QStringLiteral("tempxsph"), QStringLiteral("tempspbd"), QStringLiteral("tempyyfx"),
                                QStringLiteral("lsxsd")};
    const QStringList before = tableRows(db(), untouched);

    // The spaces around "2" do not stop the quantity from being read as 2.
    LendingReturnResult r = save(entry(QStringLiteral(" 2 ")));
    QCOMPARE(r.outcome, LendingReturnResult::Saved);
    QCOMPARE(r.number, hh(1));
    // The 2 come back into stock: the spxx and kc totals both read 19, with cbj still 4 and xssl
    // 0.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT kc FROM spxx WHERE id = 'G'")), QStringList{"19"});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, cbj, xssl FROM kc WHERE spid = 'G'")), QStringList{"19|4|0"});
    // The return is a jhgl row of its own with sl −2 and jh 'h', carrying the line's customer,
    // warehouse and handler, the session operator and the typed remark.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl, jh, khid, ckid, jbr, rq, czy, bz FROM jhgl WHERE jhid = ?"),
                       {hh(1)}),
             QStringList{QStringLiteral("G|-2|h|%1|%2|%3|2026-03-09|admin|坏了一支")
                             .arg(m_f.customer)
                             .arg(m_f.warehouse)
                             .arg(m_f.handler)});
    // The lending line itself falls from 3 to 1.
    QCOMPARE(lineRow(), QStringList{"1"});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT nr FROM rz WHERE nr LIKE '增加还货单%'")),
             QStringList{QStringLiteral("增加还货单%1,共1种商品").arg(hh(1))});

    // The window now shows 1 out; returning that 1 takes number 2 and brings the line to 0.
    LendingReturn rest = entry(QStringLiteral("1"));
    rest.shownOutstanding = Money(1);
    r = save(rest);
    QCOMPARE(r.number, hh(2));
    QCOMPARE(lineRow(), QStringList{"0"});
    // Read as Money, so that any stored form of zero counts as zero.
    QVERIFY(Money::fromVariant(db().scalar(QStringLiteral("SELECT sl FROM jhgl WHERE id = ?"), {m_f.line})).isZero());
    QSqlQuery open = LendingQuery::linesOfAllCustomers(db(), {m_f.day, m_f.day});
    // A fully returned line no longer shows among the open lending lines.
    QVERIFY(!open.next());
    QCOMPARE(tableRows(db(), untouched), before);
    // The month's stock row, made by the lending, takes both returns.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT rq, sl, zje, xssl FROM kcjs")), QStringList{"2026-03|20|80|0"});
}

// Each row gives the typed quantity, the handler name and the exact message save must raise.
void TestLendingReturnSave::refusedQuantities_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("message");

    QTest::newRow("more than is out") << "4" << "张三" << "还货数量不能大于借货数量！";
    QTest::newRow("negative: would lend more") << "-2" << "张三" << "还货数量必须大于0！";
    QTest::newRow("zero") << "0" << "张三" << "数量不能为0！";
    QTest::newRow("zero with decimals") << "0.0" << "张三" << "数量不能为0！";
    QTest::newRow("not a number") << "1+1" << "张三" << "数量格式不正确！";
    // The quantity 9 would be refused too, so this row shows the empty handler name is checked
    // first.
    QTest::newRow("no handler, before the quantity") << "9" << "  " << "经办人名称不能为空！";
}

void TestLendingReturnSave::refusedQuantities()
{
    QFETCH(QString, typed);
    QFETCH(QString, handler);
    QFETCH(QString, message);
    const QStringList before = allRows(db());
    LendingReturn e = entry(typed);
    e.handlerName = handler;
    bool asked = false;
    // engineFailure runs the call and gives the message of the error it raised; the callback only
    // records whether a confirmation was asked.
    const QString failure = engineFailure([&] {
        LendingReturnSave::save(db(), session(), e, [&asked] { return asked = true; });
    });
    QCOMPARE(failure, message);
    // Every refusal comes before the confirmation, and the row snapshot shows nothing was written.
    QVERIFY(!asked);
    QCOMPARE(allRows(db()), before);

    // An empty field gets the quantity still out, without a message.
    const LendingReturnResult r = save(entry(QString()));
    // QuantityFilled hands back the outstanding 3 for the field and writes nothing.
    QCOMPARE(r.outcome, LendingReturnResult::QuantityFilled);
    QCOMPARE(r.quantity, Money(3));
    QCOMPARE(allRows(db()), before);
}

void TestLendingReturnSave::lineLoweredMeanwhile()
{
    // Another workstation returned 2 while this window still shows 3.
    LendingReturn other = entry(QStringLiteral("2"));
    QCOMPARE(save(other).outcome, LendingReturnResult::Saved);
    const QStringList before = allRows(db());
    // The second 2 is checked against the 1 now stored, not against the 3 the entry shows, and
    // fails with TooMuch.
    QCOMPARE(engineFailure([&] { save(entry(QStringLiteral("2"))); }), LendingReturnSave::TooMuch);
    QCOMPARE(allRows(db()), before);
    QCOMPARE(lineRow(), QStringList{"1"});
}

void TestLendingReturnSave::warehouseWithoutStockRow()
{
    // With every kc row gone, the return creates the warehouse's row with sl 2 and cbj and xssl 0.
    db().exec(QStringLiteral("DELETE FROM kc"));
    QCOMPARE(save(entry(QStringLiteral("2"))).outcome, LendingReturnResult::Saved);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, ck, sl, cbj, xssl FROM kc")),
             QStringList{QStringLiteral("G|%1|2|0|0").arg(m_f.warehouse)});
}

void TestLendingReturnSave::failureOrNoLeavesNothing_data()
{
    // how picks the case: 0 answers No, 1 makes inserts into rz fail, 2 makes inserts into jhgl
    // fail.
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("message");
    QTest::newRow("confirmation answered No") << 0 << "(no error)";
    QTest::newRow("log row fails") << 1 << "保存失败！";
    QTest::newRow("return row fails") << 2 << "保存失败！";
}

void TestLendingReturnSave::failureOrNoLeavesNothing()
{
    QFETCH(int, how);
    QFETCH(QString, message);
    if (how == 1)
        forceFailure(db(), QStringLiteral("INSERT"), QStringLiteral("rz"));
    if (how == 2)
        forceFailure(db(), QStringLiteral("INSERT"), QStringLiteral("jhgl"));
    // Taken after forceFailure, so the snapshot already includes whatever that setup wrote.
    const QStringList before = allRows(db());
    LendingReturnResult r;
    // Only case 0 answers No; it raises nothing, so engineFailure gives "(no error)", while the
    // forced failures raise the save message.
    QCOMPARE(engineFailure([&] { r = save(entry(QStringLiteral("2")), how != 0); }), message);
    if (how == 0)
        QCOMPARE(r.outcome, LendingReturnResult::Declined);
    QCOMPARE(allRows(db()), before);
}

QTEST_GUILESS_MAIN(TestLendingReturnSave)
#include "tst_lendingreturnsave.moc"
