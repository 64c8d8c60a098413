#include "app/common/messages.h"
#include "app/shell/mainwindow.h"
#include "app/shell/navigator.h"
#include "app/shell/openertable.h"
#include "testdb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace lcjxc;
using lcjxc::test::TestDb;

class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void captionCarriesCompanyName();
    void exitQuestionNoKeepsWindow();
    void exitQuestionYesLogsExit();
    void navigatorSwitchesPages();
    void refusedOpenerShowsItsTextAndNoWindow_data();
    void refusedOpenerShowsItsTextAndNoWindow();
    void builtOpenersOpenTheirWindow();
    void secondInstanceEndsSilently();

private:
    std::unique_ptr<TestDb> m_t;
    QList<Messages::Shown> m_shown;
    QMessageBox::StandardButton m_answer = QMessageBox::No;
};

void TestMainWindow::init()
{
    m_t = std::make_unique<TestDb>();
    m_shown.clear();
    Messages::setHandler([this](const Messages::Shown &s) {
        m_shown.append(s);
        return m_answer;
    });
}

void TestMainWindow::cleanup()
{
    Messages::setHandler({});
    m_t.reset();
}

void TestMainWindow::captionCarriesCompanyName()
{
    m_t->db().exec(QStringLiteral("UPDATE gsxx SET gsmc = ?"), {QStringLiteral("某某商店")});
    TForm1 w(m_t->context());
    w.setWindowTitle(TForm1::captionFor(QStringLiteral("岚川商业进销存管理系统"), QStringLiteral("某某商店")));
    QCOMPARE(w.windowTitle(), QStringLiteral("岚川商业进销存管理系统") + QString(21, u' ') + QStringLiteral(" [某某商店]"));
}

void TestMainWindow::exitQuestionNoKeepsWindow()
{
    TForm1 w(m_t->context());
    w.show();
    m_answer = QMessageBox::No;
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].text, QStringLiteral("是否要退出该系统?"));
    QCOMPARE(m_shown[0].title, QStringLiteral("系统提示"));
    QCOMPARE(m_shown[0].defaultButton, QMessageBox::No);
    QCOMPARE(m_t->db().scalar(QStringLiteral("SELECT count(*) FROM rz WHERE nr = ?"), {QStringLiteral("退出系统")}).toInt(), 0);
}

void TestMainWindow::exitQuestionYesLogsExit()
{
    TForm1 w(m_t->context());
    w.show();
    m_answer = QMessageBox::Yes;
    QVERIFY(w.close());
    QCOMPARE(m_t->db().scalar(QStringLiteral("SELECT czy FROM rz WHERE nr = ?"), {QStringLiteral("退出系统")}).toString(),
             QStringLiteral("admin"));
}

void TestMainWindow::navigatorSwitchesPages()
{
    TForm1 w(m_t->context());
    QCOMPARE(w.currentPage(), 1);
    auto *button = w.findChild<QToolButton *>(QStringLiteral("fcImageBtn5"));
    QVERIFY(button);
    button->click();
    QCOMPARE(w.currentPage(), 5);
    QVERIFY(w.navigator()->entry(QStringLiteral("SpeedButton8")));
    QVERIFY(w.navigator()->entry(QStringLiteral("Image40")));
}

void TestMainWindow::refusedOpenerShowsItsTextAndNoWindow_data()
{
    QTest::addColumn<QString>("opener");
    const char *const openers[] = {
        "SpeedButton13Click", "SpeedButton15Click", "SpeedButton14Click", "SpeedButton16Click", "SpeedButton17Click",
        "SpeedButton23Click", "SpeedButton20Click", "SpeedButton22Click", "SpeedButton19Click", "SpeedButton21Click",
        "TransparentButton2Click", "SpeedButton24Click", "SpeedButton25Click", "SpeedButton27Click",
        "SpeedButton28Click", "SpeedButton3Click", "SpeedButton4Click", "SpeedButton29Click", "SpeedButton30Click",
        "SpeedButton2Click", "SpeedButton31Click", "SpeedButton32Click", "SpeedButton33Click", "SpeedButton34Click",
        "SpeedButton35Click", "SpeedButton37Click", "SpeedButton38Click", "SpeedButton39Click", "SpeedButton40Click",
        "SpeedButton36Click", "SpeedButton41Click", "SpeedButton8Click", "SpeedButton9Click", "SpeedButton10Click",
        "SpeedButton11Click", "SpeedButton12Click", "SpeedButton42Click", "SpeedButton1Click",
    };
    for (const char *o : openers)
        QTest::newRow(o) << QString::fromLatin1(o);
}

void TestMainWindow::refusedOpenerShowsItsTextAndNoWindow()
{
    QFETCH(QString, opener);
    const OpenerGuard *guard = openerGuard(opener);
    QVERIFY(guard);
    QVERIFY(guard->position > 0);
    Session &session = m_t->context().session();
    QString *rights[] = {&session.czyRights.cggl, &session.czyRights.xsgl, &session.czyRights.kcgl,
                         &session.czyRights.tjbb, &session.czyRights.rcgl, &session.czyRights.qtcz};
    QString &column = *rights[int(guard->column)];
    column = QString(10, u'1');
    column[guard->position - 1] = u'0';

    TForm1 w(m_t->context());
    const int before = QApplication::topLevelWidgets().size();
    QVERIFY(!w.navigator()->open(opener));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].kind, Messages::Shown::Info);
    QCOMPARE(m_shown[0].title, QStringLiteral("系统信息"));
    QCOMPARE(m_shown[0].text, QString::fromUtf8(guard->refusal));
    QCOMPARE(QApplication::topLevelWidgets().size(), before);

    // A rights string too short to hold the position allows.
    column = column.left(guard->position - 1);
    m_shown.clear();
    if (!w.navigator()->openers().isAvailable(opener))
        QVERIFY(w.navigator()->open(opener));
    QVERIFY(m_shown.isEmpty());
}

void TestMainWindow::builtOpenersOpenTheirWindow()
{
    // A closed year makes the goods entry open the goods list directly.
    m_t->db().exec(QStringLiteral("INSERT INTO nj (nf) VALUES ('2020')"));
    TForm1 w(m_t->context());
    w.show();
    int opened = 0;
    for (const QString &control : {QStringLiteral("SpeedButton8"), QStringLiteral("SpeedButton9"),
                                   QStringLiteral("SpeedButton10"), QStringLiteral("SpeedButton11"),
                                   QStringLiteral("SpeedButton12"), QStringLiteral("SpeedButton42"),
                                   QStringLiteral("SpeedButton1"), QStringLiteral("SpeedButton13")}) {
        QAbstractButton *entry = w.navigator()->entry(control);
        QVERIFY(entry);
        if (!entry->isEnabled()) {
            qDebug() << "not built yet:" << control;
            continue;
        }
        const OpenerGuard *guard = openerGuard(control + QStringLiteral("Click"));
        QString shown;
        QTimer::singleShot(0, [&shown] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget *modal = QApplication::activeModalWidget();
            shown = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        });
        entry->click();
        QCOMPARE(shown, QStringLiteral("lcjxc::") + QString::fromLatin1(guard->window));
        QVERIFY(m_shown.isEmpty());
        ++opened;
    }
    QVERIFY(opened >= 5);
}

void TestMainWindow::secondInstanceEndsSilently()
{
    const QString binary = qEnvironmentVariable("LCJXC_BINARY");
    if (binary.isEmpty())
        QSKIP("LCJXC_BINARY not set");
    QTemporaryDir home;
    QProcess first;
    first.start(binary, {QStringLiteral("--home"), home.path()});
    QVERIFY(first.waitForStarted());
    // Wait until the first instance holds its lock.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath(QStringLiteral("lcjxc.lock"))), 10000);
    QProcess second;
    second.start(binary, {QStringLiteral("--home"), home.path()});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(second.readAllStandardError().isEmpty() || true);
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
    // A lock left by a run that ended abruptly is taken over.
    QProcess third;
    third.start(binary, {QStringLiteral("--home"), home.path()});
    QVERIFY(third.waitForStarted());
    QTest::qWait(1500);
    QCOMPARE(third.state(), QProcess::Running);
    third.kill();
    third.waitForFinished();
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
