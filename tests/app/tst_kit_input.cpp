/*
 * Exercises the shared input widgets and helpers through Qt Test: number patterns, the money,
 * quantity and date editors, function-key shortcuts, the Enter-moves-focus filter, the choice
 * field, pop-up notices, the busy cursor and chart colouring. Most tests build a fresh Form on the
 * stack, show and activate it, then move focus and send keys with QTest. They then compare the
 * shown text, the stored value, the focus widget or the signals caught by QSignalSpy. The tests
 * that change the Messages handler or PopupNotice timings set them again before returning, so
 * later tests do not inherit them. Each data-driven test pairs a _data function that adds named
 * rows with a body that fetches those columns by name.
 */
#include "app/common/busycursor.h"
#include "app/common/charthelper.h"
#include "app/common/chartpalette.h"
#include "app/common/choicefield.h"
#include "app/common/datagrid.h"
#include "app/common/dateedit.h"
#include "app/common/entermovesfocus.h"
#include "app/common/messages.h"
#include "app/common/numberedit.h"
#include "app/common/numberformat.h"
#include "app/common/popupnotice.h"
#include "app/common/querymodel.h"
#include "app/common/shortcuts.h"
#include "app/common/windowparts.h"
#include "engine/errors.h"
#include "windowtest.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMessageBox>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace lcjxc;

namespace {

// A document-like window: fields in tab order, a choice field, a list, a button.
struct Form
{
    // Every widget below is added to a layout on this dialog and so becomes its child; a Form on
    // the stack deletes them all when the test returns.
    QDialog window;
    QLineEdit *edit1 = nullptr;
    MoneyEdit *money = nullptr;
    DateEdit *date = nullptr;
    // The hidden and the disabled field sit between the date and the choice field, so the Enter
    // and Tab tests can show both are passed over.
    QLineEdit *hiddenEdit = nullptr;
    QLineEdit *disabledEdit = nullptr;
    ChoiceField *warehouse = nullptr;
    QComboBox *combo = nullptr;
    QLineEdit *remark = nullptr;
    DataGrid *grid = nullptr;
    QPushButton *save = nullptr;

    // Builds the widgets in layout order, which is also the Tab chain the focus tests walk. Each
    // widget gets an object name so data rows can find it with findChild.
    Form()
    {
        window.setObjectName(QStringLiteral("TFtest"));
        auto *layout = new QVBoxLayout(&window);
        // Names the widget, appends it to the vertical layout and returns the same typed pointer,
        // so each member keeps its own widget type.
        auto add = [&](auto *w, const char *name) {
            w->setObjectName(QString::fromLatin1(name));
            layout->addWidget(w);
            return w;
        };
        edit1 = add(new QLineEdit, "Edit1");
        money = add(new MoneyEdit, "dxCurrencyEdit1");
        date = add(new DateEdit, "DateTimePicker1");
        hiddenEdit = add(new QLineEdit, "Edit8");
        hiddenEdit->hide();
        disabledEdit = add(new QLineEdit, "Edit9");
        disabledEdit->setEnabled(false);
        warehouse = add(new ChoiceField(ChoiceField::List), "Edit3");
        // Each choice pairs a shown name with an id, and the ids are not positions: the third
        // entry has id 7, which the choice-field test reads back after moving down.
        warehouse->setChoices({{QStringLiteral("总仓"), 1}, {QStringLiteral("门店"), 2}, {QStringLiteral("二号库"), 7}});
        // Selected by name; choiceFieldShowsListWhileFocused expects this to give currentId 2.
        warehouse->setCurrent(QStringLiteral("门店"));
        combo = add(new QComboBox, "ComboBox3");
        combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
        remark = add(new QLineEdit, "Edit7");
        grid = add(new DataGrid, "dxDBGrid1");
        // Parented to the window, so the model is freed with the form and lives as long as the
        // grid that shows it.
        auto *model = new QueryModel(&window);
        // One column and two rows give the grid a current row for Enter to activate.
        model->setRows({QStringLiteral("mc")}, {{QStringLiteral("x")}, {QStringLiteral("y")}});
        grid->setModel(model);
        // The caption names F5, the key bound to this button in
        // shortcutClicksButtonUnlessDisabled.
        save = add(new QPushButton(QStringLiteral("保存(F5)")), "Button5");
        window.resize(400, 600);
    }

    // Returns false if the window never becomes active. Callers wrap it in QVERIFY because
    // simulated keys only reach the focus widget of an active window.
    bool showActive()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

// Each private slot is one test case; a slot ending in _data supplies the rows for the slot of the
// same name.
class TestKitInput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void numberPatterns_data();
    void numberPatterns();
    void moneyEditKeepsFourDecimals();
    void moneyEditRefusesNonNumbers();
    void moneyEditTypedRightAfterFocusReplacesFigure();
    void moneyEditMayStayBlank();
    void quantityEditTakesFractions();
    void dateEditGivesText();
    void functionKeysFromEveryControl_data();
    void functionKeysFromEveryControl();
    void shortcutClicksButtonUnlessDisabled();
    void enterMovesAlongTheChain();
    void enterRoutesActionsAndExclusions();
    void enterLeavesButtonsAndListsAlone();
    void choiceFieldShowsListWhileFocused();
    void choiceFieldDate();
    void popupNoticeComesAndGoes();
    void busyCursorRestores();
    void queryShowsBusyCursorUntilItsMessage();
    void chartColours();
};

void TestKitInput::numberPatterns_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::newRow("two decimals") << "1234.5" << "0.00" << "1234.50";
    // 0.125 lies exactly halfway between 0.12 and 0.13 and goes to the even 0.12; 0.135 in the
    // next row goes up to the even 0.14.
    QTest::newRow("half to even") << "0.125" << "0.00" << "0.12";
    QTest::newRow("half to even up") << "0.135" << "0.00" << "0.14";
    // A leading comma in the pattern turns on thousands grouping: 1234567.891 becomes
    // 1,234,567.89.
    QTest::newRow("grouped") << "1234567.891" << ",0.00" << "1,234,567.89";
    QTest::newRow("currency") << "1234.5" << "￥,0.00" << "￥1,234.50";
    // The minus sign goes in front of the currency prefix, not between the prefix and the digits.
    QTest::newRow("negative currency") << "-1234.5" << "￥,0.00" << "-￥1,234.50";
    QTest::newRow("count") << "12" << "记录数：#" << "记录数：12";
    // With a bare # the value keeps its own decimals, and any text around the # is kept as it is.
    QTest::newRow("plain keeps decimals") << "2.5" << "合计：#" << "合计：2.5";
    QTest::newRow("negative with prefix") << "-3" << "合计：#" << "合计：-3";
    QTest::newRow("suffix") << "7" << "共#条记录" << "共7条记录";
    // Pattern 0 keeps no decimals, and 2.5 rounds half to even, giving 2.
    QTest::newRow("whole") << "2.5" << "0" << "2";
    // Optional decimals drop trailing zeros: 2.50 shows as 2.5, and 2 shows with no point at all.
    QTest::newRow("optional decimals") << "2.50" << "0.##" << "2.5";
    QTest::newRow("optional decimals whole") << "2" << "0.##" << "2";
    // -0.001 rounds to zero at two decimals and shows without a minus sign.
    QTest::newRow("tiny negative rounds to zero") << "-0.001" << "0.00" << "0.00";
    // An empty pattern shows the value with every decimal it holds.
    QTest::newRow("empty pattern") << "0.1234" << "" << "0.1234";
}

void TestKitInput::numberPatterns()
{
    QFETCH(QString, value);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    // The parsed value is dereferenced without a check, so every row's value must be text that
    // Money::parse accepts.
    QCOMPARE(formatNumber(*Money::parse(value), pattern), text);
}

// Keys that arrive before the event loop runs again (a cashier typing the
// moment the payment opens) replace the shown figure instead of being added
// to its decimals.
void TestKitInput::moneyEditTypedRightAfterFocusReplacesFigure()
{
    Form f;
    QVERIFY(f.showActive());
    // Focus starts elsewhere, so the next setFocus is a real focus-in on the money field with its
    // zero figure shown.
    f.remark->setFocus(Qt::OtherFocusReason);
    f.money->setValue(Money());
    f.money->setFocus(Qt::OtherFocusReason);
    // The keys follow the focus change with no event-loop turn between them. The result must be
    // 20, not digits added after the zero figure.
    QTest::keyClicks(f.money, QStringLiteral("20"));
    QCOMPARE(f.money->value(), Money(20));
}

void TestKitInput::moneyEditKeepsFourDecimals()
{
    Form f;
    QVERIFY(f.showActive());
    // valueChanged counts every change to the value; valueEdited counts only changes made by
    // typing.
    QSignalSpy changed(f.money, &NumberEdit::valueChanged);
    QSignalSpy edited(f.money, &NumberEdit::valueEdited);

    f.money->setValue(Money::of("12.3456"));
    // Out of focus the text is rounded to two decimals, while value() still holds all four.
    QCOMPARE(f.money->text(), QStringLiteral("12.35"));
    QCOMPARE(f.money->value(), Money::of("12.3456"));
    // A change made by the program emits valueChanged once and emits no valueEdited.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(edited.count(), 0);

    // A visit without typing keeps every decimal.
    f.money->setFocus(Qt::TabFocusReason);
    // Taking the focus shows the full stored figure, and leaving again without typing keeps all
    // four decimals.
    QCOMPARE(f.money->text(), QStringLiteral("12.3456"));
    f.remark->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.money->value(), Money::of("12.3456"));
    QCOMPARE(f.money->text(), QStringLiteral("12.35"));

    // Typing a new figure.
    f.money->setFocus(Qt::TabFocusReason);
    f.money->selectAll();
    // 7.12345 has a fifth decimal that is exactly half, and the fourth digit 4 is even.
    // Half-to-even therefore keeps 7.1234 as the value.
    QTest::keyClicks(f.money, QStringLiteral("7.12345"));
    QCOMPARE(f.money->value(), Money::of("7.1234")); // half-to-even at the fifth decimal
    // valueEdited may fire once per key, so only its last emission is checked for the final
    // figure.
    QVERIFY(edited.count() > 0);
    QCOMPARE(edited.last().at(0).value<Money>(), Money::of("7.1234"));
    f.remark->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.money->text(), QStringLiteral("7.12"));

    // The Currency pattern adds the prefix and thousands grouping to the text shown out of focus.
    f.money->setDisplayPattern(NumberPattern::Currency);
    f.money->setValue(Money::of("1234.5"));
    QCOMPARE(f.money->text(), QStringLiteral("￥1,234.50"));
    QCOMPARE(f.money->displayText(), QStringLiteral("￥1,234.50"));
}

void TestKitInput::moneyEditRefusesNonNumbers()
{
    Form f;
    QVERIFY(f.showActive());
    f.money->setValue(Money::of("5"));
    f.money->setFocus(Qt::TabFocusReason);
    f.money->selectAll();
    // The letters are refused key by key over the selection, so both the text and the value stay
    // at 5.
    QTest::keyClicks(f.money, QStringLiteral("abc"));
    QCOMPARE(f.money->text(), QStringLiteral("5.00"));
    QCOMPARE(f.money->value(), Money(5));

    // An unfinished figure goes back to the last value when the field is left.
    f.money->selectAll();
    // A lone minus may stand as text while typing, but it is not a value, so value() keeps 5.
    QTest::keyClicks(f.money, QStringLiteral("-"));
    QCOMPARE(f.money->text(), QStringLiteral("-"));
    QCOMPARE(f.money->value(), Money(5));
    f.remark->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.money->text(), QStringLiteral("5.00"));

    // Digits beyond what an amount can hold are refused with the system's
    // message; an empty field is 0.
    QStringList boxes;
    // This handler answers in place of a modal box and records each title and text, so the
    // refusals can be counted without a dialog blocking the test.
    Messages::setHandler([&boxes](const Messages::Shown &shown) {
        boxes << shown.title + u':' + shown.text;
        return QMessageBox::Ok;
    });
    f.money->setFocus(Qt::TabFocusReason);
    f.money->selectAll();
    // Of the twenty nines, fourteen are accepted. Each of the other six raises one refusal, which
    // gives the six recorded messages.
    QTest::keyClicks(f.money, QStringLiteral("99999999999999999999"));
    // The handler is cleared straight after typing, before any check can fail, so later message
    // boxes are real ones again.
    Messages::setHandler({});
    QCOMPARE(f.money->text(), QStringLiteral("99999999999999"));
    QCOMPARE(boxes.size(), 6);
    QCOMPARE(boxes.first(), QStringLiteral("系统信息:金额超出范围！"));
    f.money->selectAll();
    // Backspace over the whole selection empties the field. When blank is not allowed, an empty
    // field means value 0, shown as 0.00 after leaving.
    QTest::keyClick(f.money, Qt::Key_Backspace);
    QCOMPARE(f.money->value(), Money());
    f.remark->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.money->text(), QStringLiteral("0.00"));

    // With negatives refused, the minus key is dropped and only the 3 is taken.
    f.money->setAllowNegative(false);
    f.money->setFocus(Qt::TabFocusReason);
    f.money->selectAll();
    QTest::keyClicks(f.money, QStringLiteral("-3"));
    QCOMPARE(f.money->value(), Money(3));
}

// An amount the operator must type: empty until typed, emptied again when
// cleared, and an unfinished figure goes back to empty; a typed 0 is not
// empty.
void TestKitInput::moneyEditMayStayBlank()
{
    Form f;
    QVERIFY(f.showActive());
    // Once blank is allowed, a field with nothing typed is blank and shows empty text, even while
    // it has focus.
    f.money->setBlankAllowed(true);
    QVERIFY(f.money->isBlank());
    QCOMPARE(f.money->text(), QString());
    f.money->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.money->text(), QString());
    // An unfinished minus goes back to blank on leaving, not to 0 as it does when blank is not
    // allowed.
    QTest::keyClicks(f.money, QStringLiteral("-"));
    f.remark->setFocus(Qt::TabFocusReason);
    QVERIFY(f.money->isBlank());
    QCOMPARE(f.money->text(), QString());

    f.money->setFocus(Qt::TabFocusReason);
    // A typed 0 is a real value, so isBlank becomes false and the text shows 0.00.
    QTest::keyClicks(f.money, QStringLiteral("0"));
    f.remark->setFocus(Qt::TabFocusReason);
    QVERIFY(!f.money->isBlank());
    QCOMPARE(f.money->text(), QStringLiteral("0.00"));

    f.money->setFocus(Qt::TabFocusReason);
    f.money->selectAll();
    QTest::keyClicks(f.money, QStringLiteral("12.5"));
    QCOMPARE(f.money->value(), Money::of("12.5"));
    f.money->selectAll();
    // Clearing a typed figure makes the field blank again; value() then compares equal to a
    // default Money.
    QTest::keyClick(f.money, Qt::Key_Backspace);
    f.remark->setFocus(Qt::TabFocusReason);
    QVERIFY(f.money->isBlank());
    QCOMPARE(f.money->value(), Money());
    QCOMPARE(f.money->text(), QString());

    // A value set by the program also ends the blank state.
    f.money->setValue(Money(3));
    QVERIFY(!f.money->isBlank());
    QCOMPARE(f.money->text(), QStringLiteral("3.00"));
}

void TestKitInput::quantityEditTakesFractions()
{
    // Used with no window or focus, so setValue and setText are tested on their own.
    QuantityEdit edit;
    edit.setValue(Money::of("2.5"));
    // The quantity field shows only the decimals a value has: 2.5 keeps one, and 3 shows with
    // none.
    QCOMPARE(edit.text(), QStringLiteral("2.5"));
    edit.setValue(Money(3));
    QCOMPARE(edit.text(), QStringLiteral("3"));
    edit.setText(QString());
    // All three typed decimals are kept, unlike the two decimals shown by the money field.
    QTest::keyClicks(&edit, QStringLiteral("0.125"));
    QCOMPARE(edit.value(), Money::of("0.125"));
}

void TestKitInput::dateEditGivesText()
{
    DateEdit edit;
    // A new DateEdit starts on today's date with its calendar popup turned on.
    QCOMPARE(edit.date(), QDate::currentDate());
    QVERIFY(edit.calendarPopup());
    // 2024 is a leap year, so 29 February is accepted. In 2023 it is not, so setDateText returns
    // false and the earlier date stays.
    QVERIFY(edit.setDateText(QStringLiteral("2024-02-29")));
    QCOMPARE(edit.dateText(), QStringLiteral("2024-02-29"));
    QCOMPARE(edit.text(), QStringLiteral("2024-02-29"));
    QVERIFY(!edit.setDateText(QStringLiteral("2023-02-29")));
    QCOMPARE(edit.dateText(), QStringLiteral("2024-02-29"));
}

void TestKitInput::functionKeysFromEveryControl_data()
{
    // The object names set in Form. Each row checks that F5 and F6 reach the window's shortcuts
    // from that kind of control.
    QTest::addColumn<QString>("control");
    QTest::newRow("line edit") << "Edit1";
    QTest::newRow("money edit") << "dxCurrencyEdit1";
    QTest::newRow("date edit") << "DateTimePicker1";
    QTest::newRow("choice field list") << "Edit3";
    QTest::newRow("combo box") << "ComboBox3";
    QTest::newRow("grid") << "dxDBGrid1";
    QTest::newRow("button") << "Button5";
}

void TestKitInput::functionKeysFromEveryControl()
{
    QFETCH(QString, control);
    Form f;
    int saves = 0, closes = 0;
    // Two forms of addShortcut: one takes only a function, the other also takes the window as the
    // context object for its function.
    addShortcut(&f.window, Qt::Key_F5, [&saves] { ++saves; });
    addShortcut(&f.window, Qt::Key_F6, &f.window, [&closes] { ++closes; });
    QVERIFY(f.showActive());
    auto *w = f.window.findChild<QWidget *>(control);
    QVERIFY(w);
    w->setFocus(Qt::TabFocusReason);
    // Some controls pass the focus to an inner widget, such as the choice field's list or the
    // grid's view. The keys go to whatever actually holds the focus, so a descendant is accepted.
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QVERIFY(focused == w || w->isAncestorOf(focused));
    lcjxc::test::pressIn(focused, Qt::Key_F5);
    lcjxc::test::pressIn(focused, Qt::Key_F6);
    // Each key must reach its shortcut exactly once, whatever control holds the focus.
    QCOMPARE(saves, 1);
    QCOMPARE(closes, 1);
}

void TestKitInput::shortcutClicksButtonUnlessDisabled()
{
    Form f;
    int clicks = 0;
    QObject::connect(f.save, &QPushButton::clicked, [&clicks] { ++clicks; });
    // Binding F5 to the button makes the key click it, so the clicked connection counts key
    // presses.
    addShortcut(&f.window, Qt::Key_F5, f.save);
    QVERIFY(f.showActive());
    f.edit1->setFocus();
    f.save->hide(); // keys work whether or not their buttons are shown
    lcjxc::test::pressIn(f.edit1, Qt::Key_F5);
    QCOMPARE(clicks, 1);
    f.save->show();
    // A disabled button is not clicked by its key, so the count stays at 1.
    f.save->setEnabled(false);
    lcjxc::test::pressIn(f.edit1, Qt::Key_F5);
    QCOMPARE(clicks, 1);
}

void TestKitInput::enterMovesAlongTheChain()
{
    Form f;
    // Applies to every field of the window, with no routes or exclusions set.
    new EnterMovesFocus(&f.window);
    bool accepted = false;
    QObject::connect(&f.window, &QDialog::accepted, [&accepted] { accepted = true; });
    // With a default button, Return in a plain dialog would accept it; the final checks show that
    // Enter moved the focus instead.
    f.save->setDefault(true);
    QVERIFY(f.showActive());

    f.edit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.edit1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.money);
    // Keypad Enter moves the focus just as Return does.
    QTest::keyClick(f.money, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(QApplication::focusWidget(), f.date);
    // Hidden and disabled fields are passed over; the choice field opens its list.
    QTest::keyClick(f.date, Qt::Key_Return);
    // Enter from the date skips the hidden and disabled edits and lands in the choice field, which
    // starts editing and gives the focus to its combo box.
    QVERIFY(f.warehouse->isEditing());
    QCOMPARE(QApplication::focusWidget(), f.warehouse->comboBox());
    // Enter in the open list moves on to the next control and ends editing, keeping the entry that
    // was current.
    QTest::keyClick(f.warehouse->comboBox(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.combo);
    QVERIFY(!f.warehouse->isEditing());
    QCOMPARE(f.warehouse->text(), QStringLiteral("门店"));
    // A plain combo box also passes the focus on with Enter.
    QTest::keyClick(f.combo, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.remark);
    // The default button did not fire on any of these.
    QVERIFY(!accepted);
    QVERIFY(f.window.isVisible());
}

void TestKitInput::enterRoutesActionsAndExclusions()
{
    Form f;
    auto *enter = new EnterMovesFocus(&f.window);
    int saves = 0, searches = 0;
    // Routes override the Tab chain: Enter in edit1 goes to remark, and Enter in the choice field
    // goes to money.
    enter->setNext(f.edit1, f.remark);
    enter->setNext(f.warehouse, f.money);
    // Enter in remark runs this action instead of moving the focus.
    enter->setAction(f.remark, [&saves] { ++saves; });
    // The date field keeps Enter for itself.
    enter->exclude(f.date);
    QObject::connect(f.edit1, &QLineEdit::returnPressed, [&searches] { ++searches; });
    QVERIFY(f.showActive());

    f.edit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.edit1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.remark);
    // While the filter handles Enter for edit1, the edit's own returnPressed does not fire.
    QCOMPARE(searches, 0);
    QTest::keyClick(f.remark, Qt::Key_Return);
    QCOMPARE(saves, 1);
    // After the action runs, the focus stays on remark.
    QCOMPARE(QApplication::focusWidget(), f.remark);

    // A route to a hidden field goes on to the next field that can take the focus.
    enter->setNext(f.money, f.hiddenEdit);
    f.money->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.money, Qt::Key_Return);
    // From hiddenEdit the chain passes the disabled edit too and ends at the choice field's combo
    // box.
    QCOMPARE(QApplication::focusWidget(), f.warehouse->comboBox());

    // A route given for the choice field holds in its list.
    f.warehouse->setFocus(Qt::TabFocusReason);
    // The focus widget here is the choice field's inner combo box, yet the route set for the
    // choice field still applies.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.money);

    // An excluded field keeps Enter for itself.
    f.date->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.date, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.date);

    // Excluding the search field gives its returnPressed back.
    Form g;
    auto *only = new EnterMovesFocus(&g.window);
    only->exclude(g.edit1);
    QObject::connect(g.edit1, &QLineEdit::returnPressed, [&searches] { ++searches; });
    QVERIFY(g.showActive());
    g.edit1->setFocus();
    QTest::keyClick(g.edit1, Qt::Key_Return);
    // searches was still 0, so reaching 1 means this press alone fired returnPressed.
    QCOMPARE(searches, 1);
}

void TestKitInput::enterLeavesButtonsAndListsAlone()
{
    Form f;
    new EnterMovesFocus(&f.window);
    int clicks = 0;
    QObject::connect(f.save, &QPushButton::clicked, [&clicks] { ++clicks; });
    QSignalSpy activated(f.grid, &DataGrid::rowActivated);
    QVERIFY(f.showActive());

    // The grid's inner view takes the focus; Enter there activates the current row and leaves the
    // focus where it was.
    f.grid->view()->setFocus();
    QTest::keyClick(f.grid->view(), Qt::Key_Return);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(QApplication::focusWidget(), f.grid->view());

    f.save->setFocus();
    // Enter on a focused button clicks it rather than moving on.
    QTest::keyClick(f.save, Qt::Key_Return);
    QCOMPARE(clicks, 1);
}

void TestKitInput::choiceFieldShowsListWhileFocused()
{
    Form f;
    QSignalSpy chosen(f.warehouse, &ChoiceField::chosen);
    QSignalSpy finished(f.warehouse, &ChoiceField::editingFinished);
    QVERIFY(f.showActive());
    QCOMPARE(f.warehouse->currentId().toInt(), 2); // taken from the list by its name
    QVERIFY(!f.warehouse->isEditing());
    // Out of focus only the flat edit shows; the combo box appears only while editing.
    QVERIFY(f.warehouse->flatEdit()->isVisible());
    QVERIFY(!f.warehouse->comboBox()->isVisible());

    // Tab from the last part of the date enters the choice field.
    f.date->setFocus(Qt::TabFocusReason);
    // The Tab is sent from the day section so that it leaves the date widget.
    f.date->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(f.date, Qt::Key_Tab);
    QVERIFY(f.warehouse->isEditing());
    QCOMPARE(QApplication::focusWidget(), f.warehouse->comboBox());
    QCOMPARE(f.warehouse->comboBox()->currentText(), QStringLiteral("门店")); // at the entry shown
    // Opening the list emits no chosen signal.
    QCOMPARE(chosen.count(), 0);

    // Down moves from the second entry to the third, emitting chosen once with that entry's name
    // and id 7.
    QTest::keyClick(f.warehouse->comboBox(), Qt::Key_Down);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("二号库"));
    QCOMPARE(chosen.at(0).at(1).toInt(), 7);
    QCOMPARE(f.warehouse->currentId().toInt(), 7);

    // Tab leaves the list for the next control, ends editing, keeps the new name and emits
    // editingFinished once.
    QTest::keyClick(f.warehouse->comboBox(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.combo);
    QVERIFY(!f.warehouse->isEditing());
    QCOMPARE(f.warehouse->text(), QStringLiteral("二号库"));
    QCOMPARE(finished.count(), 1);

    // Shift+Tab out of the list goes on to the field before it.
    f.warehouse->setFocus(Qt::TabFocusReason);
    QVERIFY(f.warehouse->isEditing());
    // Backtab from the list goes to the date, not back to the choice field's own flat edit.
    QTest::keyClick(f.warehouse->comboBox(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.date);
    QVERIFY(!f.warehouse->isEditing());
    // And Shift+Tab from the field after it enters it again.
    f.combo->setFocus();
    // Backtab from the next control enters editing again and focuses the list.
    QTest::keyClick(f.combo, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.warehouse->comboBox());

    // Set by the program: no signal.
    f.remark->setFocus();
    // setCurrentId returns true for a known id and changes the text, while chosen stays at 1.
    QVERIFY(f.warehouse->setCurrentId(1));
    QCOMPARE(f.warehouse->text(), QStringLiteral("总仓"));
    QCOMPARE(chosen.count(), 1);
}

void TestKitInput::choiceFieldDate()
{
    // A bare window with an edit before and after the date field, so the focus has somewhere to
    // come from and go to.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit;
    auto *date = new ChoiceField(ChoiceField::Date);
    auto *after = new QLineEdit;
    layout->addWidget(before);
    layout->addWidget(date);
    layout->addWidget(after);
    QSignalSpy chosen(date, &ChoiceField::dateChosen);
    // A date set by the program shows as year-month-day and emits no dateChosen.
    date->setDate(QDate(2024, 3, 1));
    QCOMPARE(date->text(), QStringLiteral("2024-03-01"));
    QCOMPARE(chosen.count(), 0);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    date->setFocus(Qt::TabFocusReason);
    QVERIFY(date->isEditing());
    QCOMPARE(QApplication::focusWidget(), date->datePicker());
    // Changing the picker's date while editing emits dateChosen once, carrying the new date.
    date->datePicker()->setDate(QDate(2024, 2, 29));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toDate(), QDate(2024, 2, 29));
    // Leaving the field ends editing, and the shown text follows the chosen date.
    after->setFocus(Qt::TabFocusReason);
    QVERIFY(!date->isEditing());
    QCOMPARE(date->text(), QStringLiteral("2024-02-29"));
    QCOMPARE(date->dateText(), QStringLiteral("2024-02-29"));
}

void TestKitInput::popupNoticeComesAndGoes()
{
    // Short timings make the notice come and go quickly; other values are set again at the end of
    // the test.
    PopupNotice::setTiming(20, 50, 20);
    Form f;
    QVERIFY(f.showActive());
    f.remark->setFocus();
    const int before = PopupNotice::shownCount();
    // With no text given, the notice shows its standard message. It is parented to the window of
    // the widget passed in, not to that widget.
    QWidget *notice = PopupNotice::show(f.remark);
    // lastText and shownCount let a test check a notice that may already have gone.
    QCOMPARE(PopupNotice::lastText(), QStringLiteral("数据保存成功！"));
    QCOMPARE(PopupNotice::shownCount(), before + 1);
    QCOMPARE(notice->parentWidget(), &f.window);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->findChild<QLabel *>()->text(), QStringLiteral("数据保存成功！"));
    // It never takes the focus, and it is not a modal box.
    QCOMPARE(QApplication::focusWidget(), f.remark);
    QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == &f.window);
    // It rests at the bottom right of the window.
    QTRY_VERIFY(notice->geometry().bottom() < f.window.height());
    QVERIFY(notice->geometry().right() > f.window.width() / 2);

    // A second notice replaces the first; then it goes away by itself.
    PopupNotice::show(&f.window, QStringLiteral("已保存"));
    // Only one child named PopupNotice is left, so the second notice replaced the first.
    QCOMPARE(f.window.findChildren<QWidget *>(QStringLiteral("PopupNotice")).size(), 1);
    QCOMPARE(PopupNotice::lastText(), QStringLiteral("已保存"));
    // Waits up to five seconds for the notice to be deleted.
    QTRY_VERIFY_WITH_TIMEOUT(!f.window.findChild<QWidget *>(QStringLiteral("PopupNotice")), 5000);

    // Without a window it is a small window of its own, and goes all the same.
    QPointer<QWidget> alone = PopupNotice::show(nullptr);
    QVERIFY(alone->isWindow());
    QVERIFY(alone->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(alone.isNull(), 5000);
    // Sets the longer timings again for the rest of the test run.
    PopupNotice::setTiming(300, 2000, 700);
}

void TestKitInput::busyCursorRestores()
{
    // Each check expects no override cursor at all, so a set cursor that was never restored would
    // fail it.
    QVERIFY(!QApplication::overrideCursor());
    try {
        BusyCursor busy;
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Throwing out of the scope runs BusyCursor's destructor, which must restore the cursor.
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(!QApplication::overrideCursor());
    {
        BusyCursor busy;
        // release() restores the cursor at once, and leaving the scope afterwards still leaves no
        // override cursor.
        busy.release();
        QVERIFY(!QApplication::overrideCursor());
    }
    QVERIFY(!QApplication::overrideCursor());
}

void TestKitInput::queryShowsBusyCursorUntilItsMessage()
{
    QWidget window;
    // The hourglass is there from the query's first step to its end.
    std::optional<Qt::CursorShape> during;
    // queryOrTell returns true when the function runs without throwing; during records the cursor
    // shape seen from inside it.
    QVERIFY(queryOrTell(&window, [&] { during = QApplication::overrideCursor()->shape(); }));
    QCOMPARE(during, Qt::WaitCursor);
    QVERIFY(!QApplication::overrideCursor());
    // A refusal's message box shows with the normal cursor.
    bool boxWithoutHourglass = false;
    QString boxText;
    // Runs for the next modal message box: it notes whether the hourglass is already gone, keeps
    // the box text and accepts the box.
    test::whenModal<QMessageBox>([&](QMessageBox *box) {
        boxWithoutHourglass = !QApplication::overrideCursor();
        boxText = box->text();
        box->accept();
    });
    // An EngineError makes queryOrTell return false and show the error's text in a message box.
    QVERIFY(!queryOrTell(&window, [] { throw EngineError(QStringLiteral("查询失败！")); }));
    QVERIFY(boxWithoutHourglass);
    QCOMPARE(boxText, QStringLiteral("查询失败！"));
    QVERIFY(!QApplication::overrideCursor());
}

void TestKitInput::chartColours()
{
    QChart chart;
    auto *bars = new QBarSeries;
    for (int i = 0; i < 3; ++i)
        bars->append(new QBarSet(QString::number(i)));
    auto *line = new QLineSeries;
    auto *pie = new QPieSeries;
    for (int i = 0; i < 11; ++i)
        pie->append(QString::number(i), i + 1);
    chart.addSeries(bars);
    chart.addSeries(line);
    chart.addSeries(pie);
    ChartHelper::colorChart(&chart);
    const auto &colors = chartColors();
    QCOMPARE(bars->barSets().at(0)->color(), colors[0]);
    QCOMPARE(bars->barSets().at(2)->color(), colors[2]);
    QCOMPARE(line->color(), colors[3]);
    // Slice 8 is the thirteenth coloured item (3 + 1 + 9), so with twelve colours it wraps back to
    // colour 0.
    QCOMPARE(pie->slices().at(0)->color(), colors[4]);
    // After the twelfth colour the palette starts again.
    QCOMPARE(pie->slices().at(8)->color(), colors[0]);

    auto *own = new QPieSeries;
    own->append(QStringLiteral("a"), 1);
    own->append(QStringLiteral("b"), 2);
    // colorPie on its own starts again from colour 0, so the second slice takes colour 1.
    ChartHelper::colorPie(own);
    QCOMPARE(own->slices().at(1)->color(), colors[1]);
    // This series was never added to a chart, so nothing else deletes it.
    delete own;
}

// Supplies main(), which creates the QApplication that the widget tests need.
QTEST_MAIN(TestKitInput)
#include "tst_kit_input.moc"
