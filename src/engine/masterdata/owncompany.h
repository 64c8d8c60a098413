#pragma once

#include <QString>

namespace lcjxc {

class Database;

// The own company of the printouts (`gsxx`): name, telephone, address and
// short name;
// empty texts when it was never entered.
struct OwnCompany
{
    QString name;    // gsmc
    QString phone;   // lxdh
    QString address; // lxdz
    QString shortName; // gsjc

    static OwnCompany read(Database &db);
};

} // namespace lcjxc
