#include "returnhistorypage.h"

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "app/purchase/purchasedocumentlists.h"
#include "engine/errors.h"
#include "engine/shell/context.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

const PurchaseListNames HistoryNames{
    .from = "DateTimePicker2", .to = "DateTimePicker3", .search = "Edit6", .query = "Button15",
    .documentsRadio = "RadioButton3", .summaryRadio = "RadioButton1", .detailRadio = "RadioButton2",
    .documentsPanel = "Paneldj", .summaryPanel = "Panelhz",
    .documents = "dxDBGrid2", .lines = "dxDBGrid3", .summary = "dxDBGrid10", .goodsLines = "dxDBGrid4",
    .detail = "dxDBGrid9", .number = "Label19", .supplier = "Label26", .goodsName = "Label27",
    .searchCaption = "供货商/单据号：", .goodsLinesCaption = "商品退货明细：",
};

} // namespace

PurchaseReturnHistoryPage::PurchaseReturnHistoryPage(Context &context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    QToolButton *advanced = addToolButton(this, bar, "SpeedButton5", QStringLiteral("高级查询"));
    QToolButton *view = addToolButton(this, bar, "SpeedButton4", QStringLiteral("查看单据"));
    QToolButton *leave = addToolButton(this, bar, "SpeedButton3", QStringLiteral("退出"));
    bar->addStretch();
    m_lists = new PurchaseDocumentLists(context, PurchaseJournal::Returns, HistoryNames, this);
    m_lists->searchEdit()->setToolTip(QStringLiteral("客户名称,简码,单据号,单据备注"));
    layout->addWidget(m_lists, 1);

    auto *menu = new QMenu(this);
    menu->addAction(QStringLiteral("打印"), this, &PurchaseReturnHistoryPage::printList)
        ->setObjectName(QStringLiteral("N16"));
    m_lists->setListMenu(menu);

    connect(advanced, &QToolButton::clicked, this, &PurchaseReturnHistoryPage::advancedQuery);
    connect(view, &QToolButton::clicked, this, &PurchaseReturnHistoryPage::previewReturn);
    connect(leave, &QToolButton::clicked, this, &PurchaseReturnHistoryPage::leaveRequested);
    connect(m_lists, &PurchaseDocumentLists::documentActivated, this, &PurchaseReturnHistoryPage::previewReturn);
}

void PurchaseReturnHistoryPage::query() { m_lists->query(); }

void PurchaseReturnHistoryPage::showReturnsOf(const QString &text)
{
    BusyCursor busy;
    m_lists->loadDocuments(text);
}

void PurchaseReturnHistoryPage::advancedQuery() { m_lists->advancedQuery(); }

std::optional<report::Report> PurchaseReturnHistoryPage::returnPrintout() const { return m_lists->documentPrintout(); }

void PurchaseReturnHistoryPage::previewReturn() { m_lists->previewDocument(); }

void PurchaseReturnHistoryPage::printList() { m_lists->printList(); }

} // namespace lcjxc
