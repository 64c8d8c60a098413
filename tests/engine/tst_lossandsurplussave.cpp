/*
 * Drives LossReportSave::save over a fresh TestDb holding warehouse W1, handler 张三, goods G with
 * 10 in W1 at cost 5, and goods H with no stock row. Each test takes a number, picks goods through
 * ItemStaging so they become pending lines under that number, builds a LossReport from the
 * returned line ids, and saves it with LossReportQuestions callbacks standing in for the review
 * list and the confirmation. Results are read back as "a|b|c" row strings from queryRows and
 * compared whole, and tableRows snapshots of TouchedTables before and after show whether a save
 * wrote anything.
 */
#include "engine/db/database.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/journals.h"
#include "engine/documents/numbering.h"
#include "engine/documents/pendinglines.h"
#include "engine/inventory/losslines.h"
#include "engine/inventory/lossreport.h"
#include "engine/session/session.h"
#include "dbchecks.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include "engine/report/reportdocument.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

Q_DECLARE_METATYPE(lcjxc::DocumentKind)
Q_DECLARE_METATYPE(lcjxc::DocumentField)

namespace {

// Every table a loss or surplus save may touch; comparing snapshots of all of them catches a
// partial write in any one.
const QStringList TouchedTables{QStringLiteral("bsd"), QStringLiteral("bssp"), QStringLiteral("byd"),
                                QStringLiteral("bysp"), QStringLiteral("spxx"), QStringLiteral("kc"),
                                QStringLiteral("yyfy"), QStringLiteral("rz"), QStringLiteral("kcjs")};

// Any kind other than Loss maps to the surplus tables.
QString header(DocumentKind kind) { return kind == DocumentKind::Loss ? QStringLiteral("bsd") : QStringLiteral("byd"); }
QString lineTable(DocumentKind kind) { return kind == DocumentKind::Loss ? QStringLiteral("bssp") : QStringLiteral("bysp"); }
QString numberColumn(DocumentKind kind) { return kind == DocumentKind::Loss ? QStringLiteral("bsid") : QStringLiteral("byid"); }

} // namespace

// The loss and surplus save: what each kind writes (stock row at its cost,
// priced lines, the expense or income row, log, monthly stock), the refusals
// and the declined questions that write nothing, the forced failure that
// leaves every table as it was, and two windows of one operator under one
// number.
class TestLossAndSurplusSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void savesEveryEffect_data();
    void savesEveryEffect();
    void earlierMonthSetsThatMonthsStock();
    void reviewShowsTheCostTheSaveStores();
    void refusalsAndDeclinesWriteNothing_data();
    void refusalsAndDeclinesWriteNothing();
    void failureAfterTheStockUpdateLeavesNothing();
    void costsAndAmountsKeepFourDecimals();
    void lineOfAGoodsGoneFailsTheSave();
    void otherDocumentSavedFirstUnderTheShownNumber();
    void printoutShowsEachLinesRemark_data();
    void printoutShowsEachLinesRemark();

private:
    Database &db() { return m_t->db(); }
    Session &session() { return m_t->context().session(); }
    // Picks the goods (id, quantity) as the picker does and confirms them
    // under `number`.
    QList<qint64> pick(DocumentKind kind, const QString &number, const QList<std::pair<QString, Quantity>> &lines);
    // Fills every field a save checks with valid values; tests blank single fields afterwards to
    // reach one refusal.
    LossReport report(DocumentKind kind, const QString &number, const QList<qint64> &lines, const QDate &date);
    QString number(DocumentKind kind, const QDate &date = QDate::currentDate());

    std::unique_ptr<TestDb> m_t;
    int m_warehouse = 0;
    qint64 m_staff = 0;
};

void TestLossAndSurplusSave::init()
{
    m_t = std::make_unique<TestDb>();
    m_warehouse = addWarehouse(db(), QStringLiteral("W1"));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    addGoods(db(), QStringLiteral("G"), Money(10), Money(4));
    addGoods(db(), QStringLiteral("H"), {}, Money(4));
    setStockRow(db(), QStringLiteral("G"), m_warehouse, Money(10), Money(5));
}

void TestLossAndSurplusSave::cleanup() { m_t.reset(); }

QString TestLossAndSurplusSave::number(DocumentKind kind, const QDate &date)
{
    // BS numbers loss reports and BY surplus reports; the date goes into the number, which
    // earlierMonthSetsThatMonthsStock checks.
    return DocumentNumbering::next(db(), kind == DocumentKind::Loss ? NumberKind::BS : NumberKind::BY, date,
                                   session().czyCode);
}

QList<qint64> TestLossAndSurplusSave::pick(DocumentKind kind, const QString &number,
                                           const QList<std::pair<QString, Quantity>> &lines)
{
    // Each picked item carries a goods id, a quantity and the remark 破损 but no price; the cost is
    // filled in by the save.
    ItemStaging staging(db(), session().czyName, kind);
    for (const auto &[goods, quantity] : lines) {
        StagedItem item;
        item.goodsId = goods;
        item.quantity = quantity;
        item.remark = QStringLiteral("破损");
        staging.stage(item);
    }
    // The returned ids are the pending lines the report lists.
    return staging.commitTo(number);
}

LossReport TestLossAndSurplusSave::report(DocumentKind kind, const QString &number, const QList<qint64> &lines,
                                          const QDate &date)
{
    LossReport r;
    r.kind = kind;
    r.number = number;
    r.lineIds = lines;
    r.warehouseName = QStringLiteral("W1");
    r.warehouseId = m_warehouse;
    r.handlerName = QStringLiteral("张三");
    r.handlerId = m_staff;
    r.date = date;
    r.remark = QStringLiteral("月底盘点");
    return r;
}

void TestLossAndSurplusSave::savesEveryEffect_data()
{
    QTest::addColumn<DocumentKind>("kind");
    QTest::addColumn<QStringList>("picked");     // "goods:quantity", in the order picked
    QTest::addColumn<QStringList>("stock");      // kc rows of W1 afterwards, "spid|sl|cbj"
    QTest::addColumn<QStringList>("lines");      // "dj|zje" in line order
    QTest::addColumn<QString>("expense");        // yyfy "lx|je|sc"
    QTest::addColumn<QString>("monthly");        // kcjs "sl|zje" of W1 this month

    // G: purchase price 4, 10 in W1 at cost 5. H: purchase price 4, no row.
    QTest::newRow("loss 3") << DocumentKind::Loss << QStringList{"G:3"} << QStringList{"G|7|5"}
                            << QStringList{"5|15"} << "商品报损支出|-15|费用" << "7|35";
    QTest::newRow("surplus 2") << DocumentKind::Surplus << QStringList{"G:2"} << QStringList{"G|12|5"}
                               << QStringList{"5|10"} << "商品报溢收入|10|收入" << "12|60";
    QTest::newRow("loss of a goods without a row") << DocumentKind::Loss << QStringList{"H:3"}
                                                   << QStringList{"G|10|5", "H|-3|4"} << QStringList{"4|12"}
                                                   << "商品报损支出|-12|费用" << "7|38";
    QTest::newRow("surplus of a goods without a row") << DocumentKind::Surplus << QStringList{"H:3"}
                                                      << QStringList{"G|10|5", "H|3|4"} << QStringList{"4|12"}
                                                      << "商品报溢收入|12|收入" << "13|62";
    // Two lines of G take 2 and 3 from 10, leaving 5; the expense is 10 + 15 = 25.
    QTest::newRow("two loss lines of one goods") << DocumentKind::Loss << QStringList{"G:2", "G:3"}
                                                 << QStringList{"G|5|5"} << QStringList{"5|10", "5|15"}
                                                 << "商品报损支出|-25|费用" << "5|25";
    // H 1.5 × 4 = 6 and G 0.5 × 5 = 2.5 make 8.5; the month holds 9.5 - 1.5 = 8 units worth 47.5 -
    // 6 = 41.5.
    QTest::newRow("fractional cost, two goods") << DocumentKind::Loss << QStringList{"H:1.5", "G:0.5"}
                                                << QStringList{"G|9.5|5", "H|-1.5|4"} << QStringList{"4|6", "5|2.5"}
                                                << "商品报损支出|-8.5|费用" << "8|41.5";
}

void TestLossAndSurplusSave::savesEveryEffect()
{
    QFETCH(DocumentKind, kind);
    QFETCH(QStringList, picked);
    QFETCH(QStringList, stock);
    QFETCH(QStringList, lines);
    QFETCH(QString, expense);
    QFETCH(QString, monthly);

    const QString n = number(kind);
    QList<std::pair<QString, Quantity>> items;
    for (const QString &p : picked)
        items << std::pair{p.section(u':', 0, 0), Money::of(p.section(u':', 1).toUtf8().constData())};
    const QList<qint64> ids = pick(kind, n, items);
    // Snapshot taken after picking, since picking already moves the goods totals; the save must
    // leave them as they are here.
    const QStringList totalsAfterPick = queryRows(db(), QStringLiteral("SELECT id, kc FROM spxx ORDER BY id"));

    int reviews = 0, confirmations = 0;
    LossReportQuestions questions;
    // Both callbacks count their calls and always agree, since the count is above 0 after the
    // increment.
    questions.review = [&](const LossReview &) { return ++reviews > 0; };
    questions.confirm = [&] { return ++confirmations > 0; };
    const LossReportResult result = LossReportSave::save(db(), session(), report(kind, n, ids, QDate::currentDate()), questions);
    QCOMPARE(result.outcome, LossReportResult::Saved);
    QCOMPARE(result.number, n);
    // A save that goes through asks each question exactly once.
    QCOMPARE(reviews, 1);
    QCOMPARE(confirmations, 1);

    // One header row: the date is stored as yyyy-MM-dd and the operator as admin.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, ck, %1, jbr, bz, czy FROM %2")
                                 .arg(kind == DocumentKind::Loss ? "bsrq" : "byrq", header(kind))),
             QStringList{QStringLiteral("%1|%2|%3|%4|月底盘点|admin")
                             .arg(n)
                             .arg(m_warehouse)
                             .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
                             .arg(m_staff)});
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl, cbj FROM kc WHERE ck = ? ORDER BY spid"), {m_warehouse}),
             stock);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT dj, zje FROM %1 WHERE %2 = ? ORDER BY id")
                                 .arg(lineTable(kind), numberColumn(kind)),
                       {n}),
             lines);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT lx, je, sc, rq, jbr, czy, bz FROM yyfy")),
             QStringList{expense + QStringLiteral("|%1|%2|admin|")
                                       .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
                                       .arg(m_staff)});
    // The count in the log is the number of picked lines, so two lines of one goods count as 2.
    QCOMPARE(db().scalar(QStringLiteral("SELECT nr FROM rz")).toString(),
             QStringLiteral("增加%1单%2,共%3种商品")
                 .arg(kind == DocumentKind::Loss ? "商品报损" : "商品报溢", n)
                 .arg(picked.size()));
    // The monthly row is keyed by the month of the report date and by the warehouse.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, zje FROM kcjs WHERE rq = ? AND ck = ?"),
                       {MonthlyStock::month(QDate::currentDate()), m_warehouse}),
             QStringList{monthly});
    // The goods totals moved when the goods were picked; the save leaves them.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, kc FROM spxx ORDER BY id")), totalsAfterPick);
    // The saved lines are no longer pending.
    QCOMPARE(PendingLines(db(), kind, session().czyName).count(n), 0);
    // The result total is the expense amount without its sign, e.g. 15 for "-15".
    QCOMPARE(result.total, Money::of(expense.section(u'|', 1, 1).remove(u'-').toUtf8().constData()));
}

void TestLossAndSurplusSave::earlierMonthSetsThatMonthsStock()
{
    // The first day of this month minus one day: the last day of the previous month.
    const QDate lastMonth = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addDays(-1);
    const QString n = number(DocumentKind::Loss, lastMonth);
    const QList<qint64> ids = pick(DocumentKind::Loss, n, {{QStringLiteral("G"), Money(3)}});
    // With no question callbacks the save goes ahead without asking.
    QCOMPARE(LossReportSave::save(db(), session(), report(DocumentKind::Loss, n, ids, lastMonth), {}).number, n);
    // Characters 2 to 7 of the number are the report's date as yyMMdd.
    QVERIFY(n.mid(2, 6) == lastMonth.toString(QStringLiteral("yyMMdd")));
    // Only the previous month gets a row: 10 - 3 = 7 at cost 5 is 35.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT rq, sl, zje FROM kcjs WHERE ck = ?"), {m_warehouse}),
             QStringList{MonthlyStock::month(lastMonth) + QStringLiteral("|7|35")});
    QCOMPARE(db().scalar(QStringLiteral("SELECT rq FROM yyfy")).toString(), lastMonth.toString(QStringLiteral("yyyy-MM-dd")));
}

void TestLossAndSurplusSave::reviewShowsTheCostTheSaveStores()
{
    const QString n = number(DocumentKind::Loss);
    const QList<qint64> ids = pick(DocumentKind::Loss, n, {{QStringLiteral("G"), Money(2)},
                                                           {QStringLiteral("H"), Money(3)},
                                                           {QStringLiteral("H"), Money(1)}});
    LossReview shown;
    LossReportQuestions questions;
    questions.review = [&](const LossReview &r) {
        shown = r;
        return true;
    };
    LossReport r = report(DocumentKind::Loss, n, ids, QDate::currentDate());
    // Blanks around the warehouse name; the review shows it trimmed.
    r.warehouseName = QStringLiteral(" W1 ");
    LossReportSave::save(db(), session(), r, questions);
    QCOMPARE(shown.warehouseName, QStringLiteral("W1"));
    QCOMPARE(shown.rows.size(), 3);
    for (const LossReviewRow &row : shown.rows) {
        QCOMPARE(row.goodsName, QStringLiteral("商品") + db().scalar(QStringLiteral("SELECT spid FROM bssp WHERE id = ?"),
                                                                     {row.lineId}).toString());
        QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT dj FROM bssp WHERE id = ?"), {row.lineId})),
                 row.cost);
    }
    // G 2 × 5 = 10 plus H (3 + 1) × 4 = 16 makes 26.
    QCOMPARE(shown.total, Money(26));
    // The stored expense is the reviewed total, negated.
    QCOMPARE(Money::fromVariant(db().scalar(QStringLiteral("SELECT je FROM yyfy"))), -shown.total);
}

void TestLossAndSurplusSave::refusalsAndDeclinesWriteNothing_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");    // "" for a declined question
    QTest::addColumn<DocumentField>("field");
    QTest::newRow("no warehouse") << "warehouse" << "仓库名称不能为空！" << DocumentField::Warehouse;
    QTest::newRow("no handler") << "handler" << "经办人不能为空！" << DocumentField::Handler;
    // Refusals not tied to a field, and the declined questions, report the Kind field.
    QTest::newRow("no lines") << "lines" << "单据中没有业务发生不能保存！" << DocumentField::Kind;
    QTest::newRow("remark too long") << "remark" << "备注不能超过200个字符！" << DocumentField::Remark;
    QTest::newRow("list declined") << "review" << "" << DocumentField::Kind;
    QTest::newRow("question declined") << "confirm" << "" << DocumentField::Kind;
}

void TestLossAndSurplusSave::refusalsAndDeclinesWriteNothing()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(DocumentField, field);
    const QString n = number(DocumentKind::Loss);
    LossReport r = report(DocumentKind::Loss, n, pick(DocumentKind::Loss, n, {{QStringLiteral("G"), Money(3)}}),
                          QDate::currentDate());
    // Each row changes at most one field; the review and confirm rows leave the report valid and
    // decline a question instead.
    if (change == QLatin1String("warehouse"))
        r.warehouseName = QStringLiteral("  ");
    else if (change == QLatin1String("handler"))
        r.handlerName.clear();
    else if (change == QLatin1String("lines"))
        r.lineIds.clear();
    else if (change == QLatin1String("remark"))
        r.remark = QString(201, u'长');
    int asked = 0;
    LossReportQuestions questions;
    // The comma operator counts the call, then declines only in the row named after this question.
    questions.review = [&](const LossReview &) { return ++asked, change != QLatin1String("review"); };
    questions.confirm = [&] { return ++asked, change != QLatin1String("confirm"); };
    const QStringList before = tableRows(db(), TouchedTables);
    try {
        const LossReportResult result = LossReportSave::save(db(), session(), r, questions);
        QVERIFY2(message.isEmpty(), "a refused report was saved");
        QCOMPARE(result.outcome, LossReportResult::Declined);
        // Declining the review means the confirmation is never asked, so 1; declining the
        // confirmation means both were asked.
        QCOMPARE(asked, change == QLatin1String("review") ? 1 : 2);
    } catch (const DocumentInputError &e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.field(), field);
        // Input refusals are thrown before either question is asked.
        QCOMPARE(asked, 0);
    }
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestLossAndSurplusSave::failureAfterTheStockUpdateLeavesNothing()
{
    const QString n = number(DocumentKind::Loss);
    const QList<qint64> ids = pick(DocumentKind::Loss, n, {{QStringLiteral("G"), Money(3)}, {QStringLiteral("H"), Money(2)}});
    // The expense row comes after every stock row and line has been written.
    forceFailure(db(), QStringLiteral("INSERT"), QStringLiteral("yyfy"));
    const QStringList before = tableRows(db(), TouchedTables);
    const LossReport r = report(DocumentKind::Loss, n, ids, QDate::currentDate());
    // The forced insert failure surfaces as the generic save failure message.
    QCOMPARE(engineFailure([&] { LossReportSave::save(db(), session(), r, {}); }), QStringLiteral("保存失败！"));
    QCOMPARE(tableRows(db(), TouchedTables), before);
    PendingLines pending(db(), DocumentKind::Loss, session().czyName);
    // Both picked lines are still pending under the number, so the report can be saved again.
    QCOMPARE(pending.countListed(n, ids), 2);

    // Once the cause is gone the same report saves under the same number.
    db().exec(QStringLiteral("DROP TRIGGER forced_insert_yyfy") + (db().isPostgres() ? QStringLiteral(" ON yyfy") : QString()));
    QCOMPARE(LossReportSave::save(db(), session(), r, {}).number, n);
}

void TestLossAndSurplusSave::costsAndAmountsKeepFourDecimals()
{
    // The lines' prices and amounts are written together: every value keeps
    // its four decimals exactly on both backends.
    db().exec(QStringLiteral("UPDATE kc SET cbj = 0.1234 WHERE spid = 'G'"));
    const QString n = number(DocumentKind::Loss);
    const QList<qint64> ids =
        pick(DocumentKind::Loss, n, {{QStringLiteral("G"), Money::of("3.3333")}, {QStringLiteral("H"), Money::of("0.0001")}});
    const LossReportResult result =
        LossReportSave::save(db(), session(), report(DocumentKind::Loss, n, ids, QDate::currentDate()), {});
    QCOMPARE(result.total, Money::of("0.4117"));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, dj, zje FROM bssp WHERE bsid = ? ORDER BY id"), {n}),
             (QStringList{"G|0.1234|0.4113", "H|4|0.0004"}));
    // G 10 - 3.3333 = 6.6667; H gets a new row of -0.0001 at purchase price 4.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl, cbj FROM kc ORDER BY spid")),
             (QStringList{"G|6.6667|0.1234", "H|-0.0001|4"}));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT je FROM yyfy")), QStringList{"-0.4117"});
}

void TestLossAndSurplusSave::lineOfAGoodsGoneFailsTheSave()
{
    // H has no stock row: the row the save would create needs its purchase
    // price. With the goods gone the save fails and writes nothing.
    const QString n = number(DocumentKind::Loss);
    const QList<qint64> ids = pick(DocumentKind::Loss, n, {{QStringLiteral("G"), Money(1)}, {QStringLiteral("H"), Money(2)}});
    // H is deleted after picking, so the save cannot look up the purchase price for H's new stock
    // row.
    db().exec(QStringLiteral("DELETE FROM spxx WHERE id = 'H'"));
    const QStringList before = tableRows(db(), TouchedTables);
    const LossReport r = report(DocumentKind::Loss, n, ids, QDate::currentDate());
    QCOMPARE(engineFailure([&] { LossReportSave::save(db(), session(), r, {}); }), QStringLiteral("保存失败！"));
    QCOMPARE(tableRows(db(), TouchedTables), before);
    // The failed save leaves both lines pending.
    QCOMPARE(PendingLines(db(), DocumentKind::Loss, session().czyName).countListed(n, ids), 2);
}

void TestLossAndSurplusSave::otherDocumentSavedFirstUnderTheShownNumber()
{
    // Two windows of the operator show the same number; the other one saves
    // its single line first.
    const QString n = number(DocumentKind::Loss);
    const QList<qint64> mine = pick(DocumentKind::Loss, n, {{QStringLiteral("G"), Money(3)}, {QStringLiteral("H"), Money(1)}});
    // Both picks use the same shown number n, as two windows would.
    const QList<qint64> theirs = pick(DocumentKind::Loss, n, {{QStringLiteral("G"), Money(2)}});
    const QString theirNumber =
        LossReportSave::save(db(), session(), report(DocumentKind::Loss, n, theirs, QDate::currentDate()), {}).number;
    const QString myNumber =
        LossReportSave::save(db(), session(), report(DocumentKind::Loss, n, mine, QDate::currentDate()), {}).number;
    // The first save takes n, so the second save ends up under another number.
    QVERIFY(myNumber != theirNumber);
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl FROM bssp WHERE bsid = ? ORDER BY id"), {myNumber}),
             (QStringList{"G|3", "H|1"}));
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl FROM bssp WHERE bsid = ? ORDER BY id"), {theirNumber}),
             QStringList{"G|2"});
    // Theirs is 2 × 5 = 10; mine is 3 × 5 + 1 × 4 = 19.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT je FROM yyfy ORDER BY id")), (QStringList{"-10", "-19"}));
    // G loses 2 and then 3 from 10; H gets a new row at -1.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl FROM kc ORDER BY spid")), (QStringList{"G|5", "H|-1"}));

    // A listed line saved elsewhere meanwhile fails the save, writing nothing.
    const QStringList before = tableRows(db(), TouchedTables);
    // Saving my lines again lists lines already saved, so the save fails.
    QCOMPARE(engineFailure([&] {
                 LossReportSave::save(db(), session(), report(DocumentKind::Loss, n, mine, QDate::currentDate()), {});
             }),
             QStringLiteral("保存失败！"));
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestLossAndSurplusSave::printoutShowsEachLinesRemark_data()
{
    QTest::addColumn<DocumentKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("loss") << DocumentKind::Loss << "商 品 报 损 单";
    QTest::newRow("surplus") << DocumentKind::Surplus << "商 品 报 溢 单";
}

void TestLossAndSurplusSave::printoutShowsEachLinesRemark()
{
    QFETCH(DocumentKind, kind);
    QFETCH(QString, title);
    const QString n = number(kind);
    const QList<qint64> ids = pick(kind, n, {{QStringLiteral("G"), Money(3)}});
    // Replaces the picked remark 破损 on the one line, so the printout must show the line's own
    // remark.
    db().exec(QStringLiteral("UPDATE %1 SET bz = ? WHERE id = ?").arg(lineTable(kind)), {QStringLiteral("压坏一箱"), ids[0]});
    LossPrintout p;
    p.kind = kind;
    p.number = n;
    p.warehouseName = QStringLiteral("W1");
    // A fixed date text; the printout shows the text given rather than working out a date.
    p.dateText = QStringLiteral("2026-12-14");
    p.handlerName = QStringLiteral("张三");
    p.operatorName = session().czyName;
    p.lineIds = ids;
    // Fills the folder with the templates the printout build reads.
    m_t->context().folder().prepare(); // the shipped templates
    const QString text = LossPrint::build(db(), m_t->context().folder(), p).render()->body().toPlainText();
    // Each header value, the goods name and the line remark must appear somewhere in the rendered
    // text.
    for (const QString &shown : {title, n, QStringLiteral("W1"), QStringLiteral("张三"), QStringLiteral("商品G"),
                                 QStringLiteral("压坏一箱")})
        QVERIFY2(text.contains(shown), qPrintable(shown));
}

// The printout lays out text, which needs fonts and so a GUI application.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestLossAndSurplusSave test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_lossandsurplussave.moc"
