#pragma once

#include "engine/session/rights.h"
#include "engine/session/session.h"

#include <QList>
#include <QString>

#include <array>

namespace lcjxc {

// Every rights position of the six `qx` strings, as the operator editor shows
// them in its check-box tree and as the guarded windows check them.
namespace RightsTable {

// One module: a `qx` column, its node in the editor's tree and how many
// functions (characters) its string holds.
struct Module
{
    Rights::Column column;
    int number;        // 1 to 6, the module order
    QString label;     // "采购管理" …
    int functionCount; // 5, 6, 4, 10, 6, 10
};

// One function of a module: a position of its string.
struct Function
{
    Rights::Column column;
    int position;
    QString label;          // the tree label, "采购进货" …
    QString identifier;     // "cggl_cgjh" …
    QString guards;         // the windows and entries it guards
    QList<Rights::Guard> refusals; // the guarded entries with their refusal texts
};

// The six modules in module order.
const QList<Module> &modules();
const Module &module(Rights::Column column);
// The functions of one module in position order.
QList<Function> functions(Rights::Column column);
// Every function of every module.
const QList<Function> &allFunctions();

// The string of one module, taken from or put into the six strings.
QString &stringOf(RightsStrings &strings, Rights::Column column);
const QString &stringOf(const RightsStrings &strings, Rights::Column column);

// What the editor's tree shows: one check per function of each module.
using ModuleChecks = QList<bool>;
struct Checks
{
    std::array<ModuleChecks, 6> modules; // module order
    std::array<bool, 6> moduleNode{};    // the module nodes' own check boxes
};

// The tree for the stored strings: function i is checked exactly when
// character i is "1"; functions beyond the string stay unchecked. A module
// node is checked when its string holds no "0" and at least one "1".
Checks checksFrom(const RightsStrings &strings);
// The strings the editor stores: one "1" or "0" per function of each module,
// exactly as many characters as the module has functions.
RightsStrings stringsFrom(const Checks &checks);
// An operator with every right, as the built-in operator has.
RightsStrings allAllowed();

} // namespace RightsTable
} // namespace lcjxc
