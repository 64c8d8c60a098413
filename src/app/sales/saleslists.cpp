/*
 * Describes the sales and customer-return journals for the document lists. salesListSource picks
 * the sales or the returns query first, shares the remaining readers and most columns, then sets
 * the captions, sorting, colouring and detail price format that depend on the kind. reprintForm
 * rebuilds a header from a list row for printing again. The customer return window's history page
 * reads the returns journal.
 */
#include "saleslists.h"

#include "app/common/querymodel.h"
#include "engine/documents/numbering.h"

namespace lcjxc {

namespace {

// The return page's grid names and captions, which CustomerReturnHistoryPage passes on.
const DocumentListNames ReturnPageNames =
    returnPageNames("dxDBGrid4", "dxDBGrid7", "dxDBGrid8", "客户/单据号：", "商品销售明细：");

std::optional<ReprintForm> reprintForm(const QueryModel &m, int row)
{
    // The kind comes from the trimmed number's prefix. Any number that is neither XS nor XT gets
    // no form, so it cannot be printed again from its row.
    const auto kind = DocumentNumbering::kindOf(m.text(row, QStringLiteral("id")).trimmed());
    if (kind != NumberKind::XS && kind != NumberKind::XT)
        return std::nullopt;
    ReprintForm form;
    form.dateText = m.text(row, QStringLiteral("rq"));
    form.remark = m.text(row, QStringLiteral("bz"));
    form.operatorName = m.text(row, QStringLiteral("czy"));
    form.partnerName = m.text(row, QStringLiteral("khmc"));
    // Only a sale takes payable and paid from the row. An XT form leaves them unset, and the
    // return's amounts come from its stored header.
    if (kind == NumberKind::XS) {
        form.payable = m.money(row, QStringLiteral("yfje"));
        form.paid = m.money(row, QStringLiteral("sfje"));
    }
    return form;
}

} // namespace

DocumentListSource salesListSource(SalesJournal kind)
{
    using namespace DocumentListColumns;
    const bool sales = kind == SalesJournal::Sales;
    DocumentListSource s;
    // Only the first reader differs by kind; documents, lines, summary and the journal readers are
    // shared.
    readThrough<SalesJournal>(s, kind,
                              {sales ? SalesQuery::sales : SalesQuery::returns, SalesQuery::documents,
                               SalesQuery::documentLines, SalesQuery::goodsSummary, SalesQuery::journalLines,
                               SalesQuery::goodsLines});
    // The last argument passes the kind, so the document columns can differ between sales and
    // returns.
    s.documentColumns = documents("khmc", "客户名称", "应收金额", "实收金额", sales);
    s.lineColumns = lines("zhje");
    s.summaryColumns = summary("销售数量", "销售总金额");
    // A goods' sales: each journal row by customer and number, counted as
    // documents.
    s.goodsLineColumns = {column("ywf", "客户名称", 140),
                          column("djh", "单据号", 130).count(QStringLiteral("单据合计：#")),
                          column("kdrq", "开单日期", 90),
                          column("dw", "单位", 50),
                          column("dj", "单价").amount(),
                          column("sl", "数量").quantity().sum(),
                          column("zje", "总金额").amount().sum(),
                          column("ggxh", "规格型号"),
                          column("ys", "颜色", 60)};
    s.detailColumns = journal("客户名称", true, true);
    s.partnerField = QStringLiteral("khmc");
    if (sales) {
        // For sales the first document column is renamed to 单号, after the shared columns are
        // built.
        s.documentColumns[0].caption = QStringLiteral("单号");
        s.sortField = QStringLiteral("id");
        s.summarySortField = QStringLiteral("dw");
        // Any number that starts with "XS" gets the first colour; every other number, XT included,
        // gets the second.
        s.rowColour = [](const QString &number) {
            return number.startsWith(QLatin1String("XS")) ? QColor(201, 208, 232) : QColor(211, 232, 207);
        };
        // The detail shows each line's price to four places.
        for (GridColumn &c : s.detailColumns) {
            if (c.field == QLatin1String("dj"))
                c.withFormat(QStringLiteral("￥0.0000"));
        }
    } else {
        // Returns sort by customer name and their lines by price.
        s.sortField = QStringLiteral("khmc");
        s.lineSortField = QStringLiteral("dj");
    }
    // This overwrites the first detail caption for both kinds after the journal columns are built.
    s.detailColumns[0].caption = QStringLiteral("销售日期");
    s.searchName = QStringLiteral("客户/单据号：");
    s.documentsTitle = sales ? QStringLiteral("商品销售单据表") : QStringLiteral("销售退货单据表");
    s.summaryTitle = sales ? QStringLiteral("商品销售汇总表") : QStringLiteral("商品销售退货汇总表");
    s.detailTitle = sales ? QStringLiteral("商品销售明细表") : QStringLiteral("商品销售退货明细表");
    s.partnerHeading = QStringLiteral("客户名称");
    // The payable and paid headings stay the same for returns.
    s.payableHeading = QStringLiteral("应付金额");
    s.paidHeading = QStringLiteral("实付金额");
    s.detailNumberHeading = QStringLiteral("退货单号");
    s.printTimeCaption = QStringLiteral("打印日期: ");
    // Only the sales lists have summary report files.
    s.summaryReportFiles = sales;
    s.filterClosesLists = false;
    s.reprintForm = reprintForm;
    s.filter = {"Fxsthcz", PartnerKind::Customer, QStringLiteral("客户名称："),
                {QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单")}, 0, sales};
    return s;
}

// Uses the returns source with the return page's names and the print menu N16.
CustomerReturnHistoryPage::CustomerReturnHistoryPage(Context &context, QWidget *parent)
    : ReturnHistoryPage(context, salesListSource(SalesJournal::Returns), ReturnPageNames, "N16", parent)
{
}

} // namespace lcjxc
