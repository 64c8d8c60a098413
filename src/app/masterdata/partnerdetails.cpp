/*
 * Builds and fills a read-only card for one supplier or customer. The constructor lays out the
 * name, contact, phone, address and remark, then the due, paid and difference figures, and creates
 * every label that showPartner later writes into, so showPartner only works on a constructed
 * window. showPartner reads the partner row and, when the row exists, its account through
 * Partners, then writes the texts. m_plain, set by setPlainDifference before showPartner, decides
 * whether the difference line keeps its caption or is re-captioned by sign and kind. Engine errors
 * while reading are shown as a message and leave the card unfilled.
 */
#include "partnerdetails.h"

#include "app/common/messages.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "engine/accounts/partners.h"
#include "engine/shell/context.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// Gives the amount's toString(2) text followed by the yuan unit. All three account figures on the
// card go through it.
QString yuan(Money m)
{
    return m.toString(2) + QStringLiteral("元");
}

} // namespace

PartnerDetailsWindow::PartnerDetailsWindow(Context &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fwldw"));
    setWindowTitle(QStringLiteral("往来单位信息"));

    // Makes a label owned by the dialog and gives it the widget's object name. The value labels
    // take the empty default text, and showPartner fills them later.
    auto label = [this](const char *name, const QString &text = {}) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };

    auto *basic = new QGroupBox(QStringLiteral("基本信息"), this);
    auto *grid = new QGridLayout(basic);
    grid->addWidget(label("Label1", QStringLiteral("单位名称：")), 0, 0);
    grid->addWidget(m_name = label("Label2"), 0, 1);
    grid->addWidget(label("Label3", QStringLiteral("联系人：")), 1, 0);
    grid->addWidget(m_contact = label("Label4"), 1, 1);
    grid->addWidget(label("Label5", QStringLiteral("联系电话：")), 2, 0);
    grid->addWidget(m_phone = label("Label6"), 2, 1);
    grid->addWidget(label("Label7", QStringLiteral("联系地址：")), 3, 0);
    grid->addWidget(m_address = label("Label8"), 3, 1);
    // The remark caption is top-aligned because the remark box beside it is taller than one row;
    // it has a fixed height of 60.
    grid->addWidget(label("Label9", QStringLiteral("备    注：")), 4, 0, Qt::AlignTop);
    m_remark = new QPlainTextEdit(basic);
    m_remark->setObjectName(QStringLiteral("Memo1"));
    // Read-only and frameless, so the multi-line remark looks like the value labels around it.
    m_remark->setReadOnly(true);
    m_remark->setFrameShape(QFrame::NoFrame);
    m_remark->setFixedHeight(60);
    grid->addWidget(m_remark, 4, 1);
    grid->setColumnStretch(1, 1);

    auto *account = new QGroupBox(QStringLiteral("往来帐目"), this);
    auto *figures = new QGridLayout(account);
    figures->addWidget(label("Label10", QStringLiteral("应付款：")), 0, 0);
    figures->addWidget(m_due = label("Label11"), 0, 1);
    figures->addWidget(label("Label12", QStringLiteral("实付款：")), 1, 0);
    figures->addWidget(m_paid = label("Label13"), 1, 1);
    // The caption is kept in a member so showPartner can replace it according to the sign of the
    // difference.
    figures->addWidget(m_differenceCaption = label("Label14", QStringLiteral("欠款：")), 2, 0);
    figures->addWidget(m_difference = label("Label15"), 2, 1);
    figures->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *leave = addPushButton(this, buttons, "Button1", QStringLiteral("退出(F4)"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(account);
    layout->addLayout(buttons);
    // The width is fixed at 360, and the height comes from the layout's size hint so both groups
    // and the button row fit.
    resize(360, sizeHint().height());
    centreOnScreen(this);

    // Leaving rejects the dialog. F4 is bound to the same button as a shortcut.
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    addShortcut(this, Qt::Key_F4, leave);
}

void PartnerDetailsWindow::showPartner(PartnerKind kind, qint64 partnerId)
{
    Partners partners(m_context.db(), kind);
    std::optional<PartnerRow> row;
    PartnerAccount a;
    // The account is read only when the row was found. An EngineError from either read ends the
    // call after a message and leaves the labels as they were.
    try {
        row = partners.find(partnerId);
        if (row)
            a = partners.account(partnerId);
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        return;
    }
    // An unknown id also leaves the card untouched, and no message is shown.
    if (!row)
        return;
    m_name->setText(row->name);
    m_contact->setText(row->contact);
    m_phone->setText(row->phone);
    m_address->setText(row->address);
    m_remark->setPlainText(row->remark);

    m_due->setText(yuan(a.due));
    m_paid->setText(yuan(a.paid));
    const Money difference = a.difference();
    // Plain mode keeps the caption set in the constructor and shows the difference with its sign.
    if (m_plain) {
        m_difference->setText(yuan(difference));
    } else if (!difference.isNegative()) {
        m_differenceCaption->setText(QStringLiteral("欠款:"));
        m_difference->setText(yuan(difference));
    } else {
        m_differenceCaption->setText(kind == PartnerKind::Supplier ? QStringLiteral("预支:") : QStringLiteral("预存:"));
        m_difference->setText(yuan(-difference));
    }
}

} // namespace lcjxc
