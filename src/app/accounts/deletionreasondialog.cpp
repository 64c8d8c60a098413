/*
 * Asks for the reason a document or payment is deleted. The caption above the number is picked
 * from the number's first two letters, and the number and partner name are shown in bold red. The
 * reason editor is capped by DocumentDeletion::reasonLength for that number. accept is overridden,
 * so the OK button goes through the empty check before the dialog closes.
 */
#include "deletionreasondialog.h"

#include "app/common/messages.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "engine/accounts/documentdeletion.h"

#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// The kind line above the number; a kind without its own line keeps the
// first one, as the dialog was designed.
QString kindLine(const QString &number)
{
    static const QHash<QString, QString> lines{
        {QStringLiteral("GF"), QStringLiteral("即将删除采购付款单：")}, {QStringLiteral("CJ"), QStringLiteral("即将删除采购进货单：")},
        {QStringLiteral("CT"), QStringLiteral("即将删除采购退货单：")}, {QStringLiteral("KF"), QStringLiteral("即将删除销售付款单：")},
        {QStringLiteral("XS"), QStringLiteral("即将删除零售销售单：")}, {QStringLiteral("XT"), QStringLiteral("即将删除销售退货单：")}};
    // The number is trimmed and its first two characters are the key. For example, " XT0001" gives
    // "XT" and the 销售退货单 line, while "AB01" falls back to the 采购进货单 line.
    return lines.value(number.trimmed().left(2), QStringLiteral("即将删除采购进货单："));
}

// This is a local helper; bold red marks the values as opposed to the captions.
QLabel *redLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    return label;
}

} // namespace

DeletionReasonDialog::DeletionReasonDialog(PartnerKind kind, const QString &number, const QString &partnerName,
                                           QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Fscyy"));
    setWindowTitle(QStringLiteral("删除原因"));
    auto *grid = new QGridLayout;
    auto *kindCaption = new QLabel(kindLine(number), this);
    kindCaption->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(kindCaption, 0, 0);
    grid->addWidget(redLabel(this, "Label2", number), 0, 1);
    auto *partnerCaption =
        new QLabel(kind == PartnerKind::Supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："), this);
    partnerCaption->setObjectName(QStringLiteral("Label4"));
    grid->addWidget(partnerCaption, 1, 0);
    grid->addWidget(redLabel(this, "Label5", partnerName), 1, 1);
    grid->setColumnStretch(1, 1);
    auto *prompt = new QLabel(QStringLiteral("请在下面输入删除原因（原因将存入系统日志）："), this);
    prompt->setObjectName(QStringLiteral("Label3"));

    m_reason = new QPlainTextEdit(this);
    m_reason->setObjectName(QStringLiteral("Memo1"));
    // Tab leaves the editor instead of inserting a tab character.
    m_reason->setTabChangesFocus(true);
    m_reason->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    limitLength(m_reason, DocumentDeletion::reasonLength(number));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(prompt);
    layout->addWidget(m_reason, 1);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定(F5)"), QStringLiteral("退出(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &DeletionReasonDialog::accept);
    // The dialog has a fixed size and cannot be resized.
    setFixedSize(349, 174 + 40);
    centreOnScreen(this);
    // Typing starts in the reason.
    m_reason->setFocus();
}

QString DeletionReasonDialog::reason() const { return m_reason->toPlainText(); }

void DeletionReasonDialog::accept()
{
    if (m_reason->toPlainText().isEmpty()) {
        Messages::info(this, QStringLiteral("删除原因不能这空！"), QStringLiteral("系统提示"));
        // After the refusal, focus returns to the reason so the user can type at once.
        m_reason->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace lcjxc
