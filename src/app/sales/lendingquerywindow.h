#pragma once

#include "app/common/listreport.h"
#include "engine/report/report.h"
#include "engine/sales/lendingquery.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;

namespace lcjxc {

class Context;
class DataGrid;
class DateEdit;
class DocumentPartner;
class QueryModel;

// "客户借货查询": the lending lines by line, by customer and by goods, what
// was returned or sold against them, their printed lists and the lending
// documents. Opens on the first tab with every period on today and no list.
class LendingQueryWindow : public QDialog
{
    Q_OBJECT
public:
    enum Tab { LinesTab, CustomersTab, GoodsTab };
    // The printed lists.
    enum class PrintedList { Lines, Customers, CustomerDetail, Goods, GoodsDetail };

    explicit LendingQueryWindow(Context &context, QWidget *parent = nullptr);
    ~LendingQueryWindow() override;

    // Every period from `today` to `today`, tab 1, no list.
    void prepare(const QDate &today);

    // "查询(F2)" of each tab.
    void queryLines();
    void queryCustomers();
    void queryGoods();
    // The name of a customer written into the tab-1 field (no search), then
    // "查询(F2)": the lines of that customer at cost.
    void queryLinesOfCustomer(const QString &name);

    // "客户借货": the new-lending window (after the sales right), which
    // lists the saved customer's lines here after each save.
    void newLending();

    // The row id of the line list's current lending line; 0 when the list
    // is not open or empty.
    qint64 currentLineId() const;

    // "查看单据": the printout of the lending document of the current row of
    // the tab's list (tab 1) or detail list (tabs 2 and 3); nothing when the
    // list is empty or the number is no lending number.
    std::optional<report::Report> documentPrintout();
    // The printed form of a list; nothing when the list is not open or empty.
    std::optional<ListReport> listReport(PrintedList list) const;

private:
    struct CustomerTab;
    // The control names of a tab's toolbar; tabs 2 and 3 print from a menu.
    struct ToolNames
    {
        const char *leave, *print, *view, *filter;
        const char *menu[2] = {};
        const char *menuCaption[2] = {};
        PrintedList printed[2] = {};
        std::function<void(QHBoxLayout *)> extra = {};
    };
    QWidget *buildLinesTab();
    QWidget *buildCustomersTab();
    QWidget *buildGoodsTab();
    QWidget *buildCustomerPicker(CustomerTab &tab, int index);
    void addTools(QHBoxLayout *bar, const ToolNames &names);
    void addPeriod(QHBoxLayout *row, Tab tab);
    QLabel *addCaption(const char *name);
    QWidget *assemble(QHBoxLayout *bar, QHBoxLayout *conditions, DataGrid *list, const QString &detailTitle,
                      QLabel *caption, DataGrid *detail, const std::function<void(int)> &rowClicked);

    LendingPeriod period(Tab tab) const;
    QString dateText(const QDate &date) const;
    void closeDetail(Tab tab);
    void closeLists();
    void tabChanged();
    // Loads a list; an engine failure is shown and leaves the list empty.
    bool load(QueryModel *model, const std::function<QSqlQuery()> &run);
    void reportEmpty(Tab tab, const QString &caption, const QString &text);

    // "查询(F2)" on tab 1 or 2.
    void queryByCustomer(Tab tab);
    // "查询全部客户" clicked by the operator.
    void allCustomersClicked(Tab tab);
    void customerTaken(Tab tab, qint64 id, const QString &name);
    void showLineDetail(int row);
    void showListDetail(Tab tab, int row);

    // "客户还货" / "借转销售" (menu "还货" / "销售") for the current line when it
    // is still out; the line list runs again before and after.
    enum class Settlement { Return, Conversion };
    bool currentLineIsOpen() const;
    void settleCurrentLine(Settlement settlement);

    void filter();
    void printList(PrintedList list);
    void viewDocument();
    void keyPressed(int key);

    Context &m_context;
    QTabWidget *m_pages = nullptr;
    DateEdit *m_dates[6] = {};
    CustomerTab *m_lineTab = nullptr;
    CustomerTab *m_customerTab = nullptr;
    QLineEdit *m_goodsText = nullptr;

    QueryModel *m_lines = nullptr;
    QueryModel *m_lineDetail = nullptr;
    QueryModel *m_customers = nullptr;
    QueryModel *m_customerDetail = nullptr;
    QueryModel *m_goods = nullptr;
    QueryModel *m_goodsDetail = nullptr;
    DataGrid *m_lineGrid = nullptr;
    DataGrid *m_lineDetailGrid = nullptr;
    DataGrid *m_customerGrid = nullptr;
    DataGrid *m_customerDetailGrid = nullptr;
    DataGrid *m_goodsGrid = nullptr;
    DataGrid *m_goodsDetailGrid = nullptr;
    QLabel *m_lineCaption = nullptr;     // Label11
    QLabel *m_customerCaption = nullptr; // Label13
    QLabel *m_goodsCaption = nullptr;    // Label15
};

} // namespace lcjxc
