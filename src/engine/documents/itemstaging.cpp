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
    : m_db(db), m_operator(std::move(operatorName)), m_kind(kind)
{
}

QList<StagedItem> ItemStaging::items() const
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT %1 FROM tempspxf WHERE czy = ? AND djlx = ? ORDER BY id").arg(Columns),
                            {m_operator, DocumentKinds::code(m_kind)});
    QList<StagedItem> out;
    while (q.next())
        out << itemFrom(q);
    return out;
}

int ItemStaging::count() const
{
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM tempspxf WHERE czy = ? AND djlx = ?"),
                       {m_operator, DocumentKinds::code(m_kind)}).toInt();
}

StagedItem ItemStaging::read(qint64 id) const
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT %1 FROM tempspxf WHERE id = ? AND czy = ? AND djlx = ?").arg(Columns),
                            {id, m_operator, DocumentKinds::code(m_kind)});
    if (!q.next())
        throw EngineError(QStringLiteral("staged row not found"), QString::number(id));
    return itemFrom(q);
}

qint64 ItemStaging::insertRow(const StagedItem &item)
{
    const qint64 id = m_db.insert(QStringLiteral("INSERT INTO tempspxf (spid, dj, sl, zje, dzl, bz, czy, djlx) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                  {item.goodsId.trimmed(), item.price, item.quantity, item.amount, item.rate,
                                   item.remark, m_operator, DocumentKinds::code(m_kind)});
    GoodsTotals::move(m_db, item.goodsId.trimmed(), item.quantity * DocumentKinds::pickSign(m_kind));
    return id;
}

qint64 ItemStaging::stage(const StagedItem &item)
{
    return failWith(saveFailed(), [&] {
        Transaction tx(m_db);
        const qint64 id = insertRow(item);
        tx.commit();
        return id;
    });
}

void ItemStaging::change(const StagedItem &item)
{
    failWith(saveFailed(), [&] {
        Transaction tx(m_db);
        const StagedItem old = read(item.id);
        m_db.exec(QStringLiteral("UPDATE tempspxf SET dj = ?, sl = ?, zje = ?, dzl = ?, bz = ? WHERE id = ?"),
                  {item.price, item.quantity, item.amount, item.rate, item.remark, item.id});
        GoodsTotals::move(m_db, old.goodsId, (item.quantity - old.quantity) * DocumentKinds::pickSign(m_kind));
        tx.commit();
    });
}

void ItemStaging::remove(qint64 id)
{
    failWith(deleteFailed(), [&] {
        Transaction tx(m_db);
        const StagedItem old = read(id);
        GoodsTotals::move(m_db, old.goodsId, -(old.quantity * DocumentKinds::pickSign(m_kind)));
        m_db.exec(QStringLiteral("DELETE FROM tempspxf WHERE id = ?"), {id});
        tx.commit();
    });
}

void ItemStaging::removeAllRows()
{
    for (const StagedItem &item : items()) {
        GoodsTotals::move(m_db, item.goodsId, -(item.quantity * DocumentKinds::pickSign(m_kind)));
        m_db.exec(QStringLiteral("DELETE FROM tempspxf WHERE id = ?"), {item.id});
    }
}

void ItemStaging::removeAll()
{
    failWith(deleteFailed(), [&] {
        Transaction tx(m_db);
        removeAllRows();
        tx.commit();
    });
}

bool ItemStaging::discard() noexcept
{
    try {
        Transaction tx(m_db);
        removeAllRows();
        tx.commit();
        return true;
    } catch (...) {
        return false;
    }
}

QList<qint64> ItemStaging::copyToLines(const QString &pendingNumber, const QDate &date)
{
    const QString number = pendingNumber.trimmed();
    const DocumentKindInfo &kind = DocumentKinds::info(m_kind);
    if (kind.headerTable) {
        // Lines go only under a number no saved document carries; a save
        // taking the number waits for this transaction, or this one for it.
        DocumentNumbering::holdPrefix(m_db, DocumentNumbering::prefixOf(number));
        const QVariant saved = m_db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT CAST(? AS VARCHAR(50)) AS %1) l "
                                                          "WHERE NOT (%2)")
                                               .arg(QLatin1String(kind.numberColumn),
                                                    DocumentKinds::openLineCondition(m_kind)),
                                           {number});
        if (saved.toInt() > 0)
            throw EngineError(saveFailed(), QStringLiteral("document %1 is saved already").arg(number));
    }
    const QVariantList params{number, m_operator, DocumentKinds::code(m_kind)};
    const QString from = QStringLiteral(" FROM tempspxf WHERE czy = ? AND djlx = ? ORDER BY id RETURNING id");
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
        inserted = m_db.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zhje, dzl, czy, zje) "
                                            "SELECT CAST(? AS VARCHAR(50)), spid, dj, sl, zje, dzl, czy, zje") + from,
                             params);
        break;
    case DocumentKind::CustomerReturn:
        inserted = m_db.exec(QStringLiteral("INSERT INTO xsthsp (xsid, spid, dj, sl, zhje, dzl, czy, zje) "
                                            "SELECT CAST(? AS VARCHAR(50)), spid, dj, sl, zje, dzl, czy, round(dj * sl, 4)") + from,
                             params);
        break;
    case DocumentKind::Lending:
        inserted = m_db.exec(QStringLiteral("INSERT INTO jhgl (jhid, spid, sl, czy, rq, jh) "
                                            "SELECT CAST(? AS VARCHAR(50)), spid, sl, czy, CAST(? AS VARCHAR(20)), ''") + from,
                             {number, (date.isValid() ? date : QDate::currentDate()).toString(QStringLiteral("yyyy-MM-dd")),
                              m_operator, DocumentKinds::code(m_kind)});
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
    m_db.exec(QStringLiteral("DELETE FROM tempspxf WHERE czy = ? AND djlx = ?"), {m_operator, DocumentKinds::code(m_kind)});
    return ids;
}

QList<qint64> ItemStaging::commitTo(const QString &pendingNumber, const QDate &date)
{
    return failWith(saveFailed(), [&] {
        Transaction tx(m_db);
        const QList<qint64> ids = copyToLines(pendingNumber, date);
        tx.commit();
        return ids;
    });
}

QList<qint64> ItemStaging::stageAndCommit(const StagedItem &item, const QString &pendingNumber, const QDate &date)
{
    return failWith(saveFailed(), [&] {
        Transaction tx(m_db);
        insertRow(item);
        const QList<qint64> ids = copyToLines(pendingNumber, date);
        tx.commit();
        return ids;
    });
}

} // namespace lcjxc
