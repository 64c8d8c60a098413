#pragma once

#include "engine/db/money.h"
#include "engine/db/textfields.h"
#include "engine/documents/documentsave.h"
#include "engine/sales/lendingledger.h"

#include <QSqlQuery>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// A lending line as the return and conversion windows show it: the line with
// the names of its customer, goods and warehouse and the goods' reference
// sale price, read from the database by the line's id.
struct LendingLineView
{
    LendingLine line;
    QString customerName;  // khmc
    QString goodsName;     // spmc
    QString warehouseName; // ckmc
    Money salePrice;       // spxx.sj
};

// What the return of lent goods and the conversion of a lending into a sale
// share: the line they are opened on, the customer's goods still out, and
// the checks of their handler and remark.
namespace LendingSettlements {

inline const QString NoHandler = QStringLiteral("经办人名称不能为空！");
inline const QString Confirmation = QStringLiteral("单据保存后不能再修改，是否确认保存！");

// The lending line `lineId` with its names; nothing when there is no such
// lending line.
std::optional<LendingLineView> line(Database &db, qint64 lineId);

// "该客户的未归还商品列表：": every goods whose lending lines with the customer
// add up to more or less than 0: id, spmc, dw, ggxh, ys, js (Σ sl).
QSqlQuery goodsStillOut(Database &db, qint64 customer);

// The handler named, and a remark that fits the columns it is saved to once
// `suffix` is added. Throws DocumentInputError.
void checkHandlerAndRemark(const QString &handlerName, const QString &remark, const TextField &field,
                           const QString &suffix = {});

// Inside the save's transaction: the next HH number of `date` for the
// operator, its prefix held until the transaction ends.
QString takeReturnNumber(Database &db, const QDate &date, const QString &czyCode);

} // namespace LendingSettlements
} // namespace lcjxc
