/*
 * Builds the per-partner account summary tab for either suppliers or customers. It has a print and
 * exit bar, a date range with a partner picker, and a grid whose columns and bands depend on the
 * partner kind. query stores the start date in the settings and has AccountSummary build the
 * period for the operator. It then loads the rows, filtered by the partner field's text, into the
 * grid's model; a failure clears the rows, and an empty result reports the period. Taking a
 * partner from the panel sets it and queries at once, while the panel's leave button restores the
 * all-partners text. print stays inert until query has been called once.
 */
#include "accountsummarypage.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/reportlistprint.h"
#include "app/common/windowparts.h"
#include "app/documents/documentpartner.h"
#include "engine/reports/accountsummary.h"
#include "engine/shell/context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

AccountSummaryPage::AccountSummaryPage(Context &context, PartnerKind kind, QWidget *parent)
    : QWidget(parent), m_context(context), m_kind(kind)
{
    // Every caption, object name, column and print template below is chosen from this flag; any
    // kind other than Supplier gets the customer variants.
    const bool supplier = kind == PartnerKind::Supplier;
    setObjectName(supplier ? QStringLiteral("TabSheet4") : QStringLiteral("TabSheet3"));
    setWindowTitle(supplier ? QStringLiteral("供货商帐务") : QStringLiteral("客户帐务信息"));
    auto *layout = new QVBoxLayout(this);

    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    connect(addToolButton(this, bar, "SpeedButton31", QStringLiteral("打印")), &QToolButton::clicked, this,
            &AccountSummaryPage::print);
    connect(addToolButton(this, bar, "SpeedButton32", QStringLiteral("退出")), &QToolButton::clicked, this,
            &AccountSummaryPage::exitRequested);
    bar->addStretch();

    auto *conditions = new QHBoxLayout;
    layout->addLayout(conditions);
    conditions->addWidget(new QLabel(QStringLiteral("查询时间："), this));
    // The range opens as RunningAccounts::defaultStart of today through today; setPeriod can
    // overwrite both ends later.
    m_from = new DateEdit(RunningAccounts::defaultStart(QDate::currentDate()), this);
    m_from->setObjectName(QStringLiteral("DateTimePicker7"));
    conditions->addWidget(m_from);
    conditions->addWidget(new QLabel(QStringLiteral("至"), this));
    m_to = new DateEdit(QDate::currentDate(), this);
    m_to->setObjectName(QStringLiteral("DateTimePicker8"));
    conditions->addWidget(m_to);

    // The leave button's name "Button33" is looked up again after the panel is built, so the two
    // names must stay in step.
    const DocumentPartnerNames names{
        .caption = "Label41", .field = "Edit8", .listButton = "SpeedButton33",
        .panel = {.panel = "Panel5",
                  .list = {.caption = "Label42", .search = "Edit9", .grid = "dxDBGrid11", .take = "Button32",
                           .leave = "Button33"}}};
    m_partner = new DocumentPartner(m_context, kind, names, this);
    m_partner->caption()->setText(supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："));
    // The all-partners text is passed to the row query like any typed name, since query always
    // sends the field's current text.
    m_partner->field()->setText(allText());
    conditions->addWidget(m_partner->caption());
    conditions->addLayout(m_partner->fieldRow());
    connect(addPushButton(this, conditions, "Button31", QStringLiteral("查询(F2)")), &QPushButton::clicked, this,
            &AccountSummaryPage::query);
    conditions->addStretch();
    // Taking a row reruns the query at once, so the grid shows that partner without pressing
    // "查询(F2)".
    connect(m_partner->panel(), &PartnerPanel::taken, this, [this](const PartnerRow &p) {
        m_partner->setPartner(p.id, p.name);
        query();
    });
    // "退出(F4)" of the panel puts every partner back.
    if (auto *leave = m_partner->panel()->findChild<QPushButton *>(QStringLiteral("Button33")))
        connect(leave, &QPushButton::clicked, this, [this] { m_partner->field()->setText(allText()); });

    m_rows = new QueryModel(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid10"));
    const QString name = supplier ? QStringLiteral("ghsmc") : QStringLiteral("khmc");
    // Column order drives the bands: index 0 is the name, 1 to 3 the sales block, 4 onward the
    // account block. A supplier gets 8 columns (进货额 at index 4), so the account band spans 4 to 7;
    // a customer gets 7, spanning 4 to 6.
    QList<GridColumn> columns{
        GridColumn(name, supplier ? "供货商名称" : "客户名称", 120).count(supplier ? "供货商数目：#" : "客户数目：#"),
        GridColumn("spxs", "商品销售额").amount().sum(), GridColumn("spth", "商品退货额").amount().sum(),
        GridColumn("zje", "合计金额").amount().sum()};
    if (supplier)
        columns << GridColumn("jhe", "商品进货额").amount().sum();
    columns << GridColumn("yfje", supplier ? "我方应付金额" : "我方应收金额", 90).amount().sum()
            << GridColumn("sfje", supplier ? "我方实付金额" : "我方实收金额", 90).amount().sum()
            << GridColumn("ce1", supplier ? "未付金额" : "未收金额").amount().sum();
    m_grid->setColumns(columns);
    // Each band is given as a caption with its first and last column index.
    m_grid->setBands({{QString(), 0, 0},
                      {supplier ? QStringLiteral("供货商商品销售情况") : QStringLiteral("客户消费商品情况"), 1, 3},
                      {supplier ? QStringLiteral("供货商帐务情况") : QStringLiteral("客户帐务情况"), 4,
                       int(columns.size()) - 1}});
    m_grid->setModel(m_rows);
    layout->addWidget(m_grid, 1);
}

QString AccountSummaryPage::allText() const
{
    return m_kind == PartnerKind::Supplier ? QStringLiteral("全部供货商") : QStringLiteral("全部客户");
}

void AccountSummaryPage::setPeriod(const RunningAccounts::Period &period)
{
    m_from->setDate(period.from);
    m_to->setDate(period.to);
}

void AccountSummaryPage::query()
{
    // The start date is written before the build, so it is remembered even when the build fails.
    m_context.ini().setValue((m_kind == PartnerKind::Supplier ? QStringLiteral("ghswlzw") : QStringLiteral("khwlzw")) +
                                 QStringLiteral("/zw"),
                             m_from->date().toString(QStringLiteral("yyyy-MM-dd")));
    BusyCursor busy;
    // Set on every call before the build, so hasRun and print also see a query that threw.
    m_run = true;
    Database &db = m_context.db();
    const QString operatorName = m_context.session().czyName;
    try {
        // rows is called only after build returned, with the same database, kind and operator
        // name.
        AccountSummary::build(db, m_kind, operatorName, m_from->date(), m_to->date());
        const PartnerKind kind = m_kind;
        const QString text = m_partner->field()->text();
        // The loader captures copies of the kind, operator name and partner text, and only the
        // database by reference.
        m_rows->load([&db, kind, operatorName, text] { return AccountSummary::rows(db, kind, operatorName, text); });
    } catch (const EngineError &e) {
        // The rows of an earlier run are not this period's.
        m_rows->clear();
        // The busy cursor is released before any message box, so the box is not shown under it.
        busy.release();
        Messages::info(this, e.message());
        return;
    }
    // Rows found: no message.
    if (m_rows->rowCount() > 0)
        return;
    busy.release();
    // The message names only the dates, not the partner text.
    Messages::info(this,
                   QStringLiteral("没有符合条件的记录，查询条件为：\r查询时间：%1 至 %2")
                       .arg(Messages::shortDate(m_from->date()), Messages::shortDate(m_to->date())),
                   QStringLiteral("系统提示"));
}

void AccountSummaryPage::print()
{
    // Until the first query there is nothing to print.
    if (!m_run)
        return;
    const bool supplier = m_kind == PartnerKind::Supplier;
    ReportListPrint print;
    print.templateName = supplier ? QStringLiteral("wlzw_zw") : QStringLiteral("khwlzw_zw");
    print.title = supplier ? QStringLiteral("供货商财务表") : QStringLiteral("客户财务表");
    print.period = {m_from->date(), m_to->date()};
    print.options.files = ReportPreview::ReportFiles::Offered;
    // The preview prints what the grid currently holds, with the period from the date fields.
    print.preview(this, m_context.folder(), *m_grid);
}

} // namespace lcjxc
