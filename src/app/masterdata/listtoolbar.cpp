/*
 * Creates the seven list tool buttons in a new horizontal row, adds that row to the given layout,
 * and returns the buttons so that the calling window can connect each one to its own action.
 */
#include "listtoolbar.h"

#include "app/common/windowparts.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace lcjxc {

ListToolbar addListToolbar(QWidget *window, QBoxLayout *layout)
{
    auto *bar = new QHBoxLayout;
    ListToolbar t;
    t.add = addToolButton(window, bar, "SpeedButton1", QStringLiteral("增加"));
    t.modify = addToolButton(window, bar, "SpeedButton2", QStringLiteral("修改"));
    t.remove = addToolButton(window, bar, "SpeedButton3", QStringLiteral("删除"));
    t.find = addToolButton(window, bar, "SpeedButton4", QStringLiteral("查找"));
    t.all = addToolButton(window, bar, "SpeedButton5", QStringLiteral("全部"));
    t.print = addToolButton(window, bar, "SpeedButton6", QStringLiteral("打印"));
    t.leave = addToolButton(window, bar, "SpeedButton7", QStringLiteral("退出"));
    // The stretch after the buttons keeps them together at the left of the row.
    bar->addStretch();
    layout->addLayout(bar);
    return t;
}

} // namespace lcjxc
