/*
 * Follows a new lending (a JH document) from staging goods in the picker, through pending jhgl
 * lines, to LendingSave::save, and checks its refusals and failures. init writes customer 甲商店,
 * warehouse 总仓, handler 张三, goods G whose total starts at 20 and H whose total starts at 0, and a
 * kc row for G in that warehouse. pick stages one goods and commits it under a number as pending
 * lines, and lending builds the entry save receives from those line ids. Whole tables are
 * snapshotted as strings with tableRows to show what a save leaves alone, and what a refusal or
 * failure leaves unchanged.
 */
#include "dbchecks.h"
#include "engine/db/database.h"
#include "engine/documents/documentsave.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/documents/openlines.h"
#include "engine/documents/pendinglines.h"
#include "engine/documents/pickergoods.h"
#include "engine/sales/lendingsave.h"
#include "engine/shell/loginmaintenance.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Registers DocumentField so refusals_data can carry it in a QTest column.
Q_DECLARE_METATYPE(lcjxc::DocumentField)

namespace {

// What a lending save must leave alone: no balance, journal, sales figure
// or cash row (the month's stock statistics follow the stock rows).
const QStringList UntouchedTables{QStringLiteral("khxx"),    QStringLiteral("tempxsph"), QStringLiteral("tempspbd"),
                                  QStringLiteral("tempyyfx"), QStringLiteral("xjyh"),    QStringLiteral("yhzh"),
                                  QStringLiteral("lsxsd"),    QStringLiteral("ygxx")};
// Every table a lending touches from the pick to the save.
const QStringList TouchedTables{QStringLiteral("jhgl"), QStringLiteral("spxx"), QStringLiteral("kc"),
                                QStringLiteral("tempspxf"), QStringLiteral("rz")};

// Operator name passed to staging, pending lines and discards; the rows it stages carry it in czy.
const QString Operator = QStringLiteral("admin");

} // namespace

// The new lending from the pick to the save: the goods totals at picking,
// the pending lines, the save's lines and stock rows, its number when
// another document holds the shown one, the refusals in their order, and
// the changes that must never reach a saved document or another kind.
class TestLendingSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pickConfirmChangeAndSave();
    void goodsWithoutStockRowInTheWarehouse();
    void dateChangeMovesThePendingLines();
    void closeAnsweredNoGivesTheGoodsBack();
    void savedUnderTheNextNumberWhenTheShownOneIsTaken();
    void pendingLinesOfAnotherWindowStay();
    void otherKindsStagingIsNotTouched();
    void discardAfterANewLoginKeepsTotalsWithStock();
    void refusals_data();
    void refusals();
    void declinedWritesNothing();
    void failuresLeaveNothing_data();
    void failuresLeaveNothing();

private:
    Database &db() { return m_t->db(); }
    Session &session() { return m_t->context().session(); }
    // Expected JH number for a sequence on a day: DocumentNumbering's prefix for that day with
    // "01", plus the sequence padded to four digits.
    QString number(int sequence, const QDate &day = QDate::currentDate()) const
    {
        return DocumentNumbering::prefix(NumberKind::JH, day, QStringLiteral("01"))
            + QStringLiteral("%1").arg(sequence, 4, 10, QLatin1Char('0'));
    }
    // Picks `quantity` of a goods in the lending picker and confirms it
    // under `jh`, dated today; returns the pending lines' ids.
    QList<qint64> pick(const QString &jh, const QString &goods, Quantity quantity)
    {
        // A new staging object per pick; two picks under one number give two pending lines, as
        // closeAnsweredNoGivesTheGoodsBack counts.
        ItemStaging staging(db(), Operator, DocumentKind::Lending);
        staging.stage(StagedItem::priced(goods, Money(9), quantity));
        return staging.commitTo(jh, QDate::currentDate());
    }
    // The entry a lending window would save; partnerName has a leading space, which save still
    // matches to 甲商店, while the part "甲商" is refused.
    DocumentEntry lending(const QString &jh, const QList<qint64> &lines) const
    {
        DocumentEntry e;
        e.number = jh;
        e.lineIds = lines;
        e.partnerName = QStringLiteral(" 甲商店");
        e.warehouseName = QStringLiteral("总仓");
        e.warehouseId = m_warehouse;
        e.handlerName = QStringLiteral("张三");
        e.handlerId = m_handler;
        e.date = QDate::currentDate();
        e.remark = QStringLiteral("样品");
        return e;
    }
    // Saves with default-constructed SaveQuestions, for tests that check only the result.
    SaveResult save(const DocumentEntry &e) { return LendingSave::save(db(), session(), e, {}); }
    // Reads one scalar as Money, used here as a Quantity.
    Quantity value(const QString &sql, const QVariantList &params = {})
    {
        return Money::fromVariant(db().scalar(sql, params));
    }

    std::unique_ptr<TestDb> m_t;
    qint64 m_customer = 0;
    int m_warehouse = 0;
    qint64 m_handler = 0;
};

void TestLendingSave::init()
{
    m_t = std::make_unique<TestDb>();
    // lwje 30 sits in khxx, which is among UntouchedTables, so a save must leave it as it is.
    m_customer = db().insert(QStringLiteral("INSERT INTO khxx (khmc, lwje) VALUES (?, 30)"), {QStringLiteral("甲商店")});
    m_warehouse = addWarehouse(db(), QStringLiteral("总仓"));
    m_handler = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    addGoods(db(), QStringLiteral("G"), 20, 6);
    // sj 9 is the price the first pick stages, giving zje 9 × 5 = 45.
    db().exec(QStringLiteral("UPDATE spxx SET sj = 9 WHERE id = 'G'"));
    addGoods(db(), QStringLiteral("H"), 0, 3);
    // G's stock row in 总仓: sl 20 at cbj 4, as the kc check after the save shows.
    setStockRow(db(), QStringLiteral("G"), m_warehouse, 20, 4);
}

void TestLendingSave::cleanup() { m_t.reset(); }

void TestLendingSave::pickConfirmChangeAndSave()
{
    // Picked: the goods total falls at once; the staged row is the lending's.
    ItemStaging staging(db(), Operator, DocumentKind::Lending);
    // Staging 5 lowers G's goods total from 20 to 15 before anything is committed.
    staging.stage(StagedItem::priced(QStringLiteral("G"), value(QStringLiteral("SELECT sj FROM spxx WHERE id = 'G'")), 5));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(15));
    // The staged row has kind JH at price 9, so zje is 9 × 5 = 45.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT djlx, spid, dj, sl, zje, dzl, czy FROM tempspxf")),
             QStringList{QStringLiteral("JH|G|9|5|45|1|admin")});

    // Confirmed: one pending line under the window's number, dated today.
    const QList<qint64> lines = staging.commitTo(number(1), QDate::currentDate());
    QCOMPARE(lines.size(), 1);
    // A pending line has only jhid, spid, sl, czy and rq; jh, khid, ckid and jbr stay null and
    // show through COALESCE as empty or 0.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT jhid, spid, sl, czy, rq, COALESCE(jh, ''), COALESCE(khid, 0), "
                                            "COALESCE(ckid, 0), COALESCE(jbr, 0) FROM jhgl")),
             QStringList{QStringLiteral("%1|G|5|admin|%2||0|0|0")
                             .arg(number(1), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))});
    // Committing empties the staging table.
    QCOMPARE(count(db(), QStringLiteral("tempspxf")), 0);

    // The line changed to 3: two go back to the goods total.
    PendingLine changed = PendingLines(db(), DocumentKind::Lending, Operator).lines(number(1)).first();
    changed.quantity = 3;
    PendingLines(db(), DocumentKind::Lending, Operator).change(changed);
    // Lowering the line from 5 to 3 gives 2 back: 15 + 2 = 17.
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(17));

    const QStringList untouched = tableRows(db(), UntouchedTables);
    // The callback records that save asked before writing.
    bool asked = false;
    SaveQuestions questions;
    questions.confirm = [&] {
        asked = true;
        return true;
    };
    const SaveResult result = LendingSave::save(db(), session(), lending(number(1), lines), questions);
    QVERIFY(asked);
    QCOMPARE(result.outcome, SaveResult::Saved);
    QCOMPARE(result.number, number(1));
    QCOMPARE(result.partnerId, m_customer);
    // The save fills the pending line itself: jh becomes 'j' and khid, ckid, jbr, bz and rq take
    // the entry's values, with sl still 3.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT jhid, sl, jh, khid, ckid, jbr, bz, rq FROM jhgl")),
             QStringList{QStringLiteral("%1|3|j|%2|%3|%4|样品|%5")
                             .arg(number(1))
                             .arg(m_customer)
                             .arg(m_warehouse)
                             .arg(m_handler)
                             .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))});
    // Only now does the kc row drop by the 3 lent, 20 − 3 = 17, while the goods total already read
    // 17 and stays there.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, ck, sl, cbj, xssl FROM kc")),
             QStringList{QStringLiteral("G|%1|17|4|0").arg(m_warehouse)});
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(17));
    QCOMPARE(db().scalar(QStringLiteral("SELECT nr FROM rz")).toString(),
             QStringLiteral("增加借货单%1,共1种商品").arg(number(1)));
    QCOMPARE(tableRows(db(), UntouchedTables), untouched);
    // The month's first stock change makes the warehouse's row, without
    // sales figures.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT rq, ck, sl, zje, cgsl, xssl, xsje FROM kcjs")),
             QStringList{QStringLiteral("%1|%2|17|68|0|0|0")
                             .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM")))
                             .arg(m_warehouse)});
    // The save used sequence 1, so the next JH number is 0002.
    QCOMPARE(DocumentNumbering::next(db(), NumberKind::JH, QDate::currentDate(), QStringLiteral("01")), number(2));
}

void TestLendingSave::goodsWithoutStockRowInTheWarehouse()
{
    const QList<qint64> lines = pick(number(1), QStringLiteral("H"), 2);
    // H has a total of 0 and no kc row in 总仓, so picking 2 drives the total to −2.
    QCOMPARE(goodsTotal(db(), QStringLiteral("H")), Money(-2));
    // The save is not refused for missing stock; it creates the kc row at −2 with cbj and xssl 0.
    QCOMPARE(save(lending(number(1), lines)).outcome, SaveResult::Saved);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, cbj, xssl FROM kc WHERE spid = 'H' AND ck = ?"), {m_warehouse}),
             QStringList{QStringLiteral("-2|0|0")});
    QCOMPARE(goodsTotal(db(), QStringLiteral("H")), Money(-2));
}

void TestLendingSave::dateChangeMovesThePendingLines()
{
    const QList<qint64> lines = pick(number(1), QStringLiteral("G"), 5);
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // Renumbering for yesterday gives sequence 1 under yesterday's prefix; the line's jhid moves
    // while its rq keeps today's date.
    const QString moved = OpenLines::renumber(db(), DocumentKind::Lending, session(), number(1), yesterday, lines);
    QCOMPARE(moved, number(1, yesterday));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT jhid, rq FROM jhgl")),
             QStringList{moved + u'|' + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))});

    DocumentEntry e = lending(moved, lines);
    e.date = yesterday;
    // Saved with yesterday's date, the document keeps the moved number, and today's sequence 1
    // stays unused.
    QCOMPARE(save(e).number, moved);
    // Today's sequence is still free.
    QCOMPARE(DocumentNumbering::next(db(), NumberKind::JH, QDate::currentDate(), QStringLiteral("01")), number(1));
}

void TestLendingSave::closeAnsweredNoGivesTheGoodsBack()
{
    // A saved document, then a pending one under the next number.
    const QList<qint64> saved = pick(number(1), QStringLiteral("G"), 4);
    save(lending(number(1), saved));
    const QStringList savedRows = queryRows(db(), QStringLiteral("SELECT * FROM jhgl WHERE jh = 'j'"));
    pick(number(2), QStringLiteral("G"), 5);
    pick(number(2), QStringLiteral("H"), 1);
    const QList<qint64> listed = OpenLines::ids(db(), DocumentKind::Lending, Operator, number(2));
    QCOMPARE(listed.size(), 2);
    // 20 − 4 saved − 5 pending = 11.
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(11));

    // Even a stale id of the saved document among the listed ones is left alone.
    OpenLines::discard(db(), DocumentKind::Lending, Operator, listed + saved);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(16));
    QCOMPARE(goodsTotal(db(), QStringLiteral("H")), Money(0));
    // No line with an empty jh, that is no pending line, remains.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM jhgl WHERE COALESCE(jh, '') = ''")).toInt(), 0);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT * FROM jhgl")), savedRows);
}

void TestLendingSave::savedUnderTheNextNumberWhenTheShownOneIsTaken()
{
    // Both windows of the operator show JH…0001; the other one saves first.
    const QList<qint64> mine = pick(number(1), QStringLiteral("G"), 5);
    // Both picks use the shown 0001, but each gets its own pending line; the other entry lists
    // only its H line.
    DocumentEntry other = lending(number(1), pick(number(1), QStringLiteral("H"), 1));
    other.remark = QStringLiteral("另一单");
    // The other window passes over JH…0001, where this window's line lies.
    QCOMPARE(save(other).number, number(2));
    const QStringList otherRows = queryRows(db(), QStringLiteral("SELECT * FROM jhgl WHERE jh = 'j'"));

    // Saved second, this window's document gets 0003; its line is renumbered by id, and the
    // other's rows under 0002 stay exactly as they were.
    const SaveResult result = save(lending(number(1), mine));
    QCOMPARE(result.number, number(3));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT jhid, spid, sl, bz FROM jhgl WHERE id = ?"), {mine[0]}),
             QStringList{number(3) + QStringLiteral("|G|5|样品")});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT * FROM jhgl WHERE jhid = ?"), {number(2)}), otherRows);

    // Saved lending lines under the shown number: the next save moves on.
    const QList<qint64> more = pick(number(3), QStringLiteral("G"), 1);
    // 0003 already holds saved lines, so this save takes 0004; 0003 keeps sl 5, and kc for G falls
    // 20 − 5 − 1 = 14.
    QCOMPARE(save(lending(number(3), more)).number, number(4));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl FROM jhgl WHERE jhid = ?"), {number(3)}), QStringList{"5"});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl FROM kc WHERE spid = 'G'")), QStringList{"14"});
}

void TestLendingSave::pendingLinesOfAnotherWindowStay()
{
    const QList<qint64> mine = pick(number(1), QStringLiteral("G"), 5);
    const QList<qint64> theirs = pick(number(1), QStringLiteral("H"), 1);
    const SaveResult result = save(lending(number(1), mine));
    // This window's line is saved under a number of its own; the other
    // window's line stays pending under the shown number.
    QCOMPARE(result.number, number(2));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT jhid, COALESCE(jh, ''), COALESCE(khid, 0) FROM jhgl WHERE id = ?"),
                       {theirs[0]}),
             QStringList{number(1) + QStringLiteral("||0")});
    // OpenLines::ids still lists exactly that line under 0001.
    QCOMPARE(OpenLines::ids(db(), DocumentKind::Lending, Operator, number(1)), theirs);
}

void TestLendingSave::otherKindsStagingIsNotTouched()
{
    // A sale staged by the same operator must stay out of sight and out of reach of the lending
    // staging.
    ItemStaging sale(db(), Operator, DocumentKind::Sale);
    sale.stage(StagedItem::priced(QStringLiteral("G"), Money(9), 2));
    const QStringList saleRow = queryRows(db(), QStringLiteral("SELECT * FROM tempspxf"));

    ItemStaging staging(db(), Operator, DocumentKind::Lending);
    // The lending staging takes over none of the sale's rows, and PickerGoods lists nothing for
    // the lending kind, even with the sale's owner and rows.
    QCOMPARE(staging.adoptLeftRows(), 0);
    QVERIFY(!PickerGoods::staged(db(), DocumentKind::Lending, Operator, sale.owner(), sale.rows()).next());
    staging.stage(StagedItem::priced(QStringLiteral("G"), Money(9), 1));
    // The discarded 1 is given back, so after the sale's 2 and the committed 3 the total is 20 − 2
    // − 3 = 15.
    QVERIFY(staging.discard());
    staging.stage(StagedItem::priced(QStringLiteral("G"), Money(9), 3));
    const QList<qint64> lines = staging.commitTo(number(1), QDate::currentDate());
    QCOMPARE(lines.size(), 1);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl FROM jhgl")), QStringList{QStringLiteral("G|3")});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT * FROM tempspxf")), saleRow);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(15)); // 20 − 2 (sale) − 3 (lending)
}

void TestLendingSave::discardAfterANewLoginKeepsTotalsWithStock()
{
    pick(number(1), QStringLiteral("G"), 5);
    // The login rebuilds every goods total from the stock rows less what
    // pending lendings hold.
    QCOMPARE(LoginMaintenance::run(db(), Operator), QString());
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), Money(15));
    // The discard after the rebuild must give the 5 back once only, so the total equals the kc sum
    // again and no jhgl row remains.
    OpenLines::discard(db(), DocumentKind::Lending, Operator, OpenLines::ids(db(), DocumentKind::Lending, Operator, number(1)));
    QCOMPARE(goodsTotal(db(), QStringLiteral("G")), value(QStringLiteral("SELECT sum(sl) FROM kc WHERE spid = 'G'")));
    QCOMPARE(count(db(), QStringLiteral("jhgl")), 0);
}

void TestLendingSave::refusals_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<bool>("withLines");
    QTest::addColumn<int>("remarkLength");
    QTest::addColumn<QString>("message");
    QTest::addColumn<DocumentField>("field");

    // In the order of the checks: each row breaks only the rules after the
    // ones it keeps.
    QTest::newRow("no customer") << " " << "" << "" << false << 1000 << "客户名称不能为空！" << DocumentField::Partner;
    QTest::newRow("no warehouse") << "甲商店" << " " << "" << false << 1000 << "仓库名称不能为空！"
                                  << DocumentField::Warehouse;
    QTest::newRow("no handler") << "甲商店" << "总仓" << " " << false << 1000 << "经办人名称不能为空！"
                                << DocumentField::Handler;
    QTest::newRow("part of a name") << "甲商" << "总仓" << "张三" << false << 1000 << "客户名称不正确，请重新输入！"
                                    << DocumentField::Partner;
    // A missing line is reported on the Partner field.
    QTest::newRow("no lines") << "甲商店" << "总仓" << "张三" << false << 1000 << "单据中没有业务发生不能保存！"
                              << DocumentField::Partner;
    // An empty message here is replaced in refusals by the remark field's own too-long message.
    QTest::newRow("remark longer than the column") << "甲商店" << "总仓" << "张三" << true << 1000 << ""
                                                   << DocumentField::Remark;
}

void TestLendingSave::refusals()
{
    QFETCH(QString, customer);
    QFETCH(QString, warehouse);
    QFETCH(QString, handler);
    QFETCH(bool, withLines);
    QFETCH(int, remarkLength);
    QFETCH(QString, message);
    QFETCH(DocumentField, field);

    // Only the remark row has picked lines; the other rows have none, which is why the "no lines"
    // row must keep withLines false.
    DocumentEntry e = lending(number(1), withLines ? pick(number(1), QStringLiteral("G"), 5) : QList<qint64>{});
    e.partnerName = customer;
    e.warehouseName = warehouse;
    e.handlerName = handler;
    // The remark is remarkLength copies of one character.
    e.remark = QString(remarkLength, u'备');
    if (message.isEmpty())
        message = LendingSave::remarkField().tooLongMessage();
    // Taken after the pick, so a refused save must leave the pending and stock rows as picked.
    const QStringList before = tableRows(db(), TouchedTables);
    bool asked = false;
    SaveQuestions questions;
    questions.confirm = [&] {
        asked = true;
        return true;
    };
    try {
        LendingSave::save(db(), session(), e, questions);
        QFAIL("the lending was not refused");
    } catch (const DocumentInputError &err) {
        QCOMPARE(err.message(), message);
        QCOMPARE(err.field(), field);
    }
    // Every refusal comes before the confirmation.
    QVERIFY(!asked);
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestLendingSave::declinedWritesNothing()
{
    const DocumentEntry e = lending(number(1), pick(number(1), QStringLiteral("G"), 5));
    const QStringList before = tableRows(db(), TouchedTables);
    SaveQuestions questions;
    questions.confirm = [] { return false; };
    // A No returns Declined and leaves the pending lines, stock and log as they were.
    QCOMPARE(LendingSave::save(db(), session(), e, questions).outcome, SaveResult::Declined);
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestLendingSave::failuresLeaveNothing_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("the log refused: the last statement") << "log";
    QTest::newRow("a listed line deleted by another window") << "deleted";
    QTest::newRow("a listed line saved by another window") << "saved";
    QTest::newRow("the warehouse deleted meanwhile") << "warehouse";
}

void TestLendingSave::failuresLeaveNothing()
{
    QFETCH(QString, cause);
    // Two pending lines under 0001, G 5 and H 2; each cause then breaks the save at a different
    // point.
    QList<qint64> lines = pick(number(1), QStringLiteral("G"), 5);
    lines += pick(number(1), QStringLiteral("H"), 2);
    DocumentEntry e = lending(number(1), lines);
    if (cause == QLatin1String("log")) {
        forceFailure(db(), QStringLiteral("INSERT"), QStringLiteral("rz"));
    } else if (cause == QLatin1String("deleted")) {
        // H's pending line is removed, so e lists an id that no longer exists.
        PendingLines(db(), DocumentKind::Lending, Operator).remove(lines[1]);
    } else if (cause == QLatin1String("saved")) {
        DocumentEntry other = lending(number(1), {lines[1]});
        // Saving H's line alone makes it a saved line, so e lists an id that is no longer pending.
        save(other);
    } else {
        // The warehouse row is deleted while the entry still carries its id.
        db().exec(QStringLiteral("DELETE FROM ckxx WHERE id = ?"), {m_warehouse});
    }
    // Taken after the cause, so only the failed save itself is checked for leftovers.
    const QStringList before = tableRows(db(), TouchedTables);
    try {
        save(e);
        QFAIL("the save did not fail");
    } catch (const DocumentInputError &) {
        QFAIL("an input error instead of the save's failure");
    } catch (const EngineError &err) {
        QCOMPARE(err.message(), QStringLiteral("保存失败！"));
    }
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

// Runs the tests without a GUI application; the moc include supplies the class's Q_OBJECT code.
QTEST_GUILESS_MAIN(TestLendingSave)
#include "tst_lendingsave.moc"
