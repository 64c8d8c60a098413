#pragma once

#include "app/common/periodfields.h"
#include "engine/db/money.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace lcjxc {

class ChoiceField;
class DataGrid;
class Database;

// The lists of a report page whose first entry means no condition.
namespace ReportChoices {
// "所有仓库" and every warehouse name.
void fillWarehouses(ChoiceField *field, Database &db);
// "所有员工" and every staff member's name (never the system handler).
void fillStaff(ChoiceField *field, Database &db);
// The name chosen; nullopt on the first entry (no condition).
std::optional<QString> chosen(const ChoiceField *field);
} // namespace ReportChoices

// Rows whose quantity is negative (a return) drawn on RGB(211,232,207),
// others on RGB(201,208,232); the grid draws the selected row's text red.
void colorRowsBySign(DataGrid *grid, std::function<Money(int sourceRow)> quantity);

} // namespace lcjxc
