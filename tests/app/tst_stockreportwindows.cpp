/*
 * Drives the stock report windows over a TestDb seeded in init by StoredDocuments. Windows are
 * opened either through runEntry with the control name the main window uses, or directly with
 * prepare and show. Modal windows are handled inside whenModal callbacks registered before the
 * click that opens them; a callback nested inside another handles a window opened from that
 * window. Message boxes go through MessageRecorder and are compared as exact texts, including the
 * \r-separated condition summaries. writeAlarm and writeStock add the stock rows and documents a
 * test needs. printedStock runs the column dialog and preview, then returns the text of a saved
 * PDF.
 */
#include "app/common/chartpalette.h"
#include "app/common/charthelper.h"
#include "app/common/reportchart.h"
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/querymodel.h"
#include "app/common/reportpreview.h"
#include "app/masterdata/goodsdialog.h"
#include "app/reports/reportfields.h"
#include "app/reports/stockalarmwindow.h"
#include "app/purchase/referencequantity.h"
#include "app/reports/printcolumnsdialog.h"
#include "app/reports/stockcostwindow.h"
#include "app/reports/stockdetailwindow.h"
#include "app/reports/stockfinddialog.h"
#include "app/reports/stockquerywindow.h"
#include "app/inventory/splitbundlewindow.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/dateedit.h"
#include "pdftext.h"
#include "app/shell/mainentries.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/shell/context.h"
#include "shopday.h"
#include "storeddocuments.h"
#include "chartchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QBarSet>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The stock report windows driven as the operator does: their openers'
// rights, the lists their conditions give, their prints and the windows
// they open.
class TestStockReportWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void openersRefuseWithoutTheirRight_data();
    void openersRefuseWithoutTheirRight();
    void stockCostChartHasEveryMonth();
    void stockCostEmptyMonth();
    void alarmMovementsFollowTheRow();
    void stockQueryWarehouseChoiceRerunsTheList();
    void findWithSupplierPrintsItsName();
    void printWithoutOptionalColumns();
    void findRefusesWrongEntries();
    void detailOfTheMovementPage();
    void lendingRowsPrintTheirLending();
    void splitBundleAndMovementCaption();
    void referenceTakesTheRowsStock();
    void alarmKeepsItsListAfterModify();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // Index 0 is the start and index 1 the end of the month range.
    static void setMonths(StockCostWindow &w, int y1, int m1, int y2, int m2)
    {
        w.yearField(0)->setValue(y1);
        w.monthField(0)->setValue(m1);
        w.yearField(1)->setValue(y2);
        w.monthField(1)->setValue(m2);
    }

    void writeAlarm();
    void writeStock();
    static QStringList listedGoods(const StockQueryWindow &w);
    // cleared holds the indexes of the column boxes to uncheck; returns the text of the printed
    // PDF.
    QString printedStock(StockQueryWindow &w, const QList<int> &cleared);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_boxes;
    // Ids of the stored documents' warehouses, supplier and customer, plus the trade writer used
    // by writeAlarm and writeStock.
    StoredDocuments m_f;
};

void TestStockReportWindows::init()
{
    m_t = std::make_unique<TestDb>();
    ProgramFolder(m_t->folder()).prepare();
    m_boxes = std::make_unique<MessageRecorder>();
    // Written once per test function into a fresh database, after its program folder is prepared.
    m_f = StoredDocuments::write(db());
}

void TestStockReportWindows::cleanup()
{
    m_boxes.reset();
    m_t.reset();
}

void TestStockReportWindows::openersRefuseWithoutTheirRight_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("message");

    // Each rights string holds a single 0; the entry must refuse with the row's message.
    QTest::newRow("stock cost button") << "SpeedButton33" << "tjbb" << "1111111011" << "您没有权限统计库存成本！";
    QTest::newRow("stock cost link") << "Image55" << "tjbb" << "1111111011" << "您没有权限统计库存成本！";
    QTest::newRow("stock alarm") << "SpeedButton28" << "kcgl" << "1110" << "您没有权限查询库存报警！";
    QTest::newRow("stock query, purchasing") << "SpeedButton17" << "cggl" << "11110" << "您没有权限查看库存！";
    QTest::newRow("stock query, sales") << "SpeedButton23" << "xsgl" << "111101" << "您没有权限查看库存！";
    QTest::newRow("current stock picture") << "Image14" << "xsgl" << "111101" << "您没有权限查看库存！";
    QTest::newRow("stock movements") << "SpeedButton32" << "tjbb" << "1111110111" << "您没有权限查看库存商品变动表！";
    QTest::newRow("stock movements, stock page") << "TransparentButton1" << "tjbb" << "1111110111"
                                                 << "您没有权限查看库存商品变动表！";
}

void TestStockReportWindows::openersRefuseWithoutTheirRight()
{
    QFETCH(QString, control);
    QFETCH(QString, column);
    QFETCH(QString, rights);
    QFETCH(QString, message);
    auto &r = ctx().session().czyRights;
    (column == u"cggl" ? r.cggl : column == u"xsgl" ? r.xsgl : column == u"kcgl" ? r.kcgl : r.tjbb) = rights;
    QWidget parent;
    // A refusal returns false, shows only that one message and leaves no dialog under the parent.
    QVERIFY(!runEntry(control, &parent, ctx()));
    QCOMPARE(m_boxes->texts(), QStringList{message});
    QVERIFY(!parent.findChild<QDialog *>());
}

void TestStockReportWindows::stockCostChartHasEveryMonth()
{
    // Inserts one kcjs row for a month and warehouse with the given quantity and cost; the other
    // columns are fixed.
    const auto month = [&](const char *rq, qint64 ck, int sl, double zje) {
        db().exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje, cgsl, cgje, xssl, xsje, xslr, xscb) "
                                 "VALUES (?, ?, ?, ?, 1, 2, 3, 4, 5, 0)"),
                  {QString::fromLatin1(rq), ck, sl, zje});
    };
    // 2004-03 has two warehouses (10 and 20 pieces, costing 100 and 200); 2004-05 and 2005-02 have
    // one each. The range below spans twelve months, three of them with rows.
    month("2004-03", m_f.warehouse1, 10, 100);
    month("2004-03", m_f.warehouse2, 20, 200);
    month("2004-05", m_f.warehouse1, 5, 1234567.5);
    month("2005-02", m_f.warehouse1, 1, 10);

    bool shown = false;
    whenModal<StockCostWindow>([&](StockCostWindow *w) {
        shown = true;
        QCOMPARE(w->windowTitle(), QStringLiteral("库存成本统计"));
        QCOMPARE(w->warehouseField()->text(), QStringLiteral("所有仓库"));
        QCOMPARE(w->monthField(0)->text(), QStringLiteral("01"));
        QCOMPARE(w->grid()->rowCount(), 0); // no query on opening
        setMonths(*w, 2004, 3, 2005, 2);
        w->warehouseField()->setFocus();
        // F2 runs the query; focus in the window's field routes the key there.
        press(Qt::Key_F2);
        QCOMPARE(w->grid()->rowCount(), 3); // no line for a month without rows
        const auto *model = static_cast<const QueryModel *>(w->grid()->model());
        // Latest month first: row 0 is 2005-02. Row 2 is 2004-03, whose two warehouses sum to 100
        // + 200 = 300 under 所有仓库.
        QCOMPARE(model->text(0, QStringLiteral("rq")), QStringLiteral("2005-02"));
        QCOMPARE(model->text(2, QStringLiteral("ckmc")), QStringLiteral("所有仓库"));
        QCOMPARE(model->money(2, QStringLiteral("je")), Money(300));

        // One bar series, each bar's value written above its own bar.
        QCOMPARE(w->chart()->series().size(), 1);
        auto *bars = qobject_cast<QStackedBarSeries *>(w->chart()->series().first());
        QVERIFY(bars);
        // One mark per month: 2004-03 shows 300, 2004-04 has no rows and shows 0, and 2004-05
        // shows thousands separators. Indexes 3 to 10 are empty months, and 2005-02 shows 10.
        QStringList marks{"300", "0", "1,234,567.5"};
        for (int i = 3; i < 11; ++i)
            marks << QStringLiteral("0");
        marks << QStringLiteral("10");
        QCOMPARE(markTexts(w->chart()), marks);
        // The position checks need the chart laid out, so its page is shown; QTRY then waits for
        // the axis names and for every text to be drawn whole.
        w->pages()->setCurrentIndex(1);
        QTRY_COMPARE(bottomNames(w->chart()).value(0), QStringLiteral("2004-3"));
        QTRY_VERIFY2(textsNotWhole(w->chart()).isEmpty(), qPrintable(textsNotWhole(w->chart()).join(u'|')));
        const QList<QGraphicsSimpleTextItem *> items = ReportChart::valueMarks(w->chart());
        for (int i = 0; i < 12; ++i) {
            // Set i holds its value at index i. The mark for month i must span the bar top's x and
            // sit above it, since scene y grows downward.
            const QPointF top = w->chart()->mapToPosition(QPointF(i, bars->barSets().at(i)->at(i)), bars);
            const QRectF mark = w->chart()->mapRectFromScene(items.at(i)->sceneBoundingRect());
            QVERIFY2(mark.left() <= top.x() && top.x() <= mark.right() && mark.bottom() <= top.y(),
                     qPrintable(marks.at(i)));
        }
        QCOMPARE(bars->count(), 12);
        QCOMPARE(bars->barSets().at(0)->label(), QStringLiteral("2004-3"));
        QCOMPARE(bars->barSets().at(1)->at(1), 0.0);
        QCOMPARE(bars->barSets().at(11)->label(), QStringLiteral("2005-2"));
        QCOMPARE(bars->barSets().at(11)->at(11), 10.0);
        QCOMPARE(bars->barSets().at(11)->color(), ChartHelper::colorAt(0));
        QCOMPARE(bars->barSets().at(10)->color(), ChartHelper::colorAt(10));
        QCOMPARE(w->chart()->title(), QStringLiteral("库存成本统计"));
        QCOMPARE(w->chart()->axes(Qt::Vertical).first()->titleText(), QStringLiteral("库存成本"));

        // Index 1 counts quantity: 2004-03 gives 10 + 20 = 30, 2004-04 none and 2004-05 gives 5.
        // The stacked series is looked up again rather than reusing the earlier pointer.
        w->statisticField()->setCurrentIndex(1);
        for (QAbstractSeries *s : w->chart()->series())
            if (auto *b = qobject_cast<QStackedBarSeries *>(s))
                bars = b;
        QCOMPARE(bars->barSets().at(0)->at(0), 30.0);
        QCOMPARE(markTexts(w->chart()).mid(0, 3), (QStringList{"30", "0", "5"}));
        QCOMPARE(w->chart()->axes(Qt::Vertical).first()->titleText(), QStringLiteral("库存数量"));

        // The print offers report files, and the period as months.
        whenModal<ReportPreview>([](ReportPreview *p) {
            QVERIFY(child<QAbstractButton>(p, "SaveReportButton")->isVisibleTo(p));
            p->reject();
        });
        click(w, "SpeedButton1");
        w->reject();
    });
    QVERIFY(runEntry(u"SpeedButton33", nullptr, ctx()));
    QVERIFY(shown);
    QVERIFY(m_boxes->texts().isEmpty());
}

void TestStockReportWindows::stockCostEmptyMonth()
{
    StockCostWindow w(ctx());
    // Prepared for 2005-07-20 with no kcjs rows, so July finds nothing and the box lists the month
    // range and warehouse.
    w.prepare(QDate(2005, 7, 20));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    setMonths(w, 2005, 7, 2005, 7);
    click(&w, "Button1");
    QCOMPARE(m_boxes->texts(),
             QStringList{QStringLiteral("没有符合条件的记录，查询条件为：\r统计月份：2005年7月 至 2005年7月\r仓库名称：所有仓库")});
    // The range ending before it begins: no bar.
    m_boxes->clear();
    // A range running from July back to June gives one box and no bars: either no series, or one
    // with count 0.
    setMonths(w, 2005, 7, 2005, 6);
    click(&w, "Button1");
    QCOMPARE(m_boxes->texts().size(), 1);
    QVERIFY(w.chart()->series().isEmpty() || w.chart()->series().first()->property("count").toInt() == 0);
}

// Two goods in alarm (A, B) with a receipt and a sale of A this month.
void TestStockReportWindows::writeAlarm()
{
    const qint64 category = db().insert(QStringLiteral("INSERT INTO lb (parentid, name) VALUES (0, '食品')"));
    // Sets zdkc 5 above kc 3 for every goods, so both A and B are in alarm.
    db().exec(QStringLiteral("UPDATE spxx SET zdkc = 5, kc = 3, lbid = ?"), {category});
    db().exec(QStringLiteral("INSERT INTO dw (dwmc) VALUES ('个')"));
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES ('A', ?, 3, 1), ('B', ?, 3, 1)"),
              {m_f.warehouse1, m_f.warehouse2});
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    using L = StoredDocuments::Line;
    // A receipt of 5 A into warehouse1 and a sale of 2 A from warehouse2, both today; the movement
    // footers later sum them as 5 and 2.
    m_f.trade(QStringLiteral("CJ000001"), m_f.supplier, m_f.warehouse1, today, Money(10), Money(),
              {L{QStringLiteral("A"), Money(5), Money(2)}});
    m_f.trade(QStringLiteral("XS000001"), m_f.customer, m_f.warehouse2, today, Money(4), Money(4),
              {L{QStringLiteral("A"), Money(2), Money(2)}});
}

void TestStockReportWindows::alarmMovementsFollowTheRow()
{
    writeAlarm();
    StockAlarmWindow w(ctx());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.alarmGrid()->rowCount(), 2);
    QCOMPARE(w.movementGrid()->rowCount(), 0);
    QTableView *view = w.alarmGrid()->view();
    // Clicking a row loads that goods' movements; moving with the keys does the same, as Down and
    // Up show.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
    QCOMPARE(w.goodsName()->text(), QStringLiteral("商品A"));
    QCOMPARE(w.movementGrid()->rowCount(), 2);
    QCOMPARE(w.movementGrid()->footerValue(QStringLiteral("js")), Money(5));
    QCOMPARE(w.movementGrid()->footerValue(QStringLiteral("cs")), Money(2));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(w.goodsName()->text(), QStringLiteral("商品B"));
    QCOMPARE(w.movementGrid()->rowCount(), 0);
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(w.movementGrid()->rowCount(), 2);
    // No F2 here.
    m_boxes->clear();
    // F2 raises no box in this window.
    pressIn(view, Qt::Key_F2);
    QVERIFY(m_boxes->texts().isEmpty());

    // The print: no designer, no report files.
    whenModal<ReportPreview>([](ReportPreview *p) {
        QVERIFY(!child<QAbstractButton>(p, "DesignButton")->isVisibleTo(p));
        QVERIFY(!child<QAbstractButton>(p, "SaveReportButton")->isVisibleTo(p));
        p->reject();
    });
    click(&w, "SpeedButton4");
}

void TestStockReportWindows::alarmKeepsItsListAfterModify()
{
    writeAlarm();
    bool shown = false;
    whenModal<StockAlarmWindow>([&](StockAlarmWindow *w) {
        shown = true;
        QCOMPARE(w->windowTitle(), QStringLiteral("库存报警查询"));
        // SpeedButton1 opens the goods dialog for the current row. Edit2 is locked, and the
        // minimum in Edit4 is set to 1 and saved; the reject covers a save that leaves the dialog
        // open.
        whenModal<GoodsDialog>([](GoodsDialog *d) {
            QVERIFY(!child<QLineEdit>(d, "Edit2")->isEnabled());
            QLineEdit *minimum = child<QLineEdit>(d, "Edit4");
            QVERIFY(minimum->isEnabled());
            minimum->setText(QStringLiteral("1"));
            d->save();
            if (d->isVisible())
                d->reject();
        });
        click(w, "SpeedButton1");
        // The list is not requeried: it still shows 5 and two rows, while the database holds 1.
        const auto *model = static_cast<const QueryModel *>(w->alarmGrid()->model());
        QCOMPARE(model->text(0, QStringLiteral("zdkc")), QStringLiteral("5"));
        QCOMPARE(w->alarmGrid()->rowCount(), 2);
        w->reject();
    });
    // No qtcz right is asked for here: only the window's own.
    ctx().session().czyRights.qtcz = QStringLiteral("0000000000");
    QVERIFY(runEntry(u"SpeedButton28", nullptr, ctx()));
    QVERIFY(shown);
    QVERIFY2(m_boxes->texts().isEmpty(), qPrintable(m_boxes->texts().join(u'|')));
    QCOMPARE(db().scalar(QStringLiteral("SELECT zdkc FROM spxx WHERE id = 'A'")).toInt(), 1);
}

// Stock of A in W1 (4 at 2) and of B in W2 (3 at 1); A received from 汇林.
void TestStockReportWindows::writeStock()
{
    const qint64 category = db().insert(QStringLiteral("INSERT INTO lb (parentid, name) VALUES (0, '食品')"));
    db().exec(QStringLiteral("UPDATE spxx SET lbid = ?"), {category});
    // A is 4 at 2 and B is 3 at 1, so the total cost footer is 4 × 2 + 3 × 1 = 11.
    db().exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES ('A', ?, 4, 2, 1), ('B', ?, 3, 1, 0)"),
              {m_f.warehouse1, m_f.warehouse2});
    using L = StoredDocuments::Line;
    m_f.trade(QStringLiteral("CJ240301010001"), m_f.supplier, m_f.warehouse1, QStringLiteral("2024-03-01"), Money(8),
              Money(), {L{QStringLiteral("A"), Money(4), Money(2)}});
}

QStringList TestStockReportWindows::listedGoods(const StockQueryWindow &w)
{
    QStringList ids;
    for (int r = 0; r < w.stock()->rowCount(); ++r)
        ids << w.stock()->text(r, QStringLiteral("spid"));
    // Sorted, so the checks hold whatever order the query returns.
    ids.sort();
    return ids;
}

QString TestStockReportWindows::printedStock(StockQueryWindow &w, const QList<int> &cleared)
{
    QString text;
    const QString pdf = QDir(m_t->folder()).filePath(QStringLiteral("stock.pdf"));
    // The preview callback is registered inside the column dialog's callback, so it is waiting
    // when Button1 opens the preview; the PDF is saved before the preview is rejected.
    whenModal<PrintColumnsDialog>([&](PrintColumnsDialog *d) {
        for (const int i : cleared)
            d->box(i)->setChecked(false);
        whenModal<ReportPreview>([&](ReportPreview *p) {
            p->savePdf(pdf);
            text = pdfText(pdf);
            p->reject();
        });
        click(d, "Button1");
    });
    click(&w, "SpeedButton1");
    return text;
}

void TestStockReportWindows::stockQueryWarehouseChoiceRerunsTheList()
{
    writeStock();
    StockQueryWindow w(ctx());
    w.prepare(QStringLiteral("当前库存查询 "));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("当前库存查询 "));
    QCOMPARE(listedGoods(w), (QStringList{"A", "B"}));
    QCOMPARE(w.stockGrid()->footerValue(QStringLiteral("zcb")), Money(11));
    w.warehouseField()->setFocus();
    // Each Down moves the warehouse choice and reruns the list without a button: first 一号仓 with A,
    // then the next warehouse with B.
    QTest::keyClick(w.warehouseField()->comboBox(), Qt::Key_Down);
    QCOMPARE(w.warehouseField()->text(), QStringLiteral("一号仓"));
    QCOMPARE(listedGoods(w), QStringList{"A"});
    QTest::keyClick(w.warehouseField()->comboBox(), Qt::Key_Down);
    QCOMPARE(listedGoods(w), QStringList{"B"});
    QVERIFY(m_boxes->texts().isEmpty());
    // A goods text that matches nothing there: the box names the conditions.
    w.goodsText()->setText(QStringLiteral("无此货"));
    // Button2 searches by the goods text; the box lists the warehouse, category and goods text.
    click(&w, "Button2");
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("没有符合条件的记录，查询条件为：\r仓库：二号仓\r"
                                                          "商品类别：所有类别\r商品名称或编号：无此货")});
}

void TestStockReportWindows::findWithSupplierPrintsItsName()
{
    writeStock();
    StockQueryWindow w(ctx());
    w.prepare(QStringLiteral("当前库存查询 "));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    whenModal<StockFindDialog>([](StockFindDialog *d) {
        // The find dialog opens with 0 and no comparison chosen.
        QCOMPARE(d->numberField()->text(), QStringLiteral("0"));
        QCOMPARE(d->comparisonList()->currentIndex(), -1);
        // Typed, not taken from the panel: found by its exact name.
        d->supplierField()->setText(QStringLiteral("汇林"));
        // Warehouse index 1 is 一号仓, which the window's own field then shows.
        d->warehouseList()->setCurrentIndex(1);
        click(d, "Button1");
    });
    click(&w, "SpeedButton4");
    QCOMPARE(listedGoods(w), QStringList{"A"});
    QCOMPARE(w.warehouseField()->text(), QStringLiteral("一号仓"));
    QCOMPARE(w.supplierName(), QStringLiteral("汇林"));
    QString text = printedStock(w, {});
    QVERIFY2(text.contains(QStringLiteral("供货商:汇林")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("库存总数量：")), qPrintable(text));

    // Showing all drops the supplier condition, so the next print has no supplier line.
    click(&w, "SpeedButton5"); // 全部
    QCOMPARE(listedGoods(w), (QStringList{"A", "B"}));
    text = printedStock(w, {});
    QVERIFY2(!text.contains(QStringLiteral("供货商")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("商品A")), qPrintable(text));
}

void TestStockReportWindows::printWithoutOptionalColumns()
{
    writeStock();
    StockQueryWindow w(ctx());
    w.prepare(QStringLiteral("当前库存查询 "));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // With boxes 0 to 4 cleared, the headings and totals in hidden disappear, while those in shown
    // and the kind count of 2 stay.
    const QString text = printedStock(w, {0, 1, 2, 3, 4});
    for (const char *shown : {"商品编号", "商品名称", "单位", "规格型号", "颜色", "品种合计：2"})
        QVERIFY2(text.contains(QString::fromUtf8(shown)), qPrintable(QString::fromUtf8(shown) + u'\n' + text));
    for (const char *hidden : {"库存数量", "销售总数", "成本均价", "库存总价", "预设售价", "库存总数量", "库存总成本"})
        QVERIFY2(!text.contains(QString::fromUtf8(hidden)), qPrintable(QString::fromUtf8(hidden) + u'\n' + text));
}

void TestStockReportWindows::findRefusesWrongEntries()
{
    writeStock();
    StockQueryWindow w(ctx());
    w.prepare(QStringLiteral("当前库存查询 "));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    whenModal<StockFindDialog>([this](StockFindDialog *d) {
        d->comparisonList()->setCurrentIndex(1); // ">="
        // 1.2.3 is not a number: the box names the rule, the dialog stays open and focus returns
        // to Edit1.
        d->numberField()->setText(QStringLiteral("1.2.3"));
        click(d, "Button1");
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("库存量必须为数字！")});
        QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统信息"));
        QVERIFY(d->isVisible());
        QCOMPARE(focusedName(), QStringLiteral("Edit1"));
        m_boxes->clear();
        d->numberField()->setText(QStringLiteral("4"));
        // Part of a supplier name is refused; only an exact name is taken.
        d->supplierField()->setText(QStringLiteral("汇"));
        click(d, "Button1");
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("供货商名称不正确，请重新输入！")});
        QVERIFY(d->isVisible());
        d->supplierField()->clear();
        // With the supplier cleared the dialog accepts; writeStock gives A 4 and B 3, so >= 4
        // keeps A alone.
        click(d, "Button1");
    });
    click(&w, "SpeedButton4");
    QCOMPARE(listedGoods(w), QStringList{"A"}); // kcsl >= 4
}

void TestStockReportWindows::detailOfTheMovementPage()
{
    writeStock();
    // A movement row for A in March 2024, giving the movement page a row to open; the detail
    // window then lists the receipt writeStock dated 2024-03-01.
    db().exec(QStringLiteral("INSERT INTO tempspbd (spid, spmc, cg, ct, xs, xt, czy, rq) "
                             "VALUES ('A', '商品A', 4, 0, 0, 0, 'admin', '2024-03-01')"));
    StockQueryWindow w(ctx());
    w.prepare(QStringLiteral("库存商品变动查询 "));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Page 1 is the movement page; F2 with focus in its text field runs the query for March 2024.
    w.pages()->setCurrentIndex(1);
    w.period()->setPeriod({QDate(2024, 3, 1), QDate(2024, 3, 31)});
    w.movementText()->setFocus();
    press(Qt::Key_F2);
    QCOMPARE(w.movements()->rowCount(), 1);
    QVERIFY(w.movementGrid()->selectSourceRow(0));
    bool shown = false;
    // The detail window takes the page's period and the selected goods.
    whenModal<StockDetailWindow>([&](StockDetailWindow *d) {
        shown = true;
        QCOMPARE(d->windowTitle(), QStringLiteral("商品明细表"));
        QCOMPARE(d->period()->period().from, QDate(2024, 3, 1));
        QCOMPARE(d->period()->period().to, QDate(2024, 3, 31));
        QCOMPARE(d->goodsId(), QStringLiteral("A"));
        QCOMPARE(d->grid()->rowCount(), 1); // the receipt
        QCOMPARE(d->salesTotal()->text(), QStringLiteral("0元"));
        QCOMPARE(d->salesProfit()->text(), QStringLiteral("0元"));
        d->reject();
    });
    click(&w, "SpeedButton3");
    QVERIFY(shown);
    QVERIFY(m_boxes->texts().isEmpty());
}

// The stock detail of goods lent and partly given back: "查看单据" on the
// lending prints the lending document; on the return it prints nothing.
void TestStockReportWindows::lendingRowsPrintTheirLending()
{
    // Uses its own TestDb, so ShopDay writes the lending and its return today, apart from the data
    // init wrote.
    TestDb t;
    ProgramFolder(t.folder()).prepare();
    ShopDay day(t.db(), t.context().session());
    const qint64 line = day.lend({{QStringLiteral("A"), Money(7), {}}});
    // The lending's document number, read from its jhgl line, identifies the lending row below.
    const QString number = t.db().scalar(QStringLiteral("SELECT jhid FROM jhgl WHERE id = ?"), {line}).toString();
    // The footers then show 2 in for the return and 7 out for the lending.
    const QString returned = day.returnLending(line, Money(7), Money(2));

    StockDetailWindow d(t.context());
    d.prepare(QStringLiteral("A"), QStringLiteral("商品A"), {QDate::currentDate(), QDate::currentDate()},
              QStringLiteral("所有仓库"), false);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.grid()->rowCount(), 2);
    QCOMPARE(d.grid()->footerText(4), QStringLiteral("2")); // in: the return
    QCOMPARE(d.grid()->footerText(5), QStringLiteral("7")); // out: the lending
    const int id = d.grid()->columnOf(QStringLiteral("id"));
    // Rows are visited in view order and told apart by their id cell, so the loop holds whichever
    // comes first.
    for (int row = 0; row < 2; ++row) {
        QVERIFY(d.grid()->selectSourceRow(d.grid()->sourceRowAt(row)));
        const QString shown = d.grid()->cellText(row, id);
        if (shown == number) {
            // The lending prints as its own window prints it.
            const std::optional<report::Report> printout = d.documentPrintout();
            QVERIFY(printout);
            QCOMPARE(printout->variable(QStringLiteral("id")), number);
            QString printed;
            whenModal<ReportPreview>([&printed](ReportPreview *p) {
                printed = p->report().variable(QStringLiteral("id"));
                p->close();
            });
            click(&d, "SpeedButton2");
            QCOMPARE(printed, number);
        } else {
            // The return has no printout: 查看单据 opens nothing and says
            // nothing.
            QCOMPARE(shown, returned);
            QVERIFY(!d.documentPrintout());
            click(&d, "SpeedButton2");
            QVERIFY(!QApplication::activeModalWidget());
        }
    }
    QVERIFY(m_boxes->texts().isEmpty());
}

void TestStockReportWindows::splitBundleAndMovementCaption()
{
    bool shown = false;
    // SpeedButton32 opens the movement query, its caption ending in a space; that window's
    // SpeedButton11 opens the split window, which is rejected at once.
    whenModal<StockQueryWindow>([&](StockQueryWindow *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("库存商品变动查询 "));
        whenModal<SplitBundleWindow>([&](SplitBundleWindow *s) {
            shown = true;
            s->reject();
        });
        click(w, "SpeedButton11");
        w->reject();
    });
    QVERIFY(runEntry(u"SpeedButton32", nullptr, ctx()));
    QVERIFY(shown);
}

void TestStockReportWindows::referenceTakesTheRowsStock()
{
    writeStock();
    db().exec(QStringLiteral("UPDATE spxx SET kc = 99")); // the goods total is not what the row lists
    StockQueryWindow w(ctx());
    w.prepare(QStringLiteral("当前库存查询 "));
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Row 0 may be either goods, so the expected stock is chosen by its spid: A lists 4 and B 3,
    // never the 99 goods total.
    QVERIFY(w.stockGrid()->selectSourceRow(0));
    const QString goods = w.stock()->text(0, QStringLiteral("spid"));
    const QString expected = goods == u"A" ? QStringLiteral("4个") : QStringLiteral("3个");
    QString stock, caption;
    whenModal<ReferenceQuantityDialog>([&](ReferenceQuantityDialog *d) {
        stock = child<QLabel>(d, "Label18")->text();
        caption = child<QLabel>(d, "Label2")->text();
        d->reject();
    });
    // N6 on the row's menu opens the reference quantity dialog.
    for (QAction *a : w.stockMenu()->actions())
        if (a->objectName() == u"N6")
            a->trigger();
    QCOMPARE(stock, expected);
    QCOMPARE(caption, QStringLiteral("参考退货数量："));
    // The copies put the row's texts on the clipboard.
    for (QAction *a : w.stockMenu()->actions())
        if (a->objectName() == u"N3")
            a->trigger();
    // N3 copies the row's goods id.
    QCOMPARE(QApplication::clipboard()->text(), goods);
}

QTEST_MAIN(TestStockReportWindows)
#include "tst_stockreportwindows.moc"
