/*
 * Builds the advanced query dialog for the transfer history. Each of its three combo boxes starts
 * with an "all" entry, followed by the warehouse names (the same list for source and destination)
 * or the staff names. On confirm, filter() pairs the period given at construction with the chosen
 * names, the apply callback receives that filter, and the dialog is accepted. Enter moves from
 * source to destination to handler, and in the handler list it confirms.
 */
#include "transferquerydialog.h"

#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "engine/errors.h"
#include "engine/masterdata/staff.h"
#include "engine/masterdata/warehouses.h"
#include "engine/shell/context.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// The chosen name, or none for the first entry ("所有…").
QString chosenName(const QComboBox *list)
{
    // Index 0 is the "所有…" entry added first, and -1 means an empty list; both give a null string,
    // which applies no condition. Any other choice is trimmed.
    return list->currentIndex() > 0 ? list->currentText().trimmed() : QString();
}

} // namespace

TransferQueryDialog::TransferQueryDialog(Context &context, const QDate &from, const QDate &to, QWidget *parent)
    : QDialog(parent), m_from(from), m_to(to)
{
    setObjectName(QStringLiteral("Fkcdbcx"));
    setWindowTitle(QStringLiteral("库存调拔高级查询"));
    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    layout->addLayout(fields);
    // Each table entry sets one combo-box member through its address and places it in column 1,
    // with its caption in column 0, on rows 0 to 2.
    const std::tuple<const char *, QString, QComboBox **> lists[] = {
        {"ComboBox1", QStringLiteral("调出仓库："), &m_source},
        {"ComboBox2", QStringLiteral("调入仓库："), &m_destination},
        {"ComboBox3", QStringLiteral("经办人："), &m_handler}};
    int row = 0;
    for (const auto &[name, caption, list] : lists) {
        *list = new QComboBox(this);
        (*list)->setObjectName(QString::fromLatin1(name));
        fields->addWidget(new QLabel(caption, this), row, 0);
        fields->addWidget(*list, row++, 1);
    }
    m_source->addItem(QStringLiteral("所有仓库"));
    m_destination->addItem(QStringLiteral("所有仓库"));
    m_handler->addItem(QStringLiteral("所有经办人"));
    // If loading fails, a message is shown and the lists keep whatever was added before the
    // failure, at least their "all" entry, so the dialog still opens.
    try {
        const QStringList warehouses = Warehouses::names(context.db());
        m_source->addItems(warehouses);
        m_destination->addItems(warehouses);
        for (const StaffRow &s : Staff(context.db()).all())
            m_handler->addItem(s.name);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }

    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定(F5)"), QStringLiteral("退出(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &TransferQueryDialog::confirm);

    auto *enter = new EnterMovesFocus(this);
    enter->setNext(m_source, m_destination);
    enter->setNext(m_destination, m_handler);
    enter->setAction(m_handler, [this] { confirm(); });
    centreOnScreen(this);
}

TransferHistoryFilter TransferQueryDialog::filter() const
{
    return {m_from, m_to, chosenName(m_source), chosenName(m_destination), chosenName(m_handler)};
}

void TransferQueryDialog::confirm()
{
    // When no apply callback is set, confirming only closes the dialog.
    if (m_apply)
        m_apply(filter());
    accept();
}

} // namespace lcjxc
