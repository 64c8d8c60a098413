#pragma once

#include "engine/db/money.h"
#include "engine/db/textfields.h"
#include "engine/documents/documentkind.h"
#include "engine/documents/documentsave.h"
#include "engine/errors.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace lcjxc {

class Database;
struct Session;

// A loss report ("BS": bsd / bssp) or a surplus report ("BY": byd / bysp) as
// its window holds it when the operator saves. `kind` is the kind of the
// document being saved, whatever the window's type list shows meanwhile.
struct LossReport
{
    DocumentKind kind = DocumentKind::Loss; // Loss or Surplus
    QString number;         // the number shown; the lines are pending under it
    QList<qint64> lineIds;  // the pending lines the window lists
    QString warehouseName;  // as shown
    int warehouseId = 0;
    QString handlerName;    // as shown
    qint64 handlerId = 0;
    QDate date;             // the document date
    QString remark;         // bz
};

// What the confirmation list shows before the save: one row per line at the
// cost the save will price it with.
struct LossReviewRow
{
    qint64 lineId = 0;
    QString goodsName;
    Money cost;        // the stock row's cbj in the warehouse, else the goods' jj
    Quantity quantity;
};

struct LossReview
{
    DocumentKind kind = DocumentKind::Loss;
    QString warehouseName;
    QList<LossReviewRow> rows; // in the order the lines were stored
    Money total;               // Σ cost × quantity
};

// The two questions of a save; the window shows the dialogs.
struct LossReportQuestions
{
    // The confirmation list; true when the operator pressed "确定".
    std::function<bool(const LossReview &)> review;
    // "单据保存后不能再修改，是否确认保存！"; true saves.
    std::function<bool()> confirm;
};

struct LossReportResult
{
    enum Outcome {
        Saved,
        Declined, // the confirmation list or the question was declined: nothing written
    };
    Outcome outcome = Declined;
    QString number; // the number the report was saved under
    Money total;    // the document total, booked as the expense or income
};

// The save of a loss or surplus report: the checks, the confirmation list and
// question, then one transaction writing the header, moving each line's
// goods in the warehouse's stock row (cost unchanged; a missing row is
// created at the goods' purchase price), pricing the lines at that cost,
// booking the total as the expense "商品报损支出" or the income
// "商品报溢收入", logging and refreshing the month's stock statistics. The
// goods totals, moved when the lines were picked, stay.
namespace LossReportSave {

inline const QString NoWarehouse = QStringLiteral("仓库名称不能为空！");
inline const QString NoHandler = QStringLiteral("经办人不能为空！");
inline const QString NoLines = QStringLiteral("单据中没有业务发生不能保存！");
inline const QString Confirmation = QStringLiteral("单据保存后不能再修改，是否确认保存！");

// "商品报损" / "商品报溢": the kind's name, the window's title and the log's word.
QString kindName(DocumentKind kind);

// Books a report's total: a loss as the expense "商品报损支出", a surplus as
// the income "商品报溢收入", with the report's date, handler and operator.
// Joins the caller's transaction.
void book(Database &db, DocumentKind kind, const QDate &date, qint64 handlerId, const QString &operatorName,
          Money total);

// The typed remark and the columns it is saved to.
struct Fields
{
    TextField remark;
};
const Fields &fields(DocumentKind kind);

// The checks of printing: warehouse, then handler. Throws DocumentInputError
// (DocumentField::Warehouse, Handler).
void checkHeader(const LossReport &report);
// Every check before the questions: checkHeader(), at least one line listed
// (DocumentField::Kind), the remark's length (DocumentField::Remark). Throws
// DocumentInputError.
void check(const LossReport &report);

// The confirmation list's rows for the listed lines still pending under the
// report's number.
LossReview review(Database &db, const Session &session, const LossReport &report);

// Checks, asks and saves. Throws DocumentInputError for a refused input,
// MoneyOverflow when an amount does not fit, and EngineError("保存失败！")
// when the transaction failed, also when a listed line is no longer pending
// under the shown number; nothing of it remains then and the lines stay
// pending.
LossReportResult save(Database &db, const Session &session, const LossReport &report,
                      const LossReportQuestions &questions);

// The transaction alone, for a report already checked and confirmed. The
// number is taken again inside the transaction (DocumentSave::takeNumber):
// when another document holds the shown number meanwhile the listed lines
// move to the next free one. Returns the number saved under and the total.
LossReportResult write(Database &db, const Session &session, const LossReport &report);

} // namespace LossReportSave
} // namespace lcjxc
