#pragma once

#include "app/reports/reportwindow.h"
#include "engine/purchase/referencelists.h"

class QLabel;
class QMenu;

namespace lcjxc {

class DataGrid;
class QueryModel;
class ReportPeriod;

// 库存报警查询: the goods at or below their minimum stock (StockAlarm), built
// once by the opener, and the purchases, returns and sales of the goods
// chosen there over a period (StockMovements::tradeLines); the minimum
// stock changed in the goods dialog, the reference lists, and the print of
// the alarm list. No F2.
class StockAlarmWindow : public ReportWindow
{
    Q_OBJECT
public:
    explicit StockAlarmWindow(Context &context, QWidget *parent = nullptr);

    // The opener's part: the alarm list read once; the movement list empty.
    void prepare();

    DataGrid *alarmGrid() const { return m_alarmGrid; }
    DataGrid *movementGrid() const { return m_movementGrid; }
    ReportPeriod *period() const { return m_period; }
    QLabel *goodsName() const { return m_goodsName; }
    QMenu *alarmMenu() const { return m_menu; }

    // "查询", a click or an arrow key in the alarm list: the movements of
    // the current goods; nothing on an empty list.
    void queryMovements();
    // "修改商品" and a double click: the goods dialog with only the minimum
    // stock open; the alarm list is not read again.
    void modifyGoods();
    // The reference quantity dialog for the current goods.
    void addToReference(ReferenceList list);
    // "打印": the alarm list in a preview without designer.
    void print();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString currentGoods() const;

    DataGrid *m_alarmGrid = nullptr;
    QueryModel *m_alarm = nullptr;
    DataGrid *m_movementGrid = nullptr;
    QueryModel *m_movements = nullptr;
    ReportPeriod *m_period = nullptr;
    QLabel *m_goodsName = nullptr;
    QMenu *m_menu = nullptr;
};

} // namespace lcjxc
