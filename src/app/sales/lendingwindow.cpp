/*
 * Sets up the new lending window: lendingSetup takes the customer document setup and gives it the
 * lending's kind, numbering, names and captions, and the constructor adds the line columns, the
 * customer strip's display and the customer menu's two queries. A save goes through LendingSave
 * with the header and lines as entered. Only a save that ends in Saved records its customer, so
 * saved() always hands the lending query the customer of the last successful save.
 */
#include "lendingwindow.h"

#include "app/common/gridcolumn.h"
#include "app/common/popupnotice.h"
#include "app/documents/documentlines.h"
#include "app/documents/goodspicker.h"
#include "app/common/rightscheck.h"
#include "app/documents/documentpartner.h"
#include "app/sales/lendingpicker.h"
#include "app/sales/salesquerywindow.h"
#include "app/sales/lendingquerywindow.h"
#include "app/sales/salessetup.h"
#include "engine/sales/lendingquery.h"
#include "engine/sales/lendingsave.h"
#include "engine/shell/context.h"

namespace lcjxc {

namespace {

PartnerDocumentSetup lendingSetup()
{
    // Starts from the shared customer setup. Unlike the sale's setup, it sets no payment,
    // reference or amount field, which fits a document without amounts.
    PartnerDocumentSetup s = customerDocumentSetup();
    s.kind = DocumentKind::Lending;
    s.numberKind = NumberKind::JH;
    s.handlerSection = QStringLiteral("jhgl");
    s.printTemplate = LendingPrint::TemplateName;
    s.confirmation = LendingSave::Confirmation;
    s.windowName = "Fjh";
    s.title = QStringLiteral("客户借货");
    s.dateCaption.text = QStringLiteral("借货日期：");
    s.remarkField = LendingSave::remarkField();
    s.lineLayout = GoodsItemDialog::Layout::LendingLine;
    return s;
}

} // namespace

LendingWindow::LendingWindow(Context &context, QWidget *parent) : PartnerDocumentWindow(context, lendingSetup(), parent)
{
    setWindowTitle(QStringLiteral("新增借货"));
    // The name column carries a count footer and the quantity column a sum; there is no price or
    // amount column.
    lines()->setColumns({
        GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 180).count(QStringLiteral("共#种商品")),
        GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 60),
        GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格型号"), 110),
        GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 60),
        GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 80).quantity().sum(),
    });
    // The strip always shows what is still to be received, signed; so does
    // the customer's card.
    partner()->strip()->setPlainDifference(QStringLiteral("未收金额:"));
    partner()->setPlainDifference(true);
    enableRunningAccount();
    // N33 and N34 are declared in the shared customer setup; enabling them here connects each one
    // to this window's query.
    enableLaterEntry(partnerMenu(), "N33", this, [this] { salesQuery(); });
    enableLaterEntry(partnerMenu(), "N34", this, [this] { returnQuery(); });
}

void LendingWindow::salesQuery()
{
    openDocumentQuery<SalesQueryWindow>(this, context(), Rights::xsgl_xsthcx_xs, partner()->name().trimmed());
    // The lines are read again once the query returns, as the sale window does, because a return
    // started from the query may have used the pending lines.
    lines()->reload();
}

void LendingWindow::returnQuery()
{
    // When the right is refused, this returns without reloading the lines.
    if (!ensureRight(this, context(), Rights::xsgl_xsthcx_th))
        return;
    {
        // The inner block destroys the query window before the lines are reloaded.
        SalesQueryWindow query(context(), this);
        // The trimmed customer name becomes the search text, so the query shows only the returns
        // whose texts contain it.
        query.showReturnsOf(partner()->name().trimmed());
        query.exec();
    }
    lines()->reload();
}

SaveResult LendingWindow::saveDocument(const SaveQuestions &questions)
{
    // The entry is read once, so the customer kept below is the one that was passed to the save.
    const DocumentEntry lending = entered();
    const SaveResult result = LendingSave::save(context().db(), context().session(), lending, questions);
    // Refused or failed saves leave the previously kept customer as it was.
    if (result.outcome == SaveResult::Saved)
        m_savedCustomer = lending.partnerName.trimmed();
    return result;
}

void LendingWindow::checkHeader() { LendingSave::checkHeader(context().db(), entered()); }

std::unique_ptr<GoodsPicker> LendingWindow::makePicker()
{
    auto picker = std::make_unique<LendingPicker>(context(), this);
    // The picker also gets the header's date, which the sale's picker does not.
    picker->setDocument(number(), 0, header()->date());
    return picker;
}

void LendingWindow::saved()
{
    // The lending query lists what the customer has out now, at cost.
    if (auto *query = qobject_cast<LendingQueryWindow *>(parentWidget()))
        query->queryLinesOfCustomer(m_savedCustomer);
    PopupNotice::show(this);
}

} // namespace lcjxc
