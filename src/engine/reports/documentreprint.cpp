#include "documentreprint.h"

#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/documents/documentprint.h"
#include "engine/documents/openlines.h"
#include "engine/inventory/losslines.h"
#include "engine/inventory/splitbundleprint.h"
#include "engine/inventory/transferprint.h"
#include "engine/masterdata/owncompany.h"
#include "engine/report/reportdataset.h"
#include "engine/text/moneywords.h"

#include <QSqlQuery>

namespace lcjxc::DocumentReprint {

namespace {

// What the kind prints differently from the common variables; the header
// carries the caller's values where it gave them.
using KindStep = void (*)(Database &db, const ReprintHeader &header, report::Report &report);
// The whole printout of a kind that prints through a builder of its own,
// from the header with the caller's values and the caller's form, into a
// report on the template chosen.
using KindBuild = void (*)(Database &db, const ReprintHeader &header, const ReprintForm &form,
                           report::Report &report);

// One kind that can be printed again. Every statement is fixed text with the
// number (or the partner's name) as its one parameter.
struct KindSource
{
    NumberKind kind;
    const char *templateName;
    // Columns in this order: number, date, remark, payable, paid, discount,
    // operator, partner name, warehouse name, staff name.
    const char *headerSql;
    // Name, contact, phone and address of the partner named.
    const char *cardSql;
    // The saved lines, the dataset "rows" (null: the kind has none).
    const char *linesSql;
    KindStep step;
    // Set for a kind that prints through its own builder: the card, the
    // lines and the step are not used then.
    KindBuild build = nullptr;
};

const char *const SupplierCard = "SELECT ghsmc, lxr, lxdh, lxdz FROM ghsxx WHERE ghsmc = ?";
const char *const CustomerCard = "SELECT khmc, lxr, lxdh, lxdz FROM khxx WHERE khmc = ?";

// A receipt or sale prints both amounts in capital money words and a remark
// line naming the discount or the debt it was saved with; `linesTotal` sums
// its lines' amounts by number.
void amountsInWords(Database &db, const ReprintHeader &h, report::Report &r, const QString &linesTotal)
{
    r.setVariable(QStringLiteral("yfje"), DXRmb(h.payable));
    r.setVariable(QStringLiteral("sfje"), DXRmb(h.paid));
    const Money total = Money::fromVariant(db.scalar(linesTotal, {h.number}));
    QString remark;
    if (h.payable < total)
        remark = QStringLiteral("此单优惠金额:") + (total - h.payable).toPlain() + QStringLiteral("元");
    else if (h.payable == total && h.payable > h.paid)
        remark = QStringLiteral("此单欠款金额:") + (h.payable - h.paid).toPlain() + QStringLiteral("元");
    r.setVariable(QStringLiteral("sm"), remark);
}

void receiptStep(Database &db, const ReprintHeader &h, report::Report &r)
{
    amountsInWords(db, h, r, QStringLiteral("SELECT COALESCE(SUM(zje), 0) FROM jhsp WHERE jhid = ?"));
}

void saleStep(Database &db, const ReprintHeader &h, report::Report &r)
{
    amountsInWords(db, h, r, QStringLiteral("SELECT COALESCE(SUM(zje), 0) FROM lsxssp WHERE xsid = ?"));
}

// A payment voucher prints the amount actually paid (its `paid`: fkje + je,
// read by number) in words and as a number, its method and date, and the own
// company's short name.
void voucherStep(Database &db, const ReprintHeader &h, report::Report &r, const QString &table)
{
    r.setVariable(QStringLiteral("dxje"), DXRmb(h.paid));
    r.setVariable(QStringLiteral("xxje"), h.paid);
    r.setVariable(QStringLiteral("fkfs"),
                  db.scalar(QStringLiteral("SELECT fkfs FROM %1 WHERE id = ?").arg(table), {h.number}).toString());
    const QDate date = QDate::fromString(h.dateText, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        r.setVariable(QStringLiteral("rq"), date);
    else
        r.setVariable(QStringLiteral("rq"), h.dateText);
    r.setVariable(QStringLiteral("dwjc"), OwnCompany::read(db).shortName);
}

void supplierVoucherStep(Database &db, const ReprintHeader &h, report::Report &r)
{
    voucherStep(db, h, r, QStringLiteral("ghsfk"));
}

void customerVoucherStep(Database &db, const ReprintHeader &h, report::Report &r)
{
    voucherStep(db, h, r, QStringLiteral("khfk"));
}

// A return stores its amounts negative; its template prints the amount due
// back and the refund positive, as the return window's own print does.
void returnStep(Database &, const ReprintHeader &h, report::Report &r)
{
    r.setVariable(QStringLiteral("yfje"), -h.payable);
    r.setVariable(QStringLiteral("sfje"), -h.paid);
}

// A transfer prints through the builder of the transfer window's own print,
// with its saved lines; the header's warehouse is the source.
void transferBuild(Database &db, const ReprintHeader &h, const ReprintForm &form, report::Report &r)
{
    TransferPrintout p;
    p.number = h.number;
    p.sourceName = h.warehouseName;
    p.destinationName = form.destinationName
                            ? *form.destinationName
                            : db.scalar(QStringLiteral("SELECT COALESCE(c.ckmc, '') FROM kcdbd h "
                                                       "LEFT JOIN ckxx c ON c.id = h.drck WHERE h.id = ?"),
                                        {h.number})
                                  .toString();
    p.dateText = h.dateText;
    p.remark = h.remark;
    p.handlerName = h.handlerName;
    p.operatorName = h.operatorName;
    QSqlQuery lines = TransferPrint::savedLines(db, h.number);
    TransferPrint::fill(db, r, p, lines);
}

// The header's texts in an entry printout (LossPrintout, SplitBundlePrintout).
template <typename Printout>
Printout headerPrintout(const ReprintHeader &h)
{
    Printout p;
    p.number = h.number;
    p.warehouseName = h.warehouseName;
    p.dateText = h.dateText;
    p.remark = h.remark;
    p.handlerName = h.handlerName;
    p.operatorName = h.operatorName;
    return p;
}

// A loss or surplus report prints through the builder of the entry tab's
// own print, with its saved lines (the line's remark as bsbz or bybz, as the
// templates read it).
void lossReportBuild(Database &db, const ReprintHeader &h, report::Report &r, DocumentKind kind)
{
    LossPrintout p = headerPrintout<LossPrintout>(h);
    p.kind = kind;
    QSqlQuery lines = OpenLines::saved(db, kind, h.number);
    LossPrint::fill(db, r, p, lines);
}

void lossBuild(Database &db, const ReprintHeader &h, const ReprintForm &, report::Report &r)
{
    lossReportBuild(db, h, r, DocumentKind::Loss);
}

void surplusBuild(Database &db, const ReprintHeader &h, const ReprintForm &, report::Report &r)
{
    lossReportBuild(db, h, r, DocumentKind::Surplus);
}

// A split or bundle prints through the builder of its entry tab's print: the
// header's cost and quantity with the main goods' name, model (ggxh), unit
// and colour as the goods table holds them now, and its saved lines.
void splitBundleBuild(Database &db, const ReprintHeader &h, report::Report &r, SplitBundleKind kind)
{
    SplitBundlePrintout p = headerPrintout<SplitBundlePrintout>(h);
    p.kind = kind;
    QSqlQuery q = db.exec(QStringLiteral("SELECT h.cbj, h.sl, COALESCE(s.spmc, ''), COALESCE(s.ggxh, ''), "
                                         "COALESCE(s.dw, ''), COALESCE(s.ys, '') FROM %1 h "
                                         "LEFT JOIN spxx s ON s.id = h.spid WHERE h.id = ?")
                              .arg(kind == SplitBundleKind::Split ? QStringLiteral("cfd") : QStringLiteral("kbd")),
                          {h.number});
    if (q.next()) {
        const Money cost = Money::fromVariant(q.value(0));
        const Money quantity = Money::fromVariant(q.value(1));
        p.costText = cost.toPlain();
        p.quantityText = quantity.toPlain();
        const std::optional<Money> total = Money::checkedProduct(cost, quantity);
        p.totalText = total ? total->toPlain() : QString();
        p.goodsName = q.value(2).toString();
        p.model = q.value(3).toString();
        p.unit = q.value(4).toString();
        p.colour = q.value(5).toString();
    }
    QSqlQuery lines = OpenLines::saved(db, SplitBundleSave::texts(kind).lineKind, h.number);
    SplitBundlePrint::fill(r, p, lines);
}

void splitBuild(Database &db, const ReprintHeader &h, const ReprintForm &, report::Report &r)
{
    splitBundleBuild(db, h, r, SplitBundleKind::Split);
}

void bundleBuild(Database &db, const ReprintHeader &h, const ReprintForm &, report::Report &r)
{
    splitBundleBuild(db, h, r, SplitBundleKind::Bundle);
}

// The header of a stock document without partner or amounts.
#define STOCK_HEADER(table, date)                                                                                     \
    "SELECT h.id, h." date ", h.bz, 0, 0, 0, h.czy, '', COALESCE(c.ckmc, ''), COALESCE(y.ygmc, '') FROM " table     \
    " h LEFT JOIN ckxx c ON c.id = h.ck LEFT JOIN ygxx y ON y.id = h.jbr WHERE h.id = ?"

const QList<KindSource> &kinds()
{
    static const QList<KindSource> table{
        {NumberKind::CJ, "rmcgjh",
         "SELECT h.id, h.jhrq, h.bz, h.yfje, h.sfje, h.yhje, h.czy, COALESCE(g.ghsmc, ''), "
         "COALESCE(c.ckmc, ''), COALESCE(y.ygmc, '') FROM jhd h LEFT JOIN ghsxx g ON g.id = h.ghs "
         "LEFT JOIN ckxx c ON c.id = h.ck LEFT JOIN ygxx y ON y.id = h.jbr WHERE h.id = ?",
         SupplierCard,
         "SELECT l.id, l.jhid, l.spid, s.spmc, l.dj, l.sl, l.zje, s.dw, s.ys, s.ggxh, s.kc, s.sccs, s.bz "
         "FROM jhsp l LEFT JOIN spxx s ON s.id = l.spid WHERE l.jhid = ? ORDER BY l.id",
         receiptStep},
        {NumberKind::CT, "rmcgth",
         "SELECT h.id, h.thrq, h.bz, h.yfje, h.sfje, 0, h.czy, COALESCE(g.ghsmc, ''), "
         "COALESCE(c.ckmc, ''), COALESCE(y.ygmc, '') FROM thd h LEFT JOIN ghsxx g ON g.id = h.ghs "
         "LEFT JOIN ckxx c ON c.id = h.ck LEFT JOIN ygxx y ON y.id = h.jbr WHERE h.id = ?",
         SupplierCard,
         "SELECT l.id, l.thid, l.spid, s.spmc, l.dj, l.sl, l.zje, s.dw, s.ys, s.ggxh, s.kc, s.sccs, s.bz "
         "FROM thsp l LEFT JOIN spxx s ON s.id = l.spid WHERE l.thid = ? ORDER BY l.id",
         returnStep},
        {NumberKind::XS, "rmlsxs",
         "SELECT h.id, h.xsrq, h.bz, h.yfje, h.sfje, h.yhje, h.czy, COALESCE(k.khmc, ''), "
         "COALESCE(c.ckmc, ''), COALESCE(y.ygmc, '') FROM lsxsd h LEFT JOIN khxx k ON k.id = h.kh "
         "LEFT JOIN ckxx c ON c.id = h.ck LEFT JOIN ygxx y ON y.id = h.jbr WHERE h.id = ?",
         CustomerCard,
         "SELECT l.id, l.xsid, l.spid, s.spmc, l.dj, l.sl, l.zje, s.dw, s.ys, s.ggxh, s.kc, s.sccs, s.bz, l.zhje, l.dzl "
         "FROM lsxssp l LEFT JOIN spxx s ON s.id = l.spid WHERE l.xsid = ? ORDER BY l.id",
         saleStep},
        // Wholesale documents: no window writes them any more; those of an
        // older database print their stored amounts "0.00" and no remark line.
        {NumberKind::PF, "rmpfxs",
         "SELECT h.id, h.xsrq, h.bz, h.yfje, h.sfje, 0, h.czy, COALESCE(k.khmc, ''), "
         "COALESCE(c.ckmc, ''), COALESCE(y.ygmc, '') FROM pfxsd h LEFT JOIN khxx k ON k.id = h.kh "
         "LEFT JOIN ckxx c ON c.id = h.ck LEFT JOIN ygxx y ON y.id = h.jbr WHERE h.id = ?",
         CustomerCard,
         "SELECT l.id, l.xsid, l.spid, s.spmc, l.dj, l.sl, l.zje, s.dw, s.ys, s.ggxh, s.kc, s.sccs, s.bz, l.zhje, l.dzl "
         "FROM pfxssp l LEFT JOIN spxx s ON s.id = l.spid WHERE l.xsid = ? ORDER BY l.id",
         nullptr},
        {NumberKind::XT, "rmxsth",
         "SELECT h.id, h.xsrq, h.bz, h.yfje, h.sfje, 0, h.czy, COALESCE(k.khmc, ''), "
         "COALESCE(c.ckmc, ''), COALESCE(y.ygmc, '') FROM xsthd h LEFT JOIN khxx k ON k.id = h.kh "
         "LEFT JOIN ckxx c ON c.id = h.ck LEFT JOIN ygxx y ON y.id = h.jbr WHERE h.id = ?",
         CustomerCard,
         "SELECT l.id, l.xsid, l.spid, s.spmc, l.dj, l.sl, l.zje, s.dw, s.ys, s.ggxh, s.kc, s.sccs, s.bz, l.zhje, l.dzl "
         "FROM xsthsp l LEFT JOIN spxx s ON s.id = l.spid WHERE l.xsid = ? ORDER BY l.id",
         returnStep},
        // Vouchers: the amount paid is fkje + je (a voucher settling a
        // document keeps its amount in je); they have no lines.
        {NumberKind::GF, "rmghsfk",
         "SELECT h.id, h.fkrq, h.bz, 0, h.fkje + COALESCE(h.je, 0), 0, h.czy, COALESCE(g.ghsmc, ''), '', "
         "COALESCE(y.ygmc, '') FROM ghsfk h LEFT JOIN ghsxx g ON g.id = h.ghs LEFT JOIN ygxx y ON y.id = h.jbr "
         "WHERE h.id = ?",
         SupplierCard, nullptr, supplierVoucherStep},
        {NumberKind::KF, "rmkhfk",
         "SELECT h.id, h.fkrq, h.bz, 0, h.fkje + COALESCE(h.je, 0), 0, h.czy, COALESCE(k.khmc, ''), '', "
         "COALESCE(y.ygmc, '') FROM khfk h LEFT JOIN khxx k ON k.id = h.kh LEFT JOIN ygxx y ON y.id = h.jbr "
         "WHERE h.id = ?",
         CustomerCard, nullptr, customerVoucherStep},
        // Transfers: no partner and no amounts; the warehouse is the source.
        {NumberKind::DB, "rmkcdb",
         "SELECT h.id, h.dbrq, h.bz, 0, 0, 0, h.czy, '', COALESCE(c.ckmc, ''), COALESCE(y.ygmc, '') "
         "FROM kcdbd h LEFT JOIN ckxx c ON c.id = h.dcck LEFT JOIN ygxx y ON y.id = h.jbr WHERE h.id = ?",
         nullptr, nullptr, nullptr, transferBuild},
        // Loss and surplus reports, splits and bundles: the surplus numbers
        // of the older form ("BY" + yyyymmdd + four digits) are read by
        // number like the others.
        {NumberKind::BS, "rmspbs", STOCK_HEADER("bsd", "bsrq"), nullptr, nullptr, nullptr, lossBuild},
        {NumberKind::BY, "rmspby", STOCK_HEADER("byd", "byrq"), nullptr, nullptr, nullptr, surplusBuild},
        {NumberKind::CF, "rmcf", STOCK_HEADER("cfd", "cfrq"), nullptr, nullptr, nullptr, splitBuild},
        {NumberKind::KB, "rmkb", STOCK_HEADER("kbd", "kbrq"), nullptr, nullptr, nullptr, bundleBuild},
    };
#undef STOCK_HEADER
    return table;
}

const KindSource *sourceOf(const QString &number)
{
    const auto kind = DocumentNumbering::kindOf(number.trimmed());
    if (!kind)
        return nullptr;
    for (const KindSource &k : kinds())
        if (k.kind == *kind)
            return &k;
    return nullptr;
}

std::optional<ReprintHeader> readHeader(Database &db, const KindSource &k, const QString &number)
{
    QSqlQuery q = db.exec(QString::fromLatin1(k.headerSql), {number});
    if (!q.next())
        return std::nullopt;
    ReprintHeader h;
    h.number = q.value(0).toString();
    h.dateText = q.value(1).toString();
    h.remark = q.value(2).toString();
    h.payable = Money::fromVariant(q.value(3));
    h.paid = Money::fromVariant(q.value(4));
    h.discount = Money::fromVariant(q.value(5));
    h.operatorName = q.value(6).toString();
    h.partnerName = q.value(7).toString();
    h.warehouseName = q.value(8).toString();
    h.handlerName = q.value(9).toString();
    return h;
}

// The common variables, the partner's card, the lines and the kind's step.
void partnerPrintout(Database &db, const KindSource &k, const ReprintHeader &h, report::Report &r)
{
    DocumentPrintout printout;
    printout.number = h.number;
    printout.warehouseName = h.warehouseName;
    printout.dateText = h.dateText;
    printout.remark = h.remark;
    printout.payable = h.payable;
    printout.paid = h.paid;
    printout.handlerName = h.handlerName;
    printout.operatorName = h.operatorName;
    printout.partnerName = h.partnerName;
    DocumentPrint::setVariables(db, r, printout, QString::fromLatin1(k.cardSql));

    if (k.linesSql) {
        QSqlQuery lines = db.exec(QString::fromLatin1(k.linesSql), {h.number});
        r.addDataset(report::ReportDataset::fromQuery(QStringLiteral("rows"), lines));
    }

    if (k.step)
        k.step(db, h, r);
}

} // namespace

std::optional<NumberKind> kindOf(const QString &number)
{
    const KindSource *k = sourceOf(number);
    return k ? std::optional<NumberKind>(k->kind) : std::nullopt;
}

bool supports(const QString &number) { return sourceOf(number) != nullptr; }

std::optional<ReprintHeader> header(Database &db, const QString &number)
{
    const KindSource *k = sourceOf(number);
    return k ? readHeader(db, *k, number.trimmed()) : std::nullopt;
}

report::Report build(Database &db, const ProgramFolder &folder, const QString &number, const ReprintForm &form)
{
    const QString trimmed = number.trimmed();
    const KindSource *k = sourceOf(trimmed);
    std::optional<ReprintHeader> read = k ? readHeader(db, *k, trimmed) : std::nullopt;
    if (!read)
        throw EngineError(QStringLiteral("找不到单据") + trimmed + QStringLiteral("！"));

    ReprintHeader h = *read;
    if (form.dateText)
        h.dateText = *form.dateText;
    if (form.remark)
        h.remark = *form.remark;
    if (form.payable)
        h.payable = *form.payable;
    if (form.paid)
        h.paid = *form.paid;
    if (form.operatorName)
        h.operatorName = *form.operatorName;
    if (form.partnerName)
        h.partnerName = *form.partnerName;
    if (form.warehouseName)
        h.warehouseName = *form.warehouseName;
    if (form.handlerName)
        h.handlerName = *form.handlerName;

    report::Report r(folder, form.templateName.isEmpty() ? QString::fromLatin1(k->templateName) : form.templateName);
    if (k->build)
        k->build(db, h, form, r);
    else
        partnerPrintout(db, *k, h, r);
    for (auto it = form.variables.cbegin(); it != form.variables.cend(); ++it)
        r.setVariable(it.key(), it.value());
    return r;
}

report::Report buildVoucher(Database &db, const ProgramFolder &folder, const ReprintHeader &header,
                            const QString &method)
{
    const KindSource *k = sourceOf(header.number);
    if (!k || (k->kind != NumberKind::GF && k->kind != NumberKind::KF))
        throw EngineError(QStringLiteral("找不到单据") + header.number + QStringLiteral("！"));
    report::Report r(folder, QString::fromLatin1(k->templateName));
    partnerPrintout(db, *k, header, r);
    r.setVariable(QStringLiteral("fkfs"), method);
    return r;
}

} // namespace lcjxc::DocumentReprint
