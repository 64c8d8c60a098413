#pragma once

#include "engine/report/report.h"

#include <QDialog>

#include <functional>
#include <optional>

namespace lcjxc {

class Context;
class PurchaseDocumentLists;
class PurchaseReturnWindow;

// The purchase return window that opened the query to take a return from
// it: the two return actions go into that window, and the query gives the
// focus back to it when it closes.
struct ReturnLink
{
    std::function<bool(const QString &receiptNumber)> wholeReceipt;
    std::function<bool(qint64 receiptLineId)> receiptLine;
    std::function<void()> closed;
};

// PurchaseQueryWindow "采购单据查询": saved purchase receipts of a period by a
// search text, the lines of the selected receipt, the goods bought in the
// period with their receipt lines, the line detail, a receipt printed
// again, the three lists printed, and a purchase return started from a
// whole receipt ("整单退货") or one of its lines ("退货").
//
// Opened by the main window (a new return window takes each return), or by
// a purchase return window, which passes a ReturnLink: the return then goes
// into that window and this one closes.
//
// Controls: the lists of PurchaseDocumentLists (DateTimePicker1,
// DateTimePicker2, Edit1, Button1 "查询(F2)", RadioButton3 / RadioButton1 /
// RadioButton2, Paneldj with dxDBGrid1 over dxDBGrid2 and Label4, Label6,
// Panelhz with dxDBGrid10 over dxDBGrid3 and Label13, dxDBGrid9); toolbar
// SpeedButton4 "详细查找", SpeedButton5 "查看单据", SpeedButton11 "打印",
// SpeedButton9 "整单退货", SpeedButton7 "退出"; the receipt list's menu N1
// "整单退货", the line list's menu N2 "退货".
class PurchaseQueryWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { NewReturn, IntoReturn }; // "notct", "ct"

    explicit PurchaseQueryWindow(Context &context, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    // The return window the return actions go into (mode "ct").
    void setReturnLink(ReturnLink link);
    PurchaseDocumentLists *lists() const { return m_lists; }

    // "查询(F2)".
    void query();
    // An opener's preparation: the receipts of the default period whose
    // texts contain `text`, their summary and the first receipt's lines.
    void showReceiptsOf(const QString &text);
    // "详细查找".
    void advancedQuery();
    // "查看单据": the current receipt printed again; nothing when the list
    // is closed or empty.
    std::optional<report::Report> receiptPrintout() const;
    void previewReceipt();
    // "打印": the list shown.
    void printList();
    // "整单退货" on the current receipt, "退货" on the current line.
    void returnWholeReceipt();
    void returnLine();

protected:
    void done(int result) override;

private:
    void startReturn(const std::function<bool(PurchaseReturnWindow &)> &fill, bool requery);

    Context &m_context;
    Mode m_mode = Mode::NewReturn;
    ReturnLink m_link;
    PurchaseDocumentLists *m_lists = nullptr;
};

} // namespace lcjxc
