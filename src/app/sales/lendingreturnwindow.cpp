/*
 * Handles returning goods against one lending line. It extends the shared settlement window with a
 * quantity field, numbers each return for its date, and starts the quantity at what is still out.
 * The constructor calls the shared build(), which calls back into addLineFields to place the
 * quantity. It then caps the remark and wires Enter so the remark leads to the quantity and Enter
 * in the quantity saves. save() collects the header and line into one entry and hands it to
 * runSave, which confirms, reports errors and closes on success.
 */
#include "lendingreturnwindow.h"

#include "app/common/entermovesfocus.h"
#include "app/common/textlimits.h"
#include "app/documents/documentheader.h"
#include "engine/documents/numbering.h"
#include "engine/sales/lendingreturnsave.h"
#include "engine/shell/context.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace lcjxc {

LendingReturnWindow::LendingReturnWindow(Context &context, QWidget *parent)
    : LendingSettlementWindow(context, "Fhh", QStringLiteral("新增还货"), QStringLiteral("客户还货"), parent)
{
    // build() is called here, not in the base constructor, so its call to addLineFields reaches
    // this class's override.
    build();
    // The remark is capped at the width the engine's return save gives for it.
    limitLength({{m_remark, LendingReturnSave::remarkField()}});
    m_enter->setNext(m_remark, m_quantity);
    m_enter->setAction(m_quantity, [this] { save(); });
}

void LendingReturnWindow::addLineFields(QGridLayout *grid, int row)
{
    m_quantity = new QLineEdit(this);
    m_quantity->setObjectName(QStringLiteral("Edit6"));
    // Only the characters of a quantity (and those the system let through);
    // others are dropped as they are typed.
    m_quantity->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.+\\-%']*")), m_quantity));
    // Lets eventFilter below see the quantity's focus-in.
    m_quantity->installEventFilter(this);
    grid->addWidget(new QLabel(QStringLiteral("还货数量：")), row, 2);
    grid->addWidget(m_quantity, row, 3);
}

void LendingReturnWindow::renumber(const QDate &date)
{
    // Called by prepare with today and again for each date chosen, so the number always follows
    // the shown date and the current operator.
    setNumber(DocumentNumbering::next(m_context.db(), NumberKind::HH, date, m_context.session().czyCode));
}

// Runs at the end of the shared prepare, so pressing Enter at once returns everything still out.
void LendingReturnWindow::prepared() { m_quantity->setText(line().line.outstanding.toPlain()); }

QWidget *LendingReturnWindow::fieldOf(DocumentField field) const
{
    // Input errors on the quantity focus this field; every other field is resolved by the base
    // window.
    return field == DocumentField::Quantity ? m_quantity : LendingSettlementWindow::fieldOf(field);
}

bool LendingReturnWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the quantity selects it.
    if (watched == m_quantity && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_quantity, &QLineEdit::selectAll);
    return LendingSettlementWindow::eventFilter(watched, event);
}

void LendingReturnWindow::save()
{
    LendingReturn entry;
    entry.lineId = line().line.id;
    entry.shownOutstanding = line().line.outstanding;
    entry.quantityText = m_quantity->text();
    entry.date = date();
    entry.handlerId = m_handler->handlerId();
    entry.handlerName = m_handler->text();
    entry.remark = m_remark->text();
    // The lambda captures the local entry by reference, which works because runSave calls it
    // before returning. Any outcome other than Saved leaves the window open with no notice. Engine
    // errors put focus on the quantity.
    runSave(
        [&](const std::function<bool()> &confirm) {
            const LendingReturnResult r = LendingReturnSave::save(m_context.db(), m_context.session(), entry, confirm);
            if (r.outcome == LendingReturnResult::QuantityFilled) {
                // An empty field gets what is still out, nothing is saved.
                m_quantity->setText(r.quantity.toPlain());
                focusAndSelect(m_quantity);
            }
            return r.outcome == LendingReturnResult::Saved;
        },
        m_quantity);
}

} // namespace lcjxc
