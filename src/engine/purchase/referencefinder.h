#pragma once

#include "engine/accounts/partners.h"
#include "engine/db/money.h"
#include "engine/purchase/referencelists.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QString>

class QSettings;

namespace lcjxc {

class Database;

// What the candidate finders of the reference lists propose. Their goods
// lists have the columns id, spmc, name (the category), dw, ggxh, ys, xsl
// (a quantity whose meaning depends on the query) and kc (the goods total).
namespace ReferenceFinder {

// The condition query's inputs.
struct Conditions
{
    Quantity sales;   // S: the sales threshold
    Quantity stock;   // K: the stock threshold
    QDate from;       // the period, both days included
    QDate to;
    int category = 0; // a category id (exactly that category); 0 for all
};

// Purchase candidates: goods with at least one sale or customer-return
// line in the period whose net quantity sold (xsl) is at least S, or below
// S while the goods total is at most K. Goods without such a line are
// never proposed.
QSqlQuery purchaseCandidates(Database &db, const Conditions &conditions);

// Return candidates: slow sellers (net quantity sold in the period at most
// S, a net return counting as a negative sale) with a goods total of at
// least K, together with the goods bought or returned to a supplier in the
// period and neither sold nor taken back from a customer in it (xsl 0),
// again with a goods total of at least K.
QSqlQuery returnCandidates(Database &db, const Conditions &conditions);

// Goods with at least one stock row whose number, name or pinyin code
// contains the trimmed text, without regard to case; `%` and `_` are
// plain characters. xsl: the quantity sold kept on their stock rows.
QSqlQuery goods(Database &db, const QString &text);

// Goods with at least one stock row whose minimum stock is at least their
// goods total. Category and xsl stay empty.
QSqlQuery stockAlarm(Database &db);

// Suppliers whose number, name or pinyin code contains the trimmed text,
// without regard to case.
QList<PartnerRow> suppliers(Database &db, const QString &text);

// Every goods received from a supplier (by the name the line journal
// keeps), xsl being the net quantity received (purchase returns lower it).
QSqlQuery suppliedGoods(Database &db, const QString &supplierName);

// The thresholds of a finder in sysint.ini: section ckjh (purchase) or ckth
// (return), keys xssl and kcsl, with the defaults 4 and 1 (purchase) and
// 1 and 1 (return). A text that is not a number gives the default.
struct Thresholds
{
    Quantity sales;
    Quantity stock;
};
Thresholds thresholds(const QSettings &ini, ReferenceList list);
// Written as the shortest exact text ("3.5").
void saveThresholds(QSettings &ini, ReferenceList list, const Thresholds &thresholds);

} // namespace ReferenceFinder
} // namespace lcjxc
