#pragma once

#include "engine/stock/transferhistory.h"

#include <QDialog>

#include <functional>

class QComboBox;

namespace lcjxc {

class Context;

// TransferQueryDialog "库存调拔高级查询": narrows the transfer history of the
// period shown to one source warehouse, one destination warehouse and one
// handler. "确定(F5)" (also Enter in the handler list) hands the conditions
// to the history and closes; "退出(F4)" closes without a query. The first
// entry of each list ("所有仓库", "所有经办人") puts no condition.
//
// Controls: ComboBox1 source, ComboBox2 destination, ComboBox3 handler;
// Button1 "确定(F5)", Button2 "退出(F4)".
class TransferQueryDialog : public QDialog
{
    Q_OBJECT
public:
    TransferQueryDialog(Context &context, const QDate &from, const QDate &to, QWidget *parent = nullptr);

    // What a confirm does with the conditions (the history fills its lists).
    void setApply(std::function<void(const TransferHistoryFilter &)> apply) { m_apply = std::move(apply); }
    TransferHistoryFilter filter() const;
    void confirm();

private:
    QDate m_from;
    QDate m_to;
    QComboBox *m_source = nullptr;
    QComboBox *m_destination = nullptr;
    QComboBox *m_handler = nullptr;
    std::function<void(const TransferHistoryFilter &)> m_apply;
};

} // namespace lcjxc
