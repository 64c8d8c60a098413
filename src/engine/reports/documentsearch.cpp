/*
 * Builds the paged SQL behind the universal document search from one fixed table of the nine
 * listed kinds. Each row of that table names the kind's header table, its date column, its list
 * name, its partner and warehouse joins, and its column expressions. documents() chooses the query
 * from what was typed: a remark search over saved sales, a number range over the kind that the
 * text's prefix names, or an external-number search over receipts and sales together. lines() and
 * reprintForm() map a listed number back to its kind to decide how its lines show and which row
 * values a re-print may take.
 */
#include "documentsearch.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"

#include <QList>

namespace lcjxc::DocumentSearch {

namespace {

// The dash texts of the columns a kind has no value for.
const char *const ShortDash = "'  ------'";
// Transfers and the loss and surplus reports use different partner dash widths. reprintForm never
// passes these texts on, because those kinds have an empty partnerJoin.
const char *const PartnerDash = "'   ---------------'";
const char *const StockPartnerDash = "'    ---------------'";
const char *const PlainDash = "'------'";

// One kind the search lists. Every text is fixed SQL over the header `h`,
// the partner `p`, the warehouse `c` and the handler `y`.
struct SearchedKind
{
    NumberKind kind;
    const char *header;
    const char *date;
    const char *name; // lx
    // Empty for a kind with no partner. reprintForm tests its first character to decide whether
    // the row's gkmc is a real name.
    const char *partnerJoin;
    const char *partner; // gkmc
    const char *warehouseJoin;
    const char *warehouse; // ckmc
    const char *payable;   // yf
    const char *paid;      // sf
    const char *reference; // yd
    const char *method;    // zy
    bool sale = false;     // listed through the saved-sale condition
};

const char *const Supplier = "LEFT JOIN ghsxx p ON p.id = h.ghs ";
const char *const Customer = "LEFT JOIN khxx p ON p.id = h.kh ";
const char *const Warehouse = "LEFT JOIN ckxx c ON c.id = h.ck ";
const char *const SupplierName = "COALESCE(p.ghsmc, '')";
const char *const CustomerName = "COALESCE(p.khmc, '')";
const char *const WarehouseName = "COALESCE(c.ckmc, '')";

const QList<SearchedKind> &kinds()
{
    // Returns and KF negate the stored amounts so the list shows them positive. Vouchers have no
    // warehouse join, and DB joins its source warehouse dcck instead of ck.
    static const QList<SearchedKind> table{
        {NumberKind::CJ, "jhd", "jhrq", "采购进货单", Supplier, SupplierName, Warehouse, WarehouseName, "h.yfje",
         "h.sfje", "COALESCE(h.bid, '')", "''"},
        {NumberKind::CT, "thd", "thrq", "采购退货单", Supplier, SupplierName, Warehouse, WarehouseName, "-h.yfje",
         "-h.sfje", ShortDash, "''"},
        {NumberKind::XS, "lsxsd", "xsrq", "商品销售单", Customer, CustomerName, Warehouse, WarehouseName, "h.yfje",
         "h.sfje", "COALESCE(h.bid, '')", "''", true},
        {NumberKind::XT, "xsthd", "xsrq", "顾客退货单", Customer, CustomerName, Warehouse, WarehouseName, "-h.yfje",
         "-h.sfje", ShortDash, "''"},
        {NumberKind::GF, "ghsfk", "fkrq", "供货商收款单", Supplier, SupplierName, "", ShortDash, "0", "h.fkje",
         ShortDash, "COALESCE(h.fkfs, '')"},
        {NumberKind::KF, "khfk", "fkrq", "客户付款单", Customer, CustomerName, "", ShortDash, "0", "-h.fkje",
         ShortDash, "COALESCE(h.fkfs, '')"},
        {NumberKind::DB, "kcdbd", "dbrq", "库存调拔单", "", PartnerDash, "LEFT JOIN ckxx c ON c.id = h.dcck ",
         WarehouseName, "0", "0", ShortDash, "''"},
        {NumberKind::BS, "bsd", "bsrq", "商品报损单", "", StockPartnerDash, Warehouse, WarehouseName, "0", "0",
         PlainDash, "''"},
        {NumberKind::BY, "byd", "byrq", "商品报溢单", "", StockPartnerDash, Warehouse, WarehouseName, "0", "0",
         PlainDash, "''"},
    };
    return table;
}

// Returns nullptr only for a kind missing from the table. The callers pass either a kind that
// kindOf took from this table or a fixed listed kind.
const SearchedKind *searched(NumberKind kind)
{
    for (const SearchedKind &k : kinds())
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// The rows of one kind that meet `condition` (SQL over `h` with its
// parameters).
QString select(const SearchedKind &k, const QString &condition)
{
    QString where = condition;
    if (k.sale)
        where += QStringLiteral(" AND ") + DocumentKinds::savedSaleCondition(QStringLiteral("h"));
    // Two arg calls are needed because one QString::arg takes at most nine strings. %10 and %11
    // are placed with no space between them: each join text ends with its own space, so an empty
    // join simply drops out.
    return QStringLiteral("SELECT h.id AS id, h.id AS did, h.%1 AS kdrq, '%2' AS lx, %3 AS gkmc, %4 AS ckmc, "
                          "%5 AS yf, %6 AS sf, COALESCE(y.ygmc, '') AS ygmc, COALESCE(h.bz, '') AS bz, %7 AS yd, "
                          "h.czy AS czy, %8 AS zy FROM %9 h %10%11LEFT JOIN ygxx y ON y.id = h.jbr WHERE %12")
        .arg(QLatin1String(k.date), QString::fromUtf8(k.name), QLatin1String(k.partner), QLatin1String(k.warehouse),
             QLatin1String(k.payable), QLatin1String(k.paid), QLatin1String(k.reference), QLatin1String(k.method),
             QLatin1String(k.header))
        .arg(QLatin1String(k.partnerJoin), QLatin1String(k.warehouseJoin), where);
}

PagedQuery inNumberOrder(const QString &sql, const QVariantList &params)
{
    // Only id is given as a sort key.
    return PagedQuery(sql, params, {{QStringLiteral("id"), false}});
}

} // namespace

std::optional<NumberKind> kindOf(const QString &typed)
{
    const QString text = typed.trimmed();
    for (const SearchedKind &k : kinds()) {
        // Prefixes are tested in table order with case, so "cj12" names no kind and falls through
        // to the external-number search in documents().
        const QString prefix = DocumentNumbering::info(k.kind).prefix;
        if (text.startsWith(prefix, Qt::CaseSensitive))
            return k.kind;
    }
    return std::nullopt;
}

std::optional<PagedQuery> documents(Database &db, const QString &typed, bool remarks)
{
    const QString text = typed.trimmed();
    // Only XS rows are searched by remark, with prefixSearch's pattern as the single parameter.
    if (remarks) {
        const TextSearch s = prefixSearch(db, text);
        return inNumberOrder(select(*searched(NumberKind::XS), QStringLiteral("h.bz ") + s.match), {s.pattern});
    }
    // For example, "CJ12" gives the range from "CJ12" up to "CJ12~". That range holds "CJ12"
    // itself and every number such as "CJ120…".
    if (const auto kind = kindOf(text)) {
        // Every number that begins with the text sorts from the text up to
        // the text followed by '~', above every digit and letter (numbers
        // compare bytewise: COLLATE "C" on PostgreSQL).
        return inNumberOrder(select(*searched(*kind), QStringLiteral("h.id >= ? AND h.id < ?")),
                             {text, text + u'~'});
    }
    // This is reached only when the text names no kind. An empty text here searches nothing.
    if (text.isEmpty())
        return std::nullopt;
    const TextSearch s = prefixSearch(db, text);
    const QString condition = QStringLiteral("h.bid ") + s.match;
    // Each half of the UNION takes one copy of the same pattern, in the order the halves appear.
    return inNumberOrder(select(*searched(NumberKind::CJ), condition) + QStringLiteral(" UNION ALL ") +
                             select(*searched(NumberKind::XS), condition),
                         {s.pattern, s.pattern});
}

std::optional<DocumentSearchLines> lines(const QString &number)
{
    // GF and KF fall to the default and give nullopt, since vouchers have no lines.
    const auto kind = kindOf(number);
    if (!kind)
        return std::nullopt;
    switch (*kind) {
    case NumberKind::CJ:
        return DocumentSearchLines{DocumentKind::PurchaseReceipt, QStringLiteral("zje"), true};
    case NumberKind::CT:
        return DocumentSearchLines{DocumentKind::PurchaseReturn, QStringLiteral("zje"), true};
    case NumberKind::XS:
        return DocumentSearchLines{DocumentKind::Sale, QStringLiteral("zhje"), true};
    case NumberKind::XT:
        return DocumentSearchLines{DocumentKind::CustomerReturn, QStringLiteral("zhje"), true};
    case NumberKind::DB:
        return DocumentSearchLines{DocumentKind::Transfer, QStringLiteral("zje"), false};
    case NumberKind::BS:
        return DocumentSearchLines{DocumentKind::Loss, QStringLiteral("zje"), false};
    case NumberKind::BY:
        return DocumentSearchLines{DocumentKind::Surplus, QStringLiteral("zje"), false};
    default:
        return std::nullopt;
    }
}

ReprintForm reprintForm(const DocumentSearchRow &row)
{
    ReprintForm form;
    form.dateText = row.dateText;
    form.remark = row.remark;
    form.handlerName = row.handlerName;
    form.operatorName = row.operatorName;
    const auto kind = kindOf(row.number);
    const SearchedKind *k = kind ? searched(*kind) : nullptr;
    // Transfers, loss and surplus reports have no partner join, and their gkmc is a dash text, so
    // the partner is left unset and the re-print reads it by number. Vouchers likewise keep their
    // dash ckmc out of the form. A number of no listed kind sets neither value.
    if (k && *k->partnerJoin)
        form.partnerName = row.partnerName;
    if (k && *k->warehouseJoin)
        form.warehouseName = row.warehouseName;
    return form;
}

} // namespace lcjxc::DocumentSearch
