#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace lcjxc {

class Database;
struct Session;

// Closes one year: records it in `nj` with its figures, folds every
// supplier's and customer's movements of the year into one carried row per
// partner, and deletes the year's documents, journals and cash movements,
// all in one transaction. Stock, goods totals and partner balances stay:
// the carried rows keep the next recompute equal to them.
namespace YearEndClosing {

inline const QString Question = QStringLiteral("确定要进行年终结算吗?");
inline const QString Done = QStringLiteral("结算完成！");
inline const QString Failed = QStringLiteral("结算失败！");
// The remark and kind of the rows the closing writes follow this text.
inline const QString Mark = QStringLiteral("年结算");

// The days a closing of `year` covers: the whole year, or up to `today`
// for the current year.
struct Period
{
    QDate start;
    QDate end;
    // "2023-01-01至2023-12-31"
    QString text() const;
};
Period period(int year, const QDate &today);

// year + "年已经结算过了，不能重复结算！"
QString alreadyClosed(int year);

enum class Outcome {
    Declined,      // the question was answered No: nothing changed
    AlreadyClosed, // the year has its `nj` row: nothing changed
    Closed,
};

// Asks `confirm`, refuses a year closed before, then closes `year` as the
// session's operator on `today`. Carried rows are numbered "GF"/"KF" + the
// period's end as "yyMMdd" ("yy1231", or today for the current year) + the
// operator code + a four-digit sequence (suppliers from 0001, customers
// from 0000). Held point-of-sale sales (customer 0) are neither counted nor
// deleted. Throws EngineError("结算失败！") with nothing changed.
Outcome close(Database &db, const Session &session, int year, const QDate &today,
              const std::function<bool()> &confirm);

} // namespace YearEndClosing
} // namespace lcjxc
