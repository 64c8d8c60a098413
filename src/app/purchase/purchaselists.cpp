/*
 * Describes how the purchase document lists read and show saved receipts or returns.
 * purchaseListSource fills one DocumentListSource whose query, titles, sorting, colouring and
 * filter choice depend on whether the kind is Receipts. PurchaseReturnHistoryPage hands the
 * Returns source, together with the history grids' names and the menu "N16", to ReturnHistoryPage.
 */
#include "purchaselists.h"

#include "app/common/querymodel.h"

namespace lcjxc {

namespace {

// The return history page's grid and label names are built once, at namespace scope, and are
// shared by every page.
const DocumentListNames HistoryNames =
    returnPageNames("dxDBGrid10", "dxDBGrid4", "dxDBGrid9", "供货商/单据号：", "商品退货明细：");

} // namespace

DocumentListSource purchaseListSource(PurchaseJournal kind)
{
    using namespace DocumentListColumns;
    const bool receipts = kind == PurchaseJournal::Receipts;
    DocumentListSource s;
    // Only the first query differs by kind: receipts read PurchaseQuery::receipts, and any other
    // kind reads returns. The other five queries are the same for both.
    readThrough<PurchaseJournal>(s, kind,
                                 {receipts ? PurchaseQuery::receipts : PurchaseQuery::returns, PurchaseQuery::documents,
                                  PurchaseQuery::documentLines, PurchaseQuery::goodsSummary, PurchaseQuery::journalLines,
                                  PurchaseQuery::goodsLines});
    s.documentColumns = documents("ghsmc", "供货商名称", "应付金额", "实付金额", receipts);
    s.lineColumns = lines("zje");
    s.summaryColumns = summary("数量", "总金额");
    s.goodsLineColumns = journal("供货商名称", false, false);
    s.detailColumns = journal("供货商名称", true, false);
    s.partnerField = QStringLiteral("ghsmc");
    // Only receipts get a sort field and a fixed row colour; the colour ignores the text it is
    // given, so every row looks alike. Returns keep the source's defaults.
    if (receipts) {
        s.sortField = QStringLiteral("ghsmc");
        s.rowColour = [](const QString &) { return QColor(201, 208, 232); };
    }
    s.searchName = QStringLiteral("供货商/单据号：");
    s.documentsTitle = receipts ? QStringLiteral("采购进货单据表") : QStringLiteral("采购退货单据表");
    s.summaryTitle = receipts ? QStringLiteral("商品采购进货汇总表") : QStringLiteral("商品采购退货汇总表");
    s.detailTitle = receipts ? QStringLiteral("商品采购进货明细表") : QStringLiteral("商品采购退货明细表");
    s.partnerHeading = QStringLiteral("供货商名称");
    s.payableHeading = QStringLiteral("应付金额");
    s.paidHeading = QStringLiteral("实付金额");
    s.detailNumberHeading = QStringLiteral("采购单号");
    // A purchase document prints again with the values its row shows.
    s.reprintForm = [](const QueryModel &m, int row) -> std::optional<ReprintForm> {
        ReprintForm form;
        form.dateText = m.text(row, QStringLiteral("rq"));
        form.remark = m.text(row, QStringLiteral("bz"));
        // The payable and paid amounts come from the row's yfje and sfje columns, so a reprint
        // repeats the saved amounts rather than working them out again.
        form.payable = m.money(row, QStringLiteral("yfje"));
        form.paid = m.money(row, QStringLiteral("sfje"));
        form.operatorName = m.text(row, QStringLiteral("czy"));
        form.partnerName = m.text(row, QStringLiteral("ghsmc"));
        return form;
    };
    // The starting choice follows the kind: receipts pass 1 and returns 2, the positions of "进货单"
    // and "退货单" in the list beside them.
    s.filter = {"Fcgjthcz", PartnerKind::Supplier, QStringLiteral("供货商："),
                {QStringLiteral("所有单据"), QStringLiteral("进货单"), QStringLiteral("退货单")}, receipts ? 1 : 2,
                true};
    return s;
}

// The page always uses the Returns source, whatever the caller wants.
PurchaseReturnHistoryPage::PurchaseReturnHistoryPage(Context &context, QWidget *parent)
    : ReturnHistoryPage(context, purchaseListSource(PurchaseJournal::Returns), HistoryNames, "N16", parent)
{
}

} // namespace lcjxc
