#pragma once

#include "engine/documents/documentsave.h"
#include "engine/sales/lendingsettlement.h"

#include <QDialog>

#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace lcjxc {

class ChoiceField;
class Context;
class DataGrid;
class EnterMovesFocus;
class HandlerField;
class QueryModel;

// What the return and the conversion windows of a lending line share: the
// header (number, customer and warehouse read-only, the date with its
// picker, the handler offered from sysint.ini [jhgl] and remembered under
// [lsxs], the remark), the line's labels, the customer's goods still out
// and the buttons "确定(F5)" and "退出(F6)". Each reads its line from the
// database by its id. After a save the window shows "数据保存成功！" on its
// opener and is accepted; closing otherwise asks nothing.
class LendingSettlementWindow : public QDialog
{
    Q_OBJECT
public:
    // Fills the window for the lending line `lineId` dated today. False, with
    // the reason shown, when the line cannot be read.
    bool prepare(qint64 lineId);

    const LendingLineView &line() const { return m_view; }
    QString number() const;
    QDate date() const;

    // "确定(F5)".
    virtual void save() = 0;

protected:
    LendingSettlementWindow(Context &context, const char *name, const QString &caption, const QString &title,
                            QWidget *parent);

    // The window's own fields below the line's labels, and its numbers for
    // a date.
    virtual void addLineFields(QGridLayout *grid, int row) = 0;
    virtual void renumber(const QDate &date) = 0;
    // After the common fields are filled.
    virtual void prepared() {}

    // Builds the window; the subclass's constructor calls it once.
    void build();

    void setNumber(const QString &number);
    // Runs the engine's save, given the confirmation question to ask; true
    // from it shows "数据保存成功！" and closes the window. A refused input is
    // shown with the focus on its field, a failure with the focus on
    // `onFailure`.
    void runSave(const std::function<bool(const std::function<bool()> &confirm)> &save, QWidget *onFailure);
    virtual QWidget *fieldOf(DocumentField field) const;
    static void focusAndSelect(QWidget *field);

    Context &m_context;
    LendingLineView m_view;
    EnterMovesFocus *m_enter = nullptr;
    QLineEdit *m_remark = nullptr;  // Edit1
    HandlerField *m_handler = nullptr;
    QPushButton *m_saveButton = nullptr;

private:
    QString m_title;
    QLabel *m_number = nullptr;      // Label5
    QLineEdit *m_customer = nullptr; // Edit2
    QLineEdit *m_warehouse = nullptr; // Edit3
    ChoiceField *m_date = nullptr;   // Edit4
    QLabel *m_goodsName = nullptr;   // Label11
    QLabel *m_goodsId = nullptr;     // Label19
    QLabel *m_lending = nullptr;     // Label14
    QLabel *m_lentOn = nullptr;      // Label13
    QLabel *m_outstanding = nullptr; // Label15
    QueryModel *m_stillOut = nullptr;
    DataGrid *m_stillOutGrid = nullptr;
};

} // namespace lcjxc
