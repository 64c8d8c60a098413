/*
 * Reads and writes supplier or customer rows, choosing the table, name column and default-flag
 * column by the PartnerKind given at construction. Every lookup goes through rows(), which builds
 * one SELECT from a caller's WHERE text and bound values and maps each result to a PartnerRow,
 * deriving shownAmount from the stored balance. add and modify run validate first, then write
 * inside a Transaction, handing opening amounts to Payments::setOpening. modify also renames
 * matching tempxsph rows, and remove checks every referring table before deleting. A DbError
 * inside those writes is rethrown as EngineError with its message and detail joined by " / ".
 */
#include "partners.h"

#include "engine/accounts/payments.h"
#include "engine/db/database.h"
#include "engine/db/textsearch.h"
#include "engine/db/transaction.h"
#include "engine/accounts/partnercontracts.h"
#include "engine/text/pinyin.h"
#include "engine/session/session.h"

namespace lcjxc {

namespace {

// The texts in which the twins differ.
struct KindTexts
{
    QString noun;         // 供货商 / 客户
    QString reservedNoun; // 普通供货商 / 普通客户
    QStringList journalKinds; // tempxsph.bz of the kind's documents
};

// Suppliers get the first set and any other kind gets the customer texts; modify reads
// journalKinds by index 0 and 1, so each set must keep exactly two.
KindTexts texts(PartnerKind kind)
{
    if (kind == PartnerKind::Supplier)
        return {QStringLiteral("供货商"), QStringLiteral("普通供货商"), {QStringLiteral("cj"), QStringLiteral("ct")}};
    return {QStringLiteral("客户"), QStringLiteral("普通客户"), {QStringLiteral("xs"), QStringLiteral("xt")}};
}

// Tables whose rows name a partner, with the column that does: a partner
// named by any of them is not deleted. The contract table comes last.
QList<QPair<QString, QString>> referringTables(PartnerKind kind)
{
    // Both lists end with the contract book's table and column, and remove skips that entry by
    // comparing the table name with the book's.
    const ContractBook &contracts = PartnerContracts::book(kind);
    if (kind == PartnerKind::Supplier)
        return {{QStringLiteral("jhd"), QStringLiteral("ghs")},   {QStringLiteral("thd"), QStringLiteral("ghs")},
                {QStringLiteral("ghsfk"), QStringLiteral("ghs")}, {QStringLiteral("ghslx"), QStringLiteral("ghs")},
                {contracts.table, contracts.partnerColumn}};
    return {{QStringLiteral("lsxsd"), QStringLiteral("kh")},  {QStringLiteral("xsthd"), QStringLiteral("kh")},
            {QStringLiteral("pfxsd"), QStringLiteral("kh")},  {QStringLiteral("khfk"), QStringLiteral("kh")},
            {QStringLiteral("jhgl"), QStringLiteral("khid")}, {QStringLiteral("khlx"), QStringLiteral("kh")},
            {contracts.table, contracts.partnerColumn}};
}

} // namespace

// Only a reference to db is kept, so the Database must outlive this object.
Partners::Partners(Database &db, PartnerKind kind) : m_db(db), m_kind(kind) {}

qint64 Partners::reservedId(PartnerKind kind)
{
    return kind == PartnerKind::Supplier ? 2 : 11;
}

QString Partners::table() const
{
    return m_kind == PartnerKind::Supplier ? QStringLiteral("ghsxx") : QStringLiteral("khxx");
}

QString Partners::nameColumn() const
{
    return m_kind == PartnerKind::Supplier ? QStringLiteral("ghsmc") : QStringLiteral("khmc");
}

QString Partners::defaultColumn() const
{
    return m_kind == PartnerKind::Supplier ? QStringLiteral("mrghs") : QStringLiteral("mrkh");
}

QString Partners::selectColumns() const
{
    // rows() reads these by position (0 id, 1 name, 2 jm, … 7 lwje, 8 default flag), so changing
    // the order means changing the indexes there.
    return QStringLiteral("id, %1, jm, lxr, lxdh, lxdz, bz, lwje, %2").arg(nameColumn(), defaultColumn());
}

QList<PartnerRow> Partners::rows(const QString &where, const QVariantList &params) const
{
    QList<PartnerRow> out;
    // The where text is pasted into the SQL, so it must be empty or a clause starting with WHERE,
    // with its values in params; empty lists every row by id.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY id").arg(selectColumns(), table(), where),
                            params);
    while (q.next()) {
        PartnerRow r;
        r.id = q.value(0).toLongLong();
        r.name = q.value(1).toString();
        r.code = q.value(2).toString();
        r.contact = q.value(3).toString();
        r.phone = q.value(4).toString();
        r.address = q.value(5).toString();
        r.remark = q.value(6).toString();
        r.balance = Money::fromVariant(q.value(7));
        r.isDefault = q.value(8).toBool();
        // Suppliers flip the sign so both kinds show debt as positive: a supplier lwje of −150
        // shows 150 payable, and a customer lwje of 150 shows 150 receivable.
        r.shownAmount = m_kind == PartnerKind::Supplier ? -r.balance : r.balance;
        out << r;
    }
    return out;
}

std::optional<PartnerRow> Partners::find(qint64 id) const
{
    const auto found = rows(QStringLiteral("WHERE id = ?"), {id});
    // With several hits the lowest id wins, since rows() orders by id.
    return found.isEmpty() ? std::nullopt : std::optional<PartnerRow>(found.first());
}

std::optional<PartnerRow> Partners::findByName(const QString &name) const
{
    // The name is trimmed before comparing, as add and modify store it trimmed.
    const auto found = rows(QStringLiteral("WHERE %1 = ?").arg(nameColumn()), {name.trimmed()});
    return found.isEmpty() ? std::nullopt : std::optional<PartnerRow>(found.first());
}

std::optional<PartnerRow> Partners::defaultPartner() const
{
    // If several rows carry the flag, the lowest id is returned; validate is what refuses a second
    // flag on saves through this class.
    const auto found = rows(QStringLiteral("WHERE %1 = ?").arg(defaultColumn()), {true});
    return found.isEmpty() ? std::nullopt : std::optional<PartnerRow>(found.first());
}

QList<PartnerRow> Partners::all() const
{
    return rows({}, {});
}

QList<PartnerRow> Partners::search(const PartnerSearch &s) const
{
    const TextSearch name = textSearch(m_db, s.name);
    // Every %2 is the same match operator, and one value is bound per occurrence in order: the
    // name pattern twice (name and jm), then contact, phone, address.
    return rows(QStringLiteral("WHERE (%1 %2 OR jm %2) AND lxr %2 AND lxdh %2 AND lxdz %2").arg(nameColumn(), name.match),
                {name.pattern, name.pattern, textSearch(m_db, s.contact).pattern, textSearch(m_db, s.phone).pattern,
                 textSearch(m_db, s.address).pattern});
}

QList<PartnerRow> Partners::pick(const QString &text) const
{
    const TextSearch s = textSearch(m_db, text);
    // The id is cast to text so typed digits can match part of it; all six placeholders take the
    // same pattern.
    return rows(QStringLiteral("WHERE CAST(id AS VARCHAR(20)) %2 OR %1 %2 OR jm %2 OR lxr %2 OR lxdh %2 OR lxdz %2")
                    .arg(nameColumn(), s.match),
                {s.pattern, s.pattern, s.pattern, s.pattern, s.pattern, s.pattern});
}

QList<PartnerRow> Partners::matching(const QString &condition, const QVariantList &params) const
{
    // The parentheses keep an OR inside the condition from escaping the WHERE; the condition is
    // pasted as SQL, so its values belong in params.
    return rows(QStringLiteral("WHERE (%1)").arg(condition), params);
}

bool Partners::hasBusiness(qint64 id) const
{
    // Opening and carried-forward payment rows are written with jbr = SystemHandler, so excluding
    // that handler keeps them from counting as business.
    const QString sql = m_kind == PartnerKind::Supplier
        ? QStringLiteral("SELECT count(*) FROM (SELECT ghs FROM jhd WHERE ghs = ? UNION ALL SELECT ghs FROM thd WHERE ghs = ? "
                         "UNION ALL SELECT ghs FROM ghsfk WHERE ghs = ? AND jbr <> ?) u")
        : QStringLiteral("SELECT count(*) FROM (SELECT kh FROM lsxsd WHERE kh = ? UNION ALL SELECT kh FROM xsthd WHERE kh = ? "
                         "UNION ALL SELECT kh FROM khfk WHERE kh = ? AND jbr <> ?) u");
    // Values follow the placeholders: the partner id three times, then the handler to exclude.
    return m_db.scalar(sql, {id, id, id, Payments::SystemHandler}).toInt() > 0;
}

Money Partners::openingAmount(qint64 id) const
{
    return Payments::openingAmount(m_db, m_kind, id);
}

PartnerAccount Partners::account(qint64 id) const
{
    const bool supplier = m_kind == PartnerKind::Supplier;
    const QString docs = supplier
        ? QStringLiteral("SELECT yfje, sfje FROM jhd WHERE ghs = ? UNION ALL SELECT yfje, sfje FROM thd WHERE ghs = ?")
        : QStringLiteral("SELECT yfje, sfje FROM lsxsd WHERE kh = ? UNION ALL SELECT yfje, sfje FROM xsthd WHERE kh = ?");
    // UNION ALL keeps equal rows that a plain UNION would merge, and COALESCE gives 0 for a
    // partner with no documents.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT COALESCE(sum(u.yfje), 0), COALESCE(sum(u.sfje), 0) FROM (%1) u").arg(docs),
                            {id, id});
    PartnerAccount a;
    if (q.next()) {
        a.due = Money::fromVariant(q.value(0));
        a.paid = Money::fromVariant(q.value(1));
    }
    // Every payment row's fkje joins paid, the opening record's too: documents due 500 and paid
    // 200 with an opening fkje of −100 give paid 100 and difference 400.
    a.paid += Money::fromVariant(m_db.scalar(QStringLiteral("SELECT COALESCE(sum(fkje), 0) FROM %1 WHERE %2 = ?")
                                                 .arg(Payments::table(m_kind), Payments::partnerColumn(m_kind)),
                                             {id}));
    return a;
}

PartnerFields Partners::fields() const
{
    const QString t = table() + u'.';
    // The name field names two columns, since modify writes a new name into both the partner table
    // and tempxsph.ywf.
    return {{texts(m_kind).noun + QStringLiteral("名称"), {t + nameColumn(), QStringLiteral("tempxsph.ywf")}},
            {QStringLiteral("联系人"), {t + QStringLiteral("lxr")}},
            {QStringLiteral("联系电话"), {t + QStringLiteral("lxdh")}},
            {QStringLiteral("联系地址"), {t + QStringLiteral("lxdz")}},
            {QStringLiteral("备注"), {t + QStringLiteral("bz")}}};
}

void Partners::validate(const PartnerCard &card, std::optional<qint64> editing) const
{
    const KindTexts t = texts(m_kind);
    // Name, contact, phone and address are checked trimmed; the remark is checked as typed, as it
    // is stored.
    const QString name = card.name.trimmed();
    if (name.isEmpty())
        throw InputError(t.noun + QStringLiteral("名称不能为空！"), InputError::Name);
    const PartnerFields f = fields();
    if (f.name.tooLong(name))
        throw InputError(f.name.tooLongMessage(), InputError::Name);
    for (const auto &[field, value] : {std::pair{f.contact, card.contact.trimmed()}, std::pair{f.phone, card.phone.trimmed()},
                                       std::pair{f.address, card.address.trimmed()}, std::pair{f.remark, card.remark}}) {
        if (field.tooLong(value))
            throw InputError(field.tooLongMessage(), InputError::None);
    }
    if (card.isDefault) {
        const auto current = defaultPartner();
        // Editing the partner that already holds the flag is allowed; any other holder refuses the
        // save.
        if (current && (!editing || current->id != *editing))
            throw InputError(QStringLiteral("默认") + t.noun + QStringLiteral("只能有一个！"), InputError::DefaultFlag);
    }
    // On an add, editing is empty and 0 is bound as the id to skip.
    const int taken = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND id <> ?").arg(table(), nameColumn()),
                                  {name, editing.value_or(0)})
                          .toInt();
    if (taken > 0)
        throw InputError(t.noun + QStringLiteral("名称不能重复！"), InputError::Name);
}

qint64 Partners::add(const PartnerCard &card, const Session &session, const QDate &today)
{
    // validate runs before the Transaction is opened, so a refusal never starts one.
    validate(card, std::nullopt);
    try {
        Transaction tx(m_db);
        // lwje starts at zero, and jm comes from the untrimmed name cut to 10 characters;
        // setOpening below recomputes the balance from the payment rows.
        const qint64 id = m_db.insert(
            QStringLiteral("INSERT INTO %1 (%2, jm, lxr, lxdh, lxdz, bz, lwje, %3) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(table(), nameColumn(), defaultColumn()),
            {card.name.trimmed(), Getpy(card.name).left(10), card.contact.trimmed(), card.phone.trimmed(),
             card.address.trimmed(), card.remark, Money(), card.isDefault});
        const Money opening = card.opening.value_or(Money());
        // An unset or zero opening writes no opening record.
        if (!opening.isZero())
            Payments::setOpening(m_db, m_kind, id, opening, session, today);
        tx.commit();
        return id;
    } catch (const DbError &e) {
        throw EngineError(QStringLiteral("保存失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
}

void Partners::modify(qint64 id, const PartnerCard &card, const Session &session, const QDate &today)
{
    validate(card, id);
    try {
        Transaction tx(m_db);
        // The old row is read inside the transaction because its name is needed for the journal
        // rename after the update.
        const auto before = find(id);
        if (!before)
            throw EngineError(QStringLiteral("保存失败！"), QStringLiteral("no partner %1").arg(id));
        const QString name = card.name.trimmed();
        m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ?, jm = ?, lxr = ?, lxdh = ?, lxdz = ?, bz = ?, %3 = ? WHERE id = ?")
                      .arg(table(), nameColumn(), defaultColumn()),
                  {name, Getpy(card.name).left(10), card.contact.trimmed(), card.phone.trimmed(),
                   card.address.trimmed(), card.remark, card.isDefault, id});
        // A set opening is applied only while hasBusiness finds nothing; otherwise it is dropped
        // without an error and the other fields still save.
        if (card.opening && !hasBusiness(id))
            Payments::setOpening(m_db, m_kind, id, *card.opening, session, today);
        if (name != before->name) {
            const QStringList kinds = texts(m_kind).journalKinds;
            // Only tempxsph rows whose bz is one of this kind's two journal kinds are renamed, so
            // a customer and a supplier with the same name keep separate journal rows.
            m_db.exec(QStringLiteral("UPDATE tempxsph SET ywf = ? WHERE ywf = ? AND bz IN (?, ?)"),
                      {name, before->name, kinds.at(0), kinds.at(1)});
        }
        tx.commit();
    } catch (const DbError &e) {
        throw EngineError(QStringLiteral("保存失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
}

void Partners::remove(qint64 id, ContractRows contracts)
{
    const KindTexts t = texts(m_kind);
    // The general partner is refused before any query runs.
    if (id == reservedId())
        throw InputError(t.reservedNoun + QStringLiteral("为系统默认，不能删除！"), InputError::None);
    const ContractBook &book = PartnerContracts::book(m_kind);
    QStringList parts;
    QVariantList params;
    // One SELECT with one placeholder per table is joined by UNION ALL; with Delete the contract
    // table is left out, as its rows are deleted with the partner.
    for (const auto &[tableName, column] : referringTables(m_kind)) {
        if (contracts == ContractRows::Delete && tableName == book.table)
            continue;
        parts << QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(column, tableName);
        params << id;
    }
    try {
        Transaction tx(m_db);
        // The count runs inside the same transaction as the deletes that follow it.
        const int uses = m_db.scalar(QStringLiteral("SELECT count(*) FROM (%1) u").arg(parts.join(QStringLiteral(" UNION ALL "))),
                                     params)
                             .toInt();
        if (uses > 0)
            throw InputError(QStringLiteral("该") + t.noun + QStringLiteral("已经发生过业务，不能删除！"), InputError::None);
        m_db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table()), {id});
        if (contracts == ContractRows::Delete)
            m_db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(book.table, book.partnerColumn), {id});
        tx.commit();
    } catch (const DbError &e) {
        throw EngineError(QStringLiteral("删除失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
}

PartnerAccount Partners::managementAccount(qint64 id) const
{
    const bool supplier = m_kind == PartnerKind::Supplier;
    const QString payments = Payments::table(m_kind);
    const QString column = Payments::partnerColumn(m_kind);
    const QString docs = supplier
        ? QStringLiteral("SELECT yfje, sfje FROM jhd WHERE ghs = ? UNION ALL SELECT yfje, sfje FROM thd WHERE ghs = ?")
        : QStringLiteral("SELECT yfje, sfje FROM lsxsd WHERE kh = ? UNION ALL SELECT yfje, sfje FROM xsthd WHERE kh = ?");
    // The opening record (fkfs is the opening method) goes to due as −fkje and every other row's
    // fkje to paid: due 500, paid 200, opening fkje −100 give due 600, paid 200, the same
    // difference 400 as account().
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT COALESCE(sum(u.yfje), 0), COALESCE(sum(u.sfje), 0) FROM (%1 "
                       "UNION ALL SELECT -fkje, 0 FROM %2 WHERE %3 = ? AND fkfs = ? "
                       "UNION ALL SELECT 0, fkje FROM %2 WHERE %3 = ? AND COALESCE(fkfs, '') <> ?) u")
            .arg(docs, payments, column),
        {id, id, id, Payments::openingMethod(m_kind), id, Payments::openingMethod(m_kind)});
    PartnerAccount a;
    if (q.next()) {
        a.due = Money::fromVariant(q.value(0));
        a.paid = Money::fromVariant(q.value(1));
    }
    return a;
}

void Partners::saveRemark(qint64 id, const QString &remark)
{
    // The remark is trimmed here, unlike add and modify, which store it as typed.
    const QString text = remark.trimmed();
    const PartnerFields f = fields();
    if (f.remark.tooLong(text))
        throw InputError(f.remark.tooLongMessage(), InputError::None);
    try {
        Transaction tx(m_db);
        QSqlQuery q = m_db.exec(QStringLiteral("UPDATE %1 SET bz = ? WHERE id = ?").arg(table()), {text, id});
        // An update matching no row means no partner has the id, so it throws before commit.
        if (q.numRowsAffected() != 1)
            throw EngineError(QStringLiteral("保存失败！"), QStringLiteral("no partner %1").arg(id));
        tx.commit();
    } catch (const DbError &e) {
        throw EngineError(QStringLiteral("保存失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
}

} // namespace lcjxc
