/*
 * Builds the period inputs that report and statistics pages place above their results.
 * ReportPeriod lays out a caption label, two DateEdit fields and a separator label, starts them on
 * the month-to-date range of today, and reads them back as a ListPeriod or as the condition line
 * that Messages formats. MonthRangeFields puts four spin boxes in one row, alternating year fields
 * from yearSpin and MonthSpin month fields, and turns a year and month pair into monthText's
 * "yyyy-MM" or into words. The names passed to either constructor become the fields' object names.
 */
#include "periodfields.h"

#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "engine/reports/reportconditions.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace lcjxc {

ReportPeriod::ReportPeriod(const QString &caption, const char *fromName, const char *toName, QWidget *parent)
    : QWidget(parent), m_caption(caption)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(caption, this));
    m_from = new DateEdit(this);
    m_from->setObjectName(QString::fromLatin1(fromName));
    m_to = new DateEdit(this);
    m_to->setObjectName(QString::fromLatin1(toName));
    row->addWidget(m_from);
    row->addWidget(new QLabel(QStringLiteral("至"), this));
    row->addWidget(m_to);
    // The range comes from ReportConditions::monthToDate of the current date; a caller that wants
    // another range calls setPeriod after construction.
    setPeriod(ReportConditions::monthToDate(QDate::currentDate()));
}

ListPeriod ReportPeriod::period() const { return {m_from->date(), m_to->date()}; }

void ReportPeriod::setPeriod(const ListPeriod &period)
{
    m_from->setDate(period.from);
    m_to->setDate(period.to);
}

void ReportPeriod::routeEnter(EnterMovesFocus *enter, QWidget *next)
{
    // The start-to-end step is always set; with a null `next`, this call gives the end date no
    // next widget.
    enter->setNext(m_from, m_to);
    if (next)
        enter->setNext(m_to, next);
}

QString ReportPeriod::conditionLine() const
{
    return Messages::periodCondition(m_caption, m_from->date(), m_to->date());
}

QSpinBox *yearSpin(QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setRange(1990, 9999);
    return spin;
}

MonthSpin::MonthSpin(QWidget *parent) : QSpinBox(parent)
{
    setRange(1, 12);
    // A digit typed alone shows with its leading zero at once.
    connect(this, &QSpinBox::textChanged, this, [this](const QString &text) {
        if (text.size() == 1)
            lineEdit()->setText(u'0' + text);
    });
}

// Pads the value to two digits with '0' (3 gives "03", 12 gives "12"), so values set by code or by
// the arrows show two digits as well as typed ones.
QString MonthSpin::textFromValue(int value) const { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

QString monthText(int year, int month)
{
    // Only the month is padded: year 2024 and month 3 give "2024-03".
    return QStringLiteral("%1-%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
}

MonthRangeFields::MonthRangeFields(const std::array<const char *, 4> &names, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("统计月份"), this));
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 4; ++i) {
        if (i == 2)
            row->addWidget(new QLabel(QStringLiteral("至"), this));
        // Odd indices are month spins and even ones year spins; the label added before index 2
        // puts the start pair (0, 1) and the end pair (2, 3) on either side of it.
        m_edits[i] = i % 2 ? static_cast<QSpinBox *>(new MonthSpin(this)) : yearSpin(this);
        m_edits[i]->setObjectName(QString::fromLatin1(names[i]));
        // Both years start on this year, the start month on 1 and the end month on today's month,
        // so in May the range reads January to May.
        m_edits[i]->setValue(i % 2 ? (i == 1 ? 1 : today.month()) : today.year());
        row->addWidget(m_edits[i]);
        row->addWidget(new QLabel(i % 2 ? QStringLiteral("月") : QStringLiteral("年"), this));
    }
}

QString MonthRangeFields::month(int which) const
{
    // `which` must be 0 or 1: 0 reads edits 0 and 1, and 1 reads edits 2 and 3.
    return monthText(m_edits[which * 2]->value(), m_edits[which * 2 + 1]->value());
}

QString MonthRangeFields::words(int which) const
{
    // Unlike month(), the month number here is not padded, so 5 gives "5月".
    return QStringLiteral("%1年%2月").arg(m_edits[which * 2]->value()).arg(m_edits[which * 2 + 1]->value());
}

} // namespace lcjxc
