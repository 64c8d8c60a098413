#include "windowtest.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace lcjxc::test {

MessageRecorder::MessageRecorder(Answer answer)
    : m_answer(answer)
{
    Messages::setHandler([this](const Messages::Shown &shown) {
        m_shown.append(shown);
        return press(shown);
    });
}

MessageRecorder::~MessageRecorder() { Messages::setHandler({}); }

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const Messages::Shown &s : m_shown)
        out << s.text;
    return out;
}

QMessageBox::StandardButton MessageRecorder::press(const Messages::Shown &shown)
{
    if (m_next) {
        const QMessageBox::StandardButton button = *m_next;
        m_next.reset();
        return button;
    }
    const bool confirm = shown.kind == Messages::Shown::Confirm;
    switch (m_answer) {
    case Yes:
        return confirm ? QMessageBox::Ok : QMessageBox::Yes;
    case No:
        return confirm ? QMessageBox::Cancel : QMessageBox::No;
    case DefaultButton:
        break;
    }
    return shown.defaultButton;
}

bool activate(QWidget *w)
{
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focused = QApplication::focusWidget();
    QVERIFY2(focused, "no control has the focus");
    QTest::keyClick(focused, key, modifiers);
}

void type(const QString &text)
{
    QWidget *focused = QApplication::focusWidget();
    QVERIFY2(focused, "no control has the focus");
    QTest::keyClicks(focused, text);
}

QString focusedName()
{
    const QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

void click(QWidget *w, const char *name)
{
    QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton);
}

void typeInto(QWidget *w, const char *name, const QString &text)
{
    auto *e = child<QLineEdit>(w, name);
    e->setFocus();
    e->selectAll();
    // QTest types ASCII only; other text goes in as the operator's input.
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        QTest::keyClicks(e, text);
    else
        e->insert(text);
}

namespace detail {

void whenModal(std::function<bool(QWidget *)> isWanted, std::function<void(QWidget *)> step, int tries)
{
    QTimer::singleShot(10, [isWanted = std::move(isWanted), step = std::move(step), tries]() mutable {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !isWanted(w)) {
            if (tries > 0) {
                whenModal(std::move(isWanted), std::move(step), tries - 1);
                return;
            }
            if (w)
                w->close();
            QTest::qFail("the expected window did not open", __FILE__, __LINE__);
            return;
        }
        w->activateWindow();
        if (!QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }))
            QTest::qFail("the window did not become active", __FILE__, __LINE__);
        QPointer<QWidget> guard(w);
        step(w);
        if (!QTest::currentTestFailed())
            return;
        // A failed check left the step early with its window open: close it
        // and whatever it opened, so the test ends instead of waiting.
        if (guard && guard->isVisible())
            guard->close();
        for (int left = 10; left > 0; --left) {
            QWidget *open = QApplication::activeModalWidget();
            if (!open)
                break;
            open->close();
        }
    });
}

} // namespace detail

} // namespace lcjxc::test
