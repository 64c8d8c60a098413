/*
 * Shows a transient notice, a framed bold label that slides up into the bottom right of a window
 * or of the screen, stays, then fades and closes itself. The durations, the last text and the
 * count of notices shown are function-local statics shared by every call: setTiming changes the
 * durations later calls use, and lastText and shownCount read the other two. Each show builds a
 * QFrame holding a label and a sequential animation group owned by the frame; the group's finished
 * signal closes the frame, and WA_DeleteOnClose then deletes it together with its children.
 */
#include "popupnotice.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSequentialAnimationGroup>
#include <QVBoxLayout>

namespace lcjxc {

namespace {

struct Timing
{
    int slide = 300;
    int stay = 2000;
    int fade = 700;
};

// The static is created on first use, so the defaults of Timing hold until setTiming is called.
Timing &timing()
{
    static Timing t;
    return t;
}

QString &lastShown()
{
    static QString text;
    return text;
}

int &count()
{
    static int n = 0;
    return n;
}

} // namespace

QWidget *PopupNotice::show(QWidget *parent, const QString &text)
{
    QWidget *host = parent ? parent->window() : nullptr;
    if (host) {
        // Only direct children of the host window with this object name are found, so a window
        // holds at most one notice; a notice without a parent is never replaced.
        if (auto *old = host->findChild<QWidget *>(QStringLiteral("PopupNotice"), Qt::FindDirectChildrenOnly))
            delete old;
    }

    // With a host the notice is a plain child widget placed in the host's coordinates; without one
    // it is a frameless tool window kept on top of others.
    auto *notice = new QFrame(host, host ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    notice->setObjectName(QStringLiteral("PopupNotice"));
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setAttribute(Qt::WA_ShowWithoutActivating);
    notice->setFocusPolicy(Qt::NoFocus);
    notice->setFrameShape(QFrame::Box);
    notice->setAutoFillBackground(true);
    QPalette pal = notice->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    notice->setPalette(pal);

    auto *label = new QLabel(text, notice);
    label->setObjectName(QStringLiteral("text"));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    auto *layout = new QVBoxLayout(notice);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(label);
    notice->adjustSize();
    // Short texts still get a box of at least 180 by 60 pixels.
    notice->resize(qMax(notice->width(), 180), qMax(notice->height(), 60));

    // Where it rests and where it slides in from (just below the bottom edge).
    QRect area;
    if (host)
        area = host->rect();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    else
        area = QRect(0, 0, 800, 600);
    // The notice rests 8 pixels in from the right and bottom edges and starts just below the
    // bottom: in an 800 by 600 host (right 799, bottom 599) a 180 by 60 notice rests at (611, 531)
    // and starts at (611, 600).
    const QPoint rest(area.right() - notice->width() - 8, area.bottom() - notice->height() - 8);
    const QPoint start(rest.x(), area.bottom() + 1);
    notice->move(start);
    notice->raise();
    notice->show();

    auto *effect = new QGraphicsOpacityEffect(notice);
    effect->setOpacity(1.0);
    notice->setGraphicsEffect(effect);

    const Timing t = timing();
    auto *sequence = new QSequentialAnimationGroup(notice);
    auto *slide = new QPropertyAnimation(notice, "pos", sequence);
    slide->setDuration(t.slide);
    slide->setStartValue(start);
    slide->setEndValue(rest);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    sequence->addAnimation(slide);
    sequence->addPause(t.stay);
    auto *fade = new QPropertyAnimation(effect, "opacity", sequence);
    fade->setDuration(t.fade);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    sequence->addAnimation(fade);
    // A notice lives for slide plus stay plus fade, 3000 ms with the defaults, before it closes.
    QObject::connect(sequence, &QAbstractAnimation::finished, notice, &QWidget::close);
    sequence->start();

    lastShown() = text;
    ++count();
    return notice;
}

QString PopupNotice::lastText()
{
    return lastShown();
}

int PopupNotice::shownCount()
{
    return count();
}

void PopupNotice::setTiming(int slideMs, int stayMs, int fadeMs)
{
    // Negative durations are clamped to 0: setTiming(-5, 0, 10) gives 0, 0 and 10.
    timing() = {qMax(0, slideMs), qMax(0, stayMs), qMax(0, fadeMs)};
}

} // namespace lcjxc
