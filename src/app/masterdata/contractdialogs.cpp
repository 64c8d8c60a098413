/*
 * Provides the contract dialog and the contact-log dialog, plus the ContractActions functions that
 * wrap the contract dialog around one engine call each. Both dialogs only collect input: they
 * check required fields, then accept(). The caller reads entry() or input() and writes it through
 * the engine. Each ContractActions function catches EngineError, shows its message, and returns an
 * empty optional or false. The exception is open(), which has no handler of its own. Both dialogs
 * fill their handler drop-down with fillHandlers(), keyed by staff id.
 */
#include "contractdialogs.h"

#include "app/common/busycursor.h"
#include "app/common/dateedit.h"
#include "app/common/desktoplinks.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "engine/accounts/partnercontracts.h"
#include "engine/masterdata/staff.h"
#include "engine/shell/context.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace lcjxc {

void fillHandlers(QComboBox *box, Context &context)
{
    // Each item's data is the staff id. entry() and input() read it back, and setContract()
    // searches for it.
    box->clear();
    for (const StaffRow &s : Staff(context.db()).all())
        box->addItem(s.name, s.id);
    // No handler is chosen at first, so the operator must pick one before either dialog can be
    // accepted.
    box->setCurrentIndex(-1);
}

ContractDialog::ContractDialog(Context &context, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFhtgl"));
    setWindowTitle(QStringLiteral("增加合同"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel(QStringLiteral("加入时间："), this), 0, 0);
    m_date = new DateEdit(this);
    m_date->setObjectName(QStringLiteral("DateTimePicker1"));
    grid->addWidget(m_date, 0, 1);
    m_name = addCaptionedEdit(this, grid, 1, QStringLiteral("合同名称："), "Edit1");
    m_location = addCaptionedEdit(this, grid, 2, QStringLiteral("合同位置："), "Edit2");
    auto *browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("SpeedButton1"));
    browse->setText(QStringLiteral("..."));
    grid->addWidget(browse, 2, 2);
    connect(browse, &QToolButton::clicked, this, &ContractDialog::chooseFile);
    grid->addWidget(new QLabel(QStringLiteral("经办人："), this), 3, 0);
    m_handler = new QComboBox(this);
    m_handler->setObjectName(QStringLiteral("ComboBox1"));
    grid->addWidget(m_handler, 3, 1);
    fillHandlers(m_handler, context);
    // The name edit accepts no more characters than the contract table's name field holds.
    limitLength({{m_name, Contracts::nameField()}});
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定(F5)"), QStringLiteral("取消(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &ContractDialog::confirm);
    auto *enter = new EnterMovesFocus(this);
    // Enter moves the focus along date, name, location and handler, and then to the confirm
    // button.
    enter->setNext(m_date, m_name);
    enter->setNext(m_name, m_location);
    enter->setNext(m_location, m_handler);
    enter->setNext(m_handler, buttons.ok);
    centreOnScreen(this);
}

void ContractDialog::setContract(const ContractRow &row)
{
    setWindowTitle(QStringLiteral("修改合同"));
    // Sets the date from the row's stored date text.
    m_date->setDateText(row.date);
    m_name->setText(row.name);
    m_location->setText(row.path);
    // Looks the handler up by staff id. An id with no matching item gives index -1, so no handler
    // is shown and confirm() refuses until one is chosen.
    m_handler->setCurrentIndex(m_handler->findData(row.handlerId));
}

ContractEntry ContractDialog::entry() const
{
    return {m_date->date(), m_name->text().trimmed(), m_location->text().trimmed(),
            m_handler->currentIndex() >= 0 ? m_handler->currentData().toLongLong() : 0};
}

void ContractDialog::confirm()
{
    // Checks run in field order, and the first empty field gets the focus. Whitespace-only text
    // counts as empty, matching the trimming in entry().
    if (m_name->text().trimmed().isEmpty()) {
        Messages::info(this, QStringLiteral("合同名称不能为空！"));
        m_name->setFocus();
        return;
    }
    if (m_location->text().trimmed().isEmpty()) {
        Messages::info(this, QStringLiteral("合同位置不能为空！"));
        m_location->setFocus();
        return;
    }
    if (m_handler->currentIndex() < 0) {
        Messages::info(this, QStringLiteral("经办人不能为空！"));
        m_handler->setFocus();
        return;
    }
    accept();
}

void ContractDialog::chooseFile()
{
    // The file dialog opens at the location currently typed.
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("打开"), m_location->text(),
                                                      QStringLiteral("所有文件 (*)"));
    // A cancelled file dialog returns an empty string, so the typed location stays.
    if (!file.isEmpty())
        m_location->setText(file);
}

ContactDialog::ContactDialog(Context &context, PartnerKind kind, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFghslx"));
    setWindowTitle(kind == PartnerKind::Supplier ? QStringLiteral("供货商联系记录") : QStringLiteral("客户联系记录"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel(QStringLiteral("联系时间："), this), 0, 0);
    m_date = new DateEdit(this);
    m_date->setObjectName(QStringLiteral("DateTimePicker1"));
    grid->addWidget(m_date, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("经办人："), this), 0, 2);
    m_handler = new QComboBox(this);
    m_handler->setObjectName(QStringLiteral("ComboBox1"));
    grid->addWidget(m_handler, 0, 3);
    fillHandlers(m_handler, context);
    auto *group = new QGroupBox(QStringLiteral("联系内容"), this);
    auto *groupLayout = new QVBoxLayout(group);
    m_text = new QPlainTextEdit(group);
    m_text->setObjectName(QStringLiteral("Memo1"));
    groupLayout->addWidget(m_text);
    layout->addWidget(group);
    // Limits the contact text to the length of the text field of the contact log for this kind of
    // partner.
    limitLength(m_text, ContactLog(context.db(), kind).textField());
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("保存(F5)"), QStringLiteral("取消(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &ContactDialog::save);
    auto *enter = new EnterMovesFocus(this);
    enter->setNext(m_date, m_handler);
    enter->setNext(m_handler, m_text);
    centreOnScreen(this);
}

void ContactDialog::setEntry(const ContactEntry &entry)
{
    m_date->setDateText(entry.date);
    // The handler is matched by name, not by id. A name not in the list leaves none chosen, and
    // save() then refuses.
    m_handler->setCurrentIndex(m_handler->findText(entry.handlerName));
    m_text->setPlainText(entry.text);
}

ContactInput ContactDialog::input() const
{
    // The text is taken as typed, untrimmed and possibly empty; only the handler is required.
    return {m_date->date(), m_text->toPlainText(),
            m_handler->currentIndex() >= 0 ? m_handler->currentData().toLongLong() : 0};
}

void ContactDialog::save()
{
    if (m_handler->currentIndex() < 0) {
        Messages::info(this, QStringLiteral("经办人不能为空！"));
        m_handler->setFocus();
        return;
    }
    accept();
}

namespace ContractActions {

// Returns the stored contract row, with nothing stored when the dialog is cancelled. The folder
// from the Context is passed with the database.
std::optional<ContractRow> add(QWidget *parent, Context &context, PartnerKind kind, qint64 partnerId)
{
    ContractDialog dialog(context, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    try {
        BusyCursor busy;
        // BusyCursor lives only for the engine call, which runs after the dialog has closed.
        return PartnerContracts::of(context.db(), context.folder(), kind).add(partnerId, dialog.entry());
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
    }
    return std::nullopt;
}

std::optional<ContractRow> modify(QWidget *parent, Context &context, PartnerKind kind, qint64 contractId)
{
    try {
        Contracts contracts = PartnerContracts::of(context.db(), context.folder(), kind);
        const auto row = contracts.find(contractId);
        // A contract that no longer exists ends the call with no message and no dialog.
        if (!row)
            return std::nullopt;
        ContractDialog dialog(context, parent);
        dialog.setContract(*row);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        BusyCursor busy;
        return contracts.modify(contractId, dialog.entry());
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
    }
    return std::nullopt;
}

bool remove(QWidget *parent, Context &context, PartnerKind kind, qint64 contractId)
{
    try {
        Contracts contracts = PartnerContracts::of(context.db(), context.folder(), kind);
        const auto row = contracts.find(contractId);
        if (!row)
            return false;
        // The question names the contract, so the row is read first. A declined question deletes
        // nothing.
        if (!Messages::question(parent, QStringLiteral("确实要删除合同\"") + row->name + QStringLiteral("\"吗?")))
            return false;
        // The result is the engine's own; the caller removes the list row only when it is true.
        return contracts.remove(contractId);
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
    }
    return false;
}

void open(Context &context, PartnerKind kind, qint64 contractId)
{
    // Exceptions from the lookup are not caught here. A missing contract opens nothing.
    const auto row = PartnerContracts::of(context.db(), context.folder(), kind).find(contractId);
    if (row)
        DesktopLinks::open(QUrl::fromLocalFile(row->path));
}

} // namespace ContractActions
} // namespace lcjxc
