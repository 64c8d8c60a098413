#include "purchasequerywindow.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/rightscheck.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "app/documents/documentopener.h"
#include "app/purchase/purchasedocumentlists.h"
#include "app/purchase/returnwindow.h"
#include "engine/errors.h"
#include "engine/purchase/returnfill.h"
#include "engine/shell/context.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

const PurchaseListNames QueryNames{
    .from = "DateTimePicker1", .to = "DateTimePicker2", .search = "Edit1", .query = "Button1",
    .documentsRadio = "RadioButton3", .summaryRadio = "RadioButton1", .detailRadio = "RadioButton2",
    .documentsPanel = "Paneldj", .summaryPanel = "Panelhz",
    .documents = "dxDBGrid1", .lines = "dxDBGrid2", .summary = "dxDBGrid10", .goodsLines = "dxDBGrid3",
    .detail = "dxDBGrid9", .number = "Label4", .supplier = "Label6", .goodsName = "Label13",
    .searchCaption = "按供货商/单据号查询：", .goodsLinesCaption = "商品采购明细：",
};

} // namespace

PurchaseQueryWindow::PurchaseQueryWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fcgjth"));
    setWindowTitle(QStringLiteral("采购单据查询"));
    resize(960, 620);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    QToolButton *advanced = addToolButton(this, bar, "SpeedButton4", QStringLiteral("详细查找"));
    QToolButton *view = addToolButton(this, bar, "SpeedButton5", QStringLiteral("查看单据"));
    QToolButton *print = addToolButton(this, bar, "SpeedButton11", QStringLiteral("打印"));
    QToolButton *whole = addToolButton(this, bar, "SpeedButton9", QStringLiteral("整单退货"));
    QToolButton *leave = addToolButton(this, bar, "SpeedButton7", QStringLiteral("退出"));
    bar->addStretch();

    m_lists = new PurchaseDocumentLists(context, PurchaseJournal::Receipts, QueryNames, this);
    layout->addWidget(m_lists, 1);

    connect(advanced, &QToolButton::clicked, this, &PurchaseQueryWindow::advancedQuery);
    connect(view, &QToolButton::clicked, this, &PurchaseQueryWindow::previewReceipt);
    connect(print, &QToolButton::clicked, this, &PurchaseQueryWindow::printList);
    connect(whole, &QToolButton::clicked, this, &PurchaseQueryWindow::returnWholeReceipt);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_lists, &PurchaseDocumentLists::documentActivated, this, &PurchaseQueryWindow::previewReceipt);

    auto *receiptMenu = new QMenu(this);
    QAction *n1 = receiptMenu->addAction(QStringLiteral("整单退货"), this, &PurchaseQueryWindow::returnWholeReceipt);
    n1->setObjectName(QStringLiteral("N1"));
    m_lists->documentGrid()->setContextMenu(receiptMenu);
    auto *lineMenu = new QMenu(this);
    QAction *n2 = lineMenu->addAction(QStringLiteral("退货"), this, &PurchaseQueryWindow::returnLine);
    n2->setObjectName(QStringLiteral("N2"));
    m_lists->lineGrid()->setContextMenu(lineMenu);

    addShortcut(this, Qt::Key_F2, this, &PurchaseQueryWindow::query);
    m_lists->routeEnter(new EnterMovesFocus(this));
    centreOnScreen(this);
}

void PurchaseQueryWindow::setReturnLink(ReturnLink link)
{
    m_link = std::move(link);
    m_mode = Mode::IntoReturn;
}

void PurchaseQueryWindow::query() { m_lists->query(); }

void PurchaseQueryWindow::showReceiptsOf(const QString &text)
{
    BusyCursor busy;
    m_lists->loadDocuments(text);
}

void PurchaseQueryWindow::advancedQuery() { m_lists->advancedQuery(); }

std::optional<report::Report> PurchaseQueryWindow::receiptPrintout() const { return m_lists->documentPrintout(); }

void PurchaseQueryWindow::previewReceipt() { m_lists->previewDocument(); }

void PurchaseQueryWindow::printList() { m_lists->printList(); }

void PurchaseQueryWindow::returnWholeReceipt()
{
    const int row = m_lists->currentDocument();
    if (row < 0)
        return;
    const QString number = m_lists->documents()->text(row, QStringLiteral("id"));
    if (m_mode == Mode::IntoReturn) {
        if (m_link.wholeReceipt && m_link.wholeReceipt(number))
            accept();
        return;
    }
    startReturn([number](PurchaseReturnWindow &w) { return w.returnWholeDocument(number); }, true);
}

void PurchaseQueryWindow::returnLine()
{
    const int row = m_lists->currentLine();
    if (row < 0)
        return;
    const qint64 line = m_lists->lines()->integer(row, QStringLiteral("id"));
    if (m_mode == Mode::IntoReturn) {
        if (m_link.receiptLine && m_link.receiptLine(line))
            accept();
        return;
    }
    startReturn([line](PurchaseReturnWindow &w) { return w.returnDocumentLine(line); }, false);
}

void PurchaseQueryWindow::startReturn(const std::function<bool(PurchaseReturnWindow &)> &fill, bool requery)
{
    if (!ensureRight(this, m_context, Rights::cggl_cgth))
        return;
    PurchaseReturnWindow window(m_context, this);
    if (!prepareDocumentWindow(this, window))
        return;
    window.setOpenedFromQuery(true);
    if (window.lineCount() > 0) {
        // Lines left under the new return's number are settled there first.
        Messages::info(this, ReturnFill::EmptyFirst, ReturnFill::PromptTitle);
        window.exec();
        return;
    }
    if (!fill(window))
        return;
    window.exec();
    if (requery)
        query();
}

void PurchaseQueryWindow::done(int result)
{
    QDialog::done(result);
    if (m_mode == Mode::IntoReturn && m_link.closed)
        m_link.closed();
}

} // namespace lcjxc
