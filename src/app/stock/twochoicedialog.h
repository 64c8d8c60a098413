#pragma once

#include <QDialog>

class QRadioButton;

namespace lcjxc {

// TwoChoiceDialog "选择收款方式": a general two-way choice. The opener may replace the
// caption and both option texts and reads which option is checked after OK.
// The goods entry of the main window uses it as "选择" between
// "打开商品信息" and "进行库存商品期初建帐".
class TwoChoiceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TwoChoiceDialog(QWidget *parent = nullptr);

    void setChoices(const QString &first, const QString &second);
    // 0 for the first option (checked when the dialog opens), 1 for the second.
    int chosen() const;
    void choose(int option);

private:
    QRadioButton *m_first = nullptr;
    QRadioButton *m_second = nullptr;
};

} // namespace lcjxc
