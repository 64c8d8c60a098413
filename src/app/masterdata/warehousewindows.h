#pragma once

#include "app/common/recordlistwindow.h"
#include "app/masterdata/searchdialog.h"
#include "engine/masterdata/warehouses.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace lcjxc {

class Context;

// WarehouseDialog "增加仓库" / "修改仓库".
class WarehouseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit WarehouseDialog(Context &context, QWidget *parent = nullptr);

    // Empty fields for a new warehouse.
    void setAddMode();
    // The fields of a stored warehouse; false when it does not exist.
    bool setModifyMode(qint64 warehouseId);
    // The id saved last (the new one after an add).
    int savedId() const { return m_savedId; }

    // "保存(F5)", F5, Enter in the remark.
    void save();

private:
    Context &m_context;
    int m_id = 0; // 0: add
    int m_savedId = 0;
    QLineEdit *m_name = nullptr;    // Edit1
    QLineEdit *m_person = nullptr;  // Edit2
    QLineEdit *m_phone = nullptr;   // Edit3
    QLineEdit *m_address = nullptr; // Edit4
    QLineEdit *m_remark = nullptr;  // Edit5
    QCheckBox *m_default = nullptr; // CheckBox1
};

// WarehouseSearchDialog "仓库查找": the four search fields of the warehouse list.
class WarehouseSearchDialog : public FieldSearchDialog
{
    Q_OBJECT
public:
    explicit WarehouseSearchDialog(QWidget *parent = nullptr);
    // The fields as typed; the list searches with them after OK.
    WarehouseFilter criteria() const;
};

// WarehouseListWindow "仓库设置": the warehouse list; add, modify, find, print, delete.
// It opens empty; showAll() lists every warehouse.
class WarehouseListWindow : public RecordListWindow
{
    Q_OBJECT
public:
    explicit WarehouseListWindow(Context &context, QWidget *parent = nullptr);
};

} // namespace lcjxc
