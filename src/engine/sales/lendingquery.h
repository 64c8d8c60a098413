#pragma once

#include "engine/db/money.h"
#include "engine/report/report.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace lcjxc {

class Database;
class ProgramFolder;

// A period of the lending lists: dates compared as "yyyy-MM-dd" texts,
// both ends included.
struct LendingPeriod
{
    QDate from;
    QDate to;
};

// The conditions of a lending filter dialog. An empty warehouse or handler
// name puts no condition; a name given is compared exactly.
struct LendingFilter
{
    LendingPeriod period;
    QString customerPart; // part of a customer name; empty: every customer
    QString warehouse;    // ckmc
    QString handler;      // ygmc
    bool showSettled = false;
};

// The lists of the customer lending query over the ledger `jhgl`.
//
// Line lists (one row per lending line, newest date first): id, khid, khmc,
// rq, jhid, spid, spmc, jj, sl, je (= jj × sl), ckmc, ygmc, czy, bz. The
// price `jj` is the goods' purchase price `spxx.jj` or the cost `kc.cbj` of
// the line's stock row, as each function says. Settled lines (sl 0) are left
// out unless a filter asks for them.
//
// Customer lists: khid, zsl (Σ sl), zje (Σ sl × kc.cbj), khmc, lxr, lwje;
// customers whose lines add up to 0 are left out unless asked for.
//
// Goods lists: every column of `spxx` plus js (Σ sl of the lines of the
// period); goods whose lines add up to 0 are left out unless asked for.
//
// Details of tabs 2 and 3: lending lines valued at cost, settled ones
// included, with the price as `dj` and the quantity as `hhsl`.
namespace LendingQuery {

// L1: the lines of one customer, at purchase price.
QSqlQuery linesOfCustomer(Database &db, const LendingPeriod &period, qint64 customer);
// L2: the lines of every customer, at purchase price.
QSqlQuery linesOfAllCustomers(Database &db, const LendingPeriod &period);
// L3: the lines of the customer with exactly this (trimmed) name, at cost.
QSqlQuery linesOfCustomerNamed(Database &db, const LendingPeriod &period, const QString &name);
// The line filter dialog: lines at cost.
QSqlQuery filteredLines(Database &db, const LendingFilter &filter);

// C1a, C1b, C1c: per customer, for one customer id, one exact name, or all.
QSqlQuery customerTotals(Database &db, const LendingPeriod &period, qint64 customer);
QSqlQuery customerTotalsNamed(Database &db, const LendingPeriod &period, const QString &name);
QSqlQuery allCustomerTotals(Database &db, const LendingPeriod &period);
// The customer filter dialog.
QSqlQuery filteredCustomerTotals(Database &db, const LendingFilter &filter);

// G1: per goods, the goods whose id, name, pinyin code, unit, model or
// colour contains `text` (every goods for an empty text).
QSqlQuery goodsTotals(Database &db, const LendingPeriod &period, const QString &text);
// The goods filter dialog (customer, warehouse and handler of the lines).
QSqlQuery filteredGoodsTotals(Database &db, const LendingFilter &filter);

// D1: the return and conversion rows of one customer and goods in the
// period: jhid, rq, spid, spmc, dw, dj, hhsl (= −sl), je (= dj × hhsl),
// ygmc, czy, bz. A return row has no price: its dj and je are null.
QSqlQuery settlements(Database &db, const LendingPeriod &period, qint64 customer, const QString &goodsId);
// D2a, D2b: the lending lines of the customer named exactly, or of a goods.
QSqlQuery linesOfCustomerDetail(Database &db, const LendingPeriod &period, const QString &customerName);
QSqlQuery linesOfGoodsDetail(Database &db, const LendingPeriod &period, const QString &goodsId);

// The choices of the filter dialogs: every warehouse name, and every staff
// name but the system handler's.
QStringList warehouseNames(Database &db);
QStringList handlerNames(Database &db);

} // namespace LendingQuery

// The printout of a saved lending document through the template `rmkhjh`:
// the variables id, ck, kdrq, bz, jbr, czy (of its lines), ghsmc, lxr, lxdh,
// lxdz (its customer), dwmc, dwdh, dwdz (the own company), and the dataset
// "rows" of its lines (id, jhid, spid, spmc, dj, sl, bz, dw, ggxh, ys) with
// each line's quantity still out. Throws EngineError "该单据不存在！" for a
// number without lending lines.
namespace LendingPrint {

inline const QString TemplateName = QStringLiteral("rmkhjh");

report::Report build(Database &db, const ProgramFolder &folder, const QString &number);

} // namespace LendingPrint
} // namespace lcjxc
