/*
 * Builds a modal dialog with one ticked checkbox per print column, letting the user choose which
 * columns a printed report shows. The caller runs the dialog and then asks isShown for each index.
 */
#include "printcolumnsdialog.h"

#include "app/common/windowparts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

PrintColumnsDialog::PrintColumnsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fdynr"));
    setWindowTitle(QStringLiteral("打印内容"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请选择打印报表中要显示的内容:"), this));
    // The captions array has Count entries, so box i gets caption i; the object names CheckBox1,
    // CheckBox2 and so on are numbered from 1.
    const char *const captions[Count] = {"库存数量", "销售总数", "成本均价", "库存总价", "预设售价"};
    for (int i = 0; i < Count; ++i) {
        m_boxes[i] = new QCheckBox(QString::fromUtf8(captions[i]), this);
        m_boxes[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        m_boxes[i]->setChecked(true);
        layout->addWidget(m_boxes[i]);
    }
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("打印(F5)"), QStringLiteral("退出(F4)"),
                                                   QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_F4));
    // Only the print button is connected here, and it accepts the dialog.
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    resize(282, 276);
    centreOnScreen(this);
}

// i must lie in 0 to Count-1, the range the constructor filled.
bool PrintColumnsDialog::isShown(int i) const { return m_boxes[i]->isChecked(); }

} // namespace lcjxc
