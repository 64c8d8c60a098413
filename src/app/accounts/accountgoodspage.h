#pragma once

#include "engine/accounts/runningaccounts.h"
#include "engine/reports/accountgoodspages.h"

#include <QWidget>

class QLabel;
class QRadioButton;

namespace lcjxc {

class Context;
class DataGrid;
class DateEdit;
class DocumentPartner;
class PagedQueryModel;
class QueryModel;

// A goods page of a running-account window: "供货商供货情况表" (supply) and
// "供货商商品销售情况表" (sales) of the supplier window, "客户消费情况表"
// (consumption) of the customer window. Tool bar "退出", "打印", "高级查询";
// the period, the partner field with its search panel, "查找(F2)" /
// "查询(F2)", and "汇总表" / "流水表" choosing the summary per goods or the
// journal rows (the consumption summary shows the lines of its current goods
// below it). The query looks the partner up by its exact name; the start
// date it used is remembered in sysint.ini (gh, xs).
class AccountGoodsPage : public QWidget
{
    Q_OBJECT
public:
    using Page = AccountGoodsPages::Page;

    AccountGoodsPage(Context &context, Page page, QWidget *parent = nullptr);

    Page page() const { return m_page; }
    DocumentPartner *partner() const { return m_partner; }
    // Whether the page's query has run since the window opened.
    bool hasRun() const { return m_run; }
    RunningAccounts::Period period() const;
    void setPeriod(const RunningAccounts::Period &period);
    // The first visit: the documents page's period and, when it lists a
    // partner, that partner and the query.
    void enter(const RunningAccounts::Period &period, const QString &partnerName);

    // "查找(F2)" / "查询(F2)".
    void query();
    // "高级查询": the goods condition dialog over the page's partner.
    void advancedQuery();
    // "打印": the list shown, through its template.
    void print();
    // "汇总表" (true) / "流水表" (false); nothing is read again.
    void showSummary(bool summary);

    DataGrid *summaryGrid() const { return m_summary; }
    DataGrid *detailGrid() const { return m_detail; }
    // The consumption page's lines of the current goods; null elsewhere.
    DataGrid *linesGrid() const { return m_linesGrid; }

Q_SIGNALS:
    // "退出".
    void exitRequested();

private:
    // Reads both lists for `partnerId`; the empty-result box when `message`.
    void run(qint64 partnerId, const QString &goodsText, bool message);
    void showGoodsLines();
    QString iniKey() const;
    bool supplierSide() const { return m_page != Page::Consumption; }

    Context &m_context;
    Page m_page;
    bool m_run = false;
    qint64 m_partnerId = 0;
    DateEdit *m_from = nullptr;
    DateEdit *m_to = nullptr;
    DocumentPartner *m_partner = nullptr;
    QRadioButton *m_summaryChoice = nullptr;
    DataGrid *m_summary = nullptr;
    PagedQueryModel *m_summaryRows = nullptr;
    DataGrid *m_detail = nullptr;
    PagedQueryModel *m_detailRows = nullptr;
    QWidget *m_linesBox = nullptr;
    QLabel *m_linesGoods = nullptr;
    DataGrid *m_linesGrid = nullptr;
    QueryModel *m_lines = nullptr;
};

} // namespace lcjxc
