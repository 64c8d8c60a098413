#pragma once

#include "engine/db/money.h"
#include "engine/purchase/referencelists.h"

#include <QDialog>

class QLabel;

namespace lcjxc {

class Context;
class QuantityEdit;
struct ItemEntryGoods;

// The layout both reference quantity dialogs share: the group "商品信息"
// with the goods' texts (Label19 number, Label6 name, Label8 unit, Label10
// model, Label12 colour, Label14 maker, Label16 remark, Label18 stock and
// unit run together), the quantity caption Label2 and field Edit1 (up to
// four decimals, shown as typed with thousands separators), "确定(F5)"
// (Button1; also Enter in Edit1) and "退出(F4)" (Button2), and the note
// that the quantity is only a reference.
class ReferenceQuantityBase : public QDialog
{
    Q_OBJECT
public:
    ~ReferenceQuantityBase() override;

    void setGoods(const ItemEntryGoods &goods);
    QString goodsId() const { return m_goodsId; }
    // The list the quantity is for; the return list's caption reads
    // "参考退货数量：".
    virtual void setList(ReferenceList list);
    ReferenceList list() const { return m_list; }
    Quantity quantity() const;
    void setQuantity(Quantity quantity);

    // "确定(F5)".
    virtual void confirm() = 0;

protected:
    ReferenceQuantityBase(Context &context, QWidget *parent);
    void showEvent(QShowEvent *event) override;

    Context &m_context;

private:
    QString m_goodsId;
    ReferenceList m_list = ReferenceList::Purchase;
    QList<QLabel *> m_values;
    QLabel *m_quantityCaption = nullptr;
    QuantityEdit *m_quantity = nullptr;
};

// ReferenceQuantityDialog "输入参考进货数量" ("输入参考退货数量" for the return
// list): adds one goods to a reference list. The quantity starts at 0; a
// goods already on the list is added to only after the operator agrees.
// The dialog writes the list itself and closes after the answer.
//
//   ReferenceQuantityDialog dlg(context, this);
//   dlg.setGoods(ItemEntryGoods::from(*goods));
//   dlg.setList(ReferenceList::Return);
//   dlg.exec();
class ReferenceQuantityDialog : public ReferenceQuantityBase
{
    Q_OBJECT
public:
    explicit ReferenceQuantityDialog(Context &context, QWidget *parent = nullptr);
    void setList(ReferenceList list) override;
    void confirm() override;
};

// ReferenceQuantityChangeDialog "修改数量": only asks the new quantity of a
// goods on a list; its opener reads quantity() after OK and writes it.
class ReferenceQuantityChangeDialog : public ReferenceQuantityBase
{
    Q_OBJECT
public:
    explicit ReferenceQuantityChangeDialog(Context &context, QWidget *parent = nullptr);
    void confirm() override;
};

} // namespace lcjxc
