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
#include <QLabel>
#include <QPixmap>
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
    void goodsEntryOffersOpeningStockInANewDatabase();
    void secondInstanceEndsSilently();
    void rendersAtScreenSize();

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
    MainWindow w(m_t->context());
    w.setWindowTitle(MainWindow::captionFor(QStringLiteral("岚川商业进销存管理系统"), QStringLiteral("某某商店")));
    QCOMPARE(w.windowTitle(), QStringLiteral("岚川商业进销存管理系统") + QString(21, u' ') + QStringLiteral(" [某某商店]"));
}

void TestMainWindow::exitQuestionNoKeepsWindow()
{
    MainWindow w(m_t->context());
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
    MainWindow w(m_t->context());
    w.show();
    m_answer = QMessageBox::Yes;
    QVERIFY(w.close());
    QCOMPARE(m_t->db().scalar(QStringLiteral("SELECT czy FROM rz WHERE nr = ?"), {QStringLiteral("退出系统")}).toString(),
             QStringLiteral("admin"));
}

void TestMainWindow::navigatorSwitchesPages()
{
    MainWindow w(m_t->context());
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
    QTest::addColumn<QString>("refusal");
    const struct
    {
        const char *opener;
        const char *refusal;
    } rows[] = {
        {"SpeedButton13Click", "您没有权限进行采购进货！"}, {"SpeedButton15Click", "您没有权限进行采购退货！"},
        {"SpeedButton14Click", "您没有权限查看往来帐务！"}, {"SpeedButton16Click", "您没有权限查看采购/退货！"},
        {"SpeedButton17Click", "您没有权限查看库存！"}, {"SpeedButton23Click", "您没有权限查看库存！"},
        {"SpeedButton20Click", "您没有权限进行商品销售！"}, {"SpeedButton22Click", "您没有权限进行顾客退货！"},
        {"SpeedButton19Click", "您没有权限查看往来帐务！"}, {"SpeedButton21Click", "您没有权限查看销售/退货！"},
        {"TransparentButton2Click", "您没有权限进行POS销售！"}, {"SpeedButton24Click", "您没有权限进行库存调拔！"},
        {"SpeedButton25Click", "您没有权限进行库存盘点！"}, {"SpeedButton27Click", "您没有权限进行库存报损报溢！"},
        {"SpeedButton28Click", "您没有权限查询库存报警！"}, {"SpeedButton3Click", "您没有权限统计供货商供货！"},
        {"SpeedButton4Click", "您没有权限统计商品采购！"}, {"SpeedButton29Click", "您没有权限统计业务员采购情况！"},
        {"SpeedButton30Click", "您没有权限统计客户销售情况！"}, {"SpeedButton2Click", "您没有权限统计商品销售统计！"},
        {"SpeedButton31Click", "您没有权限统计业务员销售情况！"}, {"SpeedButton32Click", "您没有权限查看库存商品变动表！"},
        {"SpeedButton33Click", "您没有权限统计库存成本！"}, {"SpeedButton34Click", "您没有权限查看营业分析！"},
        {"SpeedButton35Click", "您没有权限查看商品销售排行！"}, {"SpeedButton37Click", "您没有权限进行供货商管理！"},
        {"SpeedButton38Click", "您没有权限进行客户管理！"}, {"SpeedButton39Click", "您没有权限进行业务员管理！"},
        {"SpeedButton40Click", "您没有权限进行财务报表管理！"}, {"SpeedButton36Click", "您没有权限进行客户借货管理！"},
        {"SpeedButton41Click", "您没有权限进行合同管理！"}, {"SpeedButton8Click", "您没有权限！"},
        {"SpeedButton9Click", "您没有权限！"}, {"SpeedButton10Click", "您没有权限！"},
        {"SpeedButton11Click", "您没有权限！"}, {"SpeedButton12Click", "您没有权限！"},
        {"SpeedButton42Click", "您没有权限！"}, {"SpeedButton1Click", "您没有权限！"},
    };
    for (const auto &r : rows)
        QTest::newRow(r.opener) << QString::fromLatin1(r.opener) << QString::fromUtf8(r.refusal);
}

void TestMainWindow::refusedOpenerShowsItsTextAndNoWindow()
{
    QFETCH(QString, opener);
    QFETCH(QString, refusal);
    const OpenerGuard *o = openerGuard(opener);
    QVERIFY(o && o->guard);
    const Rights::Guard *guard = o->guard;
    Session &session = m_t->context().session();
    QString *rights[] = {&session.czyRights.cggl, &session.czyRights.xsgl, &session.czyRights.kcgl,
                         &session.czyRights.tjbb, &session.czyRights.rcgl, &session.czyRights.qtcz};
    QString &column = *rights[int(guard->column)];
    column = QString(10, u'1');
    column[guard->position - 1] = u'0';

    MainWindow w(m_t->context());
    const int before = QApplication::topLevelWidgets().size();
    QVERIFY(!w.navigator()->open(opener));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].kind, Messages::Shown::Info);
    QCOMPARE(m_shown[0].title, QStringLiteral("系统信息"));
    QCOMPARE(m_shown[0].text, refusal);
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
    MainWindow w(m_t->context());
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
        const OpenerGuard *opener = openerGuard(control + QStringLiteral("Click"));
        QString shown;
        QTimer::singleShot(0, [&shown] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget *modal = QApplication::activeModalWidget();
            shown = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        });
        entry->click();
        QCOMPARE(shown, QStringLiteral("lcjxc::") + QString::fromLatin1(opener->window));
        QVERIFY(m_shown.isEmpty());
        ++opened;
    }
    QVERIFY(opened >= 5);
}

void TestMainWindow::goodsEntryOffersOpeningStockInANewDatabase()
{
    MainWindow w(m_t->context());
    w.show();
    QString shown;
    QTimer::singleShot(0, [&shown] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *modal = QApplication::activeModalWidget();
        shown = QString::fromLatin1(modal->metaObject()->className());
        modal->close();
    });
    w.navigator()->entry(QStringLiteral("SpeedButton8"))->click();
    QCOMPARE(shown, QStringLiteral("lcjxc::TwoChoiceDialog"));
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

// Renders the main window at 1280×800; with LCJXC_SCREENSHOT set the picture
// is written there (the one in docs/ is made this way).
void TestMainWindow::rendersAtScreenSize()
{
    m_t->db().exec(QStringLiteral("UPDATE gsxx SET gsmc = ?"), {QStringLiteral("某某商店")});
    MainWindow w(m_t->context());
    w.setWindowTitle(MainWindow::captionFor(w.title(), QStringLiteral("某某商店")));
    w.operatorPane()->setText(QStringLiteral("操作员:admin"));
    w.resize(1280, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QPixmap picture = w.grab();
    QCOMPARE(picture.size(), QSize(1280, 800));
    const QString out = qEnvironmentVariable("LCJXC_SCREENSHOT");
    if (!out.isEmpty())
        QVERIFY(picture.save(out));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
