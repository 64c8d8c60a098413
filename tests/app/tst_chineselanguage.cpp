// The program speaks Chinese on a machine whose locale is not Chinese: Qt's
// own buttons of the message boxes, and dates in the Chinese short form.
// The program's start-up language set-up is run here as the program runs it.

#include "app/common/chineselanguage.h"
#include "app/common/messages.h"
#include "app/pos/pointofsalewindow.h"
#include "engine/db/database.h"
#include "testdb.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// A button's text as the box shows it, without its shortcut mark: "是(&Y)"
// reads "是".
QString shownText(const QAbstractButton *button)
{
    static const QRegularExpression mark(QStringLiteral("\\(&.\\)|&"));
    return button->text().remove(mark).trimmed();
}

} // namespace

class TestChineseLanguage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void messageBoxButtonsAreChinese_data();
    void messageBoxButtonsAreChinese();
    void pointOfSaleStatusShowsTheChineseShortDate();
};

void TestChineseLanguage::initTestCase()
{
    // The machine's locale is C (main below); the set-up changes the program's.
    QCOMPARE(QLocale::system().language(), QLocale::C);
    QVERIFY2(setUpChineseLanguage(), "Qt's Chinese translations are not installed (scripts/install-deps)");
    QCOMPARE(QLocale().language(), QLocale::Chinese);
    QCOMPARE(QLocale().territory(), QLocale::China);
}

void TestChineseLanguage::messageBoxButtonsAreChinese_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("information") << int(Messages::Shown::Info) << QStringList{QStringLiteral("确定")};
    QTest::newRow("question") << int(Messages::Shown::Question)
                              << QStringList{QStringLiteral("是"), QStringLiteral("否")};
    QTest::newRow("close question") << int(Messages::Shown::CloseQuestion)
                                    << QStringList{QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("取消")};
    QTest::newRow("confirm") << int(Messages::Shown::Confirm)
                             << QStringList{QStringLiteral("确定"), QStringLiteral("取消")};
}

void TestChineseLanguage::messageBoxButtonsAreChinese()
{
    QFETCH(int, kind);
    QFETCH(QStringList, buttons);
    QStringList shown;
    whenModal<QMessageBox>([&shown](QMessageBox *box) {
        for (const QAbstractButton *b : box->buttons())
            shown << shownText(b);
        box->reject();
    });
    const QString text = QStringLiteral("测试");
    switch (Messages::Shown::Kind(kind)) {
    case Messages::Shown::Info:
        Messages::info(nullptr, text);
        break;
    case Messages::Shown::Question:
        Messages::question(nullptr, text);
        break;
    case Messages::Shown::CloseQuestion:
        Messages::closeQuestion(nullptr, text);
        break;
    case Messages::Shown::Confirm:
        Messages::confirm(nullptr, text);
        break;
    case Messages::Shown::ConfirmSave:
        break;
    }
    shown.sort();
    buttons.sort();
    QCOMPARE(shown, buttons);
}

void TestChineseLanguage::pointOfSaleStatusShowsTheChineseShortDate()
{
    TestDb t;
    Database &db = t.db();
    db.exec(QStringLiteral("UPDATE khxx SET mrkh = ? WHERE id = 11"), {true});
    db.insert(QStringLiteral("INSERT INTO ckxx (ckmc, mrck) VALUES (?, ?)"), {QStringLiteral("一号仓"), true});
    MessageRecorder boxes;
    PointOfSaleWindow w(t.context());
    w.prepare();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // "2026/12/16 09:30": the date in the Chinese short form, written
    // whatever the machine's locale is.
    const QDate today = QDate::currentDate();
    const QString chineseDay = QLocale(QLocale::Chinese, QLocale::China).toString(today, QLocale::ShortFormat);
    QCOMPARE(chineseDay, today.toString(QStringLiteral("yyyy/M/d")));
    QStringList status;
    for (const QLabel *label : child<QFrame>(&w, "StatusBar1")->findChildren<QLabel *>())
        status << label->text().trimmed();
    const QRegularExpression dated(QStringLiteral("^%1 \\d\\d:\\d\\d$").arg(QRegularExpression::escape(chineseDay)));
    QVERIFY2(status.indexOf(dated) >= 0, qPrintable(status.join(u'|')));
    w.close();
}

int main(int argc, char *argv[])
{
    // A machine whose locale is not Chinese.
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    qunsetenv("LANGUAGE");
    QApplication app(argc, argv);
    TestChineseLanguage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_chineselanguage.moc"
