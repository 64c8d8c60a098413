#include "receiptprint.h"

#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/documents/openlines.h"
#include "engine/masterdata/owncompany.h"
#include "engine/report/reportdataset.h"

namespace lcjxc::ReceiptPrint {

report::Report build(Database &db, const ProgramFolder &folder, const ReceiptPrintout &p)
{
    const bool isReturn = p.kind == DocumentKind::PurchaseReturn;
    report::Report r(folder, isReturn ? ReturnTemplateName : TemplateName);
    r.setVariable(QStringLiteral("id"), p.number.trimmed());
    r.setVariable(QStringLiteral("ck"), p.warehouseName);
    r.setVariable(QStringLiteral("kdrq"), p.dateText);
    r.setVariable(QStringLiteral("bz"), p.remark);
    r.setVariable(QStringLiteral("yfje"), p.payable);
    r.setVariable(QStringLiteral("sfje"), p.paid);
    r.setVariable(QStringLiteral("jbr"), p.handlerName);
    r.setVariable(QStringLiteral("czy"), p.operatorName);
    if (!isReturn)
        r.setVariable(QStringLiteral("sm"), QString());

    QString name, contact, phone, address;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT ghsmc, lxr, lxdh, lxdz FROM ghsxx WHERE ghsmc = ?"),
                              {p.supplierName.trimmed()});
        if (q.next()) {
            name = q.value(0).toString();
            contact = q.value(1).toString();
            phone = q.value(2).toString();
            address = q.value(3).toString();
        }
    }
    r.setVariable(QStringLiteral("ghsmc"), name);
    r.setVariable(QStringLiteral("lxr"), contact);
    r.setVariable(QStringLiteral("lxdh"), phone);
    r.setVariable(QStringLiteral("lxdz"), address);

    const OwnCompany company = OwnCompany::read(db);
    r.setVariable(QStringLiteral("dwmc"), company.name);
    r.setVariable(QStringLiteral("dwdh"), company.phone);
    r.setVariable(QStringLiteral("dwdz"), company.address);

    QSqlQuery lines = OpenLines::select(db, p.kind, p.operatorName, p.number, p.lineIds);
    r.addDataset(report::ReportDataset::fromQuery(QStringLiteral("rows"), lines));
    return r;
}

} // namespace lcjxc::ReceiptPrint
