#include "app/common/chartpalette.h"
#include "app/common/dateedit.h"
#include "app/common/pagedquerymodel.h"
#include "app/inventory/transferhistorytab.h"
#include "app/inventory/transferwindow.h"
#include "app/reports/analysischart.h"
#include "app/reports/businessanalysiswindow.h"
#include "app/reports/reportfields.h"
#include "app/shell/mainwindow.h"
#include "app/shell/navigator.h"
#include "businessanalysisfixture.h"
#include "engine/db/database.h"
#include "engine/db/programfolder.h"
#include "testdb.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QBarSet>
#include <QChart>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The business analysis "营业分析" driven as the operator does: the summary
// of a period and of today, its links and their rights, its print, the day
// page's chart, the month fields, and the main window's two entries.
class TestBusinessAnalysisWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void summaryOfThePeriodAndItsPrint();
    void todayKeepsTheStartDate();
    void twelfthBarTakesTheFirstColour();
    void monthFieldsKeepTwoDigits();
    void linkWithoutTheRightKeepsTheFigures();
    void transferLinkOpensTheHistoryOfThePeriod();
    void linksWithoutTheirWindowAreDisabled();
    void entriesRefuseWithoutTheRight_data();
    void entriesRefuseWithoutTheRight();

private:
    Database &db() { return m_t->db(); }
    Context &ctx() { return m_t->context(); }
    void runMarch(BusinessAnalysisWindow &w)
    {
        w.show();
        w.summaryPeriod()->setPeriod({QDate(2024, 3, 1), QDate(2024, 3, 31)});
        click(&w, "Button1");
    }

    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<MessageRecorder> m_messages;
    BusinessAnalysisFixture m_f;
};

void TestBusinessAnalysisWindow::init()
{
    m_t = std::make_unique<TestDb>();
    ProgramFolder(m_t->folder()).prepare();
    m_messages = std::make_unique<MessageRecorder>();
    m_f = BusinessAnalysisFixture::write(db());
}

void TestBusinessAnalysisWindow::cleanup()
{
    m_messages.reset();
    m_t.reset();
}

void TestBusinessAnalysisWindow::summaryOfThePeriodAndItsPrint()
{
    BusinessAnalysisWindow w(ctx());
    QCOMPARE(w.figureText(QStringLiteral("mll")), QStringLiteral("0%")); // nothing computed at opening
    runMarch(w);
    QCOMPARE(w.figureText(QStringLiteral("xszje")), QStringLiteral("130元"));
    QCOMPARE(w.figureText(QStringLiteral("mll")), QStringLiteral("73.85%"));
    QVERIFY(w.periodText().startsWith(QStringLiteral("统计时间：")));
    QVERIFY(m_messages->shown().isEmpty());

    ctx().session().czyName = QStringLiteral("王会计");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("yyfx.pdf"));
    QVERIFY(w.summaryPrintout().writePdf(pdf));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("73.85%")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("操作员:王会计")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("总金额:130元")), qPrintable(text));
}

void TestBusinessAnalysisWindow::todayKeepsTheStartDate()
{
    // Today: one sale of 2 of A in W1 for 30.
    const QDate today = QDate::currentDate();
    const StoredDocuments &d = m_f.documents;
    d.trade(QStringLiteral("XS") + today.toString(QStringLiteral("yyMMdd")) + QStringLiteral("010001"), d.customer,
            d.warehouse1, today.toString(Qt::ISODate), 30, 30, {StoredDocuments::Line{QStringLiteral("A"), 2, 15}});
    BusinessAnalysisWindow w(ctx());
    w.summaryPeriod()->setPeriod({QDate(2024, 3, 1), QDate(2024, 3, 31)});
    w.show();
    QVERIFY(activate(&w));
    w.pages()->setCurrentIndex(1);
    w.dayPeriod()->fromEdit()->setFocus();
    press(Qt::Key_F3);
    QCOMPARE(w.figureText(QStringLiteral("xsds")), QStringLiteral("1"));
    QCOMPARE(w.figureText(QStringLiteral("xsje")), QStringLiteral("30元"));
    QCOMPARE(w.figureText(QStringLiteral("cgds")), QStringLiteral("0"));
    QCOMPARE(w.periodText(), QStringLiteral("统计时间：") + Messages::shortDate(today) + QStringLiteral("至") +
                                 Messages::shortDate(today));
    QCOMPARE(w.summaryPeriod()->period().from, QDate(2024, 3, 1));
    QCOMPARE(w.summaryPeriod()->period().to, today);
    // The day page stays as it was.
    QCOMPARE(w.pages()->currentIndex(), 1);
    QCOMPARE(w.days()->rowCount(), 0);
}

void TestBusinessAnalysisWindow::twelfthBarTakesTheFirstColour()
{
    for (int d = 1; d <= 12; ++d)
        db().exec(QStringLiteral("INSERT INTO tempyyfx (rq, czy, xsje, xscb) VALUES (?, 'admin', ?, 0)"),
                  {QDate(2024, 5, d).toString(Qt::ISODate), d * 10});
    BusinessAnalysisWindow w(ctx());
    w.show();
    w.pages()->setCurrentIndex(1);
    w.dayPeriod()->setPeriod({QDate(2024, 5, 1), QDate(2024, 5, 31)});
    click(&w, "Button2");
    QVERIFY(m_messages->shown().isEmpty());
    const QList<QAbstractSeries *> series = w.dayChart()->chart()->series();
    QCOMPARE(series.size(), 1);
    const QList<QBarSet *> bars = static_cast<QStackedBarSeries *>(series.first())->barSets();
    QCOMPARE(bars.size(), 12);
    // Newest day first, as the list runs.
    QCOMPARE(bars.first()->label(), QStringLiteral("2024-05-12"));
    QCOMPARE(bars.at(10)->color(), chartColors()[10]);
    QCOMPARE(bars.at(11)->color(), chartColors()[0]);
    QCOMPARE(w.days()->totalCount(), 12);
}

void TestBusinessAnalysisWindow::monthFieldsKeepTwoDigits()
{
    BusinessAnalysisWindow w(ctx());
    w.show();
    w.pages()->setCurrentIndex(2);
    QSpinBox *month = w.monthEdit(1);
    month->setFocus();
    month->selectAll();
    QTest::keyClick(month, Qt::Key_3);
    QCOMPARE(month->text(), QStringLiteral("03"));
    QCOMPARE(month->value(), 3);

    // A start month after the end month: no row, and the months written
    // without leading zeros.
    w.monthEdit(0)->setValue(2024);
    w.monthEdit(1)->setValue(5);
    w.monthEdit(2)->setValue(2024);
    w.monthEdit(3)->setValue(3);
    click(&w, "Button3");
    QCOMPARE(m_messages->texts(),
             QStringList{QStringLiteral("没有符合条件的记录，统计条件为：\r统计月份：2024年5月 至 2024年3月")});
    QCOMPARE(m_messages->shown().first().title, QStringLiteral("系统提示"));
}

void TestBusinessAnalysisWindow::linkWithoutTheRightKeepsTheFigures()
{
    ctx().session().czyRights.kcgl = QStringLiteral("0111");
    BusinessAnalysisWindow w(ctx());
    runMarch(w);
    click(&w, "Label35");
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("您没有权限进行库存调拔！")});
    QCOMPARE(m_messages->shown().first().title, QStringLiteral("系统信息"));
    QCOMPARE(w.figureText(QStringLiteral("mll")), QStringLiteral("73.85%"));
}

void TestBusinessAnalysisWindow::transferLinkOpensTheHistoryOfThePeriod()
{
    BusinessAnalysisWindow w(ctx());
    runMarch(w);
    bool shown = false;
    whenModal<TransferWindow>([&shown](TransferWindow *t) {
        const TransferHistoryFilter period = t->history()->period();
        shown = t->pages()->currentWidget() == t->history() && period.from == QDate(2024, 3, 1) &&
                period.to == QDate(2024, 3, 31);
        t->reject();
    });
    click(&w, "Label35");
    QVERIFY(shown);
    QCOMPARE(w.figureText(QStringLiteral("mll")), QStringLiteral("73.85%"));
}

void TestBusinessAnalysisWindow::linksWithoutTheirWindowAreDisabled()
{
    BusinessAnalysisWindow w(ctx());
    for (const char *name : {"Label7", "Label21", "Label71", "XP_Url5", "XP_Url6"}) {
        auto *link = child<QPushButton>(&w, name);
        QVERIFY2(!link->isEnabled(), name);
        QCOMPARE(link->toolTip(), QStringLiteral("该功能尚未提供"));
    }
    QVERIFY(child<QPushButton>(&w, "Label35")->isEnabled());
}

void TestBusinessAnalysisWindow::entriesRefuseWithoutTheRight_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("page 4 button") << QStringLiteral("SpeedButton34");
    QTest::newRow("toolbar") << QStringLiteral("ImgBtn2");
}

void TestBusinessAnalysisWindow::entriesRefuseWithoutTheRight()
{
    QFETCH(QString, entry);
    ctx().session().czyRights.tjbb = QStringLiteral("1111111101");
    MainWindow main(ctx());
    main.navigator()->open(entry);
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral("您没有权限查看营业分析！")});

    // With the right, the entry opens the window on its summary page.
    m_messages->clear();
    ctx().session().czyRights.tjbb = QStringLiteral("1111111111");
    int page = -1;
    whenModal<BusinessAnalysisWindow>([&page](BusinessAnalysisWindow *w) {
        page = w->pages()->currentIndex();
        w->reject();
    });
    main.navigator()->open(entry);
    QCOMPARE(page, 0);
    QVERIFY(m_messages->shown().isEmpty());
}

QTEST_MAIN(TestBusinessAnalysisWindow)
#include "tst_businessanalysiswindow.moc"
