#pragma once

#include "app/common/gridcolumn.h"
#include "app/documents/goodsitemdialog.h"
#include "engine/db/money.h"
#include "engine/documents/documentkind.h"

#include <QList>
#include <QObject>
#include <QSqlQuery>

#include <functional>

namespace lcjxc {

class Context;
class DataGrid;
class QueryModel;

// The pending lines of a document window: the list with its footers (count of
// goods, sums of quantity and amount), the change of a line's price and
// quantity through the item dialog, the removal of a line after asking, and
// the line buttons (change, delete, print) that show only while the operator
// has added lines. The rows come from the window's engine function, which
// lists this operator's lines of the document's current number with the
// goods texts (id, spid, spmc, dw, ggxh, ys, dj, sl, the amount, kc, sccs, bz).
//
//   m_lines = new DocumentLines(context, DocumentKind::PurchaseReceipt, "DBGridEh1", QStringLiteral("zje"), this);
//   m_lines->setRows([this, &db, op] { return OpenLines::select(db, DocumentKind::PurchaseReceipt, op, m_header->number(), m_ownLines); });
//   m_lines->setLineButtons({edit, remove, print});
//   connect(m_lines, &DocumentLines::changed, this, [this] { m_payment->setPayable(m_lines->total()); });
class DocumentLines : public QObject
{
    Q_OBJECT
public:
    using Rows = std::function<QSqlQuery()>;

    // `amountField` is the column summed as the document's total (zje, or
    // zhje for sales).
    DocumentLines(Context &context, DocumentKind kind, const char *gridName, const QString &amountField,
                  QWidget *window);

    DataGrid *grid() const { return m_grid; }
    QueryModel *model() const { return m_model; }

    void setRows(Rows rows);
    // Reads the lines again; a failure is reported.
    void reload();
    int count() const;
    // The line ids listed, in order.
    QList<qint64> ids() const;
    // The sum of the lines' amounts.
    Money total() const;

    // A window whose document changes kind (loss and surplus) lists and
    // changes the lines of the new kind from then on.
    void setKind(DocumentKind kind) { m_kind = kind; }
    // Columns of the window's own in place of the standard ones (loss and
    // surplus shows each line's remark in place of price and amount); the
    // list is emptied until the caller reads its rows again.
    void setColumns(const QList<GridColumn> &columns);

    void setLineButtons(const QList<QWidget *> &buttons) { m_buttons = buttons; }
    void setButtonsShown(bool shown);
    // The item dialog's layout for a changed line.
    void setItemLayout(GoodsItemDialog::Layout layout) { m_layout = layout; }
    // The field that takes the focus after a line's dialog closes.
    void setFocusAfterEdit(QWidget *field) { m_afterEdit = field; }
    // What a window changes in the item dialog for a changed line, after the
    // layout, goods, price and quantity are set (a bundle hides the price it
    // keeps, loss and surplus show the line's remark): the dialog, the lines
    // and the line's row.
    using EditSetup = std::function<void(GoodsItemDialog &dialog, const QueryModel &lines, int row)>;
    void setEditSetup(EditSetup setup) { m_editSetup = std::move(setup); }

    // F3: the current line's price and quantity through the item dialog.
    void editLine();
    // F4: removes the current line after asking.
    void deleteLine();

Q_SIGNALS:
    // A line changed or went: the document's total changed.
    void changed();
    // A double click on the empty list (the window offers its goods picker).
    void emptyListActivated();

private:
    Context &m_context;
    DocumentKind m_kind;
    QWidget *m_window;
    QString m_amountField;
    Rows m_rows;
    GoodsItemDialog::Layout m_layout = GoodsItemDialog::Layout::PurchaseLine;
    DataGrid *m_grid = nullptr;
    QueryModel *m_model = nullptr;
    QList<QWidget *> m_buttons;
    QWidget *m_afterEdit = nullptr;
    EditSetup m_editSetup;
};

} // namespace lcjxc
