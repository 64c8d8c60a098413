/*
 * Lets the operator pick or delete one of the till's held sales. The constructor reads
 * HeldSales::list and fills the list with one row per sale, keeping the sale number as each row's
 * value. takeSelected stores that number in m_chosen and accepts, so the caller reads chosenNumber
 * after exec. deleteSelected removes the sale through HeldSales::remove before it drops the row.
 * Deleting the last row rejects the dialog.
 */
#include "heldsalesdialog.h"

#include "app/common/busycursor.h"
#include "app/common/itemlistview.h"
#include "app/common/messages.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "engine/pos/heldsales.h"
#include "engine/pos/till.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace lcjxc {

HeldSalesDialog::HeldSalesDialog(Till &till, QWidget *parent) : QDialog(parent), m_till(till)
{
    setObjectName(QStringLiteral("Fposjg"));
    setWindowTitle(QStringLiteral("解挂"));
    resize(460, 320);
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(QStringLiteral("请选择要解挂的销售单:"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(caption);
    m_list = new ItemListView(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setColumns({QStringLiteral("销售单号"), QStringLiteral("商品名称")});
    m_list->setStyle(ItemListView::Style::Details);
    // The fixed widths are set only when the list shows as a tree view, which is the details style
    // set just above.
    if (auto *details = qobject_cast<QTreeView *>(m_list->activeView())) {
        details->setColumnWidth(0, 100);
        details->setColumnWidth(1, 310);
    }
    layout->addWidget(m_list, 1);

    auto *row = new QHBoxLayout;
    row->addStretch();
    QPushButton *take = addPushButton(this, row, "Button1", QStringLiteral("确定(F5)"));
    QPushButton *remove = addPushButton(this, row, "Button3", QStringLiteral("删除(F3)"));
    QPushButton *leave = addPushButton(this, row, "Button2", QStringLiteral("退出(F4)"));
    layout->addLayout(row);
    connect(take, &QPushButton::clicked, this, &HeldSalesDialog::takeSelected);
    connect(remove, &QPushButton::clicked, this, &HeldSalesDialog::deleteSelected);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    // A row of -1 from activated means no entry, so it is ignored rather than treated as a take.
    connect(m_list, &ItemListView::activated, this, [this](int row) {
        if (row >= 0)
            takeSelected();
    });
    // F5, F3 and F4 click the same buttons as the mouse, so shortcuts and clicks share one path.
    addShortcut(this, Qt::Key_F5, take);
    addShortcut(this, Qt::Key_F3, remove);
    addShortcut(this, Qt::Key_F4, leave);

    // runOrTell reports a failed read and leaves whatever was added so far, which is an empty list
    // when the read itself fails.
    runOrTell(this, [this] {
        for (const HeldSale &sale : HeldSales::list(m_till))
            m_list->addItem(sale.number, {sale.goodsNames.join(u' ') + u' '}, sale.number);
    });
    // A held sale's number shows whole, however long.
    if (auto *details = qobject_cast<QTreeView *>(m_list->activeView())) {
        // The number column grows to fit its contents but never shrinks below the width it was
        // given. With contents needing 140, it ends at 140; with contents needing 80, it stays at
        // 100.
        const int given = details->columnWidth(0);
        details->resizeColumnToContents(0);
        details->setColumnWidth(0, std::max(given, details->columnWidth(0)));
    }
    if (m_list->count() > 0)
        m_list->selectRow(0);
    // The focus goes to the inner view, so the arrow keys and Enter act on the list at once.
    m_list->activeView()->setFocus(Qt::OtherFocusReason);
}

void HeldSalesDialog::takeSelected()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // The row's value is the sale number stored when the list was filled, not the displayed goods
    // text.
    m_chosen = m_list->value(row).toString();
    accept();
}

void HeldSalesDialog::deleteSelected()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    {
        // The busy cursor lasts only for the removal. It is released before the message so the
        // message box shows the normal cursor.
        BusyCursor busy;
        try {
            HeldSales::remove(m_till, m_list->value(row).toString());
        } catch (const EngineError &e) {
            busy.release();
            Messages::info(this, e.message());
            return;
        }
    }
    // The row is removed only after the engine removal succeeded, so a failure leaves the list
    // unchanged.
    m_list->removeItem(row);
    if (m_list->count() == 0) {
        reject();
        return;
    }
    // The entry now at its place, or the top one when it was the last.
    m_list->selectRow(row < m_list->count() ? row : 0);
}

} // namespace lcjxc
