/*
 * Wraps a PartnerSearchList in a frameless dialog, with the search row above the grid and the
 * buttons below. When the list emits taken, the dialog records that partner and accepts; a leave
 * click rejects it. F2 moves to the search box, and F4, F5, F8 and F9 press the list's matching
 * buttons through pressKey(). The add button starts hidden and disabled, and the list is filled
 * before showing with an empty search. chosenPartner() prefers the partner recorded at accept and
 * otherwise falls back to the grid's current row.
 */
#include "partnerpicker.h"

#include "app/common/shortcuts.h"
#include "app/documents/partnersearchlist.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

PartnerPicker::PartnerPicker(Context &context, PartnerKind kind, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    const bool supplier = kind == PartnerKind::Supplier;
    setObjectName(supplier ? QStringLiteral("Fcxdw") : QStringLiteral("Fcxkh"));
    setWindowTitle(supplier ? QStringLiteral("查询供货商") : QStringLiteral("查询客户"));

    // Every control gets a name, so all four buttons exist and button() is non-null here;
    // setAddEnabled() and addPartner() rely on this.
    const PartnerListNames names{.caption = "Label1", .search = "Edit1", .grid = "dxDBGrid1", .take = "Button1",
                                 .leave = "Button2", .add = "Button3", .modify = "Button4"};
    m_list = new PartnerSearchList(context, kind, names, PartnerSearchList::Arrangement::SearchAbove, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    // In a Qt style sheet selector, "--" stands for the namespace separator "::".
    setStyleSheet(QStringLiteral("lcjxc--PartnerPicker { border: 1px solid gray; }"));
    resize(600, 320);

    connect(m_list, &PartnerSearchList::taken, this, [this](const PartnerRow &partner) {
        m_chosen = partner;
        accept();
    });
    connect(m_list, &PartnerSearchList::leaveClicked, this, &QDialog::reject);
    connect(m_list, &PartnerSearchList::addClicked, this, &PartnerPicker::addPartner);
    addShortcut(this, Qt::Key_F2, [this] {
        m_list->searchBox()->setFocus();
        m_list->searchBox()->selectAll();
    });
    for (const int key : {Qt::Key_F4, Qt::Key_F5, Qt::Key_F8, Qt::Key_F9})
        addShortcut(this, key, [this, key] { m_list->pressKey(key); });

    setAddEnabled(false);
    m_list->search(QString());
}

void PartnerPicker::placeUnder(QWidget *field)
{
    if (!field)
        return;
    const QPoint bottomLeft = field->mapToGlobal(QPoint(0, field->height()));
    // For example, if the field's bottom-left corner is at global (500, 300), the dialog moves to
    // (300, 300).
    move(bottomLeft.x() - 200, bottomLeft.y());
}

void PartnerPicker::setAddEnabled(bool enabled)
{
    QPushButton *add = m_list->button(Qt::Key_F8);
    add->setEnabled(enabled);
    // The button is both hidden and disabled; pressKey() checks enabled, so F8 is blocked as well.
    add->setVisible(enabled);
}

void PartnerPicker::setSearchText(const QString &text) { m_list->searchBox()->setText(text); }

PartnerKind PartnerPicker::kind() const { return m_list->kind(); }

DataGrid *PartnerPicker::grid() const { return m_list->grid(); }

// m_chosen is set only by the taken handler. Before that, the grid's current row is used, and
// either one may be empty.
std::optional<PartnerRow> PartnerPicker::chosenPartner() const { return m_chosen ? m_chosen : m_list->current(); }

qint64 PartnerPicker::chosenId() const
{
    const auto p = chosenPartner();
    return p ? p->id : 0;
}

QString PartnerPicker::chosenName() const
{
    const auto p = chosenPartner();
    return p ? p->name : QString();
}

void PartnerPicker::choose() { m_list->take(); }

void PartnerPicker::addPartner()
{
    // The enabled check covers direct calls. The new id is not used here, since the list reloads
    // and selects the new row itself.
    if (m_list->button(Qt::Key_F8)->isEnabled())
        m_list->addPartner();
}

void PartnerPicker::modifyPartner() { m_list->modifyCurrent(); }

SupplierPicker::SupplierPicker(Context &context, QWidget *parent) : PartnerPicker(context, PartnerKind::Supplier, parent) {}

CustomerPicker::CustomerPicker(Context &context, QWidget *parent) : PartnerPicker(context, PartnerKind::Customer, parent) {}

} // namespace lcjxc
