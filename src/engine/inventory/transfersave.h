#pragma once

#include "engine/db/textfields.h"
#include "engine/errors.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace lcjxc {

class Database;
struct Session;

// A transfer between warehouses ("DB") as its window holds it when the
// operator saves: the header fields as shown and the pending lines (dbsp.id)
// the window lists.
struct Transfer
{
    QString number;         // the number shown; the lines are pending under it
    QList<qint64> lineIds;  // the pending lines the window lists
    QString sourceName;     // as shown
    int sourceId = 0;       // dcck
    QString destinationName;
    int destinationId = 0;  // drck
    QString handlerName;
    qint64 handlerId = 0;   // jbr
    QDate date;             // dbrq
    QString remark;         // bz
};

// The field a refused transfer points the window at.
enum class TransferField { Source, Destination, Handler };

// A transfer refused before anything was written: the system's message and
// the field to correct.
class TransferInputError : public EngineError
{
public:
    TransferInputError(QString message, TransferField field) : EngineError(std::move(message)), m_field(field) {}
    TransferField field() const { return m_field; }

private:
    TransferField m_field;
};

struct TransferSaveResult
{
    bool saved = false; // false: the confirmation was answered No, nothing written
    QString number;     // the number the transfer was saved under
};

// The save of a transfer: the checks in the system's order, the
// confirmation, then one transaction writing the header, moving every line's
// goods from the source's stock row to the destination's with their value,
// logging the save and bringing both warehouses' monthly stock figures up to
// date. The goods totals and the statistics journals stay as they are: the
// goods stay in the shop.
namespace TransferSave {

inline const QString NoSource = QStringLiteral("调用仓库名称不能为空！");
inline const QString NoDestination = QStringLiteral("调入仓库名称不能为空！");
inline const QString NoHandler = QStringLiteral("经办人不能为空！");
inline const QString SameWarehouse = QStringLiteral("调出调入仓库不能相同！");
inline const QString NoLines = QStringLiteral("单据中没有业务发生不能保存！");
inline const QString Confirmation = QStringLiteral("单据保存后不能再修改，是否确认保存！");
// The printout's own text for an empty source warehouse (the preview says
// NoSource).
inline const QString NoSourceToPrint = QStringLiteral("调出仓库名称不能为空！");

// The typed remark and the column it is saved to.
const TextField &remarkField();

// The header checks shared with printing: source, destination, handler,
// the two warehouses differ. `printing` gives the printout's text for an
// empty source. Throws TransferInputError.
void checkHeader(const Transfer &transfer, bool printing = false);
// Every check before the confirmation: checkHeader(), at least one line, the
// remark's length.
void check(const Transfer &transfer);

// Checks, asks `confirm` (the confirmation question; true saves; none
// saves at once) and saves. Throws TransferInputError for a refused input,
// LinesTakenError when a listed line is no longer pending under the shown
// number, NumberingError when the day's sequence is used up, and
// EngineError("保存失败！") when the transaction failed; nothing of it
// remains then.
TransferSaveResult save(Database &db, const Session &session, const Transfer &transfer,
                        const std::function<bool()> &confirm);

// The transaction alone, for a checked transfer. The number is taken again
// inside the transaction from the document date (DocumentSave::takeNumber):
// when another window of the operator saved under the shown number first,
// the listed lines move to the next one. Goods and stock rows are locked in
// ascending goods id; a transaction the database broke off for a deadlock
// or a conflict runs again, up to three times. Returns the number saved
// under.
//
// Per line, in the order listed: the source row loses the quantity at its
// own cost, which it keeps, and the destination row takes the goods in at
// that cost (StockRows::takeIn): averaged with the stock it holds, or that
// cost itself when it holds nothing or owes goods. The goods' value over
// their warehouses stays what it was while the receiving row does not owe
// goods; a row owing goods takes the source's cost, as a receipt into it
// takes the receipt's price. A missing source row is created with the
// destination's cost, or at the goods' purchase price `spxx.jj` when
// neither warehouse has a row; a missing destination row takes the source's
// cost. A line of negative quantity moves the goods back the same way, from
// the destination to the source.
QString write(Database &db, const Session &session, const Transfer &transfer);

} // namespace TransferSave
} // namespace lcjxc
