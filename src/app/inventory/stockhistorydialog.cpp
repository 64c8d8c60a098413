/*
 * Builds the advanced query dialog of a stock document history and turns its choices into
 * StockHistoryConditions. The constructor fills a warehouse list and a handler list from the
 * database, each behind an "all" entry, and adds a stocktake check box only when the texts give it
 * a caption. After the dialog is accepted, conditions() reads the widgets and treats the first
 * entry as no narrowing.
 */
#include "stockhistorydialog.h"

#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "engine/errors.h"
#include "engine/masterdata/staff.h"
#include "engine/masterdata/warehouses.h"
#include "engine/shell/context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

StockHistoryDialog::StockHistoryDialog(Context &context, const StockHistoryDialogTexts &texts, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(texts.objectName));
    setWindowTitle(texts.caption);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    auto *warehouseCaption = new QLabel(texts.warehouseCaption, this);
    warehouseCaption->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(warehouseCaption, 0, 0);
    m_warehouse = new QComboBox(this);
    m_warehouse->setObjectName(QStringLiteral("ComboBox1"));
    grid->addWidget(m_warehouse, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("经 办 人："), this), 1, 0);
    m_handler = new QComboBox(this);
    m_handler->setObjectName(QStringLiteral("ComboBox2"));
    grid->addWidget(m_handler, 1, 1);
    grid->setColumnStretch(1, 1);
    // The check box exists only with a caption; otherwise m_stocktake stays null, which
    // conditions() checks before reading it.
    if (!texts.stocktakeCaption.isEmpty()) {
        m_stocktake = new QCheckBox(texts.stocktakeCaption, this);
        m_stocktake->setObjectName(QStringLiteral("CheckBox1"));
        grid->addWidget(m_stocktake, 2, 0, 1, 2);
    }

    // The "all" entries go in first, so index 0 means no narrowing and the database names start at
    // index 1.
    m_warehouse->addItem(QStringLiteral("所有仓库"));
    m_handler->addItem(QStringLiteral("所有经办人"));
    // A failed read shows its message and keeps whatever entries were added before it; the dialog
    // still opens and can be used.
    try {
        m_warehouse->addItems(Warehouses::names(context.db()));
        for (const StaffRow &s : Staff(context.db()).all())
            m_handler->addItem(s.name);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }

    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定(F5)"), QStringLiteral("退出(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    buttons.ok->setObjectName(QStringLiteral("Button1"));
    buttons.leave->setObjectName(QStringLiteral("Button2"));
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *enter = new EnterMovesFocus(this);
    enter->setNext(m_warehouse, m_handler);
    // Enter in the handler list confirms, like F5 and the OK button.
    enter->setAction(m_handler, [this] { accept(); });
    setFixedSize(sizeHint());
}

StockHistoryConditions StockHistoryDialog::conditions() const
{
    StockHistoryConditions c;
    // Index 0 (the "all" entry) and -1 (an empty list) both leave the name empty, meaning no
    // filter on it.
    if (m_warehouse->currentIndex() > 0)
        c.warehouseName = m_warehouse->currentText().trimmed();
    if (m_handler->currentIndex() > 0)
        c.handlerName = m_handler->currentText().trimmed();
    // Without a check box this is always false.
    c.stocktakeOnly = m_stocktake && m_stocktake->isChecked();
    return c;
}

} // namespace lcjxc
