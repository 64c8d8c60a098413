/*
 * Builds the modal tip-of-the-day dialog around a TipWalk made on the context's database. The
 * label shows the walk's current text, and the previous and next buttons and keys each move the
 * walk one step and then redraw the label. The start-up checkbox is read from the context's ini
 * settings in the constructor and stored again in done(). scheduleAtStart defers showAtStart by a
 * timer, and showAtStart builds and runs the window only when the stored setting is on.
 */
#include "tipwindow.h"

#include "app/common/messages.h"
#include "app/common/shortcuts.h"
#include "engine/errors.h"
#include "engine/shell/context.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace lcjxc {

TipOfTheDayWindow::TipOfTheDayWindow(Context &context, QWidget *parent)
    : QDialog(parent), m_context(context), m_walk(context.db())
{
    setObjectName(QStringLiteral("Fmryt"));
    setWindowTitle(QStringLiteral("每日一贴"));
    // The fixed-size hint and the title and close-button flags leave the dialog without
    // context-help, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *group = new QGroupBox(QStringLiteral("操作提示："), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    m_tip = new QLabel(group);
    m_tip->setObjectName(QStringLiteral("Label2"));
    m_tip->setWordWrap(true);
    // Plain text format makes a tip that contains tag-like characters show literally instead of
    // being read as rich text.
    m_tip->setTextFormat(Qt::PlainText);
    m_tip->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_tip->setStyleSheet(QStringLiteral("color: red;"));
    m_tip->setMinimumSize(320, 110);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_tip);

    m_atStart = new QCheckBox(QStringLiteral("启动时显示"), this);
    m_atStart->setObjectName(QStringLiteral("CheckBox1"));
    auto *previous = new QPushButton(QStringLiteral("上一贴"), this);
    previous->setObjectName(QStringLiteral("Button3"));
    auto *next = new QPushButton(QStringLiteral("下一贴"), this);
    next->setObjectName(QStringLiteral("Button2"));
    auto *leave = new QPushButton(QStringLiteral("退出"), this);
    leave->setObjectName(QStringLiteral("Button1"));
    // With autoDefault off, no button becomes the default when it takes focus, so Enter does not
    // step the walk or close the window.
    for (QPushButton *b : {previous, next, leave})
        b->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(group, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_atStart);
    bottom->addStretch(1);
    bottom->addWidget(previous);
    bottom->addWidget(next);
    bottom->addWidget(leave);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    // SetFixedSize makes the dialog follow the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(previous, &QPushButton::clicked, this, &TipOfTheDayWindow::showPrevious);
    connect(next, &QPushButton::clicked, this, &TipOfTheDayWindow::showNext);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    addShortcut(this, Qt::Key_PageDown, this, &TipOfTheDayWindow::showNext);
    addShortcut(this, Qt::Key_PageUp, this, &TipOfTheDayWindow::showPrevious);

    // A failed load is reported but the window still opens, and showCurrent shows whatever text
    // the walk then returns.
    try {
        m_walk.load();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    showCurrent();
    m_atStart->setChecked(showTipsAtStart(m_context.ini()));

    adjustSize();
    // Centres the dialog on the parent's screen, or on the primary screen when there is no parent;
    // the null check skips the move when no screen is found.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TipOfTheDayWindow::shouldShowAtStart(Context &context) { return showTipsAtStart(context.ini()); }

bool TipOfTheDayWindow::showAtStart(Context &context, QWidget *parent)
{
    if (!shouldShowAtStart(context))
        return false;
    TipOfTheDayWindow window(context, parent);
    window.exec();
    return true;
}

void TipOfTheDayWindow::scheduleAtStart(Context &context, QWidget *mainWindow)
{
    QPointer<QWidget> guard(mainWindow);
    // The timer is tied to mainWindow and the guard is checked again before showing. Because
    // context is captured by reference, it must outlive the half-second delay.
    QTimer::singleShot(500, mainWindow, [&context, guard] {
        if (guard)
            showAtStart(context, guard);
    });
}

QString TipOfTheDayWindow::tipText() const { return m_tip->text(); }

void TipOfTheDayWindow::showNext() { step(&TipWalk::next); }
void TipOfTheDayWindow::showPrevious() { step(&TipWalk::previous); }

// Both directions share this member-pointer path, so an engine error is handled the same way, and
// the label is refreshed even after a failed step.
void TipOfTheDayWindow::step(void (TipWalk::*move)())
{
    try {
        (m_walk.*move)();
    } catch (const EngineError &e) {
        Messages::info(this, e.message());
    }
    showCurrent();
}

void TipOfTheDayWindow::showCurrent() { m_tip->setText(m_walk.currentText()); }

// QDialog's reject path (the exit button, Esc, the close box) and accept both end here, so the
// checkbox state is saved however the window closes.
void TipOfTheDayWindow::done(int result)
{
    // Saved before QDialog::done so the setting is stored by the time exec returns to showAtStart.
    setShowTipsAtStart(m_context.ini(), m_atStart->isChecked());
    QDialog::done(result);
}

} // namespace lcjxc
