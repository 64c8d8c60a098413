/*
 * Tests the transfer history lists, their paging and totals, the empty-period message and the
 * reprint of transfers. init builds a fresh database with two warehouses, three employees, two
 * goods and three transfers, written directly into kcdbd and dbsp by addTransfer. T1 and T2 fall
 * inside the period From–To, while T3 lies before From, so it appears only when a test starts the
 * period earlier. lists checks the lists under warehouse and handler conditions.
 * pagesReadEachRowOnce reads each list one row per page under several sorts and checks the rows
 * and totals. The two reprint tests compare DocumentReprint output with the entry print and with
 * values taken from a listed row.
 */
#include "engine/db/database.h"
#include "engine/documents/numbering.h"
#include "engine/inventory/transferprint.h"
#include "engine/inventory/transfersave.h"
#include "engine/reports/documentreprint.h"
#include "engine/session/session.h"
#include "engine/stock/transferhistory.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QLocale>
#include <QSqlRecord>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// The three transfers of the fixture by their names in the tables below.
const QMap<QString, QString> Numbers{{QStringLiteral("T1"), QStringLiteral("DB241210010001")},
                                     {QStringLiteral("T2"), QStringLiteral("DB241212010001")},
                                     {QStringLiteral("T3"), QStringLiteral("DB241001010001")}};

// The default period for lists_data. It contains T1 and T2 but not T3.
const QDate From(2024, 11, 14);
const QDate To(2024, 12, 14);

// Selects which TransferHistory list a data row reads. GoodsA reads goodsDocuments for goods A.
enum class Query { Documents, Summary, Detail, GoodsA };

// The rows of a list as "field|field|..." texts over `fields`; numbers are
// written plain, transfer numbers by their fixture names.
QStringList rowsOf(const ListRows &rows, const QStringList &fields)
{
    QStringList out;
    for (const QVariantList &values : rows.rows) {
        QStringList row;
        for (const QString &f : fields) {
            // QList::value returns a null QVariant for the index -1 of a missing field, so a
            // missing field prints as an empty text.
            const QVariant v = values.value(rows.fields.indexOf(f));
            // Quantities go through Money, so a stored 4 prints as "4" and 1.5 prints as "1.5".
            if (f == QLatin1String("sl"))
                row << Money::fromVariant(v).toPlain();
            else
                row << Numbers.key(v.toString(), v.toString());
        }
        // One row becomes, for example, "T1|W1|W2|H5" for the fields id, dcck, drck and jbr.
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

// Used for goodsDocuments, whose QSqlQuery result is first turned into ListRows.
QStringList rowsOf(QSqlQuery q, const QStringList &fields) { return rowsOf(ListRows::from(q), fields); }

} // namespace

Q_DECLARE_METATYPE(Query)

// The transfer history over three saved transfers: which documents, goods
// sums and lines a period and the advanced conditions list, the lists read a
// page at a time in any order of their fields, the message of an empty
// period, and a saved transfer printed again exactly as its window printed
// it before the save.
class TestTransferHistory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void lists_data();
    void lists();
    void pagesReadEachRowOnce_data();
    void pagesReadEachRowOnce();
    void emptyPeriodMessageNamesTheTransferTime();
    void reprintMatchesTheEntryPrint();
    void reprintTakesTheListedRowsValues();

private:
    Database &db() { return m_t->db(); }
    void addTransfer(const QString &name, const QDate &date, int from, int to, qint64 handler,
                     const QList<std::pair<QString, int>> &lines);

    std::unique_ptr<TestDb> m_t;
};

void TestTransferHistory::init()
{
    m_t = std::make_unique<TestDb>();
    const int w1 = addWarehouse(db(), QStringLiteral("W1"));
    const int w2 = addWarehouse(db(), QStringLiteral("W2"));
    // The inserted ids of H5 and H6 become handler ids. H7 gets no transfers and is used to check
    // conditions that match nothing.
    const qint64 h5 = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES ('H5')"));
    const qint64 h6 = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES ('H6')"));
    db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES ('H7')"));
    addGoods(db(), QStringLiteral("A"));
    addGoods(db(), QStringLiteral("B"));
    // T1 moves stock from W1 to W2 under H5, with 4 of A and 2 of B.
    addTransfer(QStringLiteral("T1"), QDate(2024, 12, 10), w1, w2, h5, {{QStringLiteral("A"), 4}, {QStringLiteral("B"), 2}});
    // Two equal lines: both are listed and both count.
    addTransfer(QStringLiteral("T2"), QDate(2024, 12, 12), w2, w1, h6, {{QStringLiteral("A"), 1}, {QStringLiteral("A"), 1}});
    // T3 lies before From, and its 9 of B count only when the period starts on T3's day.
    addTransfer(QStringLiteral("T3"), QDate(2024, 10, 1), w1, w2, h5, {{QStringLiteral("B"), 9}});
}

void TestTransferHistory::cleanup() { m_t.reset(); }

void TestTransferHistory::addTransfer(const QString &name, const QDate &date, int from, int to, qint64 handler,
                                      const QList<std::pair<QString, int>> &lines)
{
    // A name missing from Numbers gives an empty number, so only T1, T2 and T3 are valid here.
    const QString number = Numbers.value(name);
    // The remark is the name followed by a fixed suffix, and the operator is always admin.
    db().exec(QStringLiteral("INSERT INTO kcdbd (id, dcck, drck, dbrq, jbr, bz, czy) VALUES (?, ?, ?, ?, ?, ?, 'admin')"),
              {number, from, to, date, handler, name + QStringLiteral("备注")});
    // Each pair becomes its own dbsp row. Equal pairs are not merged, so T2 gets two separate
    // lines.
    for (const auto &[goods, quantity] : lines)
        db().exec(QStringLiteral("INSERT INTO dbsp (dbid, spid, sl, czy) VALUES (?, ?, ?, 'admin')"),
                  {number, goods, Money(quantity)});
}

void TestTransferHistory::lists_data()
{
    QTest::addColumn<Query>("query");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QStringList>("expected");

    // A null QString in the source, destination or handler column means no condition on that
    // field.
    const QString all;
    // T2 is listed before T1 because the list is newest first.
    QTest::newRow("documents, newest first, T3 outside") << Query::Documents << all << all << all << From
                                                         << QStringList{"T2|W2|W1|H6", "T1|W1|W2|H5"};
    // A is 6, from T1's 4 plus T2's two lines of 1. B is 2, from T1 only, because T3 lies outside
    // the period.
    QTest::newRow("summary per goods") << Query::Summary << all << all << all << From << QStringList{"A|6", "B|2"};
    QTest::newRow("detail: one row per line, sum 8")
        << Query::Detail << all << all << all << From << QStringList{"T2|A|1", "T2|A|1", "T1|A|4", "T1|B|2"};
    QTest::newRow("documents holding A: one row per line")
        << Query::GoodsA << all << all << all << From << QStringList{"T2|1", "T2|1", "T1|4"};
    // T2 leaves from W2, so only T1 matches the source W1.
    QTest::newRow("advanced, source W1: documents")
        << Query::Documents << "W1" << all << all << From << QStringList{"T1|W1|W2|H5"};
    QTest::newRow("advanced, source W1: summary") << Query::Summary << "W1" << all << all << From
                                                  << QStringList{"A|4", "B|2"};
    QTest::newRow("advanced, source W1: detail") << Query::Detail << "W1" << all << all << From
                                                 << QStringList{"T1|A|4", "T1|B|2"};
    QTest::newRow("advanced, destination W1 and handler H6")
        << Query::Documents << all << "W1" << "H6" << From << QStringList{"T2|W2|W1|H6"};
    QTest::newRow("advanced, a handler without transfers") << Query::Documents << all << all << "H7" << From
                                                           << QStringList{};
    QTest::newRow("advanced, a handler without transfers: summary")
        << Query::Summary << all << all << "H7" << From << QStringList{};
    // No transfer both leaves from and arrives at W1, so the two conditions combined match
    // nothing.
    QTest::newRow("advanced, source and destination W1") << Query::Documents << "W1" << "W1" << all << From
                                                         << QStringList{};
    // No warehouse is named W%, and no rows are expected, so the condition is not matched as a
    // wildcard pattern.
    QTest::newRow("a name that only looks like a pattern") << Query::Documents << "W%" << all << all << From
                                                           << QStringList{};
    // Starting the period on T3's day adds T3's 9 of B, so B becomes 2 + 9 = 11.
    QTest::newRow("period from T3's day on") << Query::Summary << all << all << all << QDate(2024, 10, 1)
                                             << QStringList{"A|6", "B|11"};
}

void TestTransferHistory::lists()
{
    QFETCH(Query, query);
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(QString, handler);
    QFETCH(QDate, from);
    QFETCH(QStringList, expected);

    // Built from the row's start day, the fixed end To, and the three names.
    const TransferHistoryFilter filter{from, To, source, destination, handler};
    QStringList rows;
    switch (query) {
    case Query::Documents:
        rows = rowsOf(TransferHistory::documents(db(), filter).all(db()), {"id", "dcck", "drck", "jbr"});
        break;
    case Query::Summary:
        rows = rowsOf(TransferHistory::summary(db(), filter).all(db()), {"spid", "sl"});
        break;
    case Query::Detail:
        rows = rowsOf(TransferHistory::detail(db(), filter).all(db()), {"id", "spid", "sl"});
        break;
    case Query::GoodsA:
        // goodsDocuments takes the goods id and the period only, so the advanced conditions do not
        // apply to this case.
        rows = rowsOf(TransferHistory::goodsDocuments(db(), QStringLiteral("A"), from, To), {"id", "sl"});
        break;
    }
    QCOMPARE(rows, expected);
}

void TestTransferHistory::pagesReadEachRowOnce_data()
{
    QTest::addColumn<Query>("query");
    QTest::addColumn<QString>("sortField");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("expected");

    // T2's two equal lines of A differ only by their row id.
    QTest::newRow("detail in its own order")
        << Query::Detail << QString() << false << QStringList{"T2|A|1", "T2|A|1", "T1|A|4", "T1|B|2", "T3|B|9"};
    // Sorting by spid puts the A lines first. Ties keep the list's own order, so the rows match
    // the unsorted case.
    QTest::newRow("detail by goods, then its own order")
        << Query::Detail << "spid" << false << QStringList{"T2|A|1", "T2|A|1", "T1|A|4", "T1|B|2", "T3|B|9"};
    // The two lines of 1 tie on quantity and keep their own relative order at the end.
    QTest::newRow("detail by quantity, largest first")
        << Query::Detail << "sl" << true << QStringList{"T3|B|9", "T1|A|4", "T1|B|2", "T2|A|1", "T2|A|1"};
    // T1 and T3 share H5 and are placed newest first, so T1 comes before T3.
    QTest::newRow("documents by handler, then newest first")
        << Query::Documents << "jbr" << false << QStringList{"T1|H5", "T3|H5", "T2|H6"};
    // Sorted ascending by quantity, the summary gives A with 6, then B with 11.
    QTest::newRow("summary by quantity") << Query::Summary << "sl" << false << QStringList{"A|6", "B|11"};
}

void TestTransferHistory::pagesReadEachRowOnce()
{
    QFETCH(Query, query);
    QFETCH(QString, sortField);
    QFETCH(bool, descending);
    QFETCH(QStringList, expected);

    // Every transfer of the fixture, read a row a page.
    const TransferHistoryFilter filter{QDate(2024, 10, 1), To, {}, {}, {}};
    PagedQuery list;
    QStringList fields;
    switch (query) {
    case Query::Documents:
        list = TransferHistory::documents(db(), filter);
        fields = {"id", "jbr"};
        break;
    case Query::Summary:
        list = TransferHistory::summary(db(), filter);
        fields = {"spid", "sl"};
        break;
    // Covers both Detail and GoodsA, though the data rows never use GoodsA.
    default:
        list = TransferHistory::detail(db(), filter);
        fields = {"id", "spid", "sl"};
        break;
    }
    // An empty sort field leaves sort as nullopt, so the pages come in the list's own order.
    std::optional<ListSort> sort;
    if (!sortField.isEmpty())
        sort = ListSort{sortField, descending};
    QStringList paged;
    QList<qint64> lineIds;
    Money quantity;
    // Reads one row per page, stopping at the first empty page. The limit of 10 pages is above the
    // five rows any list holds here.
    for (qint64 at = 0; at < 10; ++at) {
        const ListRows page = list.page(db(), sort, at, 1);
        if (page.rows.isEmpty())
            break;
        paged << rowsOf(page, fields);
        // Adds up sl over the pages. For the detail list this gives 1+1+4+2+9 = 17, and the
        // summary gives 6+11 = 17. The total is compared only for lists other than Documents.
        quantity += Money::fromVariant(page.rows.first().value(page.fields.indexOf(QStringLiteral("sl"))));
        if (query == Query::Detail)
            lineIds << page.rows.first().value(page.fields.indexOf(QStringLiteral("lid"))).toLongLong();
    }
    QCOMPARE(paged, expected);
    // A page size of -1 reads every row in a single page, and the result must match the
    // one-row-per-page sequence.
    QCOMPARE(rowsOf(list.page(db(), sort, 0, -1), fields), expected);
    // Each line once, though two of them look alike.
    QCOMPARE(QSet<qint64>(lineIds.begin(), lineIds.end()).size(), lineIds.size());
    // The totals count and sum every row, as the first page gives them.
    const ListTotals totals = list.totals(db());
    QCOMPARE(totals.count, qint64(expected.size()));
    // firstPage returns the first two rows together with the totals of the whole list, not only of
    // those two rows.
    const PagedQuery::FirstPage first = list.firstPage(db(), sort, 2);
    QCOMPARE(first.totals.count, qint64(expected.size()));
    QCOMPARE(rowsOf(first.rows, fields), expected.mid(0, 2));
    // The documents list is not checked for a quantity sum, so its sl total is left out.
    if (query != Query::Documents) {
        QCOMPARE(totals.sum(QStringLiteral("sl")), quantity);
        QCOMPARE(first.totals.sum(QStringLiteral("sl")), quantity);
    }
}

void TestTransferHistory::emptyPeriodMessageNamesTheTransferTime()
{
    // This period holds none of the three transfers, so the documents list comes back empty.
    const TransferHistoryFilter november{QDate(2024, 11, 1), QDate(2024, 11, 30), {}, {}, {}};
    QVERIFY(TransferHistory::documents(db(), november).all(db()).rows.isEmpty());
    // The expected message writes both days in the current locale's short date format. Its lines
    // are separated by \r.
    const QLocale locale;
    QCOMPARE(TransferHistory::noRecordsMessage(november.from, november.to),
             QStringLiteral("没有符合条件的记录，查询条件为：\r调拨时间：") +
                 locale.toString(november.from, QLocale::ShortFormat) + QStringLiteral(" 至 ") +
                 locale.toString(november.to, QLocale::ShortFormat));
}

void TestTransferHistory::reprintMatchesTheEntryPrint()
{
    Session &session = m_t->context().session();
    const int source = addWarehouse(db(), QStringLiteral("一号仓"));
    const int destination = addWarehouse(db(), QStringLiteral("二号仓"));
    const qint64 handler = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES ('张三')"));
    const QDate today = QDate::currentDate();
    Transfer t;
    // Takes the next DB number for today and the session's operator code.
    t.number = DocumentNumbering::next(db(), NumberKind::DB, today, session.czyCode);
    // Picks 3 of A and 1.5 of B. The returned line ids tie the printout and the save to the same
    // picked lines.
    t.lineIds = pickQuantities(db(), session.czyName, DocumentKind::Transfer, t.number,
                               {{QStringLiteral("A"), Money(3)}, {QStringLiteral("B"), m("1.5")}});
    t.sourceName = QStringLiteral("一号仓");
    t.sourceId = source;
    t.destinationName = QStringLiteral("二号仓");
    t.destinationId = destination;
    t.handlerName = QStringLiteral("张三");
    t.handlerId = handler;
    t.date = today;
    t.remark = QStringLiteral("补货");

    // The printout is filled from the same values as the transfer and built before the save, the
    // way the entry window prints it.
    TransferPrintout p;
    p.number = t.number;
    p.sourceName = t.sourceName;
    p.destinationName = t.destinationName;
    p.dateText = today.toString(QStringLiteral("yyyy-MM-dd"));
    p.remark = t.remark;
    p.handlerName = t.handlerName;
    p.operatorName = session.czyName;
    p.lineIds = t.lineIds;
    const report::Report entry = TransferPrint::build(db(), m_t->context().folder(), p);
    // The callback passed to the save always returns true.
    QVERIFY(TransferSave::save(db(), session, t, [] { return true; }).saved);

    // Read by number alone: the header gives every value.
    const report::Report again = DocumentReprint::build(db(), m_t->context().folder(), t.number);
    QCOMPARE(again.templateName(), entry.templateName());
    QCOMPARE(again.variables(), entry.variables());
    // The reprint must give exactly one dataset, with one row for each of the two picked goods.
    QCOMPARE(again.datasets().size(), 1);
    const report::ReportDataset &before = entry.datasets().first();
    const report::ReportDataset &after = again.datasets().first();
    QCOMPARE(after.fields(), before.fields());
    QCOMPARE(after.rowCount(), 2);
    // Compares every field of both rows as printed text.
    for (int row = 0; row < 2; ++row)
        for (const QString &field : before.fields())
            QCOMPARE(after.text(row, field), before.text(row, field));
}

void TestTransferHistory::reprintTakesTheListedRowsValues()
{
    // The first row of the unsorted documents list, which is T2 because the list is newest first.
    const ListRows listed = TransferHistory::documents(db(), {From, To, {}, {}, {}}).page(db(), std::nullopt, 0, 1);
    QVERIFY(!listed.rows.isEmpty());
    const auto value = [&listed](const char *field) {
        return listed.rows.first().value(listed.fields.indexOf(QLatin1String(field))).toString();
    };
    // Every form value is taken from the listed row except the remark. That remark differs from
    // the stored one, so the bz check below shows the form's value is used.
    ReprintForm form;
    form.dateText = value("dbrq");
    form.remark = QStringLiteral("列表中的备注");
    form.operatorName = value("czy");
    form.warehouseName = value("dcck");
    form.destinationName = value("drck");
    form.handlerName = value("jbr");
    const QString number = value("id");
    const report::Report r = DocumentReprint::build(db(), m_t->context().folder(), number, form);
    QCOMPARE(r.templateName(), QStringLiteral("rmkcdb"));
    QCOMPARE(r.variable(QStringLiteral("id")), Numbers.value(QStringLiteral("T2")));
    // ck1 is the source warehouse and ck2 is the destination, as T2 moved stock from W2 to W1.
    QCOMPARE(r.variable(QStringLiteral("ck1")), QStringLiteral("W2"));
    QCOMPARE(r.variable(QStringLiteral("ck2")), QStringLiteral("W1"));
    QCOMPARE(r.variable(QStringLiteral("rq")), QStringLiteral("2024-12-12"));
    QCOMPARE(r.variable(QStringLiteral("bz")), QStringLiteral("列表中的备注"));
    QCOMPARE(r.variable(QStringLiteral("jbr")), QStringLiteral("H6"));
    QCOMPARE(r.variable(QStringLiteral("czy")), QStringLiteral("admin"));
    // Both equal lines print.
    QCOMPARE(r.datasets().first().rowCount(), 2);
    // T2's two lines of 1 sum to 2.
    QCOMPARE(r.datasets().first().sum(QStringLiteral("sl")), Money(2));
}

QTEST_GUILESS_MAIN(TestTransferHistory)
#include "tst_transferhistory.moc"
