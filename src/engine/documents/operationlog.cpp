#include "operationlog.h"

#include "engine/db/database.h"

#include <QDateTime>

namespace lcjxc::OperationLog {

void write(Database &db, const QString &operatorName, const QString &text)
{
    db.exec(QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES (?, ?, ?)"),
            {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), operatorName, text});
}

} // namespace lcjxc::OperationLog
