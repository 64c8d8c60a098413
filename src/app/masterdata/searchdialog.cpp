/*
 * Builds a dialog with one captioned line edit per given caption, named Edit1, Edit2 and so on,
 * plus confirm and exit buttons bound to F5 and F4. Enter moves focus from each field to the next,
 * and Enter in the last field confirms, as the button does. Callers read the entries back by
 * index.
 */
#include "searchdialog.h"

#include "app/common/entermovesfocus.h"
#include "app/common/windowparts.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

FieldSearchDialog::FieldSearchDialog(const QString &objectName, const QString &caption,
                                     const QStringList &fieldCaptions, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *grid = new QGridLayout;
    for (int i = 0; i < fieldCaptions.size(); ++i) {
        const QByteArray name = "Edit" + QByteArray::number(i + 1);
        m_fields.append(addCaptionedEdit(this, grid, i, fieldCaptions[i], name.constData()));
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定(F5)"), QStringLiteral("退出(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &FieldSearchDialog::confirm);

    auto *enter = new EnterMovesFocus(this);
    enter->setOnlyListed(true);
    for (int i = 0; i + 1 < m_fields.size(); ++i)
        enter->setNext(m_fields[i], m_fields[i + 1]);
    // With no captions there are no fields, so no Enter action is set.
    if (!m_fields.isEmpty())
        enter->setAction(m_fields.last(), [this] { confirm(); });
    resize(340, sizeHint().height());
    centreOnScreen(this);
}

QString FieldSearchDialog::text(int index) const
{
    // The index follows the order of the captions, and QList::at expects it to be in range.
    return m_fields.at(index)->text();
}

} // namespace lcjxc
