/*
 * Builds the printout of a document with a partner from a report template. build opens the
 * template, lets setVariables fill the header variables, the partner's card and the own company,
 * then adds the operator's pending lines of the number as the dataset "rows". The card query is
 * chosen by the document's kind through partnerCard.
 */
#include "documentprint.h"

#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "engine/documents/openlines.h"
#include "engine/masterdata/owncompany.h"
#include "engine/report/reportdataset.h"

#include <QSqlQuery>

namespace lcjxc::DocumentPrint {

QString partnerCard(DocumentKind kind)
{
    // Both purchase kinds read the supplier table; every other kind, sales and customer returns
    // included, reads the customer table.
    switch (kind) {
    case DocumentKind::PurchaseReceipt:
    case DocumentKind::PurchaseReturn:
        return QStringLiteral("SELECT ghsmc, lxr, lxdh, lxdz FROM ghsxx WHERE ghsmc = ?");
    default:
        return QStringLiteral("SELECT khmc, lxr, lxdh, lxdz FROM khxx WHERE khmc = ?");
    }
}

void setVariables(Database &db, report::Report &r, const DocumentPrintout &p, const QString &cardSql)
{
    r.setVariable(QStringLiteral("id"), p.number.trimmed());
    r.setVariable(QStringLiteral("ck"), p.warehouseName);
    r.setVariable(QStringLiteral("kdrq"), p.dateText);
    r.setVariable(QStringLiteral("bz"), p.remark);
    r.setVariable(QStringLiteral("yfje"), p.payable);
    r.setVariable(QStringLiteral("sfje"), p.paid);
    r.setVariable(QStringLiteral("jbr"), p.handlerName);
    r.setVariable(QStringLiteral("czy"), p.operatorName);
    // The amount in capital money words stays empty.
    r.setVariable(QStringLiteral("sm"), QString());

    QString name, contact, phone, address;
    {
        QSqlQuery q = db.exec(cardSql, {p.partnerName.trimmed()});
        // Only the first matching card is used; without one, all four card variables stay empty.
        if (q.next()) {
            name = q.value(0).toString();
            contact = q.value(1).toString();
            phone = q.value(2).toString();
            address = q.value(3).toString();
        }
    }
    // The card's name is set as ghsmc even when it is a customer's.
    r.setVariable(QStringLiteral("ghsmc"), name);
    r.setVariable(QStringLiteral("lxr"), contact);
    r.setVariable(QStringLiteral("lxdh"), phone);
    r.setVariable(QStringLiteral("lxdz"), address);

    const OwnCompany company = OwnCompany::read(db);
    r.setVariable(QStringLiteral("dwmc"), company.name);
    r.setVariable(QStringLiteral("dwdh"), company.phone);
    r.setVariable(QStringLiteral("dwdz"), company.address);
}

report::Report build(Database &db, const ProgramFolder &folder, DocumentKind kind, const QString &templateName,
                     const DocumentPrintout &p)
{
    report::Report r(folder, templateName);
    setVariables(db, r, p, partnerCard(kind));
    // Selects exactly the lines the window lists, by the operator, number and line ids.
    QSqlQuery lines = OpenLines::select(db, kind, p.operatorName, p.number, p.lineIds);
    r.addDataset(report::ReportDataset::fromQuery(QStringLiteral("rows"), lines));
    return r;
}

} // namespace lcjxc::DocumentPrint
