#pragma once

#include "app/masterdata/searchdialog.h"
#include "engine/masterdata/warehouses.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;

namespace lcjxc {

class Context;
class DataGrid;
class ListReport;
class QueryModel;

// WarehouseListWindow "仓库设置": the warehouse list; add, modify, find, print, delete.
class WarehouseListWindow : public QDialog
{
    Q_OBJECT
public:
    explicit WarehouseListWindow(Context &context, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QueryModel *model() const { return m_model; }
    // Id of the warehouse at the current row, 0 when the list is empty.
    int currentId() const;

    // Every warehouse ("全部", and what the window opens on).
    void showAll();
    // "增加", "修改", "删除", "查找", "打印".
    void addWarehouse();
    void modifyWarehouse();
    void deleteWarehouse();
    void findWarehouses();
    void printList();
    // The printed list "仓库信息" of the warehouses shown.
    ListReport listReport() const;

private:
    void load(std::function<QList<Warehouse>()> source);
    void reload();

    Context &m_context;
    DataGrid *m_grid = nullptr; // dxDBGrid1
    QueryModel *m_model = nullptr;
    std::function<QList<Warehouse>()> m_source;
};

// WarehouseDialog "增加仓库" / "修改仓库".
class WarehouseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit WarehouseDialog(Context &context, QWidget *parent = nullptr);

    // Empty fields for a new warehouse.
    void prepareAdd();
    // The fields of a stored warehouse; false when it does not exist.
    bool prepareModify(int warehouseId);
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
    WarehouseFilter filter() const;
};

} // namespace lcjxc
