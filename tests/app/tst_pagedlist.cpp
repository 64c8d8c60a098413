// A long list read as it is shown: a DataGrid over a PagedQueryModel shows
// footers of every row, sorts the whole list on a heading click, brings rows
// past the first page in as it scrolls, and shows a row written since once
// reloaded. Runs on SQLite and, with LCJXC_TEST_PG, on PostgreSQL.
#include "app/common/datagrid.h"
#include "app/common/pagedquerymodel.h"
#include "engine/db/database.h"
#include "engine/errors.h"
#include "testdb.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>

using namespace lcjxc;
using lcjxc::test::TestDb;

namespace {

// 45 rows in pages of 10, so the first load reads 10 rows and four more fetches bring in the rest.
constexpr int Rows = 45;
constexpr int PageSize = 10;

// Row i (1..45): mc "N<i>" with letters out of order, je i × 1.25, sl i % 4
// (ties), a null name every ninth row.
void fill(Database &db)
{
    // PostgreSQL gets NUMERIC and SQLite gets REAL, so both give values that Money::fromVariant
    // compares exactly.
    db.exec(db.isPostgres() ? QStringLiteral("CREATE TABLE plist (id INTEGER PRIMARY KEY, mc VARCHAR(20), "
                                             "sl NUMERIC(19,4) NOT NULL, je NUMERIC(19,4) NOT NULL)")
                            : QStringLiteral("CREATE TABLE plist (id INTEGER PRIMARY KEY, mc VARCHAR(20), "
                                             "sl REAL NOT NULL, je REAL NOT NULL)"));
    for (int i = 1; i <= Rows; ++i) {
        // Names are "N" plus (i×17) mod 50, padded to two digits: i=1 gives N17 and i=3 gives N01.
        // They are distinct for 1..45 because 17 and 50 share no factor. Every ninth row has a
        // null name.
        const QVariant name = i % 9 == 0 ? QVariant() : QVariant(QStringLiteral("N%1").arg((i * 17) % 50, 2, 10, QChar(u'0')));
        db.exec(QStringLiteral("INSERT INTO plist (id, mc, sl, je) VALUES (?, ?, ?, ?)"),
                {i, name, i % 4, i * 1.25});
    }
}

PagedQuery listOf(int minimumId = 0)
{
    // Only rows with id above minimumId are read. The {id, true} order puts the largest id first,
    // as footersCoverEveryRow checks.
    PagedQuery q(QStringLiteral("SELECT id, mc, sl, je FROM plist WHERE id > ?"), {minimumId},
                 {{QStringLiteral("id"), true}});
    // The sl and je sums are taken over the whole query, so the footers are right while only one
    // page is loaded.
    q.summing({QStringLiteral("sl"), QStringLiteral("je")});
    return q;
}

Money sumOf(Database &db, const char *field)
{
    return Money::fromVariant(db.scalar(QStringLiteral("SELECT SUM(%1) FROM plist").arg(QLatin1String(field))));
}

struct Shown
{
    // Declared before grid, so the grid, which holds a pointer to the model, is destroyed first.
    PagedQueryModel model;
    DataGrid grid;

    explicit Shown(Database &db)
    {
        // Set before load, so the first read is a single page of 10 rows.
        model.setPageSize(PageSize);
        // The # in the id column's count caption becomes the row count, giving "共45条记录".
        grid.setColumns({GridColumn(QStringLiteral("id"), QStringLiteral("编号")).count(QStringLiteral("共#条记录")),
                         GridColumn(QStringLiteral("mc"), QStringLiteral("名称")),
                         GridColumn(QStringLiteral("sl"), QStringLiteral("数量")).quantity().sum(),
                         GridColumn(QStringLiteral("je"), QStringLiteral("金额")).amount().sum()});
        grid.setModel(&model);
        // A small size, so only part of the list is visible and scrolling has to fetch more.
        grid.resize(400, 150);
        model.load(db, listOf());
    }

    // Reads through the grid, so the values come in displayed order, after any sort.
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 0; r < grid.rowCount(); ++r)
            out << grid.cellValue(r, c).toString();
        return out;
    }
};

} // namespace

class TestPagedList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void footersCoverEveryRow();
    void headingSortsAcrossPages_data();
    void headingSortsAcrossPages();
    void scrollingBringsTheRest();
    void reloadShowsANewRow();
    void sortFieldMustBeAField();
    void rowsGivenInMemorySortAndSum();
};

void TestPagedList::footersCoverEveryRow()
{
    TestDb t;
    fill(t.db());
    Shown s(t.db());
    // One page is loaded, while the count and sum footers below cover all 45 rows.
    QCOMPARE(s.model.rowCount(), PageSize);
    QCOMPARE(s.grid.footerText(0), QStringLiteral("共45条记录"));
    QCOMPARE(s.grid.footerValue(QStringLiteral("je")), sumOf(t.db(), "je"));
    QCOMPARE(s.grid.footerValue(QStringLiteral("sl")), sumOf(t.db(), "sl"));
    // The list's own order: the largest id first.
    QCOMPARE(s.model.integer(0, QStringLiteral("id")), Rows);
}

void TestPagedList::headingSortsAcrossPages_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::newRow("amount ascending") << 3 << false;
    QTest::newRow("name with empty values, ascending") << 1 << false;
    QTest::newRow("name descending") << 1 << true;
    QTest::newRow("quantity with ties, descending") << 2 << true;
}

void TestPagedList::headingSortsAcrossPages()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    TestDb t;
    fill(t.db());
    Shown s(t.db());
    const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
    // Setting the sort indicator makes the model sort by that column's field across the whole
    // list, not only the page loaded.
    s.grid.view()->horizontalHeader()->setSortIndicator(column, order);
    QCOMPARE(s.model.sortField(), s.grid.column(column).field);
    // Still one page read, in the new order of the whole list.
    QCOMPARE(s.model.rowCount(), PageSize);
    // Fetches every page so the full order can be compared.
    s.model.fetchAll();
    QCOMPARE(s.grid.rowCount(), Rows);

    // The same order computed here: value, then the list's own (id, largest first).
    QList<QVariantList> expected;
    QSqlQuery q = t.db().exec(QStringLiteral("SELECT id, mc, sl, je FROM plist"));
    while (q.next())
        expected << QVariantList{q.value(0).toInt(), q.value(1), Money::fromVariant(q.value(2)).toDouble(),
                                 Money::fromVariant(q.value(3)).toDouble()};
    std::sort(expected.begin(), expected.end(), [&](const QVariantList &a, const QVariantList &b) {
        const QVariant &l = a.at(column);
        const QVariant &r = b.at(column);
        if (l.isNull() != r.isNull())
            return descending ? r.isNull() : l.isNull();
        if (!l.isNull() && l != r) {
            const bool less = column == 1 ? l.toString() < r.toString() : l.toDouble() < r.toDouble();
            return descending ? !less : less;
        }
        // Ties and equal values fall back to the list's own order, the larger id first.
        return a.at(0).toInt() > b.at(0).toInt();
    });
    QStringList ids;
    for (const QVariantList &r : expected)
        ids << r.at(0).toString();
    QCOMPARE(s.column(0), ids);
    // Sorting changes no footer.
    QCOMPARE(s.grid.footerValue(QStringLiteral("je")), sumOf(t.db(), "je"));
    QCOMPARE(s.grid.footerText(0), QStringLiteral("共45条记录"));
}

void TestPagedList::scrollingBringsTheRest()
{
    TestDb t;
    fill(t.db());
    Shown s(t.db());
    s.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.grid));
    // At most 20 attempts. Each scroll to the bottom, followed by processEvents, lets the view ask
    // for the next page.
    for (int i = 0; i < 20 && s.model.rowCount() < Rows; ++i) {
        s.grid.view()->scrollToBottom();
        QCoreApplication::processEvents();
    }
    QCOMPARE(s.model.rowCount(), Rows);
    QStringList ids;
    for (int id = Rows; id >= 1; --id)
        ids << QString::number(id);
    QCOMPARE(s.column(0), ids);
    // With all 45 rows in, there is nothing more to fetch.
    QVERIFY(!s.model.canFetchMore({}));
}

void TestPagedList::reloadShowsANewRow()
{
    TestDb t;
    fill(t.db());
    Shown s(t.db());
    // Sorting by je descending. The new row's 1000 is the largest amount, so after reload it must
    // be row 0, which shows the sort is kept.
    s.grid.sortBy(3, Qt::DescendingOrder);
    t.db().exec(QStringLiteral("INSERT INTO plist (id, mc, sl, je) VALUES (100, 'NEW', 1, 1000)"));
    s.model.reload();
    QCOMPARE(s.model.integer(0, QStringLiteral("id")), 100);
    QCOMPARE(s.grid.footerText(0), QStringLiteral("共46条记录"));
    QCOMPARE(s.grid.footerValue(QStringLiteral("je")), sumOf(t.db(), "je"));
    QCOMPARE(s.grid.currentSourceRow(), 0);
}

void TestPagedList::sortFieldMustBeAField()
{
    TestDb t;
    fill(t.db());
    const PagedQuery q = listOf();
    // A field followed by a second statement, and an unknown name, must both throw EngineError.
    // The row count afterwards proves that nothing was deleted.
    for (const QString &bad : {QStringLiteral("id; DELETE FROM plist"), QStringLiteral("nosuch")})
        QVERIFY_THROWS_EXCEPTION(EngineError, q.page(t.db(), ListSort{bad}, 0, 5));
    QCOMPARE(t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM plist")).toInt(), Rows);
}

void TestPagedList::rowsGivenInMemorySortAndSum()
{
    TestDb t;
    PagedQueryModel model;
    DataGrid grid;
    grid.setColumns({GridColumn(QStringLiteral("mc"), QStringLiteral("名称")).count(),
                     GridColumn(QStringLiteral("je"), QStringLiteral("金额")).sum()});
    grid.setModel(&model);
    grid.sortBy(1, Qt::DescendingOrder);
    // Rows given in memory are not paged. With je descending the order is b (10), a (2.5), c (1),
    // the sum is 13.5 and the count is 3.
    model.setRows({QStringLiteral("mc"), QStringLiteral("je")},
                  {{QStringLiteral("a"), 2.5}, {QStringLiteral("b"), 10.0}, {QStringLiteral("c"), 1.0}});
    QVERIFY(!model.isPaged());
    QCOMPARE(grid.cellValue(0, 0).toString(), QStringLiteral("b"));
    QCOMPARE(grid.cellValue(2, 0).toString(), QStringLiteral("c"));
    QCOMPARE(grid.footerValue(1), Money::parse(QStringLiteral("13.5")).value());
    QCOMPARE(grid.footerValue(0), Money(3));
}

QTEST_MAIN(TestPagedList)
#include "tst_pagedlist.moc"
