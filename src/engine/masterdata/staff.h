#pragma once

#include "engine/db/textfields.h"
#include "engine/errors.h"

#include <QList>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// A staff member's card as the staff dialog gathers it.
struct StaffCard
{
    QString name;     // stored trimmed; pinyin code from the text as typed
    QString post;     // zw
    QString phone;    // lxdh
    QString address;  // lxdz
    QString remark;   // bz
};

struct StaffRow
{
    qint64 id = 0;
    QString name;
    QString code;     // jm
    QString post;
    QString phone;
    QString address;
    QString remark;
    int purchases = 0; // cgs
    int sales = 0;     // xss
};

struct StaffSearch
{
    QString name;     // name or pinyin code
    QString post;
    QString phone;
    QString address;
};

// The staff card's text fields and the columns they are saved to: the
// dialog's fields take no more, and a save refuses a longer value.
struct StaffFields
{
    TextField name, post, phone, address, remark;
};

// Staff members (`ygxx`). The system handler (id 4) is never listed,
// searched, changed or deleted here.
class Staff
{
public:
    static constexpr qint64 SystemHandler = 4;

    explicit Staff(Database &db) : m_db(db) {}

    static const StaffFields &fields();

    QList<StaffRow> all() const;
    QList<StaffRow> search(const StaffSearch &search) const;
    // The management window's incremental search: id, name, pinyin code,
    // post, telephone or address containing the trimmed text.
    QList<StaffRow> pick(const QString &text) const;
    std::optional<StaffRow> find(qint64 id) const;

    // Refusals (InputError): "员工姓名不能为空！", "员工姓名不能重复！", a
    // value longer than its field takes ("员工姓名不能超过200个字符！").
    // A database failure gives "保存失败！". Returns the new id.
    qint64 add(const StaffCard &card);
    // A new name is carried into the handler names of the document line
    // journal in the same transaction.
    void modify(qint64 id, const StaffCard &card);
    // Whether any document, payment, lending, split, bundle, expense,
    // contract, contact-log or diary row names the member.
    bool isInUse(qint64 id) const;
    // Refused with "该员工已经参与过业务，不能删除！" while in use.
    void remove(qint64 id);
    // Sets the card's remark alone (bz, trimmed); a remark longer than the
    // field takes is refused, and "保存失败！" when it cannot be written or
    // no member has the id.
    void saveRemark(qint64 id, const QString &remark);

private:
    void validate(const StaffCard &card, qint64 editing) const;
    QList<StaffRow> rows(const QString &where, const QVariantList &params) const;

    Database &m_db;
};

} // namespace lcjxc
