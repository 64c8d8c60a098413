#pragma once

#include "app/common/recordlistwindow.h"
#include "app/masterdata/searchdialog.h"
#include "engine/masterdata/staff.h"

#include <QDialog>

class QLineEdit;

namespace lcjxc {

class Context;

// StaffListWindow "员工信息": the staff list with add, modify, delete, search, show
// all, print and close. The system handler is never listed.
class StaffListWindow : public RecordListWindow
{
    Q_OBJECT
public:
    explicit StaffListWindow(Context &context, QWidget *parent = nullptr);
};

// StaffDialog "增加员工" / "修改员工": one staff member.
class StaffDialog : public QDialog
{
    Q_OBJECT
public:
    explicit StaffDialog(Context &context, QWidget *parent = nullptr);

    void setAddMode();
    // False when no member has the id (deleted meanwhile): a save then
    // fails instead of adding a member.
    bool setModifyMode(qint64 staffId);
    bool isAddMode() const { return m_id == 0; }
    // The member saved (after Accepted) or being edited.
    qint64 staffId() const { return m_savedId ? m_savedId : m_id; }

    // "保存(F5)", also Enter in the remark.
    void save();

private:
    Context &m_context;
    qint64 m_id = 0;
    qint64 m_savedId = 0;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_post = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_remark = nullptr;
};

// StaffSearchDialog "员工查询": the staff search.
class StaffSearchDialog : public FieldSearchDialog
{
    Q_OBJECT
public:
    explicit StaffSearchDialog(QWidget *parent = nullptr);
    StaffSearch criteria() const;
};

} // namespace lcjxc
