/*
 * Turns partner records into the generic rows a list model holds. The column list switches its
 * name and default-flag columns on the partner kind, and each record becomes a row whose values
 * follow that column order by position, so the two lists must stay aligned.
 */
#include "partnermodel.h"

#include "app/common/querymodel.h"
#include "app/common/recordlistwindow.h"

namespace lcjxc {

QStringList partnerFields(PartnerKind kind)
{
    const bool supplier = kind == PartnerKind::Supplier;
    return {QStringLiteral("id"),   QString::fromLatin1(supplier ? "ghsmc" : "khmc"),
            QStringLiteral("jm"),   QStringLiteral("lxr"),
            QStringLiteral("lxdh"), QStringLiteral("lxdz"),
            QStringLiteral("bz"),   QStringLiteral("lwje"),
            QString::fromLatin1(supplier ? "mrghs" : "mrkh")};
}

QVariantList partnerRow(const PartnerRow &r)
{
    // The amount goes in as a double, and the default flag is the ninth value, under mrghs or
    // mrkh.
    return {r.id, r.name, r.code, r.contact, r.phone, r.address, r.remark, r.shownAmount.toDouble(), r.isDefault};
}

void fillPartnerModel(QueryModel *model, PartnerKind kind, const QList<PartnerRow> &rows)
{
    model->setRows(partnerFields(kind), rowsOf(rows, partnerRow));
}

} // namespace lcjxc
