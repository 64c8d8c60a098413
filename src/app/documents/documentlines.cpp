/*
 * Builds the pending-lines grid of a document window over a QueryModel and keeps it in step with
 * the engine. Rows are read only through the window's Rows function, so nothing shows until
 * setRows and reload have run. A line is changed through GoodsItemDialog or removed after a
 * question, both through PendingLines under the session's operator name. Each change reads the
 * rows again and emits changed, so the window can recompute its total from total().
 */
#include "documentlines.h"

#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "engine/documents/pendinglines.h"
#include "engine/shell/context.h"

namespace lcjxc {

DocumentLines::DocumentLines(Context &context, DocumentKind kind, const char *gridName, const QString &amountField,
                             QWidget *window)
    : QObject(window), m_context(context), m_kind(kind), m_window(window), m_amountField(amountField)
{
    // The model is created before the grid because setModel below needs it.
    m_model = new QueryModel(this);
    m_grid = new DataGrid(window);
    m_grid->setObjectName(QString::fromLatin1(gridName));
    QList<GridColumn> columns{
        GridColumn(QStringLiteral("spmc"), QStringLiteral("商品名称"), 160).count(QStringLiteral("共#种商品")),
        GridColumn(QStringLiteral("dw"), QStringLiteral("单位"), 50),
        GridColumn(QStringLiteral("ggxh"), QStringLiteral("规格型号"), 90),
        GridColumn(QStringLiteral("ys"), QStringLiteral("颜色"), 50),
        GridColumn(QStringLiteral("dj"), QStringLiteral("单价"), 70).amount(),
        GridColumn(QStringLiteral("sl"), QStringLiteral("数量"), 60).quantity().sum(),
        GridColumn(amountField, QStringLiteral("总金额"), 90).amount().sum(),
    };
    // Sales-side lines keep the amount before discount and the rate beside
    // the amount shown, hidden.
    if (amountField == QLatin1String("zhje")) {
        // These two hidden columns are added only when the amount field is "zhje"; with "zje" the
        // grid has just the seven columns above.
        columns << GridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90).amount().sum().hidden()
                << GridColumn(QStringLiteral("dzl"), QStringLiteral("打折率"), 60).hidden();
    }
    m_grid->setColumns(columns);
    m_grid->setModel(m_model);
    m_grid->rememberWidths(&m_context.ini());

    // A double click on an empty list always offers the goods picker, whatever row was hit; on a
    // filled list only a real row (row >= 0) opens the item dialog.
    connect(m_grid, &DataGrid::doubleClicked, this, [this](int row) {
        if (count() == 0)
            Q_EMIT emptyListActivated();
        else if (row >= 0)
            editLine();
    });
}

void DocumentLines::setColumns(const QList<GridColumn> &columns)
{
    // Rows read for the columns before are read again by the caller.
    m_model->setRows({}, {});
    m_grid->setColumns(columns);
}

void DocumentLines::setRows(Rows rows) { m_rows = std::move(rows); }

void DocumentLines::reload()
{
    // Nothing is read until setRows has been called; a failed read shows the engine's message and
    // leaves the window open.
    if (!m_rows)
        return;
    try {
        m_model->load(m_rows);
    } catch (const EngineError &e) {
        Messages::info(m_window, e.message());
    }
}

int DocumentLines::count() const { return m_model->rowCount(); }

QList<qint64> DocumentLines::ids() const
{
    QList<qint64> ids;
    // Ids come from the model's "id" column in model row order, one per row, so an empty list
    // gives an empty list.
    for (int r = 0; r < m_model->rowCount(); ++r)
        ids << m_model->integer(r, QStringLiteral("id"));
    return ids;
}

Money DocumentLines::total() const
{
    Money total;
    // Sums the configured amount column over every model row; for example lines of 10.00 and 2.50
    // give 12.50, and an empty list gives a default Money.
    for (int r = 0; r < m_model->rowCount(); ++r)
        total += m_model->money(r, m_amountField);
    return total;
}

void DocumentLines::setButtonsShown(bool shown)
{
    for (QWidget *b : std::as_const(m_buttons))
        b->setVisible(shown);
}

void DocumentLines::editLine()
{
    // The row is the model's row, not the grid's sorted position, so it can index m_model
    // directly; nothing happens with no lines or no current row.
    const int row = m_grid->currentSourceRow();
    if (count() == 0 || row < 0)
        return;
    GoodsItemDialog dlg(m_context, m_window);
    dlg.applyLayout(m_layout);
    dlg.setCaptionSuffix(QString());
    const ItemEntryGoods goods = ItemEntryGoods::fromRow(*m_model, row, QStringLiteral("spid"));
    dlg.setGoods(goods);
    dlg.setPrice(m_model->money(row, QStringLiteral("dj")));
    dlg.setQuantityText(m_model->money(row, QStringLiteral("sl")).toPlain());
    // The window's setup runs last so it can override the layout, price or quantity set just
    // above.
    if (m_editSetup)
        m_editSetup(dlg, *m_model, row);
    if (dlg.exec() == QDialog::Accepted) {
        PendingLine line;
        line.id = m_model->integer(row, QStringLiteral("id"));
        line.goodsId = goods.id;
        // The discount rate (1 unless the layout shows it) is folded into
        // the price; the amount keeps full precision.
        line.price = dlg.discountedPrice();
        line.quantity = dlg.quantity();
        line.amount = dlg.lineTotal();
        line.remark = dlg.remark();
        try {
            // After the change the rows are read again, so the line is found again by its id
            // rather than by its old row number; on failure no changed signal is sent.
            PendingLines(m_context.db(), m_kind, m_context.session().czyName).change(line);
            reload();
            m_grid->selectSourceRow(m_model->findRow(QStringLiteral("id"), line.id));
            Q_EMIT changed();
        } catch (const EngineError &e) {
            Messages::info(m_window, e.message());
        }
    }
    // The focus moves whether the dialog was accepted, cancelled or the change failed.
    if (m_afterEdit)
        m_afterEdit->setFocus(Qt::OtherFocusReason);
}

void DocumentLines::deleteLine()
{
    const int row = m_grid->currentSourceRow();
    if (count() == 0 || row < 0)
        return;
    if (!Messages::question(m_window, QStringLiteral("是否要删除该商品信息?")))
        return;
    try {
        PendingLines(m_context.db(), m_kind, m_context.session().czyName)
            .remove(m_model->integer(row, QStringLiteral("id")));
    } catch (const EngineError &e) {
        // A failed removal is only reported; the list is still read again and changed is still
        // emitted.
        Messages::info(m_window, e.message());
    }
    reload();
    // Hiding the line buttons once the last line is gone keeps them shown only while lines exist.
    if (count() == 0)
        setButtonsShown(false);
    Q_EMIT changed();
}

} // namespace lcjxc
