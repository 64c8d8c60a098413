/*
 * Keeps one fixed table of the ten document kinds (code, pick sign, line, number, header and
 * amount columns) and answers lookups by kind and by code from it. It also builds the fixed SQL
 * conditions that tell open, pending lines from lines under a saved header, and saved sales from
 * held ones.
 */
#include "documentkind.h"

#include <array>

namespace lcjxc {

namespace {

// The sign table: how each kind moves the goods total at pick time.
constexpr std::array<DocumentKindInfo, 10> Kinds{{
    {DocumentKind::PurchaseReceipt, "CJ", +1, "jhsp", "jhid", "jhd", "zje"},
    {DocumentKind::PurchaseReturn, "CT", -1, "thsp", "thid", "thd", "zje"},
    {DocumentKind::Sale, "XS", -1, "lsxssp", "xsid", "lsxsd", "zhje"},
    {DocumentKind::CustomerReturn, "XT", +1, "xsthsp", "xsid", "xsthd", "zhje"},
    {DocumentKind::Lending, "JH", -1, "jhgl", "jhid", nullptr, nullptr},
    {DocumentKind::Transfer, "DB", 0, "dbsp", "dbid", "kcdbd", nullptr},
    {DocumentKind::Loss, "BS", -1, "bssp", "bsid", "bsd", nullptr},
    {DocumentKind::Surplus, "BY", +1, "bysp", "byid", "byd", nullptr},
    {DocumentKind::SplitLines, "CF", +1, "cfsp", "cfid", "cfd", "zje"},
    {DocumentKind::BundleComponents, "KB", -1, "kbsp", "kbid", "kbd", "zje"},
}};

} // namespace

namespace DocumentKinds {

// Searches the table in order; a kind not found falls back to the first entry, the purchase
// receipt.
const DocumentKindInfo &info(DocumentKind kind)
{
    for (const DocumentKindInfo &k : Kinds) {
        if (k.kind == kind)
            return k;
    }
    return Kinds[0];
}

std::optional<DocumentKind> fromCode(const QString &code)
{
    // Matching ignores spaces around the code and its case: " xs " becomes "XS" and gives Sale.
    const QString c = code.trimmed().toUpper();
    for (const DocumentKindInfo &k : Kinds) {
        if (c == QLatin1String(k.code))
            return k.kind;
    }
    return std::nullopt;
}

const QList<DocumentKind> &all()
{
    // Built once, in the table's order, and shared by every later call.
    static const QList<DocumentKind> list = [] {
        QList<DocumentKind> l;
        for (const DocumentKindInfo &k : Kinds)
            l << k.kind;
        return l;
    }();
    return list;
}

QString openLineCondition(DocumentKind kind)
{
    const DocumentKindInfo &k = info(kind);
    // Lending has no header table, so a line's own empty `jh` marks it open.
    if (kind == DocumentKind::Lending)
        return QStringLiteral("COALESCE(l.jh, '') = ''");
    // For Sale this gives "NOT EXISTS (SELECT 1 FROM lsxsd h WHERE h.id = l.xsid AND
    // COALESCE(h.kh, 0) <> 0)": a header without a customer still leaves its lines open.
    QString cond = QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 h WHERE h.id = l.%2")
                       .arg(QLatin1String(k.headerTable), QLatin1String(k.numberColumn));
    if (kind == DocumentKind::Sale)
        cond += QStringLiteral(" AND COALESCE(h.kh, 0) <> 0");
    return cond + u')';
}

QString openNumberCondition(DocumentKind kind)
{
    const DocumentKindInfo &k = info(kind);
    if (kind == DocumentKind::Lending)
        return QStringLiteral("COALESCE(l.jh, '') = '' AND l.jhid = ?");
    // The number is the one `?`; for lending it is bound to `l.jhid` instead.
    QString cond = QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 h WHERE h.id = ?").arg(QLatin1String(k.headerTable));
    if (kind == DocumentKind::Sale)
        cond += QStringLiteral(" AND COALESCE(h.kh, 0) <> 0");
    return cond + u')';
}

QString savedSaleCondition(const QString &header)
{
    // With the default alias this reads "NOT (COALESCE(h.kh, 0) = 0 AND COALESCE(h.sfje, 0) = 0)".
    return QStringLiteral("NOT (COALESCE(%1.kh, 0) = 0 AND COALESCE(%1.sfje, 0) = 0)").arg(header);
}

} // namespace DocumentKinds
} // namespace lcjxc
