#pragma once

#include "app/reports/reportwindow.h"
#include "engine/report/report.h"
#include "engine/reports/purchasestatistics.h"

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace lcjxc {

class DataGrid;
class PagedQueryModel;
class QueryModel;
class ReportPeriod;

// SalesmanPurchaseStatisticsWindow "业务员采购统计": the purchase receipts,
// purchase returns and supplier payments of a period, of every salesman or
// of the one chosen in the list (ComboBox1), narrowed further in its dialog
// "查找"; below them the lines of the document clicked, with its number,
// salesman and supplier in red. It prints the list and prints a listed
// document again. The window binds no function keys.
class SalesmanPurchaseStatisticsWindow : public ReportWindow
{
    Q_OBJECT
public:
    explicit SalesmanPurchaseStatisticsWindow(Context &context, QWidget *parent = nullptr);

    ReportPeriod *period() const { return m_period; }
    QComboBox *salesmanList() const { return m_salesman; }
    DataGrid *documentGrid() const { return m_documentGrid; }
    DataGrid *lineGrid() const { return m_lineGrid; }
    PagedQueryModel *documents() const { return m_documents; }
    QueryModel *lines() const { return m_lines; }
    QLabel *numberLabel() const { return m_number; }
    QLabel *salesmanLabel() const { return m_salesmanName; }
    QLabel *supplierLabel() const { return m_supplier; }

    // Chooses the entry of exactly this name; a name the list does not hold
    // leaves no entry chosen (the list then matches no salesman).
    void chooseSalesman(const QString &name);
    // "统计" and Enter in the salesman list: the documents of the period and
    // salesman, no lines shown; the empty-result box when there is none.
    void statistics();
    // "查找": the dialog; its "确认(F5)" lists the documents of its
    // conditions and puts the window's list on the dialog's salesman.
    void openFilter();
    void applyFilter(const SalesmanPurchaseFilter &filter);
    // The lines of a listed document (a click, Up and Down in the list):
    // none for a payment; its number, salesman and supplier in red.
    void showLines(int row);
    // "打印": the list's preview; nothing while the list is empty.
    void print();
    // The current document printed again; nullopt on an empty list or
    // another kind of number.
    std::optional<report::Report> documentPrintout() const;
    // "查看单据" and a double click: its preview.
    void viewDocument();

private:
    bool load(const SalesmanPurchaseFilter &filter);
    void clearLines();

    ReportPeriod *m_period = nullptr;
    QComboBox *m_salesman = nullptr;
    QPushButton *m_run = nullptr;
    DataGrid *m_documentGrid = nullptr;
    DataGrid *m_lineGrid = nullptr;
    PagedQueryModel *m_documents = nullptr;
    QueryModel *m_lines = nullptr;
    QLabel *m_number = nullptr;
    QLabel *m_salesmanName = nullptr;
    QLabel *m_supplier = nullptr;
    bool m_loading = false;
};

} // namespace lcjxc
