#pragma once

#include "app/documents/documentlists.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lcjxc {

class Context;
class DateEdit;

// DocumentFilterDialog "查找": the advanced query of a document query
// window and of a return window's history page: a partner text (Edit2;
// Button1 picks a supplier or a customer, its "新增(F8)" off), the period
// (DateTimePicker1, DateTimePicker2), a warehouse (ComboBox1, "所有仓库"
// first) and an operator (ComboBox2, "所有操作员" first); the hidden kind box
// ComboBox3. "确定(F5)" (Button2, also Enter in the operator choice) hands
// the conditions to the opener, which fills its lists while the dialog is
// still open, and closes; "退出(F4)" (Button3) closes without a query. The
// first warehouse and operator entries put no condition; a chosen one is
// compared exactly. Which partner columns the text matches is the opener's
// engine function's.
class DocumentFilterDialog : public QDialog
{
    Q_OBJECT
public:
    DocumentFilterDialog(Context &context, const DocumentFilterSetup &setup, const ListPeriod &period,
                         QWidget *parent = nullptr);

    // What a confirm runs with the conditions.
    void setApply(std::function<void(const ListFilter &)> apply) { m_apply = std::move(apply); }
    const DocumentFilterSetup &setup() const { return m_setup; }
    ListFilter filter() const;
    // The kind of document listed, the hidden box's text.
    QString listedKind() const;

    void confirm();
    void pickPartner();

private:
    Context &m_context;
    DocumentFilterSetup m_setup;
    std::function<void(const ListFilter &)> m_apply;
    QLineEdit *m_partner = nullptr;
    QToolButton *m_pick = nullptr;
    DateEdit *m_from = nullptr;
    DateEdit *m_to = nullptr;
    QComboBox *m_warehouse = nullptr;
    QComboBox *m_operator = nullptr;
    QComboBox *m_listed = nullptr;
};

} // namespace lcjxc
