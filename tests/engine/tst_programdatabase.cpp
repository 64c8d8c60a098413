/*
 * Tests openProgramDatabase and ProgramFolder through the files they leave on disk. A file that is
 * another program's database, or a damaged one, must be refused with its bytes and mode unchanged
 * and no side file created next to it. A database and sysint.ini that the program creates must be
 * mode 0600, with the write-ahead log files matching the database, while modes the owner set on
 * existing files stay. The helpers read the files directly rather than through the program.
 */
#include "engine/db/database.h"
#include "engine/db/programdatabase.h"
#include "engine/db/programfolder.h"
#include "engine/shell/context.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace lcjxc;

namespace {

QByteArray checksum(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // An unreadable file gives an empty checksum.
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

QByteArray header(const QString &path)
{
    QFile f(path);
    // 100 bytes is the size of a SQLite file header, which holds the format versions checked at
    // offset 18.
    return f.open(QIODevice::ReadOnly) ? f.read(100) : QByteArray();
}

// The permission bits of a file, or -1 when there is none.
int mode(const QString &path)
{
    struct stat info;
    // A missing file gives −1.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // Masking with 0777 keeps the permission bits and drops the file type and the special bits.
    return int(info.st_mode & 0777);
}

// A SQLite database of some other program: its own tables and rows, in the
// default rollback journal.
void writeForeignDatabase(const QString &path)
{
    {
        // A connection name of its own keeps it apart from the default connection.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QSqlQuery q(other);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE kunden (nr INTEGER PRIMARY KEY, name TEXT)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO kunden (name) VALUES ('Meier'), ('Schulz')")));
        // The inner scope destroys the QSqlDatabase handles before removeDatabase, which Qt
        // expects to happen first.
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

} // namespace

// The start-up's opening of the program database, and the files the program
// keeps private.
class TestProgramDatabase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refusedFileKeepsEveryByte_data();
    void refusedFileKeepsEveryByte();
    void newFilesArePrivate();
};

void TestProgramDatabase::refusedFileKeepsEveryByte_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("another program's database") << "foreign" << ForeignDatabase;
    // Messages are compared by prefix, since the raised message may go on after it.
    QTest::newRow("damaged file") << "damaged" << "数据库文件已损坏或不是本系统的数据库";
}

void TestProgramDatabase::refusedFileKeepsEveryByte()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lcdata.db"));
    if (kind == QLatin1String("foreign")) {
        writeForeignDatabase(path);
        // Write and read versions 1: a rollback journal, which write-ahead
        // logging would turn into 2 and 2.
        QCOMPARE(header(path).mid(18, 2), QByteArray("\x01\x01", 2));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The 16-byte SQLite magic followed by filler, 8192 bytes in all: the file looks like
        // SQLite but holds no valid database.
        f.write(QByteArray("SQLite format 3") + QByteArray(1, '\0') + QByteArray(8176, 'x'));
    }
    const QByteArray before = checksum(path);
    const int modeBefore = mode(path);

    ConnectionSettings s;
    s.sqlitePath = path;
    Database db(s, QStringLiteral("refused"));
    try {
        openProgramDatabase(db);
        QFAIL("the file was opened");
    } catch (const EngineError &e) {
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
    }
    // A refused file leaves the Database closed.
    QVERIFY(!db.isOpen());
    QCOMPARE(checksum(path), before);
    QCOMPARE(mode(path), modeBefore);
    // Opening must not have created a journal or write-ahead files next to the refused file.
    for (const char *side : {"-wal", "-shm", "-journal"})
        QVERIFY2(!QFile::exists(path + QLatin1String(side)), side);
}

void TestProgramDatabase::newFilesArePrivate()
{
    QTemporaryDir dir;
    const ProgramFolder folder(dir.path());
    folder.prepare();
    const QString path = folder.databasePath();
    // Each call opens the database, writes a log row and stores a password in the ini, so the
    // database and the ini are both written each time.
    auto writeBoth = [&folder, &path](const QString &connection, const QString &password) {
        Database db(ConnectionSettings::fromIni(folder.iniPath(), folder.databasePath()), connection);
        openProgramDatabase(db);
        db.exec(QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES ('2024-05-01 10:00:00', 'admin', '登录系统')"));
        // sysint.ini may hold the database password.
        Context context(db, folder);
        context.ini().setValue(QStringLiteral("database/password"), password);
        context.ini().sync();
        QCOMPARE(context.ini().status(), QSettings::NoError);
        // The write-ahead log and shared-memory files must carry the database's own mode.
        for (const char *file : {"-wal", "-shm"})
            QCOMPARE(mode(path + QLatin1String(file)), mode(path));
    };

    writeBoth(QStringLiteral("new"), QStringLiteral("geheim"));
    // This system's database is switched to write-ahead logging.
    QCOMPARE(header(path).mid(18, 2), QByteArray("\x02\x02", 2));
    // A newly created database and ini are readable and writable only by the owner.
    QCOMPARE(mode(path), 0600);
    QCOMPARE(mode(folder.iniPath()), 0600);

    // A mode the owner chose for an existing file stays.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(QFile::setPermissions(folder.iniPath(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    writeBoth(QStringLiteral("again"), QStringLiteral("anders"));
    // The owner's 0640 and 0644 survive reopening and rewriting.
    QCOMPARE(mode(path), 0640);
    QCOMPARE(mode(folder.iniPath()), 0644);
    QSettings ini(folder.iniPath(), QSettings::IniFormat);
    // The ini was still rewritten under the mode the owner chose.
    QCOMPARE(ini.value(QStringLiteral("database/password")).toString(), QStringLiteral("anders"));
}

QTEST_GUILESS_MAIN(TestProgramDatabase)
#include "tst_programdatabase.moc"
