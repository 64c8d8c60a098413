#pragma once

#include <QDialog>

namespace lcjxc {

class Context;
class DataGrid;
class QueryModel;

// OperatorListWindow "操作员设置": the list of operators with add, modify, delete.
class OperatorListWindow : public QDialog
{
    Q_OBJECT
public:
    explicit OperatorListWindow(Context &context, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    // Reads the operators again.
    void reload();

    // SpeedButton1 "增加", SpeedButton2 "修改" (also a double click on a row),
    // SpeedButton3 "删除".
    void addOperator();
    void modifyOperator();
    void deleteOperator();

private:
    QString currentId() const;

    Context &m_context;
    QueryModel *m_model = nullptr;
    DataGrid *m_grid = nullptr; // dxDBGrid1
};

} // namespace lcjxc
