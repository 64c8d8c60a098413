#pragma once

#include "app/documents/historylists.h"
#include "engine/report/report.h"
#include "engine/stock/transferhistory.h"

#include <QWidget>

#include <optional>

class QMenu;
class QPushButton;

namespace lcjxc {

class Context;
class QueryModel;

// The tab "库存调拨情况" of the transfer window: the saved transfers of a
// period as documents with their lines, a summary per goods with the
// transfers holding it, and every line. "查询(F2)" lists the period,
// "高级查询" narrows it by warehouses and handler (TransferQueryDialog),
// "查看单据" (also Enter or a double click on a listed transfer) previews the
// transfer again through the document re-print, the menu "打印" of each list
// previews the list with the period, and "退出" asks the window to close.
// Nothing here changes data.
//
// Controls: DateTimePicker2 / DateTimePicker3 the period, Button10
// "查询(F2)", RadioButton1 to RadioButton3 the views, Panel5 / Panel6 the
// document and summary panels; dxDBGrid1 documents, dxDBGrid2 their lines,
// Label15 the number shown; dxDBGrid4 summary, dxDBGrid3 the transfers of
// its goods, Label27 the goods' name; dxDBGrid5 detail; Button7 "高级查询",
// Button8 "查看单据", Button9 "退出"; PopupMenu3 with N10 "打印".
class TransferHistoryTab : public QWidget
{
    Q_OBJECT
public:
    explicit TransferHistoryTab(Context &context, QWidget *parent = nullptr);

    DocumentHistoryLists *lists() const { return m_lists; }
    void setPeriod(const QDate &from, const QDate &to);
    TransferHistoryFilter period() const;

    // "查询(F2)": the period's transfers with summary, detail and the first
    // lines; none is told in a box ("系统提示"). Returns whether any was found.
    bool query();
    // The advanced conditions: the lists filled without a message.
    bool applyFilter(const TransferHistoryFilter &filter);
    void advancedQuery();
    // The period's transfers alone, without summary or detail, and no
    // transfer's lines or number until the operator chooses one (the
    // business analysis opening the window on this tab).
    void listDocuments();
    // Leaving the tab: the document list and its lines are closed.
    void closeDocuments();

    // The transfer of a listed row printed again with the values the row
    // shows; nothing when the row is not there.
    std::optional<report::Report> reprint(const QueryModel &list, int row) const;
    // "查看单据": the current transfer of the document list, or
    // "列表中没有数据，请先查询！" when none is listed.
    void previewCurrent();
    // "打印" of the list shown, with the period under its title.
    void printList();

Q_SIGNALS:
    void leaveRequested();

private:
    HistorySources sources(const TransferHistoryFilter &filter) const;
    void preview(const QueryModel &list, int row);
    QString periodNote() const;

    Context &m_context;
    DocumentHistoryLists *m_lists = nullptr;
    QPushButton *m_advanced = nullptr;
    QPushButton *m_view = nullptr;
    QPushButton *m_leave = nullptr;
    QMenu *m_menu = nullptr;
};

} // namespace lcjxc
