#pragma once

#include "app/reports/reportwindow.h"
#include "engine/documents/documentlists.h"
#include "engine/report/report.h"
#include "engine/reports/stockmovements.h"

#include <optional>

class QLabel;
class QMenu;

namespace lcjxc {

class ChoiceField;
class DataGrid;
class QueryModel;
class ReportPeriod;

// 库存明细表 / 商品明细表: every stock movement of one goods over a period in
// one warehouse or all (StockMovements::detail), with the goods' sales total
// and profit; the "单据过滤" menu narrows it to one kind, "查看单据" prints the
// row's document again. Opened only by the stock query; no F2, no print.
class StockDetailWindow : public ReportWindow
{
    Q_OBJECT
public:
    explicit StockDetailWindow(Context &context, QWidget *parent = nullptr);

    // The opener's part: the goods, the period, the warehouse list on the
    // entry named `warehouse`, the caption ("商品明细表" for the movement page),
    // then the full query.
    void prepare(const QString &goodsId, const QString &goodsName, const ListPeriod &period,
                 const QString &warehouse, bool movementPage);

    DataGrid *grid() const { return m_grid; }
    ReportPeriod *period() const { return m_period; }
    ChoiceField *warehouseField() const { return m_warehouse; }
    QLabel *salesTotal() const { return m_salesTotal; }
    QLabel *salesProfit() const { return m_salesProfit; }
    QMenu *kindMenu() const { return m_kinds; }
    QString goodsId() const { return m_goodsId; }

    // "查询" and "所有单据": the sales figures, every kind, the empty-result box.
    void query();
    // One entry of "单据过滤": that kind alone, no message.
    void showKind(StockDetailKinds kinds);
    // The current row's document printed again; nothing on an empty list.
    std::optional<report::Report> documentPrintout() const;
    void viewDocument();

private:
    void load(StockDetailKinds kinds);

    QString m_goodsId;
    QLabel *m_goodsName = nullptr;
    ReportPeriod *m_period = nullptr;
    ChoiceField *m_warehouse = nullptr;
    QLabel *m_salesTotal = nullptr;
    QLabel *m_salesProfit = nullptr;
    QMenu *m_kinds = nullptr;
    DataGrid *m_grid = nullptr;
    QueryModel *m_model = nullptr;
};

} // namespace lcjxc
