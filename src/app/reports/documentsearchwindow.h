#pragma once

#include "app/reports/reportwindow.h"
#include "engine/report/report.h"

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lcjxc {

class DocumentViews;

// 单据查询: any saved document or payment found by the beginning of its
// number, receipts and sales by their external number, sales by their
// remark (DocumentSearch); the lines of the document clicked below, and its
// re-print ("查看单据", a double click).
class DocumentSearchWindow : public ReportWindow
{
    Q_OBJECT
public:
    explicit DocumentSearchWindow(Context &context, QWidget *parent = nullptr);

    QLineEdit *searchEdit() const { return m_search; }
    QCheckBox *remarkBox() const { return m_remarks; }
    DocumentViews *views() const { return m_views; }

    // "查询" and Enter in the search field: the documents of the text; an
    // empty number text searches nothing and the list stays.
    void search();
    // The current row's document printed again; nothing on an empty list.
    std::optional<report::Report> documentPrintout() const;
    // "查看单据" and a double click: its preview.
    void viewDocument();

private:
    // The lines grid's columns for a kind: "总金额" on the line's amount after
    // discount for sales and customer returns, price and amount hidden for
    // the stock documents.
    void showLineColumns(const QString &amountField, bool priced);

    QCheckBox *m_remarks = nullptr;
    QLabel *m_caption = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_query = nullptr;
    DocumentViews *m_views = nullptr;
};

} // namespace lcjxc
