/*
 * Builds the 打印设置 window over the QSettings it is given: two check boxes, a mode combo, an
 * editable printer combo and four text fields in a grid, followed by the OK and leave buttons. The
 * constructor loads the stored ReceiptSettings into the controls. save() copies every control back
 * into a fresh ReceiptSettings, writes it, reports success or failure and then closes as Accepted
 * in both cases. The check boxes are kept out of the Tab order and receive Enter and Down through
 * eventFilter, while EnterMovesFocus handles Enter in the other fields and ends in save() on the
 * last footer.
 */
#include "receiptsettingsdialog.h"

#include "app/common/busycursor.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/windowparts.h"
#include "engine/errors.h"
#include "engine/pos/receiptsettings.h"
#include "engine/report/printsystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

// Title of both the success and the failure message of save().
const QString SettingsTitle = QStringLiteral("系统提示");

// Lists the entries of `folder` that match `pattern` as full paths, sorted by name. QDir::System
// is needed because device nodes are not regular files. A missing folder gives an empty list.
QStringList deviceNodes(const QString &folder, const QString &pattern)
{
    const QDir dir(folder);
    QStringList out;
    for (const QString &name : dir.entryList({pattern}, QDir::System | QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

} // namespace

ReceiptSettingsDialog::ReceiptSettingsDialog(QSettings &ini, QWidget *parent) : QDialog(parent), m_ini(ini)
{
    setObjectName(QStringLiteral("TFposxp"));
    setWindowTitle(QStringLiteral("打印设置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    m_print = new QCheckBox(QStringLiteral("是否打印销售单"), this);
    m_print->setObjectName(QStringLiteral("CheckBox1"));
    m_drawer = new QCheckBox(QStringLiteral("是否打开钱箱"), this);
    m_drawer->setObjectName(QStringLiteral("CheckBox2"));
    // Reached by the keys of the boxes themselves, not by Tab.
    for (QCheckBox *box : {m_print, m_drawer}) {
        // ClickFocus only: Tab skips the boxes, while clicks and the code's own setFocus calls
        // still reach them.
        box->setFocusPolicy(Qt::ClickFocus);
        // The filter gives Enter and Down their meaning in the two boxes.
        box->installEventFilter(this);
    }

    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("ComboBox1"));
    m_mode->addItems({QStringLiteral("普通打印机"), QStringLiteral("POS打印机")});
    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("ComboBox2"));
    // Editable with NoInsert, so a typed device path or queue name stays as the current text
    // without being added to the list.
    m_printer->setEditable(true);
    m_printer->setInsertPolicy(QComboBox::NoInsert);
    m_printer->addItems(printerChoices());
    m_printer->setMinimumWidth(220);

    auto *grid = new QGridLayout;
    grid->addWidget(m_print, 0, 0, 1, 2);
    grid->addWidget(m_drawer, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("打 印 方 式："), this), 2, 0, Qt::AlignRight);
    grid->addWidget(m_mode, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("选择 打印机："), this), 3, 0, Qt::AlignRight);
    grid->addWidget(m_printer, 3, 1);
    m_title1 = addCaptionedEdit(this, grid, 4, QStringLiteral("销售单标题1："), "Edit1");
    m_title2 = addCaptionedEdit(this, grid, 5, QStringLiteral("销售单标题2："), "Edit2");
    m_footer1 = addCaptionedEdit(this, grid, 6, QStringLiteral("销售单脚注1："), "Edit3");
    m_footer2 = addCaptionedEdit(this, grid, 7, QStringLiteral("销售单脚注2："), "Edit4");

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    const DialogButtons buttons = addDialogButtons(this, layout, QStringLiteral("确定(F5)"),
                                                   QStringLiteral("退出(F4)"), Qt::Key_F5, Qt::Key_F4);
    connect(buttons.ok, &QPushButton::clicked, this, &ReceiptSettingsDialog::save);

    // The Tab chain runs from the mode combo to the leave button; the check boxes are left out of
    // it.
    setTabOrder(m_mode, m_printer);
    setTabOrder(m_printer, m_title1);
    setTabOrder(m_title1, m_title2);
    setTabOrder(m_title2, m_footer1);
    setTabOrder(m_footer1, m_footer2);
    setTabOrder(m_footer2, buttons.ok);
    setTabOrder(buttons.ok, buttons.leave);

    auto *enter = new EnterMovesFocus(this);
    // Enter in the boxes belongs to eventFilter, so EnterMovesFocus must not move focus out of
    // them.
    enter->exclude(m_print);
    enter->exclude(m_drawer);
    enter->setAction(m_footer2, [this] { save(); });

    load();
    // Initial focus; showEvent sets it again on each show.
    m_print->setFocus(Qt::OtherFocusReason);
}

QStringList ReceiptSettingsDialog::printerChoices()
{
    // CUPS queues come first, then /dev/usb/lp*, then /dev/lp*; duplicates are not removed.
    QStringList choices = report::PrintSystem::current().printerNames();
    choices += deviceNodes(QStringLiteral("/dev/usb"), QStringLiteral("lp*"));
    choices += deviceNodes(QStringLiteral("/dev"), QStringLiteral("lp*"));
    return choices;
}

void ReceiptSettingsDialog::load()
{
    const ReceiptSettings s = ReceiptSettings::read(m_ini);
    m_print->setChecked(s.printReceipt);
    m_drawer->setChecked(s.openDrawer);
    // A stored mode outside 0 to count−1 (for example 2 with the two entries here) leaves no mode
    // selected, at index −1.
    m_mode->setCurrentIndex(s.mode >= 0 && s.mode < m_mode->count() ? s.mode : -1);
    // A name the list does not hold is shown as typed.
    const int listed = s.printer.isEmpty() ? -1 : m_printer->findText(s.printer, Qt::MatchExactly);
    m_printer->setCurrentIndex(listed);
    if (listed < 0)
        m_printer->setEditText(s.printer);
    m_title1->setText(s.title1);
    m_title2->setText(s.title2);
    m_footer1->setText(s.footer1);
    m_footer2->setText(s.footer2);
}

void ReceiptSettingsDialog::save()
{
    ReceiptSettings s;
    s.printReceipt = m_print->isChecked();
    s.openDrawer = m_drawer->isChecked();
    // Saved as −1 when no mode is selected.
    s.mode = m_mode->currentIndex();
    // currentText is the edit text, whether it came from the list or was typed.
    s.printer = m_printer->currentText();
    s.title1 = m_title1->text();
    s.title2 = m_title2->text();
    s.footer1 = m_footer1->text();
    s.footer2 = m_footer2->text();
    BusyCursor busy;
    try {
        s.write(m_ini);
        busy.release();
        Messages::info(this, QStringLiteral("保存成功！"), SettingsTitle);
    } catch (const EngineError &) {
        busy.release();
        Messages::info(this, QStringLiteral("保存失败！"), SettingsTitle);
    }
    // Closes as Accepted even after 保存失败！, so a failed write still ends the dialog.
    accept();
}

bool ReceiptSettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the two boxes are handled here; everything else goes on to QDialog.
    if ((watched == m_print || watched == m_drawer) && event->type() == QEvent::KeyPress) {
        auto *box = static_cast<QCheckBox *>(watched);
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter turns the box over and is consumed, so it never reaches the dialog's default
            // button.
            box->toggle();
            return true;
        case Qt::Key_Down:
            (box == m_print ? static_cast<QWidget *>(m_drawer) : m_printer)->setFocus(Qt::TabFocusReason);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReceiptSettingsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Re-centred on every show, with focus back on the first box.
    centreOnScreen(this);
    m_print->setFocus(Qt::OtherFocusReason);
}

} // namespace lcjxc
