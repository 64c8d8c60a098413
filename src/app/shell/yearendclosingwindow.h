#pragma once

#include <QDate>
#include <QDialog>

class QLabel;
class QSpinBox;

namespace lcjxc {

class Context;

// YearEndClosingWindow "年终结算": closes the year chosen in the spinner after a
// question; a year closed before is refused and the window stays open.
class YearEndClosingWindow : public QDialog
{
    Q_OBJECT
public:
    explicit YearEndClosingWindow(Context &context, QWidget *parent = nullptr);

    // The opener sets the years offered and the year shown; `today` bounds
    // the current year's period.
    void setYears(int first, int last, int shown, const QDate &today = QDate::currentDate());

    // Button1 "确定".
    void confirm();

private:
    void showPeriod();

    Context &m_context;
    QDate m_today = QDate::currentDate();
    QSpinBox *m_year = nullptr;   // SpinEdit1
    QLabel *m_period = nullptr;   // Label5
};

// Opens the closing for the operator "admin" only: years 1900 to the current
// year, the current year shown.
void openYearEndClosing(QWidget *parent, Context &context);

} // namespace lcjxc
