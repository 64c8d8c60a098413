/*
 * Modal form for one goods' opening quantity and cost. The caller fills the caption labels and
 * editors through the setters, runs exec, and after Accepted reads quantityText and cost. The
 * quantity stays a string: eventFilter checks it key by key and confirm turns an empty entry into
 * "0". Enter moves from quantity to cost, and Enter on the cost confirms, while F5 and F4 press OK
 * and Cancel.
 */
#include "openingstockdialog.h"

#include "app/common/captionlabels.h"
#include "app/common/entermovesfocus.h"
#include "app/common/numberedit.h"
#include "app/common/shortcuts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

OpeningStockDialog::OpeningStockDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFjzsp"));
    setWindowTitle(QStringLiteral("库存商品初期建帐"));

    auto *group = new QGroupBox(QStringLiteral("商品情况"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(group);
    // The value labels come back in the order of the rows passed, so indices 0 to 3 must follow
    // the id, name, unit and warehouse order.
    const QList<QLabel *> values = addCaptionRows(group, grid,
                                                  {{QStringLiteral("商品编号："), "Label1", "Label2"},
                                                   {QStringLiteral("商品名称："), "Label3", "Label4"},
                                                   {QStringLiteral("单    位："), "Label5", "Label6"},
                                                   {QStringLiteral("存入仓库："), "Label7", "Label8"}});
    m_id = values[0];
    m_name = values[1];
    m_unit = values[2];
    m_warehouse = values[3];
    // Rows 4 and 5 continue the grid below the four caption rows.
    grid->addWidget(namedLabel(group, "Label9", QStringLiteral("初期数量：")), 4, 0);
    m_quantity = new QLineEdit(QStringLiteral("0"), group);
    m_quantity->setObjectName(QStringLiteral("Edit1"));
    m_quantity->installEventFilter(this);
    grid->addWidget(m_quantity, 4, 1);
    grid->addWidget(namedLabel(group, "Label10", QStringLiteral("成本价：")), 5, 0);
    m_cost = new MoneyEdit(group);
    m_cost->setObjectName(QStringLiteral("dxCurrencyEdit1"));
    grid->addWidget(m_cost, 5, 1);
    grid->setColumnStretch(1, 1);

    auto *ok = new QPushButton(QStringLiteral("确定(F5)"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    auto *cancel = new QPushButton(QStringLiteral("取消(F4)"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    // Turning default off on both buttons leaves Enter to EnterMovesFocus, instead of Enter
    // accepting the dialog with the quantity half typed.
    for (QPushButton *b : {ok, cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &OpeningStockDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    addShortcut(this, Qt::Key_F5, ok);
    addShortcut(this, Qt::Key_F4, cancel);
    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    enter->setNext(m_quantity, m_cost);
    enter->setAction(m_cost, [this] { confirm(); });
    // Focus starts on the quantity because it is the first field in the Enter chain.
    m_quantity->setFocus();
}

void OpeningStockDialog::setGoods(const QString &id, const QString &name, const QString &unit)
{
    m_id->setText(id);
    m_name->setText(name);
    m_unit->setText(unit);
}

void OpeningStockDialog::setWarehouse(const QString &name) { m_warehouse->setText(name); }

void OpeningStockDialog::setQuantityText(const QString &text) { m_quantity->setText(text); }

void OpeningStockDialog::setCost(Money cost) { m_cost->setValue(cost); }

QString OpeningStockDialog::quantityText() const { return m_quantity->text(); }

Money OpeningStockDialog::cost() const { return m_cost->value(); }

void OpeningStockDialog::confirm()
{
    // A whitespace-only entry such as "  " also becomes "0". Any other text is kept as typed and
    // is not checked here.
    if (m_quantity->text().trimmed().isEmpty())
        m_quantity->setText(QStringLiteral("0"));
    accept();
}

bool OpeningStockDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The quantity takes digits, the point, the signs, "%" and "'".
    if (watched == m_quantity && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Keys whose text is empty or non-printing, such as Backspace, the arrows, Tab and Enter
        // (which gives a carriage return), pass through, so editing and the Enter chain still
        // work.
        if (!text.isEmpty() && text.at(0).isPrint()) {
            for (const QChar c : text) {
                // QChar::isDigit also accepts digits from other scripts. The check against '9'
                // keeps only ASCII 0 to 9, so a fullwidth 1 (U+FF11) is rejected. Returning true
                // swallows the key.
                if (!(c.isDigit() && c.unicode() <= u'9') && !QStringLiteral(".+-%'").contains(c))
                    return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lcjxc
