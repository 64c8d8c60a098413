/*
 * Loads the own company's name, telephone, address and short name from the first row `gsxx`
 * returns; with no row, all four stay empty.
 */
#include "owncompany.h"

#include "engine/db/database.h"

#include <QSqlQuery>

namespace lcjxc {

OwnCompany OwnCompany::read(Database &db)
{
    OwnCompany company;
    QSqlQuery q = db.exec(QStringLiteral("SELECT gsmc, lxdh, lxdz, gsjc FROM gsxx"));
    if (q.next()) {
        company.name = q.value(0).toString();
        company.phone = q.value(1).toString();
        company.address = q.value(2).toString();
        company.shortName = q.value(3).toString();
    }
    return company;
}

} // namespace lcjxc
