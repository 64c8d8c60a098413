// An error no window handles itself ends the action that raised it in a box
// "系统信息" with its text; the program and the window go on.
#include "app/common/guardedapplication.h"
#include "engine/errors.h"
#include "windowtest.h"

#include <QPushButton>
#include <QTest>

#include <stdexcept>

using namespace lcjxc;
using namespace lcjxc::test;

class TestGeneralErrorBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shownAndTheWindowGoesOn_data();
    void shownAndTheWindowGoesOn();
};

namespace {
enum class Raised { Engine, Database, Other };
} // namespace
// Registered with the meta-type system so the enum can serve as a QTest data column and be read
// back by QFETCH.
Q_DECLARE_METATYPE(Raised)

void TestGeneralErrorBox::shownAndTheWindowGoesOn_data()
{
    QTest::addColumn<Raised>("raised");
    QTest::addColumn<QString>("text");
    QTest::newRow("engine refusal") << Raised::Engine << QStringLiteral("打印失败！");
    QTest::newRow("statement failed") << Raised::Database << QStringLiteral("no such table: spxx");
    QTest::newRow("any other") << Raised::Other << QStringLiteral("out of range");
}

void TestGeneralErrorBox::shownAndTheWindowGoesOn()
{
    QFETCH(Raised, raised);
    QFETCH(QString, text);
    MessageRecorder boxes;
    QPushButton button(QStringLiteral("查询(F2)"));
    int pressed = 0;
    // The handler throws out of a slot on every click; the counter shows that it ran each time
    // even though it never returns normally.
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++pressed;
        switch (raised) {
        case Raised::Engine:
            throw EngineError(text, QStringLiteral("template missing"));
        case Raised::Database:
            throw DbError(text, QStringLiteral("SELECT spmc FROM spxx"), QStringLiteral("1"));
        case Raised::Other:
            throw std::out_of_range(text.toStdString());
        }
    });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));

    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(pressed, 1);
    // One box per failed action, titled 系统信息, whose text is only the exception's message and not
    // the SQL or detail given with it.
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().title, QStringLiteral("系统信息"));
    QCOMPARE(boxes.shown().first().text, text);
    // The window still takes the next action.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(pressed, 2);
    QCOMPARE(boxes.shown().size(), 2);
}

int main(int argc, char *argv[])
{
    // GuardedApplication takes the place of the application QTEST_MAIN would make, so the
    // exceptions escaping the click handler reach it and become the recorded boxes.
    GuardedApplication app(argc, argv);
    TestGeneralErrorBox test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_generalerrorbox.moc"
