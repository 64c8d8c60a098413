#pragma once

#include "app/reports/reportwindow.h"
#include "engine/report/report.h"
#include "engine/reports/purchasestatistics.h"

#include <optional>

class QLineEdit;
class QPushButton;

namespace lcjxc {

class DataGrid;
class PagedQueryModel;
class ReportPeriod;

// GoodsPurchaseStatisticsWindow "商品采购统计": every purchase receipt and
// purchase return line of a period, narrowed by a goods text in the window
// or by supplier, warehouse, handler and kind in its dialog "查找"; the list
// printed, and the receipt or return of a line printed again. The window
// binds no function keys.
class GoodsPurchaseStatisticsWindow : public ReportWindow
{
    Q_OBJECT
public:
    explicit GoodsPurchaseStatisticsWindow(Context &context, QWidget *parent = nullptr);

    ReportPeriod *period() const { return m_period; }
    QLineEdit *goodsEdit() const { return m_goods; }
    DataGrid *grid() const { return m_grid; }
    PagedQueryModel *lines() const { return m_lines; }

    // "统计" and Enter in the goods text: the lines of the period and goods
    // text; the empty-result box when there is none.
    void statistics();
    // The period given and its lines of every goods (no empty-result box):
    // what the business analysis opens the window on.
    void showPeriod(const ListPeriod &period);
    // "查找": the dialog; its "确认(F5)" lists the lines of its conditions.
    void openFilter();
    // The dialog's query: its conditions in the window's period, the goods
    // text emptied, no empty-result box.
    void applyFilter(const GoodsPurchaseFilter &filter);
    // "打印": the list's preview; nothing while the list is empty.
    void print();
    // The receipt or return of the current line; nullopt on an empty list
    // or another kind of number.
    std::optional<report::Report> documentPrintout() const;
    // "查看单据" and a double click: its preview.
    void viewDocument();

private:
    bool load(const GoodsPurchaseFilter &filter);

    ReportPeriod *m_period = nullptr;
    QLineEdit *m_goods = nullptr;
    QPushButton *m_run = nullptr;
    DataGrid *m_grid = nullptr;
    PagedQueryModel *m_lines = nullptr;
};

} // namespace lcjxc
