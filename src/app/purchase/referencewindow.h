#pragma once

#include "app/common/listreport.h"
#include "engine/purchase/referencelists.h"

#include <QDialog>

class QMenu;
class QTabWidget;

namespace lcjxc {

class Context;
class DataGrid;
class QueryModel;

// PurchaseReferenceWindow "进/退货参考": the purchase reference list on the page
// "进货参考" and the return reference list on "退货参考". On each page the
// operator changes a goods' quantity (double click, Enter, "修改数量"),
// deletes one or all goods ("删除商品"), prints the list, and adds goods
// through the page's finder ("查询添加"). Every change re-reads the page's
// list, shown again from its first row.
//
// Controls: PageControl1; the purchase page: dxDBGrid1, SpeedButton4
// "查询添加", SpeedButton5 "修改数量", SpeedButton6 "删除商品", SpeedButton7
// "打印", SpeedButton8 "退出"; the return page: dxDBGrid2, SpeedButton2,
// SpeedButton3, SpeedButton1, SpeedButton9, SpeedButton10 likewise.
//
//   PurchaseReferenceWindow window(context, this);
//   window.load();                         // throws EngineError
//   window.showPage(ReferenceList::Return);
//   window.exec();
class PurchaseReferenceWindow : public QDialog
{
    Q_OBJECT
public:
    explicit PurchaseReferenceWindow(Context &context, QWidget *parent = nullptr);
    ~PurchaseReferenceWindow() override;

    // Reads both lists.
    void load();
    void showPage(ReferenceList page);
    ReferenceList currentPage() const;
    DataGrid *grid(ReferenceList page) const;
    QueryModel *model(ReferenceList page) const;

    // The actions of a page; each does nothing while its list is empty.
    void changeQuantity(ReferenceList page);
    void removeCurrent(ReferenceList page);
    void removeAll(ReferenceList page);
    void print(ReferenceList page);
    // "查询添加": the page's finder, then the list again.
    void findGoods(ReferenceList page);

    // The printed form of a page's list: "进货参考" or "进退参考".
    ListReport printedList(ReferenceList page) const;

private:
    struct Page
    {
        QueryModel *model = nullptr;
        DataGrid *grid = nullptr;
    };

    QWidget *buildPage(ReferenceList list);
    const Page &page(ReferenceList list) const;
    bool hasRows(ReferenceList list) const;
    void reload(ReferenceList list);

    Context &m_context;
    QTabWidget *m_pages = nullptr;
    Page m_purchase;
    Page m_return;
};

} // namespace lcjxc
