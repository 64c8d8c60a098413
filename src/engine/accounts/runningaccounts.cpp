/*
 * Builds the running-account lists of suppliers and customers as one UNION ALL over three sources
 * per partner kind. Each source is a Source record whose SQL fragments fill the same column set.
 * list() asks sourceSelect for each source's SELECT; each call appends the period's two dates and
 * the optional partner value to one shared parameter list, in the order its placeholders appear.
 * list() then wraps the union in a PagedQuery with a sort and summed columns. The public list
 * functions differ only in the Selection and Order they pass, and the smaller helpers reuse the
 * source table for row colours.
 */
#include "runningaccounts.h"

#include "engine/db/database.h"
#include "engine/documents/documentkind.h"

#include <QLocale>

namespace lcjxc::RunningAccounts {

namespace {

// One source of the list: a document header or the payment records.
struct Source
{
    // Emitted as the rk column; Order::Sources sorts on it first, so rows follow the ranks 1 to 3.
    int rank;
    QString table;
    // The two letters that start this source's numbers; rowColor compares a number's uppercased
    // first two letters with it.
    QString prefix;
    // Column of the source table that both period bounds are compared with, returned as rq.
    QString date;
    // These five are SQL placed verbatim into the SELECT: a column of d, a literal from text(), or
    // the constant 0.
    QString summary;  // SQL of zy
    QString payable;  // SQL of yf
    QString paid;     // SQL of sf
    QString discount; // SQL of yhje
    QString debt;     // SQL of qkje
    // sourceSelect compares the selection's filter with this value, and rowColor picks the colour
    // from it.
    Filter kindFilter;
};

// Quotes the literal into the SQL text and casts it to VARCHAR(200), giving zy a declared text
// type; every caller passes a fixed literal, not user text.
QString text(const char *literal)
{
    return QStringLiteral("CAST('%1' AS VARCHAR(200))").arg(QString::fromUtf8(literal));
}

// Returns the sources in rank order. The supplier's payments rank 3 and the customer's rank 2, so
// the Sources order differs between kinds. Payment sources put 0 in payable, discount and debt and
// fkje in paid, so they add only to the sf total.
QList<Source> sources(PartnerKind kind)
{
    const QString zero = QStringLiteral("0");
    // Debt of a document row: yfje 500 and sfje 300 give qkje 200.
    const QString owed = QStringLiteral("d.yfje - d.sfje");
    if (kind == PartnerKind::Supplier)
        return {{1, QStringLiteral("jhd"), QStringLiteral("CJ"), QStringLiteral("jhrq"), text("进货支付"),
                 QStringLiteral("d.yfje"), QStringLiteral("d.sfje"), QStringLiteral("d.yhje"), owed, Filter::Documents},
                {2, QStringLiteral("thd"), QStringLiteral("CT"), QStringLiteral("thrq"), text("退货返还"),
                 QStringLiteral("d.yfje"), QStringLiteral("d.sfje"), zero, owed, Filter::Returns},
                {3, QStringLiteral("ghsfk"), QStringLiteral("GF"), QStringLiteral("fkrq"), QStringLiteral("d.fkfs"),
                 zero, QStringLiteral("d.fkje"), zero, zero, Filter::Payments}};
    return {{1, QStringLiteral("lsxsd"), QStringLiteral("XS"), QStringLiteral("xsrq"), text("商品销售付款"),
             QStringLiteral("d.yfje"), QStringLiteral("d.sfje"), QStringLiteral("d.yhje"), owed, Filter::Documents},
            {2, QStringLiteral("khfk"), QStringLiteral("KF"), QStringLiteral("fkrq"), QStringLiteral("d.fkfs"), zero,
             QStringLiteral("d.fkje"), zero, zero, Filter::Payments},
            {3, QStringLiteral("xsthd"), QStringLiteral("XT"), QStringLiteral("xsrq"), text("销售退货支出"),
             QStringLiteral("d.yfje"), QStringLiteral("d.sfje"), zero, owed, Filter::Returns}};
}

// Partner table, its name column, and the column of d holding the partner id; sourceSelect joins
// them as p.id = d.<column>.
QString partnerTable(PartnerKind kind) { return kind == PartnerKind::Supplier ? QStringLiteral("ghsxx") : QStringLiteral("khxx"); }
QString partnerName(PartnerKind kind) { return kind == PartnerKind::Supplier ? QStringLiteral("ghsmc") : QStringLiteral("khmc"); }
QString partnerColumn(PartnerKind kind) { return kind == PartnerKind::Supplier ? QStringLiteral("ghs") : QStringLiteral("kh"); }

// How the rows of one list are chosen beyond the period.
struct Selection
{
    QString partnerCondition; // over p (the partner) or d, one parameter
    // Bound as the only parameter of partnerCondition, after the two dates; not bound when the
    // condition is empty.
    QVariant partnerValue;
    // All leaves no source out.
    Filter filter = Filter::All;
};

// The SELECT of one source with the selection's conditions, or nothing when
// the filter leaves the source out.
std::optional<QString> sourceSelect(PartnerKind kind, const Source &s, const Selection &sel, QVariantList &params,
                                    const Period &period)
{
    const bool customer = kind == PartnerKind::Customer;
    QString summary = s.summary;
    // The order of the ? here must match the order of the values appended to params further down:
    // two dates, then the partner value.
    QStringList conditions{QStringLiteral("d.%1 >= ?").arg(s.date), QStringLiteral("d.%1 <= ?").arg(s.date)};
    switch (sel.filter) {
    case Filter::All:
        break;
    case Filter::Documents:
    case Filter::Returns:
    case Filter::Payments:
        // A source left out returns before touching params, so the parameter list stays aligned
        // with the SELECTs that are kept.
        if (s.kindFilter != sel.filter)
            return std::nullopt;
        break;
    case Filter::Unpaid:
        if (s.kindFilter == Filter::Payments)
            return std::nullopt;
        // Unpaid drops the payment source and keeps rows whose paid differs from due.
        conditions << QStringLiteral("d.sfje <> d.yfje");
        // Only customer sales are relabelled; supplier receipts keep their summary.
        if (customer && s.kindFilter == Filter::Documents)
            summary = text("商品销售欠款");
        break;
    case Filter::Discounted:
        if (s.kindFilter != Filter::Documents)
            return std::nullopt;
        // Discounted keeps only the Documents source, and only rows with a nonzero discount.
        conditions << QStringLiteral("d.yhje <> 0");
        if (customer)
            summary = text("商品销售优惠");
        break;
    }
    // Only sales add the condition from DocumentKinds::savedSaleCondition on alias d.
    if (s.table == QLatin1String("lsxsd"))
        conditions << DocumentKinds::savedSaleCondition(QStringLiteral("d"));
    // Dates are bound as yyyy-MM-dd text.
    params << period.from.toString(QStringLiteral("yyyy-MM-dd")) << period.to.toString(QStringLiteral("yyyy-MM-dd"));
    if (!sel.partnerCondition.isEmpty()) {
        conditions << sel.partnerCondition;
        params << sel.partnerValue;
    }
    // The first arg call has eight strings and fills %1 to %8; the rank then fills the lowest
    // left, %9; the last call fills %10 to %12. %6, the partner column, is selected, named and
    // joined on.
    return QStringLiteral("SELECT d.%1 AS rq, p.%2 AS %2, d.id AS id, %3 AS zy, %4 AS yf, %5 AS sf, y.ygmc AS ygmc, "
                          "d.czy AS czy, d.%6 AS %6, d.bz AS bz, y.id AS jbrid, %7 AS yhje, %8 AS qkje, %9 AS rk "
                          "FROM %10 d JOIN %11 p ON p.id = d.%6 JOIN ygxx y ON y.id = d.jbr WHERE %12")
        .arg(s.date, partnerName(kind), summary, s.payable, s.paid, partnerColumn(kind), s.discount, s.debt)
        .arg(s.rank)
        .arg(s.table, partnerTable(kind), conditions.join(QStringLiteral(" AND ")));
}

enum class Order { Sources, NewestFirst };

PagedQuery list(PartnerKind kind, const Selection &sel, const Period &period, Order order)
{
    QVariantList params;
    QStringList selects;
    // Every filter keeps at least one source (Unpaid keeps two), so the union is never empty.
    for (const Source &s : sources(kind)) {
        if (const auto select = sourceSelect(kind, s, sel, params, period))
            selects << *select;
    }
    // Sources sorts by rk then id; NewestFirst sorts by id with the ListSort flag set.
    const QList<ListSort> sort = order == Order::Sources
        ? QList<ListSort>{{QStringLiteral("rk")}, {QStringLiteral("id")}}
        : QList<ListSort>{{QStringLiteral("id"), true}};
    PagedQuery q(selects.join(QStringLiteral(" UNION ALL ")), params, sort);
    // debt() reads the yf and sf sums from these totals.
    q.summing({QStringLiteral("yf"), QStringLiteral("sf"), QStringLiteral("qkje"), QStringLiteral("yhje")});
    return q;
}

// Empty text gives a default Selection with no partner condition, so every partner's rows are
// listed. Otherwise the text is bound as typed, with no % added, so without wildcards it matches
// whole names only.
Selection matching(Database &db, PartnerKind kind, const QString &text)
{
    if (text.isEmpty())
        return {};
    return {QStringLiteral("p.%1 %2 ?").arg(partnerName(kind), db.ilike()), text};
}

} // namespace

// Matches the partner id on d, not the name, so the Database is not needed.
PagedQuery ofPartner(Database &, PartnerKind kind, qint64 partnerId, const Period &period)
{
    return list(kind, {QStringLiteral("d.%1 = ?").arg(partnerColumn(kind)), partnerId}, period, Order::Sources);
}

PagedQuery byName(Database &db, PartnerKind kind, const QString &text, const Period &period)
{
    // Suppliers are matched with the backend's ilike operator and customers by exact equality; an
    // empty text is still bound, not dropped as in matching.
    const Selection sel = kind == PartnerKind::Supplier
        ? Selection{QStringLiteral("p.ghsmc %1 ?").arg(db.ilike()), text}
        : Selection{QStringLiteral("p.khmc = ?"), text};
    return list(kind, sel, period, Order::NewestFirst);
}

// No partner condition, so the parameters are two dates per source.
PagedQuery allPartners(Database &, PartnerKind kind, const Period &period)
{
    return list(kind, {}, period, Order::NewestFirst);
}

PagedQuery filtered(Database &db, PartnerKind kind, Filter filter, const QString &text, const Period &period)
{
    // matching yields only the condition and value; the filter is set afterwards.
    Selection sel = matching(db, kind, text);
    sel.filter = filter;
    return list(kind, sel, period, Order::Sources);
}

Money debt(const ListTotals &totals)
{
    // yf 1200 and sf 1500 give -300, which debtText writes with the prepaid wording and 300.00.
    return totals.sum(QStringLiteral("yf")) - totals.sum(QStringLiteral("sf"));
}

QString debtText(PartnerKind kind, Money debt)
{
    // Zero is not negative, so a settled list shows the debt wording with 0.00.
    if (!debt.isNegative())
        return QStringLiteral("欠款金额") + debt.toString(2) + QStringLiteral("元");
    return (kind == PartnerKind::Supplier ? QStringLiteral("我方预支") : QStringLiteral("客户预存"))
        + (-debt).toString(2) + QStringLiteral("元");
}

QString filterCaption(PartnerKind kind, Filter filter)
{
    const QString side = kind == PartnerKind::Supplier ? QStringLiteral("供货商") : QStringLiteral("客户");
    switch (filter) {
    case Filter::Documents:
        return side + (kind == PartnerKind::Supplier ? QStringLiteral("进货单") : QStringLiteral("销售单"));
    case Filter::Returns:
        return side + QStringLiteral("退货单");
    case Filter::Payments:
        return side + QStringLiteral("付款单");
    // All, Unpaid and Discounted give an empty caption.
    default:
        return {};
    }
}

std::optional<quint32> rowColor(PartnerKind kind, const QString &number)
{
    // A number shorter than two characters yields what it has and matches no prefix; uppercasing
    // lets "cj0001" match CJ.
    const QString prefix = number.left(2).toUpper();
    for (const Source &s : sources(kind)) {
        if (s.prefix != prefix)
            continue;
        // The colour depends only on the source's kindFilter, so supplier and customer documents
        // share one colour, returns another, payments a third.
        switch (s.kindFilter) {
        case Filter::Documents:
            return 0xC9D0E8;
        case Filter::Returns:
            return 0xD3E8CF;
        default:
            return 0xE2E2E2;
        }
    }
    return std::nullopt;
}

bool canSettle(PartnerKind kind, const QString &number)
{
    // Compared as given, without the uppercasing that rowColor applies.
    return number.startsWith(kind == PartnerKind::Supplier ? QStringLiteral("CJ") : QStringLiteral("XS"));
}

QString emptyResultMessage(PartnerKind kind, const Period &period, const QString &text)
{
    // A default-constructed QLocale is the application's default locale, the system one unless set
    // otherwise.
    const QLocale locale;
    return QStringLiteral("没有符合条件的记录，查询条件为：\r往来时间：") + locale.toString(period.from, QLocale::ShortFormat)
        + QStringLiteral(" 至 ") + locale.toString(period.to, QLocale::ShortFormat) + QStringLiteral("\r")
        + (kind == PartnerKind::Supplier ? QStringLiteral("供货商：") : QStringLiteral("客户名称：")) + text;
}

// Any day of a month gives day 1 of that month and year.
QDate defaultStart(const QDate &today) { return QDate(today.year(), today.month(), 1); }

std::optional<QDate> readStart(const QString &stored)
{
    // Trimming accepts surrounding spaces or a newline; text in another format gives an invalid
    // date and so nothing.
    const QDate date = QDate::fromString(stored.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void discardSummaryRows(Database &db, const QString &operatorName)
{
    // Only rows whose czy equals the name go, so other operators' rows stay.
    db.exec(QStringLiteral("DELETE FROM tempghs WHERE czy = ?"), {operatorName});
}

} // namespace lcjxc::RunningAccounts
