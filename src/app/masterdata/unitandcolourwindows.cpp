#include "unitandcolourwindows.h"

#include "app/common/datagrid.h"
#include "app/common/messages.h"
#include "app/common/querymodel.h"
#include "app/common/textlimits.h"
#include "app/common/windowparts.h"
#include "engine/masterdata/unitsandcolours.h"
#include "engine/shell/context.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace lcjxc {

// --- List windows ----------------------------------------------------------

NameListWindow::NameListWindow(Context &context, const NameList &list, const Texts &texts, QWidget *parent)
    : QDialog(parent), m_context(context), m_list(list), m_texts(texts)
{
    setWindowTitle(QString::fromUtf8(texts.caption));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    QToolButton *add = addToolButton(this, bar, "SpeedButton1", QStringLiteral("增加"));
    QToolButton *remove = addToolButton(this, bar, "SpeedButton3", QStringLiteral("删除"));
    QToolButton *leave = addToolButton(this, bar, "SpeedButton7", QStringLiteral("退出"));
    QToolButton *ok = addToolButton(this, bar, "SpeedButton2", QStringLiteral("确定"));
    bar->addStretch();
    layout->addLayout(bar);

    m_model = new QueryModel(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dxDBGrid1"));
    m_grid->setColumns({GridColumn(QStringLiteral("id"), QStringLiteral("编号"), 60),
                        GridColumn(QStringLiteral("name"), QString::fromUtf8(texts.nameCaption), 160)});
    m_grid->setModel(m_model);
    m_grid->setFooterVisible(false);
    layout->addWidget(m_grid);
    resize(300, 320);

    connect(add, &QToolButton::clicked, this, &NameListWindow::addEntry);
    connect(remove, &QToolButton::clicked, this, &NameListWindow::deleteEntry);
    connect(leave, &QToolButton::clicked, this, &QDialog::reject);
    connect(ok, &QToolButton::clicked, this, &NameListWindow::pick);
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) { pick(); });
    reload();
}

void NameListWindow::setTarget(QComboBox *target)
{
    m_target = target;
}

void NameListWindow::reload()
{
    QList<QVariantList> rows;
    for (const NameList::Entry &e : m_list.all(m_context.db()))
        rows.append({qlonglong(e.id), e.name});
    m_model->setRows({QStringLiteral("id"), QStringLiteral("name")}, rows);
}

void NameListWindow::pick()
{
    const int row = m_grid->currentSourceRow();
    if (row >= 0) {
        m_picked = m_model->text(row, QStringLiteral("name"));
        if (m_target) {
            // The first entry is the fixed "增加新…" one, never a name.
            const int index = m_target->findText(m_picked);
            m_target->setCurrentIndex(index > 0 ? index : -1);
        }
    }
    accept();
}

void NameListWindow::addEntry()
{
    QString name;
    const int id = runAddDialog(&name);
    if (id == 0)
        return;
    try {
        reload();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    m_grid->selectSourceRow(m_model->findRow(QStringLiteral("id"), qlonglong(id)));
    if (m_target) {
        m_target->addItem(name);
        m_target->setCurrentIndex(m_target->count() - 1);
    }
}

void NameListWindow::deleteEntry()
{
    const int row = m_grid->currentSourceRow();
    if (row < 0)
        return;
    if (!Messages::question(this, QString::fromUtf8(m_texts.deleteQuestion)))
        return;
    const QString name = m_model->text(row, QStringLiteral("name"));
    try {
        m_list.remove(m_context.db(), int(m_model->integer(row, QStringLiteral("id"))));
        reload();
    } catch (const EngineError &) {
        Messages::info(this, QStringLiteral("删除失败！"));
        return;
    }
    if (m_target) {
        for (int i = 1; i < m_target->count(); ++i) {
            if (m_target->itemText(i) == name) {
                // Removing the entry shown must not put another name in its place.
                const bool shown = m_target->currentIndex() == i;
                m_target->removeItem(i);
                if (shown)
                    m_target->setCurrentIndex(-1);
                break;
            }
        }
    }
}

void NameListWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (m_texts.escapePicks)
            pick();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void NameListWindow::done(int result)
{
    // Left standing on "增加新…", the drop-down shows nothing.
    if (m_target && m_target->currentIndex() == 0)
        m_target->setCurrentIndex(-1);
    QDialog::done(result);
}

UnitListWindow::UnitListWindow(Context &context, QWidget *parent)
    : NameListWindow(context, NameList::units(), {"单位", "单位名称", "是否要删除该单位信息?", true}, parent)
{
    setObjectName(QStringLiteral("Fdw"));
}

int UnitListWindow::runAddDialog(QString *name)
{
    UnitAddDialog dialog(context(), this);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    *name = dialog.addedName();
    return dialog.addedId();
}

ColourListWindow::ColourListWindow(Context &context, QWidget *parent)
    : NameListWindow(context, NameList::colours(), {"颜色", "颜色", "是否要删除该颜色信息?", false}, parent)
{
    setObjectName(QStringLiteral("Fys"));
}

int ColourListWindow::runAddDialog(QString *name)
{
    ColourAddDialog dialog(context(), this);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    *name = dialog.addedName();
    return dialog.addedId();
}

// --- Add dialogs -----------------------------------------------------------

NameAddDialog::NameAddDialog(Context &context, const NameList &list, const QString &caption, const QString &label,
                             QWidget *parent)
    : QDialog(parent), m_context(context), m_list(list)
{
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
        m_id = m_list.add(m_context.db(), m_edit->text());
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
        m_edit->setFocus();
        return;
    }
    m_name = m_edit->text().trimmed();
    accept();
}

UnitAddDialog::UnitAddDialog(Context &context, QWidget *parent)
    : NameAddDialog(context, NameList::units(), QStringLiteral("增加单位"), QStringLiteral("单位名称："), parent)
{
    setObjectName(QStringLiteral("Fzjdw"));
}

ColourAddDialog::ColourAddDialog(Context &context, QWidget *parent)
    : NameAddDialog(context, NameList::colours(), QStringLiteral("增加颜色"), QStringLiteral("颜色名称："), parent)
{
    setObjectName(QStringLiteral("Fzjys"));
}

} // namespace lcjxc
