#include "returnwindow.h"

#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/rightscheck.h"
#include "app/common/shortcuts.h"
#include "app/common/entermovesfocus.h"
#include "app/common/windowparts.h"
#include "app/documents/documentlines.h"
#include "app/purchase/purchasedocumentlists.h"
#include "app/purchase/purchasequerywindow.h"
#include "app/purchase/purchasesetup.h"
#include "app/purchase/returnhistorypage.h"
#include "app/purchase/returnpicker.h"
#include "engine/documents/documentsave.h"
#include "engine/purchase/receiptsave.h"
#include "engine/purchase/returnfill.h"
#include "engine/purchase/returnsave.h"
#include "engine/shell/context.h"

#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

PartnerDocumentSetup returnSetup()
{
    PartnerDocumentSetup s = purchaseDocumentSetup();
    s.kind = DocumentKind::PurchaseReturn;
    s.numberKind = NumberKind::CT;
    s.handlerSection = QStringLiteral("cgth");
    s.printTemplate = QStringLiteral("rmcgth");
    s.windowName = "Fcgth";
    s.title = QStringLiteral("采购退货");
    s.numberCaptionName = "Label18";
    s.partner.panel.list.caption = "Label10";
    s.partner.panel.list.modify = "Button12";
    s.warehouseCaption.text = QStringLiteral("退货仓库：");
    s.dateCaption.text = QStringLiteral("退货日期：");
    DocumentPaymentSetup payment;
    payment.accountCaption = QStringLiteral("同时请选择收款帐户");
    payment.payableCaption.text = QStringLiteral("应退金额：");
    payment.paidCaption.text = QStringLiteral("实退金额：");
    s.payment = payment;
    s.remarkCaption.name = "Label6";
    s.remarkField = ReturnSave::remarkField();
    s.lineLayout = GoodsItemDialog::Layout::PurchaseReturnLine;
    s.pickButton.text = QStringLiteral("添加退货商品(F2)");
    s.menus = {.print = {"PopupMenu3", "N10", "N11"},
               .partnerMenu = "PopupMenu1",
               .details = "N1",
               .lines = {"PopupMenu2", "N3", "N4", "N5", "N6", "N7", "N8"},
               .partnerSub = "N9",
               .partnerSubDetails = "N12",
               .partnerSubAccount = "N13"};
    s.laterEntries[0].name = "N2";
    s.laterEntries[1].name = "N14";
    s.laterEntries[2].name = "N15";
    return s;
}

} // namespace

PurchaseReturnWindow::PurchaseReturnWindow(Context &context, QWidget *parent)
    : ReturnDocumentWindow(context, returnSetup(), Rights::cggl_cgth, parent)
{
    enableWholeDocument([this] { wholeReceiptFromQuery(); });
    QPushButton *supplierButton = addPushButton(this, nullptr, "Button8", QStringLiteral("供货商信息"));
    supplierButton->hide();
    addBarButton(supplierButton, BarPlace::End);

    enableLaterEntry(partnerMenu(), "N14", this, [this] { receiptQuery(); });
    enableLaterEntry(partnerMenu(), "N15", this, [this] { returnQuery(); });
    addHistoryPage();
}

void PurchaseReturnWindow::addHistoryPage()
{
    // The document form becomes the first page; its layout moves along with
    // every field in it.
    auto *form = new QWidget;
    form->setLayout(layout());
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(form, QStringLiteral("采购退货"));
    m_history = new PurchaseReturnHistoryPage(context(), m_pages);
    m_pages->addTab(m_history, QStringLiteral("退货查询"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_pages);
    connect(m_history, &PurchaseReturnHistoryPage::leaveRequested, this, &QWidget::close);

    // Enter through the history page's filter; F2 runs its query while it
    // shows and picks goods otherwise.
    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    m_history->lists()->routeEnter(enter);
    QShortcut *historyQuery = addShortcut(this, Qt::Key_F2, m_history, &PurchaseReturnHistoryPage::query);
    QList<QShortcut *> pickKeys;
    for (QShortcut *key : findChildren<QShortcut *>(Qt::FindDirectChildrenOnly))
        if (key != historyQuery && key->key() == QKeySequence(Qt::Key_F2))
            pickKeys << key;
    auto switchKeys = [this, historyQuery, pickKeys] {
        const bool history = isHistoryShown();
        historyQuery->setEnabled(history);
        for (QShortcut *key : pickKeys)
            key->setEnabled(!history);
    };
    connect(m_pages, &QTabWidget::currentChanged, this, switchKeys);
    switchKeys();
}

bool PurchaseReturnWindow::isHistoryShown() const { return m_pages->currentWidget() == m_history; }

void PurchaseReturnWindow::showHistory(bool shown) { m_pages->setCurrentIndex(shown ? 1 : 0); }

// --- The purchase query and the history ---------------------------------------

namespace {

const QString QueryOpen = QStringLiteral("\"采购单据查询\"已经打开,请先关闭\"采购退货\"窗口再查看！");

} // namespace

void PurchaseReturnWindow::openPurchaseQuery(const QString &text)
{
    PurchaseQueryWindow query(context(), this);
    query.setReturnLink({[this](const QString &receipt) { return returnWholeDocument(receipt); },
                         [this](qint64 line) { return returnDocumentLine(line); },
                         [this] {
                             showHistory(false);
                             payment()->focusPaid();
                         }});
    query.showReceiptsOf(text);
    query.exec();
}

void PurchaseReturnWindow::wholeReceiptFromQuery()
{
    if (lineCount() > 0) {
        Messages::info(this, ReturnFill::EmptyFirst, ReturnFill::PromptTitle);
        saveButton()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (openedFromQuery()) {
        Messages::info(this, QueryOpen);
        return;
    }
    openPurchaseQuery(QString());
}

void PurchaseReturnWindow::receiptQuery()
{
    if (!ensureRight(this, context(), Rights::cggl_cgthcx_jh))
        return;
    if (openedFromQuery()) {
        Messages::info(this, QueryOpen);
        return;
    }
    openPurchaseQuery(partner()->name().trimmed());
}

void PurchaseReturnWindow::returnQuery()
{
    if (!ensureRight(this, context(), Rights::cggl_cgthcx_th))
        return;
    showHistory(true);
    m_history->lists()->setSearchText(partner()->name().trimmed());
    m_history->query();
}

void PurchaseReturnWindow::renumbered() { lines()->reload(); }

// --- Goods ------------------------------------------------------------------

std::unique_ptr<GoodsPicker> PurchaseReturnWindow::makePicker()
{
    auto picker = std::make_unique<PurchaseReturnPicker>(context(), this);
    picker->setReturn(number(), partnerId());
    return picker;
}

// --- Save -------------------------------------------------------------------

PurchaseReturn PurchaseReturnWindow::returnShown() const
{
    const DocumentEntry e = entered();
    PurchaseReturn r = purchaseDocument<PurchaseReturn>(e);
    r.due = e.payable;
    r.refund = e.paid;
    return r;
}

void PurchaseReturnWindow::checkHeader() { ReturnSave::checkHeader(context().db(), returnShown()); }

SaveResult PurchaseReturnWindow::saveDocument(const SaveQuestions &questions)
{
    const ReturnSaveResult r = ReturnSave::save(context().db(), context().session(), returnShown(), questions.confirm);
    SaveResult result;
    result.outcome = r.outcome == ReturnSaveResult::Saved ? SaveResult::Saved : SaveResult::Declined;
    result.number = r.number;
    result.partnerId = r.supplierId;
    return result;
}


} // namespace lcjxc
