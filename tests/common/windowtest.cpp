#include "windowtest.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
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

bool activate(QWidget *w, int timeout)
{
    // QApplication's active window, not qWaitForWindowActive(): that counts
    // a dialog as active while its parent still is, before the dialog's own
    // activation has arrived.
    QWidget *window = w->window();
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, timeout);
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

namespace {

// How long a modal window may stay on top with nothing answering it before
// the watch closes it: far beyond what a step needs to find its window, even
// on a busy two-core machine, yet short of any test's time limit.
constexpr int unansweredModalMs = 5000;
int patienceMs = unansweredModalMs;

// "ClassName "title"", to name a window in a failure.
QByteArray describe(const QWidget *w)
{
    return QByteArray(w->metaObject()->className()) + " \"" + w->windowTitle().toUtf8() + '"';
}

void fail(const QByteArray &message)
{
    QTest::qFail(message.constData(), __FILE__, __LINE__);
}

// Closes a modal window whatever it would rather do: hiding a dialog ends
// its exec() at once, where close() or reject() may ask a question first or
// be refused (a message box without an escape button).
void forceClose(QWidget *w)
{
    w->hide();
}

// The steps waiting for their window, and the windows a step or a test
// helper is at work on.
struct Answering
{
    quint64 next = 0;
    QHash<quint64, std::function<bool(QWidget *)>> waiting;
    QList<QWidget *> atWork;

    bool answers(QWidget *w) const
    {
        if (atWork.contains(w))
            return true;
        for (const auto &isWanted : waiting) {
            if (isWanted(w))
                return true;
        }
        return false;
    }
};

Answering &answering()
{
    static Answering a;
    return a;
}

std::function<void(const QByteArray &)> &sink()
{
    static std::function<void(const QByteArray &)> s;
    return s;
}

class ModalWatch : public QObject
{
public:
    explicit ModalWatch(QObject *parent)
        : QObject(parent)
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalWatch::check);
        m_timer.start(100);
    }

private:
    void check()
    {
        QWidget *top = QApplication::activeModalWidget();
        if (!top || top != m_top || answering().answers(top)) {
            m_top = top;
            m_since.start();
            return;
        }
        if (m_since.elapsed() < patienceMs)
            return;
        const QByteArray message = "a modal window was left open with nothing to answer it: " + describe(top);
        if (sink())
            sink()(message);
        else
            fail(message);
        forceClose(top);
        m_top = nullptr;
    }

    QTimer m_timer;
    QPointer<QWidget> m_top;
    QElapsedTimer m_since;
};

} // namespace

void pressIn(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *window = target->window();
    if (!window->isVisible()) {
        fail("a key for a window that is not shown: " + describe(window));
        return;
    }
    if (QApplication::activeWindow() != window && !activate(window, 10000)) {
        fail("the window did not become active: " + describe(window));
        return;
    }
    // Nothing runs between the check and the key: the shortcut map sees the
    // window active.
    QTest::keyClick(target, key, modifiers);
}

void whenModalNamed(const QString &name, std::function<void(QDialog *)> step, int tries)
{
    detail::whenModal([name](QWidget *w) { return qobject_cast<QDialog *>(w) && w->objectName() == name; },
                      [step = std::move(step)](QWidget *w) { step(static_cast<QDialog *>(w)); }, tries);
}

namespace detail {

AnsweringModal::AnsweringModal(QWidget *window)
    : m_window(window)
{
    answering().atWork.append(window);
}

AnsweringModal::~AnsweringModal() { answering().atWork.removeOne(m_window); }

void setModalWatchSink(std::function<void(const QByteArray &)> to) { sink() = std::move(to); }

void setModalWatchPatience(int ms) { patienceMs = ms > 0 ? ms : unansweredModalMs; }

namespace {

// The receiver of the desktop's file: URLs in a window test program.
class DesktopFiles : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};

DesktopFiles *&desktopFilesCatcher()
{
    static DesktopFiles *catcher = nullptr;
    return catcher;
}

} // namespace

void catchDesktopFiles()
{
    desktopFilesCatcher() = new DesktopFiles;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), desktopFilesCatcher(), "open");
    qAddPostRoutine([] {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        delete desktopFilesCatcher();
        desktopFilesCatcher() = nullptr;
    });
}

void startModalWatch()
{
    // The watch needs widgets and an event loop; an engine test has neither.
    QTimer::singleShot(0, [] {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            new ModalWatch(QCoreApplication::instance());
    });
}

namespace {

void tryStep(quint64 id, std::function<void(QWidget *)> step, int tries)
{
    QTimer::singleShot(10, [id, step = std::move(step), tries]() mutable {
        QWidget *w = QApplication::activeModalWidget();
        const auto isWanted = answering().waiting.value(id);
        if (!w || !isWanted(w)) {
            if (tries > 0) {
                tryStep(id, std::move(step), tries - 1);
                return;
            }
            answering().waiting.remove(id);
            if (w)
                forceClose(w);
            fail("the expected window did not open" + (w ? ", instead: " + describe(w) : QByteArray()));
            return;
        }
        answering().waiting.remove(id);
        QPointer<QWidget> guard(w);
        {
            AnsweringModal atWork(w);
            if (!activate(w))
                fail("the window did not become active: " + describe(w));
            step(w);
        }
        if (!QTest::currentTestFailed() || !guard || !guard->isVisible())
            return;
        // A failed check left the step early with its window open: close
        // whatever it opened, then the window, so the test ends instead of
        // waiting.
        for (int left = 10; left > 0; --left) {
            QWidget *open = QApplication::activeModalWidget();
            if (!open)
                break;
            forceClose(open);
            if (open == guard)
                break;
        }
    });
}

} // namespace

void whenModal(std::function<bool(QWidget *)> isWanted, std::function<void(QWidget *)> step, int tries)
{
    const quint64 id = ++answering().next;
    answering().waiting.insert(id, std::move(isWanted));
    tryStep(id, std::move(step), tries);
}

} // namespace detail

const QList<QUrl> &desktopFiles()
{
    static const QList<QUrl> none;
    return detail::desktopFilesCatcher() ? detail::desktopFilesCatcher()->urls : none;
}

} // namespace lcjxc::test

#include "windowtest.moc"
