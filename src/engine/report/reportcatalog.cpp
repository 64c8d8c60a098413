/*
 * Describes each template that can be filled: seventeen document templates numbered 1 to 17, and
 * the list reports the windows print, all numbered 0. Each entry gives a caption, a base name, the
 * variables a template may read, and its datasets' fields, each with a caption. Both catalogs are
 * built once, on first use, and kept in function-local statics, so the pointers the find functions
 * return stay valid for the rest of the run. A lookup cuts a reference down to its base name with
 * Report::baseNameOf and compares it without regard to case, searching the documents first.
 * fillSampleData fills a Report from one entry with made-up variables and rows, so that its
 * template can be rendered without real data.
 */
#include "reportcatalog.h"

#include "engine/report/report.h"

#include <QDate>
#include <QHash>

namespace lcjxc::report {

namespace {

using Fields = QList<FieldInfo>;

// Builds the header variables of a trade document. `partner` captions ghsmc, and `due` and `paid`
// caption yfje and sfje, so one list serves both purchase and sale. Only the purchase receipt and
// the retail sale pass withRemark.
Fields tradeVariables(const QString &partner, const QString &due, const QString &paid, bool withRemark)
{
    Fields fields = {
        {QStringLiteral("id"), QStringLiteral("单号")},
        {QStringLiteral("kdrq"), QStringLiteral("开单日期")},
        {QStringLiteral("ck"), QStringLiteral("仓库")},
        {QStringLiteral("ghsmc"), partner},
        {QStringLiteral("lxr"), QStringLiteral("联系人")},
        {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
        {QStringLiteral("lxdz"), QStringLiteral("联系地址")},
        {QStringLiteral("yfje"), due},
        {QStringLiteral("sfje"), paid},
        {QStringLiteral("bz"), QStringLiteral("备注")},
        {QStringLiteral("jbr"), QStringLiteral("经办人")},
        {QStringLiteral("czy"), QStringLiteral("操作员")},
        {QStringLiteral("dwmc"), QStringLiteral("本单位名称")},
        {QStringLiteral("dwdh"), QStringLiteral("本单位电话")},
        {QStringLiteral("dwdz"), QStringLiteral("本单位地址")},
    };
    // The remark explaining a discount or a debt is appended after the fifteen shared variables,
    // so it comes last in the list.
    if (withRemark)
        fields.append({QStringLiteral("sm"), QStringLiteral("优惠或欠款说明")});
    return fields;
}

// Builds the fields of a goods line. `key` names the column that holds the document's number
// (jhid, thid or xsid) and is always captioned "单号". The sales templates pass withDiscount, which
// adds the discounted amount and the rate after the thirteen shared fields.
Fields goodsLineFields(const QString &key, bool withDiscount)
{
    Fields fields = {
        {QStringLiteral("id"), QStringLiteral("明细编号")},
        {key, QStringLiteral("单号")},
        {QStringLiteral("spid"), QStringLiteral("商品编号")},
        {QStringLiteral("spmc"), QStringLiteral("商品名称")},
        {QStringLiteral("ggxh"), QStringLiteral("规格型号")},
        {QStringLiteral("ys"), QStringLiteral("颜色")},
        {QStringLiteral("dw"), QStringLiteral("单位")},
        {QStringLiteral("dj"), QStringLiteral("单价")},
        {QStringLiteral("sl"), QStringLiteral("数量")},
        {QStringLiteral("zje"), QStringLiteral("金额")},
        {QStringLiteral("kc"), QStringLiteral("库存数量")},
        {QStringLiteral("sccs"), QStringLiteral("生产厂商")},
        {QStringLiteral("bz"), QStringLiteral("商品备注")},
    };
    // Both discount fields are added together or not at all. zhje is the amount after the
    // discount, and dzl is the rate it was taken at.
    if (withDiscount) {
        fields.append({QStringLiteral("zhje"), QStringLiteral("折后金额")});
        fields.append({QStringLiteral("dzl"), QStringLiteral("折扣率")});
    }
    return fields;
}

// Builds the variables of a payment voucher, for a supplier or a customer. The amount comes twice,
// as figures (xxje) and in words (dxje). A voucher has no detail band, so its template can read
// only these variables.
Fields voucherVariables(const QString &partner)
{
    return {
        {QStringLiteral("id"), QStringLiteral("单号")},
        {QStringLiteral("rq"), QStringLiteral("日期")},
        {QStringLiteral("ghsmc"), partner},
        {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
        {QStringLiteral("lxdz"), QStringLiteral("联系地址")},
        {QStringLiteral("xxje"), QStringLiteral("金额（小写）")},
        {QStringLiteral("dxje"), QStringLiteral("金额（大写）")},
        {QStringLiteral("fkfs"), QStringLiteral("付款方式")},
        {QStringLiteral("jbr"), QStringLiteral("经办人")},
        {QStringLiteral("czy"), QStringLiteral("操作员")},
        {QStringLiteral("bz"), QStringLiteral("备注")},
        {QStringLiteral("dwjc"), QStringLiteral("本单位简称")},
        {QStringLiteral("dwmc"), QStringLiteral("本单位名称")},
        {QStringLiteral("dwdh"), QStringLiteral("本单位电话")},
        {QStringLiteral("dwdz"), QStringLiteral("本单位地址")},
    };
}

// Builds the variables of the expense and income documents. The type of expense or income is
// captioned on ghsmc and the account on fkfs, so these documents reuse the variable names of the
// partner vouchers under other captions.
Fields financeVariables(const QString &kind, const QString &account)
{
    return {
        {QStringLiteral("dwmc"), QStringLiteral("本单位简称")},
        {QStringLiteral("rq"), QStringLiteral("日期")},
        {QStringLiteral("ghsmc"), kind},
        {QStringLiteral("fkfs"), account},
        {QStringLiteral("xxje"), QStringLiteral("金额（小写）")},
        {QStringLiteral("dxje"), QStringLiteral("金额（大写）")},
        {QStringLiteral("jbr"), QStringLiteral("经办人")},
        {QStringLiteral("czy"), QStringLiteral("操作员")},
        {QStringLiteral("bz"), QStringLiteral("备注")},
    };
}

// Builds the fields of a loss or overflow line. The number column `key` and the line remark
// `remark` have their own names on each document (bsid/bsbz, byid/bybz). The goods remark is spbz
// here, while a trade line uses bz.
Fields stockLineFields(const QString &key, const QString &remark)
{
    return {
        {QStringLiteral("id"), QStringLiteral("明细编号")},
        {key, QStringLiteral("单号")},
        {QStringLiteral("spid"), QStringLiteral("商品编号")},
        {QStringLiteral("spmc"), QStringLiteral("商品名称")},
        {QStringLiteral("ggxh"), QStringLiteral("规格型号")},
        {QStringLiteral("ys"), QStringLiteral("颜色")},
        {QStringLiteral("dw"), QStringLiteral("单位")},
        {QStringLiteral("sl"), QStringLiteral("数量")},
        {QStringLiteral("dj"), QStringLiteral("单价")},
        {QStringLiteral("zje"), QStringLiteral("金额")},
        {QStringLiteral("jj"), QStringLiteral("进价")},
        {QStringLiteral("kc"), QStringLiteral("库存数量")},
        {QStringLiteral("sccs"), QStringLiteral("生产厂商")},
        {QStringLiteral("spbz"), QStringLiteral("商品备注")},
        {remark, QStringLiteral("明细备注")},
    };
}

// Builds the header of a split or bundle document. `goods` is prefixed to the captions of the
// goods-describing variables, so the same names read as the goods split or the goods bundled.
Fields splitVariables(const QString &goods)
{
    return {
        {QStringLiteral("id"), QStringLiteral("单号")},
        {QStringLiteral("kdrq"), QStringLiteral("开单日期")},
        {QStringLiteral("ck"), QStringLiteral("仓库")},
        {QStringLiteral("spmc"), goods + QStringLiteral("名称")},
        {QStringLiteral("ggxh"), goods + QStringLiteral("规格型号")},
        {QStringLiteral("ys"), goods + QStringLiteral("颜色")},
        {QStringLiteral("dw"), goods + QStringLiteral("单位")},
        {QStringLiteral("dj"), goods + QStringLiteral("成本价")},
        {QStringLiteral("sl"), goods + QStringLiteral("数量")},
        {QStringLiteral("zje"), goods + QStringLiteral("总金额")},
        {QStringLiteral("bz"), QStringLiteral("备注")},
        {QStringLiteral("jbr"), QStringLiteral("经办人")},
        {QStringLiteral("czy"), QStringLiteral("操作员")},
    };
}

// Builds the component lines of a split or bundle. Unlike the other line lists, they carry no line
// number and no document-number column.
Fields splitLineFields()
{
    return {
        {QStringLiteral("spid"), QStringLiteral("商品编号")},
        {QStringLiteral("spmc"), QStringLiteral("商品名称")},
        {QStringLiteral("ggxh"), QStringLiteral("规格型号")},
        {QStringLiteral("ys"), QStringLiteral("颜色")},
        {QStringLiteral("dw"), QStringLiteral("单位")},
        {QStringLiteral("dj"), QStringLiteral("单价")},
        {QStringLiteral("sl"), QStringLiteral("数量")},
        {QStringLiteral("zje"), QStringLiteral("金额")},
    };
}

// Every detail band in both catalogs is named "rows". A template therefore repeats lines with
// `{{#rows}}` and reads their totals as `rows_sum` and `rows_sum_dx`.
DatasetInfo rows(const Fields &fields) { return {QStringLiteral("rows"), fields}; }

// Builds the document catalog in number order. The base names are the template file names without
// ".html", which is what Report::fileNameFor adds back.
QList<TemplateInfo> buildCatalog()
{
    const QString supplier = QStringLiteral("供货商名称");
    const QString customer = QStringLiteral("客户名称");
    QList<TemplateInfo> list;
    // Number 1 uses the thesis jhid as its line key and is one of the two trade documents that
    // carry the remark variable "sm".
    list.append({1, QStringLiteral("采购进货单"), QStringLiteral("rmcgjh"),
                 tradeVariables(supplier, QStringLiteral("应付金额"), QStringLiteral("实付金额"), true),
                 {rows(goodsLineFields(QStringLiteral("jhid"), false))}});
    // The purchase return keys its lines on thid and has no "sm" variable. Its due and paid
    // captions read as amounts to be returned.
    list.append({2, QStringLiteral("采购退货单"), QStringLiteral("rmcgth"),
                 tradeVariables(supplier, QStringLiteral("应退金额"), QStringLiteral("实退金额"), false),
                 {rows(goodsLineFields(QStringLiteral("thid"), false))}});
    // An empty dataset list, so a template for number 3 gets no `rows` band and any tag inside one
    // is reported as missing.
    list.append({3, QStringLiteral("供货商付款单"), QStringLiteral("rmghsfk"), voucherVariables(supplier), {}});
    // The retail sale carries the discount columns on its lines and the remark variable in its
    // header.
    list.append({4, QStringLiteral("销售单"), QStringLiteral("rmlsxs"),
                 tradeVariables(customer, QStringLiteral("应收金额"), QStringLiteral("实收金额"), true),
                 {rows(goodsLineFields(QStringLiteral("xsid"), true))}});
    // The sales return keys its lines on xsid, the same column name as the sale, and keeps the
    // discount columns.
    list.append({5, QStringLiteral("销售退货单"), QStringLiteral("rmxsth"),
                 tradeVariables(customer, QStringLiteral("应退金额"), QStringLiteral("实退金额"), false),
                 {rows(goodsLineFields(QStringLiteral("xsid"), true))}});
    list.append({6, QStringLiteral("客户付款单"), QStringLiteral("rmkhfk"), voucherVariables(customer), {}});
    // The POS receipt has its own header: two title lines and two closing lines, the change given
    // (zl), and the operator captioned as cashier. Its lines are a short seven-field list without
    // goods details or discount.
    list.append({7, QStringLiteral("POS 销售单"), QStringLiteral("rmposxs"),
                 {
                     {QStringLiteral("id"), QStringLiteral("销售单号")},
                     {QStringLiteral("bt1"), QStringLiteral("小票标题一")},
                     {QStringLiteral("bt2"), QStringLiteral("小票标题二")},
                     {QStringLiteral("ghsmc"), customer},
                     {QStringLiteral("lxr"), QStringLiteral("联系人")},
                     {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
                     {QStringLiteral("yfje"), QStringLiteral("应收金额")},
                     {QStringLiteral("sfje"), QStringLiteral("实收金额")},
                     {QStringLiteral("zl"), QStringLiteral("找零")},
                     {QStringLiteral("fkfs"), QStringLiteral("付款方式")},
                     {QStringLiteral("jbr"), QStringLiteral("经办人")},
                     {QStringLiteral("czy"), QStringLiteral("收银员")},
                     {QStringLiteral("dwmc"), QStringLiteral("本单位名称")},
                     {QStringLiteral("dwdh"), QStringLiteral("本单位电话")},
                     {QStringLiteral("jz1"), QStringLiteral("小票结尾一")},
                     {QStringLiteral("jz2"), QStringLiteral("小票结尾二")},
                 },
                 {rows({
                     {QStringLiteral("id"), QStringLiteral("明细编号")},
                     {QStringLiteral("xsid"), QStringLiteral("销售单号")},
                     {QStringLiteral("spid"), QStringLiteral("商品编号")},
                     {QStringLiteral("spmc"), QStringLiteral("商品名称")},
                     {QStringLiteral("dj"), QStringLiteral("单价")},
                     {QStringLiteral("sl"), QStringLiteral("数量")},
                     {QStringLiteral("zje"), QStringLiteral("金额")},
                 })}});
    // The wholesale sale has the trade header without "sm" and the discounted goods lines.
    list.append({8, QStringLiteral("批发销售单"), QStringLiteral("rmpfxs"),
                 tradeVariables(customer, QStringLiteral("应收金额"), QStringLiteral("实收金额"), false),
                 {rows(goodsLineFields(QStringLiteral("xsid"), true))}});
    // The transfer names two warehouses, ck1 (out) and ck2 (in). Its lines carry the purchase
    // price jj but no unit price or amount.
    list.append({9, QStringLiteral("库存调拨单"), QStringLiteral("rmkcdb"),
                 {
                     {QStringLiteral("id"), QStringLiteral("单号")},
                     {QStringLiteral("rq"), QStringLiteral("日期")},
                     {QStringLiteral("ck1"), QStringLiteral("调出仓库")},
                     {QStringLiteral("ck2"), QStringLiteral("调入仓库")},
                     {QStringLiteral("bz"), QStringLiteral("备注")},
                     {QStringLiteral("jbr"), QStringLiteral("经办人")},
                     {QStringLiteral("czy"), QStringLiteral("操作员")},
                 },
                 {rows({
                     {QStringLiteral("id"), QStringLiteral("明细编号")},
                     {QStringLiteral("dbid"), QStringLiteral("单号")},
                     {QStringLiteral("spid"), QStringLiteral("商品编号")},
                     {QStringLiteral("spmc"), QStringLiteral("商品名称")},
                     {QStringLiteral("ggxh"), QStringLiteral("规格型号")},
                     {QStringLiteral("ys"), QStringLiteral("颜色")},
                     {QStringLiteral("dw"), QStringLiteral("单位")},
                     {QStringLiteral("sl"), QStringLiteral("数量")},
                     {QStringLiteral("jj"), QStringLiteral("进价")},
                     {QStringLiteral("kc"), QStringLiteral("库存数量")},
                     {QStringLiteral("sccs"), QStringLiteral("生产厂商")},
                     {QStringLiteral("bz"), QStringLiteral("商品备注")},
                 })}});
    // The split and the bundle differ only in the word that `goods` puts before the header
    // captions. They share their line fields.
    list.append({10, QStringLiteral("商品拆分单"), QStringLiteral("rmcf"), splitVariables(QStringLiteral("被拆商品")),
                 {rows(splitLineFields())}});
    list.append({11, QStringLiteral("商品捆绑单"), QStringLiteral("rmkb"), splitVariables(QStringLiteral("捆绑商品")),
                 {rows(splitLineFields())}});
    // The loss and overflow documents share this header. The warehouse is dcck here, not ck.
    const Fields lossVariables = {
        {QStringLiteral("id"), QStringLiteral("单号")},
        {QStringLiteral("rq"), QStringLiteral("日期")},
        {QStringLiteral("dcck"), QStringLiteral("仓库")},
        {QStringLiteral("bz"), QStringLiteral("备注")},
        {QStringLiteral("jbr"), QStringLiteral("经办人")},
        {QStringLiteral("czy"), QStringLiteral("操作员")},
    };
    // The loss lines key on bsid and keep their own remark in bsbz.
    list.append({12, QStringLiteral("商品报损单"), QStringLiteral("rmspbs"), lossVariables,
                 {rows(stockLineFields(QStringLiteral("bsid"), QStringLiteral("bsbz")))}});
    // The overflow lines key on byid and keep their own remark in bybz.
    list.append({13, QStringLiteral("商品报溢单"), QStringLiteral("rmspby"), lossVariables,
                 {rows(stockLineFields(QStringLiteral("byid"), QStringLiteral("bybz")))}});
    // The expense document has no detail band. Its type and paying account travel in ghsmc and
    // fkfs.
    list.append({14, QStringLiteral("营业费用单"), QStringLiteral("rmfy"),
                 financeVariables(QStringLiteral("费用类型"), QStringLiteral("付款帐户")), {}});
    // The income document is built the same way as the expense document, with the captions of the
    // receiving side.
    list.append({15, QStringLiteral("营业收入单"), QStringLiteral("rmsr"),
                 financeVariables(QStringLiteral("收入类型"), QStringLiteral("收款帐户")), {}});
    // The customer loan has no money variables in its header. Its line quantity sl is captioned as
    // the quantity lent.
    list.append({16, QStringLiteral("客户借货单"), QStringLiteral("rmkhjh"),
                 {
                     {QStringLiteral("id"), QStringLiteral("单号")},
                     {QStringLiteral("kdrq"), QStringLiteral("开单日期")},
                     {QStringLiteral("ck"), QStringLiteral("仓库")},
                     {QStringLiteral("ghsmc"), customer},
                     {QStringLiteral("lxr"), QStringLiteral("联系人")},
                     {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
                     {QStringLiteral("lxdz"), QStringLiteral("联系地址")},
                     {QStringLiteral("bz"), QStringLiteral("备注")},
                     {QStringLiteral("jbr"), QStringLiteral("经办人")},
                     {QStringLiteral("czy"), QStringLiteral("操作员")},
                     {QStringLiteral("dwmc"), QStringLiteral("本单位名称")},
                     {QStringLiteral("dwdh"), QStringLiteral("本单位电话")},
                     {QStringLiteral("dwdz"), QStringLiteral("本单位地址")},
                 },
                 {rows({
                     {QStringLiteral("id"), QStringLiteral("明细编号")},
                     {QStringLiteral("jhid"), QStringLiteral("单号")},
                     {QStringLiteral("spid"), QStringLiteral("商品编号")},
                     {QStringLiteral("spmc"), QStringLiteral("商品名称")},
                     {QStringLiteral("ggxh"), QStringLiteral("规格型号")},
                     {QStringLiteral("ys"), QStringLiteral("颜色")},
                     {QStringLiteral("dw"), QStringLiteral("单位")},
                     {QStringLiteral("dj"), QStringLiteral("单价")},
                     {QStringLiteral("sl"), QStringLiteral("借出数量")},
                     {QStringLiteral("bz"), QStringLiteral("备注")},
                 })}});
    // Number 17 has a period (rq1, rq2) and the flag c1 instead of a document header. Its lines
    // carry profit and margin columns.
    list.append({17, QStringLiteral("供货商商品进货单"), QStringLiteral("rmghssp"),
                 {
                     {QStringLiteral("ghs"), QStringLiteral("往来单位")},
                     {QStringLiteral("rq1"), QStringLiteral("起始日期")},
                     {QStringLiteral("rq2"), QStringLiteral("终止日期")},
                     {QStringLiteral("c1"), QStringLiteral("显示利润")},
                 },
                 {rows({
                     {QStringLiteral("spid"), QStringLiteral("商品编号")},
                     {QStringLiteral("spmc"), QStringLiteral("商品名称")},
                     {QStringLiteral("ggxh"), QStringLiteral("规格型号")},
                     {QStringLiteral("ys"), QStringLiteral("颜色")},
                     {QStringLiteral("dw"), QStringLiteral("单位")},
                     {QStringLiteral("sl"), QStringLiteral("数量")},
                     {QStringLiteral("je"), QStringLiteral("总金额")},
                     {QStringLiteral("lr"), QStringLiteral("利润")},
                     {QStringLiteral("lrl"), QStringLiteral("毛利率(%)")},
                     {QStringLiteral("kc"), QStringLiteral("库存数量")},
                     {QStringLiteral("sccs"), QStringLiteral("生产厂商")},
                     {QStringLiteral("bz"), QStringLiteral("备注")},
                 })}});
    return list;
}

// Made-up values by variable name; the per-template prefix of the number
// comes from the template.
QString sampleVariable(const TemplateInfo &info, const QString &name)
{
    // The number prefix of each document template. Any base name missing here, such as rmfy, rmsr,
    // rmghssp and every window template, falls back to "XX" below. The retail sale and the POS
    // receipt share "XS".
    static const QHash<QString, QString> prefixes = {
        {QStringLiteral("rmcgjh"), QStringLiteral("CJ")}, {QStringLiteral("rmcgth"), QStringLiteral("CT")},
        {QStringLiteral("rmghsfk"), QStringLiteral("GF")}, {QStringLiteral("rmlsxs"), QStringLiteral("XS")},
        {QStringLiteral("rmxsth"), QStringLiteral("XT")}, {QStringLiteral("rmkhfk"), QStringLiteral("KF")},
        {QStringLiteral("rmposxs"), QStringLiteral("XS")}, {QStringLiteral("rmpfxs"), QStringLiteral("PF")},
        {QStringLiteral("rmkcdb"), QStringLiteral("DB")}, {QStringLiteral("rmcf"), QStringLiteral("CF")},
        {QStringLiteral("rmkb"), QStringLiteral("KB")}, {QStringLiteral("rmspbs"), QStringLiteral("BS")},
        {QStringLiteral("rmspby"), QStringLiteral("BY")}, {QStringLiteral("rmkhjh"), QStringLiteral("JH")},
    };
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // These are the six templates whose partner is a customer, so their sample partner gets a
    // shop's name instead of a supplier's.
    const bool customerSide = info.baseName == QLatin1String("rmlsxs") || info.baseName == QLatin1String("rmxsth")
                              || info.baseName == QLatin1String("rmkhfk") || info.baseName == QLatin1String("rmposxs")
                              || info.baseName == QLatin1String("rmpfxs") || info.baseName == QLatin1String("rmkhjh");
    // The sample number is the prefix, today as yyMMdd, and "010001". For number 2 it reads "CT",
    // six date digits, then "010001".
    if (name == QLatin1String("id"))
        return prefixes.value(info.baseName, QStringLiteral("XX"))
               + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("010001");
    // Every sample date, and every sample period's end, is today.
    if (name == QLatin1String("kdrq") || name == QLatin1String("rq") || name == QLatin1String("rq2"))
        return today;
    // The period starts on the first of this month. On the 17th, addDays(1 - 17) moves back 16
    // days; on the 1st, addDays(0) leaves the day as it is.
    if (name == QLatin1String("rq1"))
        return QDate::currentDate().addDays(1 - QDate::currentDate().day()).toString(QStringLiteral("yyyy-MM-dd"));
    // On the expense and income documents ghsmc holds the type (see financeVariables), so these
    // two get a type-like sample instead of a partner.
    if (name == QLatin1String("ghsmc") || name == QLatin1String("ghs")) {
        if (info.baseName == QLatin1String("rmfy"))
            return QStringLiteral("水电费");
        if (info.baseName == QLatin1String("rmsr"))
            return QStringLiteral("房租收入");
        return customerSide ? QStringLiteral("东城百货商店") : QStringLiteral("南方日用品批发部");
    }
    // Every template gets cash here; on the expense and income documents fkfs is the account.
    if (name == QLatin1String("fkfs"))
        return QStringLiteral("现金");
    // These samples serve any template whose variable has the name. The header's amounts agree
    // with one another: the due exceeds the paid by the debt the remark mentions, and xxje matches
    // its words in dxje.
    static const QHash<QString, QString> values = {
        {QStringLiteral("ck"), QStringLiteral("总仓库")},
        {QStringLiteral("ck1"), QStringLiteral("总仓库")},
        {QStringLiteral("ck2"), QStringLiteral("门市仓库")},
        {QStringLiteral("dcck"), QStringLiteral("总仓库")},
        {QStringLiteral("lxr"), QStringLiteral("王经理")},
        {QStringLiteral("lxdh"), QStringLiteral("0571-88886666")},
        {QStringLiteral("lxdz"), QStringLiteral("建设路 18 号")},
        {QStringLiteral("yfje"), QStringLiteral("1280.00")},
        {QStringLiteral("sfje"), QStringLiteral("1000.00")},
        {QStringLiteral("zl"), QStringLiteral("0.00")},
        {QStringLiteral("sm"), QStringLiteral("此单欠款金额:280元")},
        {QStringLiteral("bz"), QStringLiteral("货到付款")},
        {QStringLiteral("jbr"), QStringLiteral("张明")},
        {QStringLiteral("czy"), QStringLiteral("admin")},
        {QStringLiteral("dwjc"), QStringLiteral("岚川商行")},
        {QStringLiteral("dwmc"), QStringLiteral("岚川商贸有限公司")},
        {QStringLiteral("dwdh"), QStringLiteral("0571-86668888")},
        {QStringLiteral("dwdz"), QStringLiteral("人民路 100 号")},
        {QStringLiteral("xxje"), QStringLiteral("1280.00")},
        {QStringLiteral("dxje"), QStringLiteral("壹仟贰佰捌拾元整")},
        {QStringLiteral("bt1"), QStringLiteral("岚川便利店")},
        {QStringLiteral("bt2"), QStringLiteral("欢迎光临")},
        {QStringLiteral("jz1"), QStringLiteral("谢谢惠顾，欢迎再来")},
        {QStringLiteral("jz2"), QStringLiteral("请保留小票以便退换")},
        {QStringLiteral("spmc"), QStringLiteral("礼品套装")},
        {QStringLiteral("ggxh"), QStringLiteral("6件装")},
        {QStringLiteral("ys"), QStringLiteral("红色")},
        {QStringLiteral("dw"), QStringLiteral("套")},
        {QStringLiteral("dj"), QStringLiteral("64.00")},
        {QStringLiteral("sl"), QStringLiteral("20")},
        {QStringLiteral("zje"), QStringLiteral("1280.00")},
    };
    // An unknown name returns itself, for instance "c1", "dysj" or "xq". The value is never empty,
    // so a `{{#c1}}` section shows in a sample render, and the variable prints as its own name.
    return values.value(name, name);
}

} // namespace

// Built on the first call only; C++ initialises a function-local static once, even when first
// calls overlap. The list is const afterwards, so the references and pointers handed out never
// dangle.
const QList<TemplateInfo> &documentTemplates()
{
    static const QList<TemplateInfo> catalog = buildCatalog();
    return catalog;
}

// The reference is cut to its base name before the compare, so "report\\RMcgjh.mtf" and "RMCGJH"
// both find rmcgjh. When nothing matches, the result is nullptr.
const TemplateInfo *findDocumentTemplate(const QString &templateName)
{
    const QString base = Report::baseNameOf(templateName);
    for (const TemplateInfo &info : documentTemplates()) {
        if (info.baseName.compare(base, Qt::CaseInsensitive) == 0)
            return &info;
    }
    return nullptr;
}

namespace {

// Fields from pairs of name and caption.
QList<FieldInfo> fieldsOf(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    QList<FieldInfo> fields;
    for (const auto &[name, caption] : pairs)
        fields.append({QString::fromLatin1(name), QString::fromUtf8(caption)});
    return fields;
}

// Builds the list reports the windows print. Each is numbered 0, so only its base name tells it
// apart. Each has one `rows` band; the business summary has none, only variables.
QList<TemplateInfo> buildWindowTemplates()
{
    QList<TemplateInfo> list;
    // The business analysis: its summary, and its day and month lists.
    list.append({0, QStringLiteral("营业（综合）分析"), QStringLiteral("yyfx_zh"),
                 fieldsOf({{"rq1", "统计时间"}, {"dysj", "当前时间"}, {"xq", "星期"}, {"cgds", "采购单数"},
                           {"thds", "退货单数"}, {"cgsl", "采购数量"}, {"cgje", "采购金额"}, {"thsl", "退货数量"},
                           {"thje", "退货金额"}, {"cgzsl", "采购总数量"}, {"cgzje", "采购总金额"}, {"xsds", "销售单数"},
                           {"xsthds", "销售退货单数"}, {"xssl", "销售数量"}, {"xsje", "销售金额"},
                           {"xsthsl", "销售退货数量"}, {"xsthje", "销售退货金额"}, {"xszsl", "销售总数量"},
                           {"xszje", "销售总金额"}, {"dbds", "调拔单数"}, {"dbsl", "调拔数量"}, {"bsds", "报损单数"},
                           {"byds", "报溢单数"}, {"bssl", "报损数量"}, {"bsje", "报损金额"}, {"bysl", "报溢数量"},
                           {"byje", "报溢金额"}, {"kczl", "库存总量"}, {"kczj", "库存总价"},
                           {"ghsfkd", "供货商付款单数"}, {"khfkd", "客户付款单数"}, {"ghsys", "供货商应收"},
                           {"ghsss", "供货商实收"}, {"khyf", "客户应付"}, {"khsf", "客户实付"}, {"xscb", "销售成本"},
                           {"xslr", "销售利润"}, {"mll", "销售毛利率"}, {"czy", "操作员"}}),
                 {}});
    // The daily analysis gives one row per day of the period.
    list.append({0, QStringLiteral("营业(每日)分析"), QStringLiteral("yyfx_day"),
                 fieldsOf({{"rq1", "开始日期"}, {"rq2", "结束日期"}, {"dysj", "打印时间"}}),
                 {{QStringLiteral("rows"),
                   fieldsOf({{"rq", "日期"}, {"cgsl", "采购数量"}, {"cgje", "采购金额"}, {"xssl", "销售数量"},
                             {"xsje", "销售金额"}, {"xscb", "销售成本"}, {"lr", "销售利润"}, {"ll", "毛利率(%)"}})}}});
    // The monthly analysis gives one row per month. Its columns use short names (cgs, cgj, xss,
    // xsj) that the sample data leaves empty, apart from je, which gets the line amount.
    list.append({0, QStringLiteral("营业(每月)分析"), QStringLiteral("yyfx_month"),
                 fieldsOf({{"rq1", "开始月份"}, {"rq2", "结束月份"}, {"dysj", "打印时间"}}),
                 {{QStringLiteral("rows"),
                   fieldsOf({{"rq", "统计月份"}, {"zsl", "库存数量"}, {"je", "库存总额"}, {"cgs", "采购数量"},
                             {"cgj", "采购金额"}, {"xss", "销售数量"}, {"xsj", "销售金额"}, {"cb", "销售成本"},
                             {"xsl", "销售利润"}, {"ll", "毛利率(%)"}})}}});
    // The purchase statistics: the goods purchase lines and the salesman
    // purchase documents.
    list.append({0, QStringLiteral("商品采购统计"), QStringLiteral("spcgtj"), fieldsOf({{"rq1", "开始日期"}, {"rq2", "结束日期"}}),
                 {{QStringLiteral("rows"),
                   fieldsOf({{"djh", "单号"}, {"rq", "日期"}, {"ghsmc", "供货商"}, {"spmc", "商品名称"}, {"ckmc", "仓库"},
                             {"dw", "单位"}, {"dj", "单价"}, {"sl", "数量"}, {"zje", "总金额"}, {"ggxh", "规格"},
                             {"ys", "颜色"}, {"ygmc", "经办人"}})}}});
    // The salesman purchase list holds one row per document, with lx naming the document type.
    list.append({0, QStringLiteral("业务员采购统计"), QStringLiteral("ywycgtj"), fieldsOf({{"rq1", "开始日期"}, {"rq2", "结束日期"}}),
                 {{QStringLiteral("rows"),
                   fieldsOf({{"rq", "开单日期"}, {"jbr", "业务员"}, {"lx", "业务类型"}, {"id", "单号"}, {"yfje", "应付金额"},
                             {"sfje", "实付金额"}, {"ck", "仓库"}, {"ghs", "供货商"}, {"czy", "操作员"}, {"bz", "备注"}})}}});
    // The stock reports: the stock list (its five optional columns shown
    // where c1 .. c5 are not empty), the goods movements, the stock cost and
    // the stock alarm.
    list.append({0, QStringLiteral("库存商品统计"), QStringLiteral("kccx_kc"),
                 fieldsOf({{"ck", "仓库名称"}, {"ghs", "供货商"}, {"czy", "操作员"}, {"dysj", "打印时间"},
                           {"c1", "显示库存数量"}, {"c2", "显示销售总数"}, {"c3", "显示成本均价"},
                           {"c4", "显示库存总价"}, {"c5", "显示预设售价"}}),
                 {{QStringLiteral("rows"),
                   fieldsOf({{"spid", "商品编号"}, {"spmc", "商品名称"}, {"kcsl", "库存数量"}, {"xs", "销售总数"},
                             {"cb", "成本均价"}, {"zcb", "库存总价"}, {"sj", "预设售价"}, {"dw", "单位"},
                             {"ggxh", "规格型号"}, {"ys", "颜色"}})}}});
    // The movement list nets each side: cj is the purchase column taken with its returns, and xj
    // the sales column taken with its returns.
    list.append({0, QStringLiteral("商品变动统计"), QStringLiteral("kccx_bd"),
                 fieldsOf({{"rq1", "开始日期"}, {"rq2", "结束日期"}, {"dysj", "统计时间"}}),
                 {{QStringLiteral("rows"),
                   fieldsOf({{"spid", "商品编号"}, {"spmc", "商品名称"}, {"kc", "库存数量"}, {"cg", "采购数量"},
                             {"ct", "采购退货数量"}, {"cj", "采购合计数量"}, {"xs", "销售数量"},
                             {"xt", "销售退货数量"}, {"xj", "销售合计数量"}})}}});
    // The stock cost list holds one row per month and warehouse.
    list.append({0, QStringLiteral("库存成本统计"), QStringLiteral("kccb"),
                 fieldsOf({{"rq1", "开始月份"}, {"rq2", "结束月份"}, {"dysj", "打印时间"}}),
                 {{QStringLiteral("rows"),
                   fieldsOf({{"rq", "结算月份"}, {"ckmc", "仓库名称"}, {"zsl", "库存数量"}, {"je", "库存总金额"},
                             {"cgs", "进货数量"}, {"cgj", "进货总金额"}, {"xss", "销售数量"}, {"xsj", "销售总金额"},
                             {"xsl", "销售利润"}})}}});
    // The alarm list numbers its goods in id, not spid. fillSampleData therefore fills it with the
    // row number (1, 2, 3 …) instead of a zero-padded goods number.
    list.append({0, QStringLiteral("库存报警商品"), QStringLiteral("kcbj"), fieldsOf({{"dysj", "打印日期"}}),
                 {{QStringLiteral("rows"),
                   fieldsOf({{"id", "商品编号"}, {"spmc", "商品名称"}, {"dw", "单位"}, {"ggxh", "规格型号"},
                             {"ys", "颜色"}, {"kc", "当前库存"}, {"zdkc", "库存下限"}})}}});
    // The goods sales statistics' three pages and the sales ranking.
    const auto list2 = [](const char *caption, const char *baseName, QList<FieldInfo> variables,
                          QList<FieldInfo> fields) {
        // The period always comes first. The template's own variables follow it, so the ranking's
        // ck lands after rq1 and rq2.
        QList<FieldInfo> all = fieldsOf({{"rq1", "统计开始日期"}, {"rq2", "统计结束日期"}});
        all << variables;
        // Every sales page gets one `rows` band with the given fields.
        return TemplateInfo{0, QString::fromUtf8(caption), QString::fromLatin1(baseName), all,
                            {{QStringLiteral("rows"), fields}}};
    };
    // Here cb is captioned as gross margin, and the sample data leaves it empty.
    list.append(list2("销售统计报表", "xstj_list", {},
                      fieldsOf({{"xsid", "单据号"}, {"xsrq", "开单日期"}, {"spid", "商品编号"}, {"spmc", "商品名称"},
                                {"dw", "单位"}, {"dj", "销售单价"}, {"sl", "数量"}, {"zhje", "总金额"},
                                {"ygmc", "经办人"}, {"ckmc", "仓库名称"}, {"khmc", "客户名称"}, {"cb", "毛利率"}})));
    list.append(list2("供货商商品销售利润统计报表", "xstj_ghs", {},
                      fieldsOf({{"ghsmc", "供货商名称"}, {"cgsl", "采购数量"}, {"cgje", "采购金额"},
                                {"xssl", "销售数量"}, {"xsje", "销售金额"}, {"xsbl", "销售完成比率(%)"},
                                {"lr", "销售利润"}, {"lrl", "毛利率(%)"}})));
    list.append(list2("客户销售利润统计报表", "xstj_kh", {},
                      fieldsOf({{"khmc", "客户名称"}, {"sl", "销售数量"}, {"zje", "销售金额"}, {"lr", "销售利润"},
                                {"lrl", "毛利率(%)"}})));
    list.append(list2("商品销售排行统计", "xsph", fieldsOf({{"ck", "仓库"}}),
                      fieldsOf({{"spid", "商品编号"}, {"spmc", "商品名称"}, {"xssl", "销售数量"}, {"xse", "总销售额"},
                                {"lr", "利润"}, {"lrl", "总利润率(%)"}})));
    // The salesman sales statistics: the documents, the goods summary and
    // the line list of its first page, and the performance of its second.
    const QList<FieldInfo> salesmanVariables =
        fieldsOf({{"rq1", "开始日期"}, {"rq2", "结束日期"}, {"jbr", "业务员名称"}});
    // The salesman document list has a "group" column captioned for grouping by salesman. The
    // sample data leaves it empty.
    list.append({0, QStringLiteral("业务员销售明细单据表"), QStringLiteral("ygxs_dj"), salesmanVariables,
                 {{QStringLiteral("rows"),
                   fieldsOf({{"id", "单据号"}, {"xsrq", "开单日期"}, {"ygmc", "业务员"}, {"ckmc", "仓库名称"},
                             {"lx", "单据说明"}, {"yfje", "应收金额"}, {"sfje", "实收金额"}, {"lr", "利润"},
                             {"cb", "毛利率"}, {"czy", "操作员"}, {"khmc", "客户名称"}, {"bz", "备注"},
                             {"group", "业务员(分组)"}})}}});
    // This is the per-goods summary of the salesman's first page.
    list.append({0, QStringLiteral("业务员商品销售汇总表"), QStringLiteral("ygxs_hz"), salesmanVariables,
                 {{QStringLiteral("rows"),
                   fieldsOf({{"spid", "商品编号"}, {"spmc", "商品名称"}, {"dw", "单位"}, {"sl", "数量"}, {"je", "总金额"},
                             {"lr", "利润"}, {"kc", "库存数量"}, {"ggxh", "规格型号"}, {"ys", "颜色"},
                             {"sccs", "生产厂商"}, {"bz", "备注"}})}}});
    // On this list id is the line number and djh the document number. In the sample data id gets
    // 1, 2, 3 … and djh stays empty.
    list.append({0, QStringLiteral("业务员商品销售明细表"), QStringLiteral("ygxs_mx"), salesmanVariables,
                 {{QStringLiteral("rows"),
                   fieldsOf({{"id", "行号"}, {"djh", "单据号"}, {"kdrq", "开单日期"}, {"spid", "商品编号"},
                             {"spmc", "商品名称"}, {"dj", "单价"}, {"sl", "数量"}, {"zje", "总金额"}, {"lr", "利润"}, {"lrl", "利润率"},
                             {"ywf", "客户名称"}, {"dw", "单位"}, {"ggxh", "规格型号"}, {"ys", "颜色"}, {"ck", "仓库"},
                             {"jbr", "经办人"}})}}});
    // ygid ends in "id", so the sample data gives it the document number. For ygxs_yj that number
    // starts with "XX" because the template has no prefix.
    list.append({0, QStringLiteral("业务员业绩统计"), QStringLiteral("ygxs_yj"), salesmanVariables,
                 {{QStringLiteral("rows"),
                   fieldsOf({{"ygid", "业务员编号"}, {"ygmc", "业务员名称"}, {"xsje", "销售金额"}, {"thje", "退货金额"}, {"zje", "合计金额"},
                             {"shje", "已回收金额"}, {"wje", "未回收金额"}})}}});
    // The finance hub's lists: the expense and income summary, the accounts,
    // an account's journal and the fixed-asset movements.
    list.append({0, QStringLiteral("费用及支出统计表"), QStringLiteral("cw_fysr"),
                 fieldsOf({{"rq1", "开始日期"}, {"rq2", "结束日期"}, {"dysj", "打印时间"}}),
                 {{QStringLiteral("rows"),
                   fieldsOf({{"id", "类型编号"}, {"lx", "类型名称"}, {"zje", "总金额"}, {"sc", "费用/收入"},
                             {"bz", "附加说明"}})}}});
    // The cash and bank list has no period, only the print time.
    list.append({0, QStringLiteral("现金及银行存款"), QStringLiteral("cw_xjyh"), fieldsOf({{"dysj", "打印时间"}}),
                 {{QStringLiteral("rows"),
                   fieldsOf({{"id", "编号"}, {"kmlb", "科目类别"}, {"kmmc", "科目名称"}, {"zje", "累计金额"},
                             {"bz", "附加说明"}})}}});
    // did ends in "id", so in the sample data each line carries the report's "XX" number.
    list.append({0, QStringLiteral("现金银行明细"), QStringLiteral("cw_xjyhmx"),
                 fieldsOf({{"rq1", "开始日期"}, {"rq2", "结束日期"}, {"zh", "帐户名称"}, {"dysj", "打印时间"}}),
                 {{QStringLiteral("rows"),
                   fieldsOf({{"rq", "日期"}, {"did", "单据号"}, {"dlx", "单据类型"}, {"je", "金额"}, {"jbr", "经办人"},
                             {"gkmc", "供货商/客户"}, {"ckmc", "仓库"}, {"kmmc", "帐户名称"}, {"bz", "备注"}})}}});
    // zc is a header variable holding the total of fixed assets, next to the period.
    list.append({0, QStringLiteral("固定资产明细"), QStringLiteral("cw_gdzc"),
                 fieldsOf({{"rq1", "开始日期"}, {"rq2", "结束日期"}, {"zc", "固定资产总额"}, {"dysj", "打印时间"}}),
                 {{QStringLiteral("rows"),
                   fieldsOf({{"id", "编号"}, {"rq", "日期"}, {"bz", "附加说明"}, {"je", "金额"}, {"jbr", "经办人"},
                             {"lx", "类型"}})}}});
    // The finance hub's reports page: the receivables and payables list and
    // a partner's detail, the business statement and the balance sheet.
    list.append({0, QStringLiteral("应收应付汇总表"), QStringLiteral("cw_ysyf"), fieldsOf({{"dysj", "打印时间"}}),
                 {{QStringLiteral("rows"),
                   fieldsOf({{"mc", "往来单位"}, {"ysje", "我方应收金额"}, {"yfje", "我方应付金额"}, {"lxm", "单位类型"}})}}});
    // The partner detail reads its due and paid as yf and sf, which the sample data fills with the
    // line amount.
    list.append({0, QStringLiteral("应收应付明细表"), QStringLiteral("cw_ysyfmx"),
                 fieldsOf({{"rq1", "开始日期"}, {"rq2", "结束日期"}, {"mc", "往来单位"}, {"dysj", "打印时间"}}),
                 {{QStringLiteral("rows"),
                   fieldsOf({{"rq", "日期"}, {"id", "单号"}, {"zy", "内容摘要"}, {"yf", "应付金额"}, {"sf", "实付金额"},
                             {"ygmc", "经办人"}, {"czy", "操作员"}, {"bz", "备注"}})}}});
    // The business statement lists each account with the amount in the period and the running
    // total.
    list.append({0, QStringLiteral("经营情况表"), QStringLiteral("cw_jyqk"),
                 fieldsOf({{"rq1", "开始日期"}, {"rq2", "结束日期"}, {"dysj", "打印时间"}}),
                 {{QStringLiteral("rows"), fieldsOf({{"kmmc", "科目名称"}, {"fsje", "发生金额"}, {"ljje", "累计金额"}})}}});
    // The balance sheet has no period, only each account's closing amount.
    list.append({0, QStringLiteral("资产负债表"), QStringLiteral("cw_zcfz"), fieldsOf({{"dysj", "打印时间"}}),
                 {{QStringLiteral("rows"), fieldsOf({{"kmmc", "科目名称"}, {"je", "期末金额"}})}}});
    // The running accounts: a supplier's or customer's documents, the goods
    // pages' summary and lines, and the summary of every partner.
    const auto accountList = [](const char *caption, const char *baseName, const char *partner,
                                const char *partnerCaption, const char *due, const char *paid) {
        // A running account for one side. `partner` names the line's partner column, while the
        // title variable is always ghsmc, whichever side the list is for.
        return TemplateInfo{0, QString::fromUtf8(caption), QString::fromLatin1(baseName),
                            fieldsOf({{"rq1", "开始日期"}, {"rq2", "结束日期"}, {"dysj", "打印时间"},
                                      {"ghsmc", "往来单位（标题）"}, {"ce", "欠款说明"}}),
                            {{QStringLiteral("rows"),
                              fieldsOf({{"rq", "日期"}, {partner, partnerCaption}, {"id", "单据号"}, {"zy", "内容摘要"},
                                        {"yf", due}, {"sf", paid}, {"ygmc", "经办人"}, {"bz", "备注"},
                                        {"czy", "操作员"}})}}};
    };
    // The supplier side: its lines carry ghsmc with payable and paid captions.
    list.append(accountList("供货商往来帐务", "wlzw_list", "ghsmc", "供货商名称", "应付金额", "实付金额"));
    // The customer side: its lines carry khmc with receivable and received captions.
    list.append(accountList("客户往来帐务", "khwlzw_list", "khmc", "客户名称", "应收金额", "实收金额"));
    list.append({0, QStringLiteral("供货商商品采购汇总表"), QStringLiteral("wlzw_ghhz"),
                 fieldsOf({{"rq1", "开始日期"}, {"rq2", "结束日期"}, {"dysj", "打印时间"}, {"ghs", "供货商"}}),
                 {{QStringLiteral("rows"),
                   fieldsOf({{"spid", "商品编号"}, {"spmc", "商品名称"}, {"dw", "单位"}, {"sl", "数量"}, {"je", "总金额"},
                             {"kc", "库存数量"}, {"ggxh", "规格型号"}, {"ys", "颜色"}})}}});
    // The partner is a header variable here, not a line column. Every line has the same nine goods
    // fields.
    const auto goodsLines = [](const char *caption, const char *baseName, const char *partner,
                               const char *partnerCaption) {
        return TemplateInfo{0, QString::fromUtf8(caption), QString::fromLatin1(baseName),
                            fieldsOf({{"rq1", "开始日期"}, {"rq2", "结束日期"}, {"dysj", "打印时间"},
                                      {partner, partnerCaption}}),
                            {{QStringLiteral("rows"),
                              fieldsOf({{"kdrq", "开单日期"}, {"djh", "单号"}, {"spmc", "商品名称"}, {"dw", "单位"},
                                        {"ggxh", "规格型号"}, {"ys", "颜色"}, {"dj", "单价"}, {"sl", "数量"},
                                        {"zje", "总金额"}})}}};
    };
    // The purchase flow names its supplier in ghsmc.
    list.append(goodsLines("供货商商品采购流水表", "wlzw_ghls", "ghsmc", "供货商"));
    // The sales flow of a supplier's goods also names the supplier in ghsmc.
    list.append(goodsLines("供货商商品销售流水表", "wlzw_ghsxsls", "ghsmc", "供货商"));
    // The customer's sales flow names the customer in khmc.
    list.append(goodsLines("客户商品销售流水表", "khwlzw_xsls", "khmc", "客户"));
    const auto partnerSummary = [](const char *caption, const char *baseName, const char *partner,
                                   const char *partnerCaption, const char *due, const char *paid) {
        // One line per partner, with the goods sales and returns, their difference (zje), the
        // amounts due and paid, and the account difference ce1.
        return TemplateInfo{0, QString::fromUtf8(caption), QString::fromLatin1(baseName),
                            fieldsOf({{"rq1", "开始日期"}, {"rq2", "结束日期"}, {"dysj", "打印时间"}}),
                            {{QStringLiteral("rows"),
                              fieldsOf({{partner, partnerCaption}, {"spxs", "商品销售额"}, {"spth", "商品退货额"},
                                        {"zje", "相差金额"}, {"yfje", due}, {"sfje", paid},
                                        {"ce1", "帐务相差金额"}})}}};
    };
    // The supplier summary is captioned from our side: what we owe and what we paid.
    list.append(partnerSummary("供货商财务表", "wlzw_zw", "ghsmc", "供货商名称", "我方应付金额", "我方实付金额"));
    // The customer summary is captioned from the customer's side: what they owe and what they
    // paid.
    list.append(partnerSummary("客户财务表", "khwlzw_zw", "khmc", "客户名称", "客户应付金额", "客户实付金额"));
    return list;
}

} // namespace

// Built once and kept for the rest of the run, as documentTemplates is.
const QList<TemplateInfo> &windowTemplates()
{
    static const QList<TemplateInfo> list = buildWindowTemplates();
    return list;
}

// Works as findDocumentTemplate does, over the window list. The returned pointer stays valid
// because the list never changes.
const TemplateInfo *findWindowTemplate(const QString &templateName)
{
    const QString base = Report::baseNameOf(templateName);
    for (const TemplateInfo &info : windowTemplates()) {
        if (info.baseName.compare(base, Qt::CaseInsensitive) == 0)
            return &info;
    }
    return nullptr;
}

// The document catalog is searched first, so a base name in both lists would give the document
// entry.
const TemplateInfo *findTemplate(const QString &templateName)
{
    if (const TemplateInfo *info = findDocumentTemplate(templateName))
        return info;
    return findWindowTemplate(templateName);
}

// The names that renderHtml gives every report. Each call returns a fresh list.
QList<FieldInfo> commonFields()
{
    return {
        {QStringLiteral("page"), QStringLiteral("页码（页眉页脚中）")},
        {QStringLiteral("pages"), QStringLiteral("总页数（页眉页脚中）")},
        {QStringLiteral("printdate"), QStringLiteral("打印日期")},
    };
}

// Fills `report` from the catalog entry: each variable gets its sample, and each dataset gets
// `rowCount` rows. With a count of 0 or less, the datasets have fields but no rows, so `{{^rows}}`
// shows.
void fillSampleData(Report &report, const TemplateInfo &info, int rowCount)
{
    for (const FieldInfo &field : info.variables)
        report.setVariable(field.name, sampleVariable(info, field.name));

    // Twelve goods, with the model, unit and colour lists below kept parallel by index. Some
    // colours are empty, so ys is empty on those rows.
    static const QStringList goods = {
        QStringLiteral("矿泉水"),   QStringLiteral("方便面五连包"), QStringLiteral("洗衣粉"),
        QStringLiteral("牙膏"),     QStringLiteral("复印纸"),       QStringLiteral("中性笔"),
        QStringLiteral("保温杯"),   QStringLiteral("五号电池"),     QStringLiteral("纯棉毛巾"),
        QStringLiteral("酱油"),     QStringLiteral("食用油"),       QStringLiteral("大米"),
    };
    static const QStringList models = {QStringLiteral("550ml"), QStringLiteral("5×100g"), QStringLiteral("1kg"),
                                       QStringLiteral("120g"),  QStringLiteral("A4 70g"), QStringLiteral("0.5mm"),
                                       QStringLiteral("500ml"), QStringLiteral("4节装"),  QStringLiteral("34×76cm"),
                                       QStringLiteral("500ml"), QStringLiteral("5L"),     QStringLiteral("10kg")};
    static const QStringList units = {QStringLiteral("瓶"), QStringLiteral("包"), QStringLiteral("袋"),
                                      QStringLiteral("支"), QStringLiteral("箱"), QStringLiteral("支"),
                                      QStringLiteral("个"), QStringLiteral("板"), QStringLiteral("条"),
                                      QStringLiteral("瓶"), QStringLiteral("桶"), QStringLiteral("袋")};
    static const QStringList colours = {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                                        QStringLiteral("白色"), QStringLiteral("白色"), QStringLiteral("黑色"),
                                        QStringLiteral("银色"), QStringLiteral(""), QStringLiteral("蓝色"),
                                        QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};
    // This is the same text the header's id variable received just above, so each line's number
    // column matches the header. An exception is a render that crosses midnight between the two
    // calls.
    const QString number = sampleVariable(info, QStringLiteral("id"));

    for (const DatasetInfo &datasetInfo : info.datasets) {
        // Fields are added in catalog order, which is also the order each row's values are handed
        // over in.
        ReportDataset dataset(datasetInfo.name);
        for (const FieldInfo &field : datasetInfo.fields)
            dataset.addField(field.name);
        for (int i = 0; i < rowCount; ++i) {
            // The goods cycle: with more than twelve rows, row 13 repeats the goods of row 1.
            const int g = i % int(goods.size());
            // Each row is 1.75 dearer than the one before, so row index 2 costs 6.00.
            const Money price = Money::fromRaw(qint64(25000) + qint64(i) * 17500); // 2.50, 4.25, …
            // Quantities run from 1 to 12: index 1 gives 1 + 7 = 8, and index 2 gives 1 + 14 % 12
            // = 3, which is 4 in all.
            const Money quantity = Money(1 + (i * 7) % 12);
            // The amount is price times quantity rounded to cents. Index 1 gives 4.25 × 8 = 34.00,
            // and index 3 gives 7.75 × 10 = 77.50.
            const Money amount = (price * quantity).rounded(2);
            // Every fourth sales line has a discount of 10 %.
            const Money rate = i % 4 == 3 ? Money::of("0.9") : Money(1);
            QVariantMap values;
            for (const FieldInfo &field : datasetInfo.fields) {
                const QString &f = field.name;
                QVariant v;
                // The tests run in order. The exact "id" is caught first and gets the row number;
                // then other names ending in "id" (jhid, thid, xsid, ygid, did) get the document
                // number, except spid, which gets a zero-padded "0001", "0002" …. The zhje test
                // gives index 3 a value of 77.50 × 0.9 = 69.75. The lr test gives 18% of the
                // amount, 34.00 giving 6.12, to match the fixed "18.00" in lrl. The kc test gives
                // index 1 a value of 30 + 13 = 43. Any field not named here is left as empty text.
                if (f == QLatin1String("id"))
                    v = i + 1;
                else if (f.endsWith(QLatin1String("id")) && f != QLatin1String("spid"))
                    v = number;
                else if (f == QLatin1String("spid"))
                    v = QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'));
                else if (f == QLatin1String("spmc"))
                    v = goods[g];
                else if (f == QLatin1String("ggxh"))
                    v = models[g];
                else if (f == QLatin1String("dw"))
                    v = units[g];
                else if (f == QLatin1String("ys"))
                    v = colours[g];
                else if (f == QLatin1String("dj") || f == QLatin1String("jj"))
                    v = QVariant::fromValue(price);
                else if (f == QLatin1String("sl"))
                    v = QVariant::fromValue(quantity);
                else if (f == QLatin1String("zje") || f == QLatin1String("je"))
                    v = QVariant::fromValue(amount);
                else if (f == QLatin1String("zhje"))
                    v = QVariant::fromValue((amount * rate).rounded(2));
                else if (f == QLatin1String("lr"))
                    v = QVariant::fromValue((amount * Money::of("0.18")).rounded(2));
                else if (f == QLatin1String("lrl"))
                    v = QStringLiteral("18.00");
                else if (f == QLatin1String("dzl"))
                    v = rate.toDouble();
                else if (f == QLatin1String("kc"))
                    v = QVariant::fromValue(Money(30 + (i * 13) % 70));
                else if (f == QLatin1String("sccs"))
                    v = QStringLiteral("岚川日化厂");
                else if (f == QLatin1String("ghs") || f == QLatin1String("ghsmc"))
                    v = QStringLiteral("岚川食品批发");
                else if (f == QLatin1String("jbr") || f == QLatin1String("ygmc"))
                    v = QStringLiteral("张三");
                else if (f == QLatin1String("ck") || f == QLatin1String("ckmc"))
                    v = QStringLiteral("一号仓");
                else if (f == QLatin1String("yfje") || f == QLatin1String("sfje") || f == QLatin1String("yf")
                         || f == QLatin1String("sf"))
                    v = QVariant::fromValue(amount);
                else
                    v = QString();
                // A field listed twice keeps a single value here, and both places then read it.
                values.insert(f, v);
            }
            // The row goes to addRow as a list in the same order as the fields added above.
            QVariantList ordered;
            for (const FieldInfo &field : datasetInfo.fields)
                ordered.append(values.value(field.name));
            dataset.addRow(ordered);
        }
        // Every catalog dataset is named "rows", and addDataset replaces one of the same name.
        // Each entry holds at most one dataset, though, so nothing is lost.
        report.addDataset(dataset);
    }
}

} // namespace lcjxc::report
