#pragma once

#include <QDialog>

class QCheckBox;

namespace lcjxc {

// 打印内容: which of the stock list's five optional columns the print shows
// ("库存数量", "销售总数", "成本均价", "库存总价", "预设售价"), all checked at
// first; "打印(F5)" accepts, "退出(F4)" cancels.
class PrintColumnsDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Count = 5;

    explicit PrintColumnsDialog(QWidget *parent = nullptr);

    QCheckBox *box(int i) const { return m_boxes[i]; }
    bool isShown(int i) const;

private:
    QCheckBox *m_boxes[Count] = {};
};

} // namespace lcjxc
