#pragma once

#include "engine/accounts/partnerbalances.h"
#include "engine/accounts/vouchersave.h"
#include "engine/db/money.h"
#include "engine/report/report.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace lcjxc {

class Context;
class DateEdit;
class HandlerField;
class MoneyEdit;

// PaymentVoucherWindow "付款单(供货商)" (Fghsfkd) / "付款单(客户)"
// (Fkhfkd): one voucher on account or settling one receipt or sale. Saving
// writes it through VoucherSave and closes the window; the opener then reads
// its list again. savedNumber() is the number it was saved under.
class PaymentVoucherWindow : public QDialog
{
    Q_OBJECT
public:
    PaymentVoucherWindow(Context &context, PartnerKind kind, QWidget *parent = nullptr);

    // A voucher on account for `partner`; `debt` the text's figure.
    void prepareOnAccount(const QString &partner, Money debt);
    // A voucher settling `document`, whose handler is offered.
    void prepareSettling(const QString &partner, const QString &document, Money debt, qint64 handlerId);

    QString number() const;
    QString savedNumber() const { return m_saved; }
    // "确定(F5)".
    void save();
    // "打印(F8)": the voucher as it stands, nothing saved.
    void print();
    // The report print() previews (for tests: the filled template).
    report::Report printout() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void prepare(const QString &partner, Money debt);
    void renumber();
    void methodChosen(int index);
    VoucherSave::VoucherEntry entered() const;
    bool checked();

    Context &m_context;
    PartnerKind m_kind;
    QString m_saved;
    QLabel *m_partner = nullptr;
    QLabel *m_debt = nullptr;
    QLabel *m_number = nullptr;
    QLabel *m_documentCaption = nullptr;
    QLabel *m_document = nullptr;
    MoneyEdit *m_amount = nullptr;
    DateEdit *m_date = nullptr;
    QComboBox *m_method = nullptr;
    HandlerField *m_handler = nullptr;
    QLabel *m_accountCaption = nullptr;
    QComboBox *m_account = nullptr;
    QLineEdit *m_remark = nullptr;
};

} // namespace lcjxc
