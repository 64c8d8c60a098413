/*
 * Shows the chosen period and partner as fixed red labels, takes a goods text, and hands it to the
 * caller's Run callback. Pressing the query button or Enter in the goods field calls query(),
 * which calls the callback while the dialog is still open and then accepts it. The dialog reads no
 * data itself; the page's callback decides which partner and which run follow.
 */
#include "accountgoodsquerydialog.h"

#include "app/common/windowparts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &text, bool red = false)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    if (red)
        l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

} // namespace

AccountGoodsQueryDialog::AccountGoodsQueryDialog(AccountGoodsPages::Page page, const QString &period,
                                                 const QString &partner, Run run, QWidget *parent)
    : QDialog(parent), m_run(std::move(run))
{
    using Page = AccountGoodsPages::Page;
    // The same object name is used for all three pages; only the title changes.
    setObjectName(QStringLiteral("Fkhxf"));
    setWindowTitle(page == Page::Supply  ? QStringLiteral("供货商供货情况高级查询")
                   : page == Page::Sales ? QStringLiteral("供货商商品销售情况高级查询")
                                         : QStringLiteral("客户消费情况高级查询"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label(this, "Label1", QStringLiteral("以下是您所选择的查询条件:")));
    auto *grid = new QGridLayout;
    grid->addWidget(label(this, "Label2", QStringLiteral("查询时间: ")), 0, 0);
    // The period and the partner arrive as finished text and cannot be edited here.
    grid->addWidget(label(this, "Label3", period, true), 0, 1);
    grid->addWidget(label(this, "Label4",
                          page == Page::Consumption ? QStringLiteral("客户名称: ") : QStringLiteral("供货商名称:")),
                    1, 0);
    grid->addWidget(label(this, "Label5", partner, true), 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addWidget(label(this, "Label6", QStringLiteral("请在下面输入您要查询的商品信息:")));
    auto *goodsRow = new QHBoxLayout;
    goodsRow->addWidget(label(this, "Label7", QStringLiteral("商品信息:")));
    m_goods = new QLineEdit(this);
    m_goods->setObjectName(QStringLiteral("Edit4"));
    goodsRow->addWidget(m_goods, 1);
    layout->addLayout(goodsRow);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("查询(F5)"), QStringLiteral("退出(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &AccountGoodsQueryDialog::query);
    // Enter in the goods field behaves like the F5 button.
    connect(m_goods, &QLineEdit::returnPressed, this, &AccountGoodsQueryDialog::query);
    // The size is fixed at the layout's hint, but never narrower than 320 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
    centreOnScreen(this);
    m_goods->setFocus();
}

// An empty callback is skipped, and the text is trimmed before it is passed on, so an all-blank
// entry arrives as an empty string.
void AccountGoodsQueryDialog::query()
{
    if (m_run)
        m_run(m_goods->text().trimmed());
    accept();
}

} // namespace lcjxc
