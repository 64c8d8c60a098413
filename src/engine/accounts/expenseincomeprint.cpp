/*
 * Builds the printed slip of an expense or income. booked() reads one `yyfy` row with its
 * handler's name and turns it into a Slip. build() fills the report whose template the slip's
 * direction picks, so reprints and dialog prints set the same variables.
 */
#include "expenseincomeprint.h"

#include "engine/db/database.h"
#include "engine/masterdata/owncompany.h"
#include "engine/text/moneywords.h"

#include <QSqlQuery>

namespace lcjxc::ExpenseIncomePrint {

using Direction = ExpenseJournal::Direction;

QString templateName(Direction direction)
{
    return direction == Direction::Expense ? QStringLiteral("rmfy") : QStringLiteral("rmsr");
}

std::optional<Slip> booked(Database &db, qint64 id)
{
    // The LEFT JOIN keeps the row when the staff member is gone; the handler name is then null and
    // reads as an empty string.
    QSqlQuery row = db.exec(QStringLiteral("SELECT y.rq, y.lx, y.je, g.ygmc, y.czy, y.bz, y.sc FROM yyfy y "
                                           "LEFT JOIN ygxx g ON g.id = y.jbr WHERE y.id = ?"),
                            {id});
    if (!row.next())
        return std::nullopt;
    // `sc` is trimmed before comparing, so a padded stored word still matches.
    const QString kind = row.value(6).toString().trimmed();
    Slip slip;
    if (kind == ExpenseJournal::ExpenseWord)
        slip.direction = Direction::Expense;
    else if (kind == ExpenseJournal::IncomeWord)
        slip.direction = Direction::Income;
    else
        return std::nullopt;
    const Money stored = Money::fromVariant(row.value(2));
    slip.date = row.value(0).toString().trimmed();
    slip.type = row.value(1).toString();
    // An expense is stored negative, so it is negated back: a stored −150 prints 150, while an
    // income's stored 150 prints 150 as it is.
    slip.amount = slip.direction == Direction::Expense ? -stored : stored;
    slip.handler = row.value(3).toString();
    slip.operatorName = row.value(4).toString();
    slip.remark = row.value(5).toString();
    return slip;
}

report::Report build(Database &db, const ProgramFolder &folder, const Slip &slip)
{
    report::Report r(folder, templateName(slip.direction));
    r.setVariable(QStringLiteral("dwmc"), OwnCompany::read(db).shortName);
    r.setVariable(QStringLiteral("rq"), slip.date);
    r.setVariable(QStringLiteral("ghsmc"), slip.type);
    // A slip from booked() leaves this empty.
    r.setVariable(QStringLiteral("fkfs"), slip.account);
    r.setVariable(QStringLiteral("xxje"), slip.amount);
    r.setVariable(QStringLiteral("dxje"), DXRmb(slip.amount));
    r.setVariable(QStringLiteral("jbr"), slip.handler);
    r.setVariable(QStringLiteral("czy"), slip.operatorName);
    r.setVariable(QStringLiteral("bz"), slip.remark);
    return r;
}

} // namespace lcjxc::ExpenseIncomePrint
