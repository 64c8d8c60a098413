/*
 * Checks the Messages helpers in two ways: with real modal boxes, inspected and answered through
 * whenModal, and with a handler set by Messages::setHandler that answers in place of any box. init
 * clears the handler before each test, so the box tests never get a handler's answer left by
 * another test. openBox maps a row's kind to the matching helper call and turns its answer into a
 * standard button. That lets realBoxes and enterTakesTheDefault share one table of titles,
 * buttons, and default and escape buttons.
 */
#include "app/common/messages.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace lcjxc;
using lcjxc::test::whenModal;

// Lets the button enum and its flags serve as QTest data columns and as QFETCH targets.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)
Q_DECLARE_METATYPE(QMessageBox::StandardButtons)

namespace {

// What the real box looked like while it was open.
struct Seen
{
    bool found = false;
    QString title;
    QString text;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    QMessageBox::StandardButtons buttons;
};

// Waits for the next modal message box, records it and presses `press`
// (NoButton: the Escape key).
void inspectNextBox(Seen *seen, QMessageBox::StandardButton press)
{
    // The callback keeps seen as a pointer, so the Seen must still exist when the box opens.
    whenModal<QMessageBox>([seen, press](QMessageBox *box) {
        seen->found = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        // A box may have no default or escape button; that case is recorded as NoButton.
        seen->defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        seen->escapeButton = box->escapeButton() ? box->standardButton(box->escapeButton()) : QMessageBox::NoButton;
        seen->buttons = box->standardButtons();
        // NoButton cannot be clicked, so it stands for pressing Escape.
        if (press == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(press)->click();
    });
}

} // namespace

class TestKitMessages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test, so each starts with no handler installed.
    void init() { Messages::setHandler({}); }
    void realBoxes_data();
    void realBoxes();
    void enterTakesTheDefault_data();
    void enterTakesTheDefault();
    void handlerAnswersInsteadOfBox();
};

void TestKitMessages::realBoxes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("defaultButton");
    QTest::addColumn<QMessageBox::StandardButton>("escapeButton");

    using B = QMessageBox;
    // Kinds 100 and 101 are not Shown kinds. openBox turns them into helper calls with another
    // title or with Yes as the default.
    QTest::newRow("info") << int(Messages::Shown::Info) << QStringLiteral("系统信息") << B::StandardButtons(B::Ok) << B::Ok << B::Ok;
    QTest::newRow("info titled") << 100 << QStringLiteral("警告") << B::StandardButtons(B::Ok) << B::Ok << B::Ok;
    QTest::newRow("question") << int(Messages::Shown::Question) << QStringLiteral("系统提示") << (B::Yes | B::No) << B::No << B::No;
    QTest::newRow("question default yes") << 101 << QStringLiteral("系统信息") << (B::Yes | B::No) << B::Yes << B::No;
    // The only three-button box: Enter gives No, while Escape gives Cancel.
    QTest::newRow("close question") << int(Messages::Shown::CloseQuestion) << QStringLiteral("系统提示")
                                    << (B::Yes | B::No | B::Cancel) << B::No << B::Cancel;
    QTest::newRow("confirm") << int(Messages::Shown::Confirm) << QStringLiteral("确认") << (B::Ok | B::Cancel) << B::Ok << B::Cancel;
    QTest::newRow("confirm save") << int(Messages::Shown::ConfirmSave) << QStringLiteral("系统信息") << (B::Yes | B::No) << B::Yes << B::No;
}

namespace {

// Opens the box of a kind (100, 101: variants with other titles) and returns
// the button the helper reported.
QMessageBox::StandardButton openBox(int kind, const QString &text)
{
    switch (kind) {
    case Messages::Shown::Info:
        Messages::info(nullptr, text);
        return QMessageBox::Ok;
    case 100:
        Messages::info(nullptr, text, QStringLiteral("警告"));
        return QMessageBox::Ok;
    case Messages::Shown::Question:
        return Messages::question(nullptr, text) ? QMessageBox::Yes : QMessageBox::No;
    case 101:
        return Messages::question(nullptr, text, QStringLiteral("系统信息"), true) ? QMessageBox::Yes : QMessageBox::No;
    case Messages::Shown::CloseQuestion:
        return Messages::closeQuestion(nullptr, text);
    case Messages::Shown::Confirm:
        return Messages::confirm(nullptr, text) ? QMessageBox::Ok : QMessageBox::Cancel;
    case Messages::Shown::ConfirmSave:
        return Messages::confirmSave(nullptr, text) ? QMessageBox::Yes : QMessageBox::No;
    }
    // Any other kind opens no box and returns NoButton.
    return QMessageBox::NoButton;
}

} // namespace

void TestKitMessages::realBoxes()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::StandardButton, defaultButton);
    QFETCH(QMessageBox::StandardButton, escapeButton);

    const QString text = QStringLiteral("当前单据还未保存是否保存?");
    Seen seen;
    // Set up before openBox, because the modal box blocks until it is answered.
    inspectNextBox(&seen, QMessageBox::NoButton);
    const auto answer = openBox(kind, text);
    QVERIFY(seen.found);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.buttons, buttons);
    QCOMPARE(seen.defaultButton, defaultButton);
    QCOMPARE(seen.escapeButton, escapeButton);
    // Escape gives the escape button's answer.
    QCOMPARE(answer, escapeButton);
}

void TestKitMessages::enterTakesTheDefault_data()
{
    // Reuses the same rows; only kind and defaultButton are fetched.
    realBoxes_data();
}

void TestKitMessages::enterTakesTheDefault()
{
    QFETCH(int, kind);
    QFETCH(QMessageBox::StandardButton, defaultButton);
    bool pressed = false;
    whenModal<QMessageBox>([&pressed](QMessageBox *box) {
        pressed = true;
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Return presses the default button, so the helper must report that button; for info boxes it
    // is Ok.
    QCOMPARE(openBox(kind, QStringLiteral("x")), defaultButton);
    QVERIFY(pressed);
}

void TestKitMessages::handlerAnswersInsteadOfBox()
{
    QList<Messages::Shown> shown;
    Messages::setHandler([&shown](const Messages::Shown &s) {
        shown << s;
        // Answers Cancel to the close question and Yes to every other kind, so question and
        // confirmSave return true.
        return s.kind == Messages::Shown::CloseQuestion ? QMessageBox::Cancel : QMessageBox::Yes;
    });
    Messages::info(nullptr, QStringLiteral("保存失败！"));
    QVERIFY(Messages::question(nullptr, QStringLiteral("是否要删除该商品信息?")));
    QCOMPARE(Messages::closeQuestion(nullptr, QStringLiteral("当前单据还未保存是否保存?")), QMessageBox::Cancel);
    QVERIFY(Messages::confirmSave(nullptr, QStringLiteral("单据保存后不能再修改，是否确认保存！")));
    QCOMPARE(shown.size(), 4);
    QCOMPARE(shown.at(0).title, QStringLiteral("系统信息"));
    QCOMPARE(shown.at(0).text, QStringLiteral("保存失败！"));
    // The records also carry each kind's default: No for the question and the close question, Yes
    // for confirm save.
    QCOMPARE(shown.at(1).defaultButton, QMessageBox::No);
    QCOMPARE(shown.at(2).defaultButton, QMessageBox::No);
    QCOMPARE(shown.at(3).kind, Messages::Shown::ConfirmSave);
    QCOMPARE(shown.at(3).defaultButton, QMessageBox::Yes);
    // The handler's answers opened no box, so no modal widget is active.
    QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeModalWidget());
}

QTEST_MAIN(TestKitMessages)
#include "tst_kit_messages.moc"
