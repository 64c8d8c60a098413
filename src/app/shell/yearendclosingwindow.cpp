/*
 * Year-end closing dialog. A spinner picks the year, and a label shows that year's period from
 * YearEndClosing::period, using the stored today. OK passes the year, today and a question
 * callback to YearEndClosing::close. The outcome decides between staying open and accepting, while
 * an engine error reports the problem and rejects. openYearEndClosing lets only admin sessions in,
 * and it sets years from 1900 to the current year from a single date read.
 */
#include "yearendclosingwindow.h"

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "engine/session/rights.h"
#include "engine/shell/context.h"
#include "engine/shell/yearendclosing.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lcjxc {

YearEndClosingWindow::YearEndClosingWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFnjs"));
    setWindowTitle(QStringLiteral("年终结算"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *outer = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("SpinEdit1"));
    // Whole years by the arrows only.
    m_year->findChild<QLineEdit *>()->setReadOnly(true);
    form->addRow(QStringLiteral("结算年份："), m_year);
    m_period = new QLabel(this);
    m_period->setObjectName(QStringLiteral("Label5"));
    form->addRow(QStringLiteral("结算时间："), m_period);
    outer->addLayout(form);
    auto *explanation = new QLabel(QStringLiteral("年结算是将某一年所有的营业数据合并成一条\n综合数据，并删除所有营业数据。进行年结算\n"
                                                  "可以提高系统运行速度。年结算后将不能查询\n该年的营业记录，在结算前一定要备份数据库。"),
                                   this);
    explanation->setObjectName(QStringLiteral("Label2"));
    outer->addWidget(explanation);
    auto *hint = new QLabel(QStringLiteral("提示：结算时需要较长时间，请耐心等待"), this);
    hint->setObjectName(QStringLiteral("Label4"));
    hint->setStyleSheet(QStringLiteral("color: red;"));
    outer->addWidget(hint);

    const DialogButtons buttons = addDialogButtons(this, outer, QStringLiteral("确定"), QStringLiteral("退出"));
    connect(buttons.ok, &QPushButton::clicked, this, &YearEndClosingWindow::confirm);
    connect(m_year, &QSpinBox::valueChanged, this, &YearEndClosingWindow::showPeriod);
    // This first range uses m_today from the member initialiser. openYearEndClosing then calls
    // setYears again with its own date.
    setYears(1900, m_today.year(), m_today.year(), m_today);
    centreOnScreen(this);
}

void YearEndClosingWindow::setYears(int first, int last, int shown, const QDate &today)
{
    m_today = today;
    m_year->setRange(first, last);
    m_year->setValue(shown);
    // Called directly because setValue emits valueChanged only when the value changes. When shown
    // equals the current value, the period would otherwise not be redrawn, even though today may
    // be new.
    showPeriod();
}

void YearEndClosingWindow::showPeriod()
{
    m_period->setText(YearEndClosing::period(m_year->value(), m_today).text());
}

void YearEndClosingWindow::confirm()
{
    const int year = m_year->value();
    // The deferred cursor stays normal until start(), so it is not shown while the question is
    // waiting for an answer.
    BusyCursor busy{BusyCursor::Deferred()};
    // The callback lets YearEndClosing::close decide when to ask. The wait cursor starts only
    // after Yes, so it covers the closing work alone.
    const auto ask = [this, &busy] {
        const bool yes = Messages::question(this, YearEndClosing::Question);
        if (yes)
            busy.start();
        return yes;
    };
    YearEndClosing::Outcome outcome;
    try {
        outcome = YearEndClosing::close(m_context.db(), m_context.session(), year, m_today, ask);
    } catch (const EngineError &e) {
        // The cursor is released before the message box so the operator sees a normal cursor while
        // reading the error.
        busy.release();
        Messages::info(this, e.message());
        // After an engine error the dialog closes with Rejected, unlike the other outcomes.
        reject();
        return;
    }
    busy.release();
    switch (outcome) {
    // A declined question returns without accepting, so the dialog stays open with the same year
    // chosen.
    case YearEndClosing::Outcome::Declined:
        return;
    case YearEndClosing::Outcome::AlreadyClosed:
        Messages::info(this, YearEndClosing::alreadyClosed(year));
        return;
    case YearEndClosing::Outcome::Closed:
        Messages::info(this, YearEndClosing::Done);
        accept();
        return;
    }
}

void openYearEndClosing(QWidget *parent, Context &context)
{
    if (!Rights::isAdmin(context.session())) {
        Messages::info(parent, Rights::adminOnly.toString());
        return;
    }
    const QDate today = QDate::currentDate();
    YearEndClosingWindow window(context, parent);
    // The same date bounds the spinner's last year and the period text, so the two agree.
    window.setYears(1900, today.year(), today.year(), today);
    window.exec();
}

} // namespace lcjxc
