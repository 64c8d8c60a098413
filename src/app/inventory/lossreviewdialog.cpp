#include "lossreviewdialog.h"

#include "app/common/numberformat.h"
#include "app/common/windowparts.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

QLabel *label(QWidget *owner, const char *name, const QString &text)
{
    auto *l = new QLabel(text, owner);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

LossReviewDialog::LossReviewDialog(const LossReview &review, QWidget *parent) : QDialog(parent)
{
    const bool loss = review.kind != DocumentKind::Surplus;
    const QString word = loss ? QStringLiteral("报损") : QStringLiteral("报溢");
    setObjectName(QStringLiteral("Fbsqr"));
    setWindowTitle(word + QStringLiteral("确认"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label(this, "Label1", QStringLiteral("请确认您的%1信息:").arg(word)));
    auto *warehouse = new QHBoxLayout;
    warehouse->addWidget(label(this, "Label2", word + QStringLiteral("仓库:")));
    warehouse->addWidget(label(this, "Label3", review.warehouseName), 1);
    layout->addLayout(warehouse);
    layout->addWidget(label(this, "Label4", word + QStringLiteral("商品信息:")));

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHeaderLabels({word + QStringLiteral("商品名称"), QStringLiteral("成本价"), word + QStringLiteral("数量")});
    m_list->setStyleSheet(QStringLiteral("QTreeWidget::item { border: 1px solid #d0d0d0; }")); // grid lines
    for (const LossReviewRow &row : review.rows)
        new QTreeWidgetItem(m_list, {row.goodsName, formatNumber(row.cost, NumberPattern::TwoDecimals),
                                     row.quantity.toPlain()});
    m_list->header()->resizeSection(0, 200);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    layout->addWidget(m_list, 1);

    auto *total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(label(this, "Label5", QStringLiteral("总金额:")));
    total->addWidget(label(this, "Label6", formatNumber(review.total, NumberPattern::TwoDecimals)));
    layout->addLayout(total);

    const DialogButtons b = addDialogButtons(this, layout, QStringLiteral("确定(F5)"), QStringLiteral("退出(F4)"),
                                             Qt::Key_F5, Qt::Key_F4);
    connect(b.ok, &QPushButton::clicked, this, &QDialog::accept);
    resize(420, 360);
    centreOnScreen(this);
}

bool LossReviewDialog::ask(QWidget *parent, const LossReview &review)
{
    LossReviewDialog dlg(review, parent);
    return dlg.exec() == QDialog::Accepted;
}

} // namespace lcjxc
