/*
 * Logs an operator in and reloads rights. logIn keeps a fixed order: the name and password are
 * checked, the database is upgraded, then the rights are read and the login logged in one
 * transaction; only after that commits are the session, web server and login maintenance touched,
 * so any earlier failure returns with the session untouched.
 */
#include "login.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/db/upgrade.h"
#include "engine/shell/context.h"
#include "engine/shell/loginmaintenance.h"
#include "engine/documents/operationlog.h"
#include "engine/shell/passwords.h"
#include "engine/shell/settings.h"

namespace lcjxc::Login {

namespace {

struct RightsRow
{
    // Stays false when the operator has no qx row; the rights are then default-constructed.
    bool found = false;
    RightsStrings rights;
};

RightsRow readRights(Database &db, const QString &operatorId)
{
    RightsRow row;
    QSqlQuery q = db.exec(QStringLiteral("SELECT cggl, xsgl, kcgl, tjbb, rcgl, qtcz FROM qx WHERE czyid = ?"),
                          {operatorId});
    if (q.next()) {
        row.found = true;
        row.rights = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
    }
    return row;
}

} // namespace

Result logIn(Context &context, const QString &name, const QString &password, bool brandingInForce)
{
    Database &db = context.db();
    Result result;
    QString operatorId;
    QString stored;
    try {
        QSqlQuery q = db.exec(QStringLiteral("SELECT id, mm FROM czy WHERE mc = ?"), {name});
        // An unknown name and a wrong password give the same status and message.
        if (!q.next() || !Passwords::verify(q.value(1).toString(), password)) {
            result.status = Result::WrongPassword;
            result.message = QStringLiteral("密码错误！");
            return result;
        }
        operatorId = q.value(0).toString();
        stored = q.value(1).toString();
    } catch (const EngineError &e) {
        result.message = e.message();
        return result;
    }

    // Runs only after the password check; a failed upgrade ends with the default status, Failed.
    const Upgrade::Result upgraded = Upgrade::run(db);
    if (!upgraded.ok) {
        result.message = upgraded.error.isEmpty() ? QStringLiteral("数据库升级失败！") : upgraded.error;
        return result;
    }

    RightsRow rights;
    try {
        rights = readRights(db, operatorId);
        // A password an earlier installation stored in the clear is replaced
        // by its hash together with the login's log row. Hashed before the
        // transaction, which stays short; a hash that cannot be computed now
        // (out of memory) is tried again at the next login.
        QString hashed;
        if (!Passwords::isHash(stored)) {
            try {
                hashed = Passwords::hash(password);
            } catch (const EngineError &) {
            }
        }
        Transaction tx(db);
        if (!hashed.isEmpty())
            db.exec(QStringLiteral("UPDATE czy SET mm = ? WHERE id = ? AND mm = ?"), {hashed, operatorId, stored});
        OperationLog::write(db, name, QStringLiteral("登录系统"));
        tx.commit();
    } catch (const EngineError &e) {
        result.message = e.message();
        return result;
    }

    // The session changes only here, after the transaction committed.
    Session &session = context.session();
    session.czyName = name;
    session.czyCode = operatorId;
    session.czyRights = rights.rights;
    session.rightsMissing = !rights.found;

    context.webServer().restart(OtherSettings::webAccessOn(context), brandingInForce);

    // A maintenance failure does not undo the login; it only fills maintenanceWarning.
    result.maintenanceWarning = LoginMaintenance::run(db, name);
    result.status = Result::LoggedIn;
    return result;
}

bool reloadRights(Context &context)
{
    Session &session = context.session();
    // Unlike logIn, errors from this query are not caught here.
    const RightsRow rights = readRights(context.db(), session.czyCode);
    session.czyRights = rights.rights;
    session.rightsMissing = !rights.found;
    return rights.found;
}

} // namespace lcjxc::Login
