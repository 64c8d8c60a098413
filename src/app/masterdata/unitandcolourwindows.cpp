/*
 * Implements a list window shared by name lists such as units and colours, plus a one-field add
 * dialog. The window shows the NameList's id and name rows. "确定", a double click or Enter picks
 * the current name into the OpenerDropDown target; adding runs the list's NameAddDialog subclass
 * and appends the new name to the target. Deleting goes through the engine and then removes the
 * name from the target. Every close funnels through done, which calls m_target.leave(). Esc is
 * swallowed in the base list, while the unit list turns it into a pick.
 */
#include "unitandcolourwindows.h"

#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "engine/masterdata/unitsandcolours.h"
#include "engine/shell/context.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

// --- List windows ----------------------------------------------------------

NameListWindow::NameListWindow(Context &context, const NameList &list, const Texts &texts, QWidget *parent)
    : RecordListWindow(context, parent)
{
    setObjectName(QString::fromLatin1(texts.objectName));
    setWindowTitle(QString::fromUtf8(texts.caption));
    addTool("SpeedButton1", QStringLiteral("增加"), &RecordListWindow::addRecord);
    addTool("SpeedButton3", QStringLiteral("删除"), &RecordListWindow::deleteRecord);
    addTool("SpeedButton7", QStringLiteral("退出"), &QDialog::reject);
    // The pick button is added only when Texts.pickButton is set, which is the default.
    if (texts.pickButton)
        addTool("SpeedButton2", QStringLiteral("确定"), [this] { pick(); });
    grid()->setColumns({GridColumn(QStringLiteral("id"), QStringLiteral("编号"), 60),
                        GridColumn(QStringLiteral("name"), QString::fromUtf8(texts.nameCaption), 160)});
    grid()->setFooterVisible(false);
    resize(300, 320);
    connect(grid(), &DataGrid::rowActivated, this, [this](int) { pick(); });

    Database &db = context.db();
    // The list is captured by reference, so the NameList passed in must outlive the window.
    setRows({QStringLiteral("id"), QStringLiteral("name")}, [&db, &list] {
        // The id is widened to qlonglong so that it fits a QVariant.
        return rowsOf(list.all(db), [](const NameList::Entry &e) { return QVariantList{qlonglong(e.id), e.name}; });
    });
    setRemoval(QString::fromUtf8(texts.deleteQuestion), [this, &list](qint64 id) { removeEntry(list, id); });
    readRows();
}

void NameListWindow::setTarget(QComboBox *target)
{
    m_target.set(target);
}

void NameListWindow::pick()
{
    // With no current row nothing is picked: m_picked and the target stay as they were, but the
    // window still closes with Accepted.
    const int row = grid()->currentSourceRow();
    if (row >= 0) {
        m_picked = model()->text(row, QStringLiteral("name"));
        m_target.select(m_picked);
    }
    accept();
}

int NameListWindow::added(NameAddDialog &dialog)
{
    // Returns 0 when the dialog was cancelled; otherwise the target gets the trimmed name and the
    // new id is returned.
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    m_target.append(dialog.addedName());
    return dialog.addedId();
}

void NameListWindow::removeEntry(const NameList &list, qint64 id)
{
    // The name is read while the row still exists, since it is needed to remove the entry from the
    // drop-down after deletion.
    const QString name = model()->text(model()->findRow(QStringLiteral("id"), id), QStringLiteral("name"));
    try {
        list.remove(context().db(), int(id));
    } catch (const EngineError &) {
        // Any engine error is replaced by the generic "删除失败！" and rethrown to the caller, and the
        // drop-down is left unchanged.
        throw EngineError(QStringLiteral("删除失败！"));
    }
    m_target.remove(name);
}

void NameListWindow::keyPressEvent(QKeyEvent *event)
{
    // Without this, QDialog would reject on Esc and close the list.
    if (event->key() == Qt::Key_Escape)
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

void NameListWindow::done(int result)
{
    // QDialog's accept and reject both end here, so the target is released on every way out.
    m_target.leave();
    QDialog::done(result);
}

UnitListWindow::UnitListWindow(Context &context, QWidget *parent)
    : NameListWindow(context, NameList::units(), {"Fdw", "单位", "单位名称", "是否要删除该单位信息?"}, parent)
{
    addWith<UnitAddDialog>();
}

void UnitListWindow::keyPressEvent(QKeyEvent *event)
{
    // In the unit list, Esc picks the current row and closes with Accepted.
    if (event->key() == Qt::Key_Escape)
        pick();
    else
        NameListWindow::keyPressEvent(event);
}

ColourListWindow::ColourListWindow(Context &context, QWidget *parent)
    : NameListWindow(context, NameList::colours(), {"Fys", "颜色", "颜色", "是否要删除该颜色信息?"}, parent)
{
    addWith<ColourAddDialog>();
}

// --- Add dialogs -----------------------------------------------------------

NameAddDialog::NameAddDialog(Context &context, const NameList &list, const char *objectName, const QString &caption,
                             const QString &label, QWidget *parent)
    : QDialog(parent), m_context(context), m_list(list)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(label, this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    limitLength({{m_edit, list.field()}});
    row->addWidget(m_edit);
    layout->addLayout(row);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("保存(F5)"), QStringLiteral("退出(F4)"),
                                                   Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &NameAddDialog::save);
    connect(m_edit, &QLineEdit::returnPressed, this, &NameAddDialog::save);
}

void NameAddDialog::save()
{
    try {
        // The engine receives the untrimmed text and decides whether the name is accepted. On an
        // error the message is shown, focus returns to the edit and the dialog stays open.
        m_id = m_list.add(m_context.db(), m_edit->text());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        m_edit->setFocus();
        return;
    }
    // addedName gives the trimmed text, not the raw input.
    m_name = m_edit->text().trimmed();
    accept();
}

} // namespace lcjxc
