/*
 * Lets the cashier rebind the POS function keys, storing each new key the moment it is pressed.
 * The constructor reads the key table and builds one field per function id 1 to 11, showing only
 * those that are settable and present. The fields stay disabled until the start button enables
 * them. An application-wide event filter then handles every key: Esc closes, keys that can never
 * be a function key are swallowed, and Enter steps to the next field. Any other key in a field is
 * written through `PosKeys::assign`.
 */
#include "poskeysdialog.h"

#include "focusedkey.h"

#include "app/common/busycursor.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "engine/pos/keycodes.h"
#include "engine/pos/poskeys.h"
#include "engine/shell/context.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// The functions whose key the cashier sets, by id (锁机, 换班 and 定义键盘
// have none).
bool settable(int id) { return id != 3 && id != 7 && id != 10; }

} // namespace

PosKeysDialog::PosKeysDialog(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    BusyCursor busy;
    setObjectName(QStringLiteral("Fposdyjp"));
    setWindowTitle(QStringLiteral("快捷键设置"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("功能表："), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("快捷键："), this), 0, 1);
    QList<PosKey> keys;
    // On a read failure `keys` stays empty, so every field is hidden and only the buttons remain.
    runOrTell(this, [&] { keys = PosKeys::all(context.db()); });
    int row = 1;
    // Every field, hidden or not, goes into `m_fields`, so its index plus one is always its
    // function id.
    for (int id = 1; id <= 11; ++id) {
        auto *field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("Edit%1").arg(id));
        field->setReadOnly(true);
        field->setEnabled(false);
        field->setToolTip(QStringLiteral("直接按您所要的功能键进行快捷键设置!"));
        m_fields << field;
        const auto key = std::find_if(keys.begin(), keys.end(), [id](const PosKey &k) { return k.id == id; });
        // A hidden field is still created so that the id indexing of `m_fields` holds for ids 3, 7
        // and 10 and for ids missing from the table.
        if (!settable(id) || key == keys.end()) {
            field->hide();
            continue;
        }
        field->setText(PosKeys::keyName(key->code));
        auto *caption = new QLabel(key->function, this);
        caption->setObjectName(QStringLiteral("Label%1").arg(id));
        grid->addWidget(caption, row, 0);
        grid->addWidget(field, row, 1);
        // `m_settable` keeps only the shown fields in row order; Enter navigation and the start
        // button work on this list.
        m_settable << field;
        ++row;
    }
    layout->addLayout(grid);

    auto *note = new QLabel(QStringLiteral(" 快捷键不能设置成数字键或字母键,请选用各功能键!\n(默认F5为\u201C付款\u201D的快捷键,上下方向键为选择记录键!)"), this);
    note->setObjectName(QStringLiteral("Label12"));
    QPalette red = note->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    note->setPalette(red);
    layout->addWidget(note);

    m_start = new QPushButton(QStringLiteral("单击该按钮开始设置快捷键"), this);
    m_start->setObjectName(QStringLiteral("Button3"));
    m_start->setPalette(red);
    QFont bold = m_start->font();
    bold.setBold(true);
    m_start->setFont(bold);
    layout->addWidget(m_start);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = addPushButton(this, buttons, "Button1", QStringLiteral("确定"));
    QPushButton *leave = addPushButton(this, buttons, "Button2", QStringLiteral("退出"));
    layout->addLayout(buttons);
    connect(m_start, &QPushButton::clicked, this, &PosKeysDialog::startSetting);
    // Every key was stored as it was pressed.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);

    // The window sees every key before its fields.
    qApp->installEventFilter(this);
    m_start->setFocus(Qt::OtherFocusReason);
}

PosKeysDialog::~PosKeysDialog() { qApp->removeEventFilter(this); }

void PosKeysDialog::startSetting()
{
    // The fields are enabled before focusing, because a disabled widget cannot take focus.
    for (QLineEdit *field : std::as_const(m_settable))
        field->setEnabled(true);
    if (m_settable.isEmpty())
        return;
    m_settable.first()->setFocus(Qt::OtherFocusReason);
    m_settable.first()->selectAll();
}

bool PosKeysDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Events that `focusedKeyReceiver` gives no receiver for pass through untouched.
    QWidget *receiver = focusedKeyReceiver(this, watched, event);
    if (!receiver)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const int code = KeyCodes::fromQt(key->key(), key->modifiers());
    // Code 27 (Esc) closes the dialog from any control, keeping the keys already stored.
    if (code == 27) {
        reject();
        return true;
    }
    // Tab moves on as everywhere.
    if (code == 9)
        return false;
    // Keys that can never be a function's reach no control.
    if (code != 13 && !PosKeys::assignable(code))
        return true;
    // A key on a control outside `m_settable`, such as a button, gets normal handling.
    auto *field = qobject_cast<QLineEdit *>(receiver);
    const qsizetype at = m_settable.indexOf(field);
    if (at < 0)
        return false; // Enter presses a button
    if (code == 13) {
        // From the last shown field Enter goes to the OK button; from any other it goes to the
        // next field, with its text selected for overwriting.
        QWidget *next = at + 1 < m_settable.size() ? static_cast<QWidget *>(m_settable[at + 1]) : m_ok;
        next->setFocus(Qt::TabFocusReason);
        if (auto *nextField = qobject_cast<QLineEdit *>(next))
            nextField->selectAll();
        return true;
    }
    assign(field, code);
    return true;
}

void PosKeysDialog::assign(QLineEdit *field, int code)
{
    // For example, the field at index 3 of `m_fields` sets function 4.
    const int id = int(m_fields.indexOf(field)) + 1;
    try {
        PosKeys::assign(m_context.db(), id, code);
    } catch (const KeyTakenError &e) {
        Messages::info(this, e.message(), QStringLiteral("系统提示"));
        return;
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    field->setText(PosKeys::keyName(code));
    field->selectAll();
}

} // namespace lcjxc
