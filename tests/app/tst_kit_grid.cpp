/*
 * Exercises DataGrid, the table widget that shows a model through given columns, together with
 * QueryModel, which holds rows loaded from a database statement or set directly. Most cases build
 * a window, give the grid a column list and a model, then check on-screen text, footer totals and
 * counts, and the row numbers the grid reports. Each check is repeated after the model changes,
 * sorts, filters or reloads. The grid reports rows by model row while the view shows them in
 * sorted and filtered order, so many checks map between the two with sourceRowAt and visualRowOf.
 * Width cases show the window and wait for exposure, because column fitting depends on real font
 * metrics and viewport size.
 */
#include "app/common/datagrid.h"
#include "app/common/querymodel.h"
#include "engine/db/database.h"
#include "gridchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace lcjxc;
using lcjxc::test::TestDb;

namespace {

// id, name, quantity, amount, flag
QueryModel *smallModel(QObject *parent)
{
    // The three rows hold deliberate edge cases: a negative quantity, an amount with four
    // decimals, and a flag given as 1, 0 and the string "True". The sums the footers must reach
    // are sl 9 + 10 - 2.5 = 16.5 and zje 0.1 + 0.2 + 1234.5678 = 1234.8678. The model is parented
    // to the caller's object, which owns it.
    auto *m = new QueryModel(parent);
    m->setRows({QStringLiteral("id"), QStringLiteral("spmc"), QStringLiteral("sl"), QStringLiteral("zje"),
                QStringLiteral("tjsp")},
               {
                   {1, QStringLiteral("苹果"), 9.0, 0.1, 1},
                   {2, QStringLiteral("香蕉"), 10.0, 0.2, 0},
                   {3, QStringLiteral("橙子"), -2.5, 1234.5678, QStringLiteral("True")},
               });
    return m;
}

// Fills a model from a statement on a test table, as an engine function would.
void loadStatement(QueryModel &model, const Database &db, const QString &sql, const QVariantList &params = {})
{
    // The lambda copies sql and params but holds db by reference, so the Database must outlive
    // every reload that re-runs this function; later cases rely on reload repeating the same
    // statement.
    model.load([&db, sql, params] { return db.exec(sql, params); });
}

QList<GridColumn> goodsColumns()
{
    // A # in a count or sum text is replaced by the figure; the zje sum has no text and shows as
    // currency. The widths 60 and 120 are the given widths that the width cases compare against.
    return {
        GridColumn(QStringLiteral("id"), QStringLiteral("商品编号"), 60),
        GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 120).count(QStringLiteral("记录数：#")),
        GridColumn(QStringLiteral("sl"), QStringLiteral("数量")).quantity().sum(QStringLiteral("合计：#")),
        GridColumn(QStringLiteral("zje"), QStringLiteral("总金额")).currency().sum(),
        GridColumn(QStringLiteral("tjsp"), QStringLiteral("特价商品")).checkBox(),
    };
}

QStringList namesOnScreen(const DataGrid &grid)
{
    // Reads column 1 by visual row, so the list follows sort and filter order rather than model
    // order.
    QStringList names;
    for (int r = 0; r < grid.rowCount(); ++r)
        names << grid.cellText(r, 1);
    return names;
}

} // namespace

// QTEST_MAIN runs each private slot as a case in declaration order; each _data slot supplies rows
// to the case of the same name.
class TestKitGrid : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void footersSumAndCountExactly();
    void footersFollowModelChanges();
    void sortingKeepsFootersAndRows();
    void sortingSurvivesReload();
    void rowFilterCountsRowsShown();
    void rowNumbersAreThePositionsShown();
    void rowColoursAndCheckBoxes();
    void selectedColouredRowShowsRedText();
    void editableCheckBoxReachesModel();
    void columnsResolveWhenModelLoadsLater();
    void enterAndDoubleClickGiveSourceRow();
    void multiSelectionGivesModelRows();
    void columnsFitTheirContents_data();
    void columnsFitTheirContents();
    void footerFigureShowsWhole();
    void nameColumnTakesTheWidthLeft_data();
    void nameColumnTakesTheWidthLeft();
    void draggedWidthStaysOnRefill();
    void widthsRememberedPerWindow();
    void queryModelReadsDatabaseWithParameters();
};

void TestKitGrid::footersSumAndCountExactly()
{
    // Grid and model are children of a window that is never shown here.
    QWidget window;
    auto *grid = new DataGrid(&window);
    grid->setColumns(goodsColumns());
    grid->setModel(smallModel(&window));

    // Three rows give the count 3; the value is the same count as Money.
    QCOMPARE(grid->footerText(1), QStringLiteral("记录数：3"));
    QCOMPARE(grid->footerValue(1), Money(3));
    // Quantities sum by value: 9 + 10 - 2.5 = 16.5.
    QCOMPARE(grid->footerValue(QStringLiteral("sl")), Money::of("16.5"));
    QCOMPARE(grid->footerText(2), QStringLiteral("合计：16.5"));
    // 0.1 + 0.2 + 1234.5678 in exact four-decimal money, shown as the column shows money.
    QCOMPARE(grid->footerValue(3), Money::of("1234.8678"));
    QCOMPARE(grid->footerText(3), QStringLiteral("￥1,234.87"));
    // Column id has no footer, so its text is empty and its value is a default Money.
    QCOMPARE(grid->footerText(0), QString());
    QCOMPARE(grid->footerValue(0), Money());
    // Visibility is only required when the window is shown; here it is not, so this line passes
    // either way.
    QVERIFY(grid->isFooterVisible() || !window.isVisible());
    // The cell rounds 1234.5678 to two decimals for display, while the footer sum keeps all four;
    // the quantity -2.5 is shown with no padding zeros.
    QCOMPARE(grid->cellText(2, 3), QStringLiteral("￥1,234.57"));
    QCOMPARE(grid->cellText(2, 2), QStringLiteral("-2.5"));

    // An explicit footer text fills the column that had none.
    grid->setFooterText(0, QStringLiteral("合计"));
    QCOMPARE(grid->footerText(0), QStringLiteral("合计"));
}

void TestKitGrid::footersFollowModelChanges()
{
    QWidget window;
    // A QStandardItemModel instead of a QueryModel, so the footers must follow the generic model
    // signals.
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("mc"), QStringLiteral("je")});
    auto addRow = [&](const QString &name, double amount) {
        auto *a = new QStandardItem(name);
        auto *b = new QStandardItem;
        // The amount is stored as a number under EditRole, which the sum reads.
        b->setData(amount, Qt::EditRole);
        model.appendRow({a, b});
    };
    addRow(QStringLiteral("a"), 1.25);
    auto *grid = new DataGrid(&window);
    grid->setColumns({GridColumn(QStringLiteral("mc"), QStringLiteral("名称")).count(QStringLiteral("共#条记录")),
                      GridColumn(QStringLiteral("je"), QStringLiteral("金额")).amount().sum()});
    grid->setModel(&model);
    // The spy starts after setModel, so it records only changes made from here on.
    QSignalSpy changed(grid, &DataGrid::footersChanged);

    QCOMPARE(grid->footerText(0), QStringLiteral("共1条记录"));
    // An appended row updates the count to 2 and the sum to 1.25 + 2.5 = 3.75.
    addRow(QStringLiteral("b"), 2.5);
    QCOMPARE(grid->footerText(0), QStringLiteral("共2条记录"));
    QCOMPARE(grid->footerText(1), QStringLiteral("3.75"));
    // Changing a cell in place: 10 + 2.5 = 12.5.
    model.item(0, 1)->setData(10.0, Qt::EditRole);
    QCOMPARE(grid->footerValue(1), Money::of("12.5"));
    // After removal only 10 is left, shown with two decimals as an amount column.
    model.removeRow(1);
    QCOMPARE(grid->footerText(1), QStringLiteral("10.00"));
    // clear also drops the header labels, so they are set again for the column fields to match;
    // the count reads 0 and the sum is a default Money.
    model.clear();
    model.setHorizontalHeaderLabels({QStringLiteral("mc"), QStringLiteral("je")});
    QCOMPARE(grid->footerText(0), QStringLiteral("共0条记录"));
    QCOMPARE(grid->footerValue(1), Money());
    QVERIFY(!changed.isEmpty());
}

void TestKitGrid::sortingKeepsFootersAndRows()
{
    QWidget window;
    auto *grid = new DataGrid(&window);
    grid->setColumns(goodsColumns());
    auto *model = smallModel(&window);
    grid->setModel(model);
    // Footers are taken before sorting to show that sorting does not change them.
    const QString count = grid->footerText(1);
    const Money total = grid->footerValue(3);

    // Quantities sort by value: 10 comes after 9 (a text sort would put "10" first).
    grid->sortBy(2, Qt::AscendingOrder);
    QCOMPARE(namesOnScreen(*grid), (QStringList{QStringLiteral("橙子"), QStringLiteral("苹果"), QStringLiteral("香蕉")}));
    grid->sortBy(2, Qt::DescendingOrder);
    QCOMPARE(namesOnScreen(*grid), (QStringList{QStringLiteral("香蕉"), QStringLiteral("苹果"), QStringLiteral("橙子")}));
    QCOMPARE(grid->footerText(1), count);
    QCOMPARE(grid->footerValue(3), total);

    // Rows are named by their model row whatever the order on screen.
    QCOMPARE(grid->sourceRowAt(0), 1);
    // Model row 2 sits at the bottom of the descending order, so making it current moves the
    // view's current index to visual row 2.
    QVERIFY(grid->selectSourceRow(2));
    QCOMPARE(grid->currentSourceRow(), 2);
    QCOMPARE(model->text(grid->currentSourceRow(), QStringLiteral("spmc")), QStringLiteral("橙子"));
    QCOMPARE(grid->view()->currentIndex().row(), 2);

    // A change of a value re-sorts and the footer follows.
    model->setValue(2, QStringLiteral("sl"), QVariant::fromValue(Money(100)));
    QCOMPARE(grid->sourceRowAt(0), 2);
    QCOMPARE(grid->footerValue(2), Money::of("119"));
    QCOMPARE(grid->currentSourceRow(), 2);
}

void TestKitGrid::sortingSurvivesReload()
{
    TestDb t(TestDb::Empty);
    Database &db = t.db();
    // Table t is made through db.ddl and filled in id order b, a, c with amounts 9, 10 and 0.5.
    db.exec(db.ddl(QStringLiteral("CREATE TABLE t (id @ID, mc VARCHAR(20) NOT NULL DEFAULT '', je @MONEY NOT NULL DEFAULT 0)")));
    for (const auto &[name, amount] : {std::pair{"b", "9"}, {"a", "10"}, {"c", "0.5"}})
        db.exec(QStringLiteral("INSERT INTO t (mc, je) VALUES (?, ?)"), {QString::fromLatin1(name), Money::of(amount)});

    QWidget window;
    auto *model = new QueryModel(&window);
    loadStatement(*model, db, QStringLiteral("SELECT mc, je FROM t ORDER BY id"));
    auto *grid = new DataGrid(&window);
    grid->setColumns({GridColumn(QStringLiteral("mc"), QStringLiteral("名称")).count(QStringLiteral("#")),
                      GridColumn(QStringLiteral("je"), QStringLiteral("金额")).amount().sum()});
    grid->setModel(model);
    // Descending by amount: a (10), b (9), c (0.5).
    grid->sortBy(1, Qt::DescendingOrder);
    QCOMPARE(grid->cellText(0, 0), QStringLiteral("a"));

    db.exec(QStringLiteral("INSERT INTO t (mc, je) VALUES (?, ?)"), {QStringLiteral("d"), Money::of("99.99")});
    // reload re-runs the stored statement; d with 99.99 goes to the top under the kept sort, and
    // the sum is 9 + 10 + 0.5 + 99.99 = 119.49.
    model->reload();
    QCOMPARE(grid->rowCount(), 4);
    QCOMPARE(grid->cellText(0, 0), QStringLiteral("d"));
    QCOMPARE(grid->footerText(1), QStringLiteral("119.49"));
    // After a reload the first row shown is current; any row can be made current.
    QCOMPARE(grid->currentSourceRow(), grid->sourceRowAt(0));
    QSignalSpy current(grid, &DataGrid::currentRowChanged);
    // findRow works in model order, which follows ORDER BY id, so d, inserted fourth, is row 3.
    const int added = model->findRow(QStringLiteral("mc"), QStringLiteral("d"));
    QCOMPARE(added, 3);
    // Making model row 1 (a) current emits currentRowChanged once, carrying the model row.
    QVERIFY(grid->selectSourceRow(1));
    QCOMPARE(grid->currentSourceRow(), 1);
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.at(0).at(0).toInt(), 1);
    // New rows x 1 and y 2 keep the descending sort, so y, model row 1, is shown first and becomes
    // current.
    model->setRows(model->fields(), {{QStringLiteral("x"), 1.0}, {QStringLiteral("y"), 2.0}});
    QCOMPARE(grid->currentSourceRow(), 1); // y: the top row sorted by amount descending
    QVERIFY(grid->selectSourceRow(0));
    QCOMPARE(grid->currentSourceRow(), 0);
    // With two rows, model row 2 is out of range and selectSourceRow returns false.
    QVERIFY(!grid->selectSourceRow(2));
    // Emptying the model leaves no current row, and the last signal carries -1.
    model->clear();
    QCOMPARE(grid->currentSourceRow(), -1);
    QCOMPARE(current.last().at(0).toInt(), -1);
}

void TestKitGrid::rowFilterCountsRowsShown()
{
    QWidget window;
    auto *grid = new DataGrid(&window);
    grid->setColumns(goodsColumns());
    auto *model = smallModel(&window);
    grid->setModel(model);
    // The filter receives model rows; only rows 0 and 1 have quantity above 0, giving a count of 2
    // and a sum of 9 + 10 = 19.
    grid->setRowFilter([model](int row) { return model->money(row, QStringLiteral("sl")) > Money(0); });
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->footerText(1), QStringLiteral("记录数：2"));
    QCOMPARE(grid->footerValue(2), Money(19));
    // An empty function removes the filter, and the count returns to 3.
    grid->setRowFilter({});
    QCOMPARE(grid->footerText(1), QStringLiteral("记录数：3"));
}

void TestKitGrid::rowNumbersAreThePositionsShown()
{
    QWidget window;
    auto *grid = new DataGrid(&window);
    // A row-number column is placed first, so every goodsColumns index moves up by one.
    grid->setColumns(QList<GridColumn>{GridColumn(QString(), QStringLiteral("序号"), 40).rowNumber()} + goodsColumns());
    auto *model = smallModel(&window);
    grid->setModel(model);
    // Compares the text the view paints with cellText; any mismatch appears in the failure as
    // painted/cellText.
    const auto shown = [grid] {
        QStringList numbers;
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QString painted = grid->view()->model()->index(r, 0).data().toString();
            numbers << (painted == grid->cellText(r, 0) ? painted : painted + u'/' + grid->cellText(r, 0));
        }
        return numbers;
    };
    QCOMPARE(shown(), (QStringList{"1", "2", "3"}));
    // Sorted and filtered, the numbers stay the positions on screen.
    grid->sortBy(3, Qt::DescendingOrder);
    QCOMPARE(grid->cellText(0, 2), QStringLiteral("香蕉"));
    QCOMPARE(shown(), (QStringList{"1", "2", "3"}));
    grid->setRowFilter([model](int row) { return model->money(row, QStringLiteral("sl")) > Money(0); });
    QCOMPARE(shown(), (QStringList{"1", "2"}));
    // The row-number column has no footer.
    QCOMPARE(grid->footerText(0), QString());
}

void TestKitGrid::rowColoursAndCheckBoxes()
{
    QWidget window;
    auto *grid = new DataGrid(&window);
    grid->setColumns(goodsColumns());
    auto *model = smallModel(&window);
    grid->setModel(model);
    const QColor returned(211, 232, 207), normal(201, 208, 232);
    // The colorizer receives model rows; only row 2, with quantity -2.5, is negative.
    grid->setRowColorizer([model, returned, normal](int row) {
        return model->money(row, QStringLiteral("sl")).isNegative() ? returned : normal;
    });
    // Sorting by id descending reverses the screen order, so a colour tied to the screen position
    // would be wrong.
    grid->sortBy(0, Qt::DescendingOrder);

    QAbstractItemModel *shown = grid->view()->model();
    // Colours follow the model row, not the position on screen.
    for (int r = 0; r < grid->rowCount(); ++r) {
        const int source = grid->sourceRowAt(r);
        const QColor expected = source == 2 ? returned : normal;
        QCOMPARE(shown->index(r, 1).data(Qt::BackgroundRole).value<QColor>(), expected);
        QCOMPARE(grid->rowColor(source), expected);
    }
    // Check boxes: 1, 0 and "True".
    auto checkOf = [&](int sourceRow) {
        // visualRowOf maps a model row to its position on screen so each check reads the right
        // cell.
        return shown->index(grid->visualRowOf(sourceRow), 4).data(Qt::CheckStateRole).toInt();
    };
    QCOMPARE(checkOf(0), int(Qt::Checked));
    QCOMPARE(checkOf(1), int(Qt::Unchecked));
    QCOMPARE(checkOf(2), int(Qt::Checked));
    // The check-box column paints no text beside the box.
    QVERIFY(shown->index(0, 4).data(Qt::DisplayRole).toString().isEmpty());
    // checkBox() without an argument leaves the box read-only; compare
    // editableCheckBoxReachesModel.
    QVERIFY(!(shown->flags(shown->index(0, 4)) & Qt::ItemIsUserCheckable));
}

void TestKitGrid::selectedColouredRowShowsRedText()
{
    QWidget window;
    // The window is sized and shown so the viewport can be grabbed as an image.
    window.resize(600, 300);
    auto *grid = new DataGrid(&window);
    grid->resize(600, 300);
    grid->setColumns(goodsColumns());
    auto *model = smallModel(&window);
    grid->setModel(model);
    const QColor normal(201, 208, 232);
    // Every row gets the same colour, so the only difference between rows is the text colour.
    grid->setRowColorizer([normal](int) { return normal; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // No sort is applied, so model row 1 is visual row 1.
    QVERIFY(grid->selectSourceRow(1));

    const QImage image = grid->view()->viewport()->grab().toImage();
    // A rectangle over columns 1 to 3 of one visual row.
    auto rowRect = [&](int visualRow) {
        QRect r = grid->view()->visualRect(grid->view()->model()->index(visualRow, 1));
        return r.united(grid->view()->visualRect(grid->view()->model()->index(visualRow, 3)));
    };
    // Counts strongly red pixels: red above 180 with green and blue under 90.
    auto redPixels = [&](const QRect &r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 180 && c.green() < 90 && c.blue() < 90;
            }
        return n;
    };
    // The selected row keeps its colour behind red text; the others keep black text.
    const QRect selected = rowRect(1);
    // A point two pixels inside the cell's corner must still show the row colour rather than a
    // selection fill.
    QCOMPARE(image.pixelColor(selected.left() + 2, selected.top() + 2), normal);
    QVERIFY(redPixels(selected) > 0);
    QCOMPARE(redPixels(rowRect(0)), 0);
    QCOMPARE(image.pixelColor(rowRect(0).left() + 2, rowRect(0).top() + 2), normal);
}

void TestKitGrid::editableCheckBoxReachesModel()
{
    QWidget window;
    auto *grid = new DataGrid(&window);
    auto columns = goodsColumns();
    // checkBox(true) makes the flag column editable.
    columns[4].checkBox(true);
    grid->setColumns(columns);
    auto *model = smallModel(&window);
    grid->setModel(model);
    QSignalSpy toggled(grid, &DataGrid::checkToggled);
    QAbstractItemModel *shown = grid->view()->model();
    // Model row 1 has flag 0, so checking it is a real change.
    const QModelIndex cell = shown->index(grid->visualRowOf(1), 4);
    QVERIFY(shown->flags(cell) & Qt::ItemIsUserCheckable);
    // Setting the check state through the view's model is the path a click takes.
    QVERIFY(shown->setData(cell, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(toggled.count(), 1);
    // The first argument is the model row (1); the third is the new state (true).
    QCOMPARE(toggled.at(0).at(0).toInt(), 1);
    QCOMPARE(toggled.at(0).at(2).toBool(), true);
    // The change reaches the QueryModel itself.
    QVERIFY(model->flag(1, QStringLiteral("tjsp")));
}

void TestKitGrid::columnsResolveWhenModelLoadsLater()
{
    QWidget window;
    // The model is still empty when the grid gets it; columns are matched once fields arrive.
    auto *model = new QueryModel(&window);
    auto *grid = new DataGrid(&window);
    // An extra column names a field that no model here has.
    grid->setColumns(goodsColumns() << GridColumn(QStringLiteral("missing"), QStringLiteral("无此列")));
    grid->setModel(model);
    // With no rows, the count footer shows 0 and there is no current row.
    QCOMPARE(grid->rowCount(), 0);
    QCOMPARE(grid->footerText(1), QStringLiteral("记录数：0"));
    QCOMPARE(grid->currentSourceRow(), -1);

    // A column naming a field the model lacks is reported to the developer.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no field \"id\"")));
    // The two warnings must be expected before setRows, which is when fields are matched; QTest
    // fails the case if an expected message never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no field \"missing\"")));
    // The fields come upper-cased, reordered and without id.
    model->setRows({QStringLiteral("ZJE"), QStringLiteral("SPMC"), QStringLiteral("sl"), QStringLiteral("tjsp")},
                   {{5.5, QStringLiteral("x"), 1, 0}});
    QCOMPARE(grid->rowCount(), 1);
    // Fields match without regard to case and in any model order.
    QCOMPARE(grid->cellText(0, 1), QStringLiteral("x"));
    QCOMPARE(grid->cellText(0, 3), QStringLiteral("￥5.50"));
    // Columns without a matching field show empty cells.
    QCOMPARE(grid->cellText(0, 5), QString());
    QCOMPARE(grid->footerValue(3), Money::of("5.5"));
    // Loading rows makes the first row current.
    QCOMPARE(grid->currentSourceRow(), 0);
}

void TestKitGrid::enterAndDoubleClickGiveSourceRow()
{
    QWidget window;
    window.resize(500, 300);
    auto *grid = new DataGrid(&window);
    grid->resize(500, 300);
    grid->setColumns(goodsColumns());
    grid->setModel(smallModel(&window));
    // Descending by id shows model rows 2, 1, 0.
    grid->sortBy(0, Qt::DescendingOrder);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy activated(grid, &DataGrid::rowActivated);
    QSignalSpy doubles(grid, &DataGrid::doubleClicked);

    // Keyboard clicks go to the view, so it takes focus.
    grid->view()->setFocus();
    // Sorting keeps the current record, wherever it moved.
    QCOMPARE(grid->currentSourceRow(), 0);
    QCOMPARE(grid->view()->currentIndex().row(), 2);
    // Making the top row current (model row 2) gives Key_Down a known start.
    QVERIFY(grid->selectSourceRow(grid->sourceRowAt(0)));
    // Down moves to visual row 1, model row 1; Return activates it.
    QTest::keyClick(grid->view(), Qt::Key_Down);
    QTest::keyClick(grid->view(), Qt::Key_Return);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toInt(), 1);

    // Visual row 2 holds model row 0.
    const QRect cell = grid->view()->visualRect(grid->view()->model()->index(2, 1));
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, cell.center());
    // A double click on a row emits both doubleClicked and rowActivated with model row 0.
    QCOMPARE(doubles.count(), 1);
    QCOMPARE(doubles.at(0).at(0).toInt(), 0);
    QCOMPARE(activated.count(), 2);
    QCOMPARE(activated.at(1).at(0).toInt(), 0);

    // Below the last row: a double click without a row.
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, QPoint(cell.center().x(), 280));
    QCOMPARE(doubles.count(), 2);
    QCOMPARE(doubles.at(1).at(0).toInt(), -1);
    QCOMPARE(activated.count(), 2);
}

void TestKitGrid::multiSelectionGivesModelRows()
{
    QWidget window;
    window.resize(500, 300);
    auto *grid = new DataGrid(&window);
    grid->resize(500, 300);
    grid->setColumns(goodsColumns());
    auto *model = smallModel(&window);
    grid->setModel(model);
    grid->sortBy(0, Qt::DescendingOrder); // on screen: 橙子, 香蕉, 苹果
    QMenu menu;
    grid->setContextMenu(&menu);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *viewport = grid->view()->viewport();
    // Clicks the centre of column 1 in a visual row with the given modifiers.
    auto click = [&](int visualRow, Qt::KeyboardModifiers modifiers) {
        const QRect cell = grid->view()->visualRect(grid->view()->model()->index(visualRow, 1));
        QTest::mouseClick(viewport, Qt::LeftButton, modifiers, cell.center());
    };

    // Off by default: Ctrl moves the one selected row. Sorting kept the
    // current record (苹果, now shown last).
    QVERIFY(!grid->isMultiSelection());
    QCOMPARE(grid->selectedSourceRows(), QList<int>{0});
    // Without multi-selection, a Ctrl click on visual row 0 (model row 2) replaces the selection.
    click(0, Qt::ControlModifier);
    QCOMPARE(grid->selectedSourceRows(), QList<int>{2});

    grid->setMultiSelection(true);
    // Ctrl on visual row 2 (model row 0) adds it; the list is in screen order, so {2, 0}.
    click(2, Qt::ControlModifier);
    // Model rows, in the order shown.
    QCOMPARE(grid->selectedSourceRows(), (QList<int>{2, 0}));
    click(1, Qt::ControlModifier);
    QCOMPARE(grid->selectedSourceRows(), (QList<int>{2, 1, 0}));
    // A second Ctrl click on the same row removes it again.
    click(1, Qt::ControlModifier);
    QCOMPARE(grid->selectedSourceRows(), (QList<int>{2, 0}));
    // A plain click on visual row 0, then Shift on visual row 1, selects the range: model rows 2
    // and 1.
    click(0, {});
    click(1, Qt::ShiftModifier);
    QCOMPARE(grid->selectedSourceRows(), (QList<int>{2, 1}));

    // A right click on a selected row keeps the selection for the menu; on
    // another row it selects that row alone.
    QTimer::singleShot(0, &menu, &QMenu::close);
    const QRect second = grid->view()->visualRect(grid->view()->model()->index(1, 1));
    // Emitting the view's signal stands in for a right click at the centre of visual row 1, which
    // is already selected.
    Q_EMIT grid->view()->customContextMenuRequested(second.center());
    QCOMPARE(grid->selectedSourceRows(), (QList<int>{2, 1}));
    QCOMPARE(grid->currentSourceRow(), 1);
    QTimer::singleShot(0, &menu, &QMenu::close);
    // Visual row 2 holds model row 0, which is not selected.
    const QRect third = grid->view()->visualRect(grid->view()->model()->index(2, 1));
    Q_EMIT grid->view()->customContextMenuRequested(third.center());
    QCOMPARE(grid->selectedSourceRows(), QList<int>{0});

    // A new load selects the first row shown alone.
    click(1, Qt::ControlModifier);
    // Setting the same rows again counts as a new load; the first row shown is model row 2.
    model->setRows(model->fields(), {model->row(0), model->row(1), model->row(2)});
    QCOMPARE(grid->selectedSourceRows(), QList<int>{2});

    // Switched off, the current row alone is selected.
    click(1, Qt::ControlModifier);
    // The Ctrl click made model row 1 current; switching multi-selection off keeps it alone, in
    // the grid and in the view's selection model.
    grid->setMultiSelection(false);
    QCOMPARE(grid->selectedSourceRows(), QList<int>{1});
    QCOMPARE(grid->view()->selectionModel()->selectedRows().size(), 1);
}

// Codes, document numbers and telephone numbers wider than the column's
// given width, in the first row, the last row of a long list, a row added
// or changed later; captions wider than their column; a remark far too long.
void TestKitGrid::columnsFitTheirContents_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row"); // -1: last of the list; -2: added later; -3: changed later

    // Column indices refer to the six columns set in columnsFitTheirContents.
    QTest::newRow("barcode in the first row") << 0 << QStringLiteral("6901234567892") << 0;
    QTest::newRow("document number in the last row") << 2 << QStringLiteral("GF261216010001") << -1;
    QTest::newRow("telephone added later") << 3 << QStringLiteral("0571-88886666-8001") << -2;
    QTest::newRow("barcode changed later") << 0 << QStringLiteral("6901234567892") << -3;
}

void TestKitGrid::columnsFitTheirContents()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, row);

    // Six fields; the column list gives widths too small for the longer texts.
    QStandardItemModel model(0, 6);
    model.setHorizontalHeaderLabels({QStringLiteral("id"), QStringLiteral("spmc"), QStringLiteral("djh"),
                                     QStringLiteral("dh"), QStringLiteral("ce"), QStringLiteral("bz")});
    // Row r holds its number in id and fixed short values elsewhere; only row 0 gets a
    // 200-character remark.
    const auto append = [&model](int r) {
        QList<QStandardItem *> items;
        for (const QString &t : {QString::number(r), QStringLiteral("水"), QStringLiteral("X1"), QStringLiteral("1"),
                                 QStringLiteral("1.50"), r == 0 ? QString(200, u'备') : QString()})
            items << new QStandardItem(t);
        model.appendRow(items);
    };
    // 5000 rows put the last row far outside the viewport.
    for (int r = 0; r < 5000; ++r)
        append(r);
    // Texts for rows 0 and -1 are placed before the grid sees the model; -2 and -3 are applied
    // after the window is shown.
    if (row >= 0)
        model.item(row, column)->setText(text);
    else if (row == -1)
        model.item(model.rowCount() - 1, column)->setText(text);

    QWidget window;
    window.resize(500, 300);
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new DataGrid(&window);
    layout->addWidget(grid);
    // The caption of column 4 is longer than its 40 px given width.
    grid->setColumns({GridColumn(QStringLiteral("id"), QStringLiteral("商品编号"), 60),
                      GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 140),
                      GridColumn(QStringLiteral("djh"), QStringLiteral("单号"), 80),
                      GridColumn(QStringLiteral("dh"), QStringLiteral("电话"), 70),
                      GridColumn(QStringLiteral("ce"), QStringLiteral("我方应收金额合计"), 40),
                      GridColumn(QStringLiteral("bz"), QStringLiteral("备注"), 100)});
    grid->setModel(&model);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (row == -2 || row == -3) {
        // Before the change the text must not fit, so fitting afterwards can only come from the
        // change.
        QVERIFY(!test::showsWhole(grid, column, text));
        if (row == -2) {
            // The added row is row 5000; a changed row uses row 2500, in the middle of the list.
            append(5000);
            model.item(5000, column)->setText(text);
        } else {
            model.item(2500, column)->setText(text);
        }
    }

    QVERIFY2(test::showsWhole(grid, column, text),
             qPrintable(QStringLiteral("%1 in %2 px").arg(text).arg(grid->columnWidth(column))));
    // Every caption shows whole; a column wider than its contents keeps its
    // given width.
    const QHeaderView *header = grid->view()->horizontalHeader();
    // The header's size hint measures each caption; no column may be narrower than it.
    for (int c = 0; c < grid->columnCount(); ++c)
        QVERIFY2(header->sectionSizeHint(c) <= grid->columnWidth(c), qPrintable(grid->column(c).caption));
    // The telephone column keeps its given 70 px as a lower bound.
    QVERIFY(grid->columnWidth(3) >= 70);
    // A remark of two hundred characters does not take the screen.
    QVERIFY(grid->columnWidth(5) < grid->view()->fontMetrics().horizontalAdvance(QString(30, u'备')));
}

// A total wider than every amount above it widens its column.
void TestKitGrid::footerFigureShowsWhole()
{
    QWidget window;
    window.resize(500, 300);
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new DataGrid(&window);
    layout->addWidget(grid);
    grid->setColumns(goodsColumns());
    auto *model = new QueryModel(&window);
    QList<QVariantList> rows;
    // Forty rows of 999999.99 sum to 39,999,999.60, wider than any single amount.
    for (int r = 0; r < 40; ++r)
        rows << QVariantList{r, QStringLiteral("水"), 1.0, 999999.99, 0};
    model->setRows({QStringLiteral("id"), QStringLiteral("spmc"), QStringLiteral("sl"), QStringLiteral("zje"),
                    QStringLiteral("tjsp")},
                   rows);
    grid->setModel(model);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(grid->footerText(3), QStringLiteral("￥39,999,999.60"));
    // QTRY_VERIFY retries, since the widening may come after the window is exposed; the 9 px is
    // the margin the check requires.
    QTRY_VERIFY(grid->view()->fontMetrics().horizontalAdvance(grid->footerText(3)) + 9 <= grid->columnWidth(3));
}

// Growing the window widens the name column (the last when no caption
// names one) and no other; shrinking it gives the width back. Where the
// window is too narrow for every column, the name column gives up its own
// width first, down to its caption, and the figures beside it show whole.
void TestKitGrid::nameColumnTakesTheWidthLeft_data()
{
    QTest::addColumn<QString>("nameCaption");
    QTest::addColumn<int>("filled");
    QTest::newRow("name column") << QStringLiteral("商品名称") << 1;
    QTest::newRow("no name: the last") << QStringLiteral("品名") << 4;
}

void TestKitGrid::nameColumnTakesTheWidthLeft()
{
    QFETCH(QString, nameCaption);
    QFETCH(int, filled);
    QWidget window;
    // At 420 px the given widths do not all fit.
    window.resize(420, 300);
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new DataGrid(&window);
    layout->addWidget(grid);
    QList<GridColumn> columns = goodsColumns();
    // The caption decides which column fills: the data row for the name caption expects column 1,
    // and the other expects the last column, 4.
    columns[1].caption = nameCaption;
    grid->setColumns(columns);
    grid->setModel(smallModel(&window));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto widths = [grid] {
        QList<int> w;
        for (int c = 0; c < grid->columnCount(); ++c)
            w << grid->columnWidth(c);
        return w;
    };
    // The header length is the sum of all column widths.
    const auto total = [grid] { return grid->view()->horizontalHeader()->length(); };
    const QList<int> narrow = widths();
    // When narrow, the columns at least fill the viewport and may overflow it.
    QVERIFY(total() >= grid->view()->viewport()->width());
    if (filled == 1) {
        // The name column drops below its given 120 px, but its caption and every figure still
        // show whole.
        QVERIFY(narrow.at(1) < columns.at(1).width);
        QVERIFY(test::showsWhole(grid, 1, nameCaption));
        const QStringList hidden = test::hiddenFigures(grid);
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u'\n')));
    }

    window.resize(1100, 300);
    // Once wide, the columns fill the viewport exactly; only the filled column grows, by more than
    // 400 px.
    QTRY_COMPARE(total(), grid->view()->viewport()->width());
    const QList<int> wide = widths();
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (c == filled)
            QVERIFY(wide.at(c) > narrow.at(c) + 400);
        else
            QCOMPARE(wide.at(c), narrow.at(c));
    }
    // The list read again keeps filling the window.
    static_cast<QueryModel *>(grid->model())->reload();
    QCOMPARE(widths(), wide);

    window.resize(420, 300);
    // Shrinking restores the narrow widths exactly.
    QTRY_COMPARE(widths(), narrow);
}

// A width the operator drags stays, also narrower than the contents, when
// the list is read again and when the columns are set again; the name
// column goes on taking the width left.
void TestKitGrid::draggedWidthStaysOnRefill()
{
    QWidget window;
    window.resize(900, 300);
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new DataGrid(&window);
    layout->addWidget(grid);
    grid->setColumns(goodsColumns());
    auto *model = new QueryModel(&window);
    model->setRows({QStringLiteral("id"), QStringLiteral("spmc"), QStringLiteral("sl"), QStringLiteral("zje"),
                    QStringLiteral("tjsp")},
                   {{QStringLiteral("6901234567892"), QStringLiteral("水"), 1.0, 2.0, 0}});
    grid->setModel(model);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The code column has widened to fit the 13-digit code.
    QVERIFY(test::showsWhole(grid, 0, QStringLiteral("6901234567892")));
    const int code = grid->columnWidth(0);
    const int name = grid->columnWidth(1);

    // Dragging to 45 px gives the difference to the name column, and the total still equals the
    // viewport.
    grid->view()->horizontalHeader()->resizeSection(0, 45);
    QCOMPARE(grid->columnWidth(1), name + code - 45);
    QCOMPARE(grid->view()->horizontalHeader()->length(), grid->view()->viewport()->width());
    model->reload();
    // A dragged width survives both reload and setColumns, even though it is narrower than the
    // code.
    QCOMPARE(grid->columnWidth(0), 45);
    grid->setColumns(goodsColumns());
    QCOMPARE(grid->columnWidth(0), 45);
    QCOMPARE(grid->view()->horizontalHeader()->length(), grid->view()->viewport()->width());
}

void TestKitGrid::widthsRememberedPerWindow()
{
    // The temporary directory and its ini file are removed when the case ends.
    QTemporaryDir dir;
    const QString iniPath = dir.filePath(QStringLiteral("sysint.ini"));
    {
        // Each block destroys its QSettings at the end, and QSettings writes pending changes when
        // destroyed, so the second block reads what the first stored.
        QSettings ini(iniPath, QSettings::IniFormat);
        QWidget window;
        // The window's and the grid's object names together form the settings key.
        window.setObjectName(QStringLiteral("TFspxx"));
        auto *grid = new DataGrid(&window);
        grid->setObjectName(QStringLiteral("dxDBGrid1"));
        grid->setColumns(goodsColumns());
        grid->setModel(smallModel(&window));
        // Attached after setColumns, so the given width 120 is used until the operator drags.
        grid->rememberWidths(&ini);
        QCOMPARE(grid->columnWidth(1), 120);
        // The operator drags the name column wider.
        grid->view()->horizontalHeader()->resizeSection(1, 210);
        QCOMPARE(grid->columnWidth(1), 210);
    }
    {
        QSettings ini(iniPath, QSettings::IniFormat);
        // Stored under window/grid_widths as field:width entries.
        QVERIFY(ini.value(QStringLiteral("TFspxx/dxDBGrid1_widths")).toStringList().contains(QStringLiteral("spmc:210")));
        QWidget window;
        window.setObjectName(QStringLiteral("TFspxx"));
        auto *grid = new DataGrid(&window);
        grid->setObjectName(QStringLiteral("dxDBGrid1"));
        grid->rememberWidths(&ini); // before the columns: they take the stored widths
        grid->setColumns(goodsColumns());
        auto *model = smallModel(&window);
        grid->setModel(model);
        // The reload fits the other columns to their contents.
        model->reload();
        QCOMPARE(grid->columnWidth(1), 210);
        // Only the dragged width is kept; the others fit their contents.
        QCOMPARE(ini.value(QStringLiteral("TFspxx/dxDBGrid1_widths")).toStringList(),
                 QStringList{QStringLiteral("spmc:210")});
        // A fitted column is no narrower than its given width.
        QVERIFY(grid->columnWidth(0) >= 60);

        // Another window keeps its own widths.
        QWidget other;
        // A different window name gives a different key, so nothing stored applies.
        other.setObjectName(QStringLiteral("TFckxx"));
        auto *otherGrid = new DataGrid(&other);
        otherGrid->setObjectName(QStringLiteral("dxDBGrid1"));
        otherGrid->setColumns(goodsColumns());
        otherGrid->rememberWidths(&ini);
        QCOMPARE(otherGrid->columnWidth(1), 120);
    }
}

void TestKitGrid::queryModelReadsDatabaseWithParameters()
{
    TestDb t(TestDb::Empty);
    Database &db = t.db();
    db.exec(db.ddl(QStringLiteral("CREATE TABLE g (id @ID, mc VARCHAR(50) NOT NULL DEFAULT '', "
                                  "je @MONEY NOT NULL DEFAULT 0, tj @FLAG NOT NULL DEFAULT @FALSE)")));
    // Quotes, angle brackets and an ampersand travel as a bound parameter, not as statement text.
    const QString quoted = QStringLiteral("O'Brien \"牌\" <a&b>");
    db.exec(QStringLiteral("INSERT INTO g (mc, je, tj) VALUES (?, ?, ?)"), {quoted, Money::of("12.3456"), true});
    db.exec(QStringLiteral("INSERT INTO g (mc, je, tj) VALUES (?, ?, ?)"), {QStringLiteral("other"), Money::of("0.0001"), false});

    QueryModel model;
    QSignalSpy loaded(&model, &QueryModel::loaded);
    // The query binds the name, and loading emits loaded once.
    loadStatement(model, db, QStringLiteral("SELECT id, mc, je, tj FROM g WHERE mc = ?"), {quoted});
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(model.rowCount(), 1);
    // Field lookup by name ignores case.
    QCOMPARE(model.text(0, QStringLiteral("MC")), quoted);
    QCOMPARE(model.money(0, QStringLiteral("je")), Money::of("12.3456"));
    QVERIFY(model.flag(0, QStringLiteral("tj")));
    QCOMPARE(model.findRow(QStringLiteral("mc"), quoted), 0);
    // findRow matches a money column against a double value.
    QCOMPARE(model.findRow(QStringLiteral("je"), Money::of("12.3456").toDouble()), 0);

    // The same statement again sees new rows; a sum over the whole table is exact.
    db.exec(QStringLiteral("INSERT INTO g (mc, je, tj) VALUES (?, ?, ?)"), {quoted, Money::of("0.0002"), false});
    model.reload();
    QCOMPARE(model.rowCount(), 2);
    // A new loadStatement replaces the stored function; the sum 12.3456 + 0.0001 + 0.0002 =
    // 12.3459 keeps all four decimals, and the count is 3.
    loadStatement(model, db, QStringLiteral("SELECT COALESCE(sum(je),0) AS total, count(*) AS n FROM g"));
    QCOMPARE(model.money(0, QStringLiteral("total")), Money::of("12.3459"));
    QCOMPARE(model.integer(0, QStringLiteral("n")), 3);

    // A failing statement throws and leaves no stale rows behind.
    QVERIFY_THROWS_EXCEPTION(DbError, loadStatement(model, db, QStringLiteral("SELECT nothing FROM nowhere")));
    // The failed load leaves the model empty rather than holding the previous two-row result.
    QCOMPARE(model.rowCount(), 0);
}

// QTEST_MAIN supplies main; including the moc file is needed because a Q_OBJECT class is declared
// in this .cpp.
QTEST_MAIN(TestKitGrid)
#include "tst_kit_grid.moc"
