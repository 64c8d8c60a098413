/*
 * Maintains the cash and bank accounts. CashAccountListWindow lists them through RecordListWindow
 * and wires add, modify and delete to BankAccountDialog, the CashAccounts checks and the removal;
 * its own tool sets an opening amount. BankAccountDialog switches between add and modify mode,
 * keeps the target id and writes through CashAccounts on OK or Enter in the remark.
 * OpeningAmountDialog only collects an amount; the list window checks the account, writes the
 * amount with today's date, reloads and reselects the account.
 */
#include "cashaccountwindows.h"

#include "app/common/datagrid.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "engine/shell/context.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

// --- BankAccountDialog ----------------------------------------------------------------------

BankAccountDialog::BankAccountDialog(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fyh"));
    auto *grid = new QGridLayout;
    m_name = addCaptionedEdit(this, grid, 0, QStringLiteral("银行名称："), "Edit1");
    m_remark = addCaptionedEdit(this, grid, 1, QStringLiteral("备    注："), "Edit2");
    // Maximum lengths come from CashAccounts::fields(), so the edits follow the table's column
    // sizes.
    limitLength({{m_name, CashAccounts::fields().name}, {m_remark, CashAccounts::fields().remark}});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定"), QStringLiteral("取消"));

    auto *enter = new EnterMovesFocus(this);
    // Only the listed widgets are handled: Enter in the name moves to the remark, and Enter in the
    // remark saves.
    enter->setOnlyListed(true);
    enter->setNext(m_name, m_remark);
    enter->setAction(m_remark, [this] { save(); });
    connect(buttons.ok, &QPushButton::clicked, this, &BankAccountDialog::save);
    // A dialog opened without a mode call therefore adds a new account.
    setAddMode();
    resize(320, sizeHint().height());
    centreOnScreen(this);
}

void BankAccountDialog::setAddMode()
{
    m_add = true;
    // The id stays 0 until a successful add stores the new one for accountId().
    m_id = 0;
    setWindowTitle(QStringLiteral("增加银行"));
    m_name->clear();
    m_remark->clear();
}

bool BankAccountDialog::setModifyMode(qint64 accountId)
{
    m_add = false;
    m_id = accountId;
    setWindowTitle(QStringLiteral("修改"));
    const auto account = CashAccounts::find(m_context.db(), accountId);
    if (!account)
        return false;
    m_name->setText(account->name.trimmed());
    m_remark->setText(account->remark.trimmed());
    return true;
}

void BankAccountDialog::save()
{
    // The dialog is accepted only when saveOrRefocus reports the write succeeded; otherwise it
    // stays open with what was typed.
    const bool saved = saveOrRefocus(this, m_name, [this] {
        // An add records the new id, while a rename keeps the id given to setModifyMode.
        if (m_add)
            m_id = CashAccounts::add(m_context.db(), m_name->text(), m_remark->text());
        else
            CashAccounts::rename(m_context.db(), m_id, m_name->text(), m_remark->text());
    });
    if (saved)
        accept();
}

// --- OpeningAmountDialog --------------------------------------------------------------------

OpeningAmountDialog::OpeningAmountDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fqcje"));
    setWindowTitle(QStringLiteral("期初金额"));
    auto *grid = new QGridLayout;
    m_caption = new QLabel(QStringLiteral("银行帐户："), this);
    m_caption->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(m_caption, 0, 0, Qt::AlignRight);
    m_account = new QLabel(this);
    m_account->setObjectName(QStringLiteral("Label2"));
    // The account name is shown in red.
    m_account->setStyleSheet(QStringLiteral("color: red"));
    grid->addWidget(m_account, 0, 1);
    auto *amountCaption = new QLabel(QStringLiteral("期初金额："), this);
    amountCaption->setObjectName(QStringLiteral("Label3"));
    grid->addWidget(amountCaption, 1, 0, Qt::AlignRight);
    m_amount = new MoneyEdit(this);
    m_amount->setObjectName(QStringLiteral("dxCurrencyEdit1"));
    grid->addWidget(m_amount, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定"), QStringLiteral("取消"));

    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    // Enter in the amount accepts just like the OK button; no other widget is listed.
    enter->setAction(m_amount, [this] { accept(); });
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    resize(300, sizeHint().height());
    centreOnScreen(this);
}

void OpeningAmountDialog::setAccountName(const QString &name)
{
    m_account->setText(name);
}

void OpeningAmountDialog::setFixedAssetMode()
{
    setWindowTitle(QStringLiteral("固定资产期初建帐"));
    // Fixed-asset mode empties both the caption and the name, leaving the account row blank.
    m_caption->clear();
    m_account->clear();
}

void OpeningAmountDialog::setAmount(Money amount)
{
    m_amount->setValue(amount);
}

Money OpeningAmountDialog::amount() const
{
    return m_amount->value();
}

// --- CashAccountListWindow --------------------------------------------------------------------

namespace {

// An account as a row of the list, under the account table's column names.
QVariantList accountRow(const CashAccounts::Account &a)
{
    // The order must match the column names passed to setRows: id, kmlb, kmmc, zje, bz. The
    // balance goes to the grid as a double.
    return {a.id, a.group, a.name, a.balance.toDouble(), a.remark};
}

} // namespace

CashAccountListWindow::CashAccountListWindow(Context &context, QWidget *parent) : RecordListWindow(context, parent)
{
    setObjectName(QStringLiteral("Fxjyh"));
    setWindowTitle(QStringLiteral("现金银行期初建帐"));
    addTool("SpeedButton1", QStringLiteral("增加银行"), &RecordListWindow::addRecord);
    addTool("SpeedButton2", QStringLiteral("修改"), &RecordListWindow::modifyRecord);
    addTool("SpeedButton3", QStringLiteral("删除"), &RecordListWindow::deleteRecord);
    // The opening-amount tool is this class's own method, reached through a lambda.
    addTool("SpeedButton4", QStringLiteral("期初金额"), [this] { setOpeningAmount(); });
    addTool("SpeedButton5", QStringLiteral("退出"), &QDialog::reject);
    grid()->setColumns({
        GridColumn(QStringLiteral("kmmc"), QStringLiteral("现金及银行"), 160),
        GridColumn(QStringLiteral("zje"), QStringLiteral("期初金额"), 110).amount().sum(),
        GridColumn(QStringLiteral("bz"), QStringLiteral("备注"), 180),
    });
    // Column widths are kept in the context's ini settings.
    grid()->rememberWidths(&context.ini());
    resize(520, 360);
    centreOnScreen(this);

    Database &db = context.db();
    // The loader reads CashAccounts::list on each reload and holds the database by reference.
    setRows({QStringLiteral("id"), QStringLiteral("kmlb"), QStringLiteral("kmmc"), QStringLiteral("zje"),
             QStringLiteral("bz")},
            [&db] { return rowsOf(CashAccounts::list(db), accountRow); });
    // Add and modify go through BankAccountDialog, and accountId tells the list which record the
    // dialog saved.
    setDialog<BankAccountDialog>(&BankAccountDialog::accountId);
    // The first check guards modify and the second guards delete, each given the record's id.
    setChecks([&db](qint64 id) { CashAccounts::checkRenamable(db, id); },
              [&db](qint64 id) { CashAccounts::checkRemovable(db, id); });
    setRemoval(QStringLiteral("是否要删除该银行帐户?"), [&db](qint64 id) { CashAccounts::remove(db, id); });
    reload();
}

void CashAccountListWindow::setOpeningAmount()
{
    // Id 0 means no current record, and nothing happens.
    const qint64 id = currentId();
    if (!id)
        return;
    try {
        // When checkOpening throws, the message is shown and no dialog opens.
        CashAccounts::checkOpening(context().db(), id);
        const auto account = CashAccounts::find(context().db(), id);
        OpeningAmountDialog dlg(this);
        dlg.setAccountName(account->name);
        // The dialog starts from the account's current balance.
        dlg.setAmount(account->balance);
        if (dlg.exec() != QDialog::Accepted)
            return;
        // The amount is written with today's date as a "yyyy-MM-dd" string.
        CashAccounts::setOpening(context().db(), id, dlg.amount(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    // Reached only after an accepted dialog and a successful write; reselecting keeps the cursor
    // on the same account.
    reload();
    selectRecord(id);
}

} // namespace lcjxc
