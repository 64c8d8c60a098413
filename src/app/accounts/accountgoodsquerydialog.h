#pragma once

#include "engine/reports/accountgoodspages.h"

#include <QDialog>

#include <functional>

class QLineEdit;

namespace lcjxc {

// AccountGoodsQueryDialog (Fkhxf), "高级查询" of a running account's goods
// page: shows the page's period and partner and takes a goods text; "查询(F5)"
// (or Enter in the goods field) runs the page's query narrowed to the goods
// containing the text, then closes; "退出(F4)" closes without a query. The
// caption names the page ("供货商供货情况高级查询", "供货商商品销售情况高级查询",
// "客户消费情况高级查询").
class AccountGoodsQueryDialog : public QDialog
{
    Q_OBJECT
public:
    using Run = std::function<void(const QString &goodsText)>;

    AccountGoodsQueryDialog(AccountGoodsPages::Page page, const QString &period, const QString &partner, Run run,
                            QWidget *parent = nullptr);

    void query();

private:
    QLineEdit *m_goods = nullptr;
    Run m_run;
};

} // namespace lcjxc
