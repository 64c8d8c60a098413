#pragma once

#include <QString>

namespace lcjxc {

// The six rights strings of `qx`, one character "0"/"1" per function.
struct RightsStrings
{
    QString cggl; // purchasing
    QString xsgl; // sales
    QString kcgl; // stock
    QString tjbb; // statistics
    QString rcgl; // daily management
    QString qtcz; // other operations
};

// The logged-in operator. Set only by the login; read by every window.
struct Session
{
    QString czyName;     // czy.mc
    QString czyCode;     // czy.id, the code in every document number
    RightsStrings czyRights;
    // The operator has no rights row: every right is refused.
    bool rightsMissing = false;

    bool loggedIn() const { return !czyName.isEmpty(); }
    bool isAdmin() const { return czyName == QLatin1String("admin"); }
};

} // namespace lcjxc
