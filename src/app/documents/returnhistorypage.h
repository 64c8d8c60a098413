#pragma once

#include "app/documents/documentlists.h"
#include "engine/report/report.h"

#include <QWidget>

#include <optional>

namespace lcjxc {

class Context;

// A return window's second page "退货查询": saved returns of a period by a
// search text, the lines of the selected return, the returned goods
// summarised with their journal lines, the line detail, a return printed
// again, and the three lists printed. Nothing in the database changes here.
// The source says which returns and how they print; the names are the
// window's own.
//
// Controls: the lists of DocumentLists; SpeedButton5 "高级查询",
// SpeedButton4 "查看单据", SpeedButton3 "退出"; the lists' menu with its
// entry "打印".
class ReturnHistoryPage : public QWidget
{
    Q_OBJECT
public:
    ReturnHistoryPage(Context &context, DocumentListSource source, const DocumentListNames &names,
                      const char *printEntry, QWidget *parent = nullptr);

    DocumentLists *lists() const { return m_lists; }

    // "查询(F2)".
    void query();
    // The returns whose texts contain `text` in this page's period, without
    // a message (a document window's "退货信息查询").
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
    DocumentLists *m_lists = nullptr;
};

} // namespace lcjxc
