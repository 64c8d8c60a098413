/*
 * Builds a frameless pop-up that lists the partners of one kind matching the search text and lets
 * the user choose, add or modify one. Every text change reruns the engine's pick query into
 * m_rows, which the grid's model mirrors, and the grid's current row maps back into m_rows to find
 * a record. choose stores that record in m_chosen before accepting, so chosenPartner gives the
 * choice after exec and the current row before it. Adding or modifying runs the partner dialog,
 * then searches again and reselects the partner by id.
 */
#include "partnerpicker.h"

#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/recordrows.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "app/masterdata/partnerdialog.h"
#include "app/masterdata/partnermodel.h"
#include "engine/shell/context.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lcjxc {

PartnerPicker::PartnerPicker(Context &context, PartnerKind kind, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_context(context), m_kind(kind)
{
    const bool supplier = kind == PartnerKind::Supplier;
    setObjectName(supplier ? QStringLiteral("Fcxdw") : QStringLiteral("Fcxkh"));
    setWindowTitle(supplier ? QStringLiteral("查询供货商") : QStringLiteral("查询客户"));

    auto *top = new QHBoxLayout;
    auto *label = new QLabel(supplier ? QStringLiteral("查找供货商(F2)：") : QStringLiteral("查找客户(F2)："), this);
    label->setObjectName(QStringLiteral("Label1"));
    top->addWidget(label);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    m_search->setToolTip(QStringLiteral("输入编号,名称,拼音简码,联系人,联系电话,联系地址查询"));
    top->addWidget(m_search, 1);

    m_model = new QueryModel(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    // The name column's field follows the kind, as in partnerFields, so it matches the model that
    // fillPartnerModel fills.
    m_grid->setColumns({
        GridColumn(QStringLiteral("id"), QStringLiteral("编号"), 50),
        GridColumn(QString::fromLatin1(supplier ? "ghsmc" : "khmc"),
                   supplier ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), 160),
        GridColumn(QStringLiteral("lxr"), QStringLiteral("联系人"), 70),
        GridColumn(QStringLiteral("lxdh"), QStringLiteral("联系电话"), 100),
        GridColumn(QStringLiteral("lxdz"), QStringLiteral("联系地址"), 160),
    });
    m_grid->setFooterVisible(false);
    m_grid->setModel(m_model);

    QPushButton *ok = addPushButton(this, nullptr, "Button1", QStringLiteral("确定(F5)"));
    QPushButton *leave = addPushButton(this, nullptr, "Button2", QStringLiteral("退出(F4)"));
    m_add = addPushButton(this, nullptr, "Button3", QStringLiteral("新增(F8)"));
    QPushButton *modify = addPushButton(this, nullptr, "Button4", QStringLiteral("修改(F9)"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(modify);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(leave);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    // The frameless window has no frame of its own, so a gray border is drawn. The selector writes
    // the namespaced class name with "--" in place of "::".
    setStyleSheet(QStringLiteral("lcjxc--PartnerPicker { border: 1px solid gray; }"));
    resize(600, 320);

    connect(ok, &QPushButton::clicked, this, &PartnerPicker::choose);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, &PartnerPicker::addPartner);
    connect(modify, &QPushButton::clicked, this, &PartnerPicker::modifyPartner);
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) { choose(); });
    connect(m_search, &QLineEdit::textChanged, this, &PartnerPicker::search);
    // Lets eventFilter see Enter in the search field before the line edit handles it.
    m_search->installEventFilter(this);
    addShortcut(this, Qt::Key_F2, [this] {
        m_search->setFocus();
        m_search->selectAll();
    });
    addShortcut(this, Qt::Key_F5, ok);
    addShortcut(this, Qt::Key_F4, leave);
    addShortcut(this, Qt::Key_F8, m_add);
    addShortcut(this, Qt::Key_F9, modify);

    // The add button starts hidden and off, and the first search fills the grid before the dialog
    // shows, using whatever is in the search field.
    setAddEnabled(false);
    search();
}

void PartnerPicker::placeUnder(QWidget *field)
{
    if (!field)
        return;
    const QPoint bottomLeft = field->mapToGlobal(QPoint(0, field->height()));
    // Example: a field whose bottom-left corner sits at (500, 300) on screen puts the pop-up's
    // top-left at (300, 300).
    move(bottomLeft.x() - 200, bottomLeft.y());
}

void PartnerPicker::setAddEnabled(bool enabled)
{
    m_add->setEnabled(enabled);
    // addPartner checks isEnabled again, so a call through its slot does nothing while the button
    // is off.
    m_add->setVisible(enabled);
}

void PartnerPicker::setSearchText(const QString &text)
{
    // setText emits textChanged, which runs search, so the list follows the new text.
    m_search->setText(text);
}

void PartnerPicker::search()
{
    Partners partners(m_context.db(), m_kind);
    // On an engine error the message is shown and the rows are emptied, so the grid shows nothing
    // rather than an earlier result.
    try {
        m_rows = partners.pick(m_search->text());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        m_rows.clear();
    }
    fillPartnerModel(m_model, m_kind, m_rows);
}

void PartnerPicker::selectId(qint64 id)
{
    selectRecord(*m_grid, m_rows, id);
}

std::optional<PartnerRow> PartnerPicker::chosenPartner() const
{
    // m_chosen is set only by choose, so after acceptance it wins over whatever row is current.
    if (m_chosen)
        return m_chosen;
    if (const PartnerRow *row = currentRecord(*m_grid, m_rows))
        return *row;
    return std::nullopt;
}

qint64 PartnerPicker::chosenId() const
{
    const auto p = chosenPartner();
    // 0 stands for no partner.
    return p ? p->id : 0;
}

QString PartnerPicker::chosenName() const
{
    const auto p = chosenPartner();
    return p ? p->name : QString();
}

void PartnerPicker::choose()
{
    const PartnerRow *row = currentRecord(*m_grid, m_rows);
    // With no current row, nothing happens and the dialog stays open.
    if (!row)
        return;
    m_chosen = *row;
    accept();
}

void PartnerPicker::addPartner()
{
    if (!m_add->isEnabled())
        return;
    // Id 0 opens the dialog for a new partner. The list is searched again even when 0 comes back,
    // and only a nonzero id is selected.
    const qint64 id = runPartnerDialog(m_context, m_kind, 0, this);
    search();
    if (id)
        selectId(id);
}

void PartnerPicker::modifyPartner()
{
    // Acts on the current row, or on m_chosen once set. With neither, no dialog opens.
    const qint64 id = chosenId();
    if (!id)
        return;
    // The dialog's result is not used. The list is refreshed and the same id is reselected, so the
    // edited partner stays current.
    runPartnerDialog(m_context, m_kind, id, this);
    search();
    selectId(id);
}

bool PartnerPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter with exactly one match chooses it, with several it moves focus into the grid,
            // and with none it does nothing. In every case the key is consumed, so the dialog
            // never sees it.
            if (m_rows.size() == 1) {
                m_grid->selectSourceRow(0);
                choose();
            } else if (m_rows.size() > 1) {
                m_grid->view()->setFocus();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

SupplierPicker::SupplierPicker(Context &context, QWidget *parent) : PartnerPicker(context, PartnerKind::Supplier, parent) {}

CustomerPicker::CustomerPicker(Context &context, QWidget *parent) : PartnerPicker(context, PartnerKind::Customer, parent) {}

} // namespace lcjxc
