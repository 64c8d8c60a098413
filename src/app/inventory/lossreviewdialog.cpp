/*
 * Builds the confirmation window that a loss or surplus save shows before it writes anything. One
 * word, 报损 or 报溢, is chosen from the review's kind and goes into the title and every caption, so
 * one layout serves both kinds. The warehouse name sits in its own row. The review's rows fill a
 * read-only grid in their given order, with the formatted total under the grid. ask() builds the
 * dialog, runs it modally and reports true only when it ends Accepted.
 */
#include "lossreviewdialog.h"

#include "app/common/datagrid.h"
#include "app/common/numberformat.h"
#include "app/common/querymodel.h"
#include "app/common/windowparts.h"

#include <QLabel>
#include <QPushButton>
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
    // Any kind other than Surplus reads as a loss, so the word is 报损 unless the review is marked
    // as a surplus.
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

    // The shop's one list: grid lines, the current line in the selection's
    // colours, no sorting (the lines stay in the document's order).
    auto *rows = new QueryModel(this);
    // Each review row becomes one model row of name, cost and quantity as plain text, in the same
    // order as the three column keys passed to setRows.
    QList<QVariantList> values;
    for (const LossReviewRow &row : review.rows)
        values.append({row.goodsName, row.cost.toPlain(), row.quantity.toPlain()});
    rows->setRows({QStringLiteral("spmc"), QStringLiteral("cbj"), QStringLiteral("sl")}, values);
    m_list = new DataGrid(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setColumns({GridColumn(QStringLiteral("spmc"), word + QStringLiteral("商品名称"), 200),
                        GridColumn(QStringLiteral("cbj"), QStringLiteral("成本价"), 80).amount(),
                        GridColumn(QStringLiteral("sl"), word + QStringLiteral("数量"), 80).quantity()});
    m_list->setSortingEnabled(false);
    m_list->setFooterVisible(false);
    m_list->setModel(rows);
    layout->addWidget(m_list, 1);

    auto *total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(label(this, "Label5", QStringLiteral("总金额:")));
    // The total is formatted with the two-decimal pattern, while the row values go in as
    // Money::toPlain text.
    total->addWidget(label(this, "Label6", formatNumber(review.total, NumberPattern::TwoDecimals)));
    layout->addLayout(total);

    const DialogButtons b = addDialogButtons(this, layout, QStringLiteral("确定(F5)"), QStringLiteral("退出(F4)"),
                                             Qt::Key_F5, Qt::Key_F4);
    // Only the OK button is wired to accept here, so any other way out of exec() counts as a
    // decline in ask().
    connect(b.ok, &QPushButton::clicked, this, &QDialog::accept);
    resize(420, 360);
    centreOnScreen(this);
}

bool LossReviewDialog::ask(QWidget *parent, const LossReview &review)
{
    // The dialog lives on the stack for the single exec() call and is destroyed when ask returns.
    LossReviewDialog dlg(review, parent);
    return dlg.exec() == QDialog::Accepted;
}

} // namespace lcjxc
