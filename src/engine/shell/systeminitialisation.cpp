/*
 * Carries out the two reset modes behind a confirmation. run asks the caller's callback, hands
 * Transaction the names of the tables the chosen mode writes, and applies clearBusinessData or
 * clearAllData inside that one transaction. Any EngineError is turned into one that carries
 * Failed. Both modes empty BusinessTables; the all-data mode also empties BasicTables and cuts the
 * kept tables down to their reserved rows.
 */
#include "systeminitialisation.h"

#include "engine/accounts/cashjournal.h"
#include "engine/accounts/partners.h"
#include "engine/db/database.h"
#include "engine/db/transaction.h"
#include "engine/masterdata/staff.h"

#include <QStringList>

namespace lcjxc::SystemInitialisation {

namespace {

// The list is split on single spaces, so the literal lists must separate names with exactly one
// space.
QStringList names(const char *list) { return QString::fromLatin1(list).split(u' '); }

// Emptied by both modes: documents, stock, journals, payments, contact logs,
// closed years, and the staged item rows.
const QStringList BusinessTables = names("jhd jhsp thd thsp lsxsd lsxssp xsthd xsthsp kcdbd dbsp bsd bssp byd bysp "
                                         "cfd cfsp kbd kbsp ghsfk khfk kc kcpd ckjth kcjs tempyyfx tempxsph tempspbd ghssp ghsspxz "
                                         "xjyh zcmx yyfy ghslx khlx ywyrz nj hz tempspxf");

// Emptied by the all-data mode besides: the basic data whose rows the
// business data named, the log, lending and wholesale rows, and the goods
// staging.
const QStringList BasicTables = names("spxx lb ckxx dw ys fkfs htgl khhtgl rz jhgl pfxsd pfxssp tempsp");

// Rows changed rather than emptied.
const QStringList KeptBusinessTables = names("gdzc yhzh ghsxx khxx spxx jhgl");
const QStringList KeptBasicTables = names("ygxx czy qx fylx gsxx bf");

// Each DELETE has no WHERE and empties the whole table.
void emptyTables(Database &db, const QStringList &tables)
{
    for (const QString &table : tables)
        db.exec(QStringLiteral("DELETE FROM ") + table);
}

void clearBusinessData(Database &db)
{
    emptyTables(db, BusinessTables);
    // Balances are zeroed rather than their rows deleted, so fixed assets, bank accounts, partners
    // and goods stay in place.
    db.exec(QStringLiteral("UPDATE gdzc SET qcje = 0, ljje = 0"));
    db.exec(QStringLiteral("UPDATE yhzh SET zje = 0"));
    db.exec(QStringLiteral("UPDATE ghsxx SET lwje = 0"));
    db.exec(QStringLiteral("UPDATE khxx SET lwje = 0"));
    db.exec(QStringLiteral("UPDATE spxx SET kc = 0, scjj = 0"));
    // Pending lending lines would move the cleared goods totals again; lent,
    // returned and converted lines stay.
    db.exec(QStringLiteral("DELETE FROM jhgl WHERE COALESCE(jh, '') = ''"));
}

void clearAllData(Database &db)
{
    emptyTables(db, BusinessTables);
    emptyTables(db, BasicTables);
    db.exec(QStringLiteral("UPDATE gdzc SET qcje = 0, ljje = 0"));
    // Of the bank accounts, only the row named CashJournal::CashAccount is kept.
    db.exec(QStringLiteral("DELETE FROM yhzh WHERE kmmc <> ?"), {CashJournal::CashAccount});
    // The remaining cash account gets a zero balance and an empty `bz`.
    db.exec(QStringLiteral("UPDATE yhzh SET zje = 0, bz = ?"), {QString()});
    db.exec(QStringLiteral("UPDATE ghsxx SET lwje = 0"));
    // Only the reserved supplier row survives; the customer and staff deletes below follow the
    // same pattern.
    db.exec(QStringLiteral("DELETE FROM ghsxx WHERE id <> ?"), {Partners::reservedId(PartnerKind::Supplier)});
    db.exec(QStringLiteral("UPDATE khxx SET lwje = 0"));
    db.exec(QStringLiteral("DELETE FROM khxx WHERE id <> ?"), {Partners::reservedId(PartnerKind::Customer)});
    db.exec(QStringLiteral("DELETE FROM ygxx WHERE id <> ?"), {Staff::SystemHandler});
    // Operator id "01" is the only operator kept, together with its `qx` rows, and every `mm` is
    // then set empty.
    const QString admin = QStringLiteral("01");
    db.exec(QStringLiteral("DELETE FROM czy WHERE id <> ?"), {admin});
    db.exec(QStringLiteral("UPDATE czy SET mm = ?"), {QString()});
    db.exec(QStringLiteral("DELETE FROM qx WHERE czyid <> ?"), {admin});
    // Exactly two expense types survive, matched by both name and direction: "商品报损支出" with fyfx 0
    // and "商品报溢收入" with fyfx 1; a row with the same name but the other fyfx is deleted.
    db.exec(QStringLiteral("DELETE FROM fylx WHERE NOT ((lxmc = ? AND fyfx = 0) OR (lxmc = ? AND fyfx = 1))"),
            {QStringLiteral("商品报损支出"), QStringLiteral("商品报溢收入")});
    // The `gsxx` row is kept but its four fields are emptied.
    db.exec(QStringLiteral("UPDATE gsxx SET gsmc = ?, gsjc = ?, lxdh = ?, lxdz = ?"),
            {QString(), QString(), QString(), QString()});
    // The backup row is kept with zdbf false, sj 0 and lj empty.
    db.exec(QStringLiteral("UPDATE bf SET zdbf = ?, sj = 0, lj = ?"), {false, QString()});
}

} // namespace

QString question(Mode mode)
{
    return mode == Mode::BusinessData ? QStringLiteral("是否要删除所有营业数据?") : QStringLiteral("是否要删除所有数据?");
}

bool run(Database &db, Mode mode, const std::function<bool(const QString &question)> &confirm)
{
    // A No answer returns before any transaction starts, so the database is untouched.
    if (!confirm(question(mode)))
        return false;
    try {
        // The business mode names the emptied tables plus those it only updates or trims (`gdzc`,
        // `yhzh`, `ghsxx`, `khxx`, `spxx`, `jhgl`).
        QStringList written = BusinessTables + KeptBusinessTables;
        // The all-data mode also empties BasicTables and trims KeptBasicTables, so those are added
        // too; `spxx` and `jhgl` then appear twice in the list.
        if (mode == Mode::AllData)
            written << BasicTables << KeptBasicTables;
        Transaction tx(db, written);
        if (mode == Mode::BusinessData)
            clearBusinessData(db);
        else
            clearAllData(db);
        tx.commit();
    } catch (const EngineError &e) {
        throw EngineError(Failed, e.message());
    }
    return true;
}

} // namespace lcjxc::SystemInitialisation
