#include "app/common/shortcuts.h"
#include "windowtest.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {
// The watch's patience in these tests, shorter than the standing one.
constexpr int patienceMs = 1000;
} // namespace

// What keeps the window tests from waiting for ever on a dialog: the modal
// watch fails a test whose modal window stays open with nothing to answer
// it, names it and closes it within seconds; pressIn reaches a dialog's
// function keys whatever window the platform left active.
class TestModalWatch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { detail::setModalWatchPatience(patienceMs); }
    void cleanup()
    {
        detail::setModalWatchSink({});
        detail::setModalWatchPatience(0);
    }
    void windowLeftOpenFailsAndCloses_data();
    void windowLeftOpenFailsAndCloses();
    void answeredWindowIsLeftAlone();
    void keyReachesADialogWhileAnotherWindowIsActive();
};

void TestModalWatch::windowLeftOpenFailsAndCloses_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("named");
    QTest::newRow("its step returned, the window still open") << "step" << "QDialog \"库存商品初期建帐\"";
    QTest::newRow("a window no step waits for") << "none" << "QDialog \"库存商品初期建帐\"";
    QTest::newRow("a window a step opened without answering it") << "nested" << "QDialog \"意外\"";
}

void TestModalWatch::windowLeftOpenFailsAndCloses()
{
    QFETCH(QString, how);
    QFETCH(QString, named);
    QStringList failures;
    detail::setModalWatchSink([&failures](const QByteArray &message) { failures << QString::fromUtf8(message); });
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("库存商品初期建帐"));
    if (how == QLatin1String("step")) {
        whenModal<QDialog>([](QDialog *) {});
    } else if (how == QLatin1String("nested")) {
        whenModal<QDialog>([](QDialog *outer) {
            QDialog unexpected(outer);
            unexpected.setWindowTitle(QStringLiteral("意外"));
            unexpected.exec();
            outer->accept();
        });
    }
    // Should the watch fail to close it, this does, and the checks below fail.
    QTimer rescue;
    rescue.setSingleShot(true);
    connect(&rescue, &QTimer::timeout, [] {
        while (QWidget *open = QApplication::activeModalWidget())
            open->hide();
    });
    rescue.start(patienceMs * 10);
    QElapsedTimer open;
    open.start();
    dialog.exec();
    QVERIFY2(rescue.isActive(), "the watch left the window open");
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures.first().endsWith(named), qPrintable(failures.first()));
    QVERIFY(!QApplication::activeModalWidget());
}

// A step at work on its window for longer than the watch's patience (a
// slow check, a nested question it answers) keeps it.
void TestModalWatch::answeredWindowIsLeftAlone()
{
    QStringList failures;
    detail::setModalWatchSink([&failures](const QByteArray &message) { failures << QString::fromUtf8(message); });
    QDialog dialog;
    whenModal<QDialog>([](QDialog *w) {
        QTest::qWait(patienceMs * 2);
        w->accept();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

// The fault behind tests that hung: a dialog's step ran while the platform
// still had another window active, so its F5 (a window shortcut) went
// nowhere and the dialog stayed open.
void TestModalWatch::keyReachesADialogWhileAnotherWindowIsActive()
{
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QDialog dialog;
    // Window-modal without a parent: it blocks no other window, so the
    // other one can take the activation while the dialog is open.
    dialog.setWindowModality(Qt::WindowModal);
    addShortcut(&dialog, Qt::Key_F5, [&dialog] { dialog.accept(); });
    QTimer::singleShot(0, [&] {
        other.activateWindow();
        QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }));
        pressIn(&dialog, Qt::Key_F5);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
}

QTEST_MAIN(TestModalWatch)
#include "tst_modalwatch.moc"
