/*
 * Keeps an operator's staged goods rows for one document kind in tempspxf, tagged with this
 * picker's owner token, and moves each goods total by the staged quantity times the kind's pick
 * sign. m_rows holds the ids this object owns and, through ownRows and ownValues, limits every
 * listing, count and bulk delete to them. Each change runs through write, which retries the
 * transaction and restores m_rows when an attempt fails. commitTo and stageAndCommit settle a free
 * number, copy the rows into the kind's pending line table and delete them from staging without
 * moving goods totals.
 */
#include "itemstaging.h"

#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/documents/numbering.h"
#include "engine/stock/goodstotals.h"
#include "engine/stock/stockfailure.h"

#include <QSqlQuery>

#include <algorithm>

namespace lcjxc {

using namespace stock_detail;

namespace {

// Reads the columns by position in the order of Columns below, so the two must change together.
StagedItem itemFrom(const QSqlQuery &q)
{
    StagedItem item;
    item.id = q.value(0).toLongLong();
    item.goodsId = q.value(1).toString();
    item.price = Money::fromVariant(q.value(2));
    item.quantity = Money::fromVariant(q.value(3));
    item.amount = Money::fromVariant(q.value(4));
    item.rate = Money::fromVariant(q.value(5));
    item.remark = q.value(6).toString();
    return item;
}

const QString Columns = QStringLiteral("id, spid, dj, sl, zje, dzl, bz");

} // namespace

ItemStaging::ItemStaging(Database &db, QString operatorName, DocumentKind kind)
    : m_db(db), m_operator(std::move(operatorName)), m_kind(kind), m_owner(db)
{
}

QString ItemStaging::ownRows() const
{
    // An empty m_rows gives "1 = 0" instead of an empty IN list, so a picker with no rows matches
    // nothing even when the operator has other rows of the kind.
    return QStringLiteral("czy = ? AND djlx = ? AND syz = ? AND %1")
        .arg(m_rows.isEmpty() ? QStringLiteral("1 = 0") : QStringLiteral("id IN (%1)").arg(Database::marks(m_rows.size())));
}

QVariantList ItemStaging::ownValues() const
{
    // Values follow the placeholder order of ownRows: operator, kind code, current owner, then
    // each id of m_rows.
    QVariantList values{m_operator, DocumentKinds::code(m_kind), m_owner.current()};
    for (qint64 id : m_rows)
        values << id;
    return values;
}

QList<StagedItem> ItemStaging::items() const
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT %1 FROM tempspxf WHERE %2 ORDER BY id").arg(Columns, ownRows()),
                            ownValues());
    QList<StagedItem> out;
    while (q.next())
        out << itemFrom(q);
    return out;
}

int ItemStaging::count() const
{
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM tempspxf WHERE %1").arg(ownRows()), ownValues()).toInt();
}

QList<qint64> ItemStaging::claimLeftRows()
{
    // The owners of the operator's other rows of the kind, and of those the
    // ones that are gone.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT DISTINCT syz FROM tempspxf WHERE czy = ? AND djlx = ?"),
                            {m_operator, DocumentKinds::code(m_kind)});
    QSet<int> owners;
    while (q.next())
        owners.insert(q.value(0).toInt());
    // The picker's own owner is left out, so its rows are never treated as left behind.
    if (m_owner.current())
        owners.remove(m_owner.current());
    const QSet<int> live = StagingOwner::live(m_db, owners);
    QList<qint64> gone;
    for (int owner : std::as_const(owners)) {
        if (!live.contains(owner))
            gone << owner;
    }
    if (gone.isEmpty())
        return {};
    // A gone owner's row another picker took over meanwhile carries that
    // picker's token now and is passed over.
    Transaction tx(m_db);
    const int mine = m_owner.token();
    // The rows move to token(), the owner insertRow also writes, and RETURNING yields only the ids
    // actually moved.
    QSqlQuery taken = m_db.exec(QStringLiteral("UPDATE tempspxf SET syz = ? WHERE czy = ? AND djlx = ? AND %1 RETURNING id")
                                    .arg(m_db.inList(QStringLiteral("syz"))),
                                {mine, m_operator, DocumentKinds::code(m_kind), m_db.listValue(gone)});
    QList<qint64> ids;
    while (taken.next())
        ids << taken.value(0).toLongLong();
    taken.finish();
    tx.commit();
    return ids;
}

int ItemStaging::adoptLeftRows()
{
    QList<qint64> taken;
    // Claimed ids join m_rows only after the claim committed, and m_rows is kept sorted by id.
    retryingFailWith(m_db, saveFailed(), [&] { taken = claimLeftRows(); });
    m_rows << taken;
    std::sort(m_rows.begin(), m_rows.end());
    return int(taken.size());
}

StagedItem ItemStaging::read(qint64 id) const
{
    // Only a row of this operator, kind and current owner is found; a row another picker took over
    // throws "staged row not found".
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT %1 FROM tempspxf WHERE id = ? AND czy = ? AND djlx = ? AND syz = ?")
                                .arg(Columns),
                            {id, m_operator, DocumentKinds::code(m_kind), m_owner.current()});
    if (!q.next())
        throw EngineError(QStringLiteral("staged row not found"), QString::number(id));
    return itemFrom(q);
}

qint64 ItemStaging::insertRow(const StagedItem &item)
{
    const int owner = m_owner.token();
    const qint64 id = m_db.insert(QStringLiteral("INSERT INTO tempspxf (spid, dj, sl, zje, dzl, bz, czy, djlx, syz) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                  {item.goodsId.trimmed(), item.price, item.quantity, item.amount, item.rate,
                                   item.remark, m_operator, DocumentKinds::code(m_kind), owner});
    // The goods id is trimmed for both the row and the total. For example, quantity 4 with pick
    // sign -1 moves the total by -4 in the same transaction as the insert.
    GoodsTotals::move(m_db, item.goodsId.trimmed(), item.quantity * DocumentKinds::pickSign(m_kind));
    m_rows << id;
    return id;
}

template <typename Work>
auto ItemStaging::write(const QString &message, Work &&work) -> decltype(work())
{
    // A run broken off and run again starts from the rows as they were, and
    // a change that failed leaves them so.
    const QList<qint64> rows = m_rows;
    try {
        return retryingFailWith(m_db, message, [&]() -> decltype(work()) {
            // Each attempt starts from the snapshot, so an id appended by a broken-off attempt is
            // not kept twice.
            m_rows = rows;
            return work();
        });
    } catch (...) {
        m_rows = rows;
        throw;
    }
}

qint64 ItemStaging::stage(const StagedItem &item)
{
    return write(saveFailed(), [&] {
        Transaction tx(m_db);
        const qint64 id = insertRow(item);
        tx.commit();
        return id;
    });
}

void ItemStaging::change(const StagedItem &item)
{
    write(saveFailed(), [&] {
        Transaction tx(m_db);
        // read confirms the row is this picker's and supplies the old quantity. spid is not
        // updated, so the total moves on the old goods id by the difference: 5 to 3 with sign +1
        // moves it by -2.
        const StagedItem old = read(item.id);
        m_db.exec(QStringLiteral("UPDATE tempspxf SET dj = ?, sl = ?, zje = ?, dzl = ?, bz = ? WHERE id = ?"),
                  {item.price, item.quantity, item.amount, item.rate, item.remark, item.id});
        GoodsTotals::move(m_db, old.goodsId, (item.quantity - old.quantity) * DocumentKinds::pickSign(m_kind));
        tx.commit();
    });
}

void ItemStaging::remove(qint64 id)
{
    write(deleteFailed(), [&] {
        Transaction tx(m_db);
        const StagedItem old = read(id);
        // This reverses exactly what insertRow moved: a staged quantity of 4 with sign -1 gives +4
        // back.
        GoodsTotals::move(m_db, old.goodsId, -(old.quantity * DocumentKinds::pickSign(m_kind)));
        m_db.exec(QStringLiteral("DELETE FROM tempspxf WHERE id = ?"), {id});
        tx.commit();
    });
    // The id leaves m_rows only after the delete committed; a failure keeps it.
    m_rows.removeAll(id);
}

void ItemStaging::removeAllRows()
{
    // Goods rows in ascending goods id, as every save locks them.
    QList<StagedItem> own = items();
    // stable_sort keeps id order among rows of the same goods, and goods ids compare as text.
    std::stable_sort(own.begin(), own.end(),
                     [](const StagedItem &a, const StagedItem &b) { return a.goodsId < b.goodsId; });
    for (const StagedItem &item : own) {
        GoodsTotals::move(m_db, item.goodsId, -(item.quantity * DocumentKinds::pickSign(m_kind)));
        m_db.exec(QStringLiteral("DELETE FROM tempspxf WHERE id = ?"), {item.id});
    }
}

void ItemStaging::removeAll()
{
    write(deleteFailed(), [&] {
        Transaction tx(m_db);
        removeAllRows();
        tx.commit();
    });
    m_rows.clear();
}

bool ItemStaging::discard() noexcept
{
    try {
        write(deleteFailed(), [&] {
            Transaction tx(m_db);
            removeAllRows();
            tx.commit();
        });
        m_rows.clear();
        return true;
    } catch (...) {
        // Failure is reported as false instead of thrown; write has then restored m_rows, so the
        // rows remain this picker's and can be removed again.
        return false;
    }
}

QString ItemStaging::freeNumber(const QString &pendingNumber)
{
    const QString number = pendingNumber.trimmed();
    const DocumentKindInfo &kind = DocumentKinds::info(m_kind);
    // Kinds without a header table take the number as given, with no prefix hold and no saved
    // check.
    if (!kind.headerTable)
        return number;
    // Lines go only under a number no saved document carries; a save taking
    // the number waits for this transaction, or this one for it.
    const QString prefix = DocumentNumbering::prefixOf(number);
    DocumentNumbering::holdPrefix(m_db, prefix);
    // A one-row table with the number in the number column lets the kind's open-line condition
    // judge the number itself; a count of 1 means the number belongs to a saved document.
    const QVariant saved = m_db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT CAST(? AS VARCHAR(50)) AS %1) l "
                                                      "WHERE NOT (%2)")
                                           .arg(QLatin1String(kind.numberColumn), DocumentKinds::openLineCondition(m_kind)),
                                       {number});
    if (saved.toInt() == 0)
        return number;
    const auto numberKind = DocumentNumbering::kindOf(number);
    // A saved number is replaced only by the next number under the same prefix of this kind's own
    // numbering; a number of another numbering kind fails the save.
    if (!numberKind || numberKind != DocumentNumbering::kindOf(DocumentKinds::code(m_kind)))
        throw EngineError(saveFailed(), QStringLiteral("document %1 is saved already").arg(number));
    return DocumentNumbering::nextWithPrefix(m_db, *numberKind, prefix);
}

QList<qint64> ItemStaging::copyToLines(const QString &number, const QDate &date)
{
    m_committedNumber = number;
    // The number comes first, then the ownRows values for the WHERE part of from.
    const QVariantList params = QVariantList{number} + ownValues();
    const QString from = QStringLiteral(" FROM tempspxf WHERE %1 ORDER BY id RETURNING id").arg(ownRows());
    QSqlQuery inserted;
    switch (m_kind) {
    case DocumentKind::PurchaseReceipt:
    case DocumentKind::PurchaseReturn:
    case DocumentKind::SplitLines:
    case DocumentKind::BundleComponents: {
        const DocumentKindInfo &k = DocumentKinds::info(m_kind);
        inserted = m_db.exec(QStringLiteral("INSERT INTO %1 (%2, spid, dj, sl, zje, czy) "
                                            "SELECT CAST(? AS VARCHAR(50)), spid, dj, sl, zje, czy")
                                     .arg(QLatin1String(k.lineTable), QLatin1String(k.numberColumn)) + from,
                             params);
        break;
    }
    case DocumentKind::Sale:
        // The staged amount is the line amount after discount; the price is
        // already the discounted price.
        inserted = m_db.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zhje, dzl, czy, zje, syz) "
                                            "SELECT CAST(? AS VARCHAR(50)), spid, dj, sl, zje, dzl, czy, zje, ?") + from,
                             QVariantList{number, m_lineOwner} + ownValues());
        break;
    case DocumentKind::CustomerReturn:
        // A customer return keeps the staged amount as zhje and recomputes zje as dj times sl
        // rounded to 4 places, so dj 2.5 and sl 3 give 7.5.
        inserted = m_db.exec(QStringLiteral("INSERT INTO xsthsp (xsid, spid, dj, sl, zhje, dzl, czy, zje) "
                                            "SELECT CAST(? AS VARCHAR(50)), spid, dj, sl, zje, dzl, czy, round(dj * sl, 4)") + from,
                             params);
        break;
    case DocumentKind::Lending:
        // jh is written empty, which marks an open lending line; rq is the given date, or today
        // when it is invalid, as yyyy-MM-dd.
        inserted = m_db.exec(QStringLiteral("INSERT INTO jhgl (jhid, spid, sl, czy, rq, jh) "
                                            "SELECT CAST(? AS VARCHAR(50)), spid, sl, czy, CAST(? AS VARCHAR(20)), ''") + from,
                             QVariantList{number, (date.isValid() ? date : QDate::currentDate()).toString(QStringLiteral("yyyy-MM-dd"))}
                                 + ownValues());
        break;
    case DocumentKind::Transfer:
        inserted = m_db.exec(QStringLiteral("INSERT INTO dbsp (dbid, spid, sl, czy) "
                                            "SELECT CAST(? AS VARCHAR(50)), spid, sl, czy") + from,
                             params);
        break;
    case DocumentKind::Loss:
    case DocumentKind::Surplus: {
        const DocumentKindInfo &k = DocumentKinds::info(m_kind);
        inserted = m_db.exec(QStringLiteral("INSERT INTO %1 (%2, spid, sl, czy, bz) "
                                            "SELECT CAST(? AS VARCHAR(50)), spid, sl, czy, bz")
                                     .arg(QLatin1String(k.lineTable), QLatin1String(k.numberColumn)) + from,
                             params);
        break;
    }
    }
    QList<qint64> ids;
    while (inserted.next())
        ids << inserted.value(0).toLongLong();
    std::sort(ids.begin(), ids.end());
    // Goods totals are not moved back: the quantity stays open as a pending line of the same kind,
    // counted with the same sign.
    m_db.exec(QStringLiteral("DELETE FROM tempspxf WHERE %1").arg(ownRows()), ownValues());
    return ids;
}

QList<qint64> ItemStaging::commitTo(const QString &pendingNumber, const QDate &date)
{
    return write(saveFailed(), [&] {
        Transaction tx(m_db);
        const QList<qint64> ids = copyToLines(freeNumber(pendingNumber), date);
        tx.commit();
        // m_rows is cleared inside the attempt, so a retried or failed commit has it restored by
        // write.
        m_rows.clear();
        return ids;
    });
}

QList<qint64> ItemStaging::stageAndCommit(const StagedItem &item, const QString &pendingNumber, const QDate &date)
{
    return write(saveFailed(), [&] {
        Transaction tx(m_db);
        // The number first: a save holds it before it locks goods rows.
        const QString number = freeNumber(pendingNumber);
        // Staging and copying share one transaction, so the goods total moves once and the line
        // appears with it or not at all.
        insertRow(item);
        const QList<qint64> ids = copyToLines(number, date);
        tx.commit();
        m_rows.clear();
        return ids;
    });
}

} // namespace lcjxc
