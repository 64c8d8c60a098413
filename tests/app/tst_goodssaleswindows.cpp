/*
 * Drives the goods sales statistics window, the single-goods analysis and the sales ranking as an
 * operator would, over a fresh test database with the goods sales fixture written in init.
 * File-local helpers read a model column in row order, find a row by its xsid number, read the
 * labels of a chart's first series, and insert extra tempxsph sales for the ranking. Each test
 * queues whenModal handlers before the entry, click or opener that shows a modal window, and the
 * handler records what it sees and rejects. The checks cover lists, footers, page switches, chart
 * labels and marks, printouts and recorded boxes.
 */
#include "app/common/datagrid.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/reportchart.h"
#include "app/common/reportpreview.h"
#include "app/documents/documentpartner.h"
#include "app/masterdata/categorytree.h"
#include "app/reports/categorypicker.h"
#include "app/reports/goodssalesfilterdialog.h"
#include "app/reports/goodssalesstatisticswindow.h"
#include "app/reports/openers.h"
#include "app/reports/reportfields.h"
#include "app/reports/salesrankingwindow.h"
#include "app/reports/singlegoodsanalysiswindow.h"
#include "app/common/choicefield.h"
#include "app/shell/mainentries.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/report/reportdocument.h"
#include "goodssalesfixture.h"
#include "chartchecks.h"
#include "testdb.h"
#include "windowtest.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QHelpEvent>
#include <QDateEdit>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeWidget>
#include <QXYSeries>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// The fixture's sales fall in this month; the tests use April 2024 as a period with no fixture
// sales.
const ListPeriod March{QDate(2024, 3, 1), QDate(2024, 3, 31)};

// Keeps the model's row order, unlike a sorted list, so comparisons against it also check the
// ordering.
QStringList column(const PagedQueryModel *m, const char *field)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->text(r, QString::fromLatin1(field));
    return out;
}

int rowOf(const PagedQueryModel *m, const QString &number)
{
    return m->findRow(QStringLiteral("xsid"), number);
}

// The points of a chart's one series: bar sets or pie slices, by label.
QStringList chartLabels(QChart *chart)
{
    // Only the first series is read; a chart with none gives an empty list, which the tests read
    // as nothing drawn.
    QStringList labels;
    if (chart->series().isEmpty())
        return labels;
    // qobject_cast gives null for the other kind, so only the matching branch adds labels.
    if (auto *bars = qobject_cast<QStackedBarSeries *>(chart->series().first()))
        for (QBarSet *set : bars->barSets())
            labels << set->label();
    if (auto *pie = qobject_cast<QPieSeries *>(chart->series().first()))
        for (QPieSlice *slice : pie->slices())
            labels << slice->label();
    return labels;
}

// A sale of the ranking's goods `i`, as the ranking reads it.
void rankedSale(Database &db, int i, const QString &name, double quantity, double amount, double profit,
                const QString &date = QStringLiteral("2024-03-10"))
{
    // Document XS<i> and goods P<i> padded to two digits: i = 3 gives XS3 and P03, i = 26 gives
    // P26. The warehouse and customer are fixed, and the date defaults to one in March 2024.
    db.exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, sl, zje, lr, ck, ywf) "
                           "VALUES ('xs', ?, ?, ?, ?, ?, ?, ?, '二号仓', '客户一')"),
            {QStringLiteral("XS%1").arg(i), date, QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), name, quantity,
             amount, profit});
}

} // namespace

// The goods sales statistics, the single-goods analysis and the sales
// ranking driven as the operator does: their openers and rights, the pages
// and what switching them resets, the filter dialog, the re-print of a
// line, and the ranking's chart.
class TestGoodsSalesWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void openersRefuseWithoutTheirRight_data();
    void openersRefuseWithoutTheirRight();
    void openerListsTheMonth();
    void firstPageAndFilter();
    void chartPageDrawsTheListShown();
    void pagesResetCategoryAndRequery();
    void supplierByNameAndAll();
    void reprintOfALine();
    void singleGoodsAnalysis();
    void rankingChartsTwentyRows();
    void rankingNamesEachBar();
    void businessAnalysisOpeners();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_messages;
};

void TestGoodsSalesWindows::init()
{
    m_t = std::make_unique<TestDb>();
    ProgramFolder(m_t->folder()).prepare();
    m_messages = std::make_unique<MessageRecorder>();
    GoodsSalesFixture::write(db());
}

void TestGoodsSalesWindows::cleanup()
{
    m_messages.reset();
    m_t.reset();
}

void TestGoodsSalesWindows::openersRefuseWithoutTheirRight_data()
{
    // Each row holds the entry's control, the 1-based position of its flag in tjbb and the refusal
    // text it must show.
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("商品销售统计") << "SpeedButton2" << 5 << "您没有权限统计商品销售统计！";
    QTest::newRow("销售排行") << "SpeedButton35" << 10 << "您没有权限查看商品销售排行！";
}

void TestGoodsSalesWindows::openersRefuseWithoutTheirRight()
{
    QFETCH(QString, control);
    QFETCH(int, position);
    QFETCH(QString, refusal);
    // Twenty flags are set and only the tested one cleared: position 5 clears index 4.
    QString rights(20, u'1');
    rights[position - 1] = u'0';
    ctx().session().czyRights.tjbb = rights;
    QWidget parent;
    QVERIFY(!runEntry(control, &parent, ctx()));
    QCOMPARE(m_messages->texts(), QStringList{refusal});
    // A refused entry leaves no dialog under the parent.
    QVERIFY(!parent.findChild<QDialog *>());
}

void TestGoodsSalesWindows::openerListsTheMonth()
{
    // A sale of this month: the opener lists the month to date without a box.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Today's sale lies inside the month to date that the opener lists.
    db().exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, sl, zje, lr, ywf) "
                             "VALUES ('xs', 'XS9', ?, 'G', '苹果汁', 1, 30, 10, '客户一')"),
              {today});
    QStringList listed;
    QString from;
    whenModal<GoodsSalesStatisticsWindow>([&](GoodsSalesStatisticsWindow *w) {
        listed = column(w->lines(), "xsid");
        // The lines page's period, read to check that it starts on the first of the current month.
        from = w->period(GoodsSalesStatisticsWindow::LinesPage)->period().from.toString(Qt::ISODate);
        QCOMPARE(w->windowTitle(), QStringLiteral("商品销售统计报表"));
        QCOMPARE(w->size(), QSize(792, 513));
        w->reject();
    });
    QWidget parent;
    QVERIFY(runEntry(u"SpeedButton2", &parent, ctx()));
    QCOMPARE(listed, QStringList{"XS9"});
    QCOMPARE(from, QDate::currentDate().toString(QStringLiteral("yyyy-MM-01")));
    QVERIFY(m_messages->shown().isEmpty());

    // The ranking opens on the grid and the bars, without a query.
    bool ranked = true;
    whenModal<SalesRankingWindow>([&](SalesRankingWindow *w) {
        ranked = w->ranking()->isLoaded();
        // Opens on page 0 with the bar option checked, all warehouses and total sales as the
        // content.
        QCOMPARE(w->pages()->currentIndex(), 0);
        QVERIFY(w->barsButton()->isChecked());
        QCOMPARE(w->warehouse()->text(), QStringLiteral("所有仓库"));
        QCOMPARE(w->content()->currentText(), QStringLiteral("总销售额"));
        QCOMPARE(w->size(), QSize(776, 555));
        w->reject();
    });
    QVERIFY(runEntry(u"SpeedButton35", &parent, ctx()));
    QVERIFY(!ranked);
}

void TestGoodsSalesWindows::firstPageAndFilter()
{
    GoodsSalesStatisticsWindow w(ctx());
    // Loads the lines page for the given period directly, without the filter dialog.
    w.showFirstList(March);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.lines()->rowCount(), 4);
    DataGrid *grid = w.lineGrid();
    // Four lines: the footer counts them and sums zhje to 70.
    QCOMPARE(grid->footerText(grid->columnOf(QStringLiteral("spmc"))), QStringLiteral("共4条记录"));
    QCOMPARE(grid->footerValue(QStringLiteral("zhje")), Money(70));
    const int xt = rowOf(w.lines(), GoodsSalesFixture::Xt1);
    QCOMPARE(grid->rowColor(xt), QColor(211, 232, 207));
    QCOMPARE(grid->rowColor(rowOf(w.lines(), GoodsSalesFixture::Xs1)), QColor(201, 208, 232));
    // Cost is read as money, here 33.33 for Xs1.
    QCOMPARE(w.lines()->money(rowOf(w.lines(), GoodsSalesFixture::Xs1), QStringLiteral("cb")), Money::of("33.33"));

    // "过滤" with "退货单": only the return, no chart and no box.
    whenModal<GoodsSalesFilterDialog>([](GoodsSalesFilterDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("过滤"));
        QCOMPARE(d->size(), QSize(260, 233));
        // setCurrent takes both the shown text and the SalesLineKind value.
        d->kind()->setCurrent(QStringLiteral("退货单"), int(SalesLineKind::Returns));
        press(Qt::Key_F5);
    });
    click(&w, "SpeedButton2");
    QCOMPARE(column(w.lines(), "xsid"), QStringList{GoodsSalesFixture::Xt1});
    // The filter draws no chart.
    QVERIFY(w.chart()->series().isEmpty());
    // "退出(F4)" runs nothing.
    whenModal<GoodsSalesFilterDialog>([](GoodsSalesFilterDialog *d) {
        d->kind()->setCurrent(QStringLiteral("销售单"), int(SalesLineKind::Sales));
        // F4 leaves the dialog, so the list keeps the single return from the previous filter.
        press(Qt::Key_F4);
    });
    click(&w, "SpeedButton2");
    QCOMPARE(w.lines()->rowCount(), 1);

    // "查询(F2)" lists all four again, with the category chart.
    activate(&w);
    w.goodsText()->setFocus();
    press(Qt::Key_F2);
    QCOMPARE(w.lines()->rowCount(), 4);
    // F2 lists the four lines again and draws one point per category.
    QCOMPARE(chartLabels(w.chart()), (QStringList{"饮料", "食品"}));
    // The chart title is built from the short forms of the period's two ends.
    QCOMPARE(w.chart()->title(), QStringLiteral("销售情况(%1至%2)")
                                     .arg(Messages::shortDate(March.from), Messages::shortDate(March.to)));

    // A goods text that matches nothing: the box with the page's lines.
    w.goodsText()->setText(QStringLiteral("无此商品"));
    // Button1 queries with the goods text; the single box names that text among the lines page's
    // conditions.
    click(&w, "Button1");
    QCOMPARE(m_messages->texts().size(), 1);
    QVERIFY(m_messages->texts().first().contains(QStringLiteral("商品名称或编号：无此商品")));
}

// The chart page shows the category chart of the list's period as soon as
// it comes to the front, without another query, and follows a list read
// while it is in front.
void TestGoodsSalesWindows::chartPageDrawsTheListShown()
{
    GoodsSalesStatisticsWindow w(ctx());
    w.showFirstList(March);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Before the chart page comes to the front nothing is drawn.
    QVERIFY(w.chart()->series().isEmpty());
    auto *views = child<QTabWidget>(&w, "PageControl2");
    // Showing page 1 draws from the list already read: no new query and no box.
    views->setCurrentIndex(1);
    QCOMPARE(chartLabels(w.chart()), (QStringList{"饮料", "食品"}));
    QCOMPARE(w.chart()->title(), QStringLiteral("销售情况(%1至%2)")
                                     .arg(Messages::shortDate(March.from), Messages::shortDate(March.to)));
    QVERIFY(m_messages->shown().isEmpty());

    const ListPeriod april{QDate(2024, 4, 1), QDate(2024, 4, 30)};
    // Reading another period while the chart is in front redraws it: April gives no points and the
    // title follows April.
    w.showFirstList(april);
    QVERIFY(chartLabels(w.chart()).isEmpty());
    QCOMPARE(w.chart()->title(), QStringLiteral("销售情况(%1至%2)")
                                     .arg(Messages::shortDate(april.from), Messages::shortDate(april.to)));
}

void TestGoodsSalesWindows::pagesResetCategoryAndRequery()
{
    GoodsSalesStatisticsWindow w(ctx());
    w.showFirstList(March);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Category 食品 on the first page.
    CategoryPicker *first = w.category(GoodsSalesStatisticsWindow::LinesPage);
    // The tree panel opens, node 2 is chosen and Button3 confirms; the list then narrows to Xs2
    // alone.
    first->showPanel();
    QTreeWidget *tree = child<QTreeWidget>(&w, "TreeView1");
    tree->setCurrentItem(CategoryTree::findNodeById(tree, 2));
    click(&w, "Button3");
    QCOMPARE(first->field()->text(), QStringLiteral("食品"));
    QCOMPARE(column(w.lines(), "xsid"), QStringList{GoodsSalesFixture::Xs2});

    // The supplier page had no query: nothing runs there.
    w.pages()->setCurrentIndex(GoodsSalesStatisticsWindow::SuppliersPage);
    // No query has run on the supplier page yet, so its model is not paged.
    QVERIFY(!w.suppliers()->isPaged());
    // Changing page resets the category on all three pages.
    for (int page = 0; page < 3; ++page)
        QCOMPARE(w.category(GoodsSalesStatisticsWindow::Page(page))->field()->text(), QStringLiteral("所有类别"));
    // Both periods are set here; the customer page's F2 further down uses the one given now.
    w.period(GoodsSalesStatisticsWindow::SuppliersPage)->setPeriod(March);
    w.period(GoodsSalesStatisticsWindow::CustomersPage)->setPeriod(March);
    press(Qt::Key_F2);
    QCOMPARE(column(w.suppliers(), "ghsmc"), (QStringList{"甲供货商", "乙供货商"}));
    // The caption and the detail lines follow the first supplier row.
    QCOMPARE(w.supplierCaption()->text(), QStringLiteral("甲供货商"));
    QCOMPARE(column(w.supplierLines(), "djh"),
             (QStringList{GoodsSalesFixture::Xs1, GoodsSalesFixture::Xs3, GoodsSalesFixture::Xt1}));
    QCOMPARE(w.supplierGrid()->footerText(0), QStringLiteral("供货商数：2"));
    // The lines follow the row under the cursor.
    w.supplierGrid()->selectSourceRow(1);
    QCOMPARE(w.supplierCaption()->text(), QStringLiteral("乙供货商"));
    QCOMPARE(column(w.supplierLines(), "djh"), (QStringList{GoodsSalesFixture::Xs1, GoodsSalesFixture::Xt1}));

    // Back on the first page its open list runs again for every category.
    w.pages()->setCurrentIndex(GoodsSalesStatisticsWindow::LinesPage);
    // Back on the lines page the category id is 0 again and the list is read anew, giving all four
    // lines.
    QCOMPARE(first->categoryId(), 0);
    QCOMPARE(w.lines()->rowCount(), 4);

    // A sale written meanwhile shows when the supplier page is shown again.
    db().exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, sl, zje, lr, ywf) "
                             "VALUES ('xs', 'XS9', '2024-03-20', 'G', '苹果汁', 1, 30, 10, '客户二')"));
    // Showing the supplier page reads its summary again, so the xssl column includes the sale just
    // written.
    w.pages()->setCurrentIndex(GoodsSalesStatisticsWindow::SuppliersPage);
    QCOMPARE(column(w.suppliers(), "xssl"), (QStringList{"5", "2"}));

    // The customer page.
    w.pages()->setCurrentIndex(GoodsSalesStatisticsWindow::CustomersPage);
    press(Qt::Key_F2);
    QCOMPARE(column(w.customers(), "khmc"), (QStringList{"客户一", "客户二"}));
    QCOMPARE(w.customerGrid()->footerText(0), QStringLiteral("客户数：2"));
    // The lrl column of the first customer reads 35.
    QCOMPARE(w.customers()->money(0, QStringLiteral("lrl")), Money(35));
    QCOMPARE(w.customerCaption()->text(), QStringLiteral("客户一"));
    QCOMPARE(w.customerLineGrid()->footerText(0), QStringLiteral("记录数：3"));
    QVERIFY(m_messages->shown().isEmpty());
}

void TestGoodsSalesWindows::supplierByNameAndAll()
{
    GoodsSalesStatisticsWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.pages()->setCurrentIndex(GoodsSalesStatisticsWindow::SuppliersPage);
    w.period(GoodsSalesStatisticsWindow::SuppliersPage)->setPeriod(March);
    // Partner id 0 with a name: the supplier query Button6 runs matches by name.
    w.supplier()->setPartner(0, QStringLiteral("乙供货商"));
    click(&w, "Button6");
    QCOMPARE(column(w.suppliers(), "ghsmc"), QStringList{"乙供货商"});

    // A name no supplier has: the box, the summary keeps its rows.
    w.supplier()->setPartner(0, QStringLiteral("丙供货商"));
    click(&w, "Button6");
    // An unknown name records one box naming it; the summary keeps its previous row and the
    // caption is cleared.
    QCOMPARE(m_messages->texts().size(), 1);
    QVERIFY(m_messages->texts().first().contains(QStringLiteral("借货商名称：丙供货商")));
    QCOMPARE(w.suppliers()->rowCount(), 1);
    QVERIFY(w.supplierCaption()->text().isEmpty());

    // "查询全部供货商": every supplier, the box unticked again.
    w.allSuppliers()->click();
    QCOMPARE(w.supplier()->field()->text(), QStringLiteral("全部供货商"));
    QCOMPARE(w.suppliers()->rowCount(), 2);
    QVERIFY(!w.allSuppliers()->isChecked());
}

void TestGoodsSalesWindows::reprintOfALine()
{
    GoodsSalesStatisticsWindow w(ctx());
    w.showFirstList(March);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.lineGrid()->selectSourceRow(rowOf(w.lines(), GoodsSalesFixture::Xs1));
    // The printout follows the selected line; the sale Xs1 uses template rmlsxs with its own
    // number, warehouse, handler and date.
    std::optional<report::Report> r = w.documentPrintout();
    QVERIFY(r);
    QCOMPARE(r->templateName(), QStringLiteral("rmlsxs"));
    QCOMPARE(r->variable(QStringLiteral("id")), GoodsSalesFixture::Xs1);
    QCOMPARE(r->variable(QStringLiteral("ck")), QStringLiteral("一号仓"));
    QCOMPARE(r->variable(QStringLiteral("jbr")), QStringLiteral("李四"));
    QCOMPARE(r->variable(QStringLiteral("kdrq")), QStringLiteral("2024-03-05"));

    // A return prints its amounts positive.
    w.lineGrid()->selectSourceRow(rowOf(w.lines(), GoodsSalesFixture::Xt1));
    r = w.documentPrintout();
    QVERIFY(r);
    // A return uses template rmxsth; its amount yfje prints positive as 30.00, with its remark.
    QCOMPARE(r->templateName(), QStringLiteral("rmxsth"));
    QCOMPARE(r->variable(QStringLiteral("yfje")), QStringLiteral("30.00"));
    QCOMPARE(r->variable(QStringLiteral("bz")), QStringLiteral("破损"));

    QString shown;
    // SpeedButton4 opens the preview of the selected line; the handler keeps its plain text and
    // rejects.
    whenModal<ReportPreview>([&shown](ReportPreview *preview) {
        shown = preview->document().body().toPlainText();
        preview->reject();
    });
    click(&w, "SpeedButton4");
    QVERIFY2(shown.contains(QStringLiteral("苹果汁")), qPrintable(shown));

    // Any other kind of number prints nothing.
    db().exec(QStringLiteral("UPDATE tempxsph SET djh = 'PF2403080010001' WHERE djh = ?"), {GoodsSalesFixture::Xt1});
    w.showFirstList(March);
    w.lineGrid()->selectSourceRow(rowOf(w.lines(), QStringLiteral("PF2403080010001")));
    QVERIFY(!w.documentPrintout());
}

void TestGoodsSalesWindows::singleGoodsAnalysis()
{
    GoodsSalesStatisticsWindow w(ctx());
    // April has no fixture sales, so SpeedButton6 finds no line: no window and no box.
    w.showFirstList({QDate(2024, 4, 1), QDate(2024, 4, 30)});
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // An empty list: nothing opens.
    click(&w, "SpeedButton6");
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(m_messages->shown().isEmpty());

    w.showFirstList(March);
    w.lineGrid()->selectSourceRow(rowOf(w.lines(), GoodsSalesFixture::Xs1));
    QStringList cells;
    // Values are gathered inside the handler and compared once after the click returns.
    whenModal<SingleGoodsAnalysisWindow>([&cells](SingleGoodsAnalysisWindow *a) {
        QCOMPARE(a->windowTitle(), QStringLiteral("单品分析"));
        QCOMPARE(a->size(), QSize(644, 446));
        // The two labels show the selected goods and its supplier.
        cells << child<QLabel>(a, "Label2")->text() << child<QLabel>(a, "Label4")->text();
        // Nothing sold this year in the fixture (March 2024 lies behind).
        cells << a->cell(QStringLiteral("销售数量"), 2) << a->cell(QStringLiteral("销售金额(元)"), 2)
              << a->cell(QStringLiteral("销售毛利率%"), 3) << QString::number(a->table()->topLevelItemCount());
        // The chart by month over March 2024.
        child<QRadioButton>(a, "RadioButton2")->setChecked(true);
        // Month mode from January to March 2024; the month box shows two digits, so 1 reads "01".
        child<QSpinBox>(a, "SpinEdit1")->setValue(2024);
        child<QSpinBox>(a, "SpinEdit2")->setValue(1);
        child<QSpinBox>(a, "SpinEdit3")->setValue(2024);
        child<QSpinBox>(a, "SpinEdit4")->setValue(3);
        QCOMPARE(child<QSpinBox>(a, "SpinEdit2")->text(), QStringLiteral("01"));
        click(a, "Button2");
        // Monthly analysis: the title and one series.
        cells << a->chart()->title() << QString::number(a->chart()->series().size());
        // March alone: its one point keeps its mark, as it draws no line.
        child<QSpinBox>(a, "SpinEdit2")->setValue(3);
        click(a, "Button2");
        auto *line = qobject_cast<QXYSeries *>(a->chart()->series().value(0));
        cells << QString::number(line ? line->count() : -1) << QString::number(line && line->pointsVisible());
        // Each point's value as a mark on a red line 2 pixels wide; the
        // days of March by day, without point markers, named whole.
        cells << markTexts(a->chart()) << QString::number(line->pen().width())
              << QString::number(line->color() == QColor(Qt::red));
        a->pages()->setCurrentIndex(1);
        // By day over March on page 1: the marks of the two days, 2 and -1 joined by a space, with
        // no point markers.
        child<QRadioButton>(a, "RadioButton1")->setChecked(true);
        child<QDateEdit>(a, "DateTimePicker1")->setDate(March.from);
        child<QDateEdit>(a, "DateTimePicker2")->setDate(March.to);
        click(a, "Button1");
        line = qobject_cast<QXYSeries *>(a->chart()->series().value(0));
        cells << markTexts(a->chart()).join(u' ') << QString::number(line->pointsVisible());
        // QTRY polls until the axis names exist, then until none is cut short.
        QTRY_VERIFY(!bottomNames(a->chart()).isEmpty());
        QTRY_VERIFY2(textsNotWhole(a->chart()).isEmpty(), qPrintable(textsNotWhole(a->chart()).join(u'|')));
        cells << bottomNames(a->chart()).first() << bottomNames(a->chart()).last();
        a->reject();
    });
    click(&w, "SpeedButton6");
    // The full sequence of values gathered in the handler, in the order they were appended.
    QCOMPARE(cells, (QStringList{"苹果汁", "乙供货商", "0", "￥0.00", "0.00", "9", "按月分析", "1", "1", "1", "1", "2",
                                 "1", "2 -1", "0", "2024-03-05", "2024-03-08"}));
}

// Goods 1 to 25 with margins of 1 to 25 per cent, and a goods of 1,234,567.5
// at 30 per cent given back whole (quantity 0): the chart shows the first
// twenty, each bar with its value as a mark.
void TestGoodsSalesWindows::rankingChartsTwentyRows()
{
    // Goods i sells quantity i for 100 with profit i, a margin of i per cent.
    for (int i = 1; i <= 25; ++i)
        rankedSale(db(), i, QStringLiteral("商品%1").arg(i), i, 100, i);
    // 370370.25 on 1234567.5 is 30 per cent, above all the others. The chart therefore holds this
    // goods, then goods 25 down to 7, twenty in all.
    rankedSale(db(), 26, QStringLiteral("大额商品"), 0, 1234567.5, 370370.25);
    SalesRankingWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.period()->setPeriod(March);
    w.goodsText()->setText(QStringLiteral("商品"));
    press(Qt::Key_F2);
    // The grid holds all 26 rows while the chart shows only twenty.
    QCOMPARE(w.ranking()->rowCount(), 26);
    QCOMPARE(w.grid()->footerText(w.grid()->columnOf(QStringLiteral("spmc"))), QStringLiteral("品种合计：26"));
    QStringList top{QStringLiteral("大额商品")};
    for (int i = 25; i > 6; --i)
        top << QStringLiteral("商品%1").arg(i);
    QCOMPARE(chartLabels(w.barChart()), top);
    QCOMPARE(chartLabels(w.pieChart()), top);
    // Marks carry thousands separators and only the decimals the value needs.
    QStringList marks{QStringLiteral("1,234,567.5")};
    for (int i = 25; i > 6; --i)
        marks << QStringLiteral("100");
    QCOMPARE(markTexts(w.barChart()), marks);
    // Page 1 lays the bars out; the first bar's name is the large goods and the last is goods 7.
    w.pages()->setCurrentIndex(1);
    QTRY_COMPARE(bottomNames(w.barChart()).value(0), top.first());
    QTRY_VERIFY2(textsNotWhole(w.barChart()).isEmpty(), qPrintable(textsNotWhole(w.barChart()).join(u'|')));
    QCOMPARE(bottomNames(w.barChart()).last(), top.last());

    // The radio buttons switch between pie and bars; both show the same twenty labels.
    child<QRadioButton>(&w, "RadioButton2")->setChecked(true);
    QVERIFY(!w.showsBars());
    QCOMPARE(chartLabels(w.pieChart()), top);
    child<QRadioButton>(&w, "RadioButton1")->setChecked(true);
    QVERIFY(w.showsBars());
    QCOMPARE(chartLabels(w.barChart()), top);

    // Another content: the same points, other values.
    w.content()->setCurrentIndex(1);
    QCOMPARE(chartLabels(w.barChart()), top);
    auto *bars = qobject_cast<QStackedBarSeries *>(w.barChart()->series().first());
    QCOMPARE(bars->barSets().at(1)->at(1), 25.0);
    QCOMPARE(markTexts(w.barChart()).mid(0, 3), (QStringList{"0", "25", "24"}));

    // Nothing found: the box with the ranking's lines.
    w.goodsText()->setText(QStringLiteral("无此商品"));
    // Nothing found: the box names the warehouse condition and the chart is emptied.
    click(&w, "Button1");
    QCOMPARE(m_messages->texts().size(), 1);
    QVERIFY(m_messages->texts().first().contains(QStringLiteral("仓库：所有仓库")));
    QVERIFY(chartLabels(w.barChart()).isEmpty());
}

// Twenty goods ranked at the window's size, one of them with a name of 28
// characters: each bar carries its own name under it, the bars in equal
// slots, no two names overlapping; a name shortened to fit shows its whole
// name as the tooltip over it.
void TestGoodsSalesWindows::rankingNamesEachBar()
{
    const QString longName = QStringLiteral("农夫山泉天然饮用水550ml×24瓶整箱装（家庭实惠装）");
    const QStringList goods{QStringLiteral("可乐"),   QStringLiteral("雪碧"),   longName,
                            QStringLiteral("矿泉水"), QStringLiteral("橙汁"),   QStringLiteral("绿茶"),
                            QStringLiteral("红茶"),   QStringLiteral("方便面"), QStringLiteral("火腿肠"),
                            QStringLiteral("薯片"),   QStringLiteral("苏打饼干"), QStringLiteral("面包"),
                            QStringLiteral("纯牛奶"), QStringLiteral("酸奶"),   QStringLiteral("速溶咖啡"),
                            QStringLiteral("啤酒"),   QStringLiteral("白酒"),   QStringLiteral("口香糖"),
                            QStringLiteral("巧克力"), QStringLiteral("棒棒糖")};
    // Profit 40 - i on 100 gives margins from 40 down to 21 per cent, so the ranking keeps the
    // list's order.
    for (int i = 0; i < goods.size(); ++i)
        rankedSale(db(), i + 1, goods.at(i), 1, 100, 40 - i, QStringLiteral("2024-05-10")); // ranked by margin
    SalesRankingWindow w(ctx());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The bars are laid out at the window's own size.
    QCOMPARE(w.size(), QSize(776, 555));
    w.period()->setPeriod({QDate(2024, 5, 1), QDate(2024, 5, 31)});
    press(Qt::Key_F2);
    QCOMPARE(w.ranking()->rowCount(), 20);
    QCOMPARE(chartLabels(w.barChart()), goods);
    w.pages()->setCurrentIndex(1);
    QChart *chart = w.barChart();
    // Polled until the bars are laid out; barNameFaults then lists every bar whose name is
    // missing, misplaced or overlapping.
    QTRY_VERIFY2(barNameFaults(chart, goods).isEmpty(), qPrintable(barNameFaults(chart, goods).join(u'|')));
    QVERIFY2(textsNotWhole(chart).isEmpty(), qPrintable(textsNotWhole(chart).join(u'|')));

    // Pointed at, a shortened name tells the whole of it.
    for (const QGraphicsSimpleTextItem *name : ReportChart::barNames(chart)) {
        // Only shortened names carry a tooltip.
        if (name->toolTip().isEmpty())
            continue;
        auto *view = child<QChartView>(&w, "Chart1");
        // The name's centre is mapped from the chart scene to the view, and a tooltip help event
        // is sent there.
        const QPoint at = view->mapFromScene(name->mapToScene(name->boundingRect().center()));
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &help);
        QTRY_COMPARE(QToolTip::text(), name->toolTip());
        // Hidden so that the next name's check sees its own tooltip text.
        QToolTip::hideText();
    }
}

void TestGoodsSalesWindows::businessAnalysisOpeners()
{
    QStringList listed;
    whenModal<GoodsSalesStatisticsWindow>([&listed](GoodsSalesStatisticsWindow *w) {
        listed = column(w->lines(), "xsid");
        // The opener also sets the supplier page's period to March.
        QCOMPARE(w->period(GoodsSalesStatisticsWindow::SuppliersPage)->period().from, March.from);
        w->reject();
    });
    QWidget parent;
    openGoodsSalesStatisticsFor(&parent, ctx(), March.from, March.to);
    QCOMPARE(listed.size(), 4);

    QStringList ranked;
    whenModal<SalesRankingWindow>([&ranked](SalesRankingWindow *w) {
        // The ranking opener reads at once and orders the goods H, G, K, with three bars.
        ranked = column(w->ranking(), "spid");
        QCOMPARE(chartLabels(w->barChart()).size(), 3);
        w->reject();
    });
    openSalesRankingFor(&parent, ctx(), March.from, March.to);
    QCOMPARE(ranked, (QStringList{"H", "G", "K"}));
    // An empty period: no box.
    whenModal<SalesRankingWindow>([](SalesRankingWindow *w) { w->reject(); });
    openSalesRankingFor(&parent, ctx(), QDate(2024, 4, 1), QDate(2024, 4, 30));
    QVERIFY(m_messages->shown().isEmpty());
}

QTEST_MAIN(TestGoodsSalesWindows)
#include "tst_goodssaleswindows.moc"
