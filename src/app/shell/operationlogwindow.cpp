/*
 * Shows the operation log rows of a chosen period in a grid, filtered by a search text, and lets
 * an operator with the right delete the whole log. The opener calls showDay first, which sets both
 * pickers to one day and loads that day. search, also reached by Enter in the search field, loads
 * again with the pickers' current period and the trimmed text. Reading goes through
 * QueryModel::load with a reader closure. clearLog asks QueryModel to reload after deleting.
 * EngineError is caught in search and clearLog, but list and showDay let it pass to their caller.
 */
#include "operationlogwindow.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/rightscheck.h"
#include "app/common/windowparts.h"
#include "engine/documents/operationlog.h"
#include "engine/shell/context.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

QDateTimeEdit *periodPicker(QWidget *owner, const char *name)
{
    auto *picker = new QDateTimeEdit(owner);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setCalendarPopup(true);
    // Date and time to the second, so a period can be narrower than a day.
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return picker;
}

// A stored log time in the workstation's date form.
QString shownTime(const QVariant &stored)
{
    const QDateTime time = QDateTime::fromString(stored.toString(), OperationLog::TimeFormat);
    // A value that does not parse in OperationLog::TimeFormat is shown unchanged rather than
    // blanked.
    if (!time.isValid())
        return stored.toString();
    // The date is in the locale's short form; the time is always 24-hour with seconds.
    return QLocale().toString(time.date(), QLocale::ShortFormat) + u' '
        + time.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

OperationLogWindow::OperationLogWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFckrz"));
    setWindowTitle(QStringLiteral("查看日志"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(760, 480);

    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查看时间："), this));
    m_from = periodPicker(this, "DateTimePicker1");
    top->addWidget(m_from);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    m_to = periodPicker(this, "DateTimePicker2");
    top->addWidget(m_to);
    top->addWidget(new QLabel(QStringLiteral("日志内容\\操作员："), this));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    top->addWidget(m_search, 1);
    QToolButton *clear = addToolButton(this, top, "SpeedButton1", QStringLiteral("清空"));
    QToolButton *leave = addToolButton(this, top, "SpeedButton2", QStringLiteral("退出"));
    QToolButton *find = addToolButton(this, top, "SpeedButton3", QStringLiteral("查询"));
    outer->addLayout(top);

    m_rows = new QueryModel(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    // The first column shows the stored time through shownTime.
    m_grid->setColumns({GridColumn(QStringLiteral("sj"), QStringLiteral("日志日期"), 160)
                            .count(QStringLiteral("记录数：#"))
                            .displayedAs(shownTime),
                        GridColumn(QStringLiteral("czy"), QStringLiteral("操作员"), 90),
                        GridColumn(QStringLiteral("nr"), QStringLiteral("日志内容"), 440)});
    m_grid->setModel(m_rows);
    outer->addWidget(m_grid, 1);

    connect(clear, &QToolButton::clicked, this, &OperationLogWindow::clearLog);
    // 退出 rejects the dialog, which closes it.
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    connect(find, &QToolButton::clicked, this, &OperationLogWindow::search);
    auto *enter = new EnterMovesFocus(this);
    // Only the listed fields react to Enter. It moves from the start picker to the end picker to
    // the search field, and Enter in the search field runs the search.
    enter->setOnlyListed(true);
    enter->setNext(m_from, m_to);
    enter->setNext(m_to, m_search);
    enter->setAction(m_search, [this] { search(); });
    // Installed so that the search text is selected on focus; see eventFilter.
    m_search->installEventFilter(this);
}

void OperationLogWindow::showDay(const QDate &day)
{
    m_from->setDateTime(QDateTime(day, QTime(0, 0, 0)));
    m_to->setDateTime(QDateTime(day, QTime(23, 59, 59)));
    // Empty text lists the whole day without filtering.
    list({});
}

void OperationLogWindow::list(const QString &text)
{
    Database &db = m_context.db();
    const QDateTime from = m_from->dateTime();
    const QDateTime to = m_to->dateTime();
    // The closure holds its own copies of the period and the text. db is captured by reference, so
    // the database must outlive the model.
    m_rows->load([&db, from, to, text] { return OperationLog::read(db, from, to, text); });
}

void OperationLogWindow::search()
{
    try {
        BusyCursor busy;
        // The text is trimmed, so a search of only blanks reads the same as showDay's empty text.
        list(m_search->text().trimmed());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    // Focus returns to the search field with its text selected, whether or not the read failed,
    // ready for the next search.
    m_search->setFocus();
    m_search->selectAll();
}

void OperationLogWindow::clearLog()
{
    if (!ensureRight(this, m_context, Rights::qtcz_qcrz))
        return;
    // With no rows listed, nothing is deleted and no question is asked, even if entries exist
    // outside the period.
    if (m_rows->rowCount() == 0)
        return;
    if (!Messages::question(this, QStringLiteral("将删除所有日志，删除后不可恢复，确认删除吗？"),
                            QStringLiteral("系统信息")))
        return;
    try {
        BusyCursor busy;
        // Deletes the whole log, not just the period that is listed.
        OperationLog::clear(m_context.db());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    Messages::info(this, OperationLog::ClearDone);
    try {
        // A failed reload is reported, but the deletion has already happened.
        m_rows->reload();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

bool OperationLogWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the search field selects its text, so that typing replaces it
    // (after the click that placed the cursor).
    if (watched == m_search && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_search, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

} // namespace lcjxc
