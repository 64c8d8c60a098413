#pragma once

#include "engine/db/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace lcjxc {

struct LineWithGoods;

class Database;

// One lending line ("j") of the ledger `jhgl`.
struct LendingLine
{
    qint64 id = 0;
    qint64 customer = 0;  // khid
    QString date;         // rq, "yyyy-MM-dd"
    QString number;       // jhid, the JH number
    QString goodsId;      // spid
    Quantity outstanding; // sl: the quantity still out
    int warehouse = 0;    // ckid
    int handler = 0;      // jbr
    QString operatorName; // czy
    QString remark;       // bz
};

// What a lending save writes on each line of its document.
struct LendingParty
{
    qint64 customer = 0; // khid
    int warehouse = 0;   // ckid: the goods leave this warehouse
    int handler = 0;     // jbr
    QString remark;      // bz
};

// A return or conversion of one lending line: the row it writes under its
// HH number.
struct LendingSettlement
{
    qint64 lineId = 0;    // the lending line settled
    QString number;       // the HH number (DocumentNumbering, NumberKind::HH)
    QDate date;           // rq
    int handler = 0;      // jbr
    QString remark;       // bz as typed
    QString operatorName; // czy
};

// The lending ledger `jhgl`: one table without a header for the lines of
// every lending document (rows sharing a JH number, `jh` "j"), one row per
// return or conversion (its own HH number, `jh` "h", minus the quantity) and
// the pending lines of documents being entered (empty `jh`, handled by
// ItemStaging and PendingLines as DocumentKind::Lending). The quantity still
// out of a line is its `sl`, lowered in the transaction that writes each
// return or conversion row; a line at 0 is settled and stays as history.
//
// The operations below are the stock effects of the lending steps (those of
// a conversion go with its sale). Each
// joins the caller's transaction (the save of its window) and throws
// EngineError with the system's text, or DbError when a statement fails
// (a second row under an HH number among them); the caller's transaction
// then writes nothing. Quantities written relative to a stored one are
// rounded to four decimals, so a fully returned line is exactly 0.
class LendingLedger
{
public:
    explicit LendingLedger(Database &db);

    std::optional<LendingLine> line(qint64 id) const;
    // Σ sl of the customer's lending lines of one goods.
    Quantity stillOut(qint64 customer, const QString &goodsId) const;

    // The lending of `date` saved: the listed pending lines of `number` made
    // by `operatorName` become lending lines of the party; each line's
    // quantity leaves the party's warehouse (a goods without a stock row
    // there gets one at −q with cost 0), and the warehouse's stock
    // statistics of the month of `date` follow (MonthlyStock). The goods
    // totals moved at picking. Refused with "保存失败！" when a listed line
    // is no longer pending (saved or deleted by another window). Returns the
    // lines saved.
    QList<LendingLine> completeLending(const QString &number, const QDate &date, const QList<qint64> &lineIds,
                                       const LendingParty &party, const QString &operatorName);
    // The same for lines the save has already taken and locked
    // (DocumentSave::takeNumber), in their order.
    void completeLending(const QString &number, const QDate &date, const QList<LineWithGoods> &locked,
                         const LendingParty &party);

    // The customer gives `quantity` of a line back: the goods return to the
    // line's warehouse (a missing stock row is made with q and cost 0) and
    // to the goods total, the warehouse's stock statistics of the month of
    // the settlement's date follow, a return row is written and the line
    // lowered.
    // Refusals: a quantity that is not positive "数量不能为0！", larger than
    // the line's quantity still out "还货数量不能大于借货数量！", a line that is
    // not a lending line "保存失败！". Returns the line afterwards.
    LendingLine recordReturn(const LendingSettlement &settlement, Quantity quantity);

    // The line's whole quantity still out, `quantity` as the converting
    // window showed it, is sold at `price`: the conversion row carries the
    // price and the remark followed by "还货：借货转销售", and the line drops
    // to 0. The stock rows move with the sale the conversion writes
    // (SalePosting, goods that left before the sale). Refused with
    // "保存失败！" for a line that is not a lending line or no longer holds
    // exactly `quantity` (settled or lowered on another workstation).
    // Returns the line as it was before.
    LendingLine recordConversion(const LendingSettlement &settlement, Money price, Quantity quantity);

    // The conversion of a lending line taken back, when the sale it wrote
    // (`sale`: its customer, warehouse, date, the line's goods, quantity and
    // price) is deleted: the settled lending line (`jh` "j", `jhid` the
    // lending number, same goods, customer and warehouse, `sl` 0) is locked
    // and gets `quantity` back, and the conversion row (`jh` "h", same
    // goods, customer and warehouse, `rq` the sale's date, `sl` −q, `dj` the
    // price, remark ending conversionRemark()) goes; the smallest id where
    // several match. The stock rows move with the sale's deletion. Refused
    // with ConvertedSaleKept, nothing changed, when the line or the row is
    // gone.
    struct ConvertedSale
    {
        QString lendingNumber;
        qint64 customer = 0;
        int warehouse = 0;
        QString date; // xsrq
        QString goodsId;
        Quantity quantity;
        Money price;
    };
    void undoConversion(const ConvertedSale &sale);
    static inline const QString ConvertedSaleKept = QStringLiteral("该销售单由借货转换而来，不能删除！");

    // The suffix of a conversion row's remark.
    static QString conversionRemark() { return QStringLiteral("还货：借货转销售"); }
    // A LIKE pattern as SQL text that the remark of a conversion row meets
    // (a constant of ours, written into statements as it stands).
    static QString conversionRemarkPattern() { return QStringLiteral("'%") + conversionRemark() + QLatin1Char('\''); }

    // SQL for the quantity that the lending line `line` (an alias of `jhgl`
    // on a row with `jh` "j") took out of its warehouse. The ledger keeps
    // what is still out; what the line took is that and what its returns
    // and conversions settled. A settlement row names no line: a
    // conversion's sale names its lending (lsxsd.bid), and a return counts
    // with the customer's first line of the goods in that warehouse lent on
    // or before its day, else the first one. The totals over a customer's
    // lines of one goods and warehouse are always exact.
    static QString takenSql(const QString &line);

private:
    // The lending line, locked until the transaction ends.
    LendingLine lockLine(qint64 id) const;
    void insertSettlement(const LendingSettlement &settlement, const LendingLine &line, Quantity quantity,
                          Money price, const QString &remark);
    void lower(const LendingLine &line, Quantity quantity);

    Database &m_db;
};

} // namespace lcjxc
