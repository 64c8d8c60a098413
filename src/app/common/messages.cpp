/*
 * Every box goes through show(), which hands it to the installed handler when there is one and
 * otherwise runs a modal QMessageBox; info, the questions and the confirmations differ only in
 * kind, title, buttons and default. noRecords and periodCondition build texts for info from the
 * short date form of the default locale.
 */
#include "messages.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace lcjxc::Messages {

namespace {

Handler &handler()
{
    // Empty until setHandler installs one, so real boxes show by default; the one handler serves
    // every box.
    static Handler h;
    return h;
}

QMessageBox::StandardButton show(QWidget *parent, Shown shown, QMessageBox::Icon icon,
                                 QMessageBox::StandardButtons buttons)
{
    // A test handler answers in place of the box; no dialog is created.
    if (handler())
        return handler()(shown);
    QMessageBox box(icon, shown.title, shown.text, buttons, parent);
    if (shown.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(shown.defaultButton);
    // Escape picks Cancel when offered, else No, else OK for an OK-only box; with Yes alone
    // nothing is set.
    if (buttons & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons & QMessageBox::No)
        box.setEscapeButton(QMessageBox::No);
    else if (buttons == QMessageBox::Ok)
        box.setEscapeButton(QMessageBox::Ok);
    // exec() returns the pressed button as an int.
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

void setHandler(Handler h) { handler() = std::move(h); }

void info(QWidget *parent, const QString &text, const QString &title)
{
    show(parent, {Shown::Info, title, text, QMessageBox::Ok}, QMessageBox::Information, QMessageBox::Ok);
}

void noRecords(QWidget *parent, const QStringList &conditions)
{
    QString text = QStringLiteral("没有符合条件的记录，查询条件为：");
    // Each condition is preceded by "\r", so the first sits on its own line under the fixed text.
    for (const QString &line : conditions)
        text += u'\r' + line;
    info(parent, text, QStringLiteral("系统提示"));
}

QString shortDate(const QDate &date) { return QLocale().toString(date, QLocale::ShortFormat); }

QString shortDateTime(const QDateTime &time) { return QLocale().toString(time, QLocale::ShortFormat); }

QString periodCondition(const QString &caption, const QDate &from, const QDate &to)
{
    return caption + shortDate(from) + QStringLiteral(" 至 ") + shortDate(to);
}

bool question(QWidget *parent, const QString &text, const QString &title, bool defaultYes)
{
    // The default button is passed both to the handler and to the box.
    const auto def = defaultYes ? QMessageBox::Yes : QMessageBox::No;
    return show(parent, {Shown::Question, title, text, def}, QMessageBox::Question,
                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QMessageBox::StandardButton closeQuestion(QWidget *parent, const QString &text)
{
    return show(parent, {Shown::CloseQuestion, QStringLiteral("系统提示"), text, QMessageBox::No},
                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

bool confirm(QWidget *parent, const QString &text, const QString &title)
{
    return show(parent, {Shown::Confirm, title, text, QMessageBox::Ok}, QMessageBox::Question,
                QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool confirmSave(QWidget *parent, const QString &text)
{
    return show(parent, {Shown::ConfirmSave, QStringLiteral("系统信息"), text, QMessageBox::Yes},
                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

} // namespace lcjxc::Messages
