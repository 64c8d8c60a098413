#pragma once

#include <QString>

namespace lcjxc {

class Context;

// The login: checks an operator's password and, on success, brings the
// database to the current schema version, makes that operator the session's
// operator with its rights, logs "登录系统", restarts the stock-query web
// server and runs the login maintenance.
namespace Login {

struct Result
{
    enum Status {
        LoggedIn,
        WrongPassword, // "密码错误！"; nothing changed
        Failed,        // the upgrade or reading the operator failed; nothing of the session changed
    };
    Status status = Failed;
    QString message;            // what to show when not logged in
    QString maintenanceWarning; // non-empty when the login maintenance failed

    bool ok() const { return status == LoggedIn; }
};

// Logs the operator named `name` in with `password` (blanks at both ends
// ignored). `brandingInForce` keeps the web server from being started.
Result logIn(Context &context, const QString &name, const QString &password, bool brandingInForce);

// Reads the rights of the session's operator again (after a restore).
// Returns false when the operator has no rights row (every right is then
// refused).
bool reloadRights(Context &context);

} // namespace Login
} // namespace lcjxc
