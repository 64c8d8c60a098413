#pragma once

#include "engine/report/report.h"

#include <QWidget>

#include <optional>

namespace lcjxc {

class Context;
class PurchaseDocumentLists;

// The purchase return window's second page "退货查询": saved returns of a
// period by a search text, the lines of the selected return, the returned
// goods summarised from the journal with their return lines, the line
// detail, a return printed again, and the three lists printed. Nothing in
// the database changes here.
//
// Controls: the lists of PurchaseDocumentLists (DateTimePicker2,
// DateTimePicker3, Edit6, Button15 "查询(F2)", RadioButton3 / RadioButton1 /
// RadioButton2, dxDBGrid2 over dxDBGrid3 with Label19, Label26, dxDBGrid10
// over dxDBGrid4 with Label27, dxDBGrid9); SpeedButton5 "高级查询",
// SpeedButton4 "查看单据", SpeedButton3 "退出"; the lists' menu N16 "打印".
class PurchaseReturnHistoryPage : public QWidget
{
    Q_OBJECT
public:
    explicit PurchaseReturnHistoryPage(Context &context, QWidget *parent = nullptr);

    PurchaseDocumentLists *lists() const { return m_lists; }

    // "查询(F2)".
    void query();
    // The returns whose texts contain `text` in this page's period, without
    // a message (the receipt window's "退货信息查询").
    void showReturnsOf(const QString &text);
    // "高级查询".
    void advancedQuery();
    // "查看单据": the current return printed again; nothing when the list is
    // closed or empty.
    std::optional<report::Report> returnPrintout() const;
    void previewReturn();
    void printList();

Q_SIGNALS:
    // "退出": the window closes through its close question.
    void leaveRequested();

private:
    Context &m_context;
    PurchaseDocumentLists *m_lists = nullptr;
};

} // namespace lcjxc
