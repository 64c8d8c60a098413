/*
 * Runs the add and modify dialog for one supplier or customer. PartnerDialog builds the fields
 * once, with their lengths capped by what Partners::fields reports for the kind. setAddMode or
 * setModifyMode then refills the fields and sets m_add, m_id and m_openingEditable. save reads
 * these three to choose between Partners::add and Partners::modify and to decide whether to send
 * the opening amount. SupplierDialog and CustomerDialog only fix the kind. runPartnerDialog picks
 * one of them, chooses the mode from the id and returns the saved id, or 0.
 */
#include "partnerdialog.h"

#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "engine/accounts/partners.h"
#include "engine/shell/context.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

PartnerDialog::PartnerDialog(Context &context, PartnerKind kind, QWidget *parent)
    : QDialog(parent), m_context(context), m_kind(kind)
{
    // The kind sets the object name here and, below, the captions, the opening label and note, and
    // the default-flag text.
    const bool supplier = kind == PartnerKind::Supplier;
    setObjectName(supplier ? QStringLiteral("Fghs") : QStringLiteral("Fkh"));

    auto *grid = new QGridLayout;
    // Rows 0 to 3 hold the captioned edits. The name caption starts with the kind's noun, giving
    // for example 供货商名称：.
    m_name = addCaptionedEdit(this, grid, 0, noun() + QStringLiteral("名称："), "Edit1", 2);
    m_contact = addCaptionedEdit(this, grid, 1, QStringLiteral("联系人："), "Edit2", 2);
    m_phone = addCaptionedEdit(this, grid, 2, QStringLiteral("联系电话："), "Edit3", 2);
    m_address = addCaptionedEdit(this, grid, 3, QStringLiteral("联系地址："), "Edit4", 2);
    grid->addWidget(new QLabel(QStringLiteral("备    注："), this), 4, 0, Qt::AlignRight | Qt::AlignTop);
    m_remark = new QPlainTextEdit(this);
    m_remark->setObjectName(QStringLiteral("Memo1"));
    m_remark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_remark->setTabChangesFocus(true);
    m_remark->setFixedHeight(70);
    grid->addWidget(m_remark, 4, 1, 1, 2);
    // The lengths come from this kind's partner fields, so every text edit and the remark are
    // capped at the sizes fields() reports.
    const PartnerFields fields = Partners(context.db(), kind).fields();
    limitLength({{m_name, fields.name}, {m_contact, fields.contact}, {m_phone, fields.phone}, {m_address, fields.address}});
    limitLength(m_remark, fields.remark);

    // For a supplier the opening amount is a payable, 期初应付; for a customer it is a receivable,
    // 期初应收.
    m_openingLabel = new QLabel(supplier ? QStringLiteral("期初应付：") : QStringLiteral("期初应收："), this);
    m_openingLabel->setObjectName(QStringLiteral("Label7"));
    grid->addWidget(m_openingLabel, 5, 0, Qt::AlignRight);
    m_opening = new MoneyEdit(this);
    m_opening->setObjectName(QStringLiteral("dxCurrencyEdit1"));
    m_default = new QCheckBox(supplier ? QStringLiteral("默认供货商") : QStringLiteral("默认客户"), this);
    m_default->setObjectName(QStringLiteral("CheckBox1"));
    // While the opening amount is hidden the default flag moves left into
    // its place.
    auto *openingRow = new QHBoxLayout;
    openingRow->addWidget(m_opening, 1);
    openingRow->addWidget(m_default);
    openingRow->addStretch();
    grid->addLayout(openingRow, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    // The red explanatory note starts hidden. setAddMode shows it and setModifyMode hides it, so
    // only a new partner sees it.
    m_openingNote = new QLabel(supplier ? QStringLiteral("(期初应付:新增此供应商时,我方目前欠此供应商的货款金额.)")
                                        : QStringLiteral("(期初应收:新增此客户时,此客户目前欠我方的货款金额.)"),
                               this);
    m_openingNote->setObjectName(QStringLiteral("Label8"));
    m_openingNote->setStyleSheet(QStringLiteral("color: red"));
    m_openingNote->setWordWrap(true);
    m_openingNote->hide();
    grid->addWidget(m_openingNote, 6, 0, 1, 3);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("保存(F5)"), QStringLiteral("退出(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);

    // Tab goes down through the fields, then to the default flag, then to save and leave.
    setTabOrder(m_name, m_contact);
    setTabOrder(m_contact, m_phone);
    setTabOrder(m_phone, m_address);
    setTabOrder(m_address, m_remark);
    setTabOrder(m_remark, m_opening);
    setTabOrder(m_opening, m_default);
    setTabOrder(m_default, buttons.ok);
    setTabOrder(buttons.ok, buttons.leave);

    // Enter moves focus from the name to the contact, phone and address, and on into the remark.
    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    enter->setNext(m_name, m_contact);
    enter->setNext(m_contact, m_phone);
    enter->setNext(m_phone, m_address);
    enter->setNext(m_address, m_remark);

    connect(buttons.ok, &QPushButton::clicked, this, &PartnerDialog::save);

    // The dialog starts in add mode, so it has a full state before any call. Callers still call
    // setAddMode or setModifyMode before exec.
    setAddMode();
    resize(420, sizeHint().height());
    centreOnScreen(this);
}

// The kind's noun goes into the window title and the name caption.
QString PartnerDialog::noun() const
{
    return m_kind == PartnerKind::Supplier ? QStringLiteral("供货商") : QStringLiteral("客户");
}

// This tests the hidden flag rather than visibility, so it gives the right answer before the
// dialog is shown.
bool PartnerDialog::isOpeningShown() const
{
    return !m_opening->isHidden();
}

void PartnerDialog::setAddMode(const QString &name)
{
    // m_id is reset to 0, so save adds a partner. The opening amount starts at zero and can be
    // edited, and its label and note are shown.
    m_add = true;
    m_id = 0;
    m_openingEditable = true;
    setWindowTitle(QStringLiteral("增加") + noun());
    m_name->setText(name);
    // The name is enabled again because an earlier setModifyMode may have disabled it for the
    // reserved partner.
    m_name->setEnabled(true);
    m_contact->clear();
    m_phone->clear();
    m_address->clear();
    m_remark->clear();
    m_default->setChecked(false);
    m_opening->setValue(Money());
    m_opening->setReadOnly(false);
    m_opening->show();
    m_openingLabel->show();
    m_openingNote->show();
}

bool PartnerDialog::setModifyMode(qint64 partnerId)
{
    // m_add and m_id are set before the lookup. A missing row therefore leaves the dialog in
    // modify mode on that id.
    m_add = false;
    m_id = partnerId;
    setWindowTitle(QStringLiteral("修改") + noun());
    m_openingNote->hide();
    Partners partners(m_context.db(), m_kind);
    const auto row = partners.find(partnerId);
    // With no row, the opening amount is hidden and marked not editable, so save sends no opening
    // amount.
    if (!row) {
        m_openingEditable = false;
        m_opening->hide();
        m_openingLabel->hide();
        return false;
    }
    m_name->setText(row->name);
    // Only the partner whose id equals reservedId() has its name locked.
    m_name->setEnabled(partnerId != partners.reservedId());
    m_contact->setText(row->contact);
    // The phone is trimmed when it is loaded; the other fields are shown as they are stored.
    m_phone->setText(row->phone.trimmed());
    m_address->setText(row->address);
    m_remark->setPlainText(row->remark);
    m_default->setChecked(row->isDefault);
    // Once documents or payments exist the opening amount is history.
    m_openingEditable = !partners.hasBusiness(partnerId);
    // When the partner has business, the amount is hidden, its value shown as zero and
    // m_openingEditable is false, so save leaves card.opening unset.
    m_opening->setReadOnly(!m_openingEditable);
    m_opening->setVisible(m_openingEditable);
    m_openingLabel->setVisible(m_openingEditable);
    m_opening->setValue(m_openingEditable ? partners.openingAmount(partnerId) : Money());
    return true;
}

void PartnerDialog::save()
{
    // Collects the fields into a PartnerCard and passes it, with the session and today's date, to
    // add or modify. On success it accepts, so partnerId() gives the saved id.
    PartnerCard card;
    card.name = m_name->text();
    card.contact = m_contact->text();
    card.phone = m_phone->text();
    card.address = m_address->text();
    card.remark = m_remark->toPlainText();
    card.isDefault = m_default->isChecked();
    // Without an editable opening amount, card.opening keeps the PartnerCard default.
    if (m_openingEditable)
        card.opening = m_opening->value();
    Partners partners(m_context.db(), m_kind);
    try {
        // add returns the new partner's id, which becomes m_id.
        if (m_add)
            m_id = partners.add(card, m_context.session(), QDate::currentDate());
        else
            partners.modify(m_id, card, m_context.session(), QDate::currentDate());
    } catch (const InputError &e) {
        // An InputError keeps the dialog open. Focus goes to the default flag when that field is
        // at fault, and otherwise to the name with its text selected for retyping.
        Messages::info(this, e.message());
        if (e.field() == InputError::DefaultFlag) {
            m_default->setFocus();
        } else {
            m_name->setFocus();
            m_name->selectAll();
        }
        return;
    } catch (const EngineError &e) {
        // In add mode m_id goes back to 0, so partnerId() reports nothing saved and the next save
        // adds again.
        if (m_add)
            m_id = 0;
        Messages::info(this, e.message());
        m_name->setFocus();
        return;
    }
    accept();
}

SupplierDialog::SupplierDialog(Context &context, QWidget *parent) : PartnerDialog(context, PartnerKind::Supplier, parent) {}

CustomerDialog::CustomerDialog(Context &context, QWidget *parent) : PartnerDialog(context, PartnerKind::Customer, parent) {}

// A nonzero partnerId opens modify mode, and 0 opens add mode with nameForAdd. The result is
// partnerId() only when the dialog is accepted, and 0 otherwise. An EngineError raised while the
// dialog is built, prepared or run is shown and also gives 0.
qint64 runPartnerDialog(Context &context, PartnerKind kind, qint64 partnerId, QWidget *parent, const QString &nameForAdd)
{
    // One lambda serves both kinds, since both dialogs are PartnerDialogs.
    auto run = [&](PartnerDialog &dlg) -> qint64 {
        if (partnerId) {
            // A partner deleted meanwhile is not shown (nor added again).
            if (!dlg.setModifyMode(partnerId))
                return 0;
        } else {
            dlg.setAddMode(nameForAdd);
        }
        return dlg.exec() == QDialog::Accepted ? dlg.partnerId() : 0;
    };
    try {
        if (kind == PartnerKind::Supplier) {
            // The dialog lives on the stack inside the try block, so it is already destroyed when
            // the catch shows its message over the parent.
            SupplierDialog dlg(context, parent);
            return run(dlg);
        }
        CustomerDialog dlg(context, parent);
        return run(dlg);
    } catch (const EngineError &e) {
        Messages::info(parent, e.message());
        return 0;
    }
}

} // namespace lcjxc
