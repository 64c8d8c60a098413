/*
 * Qt Test cases for database backup and restore: backup file naming and writing, Backups::backUp
 * and Backups::restore, the stored BackupSettings and the AutomaticBackup schedule. init builds a
 * fresh TestDb for every test except fileNames and adds one supplier, one warehouse, one staff
 * row, goods G1 and a bak folder; cleanup drops it again. Many tests take allRows or schemaOf
 * before a refused operation and compare them afterwards to show that nothing changed. A restore
 * takes the context and a time, and that time names the safety copy left in the data folder.
 */
#include "engine/accounts/partnerbalances.h"
#include "engine/db/backup.h"
#include "engine/db/database.h"
#include "engine/db/schema.h"
#include "engine/db/schema30.h"
#include "engine/db/transaction.h"
#include "engine/db/upgrade.h"
#include "engine/documents/itemstaging.h"
#include "engine/documents/numbering.h"
#include "engine/documents/openlines.h"
#include "engine/purchase/receiptsave.h"
#include "engine/shell/backups.h"
#include "dbchecks.h"
#include "testdb.h"
#include "tst_stockfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

namespace {

// The fixed moment behind most names: it yields 24_03_03_14_05.Dat.
const QDateTime At1405(QDate(2024, 3, 3), QTime(14, 5));

QStringList filesIn(const QString &folder)
{
    // Hidden files are listed as well, and the list is sorted by name, so a stray dot-named file
    // beside a backup shows up in the comparisons.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // On failure QVERIFY records it and returns from this helper.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString logText(Database &db)
{
    // Gives the nr value of the rz row that sorts first by descending sj.
    return db.scalar(QStringLiteral("SELECT nr FROM rz ORDER BY sj DESC")).toString();
}

} // namespace

// Backups and restores on the configured backend: the file names, the
// manual and the automatic backup, and restores of sound, old and bad files.
class TestBackup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fileNames_data();
    void fileNames();
    void backupInOneMinuteLeavesOneOwnerOnlyFile();
    void manualBackupStoresItsSettings();
    void manualBackupIntoMissingFolderFails();
    void automaticBackup_data();
    void automaticBackup();
    void automaticBackupCreatesFoldersAndWaitsForOpenTransaction();
    void automaticBackupFailureIsLogged();
    void restoreRoundTrip();
    void restoreUpgradesAnOldBackup();
    void restoreWhoseUpgradeFailsChangesNothing();
    void badFilesAreRefused_data();
    void badFilesAreRefused();
    void restoreRefusedWhileOthersAreConnected();

private:
    Database &db() { return m_t->db(); }
    // Paths are built inside the TestDb's own folder.
    QString folder(const QString &name) const { return QDir(m_t->folder()).filePath(name); }
    // A receipt of 5 × G1 at 10 from the supplier, 20 paid.
    QString saveReceipt();
    // A backup of a database as release 30 left it, after `change`.
    QString version30Backup(const QString &name, const QString &change);
    // Stores an hourly automatic backup into `folder` and arms a schedule from it.
    AutomaticBackup hourlyInto(const QString &folder);

    // Owns the test database; it stays null during fileNames, so that test must not call db().
    std::unique_ptr<TestDb> m_t;
    // Ids of the rows init inserts, which saveReceipt and the balance checks refer to.
    qint64 m_supplier = 0;
    int m_warehouse = 0;
    qint64 m_staff = 0;
};

void TestBackup::init()
{
    // The names need no database.
    if (qstrcmp(QTest::currentTestFunction(), "fileNames") == 0)
        return;
    m_t = std::make_unique<TestDb>();
    m_supplier = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm) VALUES (?, ?)"),
                             {QStringLiteral("东方批发"), QStringLiteral("DFPF")});
    m_warehouse = addWarehouse(db(), QStringLiteral("一号仓"));
    m_staff = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc) VALUES (?)"), {QStringLiteral("张三")});
    addGoods(db(), QStringLiteral("G1"));
    // Every test that uses a database can write into bak without creating it.
    QVERIFY(QDir().mkpath(folder(QStringLiteral("bak"))));
}

// Releasing the TestDb between tests gives each test a fresh database.
void TestBackup::cleanup() { m_t.reset(); }

QString TestBackup::saveReceipt()
{
    const Session &session = m_t->context().session();
    const QDate today = QDate::currentDate();
    // The number comes from the CJ series; one test checks for that prefix after a failed restore.
    const QString number = DocumentNumbering::next(db(), NumberKind::CJ, today, session.czyCode);
    // The lines are staged and committed under the receipt number first, because OpenLines::ids
    // then finds them by operator name and number.
    ItemStaging staging(db(), session.czyName, DocumentKind::PurchaseReceipt);
    staging.stage(StagedItem::priced(QStringLiteral("G1"), Money(10), Money(5)));
    staging.commitTo(number);
    PurchaseReceipt r;
    r.number = number;
    r.lineIds = OpenLines::ids(db(), DocumentKind::PurchaseReceipt, session.czyName, number);
    r.supplierName = QStringLiteral("东方批发");
    r.warehouseName = QStringLiteral("一号仓");
    r.warehouseId = m_warehouse;
    r.handlerName = QStringLiteral("张三");
    r.handlerId = m_staff;
    r.date = today;
    // 50 payable against 20 paid leaves 30 owed, which the round trip sees as a supplier balance
    // of -30.
    r.payable = Money(50);
    r.paid = Money(20);
    SaveQuestions questions;
    // A short payment is answered as debt and the confirmation as yes, so the save runs without
    // prompting.
    questions.shortPayment = [](Money) { return ShortPayment::Debt; };
    questions.confirm = [] { return true; };
    return ReceiptSave::save(db(), session, r, questions).number;
}

QString TestBackup::version30Backup(const QString &name, const QString &change)
{
    // The old-version database is local and goes away on return, while the backup file written
    // from it stays in bak.
    TestDb old(TestDb::Empty);
    schema::createVersion30(old.db());
    old.db().exec(change);
    return Backup::write(old.db(), folder(QStringLiteral("bak")), name);
}

AutomaticBackup TestBackup::hourlyInto(const QString &folder)
{
    // The settings are saved and loaded back before arming, so the schedule runs on the stored
    // values.
    BackupSettings s;
    s.automatic = true;
    s.hours = 1;
    s.folder = folder;
    s.save(db());
    AutomaticBackup schedule;
    schedule.arm(BackupSettings::load(db()));
    return schedule;
}

void TestBackup::fileNames_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("name");
    QTest::newRow("afternoon") << At1405 << QStringLiteral("24_03_03_14_05.Dat");
    // Seconds are dropped and the year has two digits: 16:30:59 gives 16_30.
    QTest::newRow("half past four") << QDateTime(QDate(2024, 5, 1), QTime(16, 30, 59)) << QStringLiteral("24_05_01_16_30.Dat");
    QTest::newRow("just after midnight") << QDateTime(QDate(2031, 12, 31), QTime(0, 7)) << QStringLiteral("31_12_31_00_07.Dat");
}

void TestBackup::fileNames()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, name);
    QCOMPARE(Backup::fileName(when), name);
    QCOMPARE(Backup::safetyCopyName(when), QStringLiteral("before-restore-") + name);
}

void TestBackup::backupInOneMinuteLeavesOneOwnerOnlyFile()
{
    const QString bak = folder(QStringLiteral("bak"));
    // Both writes fall in the same minute and so share a name; the second write replaces the first
    // and returns the same path.
    const QString first = Backup::write(db(), bak, Backup::fileName(At1405));
    db().exec(QStringLiteral("UPDATE gsxx SET gsmc = ?"), {QStringLiteral("某某商店")});
    const QString second = Backup::write(db(), bak, Backup::fileName(At1405.addSecs(40)));
    QCOMPARE(second, first);
    // One file, nothing half-written beside it.
    QCOMPARE(filesIn(bak), QStringList{QStringLiteral("24_03_03_14_05.Dat")});
    // Only the owner permission bits may be set.
    QCOMPARE(QFileInfo(first).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    // It is the later copy.
    db().exec(QStringLiteral("UPDATE gsxx SET gsmc = ?"), {QStringLiteral("别的")});
    // The restore runs a minute later, so its safety copy gets a name other than the backup's.
    Backups::restore(m_t->context(), first, At1405.addSecs(60));
    QCOMPARE(db().scalar(QStringLiteral("SELECT gsmc FROM gsxx")).toString(), QStringLiteral("某某商店"));
}

void TestBackup::manualBackupStoresItsSettings()
{
    BackupSettings s;
    s.automatic = true;
    // A large interval and a folder padded with spaces: the stored lj and the returned path must
    // use the trimmed folder.
    s.hours = 10000;
    s.folder = QStringLiteral("  ") + folder(QStringLiteral("bak")) + QStringLiteral("  ");
    const QString file = Backups::backUp(db(), s, At1405);
    QCOMPARE(file, QDir(folder(QStringLiteral("bak"))).filePath(QStringLiteral("24_03_03_14_05.Dat")));
    const BackupSettings stored = BackupSettings::load(db());
    QCOMPARE(stored.automatic, true);
    QCOMPARE(stored.hours, 10000);
    QCOMPARE(db().scalar(QStringLiteral("SELECT lj FROM bf")).toString(), folder(QStringLiteral("bak")));

    // A database without the settings row gets it.
    db().exec(QStringLiteral("DELETE FROM bf"));
    s.automatic = false;
    Backups::backUp(db(), s, At1405);
    QCOMPARE(count(db(), QStringLiteral("bf")), 1);
    QCOMPARE(BackupSettings::load(db()).automatic, false);
}

void TestBackup::manualBackupIntoMissingFolderFails()
{
    // The bf row gets known values first, so the failed backup into a folder two levels deep can
    // be shown to leave it whole and to create no folder.
    db().exec(QStringLiteral("UPDATE bf SET zdbf = ?, sj = 3, lj = 'old'"), {true});
    const QStringList before = tableRows(db(), {QStringLiteral("bf")});
    BackupSettings s;
    s.automatic = false;
    s.hours = 5;
    s.folder = folder(QStringLiteral("missing/deeper"));
    QCOMPARE(engineFailure([&] { Backups::backUp(db(), s, At1405); }), QStringLiteral("备份失败！"));
    QVERIFY(!QFileInfo::exists(folder(QStringLiteral("missing"))));
    QCOMPARE(tableRows(db(), {QStringLiteral("bf")}), before);
}

void TestBackup::automaticBackup_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("hours");
    // The tick numbers, counted from 1, on which a backup file is expected.
    QTest::addColumn<QList<int>>("backupTicks"); // of ticks 1 to 6
    QTest::newRow("every two hours") << true << 2 << QList<int>{2, 4, 6};
    QTest::newRow("every hour") << true << 1 << QList<int>{1, 2, 3, 4, 5, 6};
    // An interval of 0 leaves the schedule unarmed, just as switching it off does.
    QTest::newRow("interval 0 never") << true << 0 << QList<int>{};
    QTest::newRow("switched off") << false << 2 << QList<int>{};
}

void TestBackup::automaticBackup()
{
    QFETCH(bool, automatic);
    QFETCH(int, hours);
    QFETCH(QList<int>, backupTicks);
    BackupSettings s;
    s.automatic = automatic;
    s.hours = hours;
    s.folder = folder(QStringLiteral("bak"));
    s.save(db());
    AutomaticBackup schedule;
    schedule.arm(BackupSettings::load(db()));
    // The schedule is armed exactly when at least one backup is expected.
    QCOMPARE(schedule.isArmed(), !backupTicks.isEmpty());
    for (int tick = 1; tick <= 6; ++tick) {
        // Each tick lies one hour later than At1405, and the expected file is named after that
        // moment.
        const QDateTime now = At1405.addSecs(3600 * tick);
        const AutomaticBackup::Tick t = schedule.hourPassed(db(), QStringLiteral("admin"), now);
        const bool expected = backupTicks.contains(tick);
        QCOMPARE(t.outcome, expected ? AutomaticBackup::Tick::BackedUp : AutomaticBackup::Tick::Idle);
        QCOMPARE(QFileInfo::exists(QDir(s.folder).filePath(Backup::fileName(now))), expected);
    }
    // No files beyond the expected backups were written.
    QCOMPARE(filesIn(s.folder).size(), backupTicks.size());
}

void TestBackup::automaticBackupCreatesFoldersAndWaitsForOpenTransaction()
{
    // None of the three nested folders exists yet.
    const QString copies = folder(QStringLiteral("auto/daily/copies"));
    AutomaticBackup schedule = hourlyInto(copies);
    {
        // A copy now would hold the uncommitted change.
        Transaction tx(db());
        db().exec(QStringLiteral("UPDATE gsxx SET gsmc = ?"), {QStringLiteral("未提交")});
        QCOMPARE(schedule.hourPassed(db(), QStringLiteral("admin"), At1405).outcome, AutomaticBackup::Tick::Postponed);
    }
    // The postponed tick created not even the folders.
    QVERIFY(!QFileInfo::exists(copies));
    const AutomaticBackup::Tick t = schedule.hourPassed(db(), QStringLiteral("admin"), At1405.addSecs(3600));
    QCOMPARE(t.outcome, AutomaticBackup::Tick::BackedUp);
    // The tick after the transaction object has gone out of scope backs up; the file is named
    // after 15:05.
    QCOMPARE(filesIn(copies), QStringList{QStringLiteral("24_03_03_15_05.Dat")});
}

void TestBackup::automaticBackupFailureIsLogged()
{
    // A folder path that runs through a file cannot be created by anyone.
    writeFile(folder(QStringLiteral("plain")), "not a folder");
    AutomaticBackup schedule = hourlyInto(folder(QStringLiteral("plain/bak")));
    const AutomaticBackup::Tick t = schedule.hourPassed(db(), QStringLiteral("admin"), At1405);
    QCOMPARE(t.outcome, AutomaticBackup::Tick::Failed);
    QCOMPARE(t.message, QStringLiteral("自动备份失败！"));
    // The newest rz text carries the failure prefix and ends with the file it tried to write. Its
    // czy is the user passed to hourPassed.
    const QString logged = logText(db());
    QVERIFY2(logged.startsWith(QStringLiteral("自动备份失败：")), qPrintable(logged));
    QVERIFY2(logged.endsWith(QStringLiteral("24_03_03_14_05.Dat")), qPrintable(logged));
    QCOMPARE(db().scalar(QStringLiteral("SELECT czy FROM rz")).toString(), QStringLiteral("admin"));
    // The schedule goes on: the next interval tries again.
    QCOMPARE(schedule.hourPassed(db(), QStringLiteral("admin"), At1405.addSecs(3600)).outcome,
             AutomaticBackup::Tick::Failed);
}

void TestBackup::restoreRoundTrip()
{
    // The backup is taken before the receipt, so restoring it must remove the receipt and its
    // effects.
    const QString backup = Backup::write(db(), folder(QStringLiteral("bak")), Backup::fileName(At1405));
    const QString receipt = saveReceipt();
    QCOMPARE(count(db(), QStringLiteral("jhd")), 1);
    QCOMPARE(count(db(), QStringLiteral("kc")), 1);
    // -30 is 20 paid minus 50 payable.
    QCOMPARE(PartnerBalances::stored(db(), PartnerKind::Supplier, m_supplier), Money(-30));

    // Restoring at 600 seconds past 14:05 names the safety copy after 14:15.
    const QString safety = Backups::restore(m_t->context(), backup, At1405.addSecs(600));
    QCOMPARE(safety, QDir(m_t->context().folder().dataDir()).filePath(QStringLiteral("before-restore-24_03_03_14_15.Dat")));
    QCOMPARE(count(db(), QStringLiteral("jhd")), 0);
    QCOMPARE(count(db(), QStringLiteral("jhsp")), 0);
    QCOMPARE(count(db(), QStringLiteral("kc")), 0);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Money());
    QCOMPARE(PartnerBalances::stored(db(), PartnerKind::Supplier, m_supplier), Money());
    // After the restore the stored balance must equal the one computed from the restored
    // documents.
    QCOMPARE(PartnerBalances::stored(db(), PartnerKind::Supplier, m_supplier),
             PartnerBalances::computed(db(), PartnerKind::Supplier, m_supplier));

    // The safety copy holds the receipt and restores in its turn.
    Backups::restore(m_t->context(), safety, At1405.addSecs(1200));
    QCOMPARE(db().scalar(QStringLiteral("SELECT id FROM jhd")).toString(), receipt);
    QCOMPARE(count(db(), QStringLiteral("kc")), 1);
    QCOMPARE(goodsTotal(db(), QStringLiteral("G1")), Money(5));
    QCOMPARE(PartnerBalances::stored(db(), PartnerKind::Supplier, m_supplier), Money(-30));
    // Recomputing leaves the restored balance as it was, so the stored and computed values agree.
    PartnerBalances::recomputeAll(db());
    QCOMPARE(PartnerBalances::stored(db(), PartnerKind::Supplier, m_supplier), Money(-30));

    // New rows get new ids after the restore.
    const qint64 largest = db().scalar(QStringLiteral("SELECT max(id) FROM ghsxx")).toLongLong();
    const qint64 added = db().insert(QStringLiteral("INSERT INTO ghsxx (ghsmc) VALUES (?)"), {QStringLiteral("新供货商")});
    QVERIFY(added > largest);
    QVERIFY(db().scalar(QStringLiteral("SELECT count(*) FROM ghsxx")).toInt() >= 3);
}

void TestBackup::restoreUpgradesAnOldBackup()
{
    // The old backup holds a supplier with id 5 and an lwje of -30 that the upgrade must keep.
    const QString backup = version30Backup(QStringLiteral("old.Dat"),
                                           QStringLiteral("INSERT INTO ghsxx (id, ghsmc, lwje) VALUES (5, '旧供货商', -30)"));
    // A fresh database at the current version serves as the reference schema for the upgraded one.
    TestDb fresh;
    Backups::restore(m_t->context(), backup, At1405);
    QCOMPARE(Upgrade::currentVersion(db()), schema::CurrentVersion);
    QCOMPARE(schemaOf(db()), schemaOf(fresh.db()));
    QCOMPARE(db().scalar(QStringLiteral("SELECT ghsmc FROM ghsxx WHERE id = 5")).toString(), QStringLiteral("旧供货商"));
    QCOMPARE(count(db(), QStringLiteral("gnb")), 11);
}

void TestBackup::restoreWhoseUpgradeFailsChangesNothing()
{
    // A table that a later step creates already exists: the upgrade stops there.
    const QString backup = version30Backup(QStringLiteral("broken.Dat"), QStringLiteral("CREATE TABLE ckjth (id INTEGER)"));
    // The receipt is saved after the backup, so a partial restore would show in the row
    // comparison.
    saveReceipt();
    const QStringList rows = allRows(db());
    const QStringList schema = schemaOf(db());
    // Both the schema and all rows must match the state before the restore.
    QCOMPARE(engineFailure([&] { Backups::restore(m_t->context(), backup, At1405); }), QStringLiteral("恢复失败！"));
    QCOMPARE(schemaOf(db()), schema);
    QCOMPARE(allRows(db()), rows);
    // The connection still works.
    QCOMPARE(saveReceipt().left(2), QStringLiteral("CJ"));
}

void TestBackup::badFilesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text file") << QStringLiteral("text");
    QTest::newRow("truncated backup") << QStringLiteral("truncated");
    QTest::newRow("file of the other backend") << QStringLiteral("other");
    QTest::newRow("database without ver") << QStringLiteral("nover");
    // For this kind no file is written, so the chosen path does not exist.
    QTest::newRow("missing file") << QStringLiteral("missing");
}

void TestBackup::badFilesAreRefused()
{
    QFETCH(QString, kind);
    const QString file = folder(QStringLiteral("bak/chosen.Dat"));
    if (kind == QLatin1String("text")) {
        writeFile(file, "这不是备份文件\n");
    } else if (kind == QLatin1String("truncated")) {
        // A real backup cut to half its size.
        const QString whole = Backup::write(db(), folder(QStringLiteral("bak")), QStringLiteral("whole.Dat"));
        QFile in(whole);
        QVERIFY(in.open(QIODevice::ReadOnly));
        writeFile(file, in.read(in.size() / 2));
    } else if (kind == QLatin1String("other")) {
        // On PostgreSQL a SQLite database of this program is offered, and otherwise the head of a
        // PostgreSQL archive, so each case offers the format of the backend not in use.
        if (m_t->isPostgres()) {
            // An SQLite database of this program.
            ConnectionSettings lite;
            lite.sqlitePath = folder(QStringLiteral("lite.db"));
            Database other(lite, QStringLiteral("lite"));
            other.open();
            schema::create(other);
            other.close();
            QVERIFY(QFile::copy(lite.sqlitePath, file));
        } else {
            // The head of a pg_dump custom archive.
            writeFile(file, QByteArray("PGDMP\x01\x0e\x00\x04\x08\x01\x01", 12) + QByteArray(400, '\x07'));
        }
    } else if (kind == QLatin1String("nover")) {
        // The backup is written while ver is missing. Afterwards ver is rebuilt with one row per
        // version up to the current one, so only the file lacks it.
        db().exec(QStringLiteral("DROP TABLE ver"));
        Backup::write(db(), folder(QStringLiteral("bak")), QStringLiteral("chosen.Dat"));
        db().exec(db().ddl(QStringLiteral("CREATE TABLE ver (ver INTEGER NOT NULL DEFAULT 0)")));
        for (int v = 1; v <= schema::CurrentVersion; ++v)
            db().exec(QStringLiteral("INSERT INTO ver (ver) VALUES (?)"), {v});
    }
    // The receipt gives the database rows that a wrong restore would disturb.
    saveReceipt();
    const QStringList rows = allRows(db());
    QCOMPARE(engineFailure([&] { Backups::restore(m_t->context(), file, At1405); }),
             QStringLiteral("恢复文件不是有效的备份文件！"));
    QCOMPARE(allRows(db()), rows);
    // Refused before the safety copy.
    QVERIFY(!QFileInfo::exists(QDir(m_t->context().folder().dataDir()).filePath(Backup::safetyCopyName(At1405))));
}

void TestBackup::restoreRefusedWhileOthersAreConnected()
{
    if (!m_t->isPostgres())
        QSKIP("one program holds an SQLite database");
    const QString backup = Backup::write(db(), folder(QStringLiteral("bak")), Backup::fileName(At1405));
    saveReceipt();
    const QStringList rows = allRows(db());
    {
        // A second connection with the same settings stands for another workstation on the server.
        Database other(db().settings(), QStringLiteral("other workstation"));
        other.open();
        QCOMPARE(engineFailure([&] { Backups::restore(m_t->context(), backup, At1405); }),
                 QStringLiteral("其他工作站正在使用数据库，不能恢复！"));
        QCOMPARE(allRows(db()), rows);
    }
    // Once the other workstation has gone the restore works.
    Backups::restore(m_t->context(), backup, At1405);
    // The receipt was saved after the backup, so the restored database holds none.
    QCOMPARE(count(db(), QStringLiteral("jhd")), 0);
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
