/*
 * Tests SplitBundleSave for both kinds, split and bundle, against a fresh TestDb holding two
 * warehouses, one handler and goods A, B01 and L1 to L3, each with a goods total of 100. A test
 * seeds stock rows with setStockRow, then stages lines through ItemStaging under the number init
 * took for the kind (pick). It then builds a SplitBundleDocument with document() and calls
 * SplitBundleSave::save with a SplitBundleQuestions whose callbacks record or answer the review,
 * cost and confirmation questions. Results are read back with rowText and queryRows. A snapshot of
 * TouchedTables taken before and after the save shows that refusals, declined questions and
 * failures change none of those tables. figures turns compact text such as "A 10@6; L1 5@4" into
 * rows for the data tables.
 */
#include "dbchecks.h"
#include "engine/db/database.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/inventory/splitbundlesave.h"
#include "engine/stock/stockrows.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// These declarations let QTest::addColumn and QFETCH carry the two enums in data tables.
Q_DECLARE_METATYPE(lcjxc::SplitBundleKind)
Q_DECLARE_METATYPE(lcjxc::SplitBundleField)

namespace {

// The tables whose full contents are compared before and after a save that must write nothing.
const QStringList TouchedTables{QStringLiteral("cfd"), QStringLiteral("cfsp"), QStringLiteral("kbd"),
                                QStringLiteral("kbsp"), QStringLiteral("spxx"), QStringLiteral("kc"),
                                QStringLiteral("rz"), QStringLiteral("kcjs")};

// Each helper maps Split to its own table, column or number kind, and any other kind to the bundle
// one.
QString header(SplitBundleKind kind) { return kind == SplitBundleKind::Split ? QStringLiteral("cfd") : QStringLiteral("kbd"); }
QString lineTable(SplitBundleKind kind) { return kind == SplitBundleKind::Split ? QStringLiteral("cfsp") : QStringLiteral("kbsp"); }
QString numberColumn(SplitBundleKind kind) { return kind == SplitBundleKind::Split ? QStringLiteral("cfid") : QStringLiteral("kbid"); }
NumberKind numberKind(SplitBundleKind kind) { return kind == SplitBundleKind::Split ? NumberKind::CF : NumberKind::KB; }

// "A 10@6; L1 5@4": goods with quantity and cost (or price).
struct Figure
{
    // The goods id as written in the text, untrimmed of nothing but the surrounding blanks the
    // pattern skips.
    QString goods;
    Money quantity;
    // The cost when the figure describes a stock row, and the line price when it describes a
    // staged line.
    Money price;
};

// Splits the text on ';', skipping empty parts, so "" gives an empty list (used for a warehouse
// with no rows). Each part must read "goods quantity@price"; the quantity may be negative, the
// price may not, and any other shape stops the test run through qFatal. Example: "A -9@30" gives
// goods A, quantity -9, price 30.
QList<Figure> figures(const QString &text)
{
    QList<Figure> out;
    // Static, so the pattern is compiled once for all calls.
    static const QRegularExpression item(QStringLiteral("^\\s*(\\S+)\\s+(-?[0-9.]+)@([0-9.]+)\\s*$"));
    for (const QString &part : text.split(u';', Qt::SkipEmptyParts)) {
        const auto m = item.match(part);
        if (!m.hasMatch())
            qFatal("bad figure %s", qPrintable(part));
        out << Figure{m.captured(1), Money::of(m.captured(2).toUtf8().constData()),
                      Money::of(m.captured(3).toUtf8().constData())};
    }
    return out;
}

} // namespace

// The split and bundle saves: the stock rows each leaves with their new
// costs, the effects beside them (header, main goods total, log, monthly
// statistics), the refusals in their order, the questions that break the
// save off, the failures that must leave nothing, and a second window of the
// same operator whose lines lie under the same number.
class TestSplitBundleSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void stockRowsAfterSave_data();
    void stockRowsAfterSave();
    void savesEveryEffect_data();
    void savesEveryEffect();
    void refusals_data();
    void refusals();
    void declinedWritesNothing_data();
    void declinedWritesNothing();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void reviewReadsTheDocumentsWarehouse();
    void otherWindowSavedFirst_data();
    void otherWindowSavedFirst();
    void lineGoneFailsTheSave();

private:
    Database &db() { return m_t->db(); }
    Session &session() { return m_t->context().session(); }
    // Indexes m_numbers by the enum's value, which relies on the two kinds converting to 0 and 1.
    QString number(SplitBundleKind kind) const { return m_numbers[int(kind)]; }
    // Stages lines under the kind's number from init unless under names another number, and
    // returns the new line ids in staging order.
    QList<qint64> pick(SplitBundleKind kind, const QList<Figure> &lines, const QString &under = {});
    // Builds a document that passes every input check, so each refusal row breaks only the fields
    // it changes.
    SplitBundleDocument document(SplitBundleKind kind, const QString &goods, Money quantity, const QList<qint64> &lines);
    Money money(const QString &sql, const QVariantList &params = {})
    {
        return Money::fromVariant(db().scalar(sql, params));
    }
    // Describes the goods' stock row in a warehouse as "goods quantity@cost", or "goods none" when
    // there is none.
    QString rowText(const QString &goods, int warehouse);

    std::unique_ptr<TestDb> m_t;
    // The id of the warehouse named 一号仓, which every document uses.
    int m_warehouse = 0;
    // A second warehouse whose rows a save of a 一号仓 document must leave as they were.
    int m_other = 0;
    qint64 m_staff = 0;
    // One number per kind, taken in init and shared by the staged lines and the document.
    QString m_numbers[2];
};

void TestSplitBundleSave::init()
{
    m_t = std::make_unique<TestDb>();
    // addWarehouse returns the new warehouse id.
    m_warehouse = addWarehouse(db(), QStringLiteral("一号仓"));
    m_other = addWarehouse(db(), QStringLiteral("二号仓"));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    // Each goods starts with a goods total of 100, which savesEveryEffect's expected totals count
    // from.
    for (const char *id : {"A", "B01", "L1", "L2", "L3"})
        addGoods(db(), QString::fromLatin1(id), Money(100));
    // Takes one number per kind for today's date and the session's czyCode before any line is
    // staged.
    for (SplitBundleKind kind : {SplitBundleKind::Split, SplitBundleKind::Bundle})
        m_numbers[int(kind)] = DocumentNumbering::next(db(), numberKind(kind), QDate::currentDate(), session().czyCode);
}

void TestSplitBundleSave::cleanup() { m_t.reset(); }

QList<qint64> TestSplitBundleSave::pick(SplitBundleKind kind, const QList<Figure> &lines, const QString &under)
{
    // Stages each figure as a priced line of the kind's line kind for the session's operator, then
    // commits the staged lines under the chosen number.
    ItemStaging staging(db(), session().czyName, SplitBundleSave::texts(kind).lineKind);
    for (const Figure &f : lines)
        staging.stage(StagedItem::priced(f.goods, f.price, f.quantity));
    return staging.commitTo(under.isEmpty() ? number(kind) : under);
}

SplitBundleDocument TestSplitBundleSave::document(SplitBundleKind kind, const QString &goods, Money quantity,
                                                  const QList<qint64> &lines)
{
    // Every field is set, and the warehouse name matches the warehouse m_warehouse refers to.
    SplitBundleDocument d;
    d.kind = kind;
    d.number = number(kind);
    d.lineIds = lines;
    d.warehouseName = QStringLiteral("一号仓");
    d.warehouseId = m_warehouse;
    d.date = QDate::currentDate();
    d.goodsId = goods;
    d.quantity = quantity;
    d.handlerName = QStringLiteral("张三");
    d.handlerId = m_staff;
    d.remark = QStringLiteral("整箱拆零");
    return d;
}

QString TestSplitBundleSave::rowText(const QString &goods, int warehouse)
{
    // Quantity and cost go through toPlain, the same form in which the expected figures are
    // written.
    const std::optional<StockRow> row = StockRows(db()).find(goods, warehouse);
    return row ? QStringLiteral("%1 %2@%3").arg(goods, row->quantity.toPlain(), row->cost.toPlain()) : goods + QStringLiteral(" none");
}

void TestSplitBundleSave::stockRowsAfterSave_data()
{
    QTest::addColumn<SplitBundleKind>("kind");
    QTest::addColumn<QString>("goods");      // the main goods as typed
    QTest::addColumn<QString>("rowsBefore"); // stock rows of the warehouse
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("lines");      // goods quantity@price
    QTest::addColumn<QString>("askedTotal"); // the cost question's total; "" when not asked
    QTest::addColumn<QString>("rowsAfter");

    const auto split = SplitBundleKind::Split;
    const auto bundle = SplitBundleKind::Bundle;
    QTest::newRow("split: main row 10 @ 6, split 2, lines worth 12")
        << split << "A" << "A 10@6" << "2" << "L1 2@6" << "" << "A 8@6; L1 2@6";
    // Worked: A holds 10 at 6, worth 60, and the split of 2 is worth 2 × 6 = 12 while the lines
    // are worth 2 × 8 = 16, so the cost question is asked with 12. The remaining 8 of A carry 60 −
    // 16 = 44, which gives 5.5 each.
    QTest::newRow("split: main row 10 @ 6, split 2, lines worth 16")
        << split << "A" << "A 10@6" << "2" << "L1 2@8" << "12" << "A 8@5.5; L1 2@8";
    // A row brought down to 0 is left with cost 0.
    QTest::newRow("split: main row 2 @ 6, split 2")
        << split << "A" << "A 2@6" << "2" << "L1 2@6" << "" << "A 0@0; L1 2@6";
    // With no row for A the asked total is 0, and A goes to −3 carrying −10, the lines' value,
    // which gives a cost of 3.3333.
    QTest::newRow("split: no main row, split 3, lines worth 10")
        << split << "A" << "" << "3" << "L1 2@5" << "0" << "A -3@3.3333; L1 2@5";
    // L1's row grows to 10 carrying 5 × 4 + 5 × 6 = 50, which gives a cost of 5; the lines are
    // worth the 10 × 3 = 30 being split, so nothing is asked.
    QTest::newRow("split: line goods row 5 @ 4, line 5 @ 6 (30)")
        << split << "A" << "A 20@3; L1 5@4" << "10" << "L1 5@6" << "" << "A 10@3; L1 10@5";
    QTest::newRow("split: line goods without a row, line 4 @ 2.5")
        << split << "A" << "A 20@1" << "10" << "L1 4@2.5" << "" << "A 10@1; L1 4@2.5";
    QTest::newRow("split: line of 0 for a goods whose row holds 0")
        << split << "A" << "A 10@6; L1 0@3" << "2" << "L1 0@5; L2 2@6" << "" << "A 8@6; L1 0@0; L2 2@6";
    QTest::newRow("split: main goods typed with blanks")
        << split << " B01 " << "B01 10@4" << "2" << "L1 2@4" << "" << "B01 8@4; L1 2@4";
    // Worked: L1 reaches 2 + 2 + 1 = 5 carrying 8 + 12 + 3 = 23, which gives 4.6. A pays out the
    // lines' 15 against its split total of 12, which leaves 60 − 15 = 45 over 8, a cost of 5.625.
    QTest::newRow("split: a goods on two lines, the second reads the first's row")
        << split << "A" << "A 10@6; L1 2@4" << "2" << "L1 2@6; L1 1@3" << "12" << "A 8@5.625; L1 5@4.6";
    // With the row negative, A's cost becomes the lines' cost of 10 rather than an average, as the
    // row's tag says.
    QTest::newRow("split: main row -9 @ 30, split 1 into lines worth 10, takes their 10")
        << split << "A" << "A -9@30" << "1" << "L1 1@10" << "30" << "A -10@10; L1 1@10";
    QTest::newRow("split: line goods row -9 @ 30, line 10 @ 10 takes its 10")
        << split << "A" << "A 20@10; L1 -9@30" << "10" << "L1 10@10" << "" << "A 10@10; L1 1@10";
    // Worked: A's 4 at 10 (worth 40) take in 2 bundles worth the components' 30, which gives 70
    // over 6, a cost of 11.6667. The asked total is 2 × 10 = 20, and L1's row emptied to 0 reads
    // 0@0.
    QTest::newRow("bundle: main row 4 @ 10, bundle 2, components worth 30")
        << bundle << "A" << "A 4@10; L1 10@3" << "2" << "L1 10@3" << "20" << "A 6@11.6667; L1 0@0";
    QTest::newRow("bundle: no main row, bundle 4, components worth 10")
        << bundle << "A" << "L1 10@2.5" << "4" << "L1 4@2.5" << "0" << "A 4@2.5; L1 6@2.5";
    QTest::newRow("bundle: component row 10 @ 3, line 4 @ 3")
        << bundle << "A" << "A 2@6; L1 10@3" << "2" << "L1 4@3" << "" << "A 4@6; L1 6@3";
    QTest::newRow("bundle: component row 4 @ 3, line 4")
        << bundle << "A" << "A 2@6; L1 4@3" << "2" << "L1 4@3" << "" << "A 4@6; L1 0@0";
    QTest::newRow("bundle: main row -9 @ 30, bundle 10 of components worth 100, takes their 10")
        << bundle << "A" << "A -9@30; L1 20@10" << "10" << "L1 10@10" << "300" << "A 1@10; L1 10@10";
    QTest::newRow("bundle: component row -9 @ 30, line 1 @ 10 takes its 10")
        << bundle << "A" << "A 2@6; L1 -9@30" << "1" << "L1 1@10" << "6" << "A 3@7.3333; L1 -10@10";
    // The "removed" tag makes the test delete L1's row after picking, so the save leaves L1 at −2
    // at the line's price of 3.
    QTest::newRow("bundle: component row removed after it was picked, line 2 @ 3")
        << bundle << "A" << "A 1@6; L1 2@3" << "1" << "L1 2@3" << "" << "A 2@6; L1 -2@3";
}

void TestSplitBundleSave::stockRowsAfterSave()
{
    QFETCH(SplitBundleKind, kind);
    QFETCH(QString, goods);
    QFETCH(QString, rowsBefore);
    QFETCH(QString, quantity);
    QFETCH(QString, lines);
    QFETCH(QString, askedTotal);
    QFETCH(QString, rowsAfter);

    // Every figure is set as a stock row of the document's warehouse.
    for (const Figure &f : figures(rowsBefore))
        setStockRow(db(), f.goods, m_warehouse, f.quantity, f.price);
    const QList<qint64> ids = pick(kind, figures(lines));
    // Only the row whose tag contains "removed" deletes L1's stock after the lines are staged.
    if (QByteArray(QTest::currentDataTag()).contains("removed"))
        db().exec(QStringLiteral("DELETE FROM kc WHERE spid = 'L1'"));
    // The other warehouse's rows never change.
    setStockRow(db(), QStringLiteral("L1"), m_other, Money(7), Money(9));
    // Money::of reads the quantity text from UTF-8 bytes.
    const SplitBundleDocument d = document(kind, goods, Money::of(quantity.toUtf8().constData()), ids);

    QString asked;
    SplitBundleQuestions questions;
    // Records the asked total and accepts. When the question is never asked, asked stays "", which
    // the data rows write for no question. review and confirm are left unset here, and the save
    // must still end as Saved.
    questions.costDifference = [&](const SplitBundleReview &r) {
        asked = r.total.toPlain();
        return true;
    };
    const SplitBundleSaveResult result = SplitBundleSave::save(db(), session(), d, questions);
    QCOMPARE(result.outcome, SplitBundleSaveResult::Saved);
    QCOMPARE(result.number, number(kind));
    QCOMPARE(asked, askedTotal);

    // The expected rows go through figures and toPlain too, so both sides are written the same
    // way; only goods named in rowsAfter are checked.
    QStringList after;
    for (const Figure &f : figures(rowsAfter))
        after << QStringLiteral("%1 %2@%3").arg(f.goods, f.quantity.toPlain(), f.price.toPlain());
    QStringList actual;
    for (const Figure &f : figures(rowsAfter))
        actual << rowText(f.goods, m_warehouse);
    QCOMPARE(actual, after);
    // The row set in the other warehouse after picking must come through the save unchanged.
    QCOMPARE(rowText(QStringLiteral("L1"), m_other), QStringLiteral("L1 7@9"));

    // The header names the main goods by its trimmed id at its cost before.
    const QString main = goods.trimmed();
    // The main goods' cost in rowsBefore, or "0" when it had no row (the "no main row" cases).
    const QStringList before = [&] {
        for (const Figure &f : figures(rowsBefore))
            if (f.goods == main)
                return QStringList{f.price.toPlain()};
        return QStringList{QStringLiteral("0")};
    }();
    // The header table must hold exactly one row, naming the trimmed goods id.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, cbj FROM %1").arg(header(kind))),
             QStringList{main + u'|' + before.first()});
}

void TestSplitBundleSave::savesEveryEffect_data()
{
    QTest::addColumn<SplitBundleKind>("kind");
    QTest::addColumn<QString>("mainTotal");
    QTest::addColumn<QString>("lineTotals");
    QTest::addColumn<QString>("log");

    // Goods totals start at 100; the lines moved theirs when picked.
    QTest::newRow("split") << SplitBundleKind::Split << "97" << "102|101" << "增加拆分单%1,共2种商品";
    QTest::newRow("bundle") << SplitBundleKind::Bundle << "103" << "98|99" << "增加捆绑单%1,共2种商品";
}

void TestSplitBundleSave::savesEveryEffect()
{
    QFETCH(SplitBundleKind, kind);
    QFETCH(QString, mainTotal);
    QFETCH(QString, lineTotals);
    QFETCH(QString, log);

    // L3 is not in the document, but its row in this warehouse feeds the warehouse totals checked
    // against kcjs at the end.
    setStockRow(db(), QStringLiteral("A"), m_warehouse, Money(10), Money(6));
    setStockRow(db(), QStringLiteral("L3"), m_warehouse, Money(4), Money::of("2.5"));
    setStockRow(db(), QStringLiteral("L3"), m_other, Money(5), Money(2));
    const QList<qint64> ids = pick(kind, figures(QStringLiteral("L1 2@6; L2 1@6")));
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
    // A month's row already there gets the change the save made.
    db().exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje) VALUES (?, ?, 14, 70)"), {month, m_warehouse});
    const QString n = number(kind);

    SplitBundleDocument d = document(kind, QStringLiteral("A"), Money(3), ids);
    d.date = QDate::currentDate();
    // Empty questions: a save with no callbacks set must still end as Saved.
    const SplitBundleSaveResult result = SplitBundleSave::save(db(), session(), d, {});
    QCOMPARE(result.outcome, SplitBundleSaveResult::Saved);
    QCOMPARE(result.number, n);

    const QString day = d.date.toString(QStringLiteral("yyyy-MM-dd"));
    // The single header row, columns joined by '|': 6 is A's cost before the save and 3 the
    // quantity.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, ck, %1, spid, cbj, sl, jbr, bz, czy FROM %2")
                                 .arg(kind == SplitBundleKind::Split ? QStringLiteral("cfrq") : QStringLiteral("kbrq"),
                                      header(kind))),
             QStringList{QStringLiteral("%1|%2|%3|A|6|3|%4|整箱拆零|admin").arg(n).arg(m_warehouse).arg(day).arg(m_staff)});
    QCOMPARE(goodsTotal(db(), QStringLiteral("A")).toPlain(), mainTotal);
    QCOMPARE(goodsTotal(db(), QStringLiteral("L1")).toPlain() + u'|' + goodsTotal(db(), QStringLiteral("L2")).toPlain(),
             lineTotals);
    // The lines stay as they were, now under a saved header.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT spid, sl, dj, zje FROM %1 WHERE %2 = ? ORDER BY id")
                                 .arg(lineTable(kind), numberColumn(kind)),
                       {n}),
             (QStringList{QStringLiteral("L1|2|6|12"), QStringLiteral("L2|1|6|6")}));
    // Exactly one log row, for the operator admin.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT czy, nr FROM rz")), QStringList{QStringLiteral("admin|") + log.arg(n)});
    // The month's row holds the warehouse's totals again.
    const WarehouseStock totals = StockRows(db()).warehouseTotals(m_warehouse);
    // The existing row of 14 and 70 must now hold the warehouse's totals computed from its stock
    // rows, and no second row for the month may be added.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT sl, zje FROM kcjs WHERE rq = ? AND ck = ?"), {month, m_warehouse}),
             QStringList{QStringLiteral("%1|%2").arg(totals.quantity.toPlain(), totals.value.toPlain())});
    QCOMPARE(count(db(), QStringLiteral("kcjs")), 1);
}

void TestSplitBundleSave::refusals_data()
{
    QTest::addColumn<SplitBundleKind>("kind");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::addColumn<SplitBundleField>("field");
    QTest::addColumn<QString>("title");

    const QString info = QStringLiteral("系统信息");
    const auto split = SplitBundleKind::Split;
    const auto bundle = SplitBundleKind::Bundle;
    // Each row breaks one more field than the next, so the order shows.
    QTest::newRow("split: no goods") << split << "goods,warehouse,handler,quantity,lines"
                                     << "被拆分商品编号不能为空！" << SplitBundleField::Goods << info;
    // Rows that also list "unknown" or "remark" show which checks come later, for example a
    // quantity of 0 is reported before an unknown goods id, and missing lines before a long
    // remark.
    QTest::newRow("split: no warehouse") << split << "warehouse,handler,quantity,lines" << "仓库名称不能为空！"
                                         << SplitBundleField::Warehouse << info;
    QTest::newRow("split: no handler") << split << "handler,quantity,lines" << "经办人名称不能为空！"
                                       << SplitBundleField::Handler << info;
    QTest::newRow("split: quantity 0") << split << "quantity,unknown,lines" << "被拆分的数量不能为零！"
                                       << SplitBundleField::Quantity << info;
    // An unknown id is reported under a different title from the empty-field refusals.
    QTest::newRow("split: unknown goods") << split << "unknown,lines" << "输入的被拆分商品编号不正确,请核对!"
                                          << SplitBundleField::Goods << "系统提示";
    // Missing lines are reported against the goods field.
    QTest::newRow("split: no lines") << split << "lines,remark" << "单据中没有业务发生不能保存！"
                                     << SplitBundleField::Goods << info;
    QTest::newRow("split: remark too long") << split << "remark" << "备注不能超过200个字符！"
                                            << SplitBundleField::Remark << info;
    // For a bundle, a missing goods id is reported before a missing warehouse.
    QTest::newRow("bundle: no goods") << bundle << "goods,warehouse" << "捆绑成的商品编号不能为空！"
                                      << SplitBundleField::Goods << info;
    QTest::newRow("bundle: quantity 0") << bundle << "quantity,unknown" << "捆绑成的数量不能为零！"
                                        << SplitBundleField::Quantity << info;
    QTest::newRow("bundle: unknown goods") << bundle << "unknown,lines" << "输入的捆绑成的商品编号不正确,请核对!"
                                           << SplitBundleField::Goods << "系统提示";
    QTest::newRow("bundle: no lines") << bundle << "lines" << "单据中没有业务发生不能保存！"
                                      << SplitBundleField::Goods << info;
}

void TestSplitBundleSave::refusals()
{
    QFETCH(SplitBundleKind, kind);
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(SplitBundleField, field);
    QFETCH(QString, title);

    // A valid document with one picked line; the listed changes then break its fields. Blank ids
    // and names count as empty.
    SplitBundleDocument d = document(kind, QStringLiteral("A"), Money(1), pick(kind, figures(QStringLiteral("L1 1@6"))));
    const QStringList changes = change.split(u',');
    if (changes.contains(QStringLiteral("goods")))
        d.goodsId = QStringLiteral("  ");
    if (changes.contains(QStringLiteral("unknown")))
        d.goodsId = QStringLiteral("NOPE");
    if (changes.contains(QStringLiteral("warehouse")))
        d.warehouseName = QStringLiteral(" ");
    if (changes.contains(QStringLiteral("handler")))
        d.handlerName.clear();
    if (changes.contains(QStringLiteral("quantity")))
        d.quantity = Money();
    if (changes.contains(QStringLiteral("lines")))
        d.lineIds.clear();
    if (changes.contains(QStringLiteral("remark")))
        d.remark = QString(201, u'备');
    const QStringList before = tableRows(db(), TouchedTables);
    bool asked = false;
    SplitBundleQuestions questions;
    // The assignment returns true. The review must never run, since the refusals come before it.
    questions.review = [&](const SplitBundleReview &) { return asked = true; };
    try {
        SplitBundleSave::save(db(), session(), d, questions);
        QFAIL("the save was not refused");
    } catch (const SplitBundleInputError &e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.field(), field);
        QCOMPARE(e.title(), title);
    }
    QVERIFY(!asked);
    // A refusal changes none of the tables in TouchedTables.
    QCOMPARE(tableRows(db(), TouchedTables), before);
}

void TestSplitBundleSave::declinedWritesNothing_data()
{
    QTest::addColumn<SplitBundleKind>("kind");
    // Each kind declines at one of three points, and the questions asked up to that point must
    // appear in order.
    QTest::addColumn<int>("declinedAt"); // 1 review, 2 cost question, 3 confirmation
    QTest::addColumn<QString>("asked");

    for (SplitBundleKind kind : {SplitBundleKind::Split, SplitBundleKind::Bundle}) {
        const char *k = kind == SplitBundleKind::Split ? "split" : "bundle";
        // addRow formats the tag with the kind's name.
        QTest::addRow("%s: confirmation list left", k) << kind << 1 << "review";
        QTest::addRow("%s: cost question answered No", k) << kind << 2 << "review,cost";
        QTest::addRow("%s: confirmation answered No", k) << kind << 3 << "review,cost,confirm";
    }
}

void TestSplitBundleSave::declinedWritesNothing()
{
    QFETCH(SplitBundleKind, kind);
    QFETCH(int, declinedAt);
    QFETCH(QString, asked);

    setStockRow(db(), QStringLiteral("A"), m_warehouse, Money(10), Money(6));
    // Lines worth 16 against a total of 12: the cost question is asked.
    const SplitBundleDocument d = document(kind, QStringLiteral("A"), Money(2), pick(kind, figures(QStringLiteral("L1 2@8"))));
    const QStringList before = tableRows(db(), TouchedTables);
    QStringList questionsAsked;
    SplitBundleQuestions questions;
    // Each callback records its name and answers No only at its chosen step, so the recorded list
    // shows the order of the questions and that none is asked after a No.
    questions.review = [&](const SplitBundleReview &) {
        questionsAsked << QStringLiteral("review");
        return declinedAt != 1;
    };
    questions.costDifference = [&](const SplitBundleReview &r) {
        questionsAsked << QStringLiteral("cost");
        return declinedAt != 2;
    };
    questions.confirm = [&] {
        questionsAsked << QStringLiteral("confirm");
        return declinedAt != 3;
    };
    const SplitBundleSaveResult result = SplitBundleSave::save(db(), session(), d, questions);
    // A No ends the save with the Declined outcome, without an exception, and writes nothing.
    QCOMPARE(result.outcome, SplitBundleSaveResult::Declined);
    QCOMPARE(questionsAsked.join(u','), asked);
    QCOMPARE(tableRows(db(), TouchedTables), before);

    // Still pending: the same document saves afterwards.
    QCOMPARE(SplitBundleSave::save(db(), session(), d, {}).outcome, SplitBundleSaveResult::Saved);
}

void TestSplitBundleSave::failureLeavesNothing_data()
{
    QTest::addColumn<SplitBundleKind>("kind");
    QTest::newRow("split") << SplitBundleKind::Split;
    QTest::newRow("bundle") << SplitBundleKind::Bundle;
}

void TestSplitBundleSave::failureLeavesNothing()
{
    QFETCH(SplitBundleKind, kind);
    setStockRow(db(), QStringLiteral("A"), m_warehouse, Money(10), Money(6));
    setStockRow(db(), QStringLiteral("L1"), m_warehouse, Money(10), Money(6));
    const SplitBundleDocument d =
        document(kind, QStringLiteral("A"), Money(2), pick(kind, figures(QStringLiteral("L1 1@6; L2 1@6"))));
    // The main goods' total is moved right after its stock row: the database
    // refuses it.
    forceFailure(db(), QStringLiteral("UPDATE"), QStringLiteral("spxx"));
    const QStringList before = tableRows(db(), TouchedTables);
    try {
        SplitBundleSave::save(db(), session(), d, {});
        QFAIL("the save did not fail");
    } catch (const SplitBundleInputError &) {
        QFAIL("an input error instead of the save's failure");
    } catch (const EngineError &e) {
        QCOMPARE(e.message(), QStringLiteral("保存失败！"));
        // The detail must carry the database's own text from the forced failure.
        QVERIFY2(e.detail().contains(QStringLiteral("forced failure")), qPrintable(e.detail()));
    }
    // Nothing from the failed save may be left in TouchedTables.
    QCOMPARE(tableRows(db(), TouchedTables), before);

    // Removes the trigger forceFailure created; PostgreSQL needs ON with the table name in DROP
    // TRIGGER, SQLite does not. The same document then saves under its own number, so the failure
    // did not use up the number or the lines.
    db().exec(QStringLiteral("DROP TRIGGER forced_update_spxx") + (db().isPostgres() ? QStringLiteral(" ON spxx") : QString()));
    QCOMPARE(SplitBundleSave::save(db(), session(), d, {}).number, number(kind));
}

void TestSplitBundleSave::reviewReadsTheDocumentsWarehouse()
{
    // The lines' goods have stock in both warehouses; the list shows the
    // document's warehouse, in the order the tab lists the lines.
    setStockRow(db(), QStringLiteral("A"), m_warehouse, Money(10), Money(6));
    setStockRow(db(), QStringLiteral("A"), m_other, Money(50), Money(1));
    setStockRow(db(), QStringLiteral("L2"), m_warehouse, Money(3), Money(6));
    setStockRow(db(), QStringLiteral("L2"), m_other, Money(40), Money(6));
    setStockRow(db(), QStringLiteral("L1"), m_other, Money(30), Money(6));
    for (SplitBundleKind kind : {SplitBundleKind::Split, SplitBundleKind::Bundle}) {
        const SplitBundleDocument d =
            document(kind, QStringLiteral(" A "), Money(2), pick(kind, figures(QStringLiteral("L2 2@6; L1 1@6"))));
        // Worked for a split of 2: A reads 10 − 2 = 8 in 一号仓, ignoring its 50 in the other
        // warehouse. L2 reads 3 + 2 = 5, and L1, which has no row here, reads 0 + 1 = 1. A bundle
        // turns the signs around: A 12, L2 1, L1 −1.
        const SplitBundleReview r = SplitBundleSave::review(db(), session(), d);
        QCOMPARE(r.warehouseName, QStringLiteral("一号仓"));
        const auto text = [](const SplitBundleReview::Row &row) {
            return QStringLiteral("%1|%2|%3|%4").arg(row.name, row.before.toPlain(), row.change.toPlain(), row.after.toPlain());
        };
        QStringList lines;
        for (const SplitBundleReview::Row &row : r.lines)
            lines << text(row);
        if (kind == SplitBundleKind::Split) {
            QCOMPARE(text(r.goods), QStringLiteral("商品A|10|2|8"));
            QCOMPARE(lines, (QStringList{QStringLiteral("商品L2|3|2|5"), QStringLiteral("商品L1|0|1|1")}));
        } else {
            QCOMPARE(text(r.goods), QStringLiteral("商品A|10|2|12"));
            QCOMPARE(lines, (QStringList{QStringLiteral("商品L2|3|2|1"), QStringLiteral("商品L1|0|1|-1")}));
        }
        // The total is 2 × 6 at A's cost in 一号仓, not the 1 it costs in the other warehouse; the
        // lines total 2 × 6 + 1 × 6 = 18.
        QCOMPARE(r.total, Money(12));
        QCOMPARE(r.linesTotal, Money(18));
    }
}

void TestSplitBundleSave::otherWindowSavedFirst_data()
{
    // Reuses the one row per kind from failureLeavesNothing.
    failureLeavesNothing_data();
}

void TestSplitBundleSave::otherWindowSavedFirst()
{
    QFETCH(SplitBundleKind, kind);
    // Both pick calls stage lines under the kind's same number from init.
    const QList<qint64> mine = pick(kind, figures(QStringLiteral("L1 2@6; L2 1@3")));
    // Another window of the same operator holds one line under the shown
    // number too, and saves first.
    const QList<qint64> theirs = pick(kind, figures(QStringLiteral("L3 1@1")));
    const QString prefix = DocumentNumbering::prefix(numberKind(kind), QDate::currentDate(), session().czyCode);
    const SplitBundleSaveResult other =
        SplitBundleSave::save(db(), session(), document(kind, QStringLiteral("B01"), Money(1), theirs), {});
    QCOMPARE(other.outcome, SplitBundleSaveResult::Saved);

    const SplitBundleSaveResult result =
        SplitBundleSave::save(db(), session(), document(kind, QStringLiteral("A"), Money(1), mine), {});
    QCOMPARE(result.outcome, SplitBundleSaveResult::Saved);
    // The later save must get a new number with the same prefix, since the first save already
    // holds the shown number.
    QVERIFY(result.number != other.number);
    QVERIFY(result.number.startsWith(prefix));
    const QString sql = QStringLiteral("SELECT spid FROM %1 WHERE %2 = ? ORDER BY id").arg(lineTable(kind), numberColumn(kind));
    // Only this window's lines move to the new number; the other window's line stays under its
    // own.
    QCOMPARE(queryRows(db(), sql, {result.number}), (QStringList{QStringLiteral("L1"), QStringLiteral("L2")}));
    QCOMPARE(queryRows(db(), sql, {other.number}), QStringList{QStringLiteral("L3")});
    // In id order the first saved header comes first.
    QCOMPARE(queryRows(db(), QStringLiteral("SELECT id, spid FROM %1 ORDER BY id").arg(header(kind))),
             (QStringList{other.number + QStringLiteral("|B01"), result.number + QStringLiteral("|A")}));
}

void TestSplitBundleSave::lineGoneFailsTheSave()
{
    for (SplitBundleKind kind : {SplitBundleKind::Split, SplitBundleKind::Bundle}) {
        const QList<qint64> ids = pick(kind, figures(QStringLiteral("L1 2@6; L2 1@3")));
        const SplitBundleDocument d = document(kind, QStringLiteral("A"), Money(1), ids);
        // Another window discarded one of the listed lines meanwhile.
        db().exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(lineTable(kind)), {ids.last()});
        const QStringList before = tableRows(db(), TouchedTables);
        QCOMPARE(engineFailure([&] { SplitBundleSave::save(db(), session(), d, {}); }), QStringLiteral("保存失败！"));
        // Also when the list was confirmed before the line went.
        QCOMPARE(engineFailure([&] { SplitBundleSave::write(db(), session(), d); }), QStringLiteral("保存失败！"));
        QCOMPARE(tableRows(db(), TouchedTables), before);
    }
}

QTEST_GUILESS_MAIN(TestSplitBundleSave)
#include "tst_splitbundlesave.moc"
