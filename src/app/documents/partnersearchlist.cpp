/*
 * Builds a partner search widget: a captioned search box, a grid over a QueryModel, and up to four
 * buttons, each created only when its object name is given. The fetched rows are kept in m_rows
 * next to the model, so current() and select() map the grid's selection onto PartnerRow values.
 * Every fetch goes through read(), which turns an EngineError into a message and an empty list.
 * m_lastText records whether the last fetch was a search or a full listing, so reload() can repeat
 * it after the partner dialog has run. Taking emits taken() and modifying runs the dialog in
 * place, while leave and add are only signalled out to the owner.
 */
#include "partnersearchlist.h"

#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/recordrows.h"
#include "app/common/rightscheck.h"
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

namespace {

QPushButton *optionalButton(QWidget *owner, const char *name, const QString &text)
{
    // A null name produces a null button, so button() and every caller of it must check for null.
    return name ? addPushButton(owner, nullptr, name, text) : nullptr;
}

void addButtons(QBoxLayout *row, std::initializer_list<QPushButton *> buttons)
{
    for (QPushButton *b : buttons) {
        if (b)
            row->addWidget(b);
    }
}

} // namespace

QString PartnerSearchList::searchHint() { return QStringLiteral("输入编号,名称,拼音简码,联系人,联系电话,联系地址查询"); }

PartnerSearchList::PartnerSearchList(Context &context, PartnerKind kind, const PartnerListNames &names,
                                     Arrangement arrangement, QWidget *parent)
    : QWidget(parent), m_context(context), m_kind(kind)
{
    const bool supplier = kind == PartnerKind::Supplier;
    auto *caption = new QLabel(supplier ? QStringLiteral("查找供货商(F2)：") : QStringLiteral("查找客户(F2)："), this);
    caption->setObjectName(QString::fromLatin1(names.caption));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QString::fromLatin1(names.search));
    m_search->setToolTip(searchHint());
    // This filter catches Return and Enter in the search box for searchEntered().
    m_search->installEventFilter(this);

    m_model = new QueryModel(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QString::fromLatin1(names.grid));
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

    m_take = optionalButton(this, names.take, QStringLiteral("确定(F5)"));
    m_leave = optionalButton(this, names.leave, QStringLiteral("退出(F4)"));
    m_add = optionalButton(this, names.add, QStringLiteral("新增(F8)"));
    m_modify = optionalButton(this, names.modify, QStringLiteral("修改(F9)"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(caption);
    searchRow->addWidget(m_search, 1);
    // SearchAbove gives search row, then grid, then add/modify on the left and take/leave on the
    // right. Otherwise the grid comes first and the search row, with all the buttons, goes
    // underneath.
    if (arrangement == Arrangement::SearchAbove) {
        auto *buttons = new QHBoxLayout;
        addButtons(buttons, {m_add, m_modify});
        buttons->addStretch();
        addButtons(buttons, {m_take, m_leave});
        layout->addLayout(searchRow);
        layout->addWidget(m_grid, 1);
        layout->addLayout(buttons);
    } else {
        addButtons(searchRow, {m_add, m_modify, m_take, m_leave});
        layout->addWidget(m_grid, 1);
        layout->addLayout(searchRow);
    }

    // textChanged also fires on setText(), so PartnerPicker::setSearchText() searches as well.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { search(text); });
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) { take(); });
    if (m_take)
        connect(m_take, &QPushButton::clicked, this, &PartnerSearchList::take);
    if (m_leave)
        connect(m_leave, &QPushButton::clicked, this, &PartnerSearchList::leaveClicked);
    if (m_add)
        connect(m_add, &QPushButton::clicked, this, &PartnerSearchList::addClicked);
    if (m_modify)
        connect(m_modify, &QPushButton::clicked, this, &PartnerSearchList::modifyCurrent);
}

QPushButton *PartnerSearchList::button(int key) const
{
    switch (key) {
    case Qt::Key_F4:
        return m_leave;
    case Qt::Key_F5:
        return m_take;
    case Qt::Key_F8:
        return m_add;
    case Qt::Key_F9:
        return m_modify;
    default:
        return nullptr;
    }
}

void PartnerSearchList::hideSearch()
{
    m_search->hide();
    // Only direct child labels are hidden, which means the caption; any buttons in the search row
    // stay visible.
    for (QLabel *label : findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        label->hide();
}

void PartnerSearchList::captionKeysForConditions()
{
    if (m_take)
        m_take->setText(QStringLiteral("确定"));
    if (m_leave)
        m_leave->setText(QStringLiteral("取消"));
}

void PartnerSearchList::fill(const QList<PartnerRow> &rows)
{
    // m_rows is assigned before the model is filled, so the model's rows and m_rows line up index
    // for index.
    m_rows = rows;
    fillPartnerModel(m_model, m_kind, m_rows);
}

bool PartnerSearchList::search(const QString &text)
{
    // The text is stored before the read, so reload() repeats a search even if this attempt
    // failed.
    m_lastText = text;
    return read([this, &text] { return Partners(m_context.db(), m_kind).pick(text); });
}

bool PartnerSearchList::listAll()
{
    // Clearing the text tells reload() that the last fetch was a full listing.
    m_lastText.reset();
    return read([this] { return Partners(m_context.db(), m_kind).all(); });
}

bool PartnerSearchList::read(const std::function<QList<PartnerRow>()> &rows)
{
    try {
        fill(rows());
        return true;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        // On failure the grid is emptied: rowCount() becomes 0 and current() finds nothing.
        fill({});
        return false;
    }
}

void PartnerSearchList::reload()
{
    // For example, after a search for "zh" followed by adding a partner, pick("zh") runs again,
    // and the new partner is listed only if it matches.
    if (m_lastText)
        search(*m_lastText);
    else
        listAll();
}

void PartnerSearchList::clear() { fill({}); }

int PartnerSearchList::rowCount() const { return int(m_rows.size()); }

std::optional<PartnerRow> PartnerSearchList::current() const
{
    if (const PartnerRow *row = currentRecord(*m_grid, m_rows))
        return *row;
    return std::nullopt;
}

bool PartnerSearchList::select(qint64 id) { return selectRecord(*m_grid, m_rows, id); }

bool PartnerSearchList::pressKey(int key)
{
    QPushButton *b = button(key);
    // A missing or disabled button returns false, leaving the key to the caller.
    if (!b || !b->isEnabled())
        return false;
    b->click();
    return true;
}

void PartnerSearchList::take()
{
    if (const auto partner = current())
        Q_EMIT taken(*partner);
}

bool PartnerSearchList::allowed()
{
    // The right checked depends on the kind: the supplier-information right for suppliers, the
    // customer-information right otherwise.
    return ensureRight(this, m_context, m_kind == PartnerKind::Supplier ? Rights::qtcz_ghsxx : Rights::qtcz_khxx);
}

qint64 PartnerSearchList::addPartner(const QString &name)
{
    if (!allowed())
        return 0;
    const qint64 id = runPartnerDialog(m_context, m_kind, 0, this, name);
    // The list reloads whether or not an id came back; only a non-zero id is then selected.
    reload();
    if (id)
        select(id);
    return id;
}

void PartnerSearchList::modifyCurrent()
{
    // The partner is captured before the dialog runs, because reload() replaces m_rows and the
    // selection.
    const auto partner = current();
    if (!partner || !allowed())
        return;
    runPartnerDialog(m_context, m_kind, partner->id, this);
    reload();
    select(partner->id);
}

void PartnerSearchList::searchEntered()
{
    search(m_search->text());
    // One match is taken at once, several move focus to the grid, and none selects the text so the
    // next keystroke replaces it.
    if (m_rows.size() == 1) {
        m_grid->selectSourceRow(0);
        take();
    } else if (m_rows.size() > 1) {
        m_grid->view()->setFocus(Qt::OtherFocusReason);
    } else {
        m_search->selectAll();
    }
}

bool PartnerSearchList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            searchEntered();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lcjxc
