#pragma once

#include "engine/db/money.h"
#include "engine/documents/documentlists.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace lcjxc {

class ChoiceField;
class DataGrid;
class Database;
class DateEdit;
class EnterMovesFocus;

// The period of a report page: the caption ("查询日期："), a start date, "至"
// and an end date, starting on the first of the month to today.
class ReportPeriod : public QWidget
{
    Q_OBJECT
public:
    ReportPeriod(const QString &caption, const char *fromName, const char *toName, QWidget *parent = nullptr);

    ListPeriod period() const;
    void setPeriod(const ListPeriod &period);
    DateEdit *fromEdit() const { return m_from; }
    DateEdit *toEdit() const { return m_to; }
    // Enter in the start date moves to the end date, and from there to `next`.
    void routeEnter(EnterMovesFocus *enter, QWidget *next);
    // The line of the empty-result box: the caption and both dates in the
    // short date format.
    QString conditionLine() const;

private:
    QString m_caption;
    DateEdit *m_from = nullptr;
    DateEdit *m_to = nullptr;
};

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
