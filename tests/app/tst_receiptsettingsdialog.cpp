/*
 * Drives the receipt printing settings dialog over a QSettings ini file kept in a fresh temporary
 * directory for each test, and checks both the widgets it shows and the raw ini text it leaves
 * behind. Each test builds the dialog on m_ini, works it through keys or direct calls, then reads
 * the result back either as file text through iniText or as values through ReceiptSettings::read.
 * MessageRecorder captures the message boxes, so the tests can count them and compare their texts
 * and titles.
 */
#include "app/pos/receiptsettingsdialog.h"
#include "engine/pos/receiptsettings.h"
#include "windowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// The receipt settings "打印设置": what it shows with no settings, the values
// it writes ("1"/"0" for the boxes), the keyboard alone, and printer names
// kept whole.
class TestReceiptSettingsDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void noSettingsShowAndSaveTheDefaults();
    void keysAloneSetTheBoxes_data();
    void keysAloneSetTheBoxes();
    void printerNamesAreKeptWhole_data();
    void printerNamesAreKeptWhole();
    void leavingWritesNothing_data();
    void leavingWritesNothing();

private:
    // The ini file's lines, as the program and other tools read them.
    QString iniText() const;
    // Sends the key to whatever widget has focus, so each call follows the dialog's own focus
    // moves; the dialog must be active, or there is no focus widget to receive it.
    static void key(int k) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_ini;
    std::unique_ptr<MessageRecorder> m_boxes;
};

void TestReceiptSettingsDialog::init()
{
    // A new directory per test means every test starts with no sysint.ini at all, which is the "no
    // settings" case the first test relies on.
    m_dir = std::make_unique<QTemporaryDir>();
    m_ini = std::make_unique<QSettings>(m_dir->filePath(QStringLiteral("sysint.ini")), QSettings::IniFormat);
    m_boxes = std::make_unique<MessageRecorder>();
}

void TestReceiptSettingsDialog::cleanup()
{
    // The settings object goes before the directory that holds its file.
    m_boxes.reset();
    m_ini.reset();
    m_dir.reset();
}

QString TestReceiptSettingsDialog::iniText() const
{
    // sync flushes values m_ini has not yet written, so the file text shows exactly the key=value
    // lines other readers would see; an unreadable or missing file gives an empty string.
    m_ini->sync();
    QFile f(m_ini->fileName());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void TestReceiptSettingsDialog::noSettingsShowAndSaveTheDefaults()
{
    ReceiptSettingsDialog dlg(*m_ini);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("打印设置"));
    QVERIFY(!child<QCheckBox>(&dlg, "CheckBox1")->isChecked());
    QVERIFY(!child<QCheckBox>(&dlg, "CheckBox2")->isChecked());
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox1")->currentText(), QStringLiteral("普通打印机"));
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox2")->currentText(), QString());
    for (const char *edit : {"Edit1", "Edit2", "Edit3", "Edit4"})
        QCOMPARE(child<QLineEdit>(&dlg, edit)->text(), QString());
    // With nothing stored, focus starts on the first box, which the keyboard-only test builds on.
    QCOMPARE(QApplication::focusWidget(), child<QCheckBox>(&dlg, "CheckBox1"));

    // F5 saves and accepts; with nothing chosen, each key is written with 0 or an empty value.
    key(Qt::Key_F5);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(m_boxes->shown().size(), 1);
    QCOMPARE(m_boxes->shown().first().text, QStringLiteral("保存成功！"));
    QCOMPARE(m_boxes->shown().first().title, QStringLiteral("系统提示"));
    const QString text = iniText();
    // Each line is matched as a substring of the whole text, so the section a key sits in is not
    // checked here.
    for (const QString &line : {QStringLiteral("dyxp_YN=0"), QStringLiteral("dkqx_YN=0"), QStringLiteral("dyfs=0"),
                                QStringLiteral("dyj="), QStringLiteral("bt_1="), QStringLiteral("bt_2="),
                                QStringLiteral("jz_1="), QStringLiteral("jz_2=")})
        QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + text));
}

void TestReceiptSettingsDialog::keysAloneSetTheBoxes_data()
{
    QTest::addColumn<int>("saveKey");
    QTest::newRow("F5") << int(Qt::Key_F5);
    QTest::newRow("Enter in the last footer") << int(Qt::Key_Return);
}

void TestReceiptSettingsDialog::keysAloneSetTheBoxes()
{
    QFETCH(int, saveKey);
    ReceiptSettingsDialog dlg(*m_ini);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Enter turns a box over, Down goes on: first box, second box, printer.
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), child<QCheckBox>(&dlg, "CheckBox2"));
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    QComboBox *printer = child<QComboBox>(&dlg, "ComboBox2");
    // Focus may land on the editable combo's inner line edit rather than on the combo itself, so
    // either is accepted.
    QVERIFY(printer->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == printer);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("/dev/usb/lp0"));
    // Enter moves through the texts; Enter in the last footer saves.
    key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&dlg, "Edit1"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Shop"));
    for (const char *next : {"Edit2", "Edit3", "Edit4"}) {
        key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(&dlg, next));
    }
    // For the "Enter in the last footer" row this Return is pressed in Edit4; for the F5 row it is
    // F5 there.
    key(saveKey);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("保存成功！")});

    const QString text = iniText();
    QVERIFY2(text.contains(QStringLiteral("dyxp_YN=1")) && text.contains(QStringLiteral("dkqx_YN=1")),
             qPrintable(text));
    const ReceiptSettings s = ReceiptSettings::read(*m_ini);
    QVERIFY(s.printReceipt && s.openDrawer);
    QCOMPARE(s.printer, QStringLiteral("/dev/usb/lp0"));
    QCOMPARE(s.title1, QStringLiteral("Shop"));
}

void TestReceiptSettingsDialog::printerNamesAreKeptWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a device path") << "/dev/usb/lp1";
    QTest::newRow("a queue with \" on \" in its name") << "EPSON TM-T88 on USB001";
}

void TestReceiptSettingsDialog::printerNamesAreKeptWhole()
{
    QFETCH(QString, name);
    {
        ReceiptSettingsDialog dlg(*m_ini);
        QComboBox *printer = child<QComboBox>(&dlg, "ComboBox2");
        // The dialog is never shown: the printer text and mode are set directly and save() is
        // called, and the inner scope destroys the dialog before the value is read back.
        printer->setEditText(name);
        child<QComboBox>(&dlg, "ComboBox1")->setCurrentIndex(ReceiptSettings::RawMode);
        dlg.save();
    }
    QCOMPARE(ReceiptSettings::read(*m_ini).printer, name);
    // Shown again on reopening, and kept by a save without a change.
    ReceiptSettingsDialog again(*m_ini);
    QCOMPARE(child<QComboBox>(&again, "ComboBox2")->currentText(), name);
    // Index RawMode is shown as "POS打印机".
    QCOMPARE(child<QComboBox>(&again, "ComboBox1")->currentText(), QStringLiteral("POS打印机"));
    again.save();
    QCOMPARE(ReceiptSettings::read(*m_ini).printer, name);
}

void TestReceiptSettingsDialog::leavingWritesNothing_data()
{
    QTest::addColumn<int>("leaveKey");
    QTest::newRow("F4") << int(Qt::Key_F4);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void TestReceiptSettingsDialog::leavingWritesNothing()
{
    QFETCH(int, leaveKey);
    // A print mode other than the two shows none; leaving keeps it.
    m_ini->setValue(QStringLiteral("dyfs/dyfs"), QStringLiteral("7"));
    m_ini->sync();
    // Taken after sync, so the comparison below proves leaving changed the file byte for byte not
    // at all.
    const QString before = iniText();
    ReceiptSettingsDialog dlg(*m_ini);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox1")->currentIndex(), -1);
    key(Qt::Key_Return);
    child<QLineEdit>(&dlg, "Edit1")->setText(QStringLiteral("changed"));
    key(leaveKey);
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(m_boxes->shown().isEmpty());
    QCOMPARE(iniText(), before);

    // Saved without choosing a mode: -1, which prints raw.
    ReceiptSettingsDialog again(*m_ini);
    // The combo index is still -1, so save writes -1, which read() treats as raw printing.
    again.save();
    QVERIFY(iniText().contains(QStringLiteral("dyfs=-1")));
    QVERIFY(ReceiptSettings::read(*m_ini).isRaw());
}

QTEST_MAIN(TestReceiptSettingsDialog)
#include "tst_receiptsettingsdialog.moc"
