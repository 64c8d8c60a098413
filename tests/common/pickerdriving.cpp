/*
 * Drives a document window's goods picker the way an operator does. answerItemDialog sets up a
 * handler for the next modal item dialog. pickGoods sets up a handler for the picker itself. For
 * each goods, that handler first arranges the item dialog's answer and then stages the goods, so
 * the dialog that staging opens already has its answer waiting.
 */
#include "pickerdriving.h"

#include "app/common/numberedit.h"
#include "app/documents/goodsitemdialog.h"
#include "app/documents/goodspicker.h"
#include "windowtest.h"

#include <QLineEdit>
#include <QTest>

namespace lcjxc::test {

void answerItemDialog(const QString &quantity, std::optional<Money> price)
{
    whenModal<GoodsItemDialog>([quantity, price](GoodsItemDialog *dlg) {
        // The price is typed only when one is given; otherwise the dialog keeps its own price.
        if (price)
            child<MoneyEdit>(dlg, "dxCurrencyEdit1")->setValue(*price);
        child<QLineEdit>(dlg, "Edit2")->setText(quantity);
        dlg->confirm();
    });
}

void pickGoods(QWidget *window, const QList<PickedGoods> &goods, Qt::Key key)
{
    bool confirmed = false;
    whenModal<GoodsPicker>([&goods, &confirmed](GoodsPicker *picker) {
        for (const PickedGoods &g : goods) {
            // The answer is arranged before stage() because staging opens the item dialog.
            answerItemDialog(g.quantity, g.price);
            QVERIFY2(picker->stage(g.goods), qPrintable(g.goods));
        }
        QVERIFY(activate(picker));
        pressIn(picker, Qt::Key_F5);
        confirmed = picker->confirmed();
    });
    // This key press opens the picker and runs the handler above, so confirmed holds the picker's
    // result only once keyClick returns.
    QTest::keyClick(window, key);
    // confirmed stays false when the picker never opened or its handler stopped before F5.
    QVERIFY2(confirmed, "the goods picker staged nothing");
    QVERIFY(activate(window));
}

} // namespace lcjxc::test
