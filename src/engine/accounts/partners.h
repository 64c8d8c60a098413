#pragma once

#include "engine/accounts/partnerbalances.h"
#include "engine/db/money.h"
#include "engine/db/textfields.h"
#include "engine/errors.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;
struct Session;

// The card of a supplier or customer as its dialog gathers it.
struct PartnerCard
{
    QString name;      // as typed: stored trimmed, its pinyin code from the text as typed
    QString contact;   // lxr, stored trimmed
    QString phone;     // lxdh, stored trimmed
    QString address;   // lxdz, stored trimmed
    QString remark;    // bz, stored as typed
    bool isDefault = false;
    // The opening amount: for a supplier the money the shop owes it, for a
    // customer the money it owes the shop. Unset leaves it as it is.
    std::optional<Money> opening;
};

// The card's text fields and the columns they are saved to: the dialog's
// fields take no more, and a save refuses a longer value.
struct PartnerFields
{
    TextField name, contact, phone, address, remark;
};

// One partner row as the lists, pickers and dialogs show it.
struct PartnerRow
{
    qint64 id = 0;
    QString name;
    QString code;     // jm
    QString contact;
    QString phone;
    QString address;
    QString remark;
    Money balance;    // lwje as stored
    bool isDefault = false;
    // What the lists show: debt positive. Suppliers: the amount payable
    // (−lwje); customers: the amount receivable (lwje).
    Money shownAmount = {};
};

// The search dialog's four fields (each matched as a part of the column).
struct PartnerSearch
{
    QString name;     // name or pinyin code
    QString contact;
    QString phone;
    QString address;
};

// Account figures of the details card.
struct PartnerAccount
{
    Money due;   // Σ yfje of the partner's documents
    Money paid;  // Σ sfje of those documents + Σ fkje of its payment rows
    Money difference() const { return due - paid; }
};

// Suppliers (`ghsxx`) and customers (`khxx`): one class for the rules the
// twins share; the differences are the kind's texts and tables below.
class Partners
{
public:
    Partners(Database &db, PartnerKind kind);

    PartnerKind kind() const { return m_kind; }
    // The general supplier (2) or the general customer (11).
    static qint64 reservedId(PartnerKind kind);
    qint64 reservedId() const { return reservedId(m_kind); }
    QString table() const;        // ghsxx / khxx
    QString nameColumn() const;   // ghsmc / khmc
    QString defaultColumn() const; // mrghs / mrkh
    PartnerFields fields() const;

    std::optional<PartnerRow> find(qint64 id) const;
    // Exact match of the trimmed name.
    std::optional<PartnerRow> findByName(const QString &name) const;
    // The partner marked as default, if any.
    std::optional<PartnerRow> defaultPartner() const;
    QList<PartnerRow> all() const;
    QList<PartnerRow> search(const PartnerSearch &search) const;
    // The pickers' incremental search: id, name, pinyin code, contact,
    // telephone or address containing the trimmed text.
    QList<PartnerRow> pick(const QString &text) const;
    // The rows an SQL condition over the partner table's columns keeps, with
    // its bound values: for the searches other engine classes define.
    QList<PartnerRow> matching(const QString &condition, const QVariantList &params) const;

    // Documents or payment rows other than the opening and carried rows:
    // once there are any, the opening amount is fixed.
    bool hasBusiness(qint64 id) const;
    // The opening amount the dialog shows (0 when there is no opening record).
    Money openingAmount(qint64 id) const;
    PartnerAccount account(qint64 id) const;
    // The account split of the management windows: the opening record adds
    // its amount owed to the due side (−fkje) and every other payment row its
    // fkje to the paid side.
    PartnerAccount managementAccount(qint64 id) const;
    // Sets the card's remark alone (bz, trimmed); "保存失败！" when it cannot
    // be written or no partner has the id.
    void saveRemark(qint64 id, const QString &remark);

    // Adds a partner; a non-zero opening amount writes its opening record
    // and sets the balance. Returns the new id. Refusals (InputError): empty
    // name, a second default partner, a name already taken.
    qint64 add(const PartnerCard &card, const Session &session, const QDate &today);
    // Changes a partner's card; the opening amount only while it has no
    // business. A new name is carried into the document line journal rows
    // of the partner's own kind in the same transaction.
    void modify(qint64 id, const PartnerCard &card, const Session &session, const QDate &today);
    // What a delete does with the partner's contract rows: the partner list
    // refuses a partner that has any; the contract manager deletes them with
    // the partner.
    enum class ContractRows { Refuse, Delete };
    // Deletes a partner that nothing names. Refusals: the general partner,
    // a partner with business of any kind (documents, payments and its
    // opening record, contracts unless they go with it, contact log, lending).
    void remove(qint64 id, ContractRows contracts = ContractRows::Refuse);

private:
    void validate(const PartnerCard &card, std::optional<qint64> editing) const;
    QString selectColumns() const;
    QList<PartnerRow> rows(const QString &where, const QVariantList &params) const;

    Database &m_db;
    PartnerKind m_kind;
};

} // namespace lcjxc
