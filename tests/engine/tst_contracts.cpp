/*
 * Exercises Contracts, which keeps supplier contract rows in htgl together with copies of their
 * files under the program folder's ghsht tree, and PartnerContracts::removePartner. Each test gets
 * a fresh TestDb from init. It also gets a separate QTemporaryDir for the source files that
 * source() writes, and one ygxx row whose id is the handler of every entry. Tests add, modify and
 * remove contracts through a Contracts value built by suppliers(). They then compare table rows
 * with queryRows/tableRows and stored files with contentOf, and check that refused or failed calls
 * leave the table and the folders as they were.
 */
#include "engine/accounts/contactlog.h"
#include "engine/accounts/partnercontracts.h"
#include "engine/accounts/partners.h"
#include "engine/accounts/payments.h"
#include "engine/db/database.h"
#include "engine/masterdata/contracts.h"
#include "dbchecks.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lcjxc;
using namespace lcjxc::test;

// Contract rows and their stored copies, and the partner delete of the
// contract manager.
class TestContracts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void addStoresOwnCopy();
    void sameFileNameKeepsTwoCopies();
    void modifyToItselfOrAnotherFile();
    void failedCopyKeepsNothing_data();
    void failedCopyKeepsNothing();
    void pathsOutsideTheFoldersAreNotDeleted_data();
    void pathsOutsideTheFoldersAreNotDeleted();
    void listsAndSearch();
    void partnerDeleteWithContracts_data();
    void partnerDeleteWithContracts();

private:
    Database &db() { return m_t->db(); }
    QString home() const { return m_t->folder(); }
    // Builds a new Contracts over the test database, the context's folder and the supplier book on
    // every call; tests that use one manager throughout keep the returned value.
    Contracts suppliers() { return Contracts(db(), m_t->context().folder(), ContractBook::suppliers()); }
    // Writes content to relative under the source directory and returns its absolute path, so
    // every original lives apart from the copies Contracts stores under home().
    QString source(const QString &relative, const QByteArray &content);
    // Every entry is dated 2024-05-01 and names m_handler, so tests vary only the contract name
    // and the file location.
    ContractEntry entry(const QString &name, const QString &location) const
    {
        return {QDate(2024, 5, 1), name, location, m_handler};
    }
    // Adds a supplier card carrying only a name and returns the id that Partners::add gives back.
    qint64 supplier(const QString &name);
    std::unique_ptr<TestDb> m_t;
    std::unique_ptr<QTemporaryDir> m_src;
    // Set in init to the id of a fresh ygxx row, so each entry refers to an existing handler.
    qint64 m_handler = 0;
};

void TestContracts::init()
{
    // The database comes first because db(), and so the handler insert below, dereferences m_t.
    m_t = std::make_unique<TestDb>();
    m_src = std::make_unique<QTemporaryDir>();
    // listsAndSearch relies on this row staying present, since it shows that a contract whose
    // handler row is deleted is left out of the lists.
    m_handler = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, jm) VALUES ('张三', 'ZS')"));
}

void TestContracts::cleanup()
{
    // Both are released after each test, so the next init starts with an empty source directory
    // and a new database.
    m_src.reset();
    m_t.reset();
}

QString TestContracts::source(const QString &relative, const QByteArray &content)
{
    const QString path = m_src->filePath(relative);
    // Relative names such as "a/plan.doc" need their parent folder created before the file can be
    // opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // QFile closes, and so flushes, when f leaves scope, which is before the caller reads or
    // copies the returned path.
    f.write(content);
    return path;
}

qint64 TestContracts::supplier(const QString &name)
{
    return Partners(db(), PartnerKind::Supplier)
        .add(PartnerCard{name, {}, {}, {}, {}, false, std::nullopt}, m_t->context().session(), QDate(2024, 5, 1));
}

static QByteArray contentOf(const QString &path)
{
    QFile f(path);
    // An unreadable or absent file yields the marker "(missing)" rather than empty bytes, so a
    // failing QCOMPARE shows plainly that the file is gone.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void TestContracts::addStoresOwnCopy()
{
    // Adds suppliers until the highest ghsxx id reaches 7 so that supplier 7 exists; each name
    // carries the current row count, so no two names repeat.
    while (db().scalar(QStringLiteral("SELECT COALESCE(max(id), 0) FROM ghsxx")).toLongLong() < 7)
        supplier(QStringLiteral("供货商%1").arg(db().scalar(QStringLiteral("SELECT count(*) FROM ghsxx")).toInt()));
    const ContractRow row = suppliers().add(7, entry(QStringLiteral("年度采购合同"), source("a/plan.doc", "plan A")));
    // The stored copy keeps the source's file name under ghsht/<supplier>/<contract id>; with
    // contract id 1 this would be home/ghsht/7/1/plan.doc.
    const QString expected = home() + QStringLiteral("/ghsht/7/%1/plan.doc").arg(row.id);
    QCOMPARE(row.path, expected);
    // The lj column holds the stored copy's path, not the source path, and the date is written as
    // yyyy-MM-dd.
    QCOMPARE(queryRows(db(), "SELECT rq, htmc, lj, jbr, ghs, htjm FROM htgl"),
             QStringList{QStringLiteral("2024-05-01|年度采购合同|%1|%2|7|NDCGHT").arg(expected).arg(m_handler)});
    QCOMPARE(contentOf(expected), QByteArray("plan A"));
    // The source is copied, not moved, so the original keeps its bytes.
    QCOMPARE(contentOf(m_src->filePath("a/plan.doc")), QByteArray("plan A"));
}

void TestContracts::sameFileNameKeepsTwoCopies()
{
    const qint64 s = supplier(QStringLiteral("东方"));
    Contracts c = suppliers();
    // Two sources share the name plan.doc; because each contract gets its own folder by id,
    // neither copy overwrites the other.
    const ContractRow first = c.add(s, entry(QStringLiteral("一"), source("a/plan.doc", "A")));
    const ContractRow second = c.add(s, entry(QStringLiteral("二"), source("b/plan.doc", "B")));
    QVERIFY(first.path != second.path);
    QCOMPARE(contentOf(first.path), QByteArray("A"));
    QCOMPARE(contentOf(second.path), QByteArray("B"));

    // Removing a contract deletes its file and its contract folder, but not the other contract's
    // copy or the supplier folder.
    QVERIFY(c.remove(first.id));
    QVERIFY(!QFile::exists(first.path));
    QVERIFY(!QFileInfo::exists(c.contractFolder(s, first.id)));
    QCOMPARE(contentOf(second.path), QByteArray("B"));
    QVERIFY(QFileInfo(c.partnerFolder(s)).isDir());
    // A second remove of the same id finds no row and returns false.
    QVERIFY(!c.remove(first.id));

    QVERIFY(c.remove(second.id));
    QVERIFY(QFileInfo(c.partnerFolder(s)).isDir()); // the supplier's folder stays
    QCOMPARE(c.countOf(s), 0);
}

void TestContracts::modifyToItselfOrAnotherFile()
{
    const qint64 s = supplier(QStringLiteral("东方"));
    Contracts c = suppliers();
    const ContractRow row = c.add(s, entry(QStringLiteral("一"), source("a/plan.doc", "plan")));
    // Bytes of the stored copy before the modify, used to prove that reusing the stored path does
    // not rewrite the file.
    const QByteArray stored = contentOf(row.path);

    // Its own stored copy as the location: the file stays byte for byte.
    ContractRow changed = c.modify(row.id, {QDate(2024, 6, 2), QStringLiteral("改名合同"), row.path, m_handler});
    QCOMPARE(changed.path, row.path);
    QCOMPARE(changed.date, QStringLiteral("2024-06-02"));
    QCOMPARE(contentOf(row.path), stored);
    // The code column follows the new name given to the modify.
    QCOMPARE(queryRows(db(), "SELECT htjm FROM htgl"), QStringList{"GMHT"});

    // Another file: stored under its own name, the earlier copy goes.
    changed = c.modify(row.id, entry(QStringLiteral("一"), source("c/offer.doc", "offer")));
    QCOMPARE(changed.path, home() + QStringLiteral("/ghsht/%1/%2/offer.doc").arg(s).arg(row.id));
    QCOMPARE(contentOf(changed.path), QByteArray("offer"));
    QVERIFY(!QFile::exists(row.path));
    // The listing includes hidden files, so it proves that nothing, hidden or not, is left beside
    // the new copy.
    QCOMPARE(QDir(c.contractFolder(s, row.id)).entryList(QDir::Files | QDir::Hidden), QStringList{"offer.doc"});

    // A new file of the same name replaces the copy.
    changed = c.modify(row.id, entry(QStringLiteral("一"), source("d/offer.doc", "offer 2")));
    QCOMPARE(contentOf(changed.path), QByteArray("offer 2"));
    // The same file name is kept in the contract folder; only its content changes.
    QCOMPARE(QDir(c.contractFolder(s, row.id)).entryList(QDir::Files | QDir::Hidden), QStringList{"offer.doc"});
}

void TestContracts::failedCopyKeepsNothing_data()
{
    QTest::addColumn<int>("what"); // 0 add, 1 modify
    QTest::newRow("add") << 0;
    QTest::newRow("modify") << 1;
}

void TestContracts::failedCopyKeepsNothing()
{
    QFETCH(int, what);
    const qint64 s = supplier(QStringLiteral("东方"));
    Contracts c = suppliers();
    // Only the modify case needs an existing contract; in the add case row stays empty, and the
    // final walk then expects no stored file at all.
    std::optional<ContractRow> row;
    if (what == 1)
        row = c.add(s, entry(QStringLiteral("一"), source("a/plan.doc", "plan")));
    const QStringList before = tableRows(db(), {"htgl"});
    // Two locations that cannot be copied: a file that does not exist, and a directory (the source
    // folder itself).
    const QStringList unreadable{m_src->filePath("missing.doc"), m_src->path()};
    for (const QString &location : unreadable) {
        const QString failure = engineFailure([&] {
            if (what == 0)
                c.add(s, entry(QStringLiteral("二"), location));
            else
                c.modify(row->id, entry(QStringLiteral("二"), location));
        });
        QCOMPARE(failure, QStringLiteral("保存失败！"));
        // Each refused copy must leave every htgl row exactly as it was.
        QCOMPARE(tableRows(db(), {"htgl"}), before);
    }
    // A failed write of the row leaves no copy either.
    forceFailure(db(), what == 0 ? "INSERT" : "UPDATE", "htgl");
    QCOMPARE(engineFailure([&] {
                 if (what == 0)
                     c.add(s, entry(QStringLiteral("二"), source("b/other.doc", "x")));
                 else
                     c.modify(row->id, entry(QStringLiteral("二"), source("b/other.doc", "x")));
             }),
             QStringLiteral("保存失败！"));
    QCOMPARE(tableRows(db(), {"htgl"}), before);
    const QString root = home() + "/ghsht";
    QStringList stored;
    // Collects every file under ghsht, hidden ones included, at any depth, so that a copy left
    // behind by any failed attempt would show up.
    std::function<void(const QString &)> walk = [&](const QString &dir) {
        for (const QFileInfo &fi : QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (fi.isDir())
                walk(fi.filePath());
            else
                stored << fi.filePath();
        }
    };
    walk(root);
    // With add, nothing may be stored. With modify, only the copy made by the first, successful
    // add may remain.
    QCOMPARE(stored, row ? QStringList{row->path} : QStringList{});
    if (row)
        QCOMPARE(contentOf(row->path), QByteArray("plan"));
}

void TestContracts::pathsOutsideTheFoldersAreNotDeleted_data()
{
    QTest::addColumn<QString>("relative"); // the stored path, from the program folder
    // Three ways a stored path can point at home/keep.doc: directly beside the folders, by
    // climbing out with "..", or through a link inside ghsht.
    QTest::newRow("beside the folders") << "keep.doc";
    QTest::newRow("through ..") << "ghsht/5/../../keep.doc";
    QTest::newRow("through a link") << "ghsht/5/link/keep.doc";
}

void TestContracts::pathsOutsideTheFoldersAreNotDeleted()
{
    QFETCH(QString, relative);
    const qint64 s = supplier(QStringLiteral("东方"));
    const QString keep = home() + "/keep.doc";
    QFile f(keep);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    QDir().mkpath(home() + "/ghsht/5");
    // QFile::link makes ghsht/5/link point at the program folder itself, so ghsht/5/link/keep.doc
    // reaches keep.doc.
    QVERIFY(QFile::link(home(), home() + "/ghsht/5/link"));
    // The row is written with plain SQL rather than through Contracts, so its lj can name a path
    // that Contracts would never store.
    const qint64 id = db().insert(QStringLiteral("INSERT INTO htgl (rq, htmc, lj, jbr, ghs, htjm) VALUES ('2024-05-01', '外面', ?, ?, ?, 'WM')"),
                                  {home() + u'/' + relative, m_handler, s});
    Contracts c = suppliers();
    // isStoredPath must reject all three forms, including the ones that start with the ghsht
    // prefix.
    QVERIFY(!c.isStoredPath(home() + u'/' + relative));
    // The row is still removed, but keep.doc must keep its bytes.
    QVERIFY(c.remove(id));
    QCOMPARE(c.countOf(s), 0);
    QCOMPARE(contentOf(keep), QByteArray("keep"));
}

void TestContracts::listsAndSearch()
{
    const qint64 s = supplier(QStringLiteral("东方"));
    const qint64 t = supplier(QStringLiteral("西方"));
    Contracts c = suppliers();
    c.add(s, entry(QStringLiteral("HT采购"), source("a/1.doc", "1")));
    c.add(t, entry(QStringLiteral("合同二"), source("a/2.doc", "2")));   // pinyin code HTE
    c.add(t, entry(QStringLiteral("协议"), source("a/3.doc", "3")));
    // This row goes into khhtgl, not htgl, so the supplier book's search must not return 'ht客户'
    // even though it matches the text.
    db().exec(QStringLiteral("INSERT INTO khhtgl (rq, htmc, lj, jbr, kh, htjm) VALUES ('2024-05-01', 'ht客户', '', ?, 11, 'HTKH')"),
              {m_handler});
    // A contract whose handler was deleted is not listed.
    const qint64 gone = db().insert(QStringLiteral("INSERT INTO ygxx (ygmc, jm) VALUES ('王五', 'WW')"));
    c.add(t, {QDate(2024, 5, 1), QStringLiteral("ht旧合同"), source("a/4.doc", "4"), gone});
    db().exec(QStringLiteral("DELETE FROM ygxx WHERE id = ?"), {gone});

    QStringList found;
    for (const ContractRow &r : c.search(QStringLiteral(" ht ")))
        found << r.name;
    // The query " ht " is matched with its blanks trimmed and regardless of case, against the name
    // (HT采购) or the code (合同二). Neither 协议 nor the contract of the deleted handler is listed.
    QCOMPARE(found, (QStringList{"HT采购", "合同二"}));
    // "%" finds nothing, so the search text is not used as a LIKE wildcard.
    QCOMPARE(c.search(QStringLiteral("%")).size(), 0);
    QCOMPARE(c.ofPartner(t).size(), 2);
    // countOf still counts the contract whose handler is gone (3), while ofPartner lists only 2.
    QCOMPARE(c.countOf(t), 3);
    QCOMPARE(c.ofPartner(t).first().handlerName, QStringLiteral("张三"));
}

void TestContracts::partnerDeleteWithContracts_data()
{
    // The insert below names the supplier through its bound parameter; each such row makes
    // removePartner refuse with the same message.
    QTest::addColumn<QString>("business"); // a row that names the supplier, or empty
    QTest::addColumn<QString>("refusal");
    QTest::newRow("contracts only") << "" << "";
    QTest::newRow("a return") << "INSERT INTO thd (id, ghs, ck, thrq, jbr) VALUES ('CT240501010001', ?, 1, '2024-05-01', 1)"
                              << "该供货商已经发生过业务，不能删除！";
    QTest::newRow("a payment") << "INSERT INTO ghsfk (id, ghs, fkrq, fkfs, fkje, jbr) VALUES ('GF240501010001', ?, '2024-05-01', '现金', 5, 1)"
                               << "该供货商已经发生过业务，不能删除！";
    QTest::newRow("a contact") << "INSERT INTO ghslx (ghs, rq, nr, jbr) VALUES (?, '2024-05-01', 'x', 1)"
                               << "该供货商已经发生过业务，不能删除！";
}

void TestContracts::partnerDeleteWithContracts()
{
    QFETCH(QString, business);
    QFETCH(QString, refusal);
    const qint64 s = supplier(QStringLiteral("东方"));
    const qint64 other = supplier(QStringLiteral("西方"));
    Contracts c = suppliers();
    // Both suppliers store a copy of the same source file, so the delete can be checked to remove
    // only one supplier's folder.
    const ContractRow mine = c.add(s, entry(QStringLiteral("一"), source("a/plan.doc", "A")));
    const ContractRow theirs = c.add(other, entry(QStringLiteral("二"), source("a/plan.doc", "A")));
    if (!business.isEmpty())
        db().exec(business, {s});
    // Snapshot of the supplier and contract rows, compared after each refused delete.
    const QStringList before = tableRows(db(), {"ghsxx", "htgl"});

    // The partner list still refuses a supplier with a contract.
    QCOMPARE(engineFailure([&] { Partners(db(), PartnerKind::Supplier).remove(s); }),
             QStringLiteral("该供货商已经发生过业务，不能删除！"));
    QCOMPARE(tableRows(db(), {"ghsxx", "htgl"}), before);

    const QString failure = engineFailure([&] {
        PartnerContracts::removePartner(db(), m_t->context().folder(), PartnerKind::Supplier, s);
    });
    // A refused removePartner keeps the supplier, its contract row and the stored file.
    if (!refusal.isEmpty()) {
        QCOMPARE(failure, refusal);
        QCOMPARE(tableRows(db(), {"ghsxx", "htgl"}), before);
        QVERIFY(QFile::exists(mine.path));
        return;
    }
    // When nothing is thrown, the success case expects engineFailure to report "(no error)".
    QCOMPARE(failure, QStringLiteral("(no error)"));
    QCOMPARE(queryRows(db(), "SELECT count(*) FROM ghsxx WHERE id = ?", {s}), QStringList{"0"});
    QCOMPARE(queryRows(db(), "SELECT ghs FROM htgl"), QStringList{QString::number(other)});
    // The supplier's whole folder goes, while the other supplier's copy of the same content stays.
    QVERIFY(!QFileInfo::exists(c.partnerFolder(s)));
    QCOMPARE(contentOf(theirs.path), QByteArray("A"));
    // The customer kind goes through the same call, and id 11 is expected to be refused with its
    // own message.
    QCOMPARE(engineFailure([&] {
                 PartnerContracts::removePartner(db(), m_t->context().folder(), PartnerKind::Customer, 11);
             }),
             QStringLiteral("普通客户为系统默认，不能删除！"));
}

// Runs the slots without a GUI application; the class is declared in this .cpp, so its moc output
// is included below.
QTEST_GUILESS_MAIN(TestContracts)
#include "tst_contracts.moc"
