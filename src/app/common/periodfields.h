#pragma once

#include "engine/documents/documentlists.h"

#include <QSpinBox>
#include <QString>
#include <QWidget>

#include <array>

class QLabel;

namespace lcjxc {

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

// A year field: 1990 to 9999.
QSpinBox *yearSpin(QWidget *parent);

// A month field: 1 to 12, its text always two characters ("03").
class MonthSpin : public QSpinBox
{
    Q_OBJECT
public:
    explicit MonthSpin(QWidget *parent = nullptr);

protected:
    QString textFromValue(int value) const override;
};

// A month as the queries take it: year + "-" + two-digit month ("2024-03").
QString monthText(int year, int month);

// The month range of a statistics page: "统计月份" year "年" month "月" "至"
// year "年" month "月", from January to the current month of this year.
class MonthRangeFields : public QWidget
{
    Q_OBJECT
public:
    // `names`: the control names of the four fields, in order.
    MonthRangeFields(const std::array<const char *, 4> &names, QWidget *parent = nullptr);

    // 0..3: start year, start month, end year, end month.
    QSpinBox *edit(int which) const { return m_edits[which]; }
    // The start (0) or end (1) month, "yyyy-MM".
    QString month(int which) const;
    // The start (0) or end (1) month as words: "2024年5月".
    QString words(int which) const;

private:
    std::array<QSpinBox *, 4> m_edits{};
};

} // namespace lcjxc
