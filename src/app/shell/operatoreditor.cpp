/*
 * Edits one operator's number, name, post, password and rights, both for adding and for modifying.
 * The rights are a checkable tree of modules and their functions, built once from RightsTable.
 * setOperator fills the fields and ticks from a stored record, and rights() turns the ticks back
 * into rights strings. save hands all fields to Operators::add or Operators::modify; on failure it
 * shows the returned message and focuses the faulty field, otherwise it accepts. m_settingTree is
 * raised around every change the code makes to the tree, so nodeChanged ignores those changes.
 */
#include "operatoreditor.h"

#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "engine/shell/context.h"
#include "engine/shell/rightstable.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lcjxc {

namespace {
// Module nodes keep their 1-based module number under this role; function nodes keep their
// identifier under Qt::UserRole.
constexpr int ModuleRole = Qt::UserRole + 1;
}

OperatorDialog::OperatorDialog(Context &context, Mode mode, QWidget *parent) : QDialog(parent), m_context(context), m_mode(mode)
{
    setObjectName(QStringLiteral("TFczyzj"));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("增加操作员") : QStringLiteral("修改操作员"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *outer = new QVBoxLayout(this);
    auto *groups = new QHBoxLayout;
    outer->addLayout(groups, 1);

    auto *info = new QGroupBox(QStringLiteral("操作员信息"), this);
    info->setObjectName(QStringLiteral("GroupBox1"));
    auto *form = new QFormLayout(info);
    auto edit = [this](const char *name, int maxLength) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        return e;
    };
    m_number = edit("Edit1", 2);
    // The number takes at most two digits, such as "07"; letters are refused while typing.
    m_number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), m_number));
    // The name and post lengths follow the limits of the operator fields themselves.
    m_name = edit("Edit2", Operators::fields().name.maxLength());
    m_post = edit("Edit3", Operators::fields().post.maxLength());
    m_password = edit("Edit4", 20);
    m_confirmation = edit("Edit5", 20);
    m_password->setEchoMode(QLineEdit::Password);
    m_confirmation->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("用户编号："), m_number);
    form->addRow(QStringLiteral("用户名称："), m_name);
    form->addRow(QStringLiteral("所任职务："), m_post);
    form->addRow(QStringLiteral("用户密码："), m_password);
    form->addRow(QStringLiteral("验证密码："), m_confirmation);
    m_hint = new QLabel(QStringLiteral("用户编号用两位数字表示"), info);
    m_hint->setObjectName(QStringLiteral("Label5"));
    m_hint->setStyleSheet(QStringLiteral("color: red;"));
    // The two-digit hint shows only when adding, since setOperator disables the number when
    // modifying.
    m_hint->setVisible(mode == Mode::Add);
    form->addRow(m_hint);
    groups->addWidget(info);

    auto *rightsBox = new QGroupBox(QStringLiteral("操作权限"), this);
    rightsBox->setObjectName(QStringLiteral("GroupBox2"));
    auto *rightsLayout = new QVBoxLayout(rightsBox);
    m_tree = new QTreeWidget(rightsBox);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumSize(240, 320);
    rightsLayout->addWidget(m_tree);
    groups->addWidget(rightsBox, 1);
    // Built after the tree widget exists and before any record is set.
    buildTree();

    // Here F4 saves and F5 leaves.
    const DialogButtons buttons = addDialogButtons(this, outer, QStringLiteral("保存(F4)"), QStringLiteral("退出(F5)"),
                                                   Qt::Key_F4, Qt::Key_F5);
    connect(buttons.ok, &QPushButton::clicked, this, &OperatorDialog::save);

    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    enter->setNext(m_number, m_name);
    enter->setNext(m_name, m_post);
    enter->setNext(m_post, m_password);
    enter->setNext(m_password, m_confirmation);
    // Enter in the confirmation field saves, as F4 does.
    enter->setAction(m_confirmation, [this] { save(); });

    (mode == Mode::Add ? m_number : m_name)->setFocus();
}

void OperatorDialog::buildTree()
{
    m_settingTree = true;
    for (const RightsTable::Module &m : RightsTable::modules()) {
        auto *node = new QTreeWidgetItem(m_tree, {m.label});
        node->setData(0, ModuleRole, m.number);
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(0, Qt::Unchecked);
        for (const RightsTable::Function &f : RightsTable::functions(m.column)) {
            auto *child = new QTreeWidgetItem(node, {f.label});
            child->setData(0, Qt::UserRole, f.identifier);
            child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
            child->setCheckState(0, Qt::Unchecked);
        }
    }
    m_tree->expandAll();
    m_settingTree = false;
    // Connected only after building, so the initial unchecked states reach no handler.
    connect(m_tree, &QTreeWidget::itemChanged, this, &OperatorDialog::nodeChanged);
}

void OperatorDialog::nodeChanged(QTreeWidgetItem *item, int column)
{
    // A module node gives its state to all its functions; a function node
    // changes nothing else.
    if (m_settingTree || column != 0 || item->childCount() == 0)
        return;
    // The flag also keeps the children's own itemChanged signals from coming back in here.
    m_settingTree = true;
    const Qt::CheckState state = item->checkState(0);
    // Ticking a module ticks every one of its functions, and unticking it clears them all; a
    // function's tick never changes its module node.
    for (int i = 0; i < item->childCount(); ++i)
        item->child(i)->setCheckState(0, state);
    m_settingTree = false;
}

QTreeWidgetItem *OperatorDialog::moduleNode(int module) const
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = m_tree->topLevelItem(i);
        // Matches on the stored module number, not on the row position.
        if (node->data(0, ModuleRole).toInt() == module)
            return node;
    }
    return nullptr;
}

QTreeWidgetItem *OperatorDialog::functionNode(int module, int position) const
{
    QTreeWidgetItem *node = moduleNode(module);
    // position is 1-based, so position 1 is the first child. Position 0, a position above the
    // child count, or an unknown module all give null.
    return node && position >= 1 && position <= node->childCount() ? node->child(position - 1) : nullptr;
}

void OperatorDialog::setOperator(const Operators::Record &record)
{
    // The loaded name is kept for save, which passes it to Operators::modify next to the new
    // input.
    m_oldName = record.row.name;
    m_number->setText(record.row.id);
    // The number can be edited only when adding.
    m_number->setEnabled(m_mode == Mode::Add);
    m_name->setText(record.row.name);
    m_post->setText(record.row.post);
    // Passwords are never filled in from the record; both fields start empty.
    m_password->clear();
    m_confirmation->clear();

    const RightsTable::Checks checks = RightsTable::checksFrom(record.rights);
    m_settingTree = true;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = m_tree->topLevelItem(i);
        // Module number 1 maps to index 0 of the checks.
        const int index = node->data(0, ModuleRole).toInt() - 1;
        const RightsTable::ModuleChecks &functions = checks.modules[index];
        for (int c = 0; c < node->childCount(); ++c)
            node->child(c)->setCheckState(0, c < functions.size() && functions.at(c) ? Qt::Checked : Qt::Unchecked);
        // The module tick comes from the stored module flag, not from its children. Because
        // m_settingTree is raised, setting it does not overwrite the children's ticks.
        node->setCheckState(0, checks.moduleNode[index] ? Qt::Checked : Qt::Unchecked);
    }
    m_settingTree = false;
}

RightsStrings OperatorDialog::rights() const
{
    // Only the function ticks are collected; the module nodes' own ticks do not go to stringsFrom.
    RightsTable::Checks checks;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *node = m_tree->topLevelItem(i);
        const int index = node->data(0, ModuleRole).toInt() - 1;
        RightsTable::ModuleChecks &functions = checks.modules[index];
        for (int c = 0; c < node->childCount(); ++c)
            functions.append(node->child(c)->checkState(0) == Qt::Checked);
    }
    return RightsTable::stringsFrom(checks);
}

void OperatorDialog::focusField(Operators::Field field)
{
    using F = Operators::Field;
    switch (field) {
    case F::Number:
        m_number->setFocus();
        m_number->selectAll();
        break;
    case F::Name:
        m_name->setFocus();
        m_name->selectAll();
        break;
    case F::Password:
        // On a password fault the confirmation is cleared, so both passwords must be typed again.
        m_confirmation->clear();
        m_password->setFocus();
        m_password->selectAll();
        break;
    // Any other field, such as the post, gets no change of focus.
    default:
        break;
    }
}

void OperatorDialog::save()
{
    // The fields go in untrimmed.
    const Operators::Input input{m_number->text(), m_name->text(), m_post->text(),
                                 m_password->text(), m_confirmation->text(), rights()};
    const Operators::Outcome outcome = m_mode == Mode::Add ? Operators::add(m_context.db(), input)
                                                           : Operators::modify(m_context.db(), input, m_oldName);
    if (!outcome.ok()) {
        Messages::info(this, outcome.message);
        focusField(outcome.focus);
        return;
    }
    // The logged-in operator renamed: later rows carry the new name.
    Session &session = m_context.session();
    // The session name changes only when modifying the logged-in operator, matched by comparing
    // its code with the trimmed number. The new name is trimmed before it is stored.
    if (m_mode == Mode::Modify && session.czyCode == input.id.trimmed())
        session.czyName = input.name.trimmed();
    accept();
}

} // namespace lcjxc
