#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QDate;
class QDateTime;
class QWidget;

namespace lcjxc {

// The system's message boxes. Every window shows its information and
// questions through these, so titles and default buttons stay the same
// everywhere and tests can answer them.
namespace Messages {

// Information box, "系统信息" unless another title is given.
void info(QWidget *parent, const QString &text, const QString &title = QStringLiteral("系统信息"));
// Yes/No question, "系统提示" with No as default unless told otherwise.
bool question(QWidget *parent, const QString &text, const QString &title = QStringLiteral("系统提示"),
              bool defaultYes = false);
// Yes/No/Cancel close question "系统提示" with No as default.
QMessageBox::StandardButton closeQuestion(QWidget *parent, const QString &text);
// OK/Cancel box titled "确认".
bool confirm(QWidget *parent, const QString &text, const QString &title = QStringLiteral("确认"));
// The document save confirmation: "系统信息", Yes as default.
bool confirmSave(QWidget *parent, const QString &text);

// The empty-result box of the query and report windows, titled "系统提示":
// "没有符合条件的记录，查询条件为：" and each condition of the query on a line of
// its own ("\r" before each):
//   Messages::noRecords(this, {Messages::periodCondition("查询日期：", from, to), "仓库：" + warehouse});
void noRecords(QWidget *parent, const QStringList &conditions);
// A period as a condition line: the caption, the start, " 至 " and the end,
// the dates in the short date form.
QString periodCondition(const QString &caption, const QDate &from, const QDate &to);
// A date, and a date with its time, in the program's short form: the
// default locale's, Chinese whatever the workstation's (setUpChineseLanguage).
QString shortDate(const QDate &date);
QString shortDateTime(const QDateTime &time);

// One box as shown: what tests see and answer.
struct Shown
{
    enum Kind { Info, Question, CloseQuestion, Confirm, ConfirmSave };
    Kind kind;
    QString title;
    QString text;
    QMessageBox::StandardButton defaultButton;
};
// Tests install a handler that receives every box instead of showing it and
// returns the button pressed (ignored for information boxes). Pass an empty
// function to show real boxes again.
using Handler = std::function<QMessageBox::StandardButton(const Shown &)>;
void setHandler(Handler handler);

} // namespace Messages
} // namespace lcjxc
