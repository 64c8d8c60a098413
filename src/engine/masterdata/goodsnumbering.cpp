/*
 * Proposes the next automatic goods number for a category, as its decimal prefix plus five digits,
 * from the largest existing number. Also reads the switch that turns this numbering on.
 */
#include "goodsnumbering.h"

#include "engine/db/database.h"

namespace lcjxc::GoodsNumbering {

bool enabled(Database &db)
{
    return db.scalar(QStringLiteral("SELECT spbh FROM xtcs")).toBool();
}

QString proposalAfter(int category, const QString &largest)
{
    if (category <= 0)
        return {};
    const QString prefix = QString::number(category);
    // Example: category 3 with no numbered goods yet gives "300001".
    if (largest.isEmpty())
        return prefix + QStringLiteral("00001");
    for (const QChar c : largest) {
        if (c < u'0' || c > u'9')
            return {};
    }
    // At most ten digits of category and five of sequence: well inside 64 bits.
    bool ok = false;
    const qint64 value = largest.toLongLong(&ok);
    if (!ok)
        return {};
    // Example: "300041" gives "300042"; "399999" gives "400000", which has the right length but
    // not prefix "3", so the result is empty.
    const QString text = QString::number(value + 1);
    if (text.size() != prefix.size() + 5 || !text.startsWith(prefix))
        return {};
    return text;
}

QString next(Database &db, int category)
{
    if (category <= 0)
        return {};
    const QString prefix = QString::number(category);
    // Filtering by prefix and exact length makes the text max() agree with numeric order.
    const QVariant largest = db.scalar(
        QStringLiteral("SELECT max(id) FROM spxx WHERE lbid = ? AND id LIKE ? AND length(id) = ?"),
        {category, prefix + u'%', int(prefix.size() + 5)});
    return proposalAfter(category, largest.isNull() ? QString() : largest.toString());
}

} // namespace lcjxc::GoodsNumbering
