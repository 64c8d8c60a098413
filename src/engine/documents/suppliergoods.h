#pragma once

#include "engine/documents/documentkind.h"

#include <QString>
#include <QStringList>

namespace lcjxc {

class Database;

// The goods each supplier has delivered: one row per supplier (ghs) and
// goods (spid) that meet on a saved document, jh 1 when the goods is on one
// of the supplier's saved receipts, th 1 when on one of its saved purchase
// returns; a pair on neither has no row. The statistics that pair a period's
// sales with the goods a supplier delivered read these pairs instead of
// every receipt line.
//
// The pairs are kept in two tables: `ghssp`, one row per pair, and
// `ghsspxz`, the pairs saves added since the last login maintenance, a row
// per saved document and goods, appended without a key or an index so that
// a save pays only for rows at the table's end. Readers take both (pairs());
// the login maintenance folds ghsspxz into ghssp.
//
// Part of the books: the saves of receipts and purchase returns append in
// their transactions; their deletions ask the remaining documents about the
// pairs of the deleted one, after its goods rows are locked (the saves' lock
// order: goods, then these rows); the login maintenance folds and repairs
// them (and fills them after the upgrade that adds them); year-end closing
// makes them again from the documents it keeps; system initialisation
// empties them with the documents; ConsistencyCheck compares them with the
// documents.
namespace SupplierGoods {

// Which documents a pair comes from.
enum class Delivery {
    Received,           // a receipt
    ReceivedOrReturned, // a receipt or a purchase return
};

// Adds the pairs of a saved receipt or purchase return (`kind`), its header
// and lines in place.
void record(Database &db, DocumentKind kind, const QString &number);

// Takes away the pairs of a receipt or purchase return being deleted (its
// header and lines still in place) where no other saved document of the
// kind holds them.
void forget(Database &db, DocumentKind kind, const QString &number);

// SELECT ghs, spid: every pair of `delivery`, each once, or with
// `supplier` (an SQL expression of a supplier id, fixed text) those of that
// supplier; the expression's parameters are bound twice, as it stands twice.
QString pairs(Delivery delivery, const QString &supplier = {});

// The pairs whose stored flags differ from the documents': (ghs, spid,
// stored jh, computed jh, stored th, computed th), by supplier and goods.
QString differencesSql();

// Every row made again from the documents (year-end closing, whose
// transaction holds the books alone; fixtures that write documents
// directly).
void rebuild(Database &db);

// The login maintenance's repair, read in the same snapshot as the other
// stored figures and written after the goods totals: read() finds the goods
// of the pairs that differ; write() folds the added pairs into `ghssp`, locks
// the goods that differ (PostgreSQL, in ascending id, as the saves lock them)
// and only then writes their pairs again from the documents, so a save
// committed meanwhile is counted. Comparing every pair reads every receipt
// and purchase return line, so it is done `whole` (the day's first login)
// or where no pair is kept yet while documents are (a database from before
// the pairs were kept); otherwise the repair only folds the added pairs in.
class Repair
{
public:
    Repair(Database &db, bool whole) : m_db(db), m_whole(whole) {}
    int read();
    void write();

private:
    Database &m_db;
    bool m_whole;
    QStringList m_goods;
};

} // namespace SupplierGoods
} // namespace lcjxc
