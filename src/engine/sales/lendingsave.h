#pragma once

#include "engine/db/textfields.h"
#include "engine/documents/documententry.h"
#include "engine/documents/documentsave.h"

#include <QString>

namespace lcjxc {

class Database;
struct Session;

// The save of a new lending ("JH"): the checks in the system's order, the
// confirmation, then one transaction that completes the pending lines the
// window lists into lending lines of the customer (ledger `jhgl`), takes
// each line's quantity out of the warehouse's stock row, keeps the month's
// stock statistics of the warehouse (`kcjs` `sl`, `zje`) in step and writes
// the operation log. No balance, journal, sales figure or cash row is
// written; the goods totals moved when the lines were picked.
//
// The window passes a DocumentEntry: number, listed line ids, customer,
// warehouse and handler names and ids, date and remark (amounts and
// account are not used).
namespace LendingSave {

inline const QString Confirmation = QStringLiteral("单据保存后不能再修改，是否确认保存！");

// The remark, saved to every line of the document.
const TextField &remarkField();

// The checks printing shares: customer, warehouse and handler given, a
// customer of exactly the typed name (trimmed). Returns the customer's id;
// throws DocumentInputError with the sale's texts.
qint64 checkHeader(Database &db, const DocumentEntry &lending);
// Every check before the confirmation: checkHeader(), at least one line
// ("单据中没有业务发生不能保存！"), the remark's length.
qint64 check(Database &db, const DocumentEntry &lending);

// Checks, asks `questions.confirm` (only that question) and saves. The
// number is taken again inside the transaction: when lending lines of
// another document already carry the shown number, the listed lines move
// to the next free number and the document is saved under it (the result
// says which). Throws DocumentInputError for a refused input, the
// numbering's error when the day's sequence is used up, and
// EngineError("保存失败！") when the transaction failed or a listed line is
// no longer pending under the shown number; nothing is written then.
SaveResult save(Database &db, const Session &session, const DocumentEntry &lending, const SaveQuestions &questions);

} // namespace LendingSave
} // namespace lcjxc
