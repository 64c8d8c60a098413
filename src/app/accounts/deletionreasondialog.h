#pragma once

#include "engine/accounts/partnerbalances.h"

#include <QDialog>

class QPlainTextEdit;

namespace lcjxc {

// DeletionReasonDialog "删除原因" (Fscyy): names the document or payment
// about to be deleted and its partner, and takes the reason that goes into
// the operation log. "确定(F5)" refuses an empty reason ("删除原因不能这空！");
// blanks are a reason. The reason takes no more than the log line leaves it.
class DeletionReasonDialog : public QDialog
{
    Q_OBJECT
public:
    DeletionReasonDialog(PartnerKind kind, const QString &number, const QString &partnerName,
                         QWidget *parent = nullptr);

    // As typed: not trimmed, line breaks kept.
    QString reason() const;

    void accept() override;

private:
    QPlainTextEdit *m_reason = nullptr;
};

} // namespace lcjxc
