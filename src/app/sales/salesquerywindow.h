#pragma once

#include "app/documents/documentquerywindow.h"

namespace lcjxc {

// SalesQueryWindow "销售单据查询": saved sales of a period by a search text
// (number, remark, reference number, customer name or initials), the lines
// of the selected document, the goods sold in the period with their sales,
// the line detail with profit and its rate, a sale or return printed again
// ("XS" with the sale's template, "XT" with the return's), the three lists
// printed, and a customer return started from a whole sale ("整单退货") or
// one of its lines ("退货"); a document that is not a sale is refused.
//
// Mode "notxt" (NewReturn): opened by the main window, the sale window and
// the lending window; each return goes into a new customer return window
// marked as opened from this query, and the whole return runs the query
// again afterwards. Mode "xt" (IntoReturn): opened by a customer return
// window with its ReturnLink; the return goes into that window and this one
// closes, giving the focus back to its 实退金额.
//
// Controls: those of DocumentQueryWindow; the lists' names DateTimePicker1,
// DateTimePicker2, Edit1, Button1 "查询(F2)", RadioButton3 / RadioButton1 /
// RadioButton2, Paneldj with dxDBGrid1 over dxDBGrid2 and Label4, Label6,
// Panelhz with dxDBGrid4 over dxDBGrid7 and Label13, dxDBGrid8.
class SalesQueryWindow : public DocumentQueryWindow
{
    Q_OBJECT
public:
    explicit SalesQueryWindow(Context &context, QWidget *parent = nullptr);

    // The lending window's "退货信息查询": the returns of the default period
    // whose texts contain `text`, amounts shown positive, the first one's
    // lines; the other lists stay as they are.
    void showReturnsOf(const QString &text);

protected:
    std::unique_ptr<ReturnDocumentWindow> newReturnWindow() override;
};

} // namespace lcjxc
