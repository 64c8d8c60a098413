#pragma once

#include <QDate>
#include <QDialog>

class QDateTimeEdit;
class QLineEdit;

namespace lcjxc {

class Context;
class DataGrid;
class QueryModel;

// OperationLogWindow "查看日志": the operation log of a period, newest first,
// searched by operator or text; 清空 deletes the whole log.
class OperationLogWindow : public QDialog
{
    Q_OBJECT
public:
    explicit OperationLogWindow(Context &context, QWidget *parent = nullptr);

    // Both pickers on `day`, from 00:00:00 to 23:59:59, and that day's entries
    // listed. Throws EngineError when the log cannot be read.
    void showDay(const QDate &day);
    // SpeedButton3 "查询": the pickers' period, with the search text.
    void search();
    // SpeedButton1 "清空".
    void clearLog();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Lists the period's entries holding `text`; throws EngineError.
    void list(const QString &text);

    Context &m_context;
    QDateTimeEdit *m_from = nullptr; // DateTimePicker1
    QDateTimeEdit *m_to = nullptr;   // DateTimePicker2
    QLineEdit *m_search = nullptr;   // Edit1
    DataGrid *m_grid = nullptr;      // dxDBGrid1
    QueryModel *m_rows = nullptr;
};

} // namespace lcjxc
