/*
 * Shows the purchase and return reference lists as two tab pages built by one routine, each page
 * owning a QueryModel and a DataGrid kept in m_purchase or m_return. Every action takes the list
 * it works on, finds that page through page(), and reads the current row's spid from the model.
 * Writes go through ReferenceLists and are followed by reload(), which shows an EngineError rather
 * than throwing it. load() must run before the row actions can act, because hasRows requires a
 * loaded model.
 */
#include "referencewindow.h"

#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/windowparts.h"
#include "app/documents/goodsitemdialog.h"
#include "app/purchase/referencegoodsfinder.h"
#include "app/purchase/referencequantity.h"
#include "engine/masterdata/goods.h"
#include "engine/shell/context.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// Control names and texts of one page.
struct PageTexts
{
    const char *grid;
    const char *find;
    const char *change;
    const char *remove;
    const char *print;
    const char *leave;
    // buildPage relies on this order: entries 0 and 1 go to the remove button's menu, and entries
    // 2 to 5 go to the grid's popup.
    const char *menuNames[6]; // 删除当前商品, 删除所有商品; the grid's 修改数量, 删除当前商品, 删除所有商品, 查询添加
    QString quantityCaption;
    QString removeQuestion;
    QString removeAllQuestion;
    QString printTitle;
};

// Any list other than Purchase gets the return page's names and texts.
PageTexts textsOf(ReferenceList list)
{
    if (list == ReferenceList::Purchase)
        return {"dxDBGrid1", "SpeedButton4", "SpeedButton5", "SpeedButton6", "SpeedButton7", "SpeedButton8",
                {"N1", "N2", "N3", "N4", "N5", "N6"}, QStringLiteral("参考进货数量"),
                QStringLiteral("是否要删除该商品的进货参考?"), QStringLiteral("是否要删除所有商品的进货参考?"),
                QStringLiteral("进货参考")};
    return {"dxDBGrid2", "SpeedButton2", "SpeedButton3", "SpeedButton1", "SpeedButton9", "SpeedButton10",
            {"N7", "N8", "N9", "N10", "N11", "N12"}, QStringLiteral("参考退货数量"),
            QStringLiteral("是否要删除该商品的退货参考?"), QStringLiteral("是否要删除所有商品的退货参考?"),
            QStringLiteral("进退参考")};
}

// The menu is the connection's context, so the connection ends when the menu is destroyed; every
// caller in this file ignores the returned action.
QAction *addMenuEntry(QMenu *menu, const char *name, const QString &text, const std::function<void()> &run)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    QObject::connect(action, &QAction::triggered, menu, run);
    return action;
}

} // namespace

PurchaseReferenceWindow::PurchaseReferenceWindow(Context &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fjthck"));
    setWindowTitle(QStringLiteral("进/退货参考"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Purchase is added first, so tab index 0 is the purchase page; showPage and currentPage both
    // depend on this order.
    m_pages->addTab(buildPage(ReferenceList::Purchase), QStringLiteral("进货参考"));
    m_pages->addTab(buildPage(ReferenceList::Return), QStringLiteral("退货参考"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    resize(780, 480);
    // Centring comes after resize so that it uses the final size.
    centreOnScreen(this);
}

PurchaseReferenceWindow::~PurchaseReferenceWindow() = default;

QWidget *PurchaseReferenceWindow::buildPage(ReferenceList list)
{
    const PageTexts texts = textsOf(list);
    // Created without a parent; addTab reparents it into the tab widget.
    auto *widget = new QWidget;
    auto *bar = new QHBoxLayout;
    QToolButton *find = addToolButton(this, bar, texts.find, QStringLiteral("查询添加"));
    QToolButton *change = addToolButton(this, bar, texts.change, QStringLiteral("修改数量"));
    QToolButton *remove = addToolButton(this, bar, texts.remove, QStringLiteral("删除商品"));
    QToolButton *print = addToolButton(this, bar, texts.print, QStringLiteral("打印"));
    QToolButton *leave = addToolButton(this, bar, texts.leave, QStringLiteral("退出"));
    bar->addStretch();

    // Fills the member page for this list, so buildPage is meant to run once per list; a second
    // call would replace the stored pointers.
    Page &p = list == ReferenceList::Purchase ? m_purchase : m_return;
    // The model is owned by the window, not by the page widget.
    p.model = new QueryModel(this);
    p.grid = new DataGrid(widget);
    p.grid->setObjectName(QLatin1String(texts.grid));
    p.grid->setColumns({
        GridColumn(QStringLiteral("spid"), QStringLiteral("商品编号"), 90),
        GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 150).count(QStringLiteral("记录总数：#")),
        GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 40),
        GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格型号"), 80),
        GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 40),
        GridColumn(QStringLiteral("ghs"), QStringLiteral("供货商"), 120),
        GridColumn(QStringLiteral("cksl"), texts.quantityCaption, 90).quantity().sum(),
        GridColumn(QStringLiteral("kc"), QStringLiteral("当前库存数量"), 90).quantity().sum(),
    });
    p.grid->setModel(p.model);
    p.grid->rememberWidths(&m_context.ini());

    // "删除商品" drops its menu below the button.
    auto *removeMenu = new QMenu(remove);
    addMenuEntry(removeMenu, texts.menuNames[0], QStringLiteral("删除当前商品"), [this, list] { removeCurrent(list); });
    addMenuEntry(removeMenu, texts.menuNames[1], QStringLiteral("删除所有商品"), [this, list] { removeAll(list); });
    remove->setMenu(removeMenu);
    // With InstantPopup a press opens the menu at once, so the remove button needs no clicked
    // handler of its own.
    remove->setPopupMode(QToolButton::InstantPopup);

    auto *popup = new QMenu(p.grid);
    addMenuEntry(popup, texts.menuNames[2], QStringLiteral("修改数量"), [this, list] { changeQuantity(list); });
    addMenuEntry(popup, texts.menuNames[3], QStringLiteral("删除当前商品"), [this, list] { removeCurrent(list); });
    addMenuEntry(popup, texts.menuNames[4], QStringLiteral("删除所有商品"), [this, list] { removeAll(list); });
    addMenuEntry(popup, texts.menuNames[5], QStringLiteral("查询添加"), [this, list] { findGoods(list); });
    p.grid->setContextMenu(popup);

    // The activated row number is ignored; changeQuantity works from the grid's current row.
    connect(p.grid, &DataGrid::rowActivated, this, [this, list](int) { changeQuantity(list); });
    connect(find, &QToolButton::clicked, this, [this, list] { findGoods(list); });
    connect(change, &QToolButton::clicked, this, [this, list] { changeQuantity(list); });
    // this-> is needed because the local tool button named print hides the member function inside
    // the lambda.
    connect(print, &QToolButton::clicked, this, [this, list] { this->print(list); });
    // Leaving from either page rejects the whole window.
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(widget);
    layout->addLayout(bar);
    layout->addWidget(p.grid, 1);
    return widget;
}

const PurchaseReferenceWindow::Page &PurchaseReferenceWindow::page(ReferenceList list) const
{
    // Any value other than Purchase maps to the return page.
    return list == ReferenceList::Purchase ? m_purchase : m_return;
}

DataGrid *PurchaseReferenceWindow::grid(ReferenceList list) const
{
    return page(list).grid;
}

QueryModel *PurchaseReferenceWindow::model(ReferenceList list) const
{
    return page(list).model;
}

void PurchaseReferenceWindow::load()
{
    Database &db = m_context.db();
    // Unlike reload, this catches no EngineError, so a failure while reading either list reaches
    // the caller.
    for (ReferenceList list : {ReferenceList::Purchase, ReferenceList::Return})
        page(list).model->load([&db, list] { return ReferenceLists::rows(db, list); });
}

void PurchaseReferenceWindow::showPage(ReferenceList list)
{
    // Index 0 is the purchase tab, as set up in the constructor.
    m_pages->setCurrentIndex(list == ReferenceList::Purchase ? 0 : 1);
}

ReferenceList PurchaseReferenceWindow::currentPage() const
{
    return m_pages->currentIndex() == 0 ? ReferenceList::Purchase : ReferenceList::Return;
}

bool PurchaseReferenceWindow::hasRows(ReferenceList list) const
{
    const Page &p = page(list);
    // Requires a loaded model, at least one row and a current row; when any of these fails, each
    // action except findGoods returns without doing anything.
    return p.model->isLoaded() && p.model->rowCount() > 0 && p.grid->currentSourceRow() >= 0;
}

void PurchaseReferenceWindow::reload(ReferenceList list)
{
    try {
        page(list).model->reload();
    } catch (const EngineError &e) {
        // The failure is only shown; the model keeps whatever it already held.
        Messages::info(this, e.message());
    }
}

void PurchaseReferenceWindow::changeQuantity(ReferenceList list)
{
    if (!hasRows(list))
        return;
    const Page &p = page(list);
    const int row = p.grid->currentSourceRow();
    // The id is read before the dialog opens and reused for the write, so the write targets this
    // goods even if the rows change.
    const QString goodsId = p.model->text(row, QStringLiteral("spid"));
    std::optional<GoodsRecord> goods;
    try {
        // Re-reading the goods record gives the dialog current master data rather than the grid's
        // copy of it.
        goods = Goods::find(m_context.db(), goodsId);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    if (!goods) {
        // Deleted meanwhile: the list no longer shows it.
        reload(list);
        return;
    }
    ReferenceQuantityChangeDialog dialog(m_context, this);
    dialog.setGoods(ItemEntryGoods::from(*goods));
    dialog.setList(list);
    // The field starts at the row's current cksl value.
    dialog.setQuantity(p.model->money(row, QStringLiteral("cksl")));
    // A cancelled dialog leaves the list as it is, with no reload.
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        ReferenceLists::setQuantity(m_context.db(), goodsId, list, dialog.quantity());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    // Reload runs only after a successful write, so a failed write keeps the current view.
    reload(list);
}

void PurchaseReferenceWindow::removeCurrent(ReferenceList list)
{
    if (!hasRows(list))
        return;
    const Page &p = page(list);
    const QString goodsId = p.model->text(p.grid->currentSourceRow(), QStringLiteral("spid"));
    Database &db = m_context.db();
    // The removal and the reload happen only when removeAfterQuestion returns true; the lambda
    // captures db and goodsId by reference, which holds because it runs within this call.
    if (removeAfterQuestion(this, textsOf(list).removeQuestion, [&] { ReferenceLists::remove(db, goodsId, list); }))
        reload(list);
}

void PurchaseReferenceWindow::removeAll(ReferenceList list)
{
    if (!hasRows(list))
        return;
    Database &db = m_context.db();
    // Clears the whole list, yet still requires a current row through hasRows.
    if (removeAfterQuestion(this, textsOf(list).removeAllQuestion, [&] { ReferenceLists::clear(db, list); }))
        reload(list);
}

ListReport PurchaseReferenceWindow::printedList(ReferenceList list) const
{
    const PageTexts texts = textsOf(list);
    const QueryModel &model = *page(list).model;
    // Each printed column gets width 0 and is printed as text unless a format is given.
    auto column = [](const char *field, const QString &heading, report::Format format = report::Format::Text) {
        return ListReportColumn{QLatin1String(field), heading, format, 0};
    };
    // The printed column order differs from the grid's, with the supplier moved to the end; the
    // footer counts the model's rows at the moment of printing.
    return ListReport::fromModel(texts.printTitle, model,
                                 {column("spid", QStringLiteral("商品编号")), column("spmc", QStringLiteral("商品名称")),
                                  column("dw", QStringLiteral("单位")), column("ggxh", QStringLiteral("规格型号")),
                                  column("ys", QStringLiteral("颜色")),
                                  column("cksl", texts.quantityCaption, report::Format::Quantity),
                                  column("kc", QStringLiteral("库存数量"), report::Format::Quantity),
                                  column("ghs", QStringLiteral("供货商"))},
                                 {{1, QStringLiteral("记录总数：%1").arg(model.rowCount())}});
}

void PurchaseReferenceWindow::print(ReferenceList list)
{
    if (!hasRows(list))
        return;
    try {
        // A failure while building or previewing the report is shown, and nothing is printed.
        printedList(list).preview(this);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void PurchaseReferenceWindow::findGoods(ReferenceList list)
{
    {
        // The block destroys the finder before reload; the reload runs whatever exec returned.
        ReferenceGoodsFinder finder(m_context, list, this);
        finder.exec();
    }
    reload(list);
}

} // namespace lcjxc
