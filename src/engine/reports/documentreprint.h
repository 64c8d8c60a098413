#pragma once

#include "engine/db/money.h"
#include "engine/documents/numbering.h"
#include "engine/report/report.h"

#include <QMap>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;
class ProgramFolder;

// Values of a saved document that a caller's list row already shows. Each
// one given is printed instead of the value read by number; amounts are as
// the header stores them (a return's negative), and each kind turns them
// into what its template prints.
struct ReprintForm
{
    std::optional<QString> dateText;      // kdrq
    std::optional<QString> remark;        // bz
    std::optional<Money> payable;         // yfje as stored
    std::optional<Money> paid;            // sfje as stored
    std::optional<QString> operatorName;  // czy
    std::optional<QString> partnerName;   // the partner whose card prints
    std::optional<QString> warehouseName; // ck
    std::optional<QString> handlerName;   // jbr
    std::optional<QString> destinationName; // ck2: a transfer's destination warehouse
    // Another template than the kind's own (empty: the kind's own).
    QString templateName;
    // Further variables, set last (they replace one of the same name).
    QMap<QString, QString> variables;
};

// The header of a saved document as a re-print reads it: the stored values,
// names already looked up (empty when the partner, warehouse or staff member
// is gone).
struct ReprintHeader
{
    QString number;
    QString dateText;
    QString remark;
    Money payable;
    Money paid;
    Money discount;
    QString operatorName;
    QString partnerName;
    QString warehouseName;
    QString handlerName;
};

// A saved document printed again from its number, whatever window lists it:
// the header, the partner's card, the own company and the lines are read by
// number, and the kind of the number (its two letters) chooses the template
// and what the kind adds. Every kind passes id, ck, kdrq, bz, yfje, sfje,
// jbr, czy, ghsmc, lxr, lxdh, lxdz (the partner's card), dwmc, dwdh, dwdz
// (the own company) and the dataset "rows" of the saved lines.
//
//   "CJ" (rmcgjh): yfje and sfje in capital money words; sm the remark line
//        "此单优惠金额:<n>元" when the payable is below the sum of the lines,
//        "此单欠款金额:<n>元" when it equals the sum and exceeds the amount
//        paid, else empty.
//   "CT" (rmcgth): yfje and sfje "0.00", positive (the amount due back and
//        the refund), as the return window's own print passes them.
//   "XS" (rmlsxs), "XT" (rmxsth): as "CJ" and "CT", with the customer's card.
//   "PF" (rmpfxs): a wholesale document of an older database, with the
//        customer's card and lines as "XS"; yfje and sfje "0.00" as stored,
//        sm empty.
//   "GF" (rmghsfk), "KF" (rmkhfk): the voucher's amount actually paid (fkje +
//        je, read by number) in capital money words (dxje) and "0.00"
//        (xxje), its method fkfs, its date rq and the own company's short
//        name dwjc; no lines.
//   "DB" (rmkcdb): a transfer prints as its window's own print does
//        (TransferPrint::fill): ck1 the source warehouse (the form's
//        warehouseName), ck2 the destination (destinationName), id, rq (the
//        date), bz, jbr, czy, dwmc and its saved lines; no partner.
//   "BS" (rmspbs), "BY" (rmspby): as the entry tab's own print
//        (LossPrint::fill): dcck, id, rq, bz (the header's remark), jbr,
//        czy, dwmc and the saved lines with the line's remark as bsbz /
//        bybz. Older surplus numbers ("BY" + yyyymmdd + four digits) too.
//   "CF" (rmcf), "KB" (rmkb): as the entry tab's own print
//        (SplitBundlePrint::fill): id, ck, kdrq, bz, jbr, czy, the header's
//        cost dj, quantity sl and their product zje, the main goods' spmc,
//        ggxh, dw, ys from the goods table, and the saved lines.
//
// A kind is added in documentreprint.cpp: one row of its table with the
// kind, its template, the statement reading the header's fixed columns by
// number, the partner card, the lines, and an optional step that sets what
// the kind prints differently; a kind without a partner that has a printout
// builder of its own gives that builder instead.
namespace DocumentReprint {

// Whether a number's kind can be printed again.
bool supports(const QString &number);
std::optional<NumberKind> kindOf(const QString &number);

// The header of a saved document; nullopt when no document has the number
// or its kind cannot be printed again.
std::optional<ReprintHeader> header(Database &db, const QString &number);

// The report of a saved document. Throws EngineError "找不到单据<number>！"
// when no document of a printable kind has the number.
report::Report build(Database &db, const ProgramFolder &folder, const QString &number, const ReprintForm &form = {});

// A payment voucher (GF / KF) as its window shows it before it is saved,
// printed with the variables a saved one prints: `header` gives number,
// date, remark, the amount as `paid`, operator, partner and handler. Throws
// EngineError for a number that is not a voucher's.
report::Report buildVoucher(Database &db, const ProgramFolder &folder, const ReprintHeader &header,
                            const QString &method);

} // namespace DocumentReprint
} // namespace lcjxc
