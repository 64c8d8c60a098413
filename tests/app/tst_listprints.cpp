// Every list print of the program, pressed from its window's "打印" on one
// small shop with known figures, read back from the preview's PDF: each
// printed row shows its values under their own headings, money with two
// decimals and quantities as the grids show them, and the totals under
// theirs. The workbook each preview exports holds what its print shows, in
// the same order, its figures numbers: the quantity format on quantities and
// their sums, the money format on money. The preview's export opens the
// workbook, and its find box keeps room beside all the buttons.

#include "app/accounts/accountgoodspage.h"
#include "app/accounts/accountsummarypage.h"
#include "app/accounts/financehubpages.h"
#include "app/accounts/financehubwindow.h"
#include "app/accounts/financereportspage.h"
#include "app/accounts/runningaccountwindow.h"
#include "app/common/datagrid.h"
#include "app/common/desktoplinks.h"
#include "app/common/dateedit.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/messages.h"
#include "app/common/periodfields.h"
#include "app/common/reportpreview.h"
#include "app/reports/businessanalysiswindow.h"
#include "app/reports/goodspurchasestatisticswindow.h"
#include "app/reports/goodssalesstatisticswindow.h"
#include "app/reports/printcolumnsdialog.h"
#include "app/reports/salesmanpurchasestatisticswindow.h"
#include "app/reports/salesmansalesstatisticswindow.h"
#include "app/reports/salesrankingwindow.h"
#include "app/reports/stockalarmwindow.h"
#include "app/reports/stockcostwindow.h"
#include "app/reports/stockquerywindow.h"
#include "engine/accounts/financebookings.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/report/reportcatalog.h"
#include "engine/reports/salesmanstatistics.h"
#include "shopday.h"
#include "testdb.h"
#include "windowtest.h"
#include "xlsxread.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// The shop's one day of business: March 5th, 2005.
const QDate Day(2005, 3, 5);
const ListPeriod March{QDate(2005, 3, 1), QDate(2005, 3, 31)};

using Window = std::unique_ptr<QWidget>;
using Opener = std::function<Window(Context &)>;
using Press = std::function<void(QWidget *)>;

// A window filled as the operator fills it, and its "打印" pressed.
struct ListPrint
{
    Opener open;
    Press press;
};

// A window of type W, filled by `fill`.
template <typename W>
Opener filled(std::function<void(W &)> fill)
{
    return [fill](Context &c) -> Window {
        auto w = std::make_unique<W>(c);
        fill(*w);
        return w;
    };
}

// The button called `name` in `w` (a page of a window, or the window).
void pressIn(QWidget *w, const char *name) { child<QAbstractButton>(w, name)->click(); }

// Presses the button called `name` of the window, or of the window's page.
Press button(const char *name)
{
    return [name](QWidget *w) { pressIn(w, name); };
}
template <typename W, typename Page>
Press button(Page *(W::*page)() const, const char *name)
{
    return [page, name](QWidget *w) { pressIn((static_cast<W *>(w)->*page)(), name); };
}

// The business analysis's page "按日分析" on March.
const Opener Days = filled<BusinessAnalysisWindow>([](BusinessAnalysisWindow &w) {
    w.pages()->setCurrentIndex(1);
    w.dayPeriod()->setPeriod(March);
    w.queryDays();
});

// The salesman sales statistics' document list on March.
const Opener SalesmanDocuments = filled<SalesmanSalesStatisticsWindow>([](SalesmanSalesStatisticsWindow &w) {
    w.showPeriod(March);
    w.statistics();
    w.showView(0);
});

// A running account on March: the partner's documents, then the page `page`
// (a goods page, or the summary page after them) queried for the partner.
Opener account(PartnerKind kind, qint64 partner, const QString &name, int page)
{
    return [=](Context &c) -> Window {
        std::unique_ptr<RunningAccountWindow> w;
        if (kind == PartnerKind::Supplier)
            w = std::make_unique<SupplierAccountWindow>(c);
        else
            w = std::make_unique<CustomerAccountWindow>(c);
        child<DateEdit>(w.get(), "DateTimePicker1")->setDate(March.from);
        child<DateEdit>(w.get(), "DateTimePicker2")->setDate(March.to);
        w->showPartner(partner, name);
        w->pages()->setCurrentIndex(page);
        const RunningAccounts::Period period{March.from, March.to};
        if (page > 0 && page <= w->goodsPages().size()) {
            w->goodsPages().at(page - 1)->enter(period, name);
        } else if (page > 0) {
            w->summaryPage()->setPeriod(period);
            w->summaryPage()->query();
        }
        return w;
    };
}

// A running account's goods page on "汇总表" or "流水表", then its "打印".
Press goodsView(int page, const char *radio, const char *print)
{
    return [=](QWidget *w) {
        AccountGoodsPage *goods = static_cast<RunningAccountWindow *>(w)->goodsPages().at(page - 1);
        pressIn(goods, radio);
        pressIn(goods, print);
    };
}

// A workbook cell as the print shows it: a number in its format (money with
// two decimals, any other as short as it goes), a text as it stands.
QString shownText(const XlsxCell &cell, const QString &format)
{
    if (!cell.number)
        return cell.text;
    const Money value = Money::parse(cell.text).value_or(Money());
    return format == QLatin1String("#,##0.00") ? value.toString(2) : value.toPlain();
}

// The words of a print or a workbook run together as they read: without
// spaces, thousands separators and page numbers.
QString runTogether(QString text)
{
    static const QRegularExpression spaces(QStringLiteral("[\\s,]"));
    static const QRegularExpression pageNumbers(QStringLiteral("第\\d+页(/共\\d+页)?"));
    return text.remove(spaces).remove(pageNumbers);
}

// The workbook's words in their order, as runTogether() gives them.
QString workbookWords(const QString &xlsx)
{
    const QList<QList<XlsxCell>> cells = sheetCells(xlsx, 1);
    const QList<QStringList> formats = sheetFormats(xlsx, 1);
    QString text;
    for (qsizetype r = 0; r < cells.size(); ++r) {
        for (qsizetype c = 0; c < cells[r].size(); ++c)
            text += shownText(cells[r][c], formats.value(r).value(c)) + u' ';
        text += u'\n';
    }
    return text;
}

// Whether `shown` and `printed` differ; where they do, with some of each.
QString differenceOf(const QString &shown, const QString &printed)
{
    qsizetype at = 0;
    while (at < shown.size() && at < printed.size() && shown[at] == printed[at])
        ++at;
    if (at == shown.size() && at == printed.size())
        return {};
    return QStringLiteral("the workbook reads \"…%1\" where the print reads \"…%2\"")
        .arg(shown.mid(qMax(0, at - 20), 60), printed.mid(qMax(0, at - 20), 60));
}

// Whether the workbook has the cells "heading=value" on one row below the
// rows holding their headings, each in its heading's column, and each
// figure among them a number. Empty when it does, else what is wrong.
QString rowOfWorkbook(const QString &xlsx, const QStringList &expected)
{
    QStringList headings;
    for (const QString &cell : expected) {
        if (!cell.section(u'=', 0, 0).isEmpty())
            headings << cell.section(u'=', 0, 0);
    }
    const QList<QList<XlsxCell>> cells = sheetCells(xlsx, 1);
    const QList<QStringList> texts = sheetTexts(xlsx, 1);
    const QList<QStringList> formats = sheetFormats(xlsx, 1);
    // Each heading's column, from the first row that holds it (a heading may
    // stand over others, in a row of its own).
    QHash<QString, qsizetype> columns;
    qsizetype head = 0;
    for (; head < texts.size() && columns.size() < headings.size(); ++head) {
        for (const QString &h : std::as_const(headings)) {
            if (!columns.contains(h) && texts[head].contains(h))
                columns.insert(h, texts[head].indexOf(h));
        }
    }
    if (columns.size() < headings.size())
        return QStringLiteral("no rows hold the headings ") + headings.join(u',');
    for (qsizetype r = head; r < cells.size(); ++r) {
        QString wrong;
        for (const QString &cell : expected) {
            const QString heading = cell.section(u'=', 0, 0);
            if (heading.isEmpty())
                continue;
            const qsizetype at = columns.value(heading);
            const QString value = cell.section(u'=', 1);
            const XlsxCell found = cells[r].value(at);
            if (shownText(found, formats[r].value(at)) != value) {
                wrong = QStringLiteral("none");
                break;
            }
            if (Money::parse(value) && !found.number)
                wrong = heading + QStringLiteral(" is text, not a number: ") + value;
        }
        if (wrong.isEmpty())
            return {};
        if (wrong != QLatin1String("none"))
            return wrong;
    }
    return QStringLiteral("no row below the headings holds ") + expected.join(u',');
}

} // namespace

Q_DECLARE_METATYPE(ListPrint)

class TestListPrints : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void everyListPrintShowsValuesUnderTheirHeadings_data();
    void everyListPrintShowsValuesUnderTheirHeadings();
    void quantitySumsKeepTheQuantityFormat_data();
    void quantitySumsKeepTheQuantityFormat();
    void findBoxKeepsRoomForAFewCharacters_data();
    void findBoxKeepsRoomForAFewCharacters();
    void exportOpensTheWorkbookOrSaysWhereItIs_data();
    void exportOpensTheWorkbookOrSaysWhereItIs();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // The preview `press` shows, written as PDF (and its export as a
    // workbook to `xlsx` when given); empty when none showed. `fields` and
    // `templateName` receive the fields its rows give and its template.
    QString printed(const QString &name, const std::function<void()> &press, const QString &xlsx = {},
                    QStringList *fields = nullptr, QString *templateName = nullptr);

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_messages;
    QTemporaryDir m_out;
    QString m_receipt, m_sale;
    qint64 m_supplier = 0, m_customer = 0;
};

void TestListPrints::initTestCase()
{
    QVERIFY(m_out.isValid());
    m_t = std::make_unique<TestDb>();
    ProgramFolder(m_t->folder()).prepare();
    // One receipt of 8 商品A at 5.00 into 一号仓, fully paid, and one sale
    // of 12.5 at 36.816 (460.20), 400.00 of it paid: at the cost of 5.00
    // the sale earns 397.70, a margin of 86.42 %. An expense of 150.00 for
    // the rent and a fixed asset of 1234.50 bought the same day; 商品C (6
    // in stock) falls below its lower limit of 10.
    ShopDay shop(db(), ctx().session(), Day);
    m_receipt = shop.receipt({{QStringLiteral("A"), Quantity(8), Money(5)}}, Money(40));
    m_supplier = shop.supplier();
    m_customer = shop.customer();
    m_sale = shop.sale({{QStringLiteral("A"), Quantity::of("12.5"), Money::of("36.816")}}, Money(400));
    db().exec(QStringLiteral("UPDATE spxx SET zdkc = 10 WHERE id = 'C'"));
    db().exec(QStringLiteral("INSERT INTO fylx (lxmc, fyfx) VALUES ('房租', 0)"));
    FinanceBookings::bookExpenseIncome(db(), {Day, ExpenseJournal::Direction::Expense, QStringLiteral("房租"),
                                              Money(150), QStringLiteral("张三"), QStringLiteral("工行"),
                                              ctx().session().czyName, QStringLiteral("三月")});
    FinanceBookings::moveAssets(db(), {Day, true, Money::of("1234.5"), QStringLiteral("张三"), QStringLiteral("货架")});
}

void TestListPrints::cleanupTestCase()
{
    m_messages.reset();
    m_t.reset();
}

void TestListPrints::init()
{
    // The old recorder lets go of the boxes before the new one takes them.
    m_messages.reset();
    m_messages = std::make_unique<MessageRecorder>();
}

QString TestListPrints::printed(const QString &name, const std::function<void()> &press, const QString &xlsx,
                               QStringList *fields, QString *templateName)
{
    const QString pdf = m_out.filePath(name + QStringLiteral(".pdf"));
    bool shown = false;
    whenModal<ReportPreview>(
        [&](ReportPreview *preview) {
            if (fields && !preview->report().datasets().isEmpty())
                *fields = preview->report().datasets().first().fields();
            if (templateName)
                *templateName = preview->report().templateName();
            preview->savePdf(pdf);
            if (!xlsx.isEmpty())
                preview->exportXlsx(xlsx);
            shown = true;
            preview->reject();
        },
        300);
    press();
    if (!shown)
        QTest::qWait(3500); // the wait for the preview ends (and fails the test)
    return shown ? pdf : QString();
}

void TestListPrints::everyListPrintShowsValuesUnderTheirHeadings_data()
{
    QTest::addColumn<ListPrint>("print");
    QTest::addColumn<QStringList>("row");    // "heading=value" on the line of the first value
    QTest::addColumn<QStringList>("totals"); // the same for the totals line
    QTest::addColumn<QStringList>("texts");  // texts of the page (spaces dropped); "!…" one it lacks

    const QString xs = m_sale;
    const QString cj = m_receipt;
    const QString from = Messages::shortDate(March.from);
    const QString to = Messages::shortDate(March.to);

    // --- The business analysis by day and by month.
    QTest::newRow("营业(每日)分析")
        << ListPrint{Days, button("SpeedButton2")}
        << QStringList{"日期=2005-03-05", "采购数量=8", "采购金额=40.00", "销售数量=12.5", "销售金额=460.20",
                       "销售成本=62.50", "销售利润=397.70", "毛利率(%)=86.42"}
        << QStringList{"日期=合计", "采购数量=8", "采购金额=40.00", "销售数量=12.5", "销售金额=460.20",
                       "销售成本=62.50", "销售利润=397.70", "毛利率(%)=------"}
        << QStringList{"统计时间:" + from + "至" + to};
    QTest::newRow("营业(每月)分析")
        << ListPrint{filled<BusinessAnalysisWindow>([](BusinessAnalysisWindow &w) {
                         w.pages()->setCurrentIndex(2);
                         for (int i : {0, 2})
                             w.monthEdit(i)->setValue(2005);
                         w.monthEdit(1)->setValue(3);
                         w.monthEdit(3)->setValue(3);
                         w.queryMonths();
                     }),
                     button("SpeedButton4")}
        << QStringList{"统计月份=2005-03", "库存数量=44.5", "库存总额=181.50", "采购数量=8", "采购金额=40.00",
                       "销售数量=12.5", "销售金额=460.20", "销售成本=62.50", "销售利润=397.70", "毛利率(%)=86.42"}
        << QStringList{"统计月份=合计", "库存数量=-----", "采购数量=8", "采购金额=40.00", "销售数量=12.5",
                       "销售金额=460.20", "销售成本=62.50", "销售利润=397.70"}
        << QStringList{"统计日期:2005-03月至2005-03月"};

    // --- The goods sales statistics' three pages and the sales ranking.
    auto goodsSales = [](GoodsSalesStatisticsWindow::Page page) {
        return filled<GoodsSalesStatisticsWindow>([page](GoodsSalesStatisticsWindow &w) {
            w.pages()->setCurrentIndex(page);
            w.period(page)->setPeriod(March);
            if (page == GoodsSalesStatisticsWindow::LinesPage)
                w.queryLines();
            else if (page == GoodsSalesStatisticsWindow::SuppliersPage)
                w.querySuppliers();
            else
                w.queryCustomers();
        });
    };
    QTest::newRow("销售统计报表")
        << ListPrint{goodsSales(GoodsSalesStatisticsWindow::LinesPage), button("SpeedButton7")}
        << QStringList{"单据号=" + xs, "开单日期=2005-03-05", "商品编号=A", "商品名称=商品A", "单位=个",
                       "销售单价=36.82", "数量=12.5", "总金额=460.20", "经办人=张三", "仓库名称=一号仓",
                       "客户名称=城东超市", "毛利率=86.42"}
        << QStringList{} << QStringList{"记录数：1", "数量合计：12.5", "总金额合计：460.20"};
    QTest::newRow("供货商商品销售利润统计报表")
        << ListPrint{goodsSales(GoodsSalesStatisticsWindow::SuppliersPage), button("SpeedButton7")}
        << QStringList{"供货商名称=东方批发", "采购数量=8", "采购金额=40.00", "销售数量=12.5", "销售金额=460.20",
                       "销售完成比率(%)=156.25", "销售利润=397.70", "毛利率(%)=86.42"}
        << QStringList{} << QStringList{"供货商数：1", "销售金额合计：460.20", "销售利润合计：397.70", "采购金额合计：40.00"};
    QTest::newRow("客户销售利润统计报表")
        << ListPrint{goodsSales(GoodsSalesStatisticsWindow::CustomersPage), button("SpeedButton7")}
        << QStringList{"客户名称=城东超市", "销售数量=12.5", "销售金额=460.20", "销售利润=397.70", "毛利率(%)=86.42"}
        << QStringList{} << QStringList{"客户数：1", "销售金额合计：460.20", "销售利润合计：397.70"};
    QTest::newRow("商品销售排行统计")
        << ListPrint{filled<SalesRankingWindow>([](SalesRankingWindow &w) {
                         w.period()->setPeriod(March);
                         w.rank();
                     }),
                     button("SpeedButton2")}
        << QStringList{"商品编号=A", "商品名称=商品A", "销售数量=12.5", "总销售额=460.20", "利润=397.70",
                       "总利润率(%)=86.42"}
        << QStringList{} << QStringList{"合计：数量12.5", "总销售额460.20", "利润397.70"};

    // --- The purchase statistics.
    QTest::newRow("商品采购统计")
        << ListPrint{filled<GoodsPurchaseStatisticsWindow>([](GoodsPurchaseStatisticsWindow &w) {
                         w.period()->setPeriod(March);
                         w.statistics();
                     }),
                     button("SpeedButton3")}
        << QStringList{"单号=" + cj, "日期=2005-03-05", "供货商=东方批发", "商品名称=商品A", "仓库=一号仓",
                       "单位=个", "单价=5.00", "数量=8", "总金额=40.00", "经办人=张三"}
        << QStringList{} << QStringList{"记录数：1", "数量合计：8", "金额合计：40.00"};
    QTest::newRow("业务员采购统计")
        << ListPrint{filled<SalesmanPurchaseStatisticsWindow>([](SalesmanPurchaseStatisticsWindow &w) {
                         w.period()->setPeriod(March);
                         w.statistics();
                     }),
                     button("SpeedButton3")}
        << QStringList{"单号=" + cj, "开单日期=2005-03-05", "业务员=张三", "业务类型=采购进货", "应付金额=40.00",
                       "实付金额=40.00", "仓库=一号仓", "供货商=东方批发"}
        << QStringList{} << QStringList{"合计应付金额：40.00元", "合计实付金额：40.00元", "记录数：1"};

    // --- The salesman sales statistics: its three views and the performance.
    auto salesman = [](int view) {
        return filled<SalesmanSalesStatisticsWindow>([view](SalesmanSalesStatisticsWindow &w) {
            w.showPeriod(March);
            if (view == 0)
                w.statistics();
            else
                w.applyFilter(std::nullopt, std::nullopt, SalesBusiness::Sales);
            w.showView(view);
        });
    };
    QTest::newRow("销售明细单据表")
        << ListPrint{salesman(0), button("SpeedButton3")}
        << QStringList{"单据号=" + xs, "开单日期=2005-03-05", "业务员=张三", "仓库名称=一号仓", "单据说明=销售付款",
                       "应付金额=460.20", "实付金额=400.00", "客户名称=城东超市", "毛利率=86.42"}
        << QStringList{} << QStringList{"业务员名称：所有员工", "应付金额合计：460.20元", "实付金额合计：400.00元"};
    QTest::newRow("商品销售汇总表")
        << ListPrint{salesman(1), button("SpeedButton3")}
        << QStringList{"商品编号=A", "商品名称=商品A", "单位=个", "数量=12.5", "总金额=460.20", "库存数量=15.5"}
        << QStringList{"商品编号=合计", "商品名称=记录数：1", "数量=12.5", "总金额=460.20"} << QStringList{};
    QTest::newRow("商品销售明细表")
        << ListPrint{salesman(2), button("SpeedButton3")}
        << QStringList{"退货单号=" + xs, "开单日期=2005-03-05", "商品名称=商品A", "单位=个", "单价=36.82",
                       "数量=12.5", "总金额=460.20"}
        << QStringList{"退货单号=合计", "开单日期=记录数:1", "数量=12.5", "总金额=460.20"} << QStringList{};
    QTest::newRow("业务员业绩统计")
        << ListPrint{filled<SalesmanSalesStatisticsWindow>([](SalesmanSalesStatisticsWindow &w) {
                         w.showPeriod(March);
                         w.pages()->setCurrentIndex(1);
                     }),
                     button("SpeedButton6")}
        << QStringList{"业务员名称=张三", "销售金额=460.20", "退货金额=0.00", "合计金额=460.20", "已收回金额=400.00",
                       "未收回金额=60.20"}
        << QStringList{"业务员名称=合计", "销售金额=460.20", "退货金额=0.00", "合计金额=460.20",
                       "已收回金额=400.00", "未收回金额=60.20"}
        << QStringList{"统计日期:" + from + "至" + to, "销售商品往来金额", "结帐金额"};

    // --- The stock reports.
    QTest::newRow("库存成本统计")
        << ListPrint{filled<StockCostWindow>([](StockCostWindow &w) {
                         w.prepare(Day);
                         w.query();
                     }),
                     button("SpeedButton1")}
        << QStringList{"结算月份=2005-03", "仓库名称=所有仓库", "库存数量=44.5", "库存总金额=181.50", "进货数量=8",
                       "进货总金额=40.00", "销售数量=12.5", "销售总金额=460.20", "销售利润=397.70"}
        << QStringList{"结算月份=合计", "进货数量=8", "进货总金额=40.00", "销售数量=12.5", "销售总金额=460.20",
                       "销售利润=397.70"}
        << QStringList{};
    QTest::newRow("库存报警商品")
        << ListPrint{filled<StockAlarmWindow>([](StockAlarmWindow &w) { w.prepare(); }), button("SpeedButton4")}
        << QStringList{"商品编号=C", "商品名称=商品C", "单位=个", "当前库存=6", "库存下限=10"} << QStringList{}
        << QStringList{};
    QTest::newRow("库存商品统计")
        << ListPrint{filled<StockQueryWindow>([](StockQueryWindow &w) { w.prepare(QStringLiteral("当前库存查询 ")); }),
                     [](QWidget *w) {
                         whenModal<PrintColumnsDialog>([](PrintColumnsDialog *d) { d->accept(); });
                         pressIn(w, "SpeedButton1");
                     }}
        << QStringList{"商品编号=A", "商品名称=商品A", "库存数量=15.5", "销售总数=12.50", "成本均价=5.00",
                       "库存总价=77.50", "预设售价=10.00", "单位=个"}
        << QStringList{} << QStringList{"品种合计：5", "库存总数量：44.5", "库存总成本：181.50"};
    // Two of its columns unticked in "打印内容": the print and its workbook
    // leave them out.
    QTest::newRow("库存商品统计 两列不打印")
        << ListPrint{filled<StockQueryWindow>([](StockQueryWindow &w) { w.prepare(QStringLiteral("当前库存查询 ")); }),
                     [](QWidget *w) {
                         whenModal<PrintColumnsDialog>([](PrintColumnsDialog *d) {
                             d->box(1)->setChecked(false);
                             d->box(4)->setChecked(false);
                             d->accept();
                         });
                         pressIn(w, "SpeedButton1");
                     }}
        << QStringList{"商品编号=A", "商品名称=商品A", "库存数量=15.5", "成本均价=5.00", "库存总价=77.50", "单位=个"}
        << QStringList{} << QStringList{"品种合计：5", "库存总数量：44.5", "库存总成本：181.50", "!销售总数", "!预设售价"};
    QTest::newRow("商品变动统计")
        << ListPrint{filled<StockQueryWindow>([](StockQueryWindow &w) {
                         w.prepare(QStringLiteral("库存商品变动查询 "));
                         w.pages()->setCurrentIndex(1);
                         w.period()->setPeriod(March);
                         w.queryMovements();
                     }),
                     button("SpeedButton9")}
        << QStringList{"商品编号=A", "商品名称=商品A", "库存数量=15.5", "采购数量=8", "退货数量=0", "销售数量=12.5",
                       "退货商量=0"}
        << QStringList{"=合计：", "采购数量=8", "退货数量=0", "销售数量=12.5", "退货商量=0"}
        << QStringList{};

    // --- The finance hub's lists.
    auto hub = [](FinanceHubWindow::Page page, std::function<void(FinanceHubWindow &)> more = {}) {
        return filled<FinanceHubWindow>([page, more](FinanceHubWindow &w) {
            w.setRanges(March.from, March.to);
            w.showPage(page);
            if (more)
                more(w);
        });
    };
    QTest::newRow("费用及支出统计表")
        << ListPrint{hub(FinanceHubWindow::ExpensesPage), button(&FinanceHubWindow::expensesPage, "SpeedButton7")}
        << QStringList{"类型名称=房租", "总金额=-150.00", "费用/收入=费用"}
        << QStringList{} << QStringList{"统计日期：" + from + "至" + to, "金额合计：-150.00元"};
    QTest::newRow("现金及银行存款")
        << ListPrint{hub(FinanceHubWindow::CashPage), button(&FinanceHubWindow::cashPage, "SpeedButton12")}
        << QStringList{"科目名称=工行", "累计金额=210.00"} << QStringList{} << QStringList{"合计金额：210.00元"};
    QTest::newRow("现金银行明细")
        << ListPrint{hub(FinanceHubWindow::CashPage,
                         [](FinanceHubWindow &w) {
                             CashBankPage *page = w.cashPage();
                             page->accountGrid()->selectSourceRow(
                                 page->accounts()->findRow(QStringLiteral("kmmc"), QStringLiteral("工行")));
                             page->showJournal();
                         }),
                     button(&FinanceHubWindow::cashPage, "Button3")}
        << QStringList{"单据号=" + xs, "日期=2005-03-05", "单据类型=商品销售", "金额=400.00", "经办人=张三",
                       "供货商/客户=城东超市"}
        << QStringList{} << QStringList{"帐户名称：工行", "合计金额：210.00元"};
    QTest::newRow("固定资产明细")
        << ListPrint{hub(FinanceHubWindow::AssetsPage), button(&FinanceHubWindow::assetsPage, "SpeedButton17")}
        << QStringList{"日期=2005-03-05", "类型=资产增加", "金额=1234.50", "经办人=张三", "附加说明=货架"}
        << QStringList{} << QStringList{"合计金额：1234.50元"};
    QTest::newRow("应收应付汇总表")
        << ListPrint{hub(FinanceHubWindow::ReportsPage), button(&FinanceHubWindow::reportsPage, "SpeedButton41")}
        << QStringList{"往来单位=城东超市", "我方应收金额=60.20", "我方应付金额=0.00"}
        << QStringList{"往来单位=合计", "我方应收金额=60.20", "我方应付金额=0.00"} << QStringList{};
    QTest::newRow("应收应付明细表")
        << ListPrint{hub(FinanceHubWindow::ReportsPage,
                         [](FinanceHubWindow &w) {
                             FinanceReportsPage *page = w.reportsPage();
                             page->partnersGrid()->selectSourceRow(
                                 page->partners()->findRow(QStringLiteral("mc"), QStringLiteral("城东超市")));
                             page->showPartnerDetail();
                         }),
                     button(&FinanceHubWindow::reportsPage, "Button42")}
        << QStringList{"单号=" + xs, "日期=2005-03-05", "应付金额=460.20", "实付金额=400.00", "经办人=张三"}
        << QStringList{"应付金额=应付合计:460.20", "实付金额=实付合计:400.00"} << QStringList{"往来单位:城东超市"};

    // The business statement and the balance sheet of the reports page.
    QTest::newRow("经营情况表")
        << ListPrint{hub(FinanceHubWindow::ReportsPage,
                         [](FinanceHubWindow &w) { w.reportsPage()->tabs()->setCurrentIndex(1); }),
                     button(&FinanceHubWindow::reportsPage, "SpeedButton41")}
        << QStringList{"科目名称=销售收入", "发生金额=460.20", "累计金额=460.20"} << QStringList{}
        << QStringList{"统计日期:" + from + "至" + to, "销售成本62.5062.50", "[利润]247.70247.70"};
    QTest::newRow("资产负债表")
        << ListPrint{hub(FinanceHubWindow::ReportsPage,
                         [](FinanceHubWindow &w) {
                             FinanceReportsPage *page = w.reportsPage();
                             page->tabs()->setCurrentIndex(2);
                             child<QSpinBox>(page, "SpinEdit41")->setValue(2005);
                             child<QSpinBox>(page, "SpinEdit42")->setValue(3);
                             page->showBalanceSheet();
                         }),
                     button(&FinanceHubWindow::reportsPage, "SpeedButton41")}
        << QStringList{"科目名称=库存商品总值", "期末金额=181.50"} << QStringList{}
        << QStringList{"应收款合计60.20", "[资产合计]1686.20"};

    // --- The running accounts: the documents, the goods pages and the summary.
    const QString supplierName = QStringLiteral("东方批发");
    const QString customerName = QStringLiteral("城东超市");
    const Opener supplierDocuments = account(PartnerKind::Supplier, m_supplier, supplierName, 0);
    const Opener supply = account(PartnerKind::Supplier, m_supplier, supplierName, 1);
    const Opener supplierSales = account(PartnerKind::Supplier, m_supplier, supplierName, 2);
    const Opener consumption = account(PartnerKind::Customer, m_customer, customerName, 1);
    QTest::newRow("供货商往来帐目")
        << ListPrint{supplierDocuments, button("SpeedButton6")}
        << QStringList{"单据号=" + cj, "日期=2005-03-05", "供货商名称=东方批发", "应付金额=40.00",
                       "实付金额=40.00", "经办人=张三"}
        << QStringList{} << QStringList{"应付金额合计：40.00元", "实付金额合计：40.00元"};
    QTest::newRow("客户往来帐目")
        << ListPrint{account(PartnerKind::Customer, m_customer, customerName, 0), button("SpeedButton6")}
        << QStringList{"单据号=" + xs, "日期=2005-03-05", "客户商名称=城东超市", "应收金额=460.20",
                       "实收金额=400.00", "经办人=张三"}
        << QStringList{} << QStringList{"应收金额合计：460.20元", "欠款金额60.20元", "实收金额合计：400.00元"};
    QTest::newRow("供货商商品采购汇总表")
        << ListPrint{supply, goodsView(1, "RadioButton1", "SpeedButton12")}
        << QStringList{"商品编号=A", "商品名称=商品A", "单位=个", "数量=8", "总金额=40.00", "库存数量=15.5"}
        << QStringList{"商品编号=合计", "商品名称=记录数：1", "数量=8", "总金额=40.00"} << QStringList{};
    QTest::newRow("供货商商品采购流水表")
        << ListPrint{supply, goodsView(1, "RadioButton2", "SpeedButton12")}
        << QStringList{"采购单号=" + cj, "开单日期=2005-03-05", "商品名称=商品A", "单位=个", "单价=5.00", "数量=8",
                       "总金额=40.00"}
        << QStringList{"=合", "数量=8", "总金额=40.00"} << QStringList{"记录数:1"};
    QTest::newRow("供货商商品销售汇总表")
        << ListPrint{supplierSales, goodsView(2, "RadioButton3", "SpeedButton22")}
        << QStringList{"商品编号=A", "商品名称=商品A", "单位=个", "数量=12.5", "总金额=460.20", "利润=397.70",
                       "库存数量=15.5"}
        << QStringList{"=合", "数量=12.5", "总金额=460.20", "利润=397.70"} << QStringList{};
    QTest::newRow("供货商商品销售流水表")
        << ListPrint{supplierSales, goodsView(2, "RadioButton4", "SpeedButton22")}
        << QStringList{"销售单号=" + xs, "开单日期=2005-03-05", "商品名称=商品A", "单位=个", "单价=36.82",
                       "数量=12.5", "总金额=460.20"}
        << QStringList{"=合", "数量=12.5", "总金额=460.20"} << QStringList{"记录数:1"};
    QTest::newRow("客户商品销售汇总表")
        << ListPrint{consumption, goodsView(1, "RadioButton1", "SpeedButton12")}
        << QStringList{"商品编号=A", "商品名称=商品A", "单位=个", "数量=12.5", "总金额=460.20", "库存数量=15.5"}
        << QStringList{"=合", "数量=12.5", "总金额=460.20"} << QStringList{"!利润"};
    QTest::newRow("客户商品销售流水表")
        << ListPrint{consumption, goodsView(1, "RadioButton2", "SpeedButton12")}
        << QStringList{"销售单号=" + xs, "开单日期=2005-03-05", "商品名称=商品A", "单位=个", "单价=36.82",
                       "数量=12.5", "总金额=460.20"}
        << QStringList{"=合", "总金额=460.20"} << QStringList{"记录数:1"};
    QTest::newRow("供货商财务表")
        << ListPrint{account(PartnerKind::Supplier, m_supplier, supplierName, 3),
                     button(&RunningAccountWindow::summaryPage, "SpeedButton31")}
        << QStringList{"供货商名称=东方批发", "商品销售额=460.20", "商品退货额=0.00", "我方应付金额=40.00",
                       "我方实付金额=40.00"}
        << QStringList{"供货商名称=合计", "商品销售额=460.20", "商品退货额=0.00", "我方应付金额=40.00",
                       "我方实付金额=40.00"}
        << QStringList{};
    QTest::newRow("客户财务表")
        << ListPrint{account(PartnerKind::Customer, m_customer, customerName, 2),
                     button(&RunningAccountWindow::summaryPage, "SpeedButton31")}
        << QStringList{"客户名称=城东超市", "商品销售额=460.20", "商品退货额=0.00", "客户应付金额=460.20",
                       "客户实付金额=400.00"}
        << QStringList{"客户名称=合计", "商品销售额=460.20", "商品退货额=0.00", "客户应付金额=460.20",
                       "客户实付金额=400.00"}
        << QStringList{};
}

void TestListPrints::everyListPrintShowsValuesUnderTheirHeadings()
{
    QFETCH(ListPrint, print);
    QFETCH(QStringList, row);
    QFETCH(QStringList, totals);
    QFETCH(QStringList, texts);
    std::unique_ptr<QWidget> w = print.open(ctx());
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join(u'\n')));
    QStringList fields;
    QString templateName;
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    const QString xlsx = m_out.filePath(name + QStringLiteral(".xlsx"));
    const QString pdf = printed(name, [&] { print.press(w.get()); }, xlsx, &fields, &templateName);
    QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("no preview: ") + m_messages->texts().join(u'\n')));
    // The fields the designer offers for the window's template are the list's own.
    if (const report::TemplateInfo *info = report::findWindowTemplate(templateName)) {
        for (const report::FieldInfo &f : info->datasets.value(0).fields)
            QVERIFY2(fields.contains(f.name), qPrintable(templateName + QStringLiteral(" offers ") + f.name));
    }
    const QList<PdfWord> words = pdfWords(pdf);
    const QString rowCheck = cellsUnderHeadings(words, row);
    QVERIFY2(rowCheck.isEmpty(), qPrintable(rowCheck));
    const QString totalsCheck = cellsUnderHeadings(words, totals);
    QVERIFY2(totalsCheck.isEmpty(), qPrintable(totalsCheck));
    QString text = pdfText(pdf);
    text.remove(u' ');
    for (QString t : texts) {
        // "!利润": a text the page must not show.
        const bool absent = t.startsWith(u'!');
        t.remove(u' ').remove(QRegularExpression(QStringLiteral("^!")));
        QVERIFY2(text.contains(t) != absent, qPrintable(t + QStringLiteral(" wrongly (not) in:\n") + pdfText(pdf)));
    }

    // The preview's workbook holds what the print shows, in its order: the
    // title, the header lines, the printed headings, the rows, the totals
    // and the footer lines (page numbers aside); its figures are numbers.
    const QString difference = differenceOf(runTogether(workbookWords(xlsx)), runTogether(pdfText(pdf)));
    QVERIFY2(difference.isEmpty(), qPrintable(difference + QStringLiteral("\nworkbook:\n") + workbookWords(xlsx)
                                               + QStringLiteral("\nprint:\n") + pdfText(pdf)));
    for (const QStringList &line : {row, totals}) {
        const QString inWorkbook = line.isEmpty() ? QString() : rowOfWorkbook(xlsx, line);
        QVERIFY2(inWorkbook.isEmpty(), qPrintable(inWorkbook + QStringLiteral("\n") + workbookWords(xlsx)));
    }
}

void TestListPrints::quantitySumsKeepTheQuantityFormat_data()
{
    QTest::addColumn<ListPrint>("print");
    QTest::addColumn<QStringList>("quantities"); // headings of quantity columns, with the sums the print shows
    QTest::addColumn<QStringList>("money");      // of money columns, with their sums
    QTest::addColumn<QStringList>("totals");     // the printed totals line

    QTest::newRow("营业(每日)分析")
        << ListPrint{Days, button("SpeedButton2")} << QStringList{"采购数量=8", "销售数量=12.5"}
        << QStringList{"采购金额=40", "销售金额=460.2"}
        << QStringList{"日期=合计", "采购数量=8", "销售数量=12.5", "采购金额=40.00", "销售金额=460.20"};
    QTest::newRow("供货商商品采购汇总表")
        << ListPrint{account(PartnerKind::Supplier, m_supplier, QStringLiteral("东方批发"), 1),
                     goodsView(1, "RadioButton1", "SpeedButton12")}
        << QStringList{"数量=8", "库存数量"} << QStringList{"总金额=40"}
        << QStringList{"商品编号=合计", "数量=8", "总金额=40.00"};
}

// The preview's workbook writes quantities and their sums in the quantity
// format, amounts and their sums in the money format; the print shows the
// sums as the list does.
void TestListPrints::quantitySumsKeepTheQuantityFormat()
{
    QFETCH(ListPrint, print);
    QFETCH(QStringList, quantities);
    QFETCH(QStringList, money);
    QFETCH(QStringList, totals);
    std::unique_ptr<QWidget> w = print.open(ctx());
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    const QString xlsx = m_out.filePath(name + QStringLiteral(".xlsx"));
    const QString pdf = printed(name, [&] { print.press(w.get()); }, xlsx);
    QVERIFY2(!pdf.isEmpty(), qPrintable(m_messages->texts().join(u'\n')));
    const QString check = cellsUnderHeadings(pdfWords(pdf), totals);
    QVERIFY2(check.isEmpty(), qPrintable(check));

    const QList<QList<XlsxCell>> cells = sheetCells(xlsx, 1);
    const QList<QStringList> formats = sheetFormats(xlsx, 1);
    qsizetype head = 0;
    while (head < cells.size() && !sheetTexts(xlsx, 1).at(head).contains(QString(quantities.first()).section(u'=', 0, 0)))
        ++head;
    QVERIFY(head + 2 < cells.size());
    const QStringList headings = sheetTexts(xlsx, 1).at(head);
    const qsizetype row = head + 1;
    // The totals line: the first below the headings that holds its label.
    const qsizetype labelAt = headings.indexOf(totals.first().section(u'=', 0, 0));
    qsizetype total = row;
    while (total < cells.size() && cells.at(total).value(labelAt).text != totals.first().section(u'=', 1))
        ++total;
    QVERIFY(total < cells.size());
    auto expect = [&](const QStringList &columns, const QString &format) {
        for (const QString &c : columns) {
            const qsizetype at = headings.indexOf(c.section(u'=', 0, 0));
            QVERIFY2(at >= 0, qPrintable(c));
            QCOMPARE(formats.at(row).value(at), format);
            if (!c.contains(u'='))
                continue; // a column the print does not sum
            QCOMPARE(formats.at(total).value(at), format);
            QCOMPARE(cells.at(total).value(at), (XlsxCell{c.section(u'=', 1), true}));
        }
    };
    // Quantities in the general format: 8 and 12.5 as printed, never "8.".
    expect(quantities, QString());
    expect(money, QStringLiteral("#,##0.00"));
}

void TestListPrints::findBoxKeepsRoomForAFewCharacters_data()
{
    QTest::addColumn<ListPrint>("print");
    QTest::addColumn<bool>("reportFiles"); // the preview offers 打开 and 保存

    QTest::newRow("销售明细单据表") << ListPrint{SalesmanDocuments, button("SpeedButton3")} << true;
    QTest::newRow("营业(每日)分析") << ListPrint{Days, button("SpeedButton2")} << false;
}

// At the preview's default size, however many buttons share its bar, the
// find box shows several characters (its caption "查找内容" and more).
void TestListPrints::findBoxKeepsRoomForAFewCharacters()
{
    QFETCH(ListPrint, print);
    QFETCH(bool, reportFiles);
    std::unique_ptr<QWidget> w = print.open(ctx());
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    bool shown = false;
    whenModal<ReportPreview>([&](ReportPreview *preview) {
        shown = true;
        QCOMPARE(child<QPushButton>(preview, "SaveReportButton")->isVisible(), reportFiles);
        QCOMPARE(child<QPushButton>(preview, "OpenReportButton")->isVisible(), reportFiles);
        auto *find = child<QLineEdit>(preview, "FindEdit");
        const int sixCharacters = find->fontMetrics().horizontalAdvance(QString(6, QChar(0x4E2D)));
        QVERIFY2(find->width() >= sixCharacters + 8,
                 qPrintable(QStringLiteral("%1 px wide in a preview of %2 px").arg(find->width()).arg(preview->width())));
        preview->reject();
    });
    print.press(w.get());
    QVERIFY(shown);
}

void TestListPrints::exportOpensTheWorkbookOrSaysWhereItIs_data()
{
    QTest::addColumn<bool>("desktopOpens");
    QTest::newRow("the desktop opens it") << true;
    QTest::newRow("nothing opens it") << false;
}

// "导出Excel" writes the workbook and hands it to the desktop's program for
// workbooks; where the desktop opens nothing, a box says where it is.
void TestListPrints::exportOpensTheWorkbookOrSaysWhereItIs()
{
    QFETCH(bool, desktopOpens);
    if (!desktopOpens)
        DesktopLinks::setOpener([](const QUrl &) { return false; });
    const auto restore = qScopeGuard([] { DesktopLinks::setOpener({}); });
    std::unique_ptr<QWidget> w = SalesmanDocuments(ctx());
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    const QString xlsx = m_out.filePath(QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".xlsx"));
    const qsizetype opened = desktopFiles().size();
    bool shown = false;
    whenModal<ReportPreview>([&](ReportPreview *preview) {
        shown = true;
        whenModal<QFileDialog>([&xlsx](QFileDialog *dialog) {
            auto *name = qobject_cast<QLineEdit *>(dialog->focusWidget());
            QVERIFY(name);
            name->setText(xlsx);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        click(preview, "ExcelButton");
        preview->reject();
    });
    pressIn(w.get(), "SpeedButton3");
    QVERIFY(shown);
    QVERIFY(sheetTexts(xlsx, 1).value(0).value(0).endsWith(QStringLiteral("销售明细单据表")));
    if (desktopOpens) {
        QCOMPARE(desktopFiles().size(), opened + 1);
        QCOMPARE(desktopFiles().last(), QUrl::fromLocalFile(xlsx));
        QVERIFY2(m_messages->texts().isEmpty(), qPrintable(m_messages->texts().join(u'\n')));
    } else {
        QCOMPARE(desktopFiles().size(), opened);
        QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("数据已导出到：") + QDir::toNativeSeparators(xlsx)});
    }
}

QTEST_MAIN(TestListPrints)
#include "tst_listprints.moc"
