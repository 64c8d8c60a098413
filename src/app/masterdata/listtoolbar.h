#pragma once

class QBoxLayout;
class QToolButton;
class QWidget;

namespace lcjxc {

// The toolbar of the staff, partner and warehouse lists: "增加", "修改",
// "删除", "查找", "全部", "打印", "退出" (SpeedButton1 to SpeedButton7), added
// as a row to `layout`. The window connects each button to its own action.
struct ListToolbar
{
    QToolButton *add = nullptr;
    QToolButton *modify = nullptr;
    QToolButton *remove = nullptr;
    QToolButton *find = nullptr;
    QToolButton *all = nullptr;
    QToolButton *print = nullptr;
    QToolButton *leave = nullptr;
};

ListToolbar addListToolbar(QWidget *window, QBoxLayout *layout);

} // namespace lcjxc
