#include "partnermodel.h"

#include "app/common/querymodel.h"

namespace lcjxc {

void fillPartnerModel(QueryModel *model, PartnerKind kind, const QList<PartnerRow> &rows)
{
    const bool supplier = kind == PartnerKind::Supplier;
    const QStringList fields{QStringLiteral("id"),   QString::fromLatin1(supplier ? "ghsmc" : "khmc"),
                             QStringLiteral("jm"),   QStringLiteral("lxr"),
                             QStringLiteral("lxdh"), QStringLiteral("lxdz"),
                             QStringLiteral("bz"),   QStringLiteral("lwje"),
                             QString::fromLatin1(supplier ? "mrghs" : "mrkh")};
    QList<QVariantList> data;
    data.reserve(rows.size());
    for (const PartnerRow &r : rows)
        data.append({r.id, r.name, r.code, r.contact, r.phone, r.address, r.remark, r.shownAmount.toDouble(),
                     r.isDefault});
    model->setRows(fields, std::move(data));
}

} // namespace lcjxc
