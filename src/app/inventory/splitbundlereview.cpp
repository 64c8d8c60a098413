/*
 * Builds the review dialog that a split or bundle save shows before it asks its other questions.
 * Every caption and list title comes from SplitBundleSave::texts for the kind, so one layout
 * serves both directions, and every value comes from the SplitBundleReview. Each value label gets
 * an object name, so valueText can find it again by that name. The review's lines fill a read-only
 * grid in their given order.
 */
#include "splitbundlereview.h"

#include "app/common/datagrid.h"
#include "app/common/querymodel.h"
#include "app/common/windowparts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

SplitBundleReviewDialog::SplitBundleReviewDialog(SplitBundleKind kind, const SplitBundleReview &review,
                                                 QWidget *parent)
    : QDialog(parent)
{
    // A reference into the kind's text table, which supplies the caption, heading, field captions
    // and the four list column titles.
    const SplitBundleTexts &t = SplitBundleSave::texts(kind);
    setObjectName(QStringLiteral("Fcfqr"));
    setWindowTitle(t.caption);

    auto *layout = new QVBoxLayout(this);
    QLabel *heading = label(this, "Label1", t.heading);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto *grid = new QGridLayout;
    grid->addWidget(label(this, "Label2", t.warehouseCaption), 0, 0);
    // The warehouse and goods values span the five columns to their right, above the before,
    // change and after row, which uses those columns one by one.
    grid->addWidget(label(this, "Label3", review.warehouseName), 0, 1, 1, 5);
    grid->addWidget(label(this, "Label4", t.goodsCaption), 1, 0);
    grid->addWidget(label(this, "Label5", review.goods.name), 1, 1, 1, 5);
    grid->addWidget(label(this, "Label6", t.beforeCaption), 2, 0);
    grid->addWidget(label(this, "Label7", review.goods.before.toPlain()), 2, 1);
    grid->addWidget(label(this, "Label8", t.changeCaption), 2, 2);
    grid->addWidget(label(this, "Label9", review.goods.change.toPlain()), 2, 3);
    grid->addWidget(label(this, "Label10", t.afterCaption), 2, 4);
    grid->addWidget(label(this, "Label11", review.goods.after.toPlain()), 2, 5);
    layout->addLayout(grid);
    layout->addWidget(label(this, "Label12", t.listCaption));

    auto *rows = new QueryModel(this);
    QList<QVariantList> values;
    for (const SplitBundleReview::Row &r : review.lines)
        values.append({r.name, r.before.toPlain(), r.change.toPlain(), r.after.toPlain()});
    rows->setRows({QStringLiteral("name"), QStringLiteral("before"), QStringLiteral("change"), QStringLiteral("after")},
                  values);
    m_list = new DataGrid(this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    // QList::value gives an empty title for a missing entry, so a kind with fewer than four column
    // texts leaves those headers blank instead of failing.
    m_list->setColumns({GridColumn(QStringLiteral("name"), t.listColumns.value(0), 180),
                        GridColumn(QStringLiteral("before"), t.listColumns.value(1), 90).align(Qt::AlignRight),
                        GridColumn(QStringLiteral("change"), t.listColumns.value(2), 90).align(Qt::AlignRight),
                        GridColumn(QStringLiteral("after"), t.listColumns.value(3), 90).align(Qt::AlignRight)});
    // Sorting stays off so the rows keep the review's order.
    m_list->setSortingEnabled(false);
    m_list->setFooterVisible(false);
    m_list->setModel(rows);
    layout->addWidget(m_list, 1);

    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定(F5)"), QStringLiteral("退出(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(520, 380);
}

QString SplitBundleReviewDialog::valueText(const char *name) const
{
    // findChild searches all descendants by object name, and an unknown name yields an empty
    // string rather than a null access.
    const auto *l = findChild<QLabel *>(QString::fromLatin1(name));
    return l ? l->text() : QString();
}

} // namespace lcjxc
