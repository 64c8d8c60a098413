/*
 * Builds the single goods analysis dialog for the one goods id fixed at construction: a table page
 * of nine figures over three periods, and a chart page whose radio buttons switch between a day
 * range strip and a month range strip. fillTable(), chartByDay() and chartByMonth() each run their
 * SingleGoodsAnalysis call inside queryOrTell and return without touching the widgets when it
 * reports failure. Both chart queries draw into the same QChart, so the one run last replaces the
 * other's line. cell() reads the filled table back by row caption and column.
 */
#include "singlegoodsanalysiswindow.h"

#include "app/common/numberformat.h"
#include "app/common/periodfields.h"
#include "app/common/windowparts.h"
#include "app/common/reportchart.h"
#include "app/reports/reportfields.h"
#include "app/reports/reporttoolbar.h"
#include "engine/reports/singlegoods.h"
#include "engine/shell/context.h"

#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// A year spin named for lookup, starting at the current year; it serves as both the from year and
// the to year.
QSpinBox *yearBox(QWidget *parent, const char *name)
{
    QSpinBox *box = yearSpin(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setValue(QDate::currentDate().year());
    return box;
}

// With the from month set to 1 and the to month to the current month, the month range opens as
// January to this month of this year, e.g. in May months 1 to 5.
QSpinBox *monthBox(QWidget *parent, const char *name, int month)
{
    auto *box = new MonthSpin(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setValue(month);
    return box;
}

// Money figures get the ￥ prefix ahead of toString(2).
QString money(Money value) { return QStringLiteral("￥") + value.toString(2); }
// Percentages carry no sign of their own; the row captions name the unit.
QString percent(Money value) { return value.toString(2); }

// Keeps each row's label as the category and converts its quantity to double, the type the chart
// takes.
QList<ChartPoint> chartPoints(const QList<DatedQuantity> &rows)
{
    QList<ChartPoint> points;
    for (const DatedQuantity &r : rows)
        points.append({r.label, r.quantity.toDouble()});
    return points;
}

} // namespace

SingleGoodsAnalysisWindow::SingleGoodsAnalysisWindow(Context &context, const QString &goodsId,
                                                     const QString &goodsName, const QString &supplierName,
                                                     QWidget *parent)
    : QDialog(parent), m_context(context), m_goodsId(goodsId)
{
    setObjectName(QStringLiteral("Fdpfx"));
    setWindowTitle(QStringLiteral("单品分析"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(644, 446);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new ReportToolBar(this);
    QToolButton *leave = bar->addButton("SpeedButton1", QStringLiteral("退出"), QStyle::SP_DialogCloseButton);
    layout->addWidget(bar);

    auto *captions = new QHBoxLayout;
    captions->addWidget(new QLabel(QStringLiteral("商品的名称："), this));
    auto *name = new QLabel(goodsName, this);
    name->setObjectName(QStringLiteral("Label2"));
    captions->addWidget(name);
    captions->addSpacing(30);
    captions->addWidget(new QLabel(QStringLiteral("供货商名称："), this));
    auto *supplier = new QLabel(supplierName, this);
    supplier->setObjectName(QStringLiteral("Label4"));
    captions->addWidget(supplier);
    captions->addStretch();
    layout->addLayout(captions);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(m_pages, 1);

    m_table = new QTreeWidget(this);
    m_table->setObjectName(QStringLiteral("ListView1"));
    m_table->setRootIsDecorated(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column 0 holds the captions; columns 1 to 3 are the year, month and day figures.
    m_table->setHeaderLabels({QStringLiteral("分析项目"), QStringLiteral("全年合计"), QStringLiteral("当月合计"),
                              QStringLiteral("当日合计")});
    m_table->setColumnWidth(0, 300);
    for (int c = 1; c < 4; ++c)
        m_table->setColumnWidth(c, 100);
    m_pages->addTab(m_table, QStringLiteral("表格显示"));

    auto *chartPage = new QWidget(this);
    auto *chartLayout = new QVBoxLayout(chartPage);
    auto *kind = new QGroupBox(chartPage);
    auto *kindLayout = new QVBoxLayout(kind);
    auto *kindRow = new QHBoxLayout;
    kindLayout->addLayout(kindRow);
    m_byDay = new QRadioButton(QStringLiteral("按日分析"), kind);
    m_byDay->setObjectName(QStringLiteral("RadioButton1"));
    m_byDay->setChecked(true);
    m_byMonth = new QRadioButton(QStringLiteral("按月分析"), kind);
    m_byMonth->setObjectName(QStringLiteral("RadioButton2"));
    kindRow->addWidget(m_byDay);
    kindRow->addWidget(m_byMonth);
    kindRow->addStretch();
    m_strips = new QStackedWidget(kind);
    kindLayout->addWidget(m_strips);

    auto *dayStrip = new QWidget(m_strips);
    auto *dayRow = new QHBoxLayout(dayStrip);
    m_days = new ReportPeriod(QStringLiteral("查询日期："), "DateTimePicker1", "DateTimePicker2", dayStrip);
    dayRow->addWidget(m_days);
    QPushButton *dayQuery = addPushButton(dayStrip, dayRow, "Button1", QStringLiteral("查询"));
    m_strips->addWidget(dayStrip);

    auto *monthStrip = new QWidget(m_strips);
    auto *monthRow = new QHBoxLayout(monthStrip);
    monthRow->addWidget(new QLabel(QStringLiteral("查询月份"), monthStrip));
    m_fromYear = yearBox(monthStrip, "SpinEdit1");
    m_fromMonth = monthBox(monthStrip, "SpinEdit2", 1);
    m_toYear = yearBox(monthStrip, "SpinEdit3");
    m_toMonth = monthBox(monthStrip, "SpinEdit4", QDate::currentDate().month());
    monthRow->addWidget(m_fromYear);
    monthRow->addWidget(new QLabel(QStringLiteral("年"), monthStrip));
    monthRow->addWidget(m_fromMonth);
    monthRow->addWidget(new QLabel(QStringLiteral("月"), monthStrip));
    monthRow->addWidget(new QLabel(QStringLiteral("至"), monthStrip));
    monthRow->addWidget(m_toYear);
    monthRow->addWidget(new QLabel(QStringLiteral("年"), monthStrip));
    monthRow->addWidget(m_toMonth);
    monthRow->addWidget(new QLabel(QStringLiteral("月"), monthStrip));
    QPushButton *monthQuery = addPushButton(monthStrip, monthRow, "Button2", QStringLiteral("查询"));
    m_strips->addWidget(monthStrip);
    chartLayout->addWidget(kind);

    m_chart = new QChart;
    auto *view = new QChartView(m_chart, chartPage);
    view->setObjectName(QStringLiteral("Chart1"));
    chartLayout->addWidget(view, 1);
    m_pages->addTab(chartPage, QStringLiteral("图表显示"));

    // Index 0 is the day strip and 1 the month strip, the order in which they were added.
    connect(m_byDay, &QRadioButton::toggled, this, [this](bool on) { m_strips->setCurrentIndex(on ? 0 : 1); });
    connect(dayQuery, &QPushButton::clicked, this, &SingleGoodsAnalysisWindow::chartByDay);
    connect(monthQuery, &QPushButton::clicked, this, &SingleGoodsAnalysisWindow::chartByMonth);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    centreOnScreen(this);
}

// Takes the first row whose caption matches exactly; a caption not found, e.g. before fillTable()
// has run, gives an empty string, as does a column with no text.
QString SingleGoodsAnalysisWindow::cell(const QString &item, int column) const
{
    const QList<QTreeWidgetItem *> found = m_table->findItems(item, Qt::MatchExactly, 0);
    return found.isEmpty() ? QString() : found.first()->text(column);
}

void SingleGoodsAnalysisWindow::fillTable()
{
    SingleGoodsTable t;
    // On a failed query the table keeps whatever it showed before.
    if (!queryOrTell(this, [&] { t = SingleGoodsAnalysis::table(m_context.db(), m_goodsId, QDate::currentDate()); }))
        return;
    // The order year, month, day decides the columns: the figures at position c go to column c +
    // 1.
    const QList<const SingleGoodsFigures *> periods{&t.year, &t.month, &t.day};
    using Text = QString (*)(const SingleGoodsFigures &);
    // Each row pairs its caption with the formatter of one field, so adding a row needs only a new
    // entry here.
    const QList<std::pair<QString, Text>> rows{
        {QStringLiteral("销售数量"), [](const SingleGoodsFigures &f) { return formatNumber(f.quantity, NumberPattern::Plain); }},
        {QStringLiteral("销售金额(元)"), [](const SingleGoodsFigures &f) { return money(f.amount); }},
        {QStringLiteral("销售量占全部商品的百分比(%)"), [](const SingleGoodsFigures &f) { return percent(f.quantityShare); }},
        {QStringLiteral("销售额占全部商品的百分比(%)"), [](const SingleGoodsFigures &f) { return percent(f.amountShare); }},
        {QStringLiteral("销售量占本类商品的百分比(%)"),
         [](const SingleGoodsFigures &f) { return percent(f.categoryQuantityShare); }},
        {QStringLiteral("销售额占本类商品的百分比(%)"),
         [](const SingleGoodsFigures &f) { return percent(f.categoryAmountShare); }},
        {QStringLiteral("销售毛利(元)"), [](const SingleGoodsFigures &f) { return money(f.profit); }},
        {QStringLiteral("销售毛利率%"), [](const SingleGoodsFigures &f) { return percent(f.profitRate); }},
        {QStringLiteral("销售成本(元)"), [](const SingleGoodsFigures &f) { return money(f.cost); }},
    };
    // Painting is held off while the rows are rebuilt, so the table repaints once instead of once
    // per item.
    m_table->setUpdatesEnabled(false);
    // Clearing first keeps repeated calls from stacking duplicate rows, which cell() would
    // otherwise find first.
    m_table->clear();
    for (const auto &[caption, text] : rows) {
        auto *item = new QTreeWidgetItem(m_table);
        item->setText(0, caption);
        for (int c = 0; c < periods.size(); ++c)
            item->setText(c + 1, text(*periods.at(c)));
    }
    m_table->setUpdatesEnabled(true);
}

void SingleGoodsAnalysisWindow::chartByDay()
{
    QList<DatedQuantity> points;
    if (!queryOrTell(this, [&] { points = SingleGoodsAnalysis::byDay(m_context.db(), m_goodsId, m_days->period()); }))
        return;
    // The range of the day strip's period goes to the query unchanged; a failed query leaves the
    // previous chart in place.
    ReportChart::line(m_chart, chartPoints(points), 0, QStringLiteral("按日分析"), ReportChart::Marks::Values);
}

void SingleGoodsAnalysisWindow::chartByMonth()
{
    QList<DatedQuantity> points;
    if (!queryOrTell(this, [&] {
            // The four spin values are passed as they stand, with no check that the from month
            // lies before the to month.
            points = SingleGoodsAnalysis::byMonth(m_context.db(), m_goodsId, m_fromYear->value(), m_fromMonth->value(),
                                                  m_toYear->value(), m_toMonth->value());
        }))
        return;
    ReportChart::line(m_chart, chartPoints(points), 0, QStringLiteral("按月分析"), ReportChart::Marks::Values);
}

} // namespace lcjxc
