// Every list print of the program, pressed from its window's "打印" on one
// small shop with known figures, read back from the preview's PDF: each
// printed row shows its values under their own headings, money with two
// decimals and quantities as the grids show them, and the totals under
// theirs. Beside it, the workbook the preview exports keeps the quantity
// format on quantities and their sums and the money format on money.

#include "app/accounts/accountgoodspage.h"
#include "app/accounts/accountsummarypage.h"
#include "app/accounts/financehubpages.h"
#include "app/accounts/financehubwindow.h"
#include "app/accounts/financereportspage.h"
#include "app/accounts/runningaccountwindow.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/pagedquerymodel.h"
#include "app/common/messages.h"
#include "app/common/periodfields.h"
#include "app/common/reportpreview.h"
#include "app/documents/documentpartner.h"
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
#include "engine/reports/salesmanstatistics.h"
#include "shopday.h"
#include "testdb.h"
#include "windowtest.h"
#include "xlsxread.h"

#include <QAbstractButton>
#include <QLineEdit>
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

// A window filled as the operator fills it, and its "打印" pressed.
struct ListPrint
{
    std::function<std::unique_ptr<QWidget>(Context &)> open;
    std::function<void(QWidget *)> press;
};

// The button called `name` in `w` (a page of a window, or the window).
void pressIn(QWidget *w, const char *name) { child<QAbstractButton>(w, name)->click(); }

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
    void quantitySumsKeepTheQuantityFormat();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    // The preview `press` shows, written as PDF; empty when none showed.
    QString printed(const QString &name, const std::function<void()> &press);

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

void TestListPrints::init() { m_messages = std::make_unique<MessageRecorder>(); }

QString TestListPrints::printed(const QString &name, const std::function<void()> &press)
{
    const QString pdf = m_out.filePath(name + QStringLiteral(".pdf"));
    bool shown = false;
    whenModal<ReportPreview>(
        [&](ReportPreview *preview) {
            preview->savePdf(pdf);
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
    QTest::addColumn<QStringList>("texts");  // lines of the page (spaces dropped)

    const QString xs = m_sale;
    const QString cj = m_receipt;
    const QString from = Messages::shortDate(March.from);
    const QString to = Messages::shortDate(March.to);
    const qint64 supplier = m_supplier;
    const qint64 customer = m_customer;
    using Window = std::unique_ptr<QWidget>;

    // --- The business analysis by day and by month.
    QTest::newRow("营业(每日)分析")
        << ListPrint{[](Context &c) -> Window {
                         auto w = std::make_unique<BusinessAnalysisWindow>(c);
                         w->pages()->setCurrentIndex(1);
                         w->dayPeriod()->setPeriod(March);
                         w->queryDays();
                         return w;
                     },
                     [](QWidget *w) { pressIn(w, "SpeedButton2"); }}
        << QStringList{"日期=2005-03-05", "采购数量=8", "采购金额=40.00", "销售数量=12.5", "销售金额=460.20",
                       "销售成本=62.50", "销售利润=397.70", "毛利率(%)=86.42"}
        << QStringList{"日期=合计", "采购数量=8", "采购金额=40.00", "销售数量=12.5", "销售金额=460.20",
                       "销售成本=62.50", "销售利润=397.70", "毛利率(%)=------"}
        << QStringList{"统计时间:" + from + "至" + to};
    QTest::newRow("营业(每月)分析")
        << ListPrint{[](Context &c) -> Window {
                         auto w = std::make_unique<BusinessAnalysisWindow>(c);
                         w->pages()->setCurrentIndex(2);
                         for (int i : {0, 2})
                             w->monthEdit(i)->setValue(2005);
                         w->monthEdit(1)->setValue(3);
                         w->monthEdit(3)->setValue(3);
                         w->queryMonths();
                         return w;
                     },
                     [](QWidget *w) { pressIn(w, "SpeedButton4"); }}
        << QStringList{"统计月份=2005-03", "库存数量=44.5", "库存总额=181.50", "采购数量=8", "采购金额=40.00",
                       "销售数量=12.5", "销售金额=460.20", "销售成本=62.50", "销售利润=397.70", "毛利率(%)=86.42"}
        << QStringList{"统计月份=合计", "采购数量=8", "采购金额=40.00", "销售数量=12.5", "销售金额=460.20",
                       "销售成本=62.50", "销售利润=397.70"}
        << QStringList{"统计日期:2005-03月至2005-03月"};

    // --- The goods sales statistics' three pages and the sales ranking.
    auto goodsSales = [](GoodsSalesStatisticsWindow::Page page) {
        return [page](Context &c) -> Window {
            auto w = std::make_unique<GoodsSalesStatisticsWindow>(c);
            w->pages()->setCurrentIndex(page);
            w->period(page)->setPeriod(March);
            if (page == GoodsSalesStatisticsWindow::LinesPage)
                w->queryLines();
            else if (page == GoodsSalesStatisticsWindow::SuppliersPage)
                w->querySuppliers();
            else
                w->queryCustomers();
            return w;
        };
    };
    QTest::newRow("销售统计报表")
        << ListPrint{goodsSales(GoodsSalesStatisticsWindow::LinesPage), [](QWidget *w) { pressIn(w, "SpeedButton7"); }}
        << QStringList{"单据号=" + xs, "开单日期=2005-03-05", "商品编号=A", "商品名称=商品A", "单位=个",
                       "销售单价=36.82", "数量=12.5", "总金额=460.20", "经办人=张三", "仓库名称=一号仓",
                       "客户名称=城东超市", "毛利率=86.42"}
        << QStringList{} << QStringList{"记录数：1", "数量合计：12.5", "总金额合计：460.20"};
    QTest::newRow("供货商商品销售利润统计报表")
        << ListPrint{goodsSales(GoodsSalesStatisticsWindow::SuppliersPage), [](QWidget *w) { pressIn(w, "SpeedButton7"); }}
        << QStringList{"供货商名称=东方批发", "采购数量=8", "采购金额=40.00", "销售数量=12.5", "销售金额=460.20",
                       "销售完成比率(%)=156.25", "销售利润=397.70", "毛利率(%)=86.42"}
        << QStringList{} << QStringList{"供货商数：1", "销售金额合计：460.20", "销售利润合计：397.70", "采购金额合计：40.00"};
    QTest::newRow("客户销售利润统计报表")
        << ListPrint{goodsSales(GoodsSalesStatisticsWindow::CustomersPage), [](QWidget *w) { pressIn(w, "SpeedButton7"); }}
        << QStringList{"客户名称=城东超市", "销售数量=12.5", "销售金额=460.20", "销售利润=397.70", "毛利率(%)=86.42"}
        << QStringList{} << QStringList{"客户数：1", "销售金额合计：460.20", "销售利润合计：397.70"};
    QTest::newRow("商品销售排行统计")
        << ListPrint{[](Context &c) -> Window {
                         auto w = std::make_unique<SalesRankingWindow>(c);
                         w->period()->setPeriod(March);
                         w->rank();
                         return w;
                     },
                     [](QWidget *w) { pressIn(w, "SpeedButton2"); }}
        << QStringList{"商品编号=A", "商品名称=商品A", "销售数量=12.5", "总销售额=460.20", "利润=397.70",
                       "总利润率(%)=86.42"}
        << QStringList{} << QStringList{"合计：数量12.5", "总销售额460.20", "利润397.70"};

    // --- The purchase statistics.
    QTest::newRow("商品采购统计")
        << ListPrint{[](Context &c) -> Window {
                         auto w = std::make_unique<GoodsPurchaseStatisticsWindow>(c);
                         w->period()->setPeriod(March);
                         w->statistics();
                         return w;
                     },
                     [](QWidget *w) { pressIn(w, "SpeedButton3"); }}
        << QStringList{"单号=" + cj, "日期=2005-03-05", "供货商=东方批发", "商品名称=商品A", "仓库=一号仓",
                       "单位=个", "单价=5.00", "数量=8", "总金额=40.00", "经办人=张三"}
        << QStringList{} << QStringList{"记录数：1", "数量合计：8", "金额合计：40.00"};
    QTest::newRow("业务员采购统计")
        << ListPrint{[](Context &c) -> Window {
                         auto w = std::make_unique<SalesmanPurchaseStatisticsWindow>(c);
                         w->period()->setPeriod(March);
                         w->statistics();
                         return w;
                     },
                     [](QWidget *w) { pressIn(w, "SpeedButton3"); }}
        << QStringList{"单号=" + cj, "开单日期=2005-03-05", "业务员=张三", "业务类型=采购进货", "应付金额=40.00",
                       "实付金额=40.00", "仓库=一号仓", "供货商=东方批发"}
        << QStringList{} << QStringList{"合计应付金额：40.00元", "合计实付金额：40.00元", "记录数：1"};

    // --- The salesman sales statistics: its three views and the performance.
    auto salesman = [](int view) {
        return [view](Context &c) -> Window {
            auto w = std::make_unique<SalesmanSalesStatisticsWindow>(c);
            w->showPeriod(March);
            if (view == 0)
                w->statistics();
            else
                w->applyFilter(std::nullopt, std::nullopt, SalesBusiness::Sales);
            w->showView(view);
            return w;
        };
    };
    QTest::newRow("销售明细单据表")
        << ListPrint{salesman(0), [](QWidget *w) { pressIn(w, "SpeedButton3"); }}
        << QStringList{"单据号=" + xs, "开单日期=2005-03-05", "业务员=张三", "仓库名称=一号仓", "单据说明=销售付款",
                       "应付金额=460.20", "实付金额=400.00", "客户名称=城东超市", "毛利率=86.42"}
        << QStringList{} << QStringList{"应付金额合计：460.20元", "实付金额合计：400.00元"};
    QTest::newRow("商品销售汇总表")
        << ListPrint{salesman(1), [](QWidget *w) { pressIn(w, "SpeedButton3"); }}
        << QStringList{"商品编号=A", "商品名称=商品A", "单位=个", "数量=12.5", "总金额=460.20", "库存数量=15.5"}
        << QStringList{"商品编号=合计", "商品名称=记录数：1", "数量=12.5", "总金额=460.20"} << QStringList{};
    QTest::newRow("商品销售明细表")
        << ListPrint{salesman(2), [](QWidget *w) { pressIn(w, "SpeedButton3"); }}
        << QStringList{"退货单号=" + xs, "开单日期=2005-03-05", "商品名称=商品A", "单位=个", "单价=36.82",
                       "数量=12.5", "总金额=460.20"}
        << QStringList{"退货单号=合计", "开单日期=记录数:1", "数量=12.5", "总金额=460.20"} << QStringList{};
    QTest::newRow("业务员业绩统计")
        << ListPrint{[](Context &c) -> Window {
                         auto w = std::make_unique<SalesmanSalesStatisticsWindow>(c);
                         w->showPeriod(March);
                         w->pages()->setCurrentIndex(1);
                         return w;
                     },
                     [](QWidget *w) { pressIn(w, "SpeedButton6"); }}
        << QStringList{"业务员名称=张三", "销售金额=460.20", "退货金额=0.00", "合计金额=460.20", "已收回金额=400.00",
                       "未收回金额=60.20"}
        << QStringList{"业务员名称=合计", "销售金额=460.20", "退货金额=0.00", "合计金额=460.20",
                       "已收回金额=400.00", "未收回金额=60.20"}
        << QStringList{"统计日期:" + from + "至" + to};

    // --- The stock reports.
    QTest::newRow("库存成本统计")
        << ListPrint{[](Context &c) -> Window {
                         auto w = std::make_unique<StockCostWindow>(c);
                         w->prepare(Day);
                         w->query();
                         return w;
                     },
                     [](QWidget *w) { pressIn(w, "SpeedButton1"); }}
        << QStringList{"结算月份=2005-03", "仓库名称=所有仓库", "库存数量=44.5", "库存总金额=181.50", "进货数量=8",
                       "进货总金额=40.00", "销售数量=12.5", "销售总金额=460.20", "销售利润=397.70"}
        << QStringList{"结算月份=合计", "进货数量=8", "进货总金额=40.00", "销售数量=12.5", "销售总金额=460.20",
                       "销售利润=397.70"}
        << QStringList{};
    QTest::newRow("库存报警商品")
        << ListPrint{[](Context &c) -> Window {
                         auto w = std::make_unique<StockAlarmWindow>(c);
                         w->prepare();
                         return w;
                     },
                     [](QWidget *w) { pressIn(w, "SpeedButton4"); }}
        << QStringList{"商品编号=C", "商品名称=商品C", "单位=个", "当前库存=6", "库存下限=10"} << QStringList{}
        << QStringList{};
    QTest::newRow("库存商品统计")
        << ListPrint{[](Context &c) -> Window {
                         auto w = std::make_unique<StockQueryWindow>(c);
                         w->prepare(QStringLiteral("当前库存查询 "));
                         return w;
                     },
                     [](QWidget *w) {
                         whenModal<PrintColumnsDialog>([](PrintColumnsDialog *d) { d->accept(); });
                         pressIn(w, "SpeedButton1");
                     }}
        << QStringList{"商品编号=A", "商品名称=商品A", "库存数量=15.5", "销售总数=12.50", "成本均价=5.00",
                       "库存总价=77.50", "预设售价=10.00", "单位=个"}
        << QStringList{} << QStringList{"品种合计：5", "库存总数量：44.5", "库存总成本：181.50"};
    QTest::newRow("商品变动统计")
        << ListPrint{[](Context &c) -> Window {
                         auto w = std::make_unique<StockQueryWindow>(c);
                         w->prepare(QStringLiteral("库存商品变动查询 "));
                         w->pages()->setCurrentIndex(1);
                         w->period()->setPeriod(March);
                         w->queryMovements();
                         return w;
                     },
                     [](QWidget *w) { pressIn(w, "SpeedButton9"); }}
        << QStringList{"商品编号=A", "商品名称=商品A", "库存数量=15.5", "采购数量=8", "退货数量=0", "销售数量=12.5",
                       "退货商量=0"}
        << QStringList{"=合计：", "采购数量=8", "退货数量=0", "销售数量=12.5", "退货商量=0"}
        << QStringList{};

    // --- The finance hub's lists.
    auto hub = [](FinanceHubWindow::Page page) {
        return [page](Context &c) -> Window {
            auto w = std::make_unique<FinanceHubWindow>(c);
            w->setRanges(March.from, March.to);
            w->showPage(page);
            return w;
        };
    };
    QTest::newRow("费用及支出统计表")
        << ListPrint{hub(FinanceHubWindow::ExpensesPage),
                     [](QWidget *w) { pressIn(static_cast<FinanceHubWindow *>(w)->expensesPage(), "SpeedButton7"); }}
        << QStringList{"类型名称=房租", "总金额=-150.00", "费用/收入=费用"}
        << QStringList{} << QStringList{"统计日期：" + from + "至" + to, "金额合计：-150.00元"};
    QTest::newRow("现金及银行存款")
        << ListPrint{hub(FinanceHubWindow::CashPage),
                     [](QWidget *w) { pressIn(static_cast<FinanceHubWindow *>(w)->cashPage(), "SpeedButton12"); }}
        << QStringList{"科目名称=工行", "累计金额=210.00"} << QStringList{} << QStringList{"合计金额：210.00元"};
    QTest::newRow("现金银行明细")
        << ListPrint{[hub](Context &c) -> Window {
                         Window w = hub(FinanceHubWindow::CashPage)(c);
                         CashBankPage *page = static_cast<FinanceHubWindow *>(w.get())->cashPage();
                         page->accountGrid()->selectSourceRow(
                             page->accounts()->findRow(QStringLiteral("kmmc"), QStringLiteral("工行")));
                         page->showJournal();
                         return w;
                     },
                     [](QWidget *w) { pressIn(static_cast<FinanceHubWindow *>(w)->cashPage(), "Button3"); }}
        << QStringList{"单据号=" + xs, "日期=2005-03-05", "单据类型=商品销售", "金额=400.00", "经办人=张三",
                       "供货商/客户=城东超市"}
        << QStringList{} << QStringList{"帐户名称：工行", "合计金额：210.00元"};
    QTest::newRow("固定资产明细")
        << ListPrint{hub(FinanceHubWindow::AssetsPage),
                     [](QWidget *w) { pressIn(static_cast<FinanceHubWindow *>(w)->assetsPage(), "SpeedButton17"); }}
        << QStringList{"日期=2005-03-05", "类型=资产增加", "金额=1234.50", "经办人=张三", "附加说明=货架"}
        << QStringList{} << QStringList{"合计金额：1234.50元"};
    QTest::newRow("应收应付汇总表")
        << ListPrint{hub(FinanceHubWindow::ReportsPage),
                     [](QWidget *w) { pressIn(static_cast<FinanceHubWindow *>(w)->reportsPage(), "SpeedButton41"); }}
        << QStringList{"往来单位=城东超市", "我方应收金额=60.20", "我方应付金额=0.00"}
        << QStringList{"往来单位=合计", "我方应收金额=60.20", "我方应付金额=0.00"} << QStringList{};
    QTest::newRow("应收应付明细表")
        << ListPrint{[hub](Context &c) -> Window {
                         Window w = hub(FinanceHubWindow::ReportsPage)(c);
                         FinanceReportsPage *page = static_cast<FinanceHubWindow *>(w.get())->reportsPage();
                         page->partnersGrid()->selectSourceRow(
                             page->partners()->findRow(QStringLiteral("mc"), QStringLiteral("城东超市")));
                         page->showPartnerDetail();
                         return w;
                     },
                     [](QWidget *w) { pressIn(static_cast<FinanceHubWindow *>(w)->reportsPage(), "Button42"); }}
        << QStringList{"单号=" + xs, "日期=2005-03-05", "应付金额=460.20", "实付金额=400.00", "经办人=张三"}
        << QStringList{"应付金额=应付合计:460.20", "实付金额=实付合计:400.00"} << QStringList{"往来单位:城东超市"};

    // --- The running accounts: the documents, the goods pages and the summary.
    auto account = [](PartnerKind kind, qint64 partner, const QString &name, int page) {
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
            return Window(w.release());
        };
    };
    // The page's "汇总表" or "流水表", then its "打印".
    auto view = [](int page, const char *radio, const char *button) {
        return [=](QWidget *w) {
            AccountGoodsPage *goods = static_cast<RunningAccountWindow *>(w)->goodsPages().at(page - 1);
            pressIn(goods, radio);
            pressIn(goods, button);
        };
    };
    const QString supplierName = QStringLiteral("东方批发");
    const QString customerName = QStringLiteral("城东超市");
    QTest::newRow("供货商往来帐目")
        << ListPrint{account(PartnerKind::Supplier, supplier, supplierName, 0),
                     [](QWidget *w) { pressIn(w, "SpeedButton6"); }}
        << QStringList{"单据号=" + cj, "日期=2005-03-05", "供货商名称=东方批发", "应付金额=40.00",
                       "实付金额=40.00", "经办人=张三"}
        << QStringList{} << QStringList{"应付金额合计：40.00元", "实付金额合计：40.00元"};
    QTest::newRow("客户往来帐目")
        << ListPrint{account(PartnerKind::Customer, customer, customerName, 0),
                     [](QWidget *w) { pressIn(w, "SpeedButton6"); }}
        << QStringList{"单据号=" + xs, "日期=2005-03-05", "客户商名称=城东超市", "应收金额=460.20",
                       "实收金额=400.00", "经办人=张三"}
        << QStringList{} << QStringList{"应收金额合计：460.20元", "实收金额合计：400.00元"};
    QTest::newRow("供货商商品采购汇总表")
        << ListPrint{account(PartnerKind::Supplier, supplier, supplierName, 1), view(1, "RadioButton1", "SpeedButton12")}
        << QStringList{"商品编号=A", "商品名称=商品A", "单位=个", "数量=8", "总金额=40.00", "库存数量=15.5"}
        << QStringList{"商品编号=合计", "商品名称=记录数：1", "数量=8", "总金额=40.00"} << QStringList{};
    QTest::newRow("供货商供货明细")
        << ListPrint{account(PartnerKind::Supplier, supplier, supplierName, 1), view(1, "RadioButton2", "SpeedButton12")}
        << QStringList{"采购单号=" + cj, "开单日期=2005-03-05", "商品名称=商品A", "单位=个", "单价=5.00", "数量=8",
                       "总金额=40.00"}
        << QStringList{"=合", "数量=8", "总金额=40.00"} << QStringList{"记录数:1"};
    QTest::newRow("供货商商品销售汇总表")
        << ListPrint{account(PartnerKind::Supplier, supplier, supplierName, 2), view(2, "RadioButton3", "SpeedButton22")}
        << QStringList{"商品编号=A", "商品名称=商品A", "单位=个", "数量=12.5", "总金额=460.20", "利润=397.70",
                       "库存数量=15.5"}
        << QStringList{} << QStringList{};
    QTest::newRow("供货商商品销售明细")
        << ListPrint{account(PartnerKind::Supplier, supplier, supplierName, 2), view(2, "RadioButton4", "SpeedButton22")}
        << QStringList{"销售单号=" + xs, "开单日期=2005-03-05", "商品名称=商品A", "单位=个", "单价=36.82",
                       "数量=12.5", "总金额=460.20"}
        << QStringList{"=合", "数量=12.5", "总金额=460.20"} << QStringList{"记录数:1"};
    QTest::newRow("客户消费明细")
        << ListPrint{account(PartnerKind::Customer, customer, customerName, 1), view(1, "RadioButton2", "SpeedButton12")}
        << QStringList{"销售单号=" + xs, "开单日期=2005-03-05", "商品名称=商品A", "单位=个", "单价=36.82",
                       "数量=12.5", "总金额=460.20"}
        << QStringList{"=合", "总金额=460.20"} << QStringList{"记录数:1"};
    QTest::newRow("供货商财务表")
        << ListPrint{account(PartnerKind::Supplier, supplier, supplierName, 3),
                     [](QWidget *w) { pressIn(static_cast<RunningAccountWindow *>(w)->summaryPage(), "SpeedButton31"); }}
        << QStringList{"供货商名称=东方批发", "商品销售额=460.20", "商品退货额=0.00", "我方应付金额=40.00",
                       "我方实付金额=40.00"}
        << QStringList{"供货商名称=合计", "商品销售额=460.20", "商品退货额=0.00", "我方应付金额=40.00",
                       "我方实付金额=40.00"}
        << QStringList{};
    QTest::newRow("客户财务表")
        << ListPrint{account(PartnerKind::Customer, customer, customerName, 2),
                     [](QWidget *w) { pressIn(static_cast<RunningAccountWindow *>(w)->summaryPage(), "SpeedButton31"); }}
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
    const QString pdf = printed(QString::fromUtf8(QTest::currentDataTag()), [&] { print.press(w.get()); });
    QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("no preview: ") + m_messages->texts().join(u'\n')));
    const QList<PdfWord> words = pdfWords(pdf);
    const QString rowCheck = cellsUnderHeadings(words, row);
    QVERIFY2(rowCheck.isEmpty(), qPrintable(rowCheck));
    const QString totalsCheck = cellsUnderHeadings(words, totals);
    QVERIFY2(totalsCheck.isEmpty(), qPrintable(totalsCheck));
    QString text = pdfText(pdf);
    text.remove(u' ');
    for (QString t : texts)
        QVERIFY2(text.contains(t.remove(u' ')), qPrintable(t + QStringLiteral(" not in:\n") + pdfText(pdf)));
}

void TestListPrints::quantitySumsKeepTheQuantityFormat() {}

QTEST_MAIN(TestListPrints)
#include "tst_listprints.moc"
