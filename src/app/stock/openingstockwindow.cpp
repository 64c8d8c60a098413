/*
 * Two-pane opening-stock window. The left pane lists goods from the first-N load or a search, and
 * the right pane shows the opening rows of the chosen warehouse. Goods reach a warehouse through
 * the add button, F2, activating a goods row, Enter on a search with exactly one hit, or dragging
 * a row onto the stock list. Each of these paths ends in addToWarehouse, which turns a goods the
 * warehouse already holds into a change of its existing row. m_warehouse and m_warehouseName hold
 * the chosen warehouse, with 0 meaning none. Every write through OpeningStock is followed by
 * reloadStock and by reselecting the goods' row by id.
 */
#include "openingstockwindow.h"

#include "app/common/busycursor.h"
#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/shortcuts.h"
#include "app/stock/openingstockdialog.h"
#include "engine/inventory/openingstock.h"
#include "engine/masterdata/goods.h"
#include "engine/masterdata/warehouses.h"
#include "engine/shell/context.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTableView>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// The custom MIME format marks a drag that carries a goods id as UTF-8 bytes. The stock viewport
// accepts only drags in this format.
const QString GoodsMime = QStringLiteral("application/x-lcjxc-goods");

// Search as the text is typed once it is longer than two bytes in GBK (two
// Chinese characters, or three letters).
bool longEnoughToSearch(const QString &text)
{
    // The length is measured after trimming, so " ab " counts 2 bytes and does not search, while
    // "abc" counts 3 and does.
    QStringEncoder gbk("GBK");
    const QByteArray bytes = gbk.encode(text.trimmed());
    return bytes.size() > 2;
}

// Each row's value order must match GoodsFields. Money values are converted to double for the
// grid.
QList<QVariantList> goodsRows(const QList<GoodsRecord> &goods)
{
    QList<QVariantList> rows;
    rows.reserve(goods.size());
    for (const GoodsRecord &g : goods)
        rows << QVariantList{g.id, g.spmc, g.dw, g.ggxh, g.ys, g.jj.toDouble(), g.kc.toDouble()};
    return rows;
}

// Both field lists give the column names by position: GoodsFields matches goodsRows, and
// StockFields matches the values built in reloadStock.
const QStringList GoodsFields{"id", "spmc", "dw", "ggxh", "ys", "jj", "kc"};
const QStringList StockFields{"id", "spid", "spmc", "dw", "ggxh", "ys", "sl", "cbj"};

} // namespace

OpeningStockWindow::OpeningStockWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("TFkcspjz"));
    setWindowTitle(QStringLiteral("库存商品期初建帐"));
    buildWindow();
    resize(1040, 600);
}

void OpeningStockWindow::buildWindow()
{
    // Goods list.
    auto *goodsBox = new QGroupBox(QStringLiteral("商品信息"), this);
    goodsBox->setObjectName(QStringLiteral("GroupBox1"));
    auto *searchCaption = new QLabel(QStringLiteral("商品编号或名称："), goodsBox);
    searchCaption->setObjectName(QStringLiteral("Label1"));
    m_search = new QLineEdit(goodsBox);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setToolTip(QStringLiteral("可以输入商品编号，商品名称，简码点回车键查询"));
    m_search->installEventFilter(this);
    auto *add = new QPushButton(QStringLiteral("增加到仓库(F2)"), goodsBox);
    add->setObjectName(QStringLiteral("Button1"));
    m_goods = new QueryModel(this);
    // The model gets its field names with no rows, so the grid columns bind before any data is
    // loaded.
    m_goods->setRows(GoodsFields, {});
    m_goodsGrid = new DataGrid(goodsBox);
    m_goodsGrid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_goodsGrid->setColumns({
        GridColumn("id", "商品编号", 90),
        GridColumn("spmc", "商品名称", 140),
        GridColumn("dw", "单位", 50),
        GridColumn("ggxh", "规格", 70),
        GridColumn("ys", "颜色", 50),
        GridColumn("jj", "参考进价").currency(),
        GridColumn("kc", "库存数").quantity(),
    });
    // Indices 5 and 6 refer to the setColumns order, so the reference price and stock count are
    // loaded but hidden.
    m_goodsGrid->setColumnVisible(5, false);
    m_goodsGrid->setColumnVisible(6, false);
    m_goodsGrid->setModel(m_goods);
    // The viewport filter sees mouse presses and moves, which eventFilter uses to start dragging a
    // goods row.
    m_goodsGrid->view()->viewport()->installEventFilter(this);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchCaption);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(add);
    auto *goodsLayout = new QVBoxLayout(goodsBox);
    goodsLayout->addLayout(searchRow);
    goodsLayout->addWidget(m_goodsGrid, 1);

    // Stock rows of the chosen warehouse.
    auto *stockBox = new QGroupBox(QStringLiteral("库存商品"), this);
    stockBox->setObjectName(QStringLiteral("GroupBox2"));
    auto *warehouseCaption = new QLabel(QStringLiteral("选择仓库："), stockBox);
    warehouseCaption->setObjectName(QStringLiteral("Label2"));
    m_warehouses = new QComboBox(stockBox);
    m_warehouses->setObjectName(QStringLiteral("ComboBox1"));
    m_stock = new QueryModel(this);
    m_stock->setRows(StockFields, {});
    m_stockGrid = new DataGrid(stockBox);
    m_stockGrid->setObjectName(QStringLiteral("dxDBGrid2"));
    m_stockGrid->setColumns({
        GridColumn("spid", "商品编号", 90),
        GridColumn("spmc", "商品名称", 140),
        GridColumn("dw", "单位", 50),
        GridColumn("ggxh", "规格型号", 70),
        GridColumn("ys", "颜色", 50),
        GridColumn("sl", "初期数量", 80).quantity(),
        GridColumn("cbj", "成本价", 90).currency(),
    });
    // Index 4 is the colour column of the stock list.
    m_stockGrid->setColumnVisible(4, false);
    m_stockGrid->setModel(m_stock);
    // Drops are enabled on the viewport because that is where the drag events arrive. eventFilter
    // decides which drags to accept.
    m_stockGrid->view()->viewport()->setAcceptDrops(true);
    m_stockGrid->view()->viewport()->installEventFilter(this);
    auto *modify = new QPushButton(QStringLiteral("修改数量或成本价"), stockBox);
    modify->setObjectName(QStringLiteral("Button2"));
    auto *leave = new QPushButton(QStringLiteral("退出"), stockBox);
    leave->setObjectName(QStringLiteral("Button3"));
    auto *warehouseRow = new QHBoxLayout;
    warehouseRow->addWidget(warehouseCaption);
    warehouseRow->addWidget(m_warehouses, 1);
    auto *stockButtons = new QHBoxLayout;
    stockButtons->addStretch();
    stockButtons->addWidget(modify);
    stockButtons->addWidget(leave);
    auto *stockLayout = new QVBoxLayout(stockBox);
    stockLayout->addLayout(warehouseRow);
    stockLayout->addWidget(m_stockGrid, 1);
    stockLayout->addLayout(stockButtons);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(goodsBox, 1);
    layout->addWidget(stockBox, 1);
    // Both lists wide enough for their columns without scrolling sideways.
    for (DataGrid *grid : {m_goodsGrid, m_stockGrid}) {
        QTableView *view = grid->view();
        // The minimum width is the header length plus two frame widths plus the vertical scroll
        // bar. It is taken after setColumns, so it includes the column widths.
        grid->setMinimumWidth(view->horizontalHeader()->length() + 2 * view->frameWidth()
                              + view->verticalScrollBar()->sizeHint().width());
    }

    for (QPushButton *b : {add, modify, leave}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Every warehouse, none chosen.
    try {
        // If reading the warehouses fails, the error is shown and the combo stays empty, but the
        // window still opens.
        m_warehouses->addItems(Warehouses::names(m_context.db()));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    // No warehouse is chosen at first, so m_warehouse stays 0 and addToWarehouse refuses until the
    // operator picks one.
    m_warehouses->setCurrentIndex(-1);
    // Index -1 comes from clearing the selection and is ignored, so the previous warehouse stays
    // chosen.
    connect(m_warehouses, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            chooseWarehouse(m_warehouses->itemText(index));
    });

    // textEdited fires only on user typing, not on setText, so a search runs on each keystroke
    // once the text is long enough.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (longEnoughToSearch(text))
            search(text);
    });
    // Enter searches whatever the length of the text, including short text that typing alone would
    // not search.
    connect(m_search, &QLineEdit::returnPressed, this, &OpeningStockWindow::searchOnEnter);
    connect(add, &QPushButton::clicked, this, &OpeningStockWindow::addToWarehouse);
    addShortcut(this, Qt::Key_F2, add);
    connect(m_goodsGrid, &DataGrid::rowActivated, this, [this] { addToWarehouse(); });
    connect(modify, &QPushButton::clicked, this, &OpeningStockWindow::modifyStockRow);
    connect(m_stockGrid, &DataGrid::rowActivated, this, [this] { modifyStockRow(); });
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
}

void OpeningStockWindow::showFirstGoods(int limit)
{
    try {
        m_goods->setRows(GoodsFields, goodsRows(Goods::first(m_context.db(), limit)));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

// busy lives inside the try block, so it is destroyed during unwinding before the catch block
// shows the message.
void OpeningStockWindow::search(const QString &text)
{
    try {
        BusyCursor busy;
        m_goods->setRows(GoodsFields, goodsRows(Goods::search(m_context.db(), text.trimmed())));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
}

void OpeningStockWindow::searchOnEnter()
{
    search(m_search->text());
    // A single hit goes straight to adding. This relies on that row being current, because
    // addToWarehouse returns when no row is current. Two or more hits move focus to the grid so
    // the operator can pick one.
    if (m_goodsGrid->rowCount() == 1)
        addToWarehouse();
    else if (m_goodsGrid->rowCount() > 1)
        m_goodsGrid->view()->setFocus(Qt::OtherFocusReason);
}

void OpeningStockWindow::chooseWarehouse(const QString &name)
{
    BusyCursor busy;
    // Reset first so that an unknown name or an engine error leaves no warehouse chosen and an
    // empty stock list.
    m_warehouse = 0;
    m_warehouseName.clear();
    try {
        // Warehouses are matched by name, and the first one with that name wins.
        for (const Warehouse &w : Warehouses::all(m_context.db())) {
            if (w.ckmc == name) {
                m_warehouse = w.id;
                m_warehouseName = w.ckmc;
                break;
            }
        }
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    // Syncs the combo when it is called with a name that is not current. The signal is blocked so
    // setting the index does not call this method again through currentIndexChanged.
    if (m_warehouses->currentText() != name) {
        const QSignalBlocker block(m_warehouses);
        m_warehouses->setCurrentIndex(m_warehouses->findText(name));
    }
    reloadStock();
}

void OpeningStockWindow::reloadStock()
{
    QList<QVariantList> rows;
    // With no warehouse chosen, the empty row list clears the stock grid.
    if (m_warehouse != 0) {
        try {
            for (const OpeningStockRow &r : OpeningStock(m_context.db()).rows(m_warehouse))
                rows << QVariantList{r.id, r.goodsId, r.goodsName, r.unit, r.model, r.colour, r.quantity.toDouble(),
                                     r.cost.toDouble()};
        } catch (const EngineError &e) {
            Messages::info(this, e.message());
        }
    }
    m_stock->setRows(StockFields, rows);
}

void OpeningStockWindow::addToWarehouse()
{
    // Returns without any message when no goods row is current.
    const int goodsRow = m_goodsGrid->currentSourceRow();
    if (goodsRow < 0)
        return;
    if (m_warehouse == 0) {
        Messages::info(this, QStringLiteral("请先选择仓库！"));
        return;
    }
    const QString goodsId = m_goods->text(goodsRow, QStringLiteral("id"));
    // A goods the warehouse holds already is offered for a change instead.
    const int existing = m_stock->findRow(QStringLiteral("spid"), goodsId);
    if (existing >= 0) {
        m_stockGrid->selectSourceRow(existing);
        if (Messages::question(this, QStringLiteral("仓库中已经存在该商品，是否要修改该商品?")))
            openDialogFor(existing);
        return;
    }
    {
        OpeningStockDialog dialog(this);
        dialog.setGoods(goodsId, m_goods->text(goodsRow, QStringLiteral("spmc")),
                        m_goods->text(goodsRow, QStringLiteral("dw")));
        dialog.setWarehouse(m_warehouseName);
        dialog.setQuantityText(QStringLiteral("0"));
        // A default Money starts the cost field empty for a new row.
        dialog.setCost({});
        if (dialog.exec() == QDialog::Accepted) {
            try {
                // The quantity is passed as the typed text, together with the cost and the chosen
                // warehouse id.
                OpeningStock(m_context.db()).add(goodsId, m_warehouse, dialog.quantityText(), dialog.cost());
            } catch (const EngineError &e) {
                Messages::info(this, e.message());
            }
            // The list is reloaded even after a failed write, so it shows the stored state. The
            // row is then found again by goods id.
            reloadStock();
            const int added = m_stock->findRow(QStringLiteral("spid"), goodsId);
            if (added >= 0)
                m_stockGrid->selectSourceRow(added);
        }
    }
    // Focus returns to the search field for the next goods, and the FocusIn branch of eventFilter
    // selects its text.
    m_search->setFocus(Qt::OtherFocusReason);
}

void OpeningStockWindow::modifyStockRow()
{
    const int row = m_stockGrid->currentSourceRow();
    if (row < 0)
        return;
    openDialogFor(row);
}

void OpeningStockWindow::openDialogFor(int stockRow)
{
    // The stored row's id is read from the model before the dialog runs, because reloadStock
    // afterwards replaces the model's rows.
    const qint64 rowId = m_stock->integer(stockRow, QStringLiteral("id"));
    const QString goodsId = m_stock->text(stockRow, QStringLiteral("spid"));
    OpeningStockDialog dialog(this);
    dialog.setGoods(goodsId, m_stock->text(stockRow, QStringLiteral("spmc")),
                    m_stock->text(stockRow, QStringLiteral("dw")));
    dialog.setWarehouse(m_warehouseName);
    // The quantity column is read as money and turned into plain text for the dialog's text field.
    dialog.setQuantityText(m_stock->money(stockRow, QStringLiteral("sl")).toPlain());
    dialog.setCost(m_stock->money(stockRow, QStringLiteral("cbj")));
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        OpeningStock(m_context.db()).modify(rowId, dialog.quantityText(), dialog.cost());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    reloadStock();
    // The row is reselected by goods id because the reloaded rows may come back in a different
    // order, which would make stockRow stale.
    const int again = m_stock->findRow(QStringLiteral("spid"), goodsId);
    if (again >= 0)
        m_stockGrid->selectSourceRow(again);
}

bool OpeningStockWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::FocusIn) {
        // Queued so selectAll runs after focus-in handling and any click that places the cursor,
        // which would otherwise undo the selection. Returning false still lets the line edit
        // handle the focus event.
        QMetaObject::invokeMethod(m_search, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    // A goods row dragged onto the stock list is added to the warehouse.
    QWidget *goodsViewport = m_goodsGrid->view()->viewport();
    QWidget *stockViewport = m_stockGrid->view()->viewport();
    if (watched == goodsViewport) {
        if (event->type() == QEvent::MouseButtonPress) {
            // The press position is stored to measure how far the mouse moves before a drag
            // starts.
            m_dragStart = static_cast<QMouseEvent *>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            auto *move = static_cast<QMouseEvent *>(event);
            // A drag starts only with the left button held, a current goods row and a Manhattan
            // distance of at least the platform drag distance. For example, with a distance of 10,
            // a press at (5,5) and a move to (12,8) gives 7+3=10 and starts the drag.
            if ((move->buttons() & Qt::LeftButton) && m_goodsGrid->currentSourceRow() >= 0
                && (move->position().toPoint() - m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
                auto *mime = new QMimeData;
                mime->setData(GoodsMime, m_goods->text(m_goodsGrid->currentSourceRow(), QStringLiteral("id")).toUtf8());
                auto *drag = new QDrag(goodsViewport);
                drag->setMimeData(mime);
                // exec blocks until the drag ends. Returning true keeps the grid from treating the
                // move as a selection drag.
                drag->exec(Qt::CopyAction);
                return true;
            }
        }
        return false;
    }
    if (watched == stockViewport) {
        // Enter and move events in the goods format are accepted so the cursor shows the drop is
        // allowed. Other formats fall through to false.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDropEvent *>(event);
            if (drag->mimeData()->hasFormat(GoodsMime)) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            if (drop->mimeData()->hasFormat(GoodsMime)) {
                drop->acceptProposedAction();
                // The goods row is found by the dropped id and selected. The add is queued so the
                // drop finishes before addToWarehouse opens its modal dialog.
                const int row = m_goods->findRow(QStringLiteral("id"), QString::fromUtf8(drop->mimeData()->data(GoodsMime)));
                if (row >= 0) {
                    m_goodsGrid->selectSourceRow(row);
                    QMetaObject::invokeMethod(this, &OpeningStockWindow::addToWarehouse, Qt::QueuedConnection);
                }
                return true;
            }
        }
        return false;
    }
    // Events on other watched objects go to QDialog's default filter.
    return QDialog::eventFilter(watched, event);
}

} // namespace lcjxc
