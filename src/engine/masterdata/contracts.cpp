/*
 * Keeps the contract rows of suppliers or customers in step with one stored file per contract
 * under the program folder. A ContractBook supplies the table, partner column and folder, and
 * every query splices those names into its SQL. add() inserts the row first to get the id that
 * names the contract's folder, copies the file there and writes lj before committing. modify()
 * copies a new file to a hidden staging name before the update and moves it into place only after
 * the commit. remove() deletes the row, then the file if isStoredPath() accepts it. Failures are
 * rethrown as EngineError with 保存失败！ or 删除失败！.
 */
#include "contracts.h"

#include "engine/db/database.h"
#include "engine/db/textsearch.h"
#include "engine/db/transaction.h"
#include "engine/text/pinyin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lcjxc {

namespace {

const QString SaveFailed = QStringLiteral("保存失败！");

// The canonical form of an existing folder, empty when it is not there.
QString canonicalDir(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    // Two paths count as the same file only when the first one exists; two missing paths compare
    // unequal even when their texts match.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Removes a folder when it is empty; a folder with content stays.
void removeIfEmpty(const QString &folder)
{
    QDir dir(folder);
    // The filter counts hidden and system entries too, so a folder holding only such files is
    // kept.
    if (dir.exists() && dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        QDir().rmdir(folder);
}

} // namespace

const ContractBook &ContractBook::suppliers()
{
    // Function-local static: one instance is built on first use; Contracts keeps its own copy of
    // the book it is given.
    static const ContractBook book{QStringLiteral("htgl"), QStringLiteral("ghs"), QStringLiteral("ghsht")};
    return book;
}

const ContractBook &ContractBook::customers()
{
    static const ContractBook book{QStringLiteral("khhtgl"), QStringLiteral("kh"), QStringLiteral("khht")};
    return book;
}

Contracts::Contracts(Database &db, const ProgramFolder &home, const ContractBook &book)
    : m_db(db), m_home(home), m_book(book)
{
}

TextField Contracts::nameField()
{
    // Both tables' htmc columns are named, so one length check serves either book.
    return {QStringLiteral("合同名称"), {QStringLiteral("htgl.htmc"), QStringLiteral("khhtgl.htmc")}};
}

namespace {

// A row of the contract statements below: id, rq, htmc, lj, jbr, ygmc and
// the partner column, in this order.
ContractRow contractRow(const QSqlQuery &q)
{
    ContractRow r;
    r.id = q.value(0).toLongLong();
    r.date = q.value(1).toString();
    r.name = q.value(2).toString();
    r.path = q.value(3).toString();
    r.handlerId = q.value(4).toLongLong();
    r.handlerName = q.value(5).toString();
    r.partnerId = q.value(6).toLongLong();
    return r;
}

} // namespace

QList<ContractRow> Contracts::rows(const QString &where, const QVariantList &params) const
{
    QList<ContractRow> out;
    // `where` is inserted as raw SQL after the join, so it must start with WHERE or be empty, and
    // its values travel only through `params`.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT c.id, c.rq, c.htmc, c.lj, c.jbr, y.ygmc, c.%1 FROM %2 c "
                                           "JOIN ygxx y ON y.id = c.jbr %3 ORDER BY c.id")
                                .arg(m_book.partnerColumn, m_book.table, where),
                            params);
    while (q.next())
        out << contractRow(q);
    return out;
}

QList<ContractRow> Contracts::ofPartner(qint64 partnerId) const
{
    return rows(QStringLiteral("WHERE c.%1 = ?").arg(m_book.partnerColumn), {partnerId});
}

QList<ContractRow> Contracts::search(const QString &text) const
{
    const TextSearch s = textSearch(m_db, text);
    // htjm is the pinyin code that add() and modify() write from the name.
    return rows(QStringLiteral("WHERE c.htmc %1 OR c.htjm %1").arg(s.match), {s.pattern, s.pattern});
}

std::optional<ContractRow> Contracts::find(qint64 id) const
{
    // Unlike rows(), this uses a LEFT JOIN, so a contract whose handler is gone is still found,
    // with an empty handler name.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT c.id, c.rq, c.htmc, c.lj, c.jbr, y.ygmc, c.%1 FROM %2 c "
                                           "LEFT JOIN ygxx y ON y.id = c.jbr WHERE c.id = ?")
                                .arg(m_book.partnerColumn, m_book.table),
                            {id});
    if (!q.next())
        return std::nullopt;
    return contractRow(q);
}

int Contracts::countOf(qint64 partnerId) const
{
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(m_book.table, m_book.partnerColumn),
                       {partnerId})
        .toInt();
}

QString Contracts::partnerFolder(qint64 partnerId) const
{
    // cleanPath normalizes separators and any . or .. in the home path; the partner id adds one
    // purely numeric segment.
    return QDir::cleanPath(m_home.path() + u'/' + m_book.folder + u'/' + QString::number(partnerId));
}

QString Contracts::contractFolder(qint64 partnerId, qint64 contractId) const
{
    // Builds on the cleaned partner folder, e.g. partner 12 and contract 34 give
    // <home>/ghsht/12/34 for suppliers.
    return partnerFolder(partnerId) + u'/' + QString::number(contractId);
}

bool Contracts::isStoredPath(const QString &path) const
{
    const QString file = QFileInfo(path).canonicalFilePath();
    // A path that does not exist has no canonical form and is refused.
    if (file.isEmpty())
        return false;
    // Both books' folders are accepted, whichever book this object holds.
    for (const ContractBook *book : {&ContractBook::suppliers(), &ContractBook::customers()}) {
        const QString root = canonicalDir(m_home.path() + u'/' + book->folder);
        // The added slash keeps a sibling such as ghsht2 from matching ghsht, and the root folder
        // itself does not count as inside.
        if (!root.isEmpty() && file.startsWith(root + u'/'))
            return true;
    }
    return false;
}

bool Contracts::removePartnerFolder(qint64 partnerId) const
{
    const QString folder = partnerFolder(partnerId);
    // The folder must be a directory whose canonical path lies in a contract folder, so a link
    // that resolves elsewhere is not deleted through.
    if (!QFileInfo(folder).isDir() || !isStoredPath(folder))
        return false;
    return QDir(folder).removeRecursively();
}

void Contracts::validate(const ContractEntry &entry) const
{
    // The checks run in this order and the first failure is thrown; emptiness is judged on the
    // trimmed name, length on the name as given.
    if (entry.name.trimmed().isEmpty())
        throw EngineError(QStringLiteral("合同名称不能为空！"));
    if (nameField().tooLong(entry.name))
        throw EngineError(nameField().tooLongMessage());
    if (entry.location.trimmed().isEmpty())
        throw EngineError(QStringLiteral("合同位置不能为空！"));
    if (entry.handlerId <= 0)
        throw EngineError(QStringLiteral("经办人不能为空！"));
}

ContractRow Contracts::add(qint64 partnerId, const ContractEntry &entry)
{
    validate(entry);
    const QFileInfo source(entry.location.trimmed());
    // The source is checked before any transaction, so an unreadable file costs no insert.
    if (!source.isFile() || !source.isReadable())
        throw EngineError(SaveFailed, QStringLiteral("cannot read %1").arg(source.filePath()));
    QString folder;
    QString target;
    bool folderCreated = false;
    try {
        Transaction tx(m_db);
        // lj is inserted empty because the target path depends on the id this insert returns.
        const qint64 id = m_db.insert(QStringLiteral("INSERT INTO %1 (rq, htmc, lj, jbr, %2, htjm) VALUES (?, ?, ?, ?, ?, ?)")
                                          .arg(m_book.table, m_book.partnerColumn),
                                      {entry.date.toString(Qt::ISODate), entry.name, QString(), entry.handlerId, partnerId,
                                       Getpy(entry.name)});
        folder = contractFolder(partnerId, id);
        target = folder + u'/' + source.fileName();
        // Recorded before mkpath so that the cleanup removes only a folder this call created.
        folderCreated = !QFileInfo::exists(folder);
        if (!QDir().mkpath(folder))
            throw EngineError(SaveFailed, QStringLiteral("cannot create %1").arg(folder));
        // QFile::copy does not overwrite, so a file of the same name already in the folder is
        // removed first.
        QFile::remove(target);
        if (!QFile::copy(source.filePath(), target))
            throw EngineError(SaveFailed, QStringLiteral("cannot copy %1 to %2").arg(source.filePath(), target));
        m_db.exec(QStringLiteral("UPDATE %1 SET lj = ? WHERE id = ?").arg(m_book.table), {target, id});
        tx.commit();
        return *find(id);
    } catch (const EngineError &e) {
        // The copied file and any folder this call made are removed; the transaction has already
        // left scope uncommitted.
        if (!target.isEmpty())
            QFile::remove(target);
        if (folderCreated)
            removeIfEmpty(folder);
        // The error thrown always reads 保存失败！, with the inner message and detail joined into its
        // detail.
        throw EngineError(SaveFailed, e.message() + QStringLiteral(" / ") + e.detail());
    }
}

ContractRow Contracts::modify(qint64 id, const ContractEntry &entry)
{
    validate(entry);
    const auto before = find(id);
    if (!before)
        throw EngineError(SaveFailed, QStringLiteral("no contract %1").arg(id));
    const QString location = entry.location.trimmed();
    // Either the same canonical file or an identical path text keeps the stored copy; the text
    // test still matches when the stored file has gone missing.
    const bool keepFile = sameFile(location, before->path) || location == before->path;
    const QString folder = contractFolder(before->partnerId, id);
    QString target = before->path;
    QString staged;
    try {
        if (!keepFile) {
            const QFileInfo source(location);
            if (!source.isFile() || !source.isReadable())
                throw EngineError(SaveFailed, QStringLiteral("cannot read %1").arg(location));
            if (!QDir().mkpath(folder))
                throw EngineError(SaveFailed, QStringLiteral("cannot create %1").arg(folder));
            target = folder + u'/' + source.fileName();
            // The hidden .part name keeps the current copy in place while the database update can
            // still fail.
            staged = folder + QStringLiteral("/.") + source.fileName() + QStringLiteral(".part");
            QFile::remove(staged);
            if (!QFile::copy(source.filePath(), staged))
                throw EngineError(SaveFailed, QStringLiteral("cannot copy %1").arg(location));
        }
        Transaction tx(m_db);
        // With keepFile, target is still the old path, so lj is rewritten unchanged.
        m_db.exec(QStringLiteral("UPDATE %1 SET rq = ?, htmc = ?, lj = ?, jbr = ?, htjm = ? WHERE id = ?").arg(m_book.table),
                  {entry.date.toString(Qt::ISODate), entry.name, target, entry.handlerId, Getpy(entry.name), id});
        tx.commit();
    } catch (const EngineError &e) {
        // Only the staged copy is cleaned up; the stored file and the folder are left as they
        // were.
        if (!staged.isEmpty())
            QFile::remove(staged);
        throw EngineError(SaveFailed, e.message() + QStringLiteral(" / ") + e.detail());
    }
    if (!keepFile) {
        // The earlier copy of this contract goes once the row names the new one.
        const QFileInfo old(before->path);
        // The old file is deleted only when it sits directly in this contract's folder, so a path
        // pointing elsewhere is left alone.
        const bool oldInFolder = old.exists() && old.canonicalPath() == QFileInfo(folder).canonicalFilePath();
        // When the new file has the old name, this step is skipped and the removal of target that
        // follows clears it instead.
        if (oldInFolder && !sameFile(before->path, target))
            QFile::remove(before->path);
        QFile::remove(target);
        // rename fails onto an existing file, hence the removal first; should rename still fail, a
        // copy is tried and the staged file is dropped only when that copy succeeds.
        if (!QFile::rename(staged, target) && QFile::copy(staged, target))
            QFile::remove(staged);
    }
    return *find(id);
}

bool Contracts::remove(qint64 id)
{
    const auto row = find(id);
    if (!row)
        return false;
    // The stored status and both folders are resolved before the delete, while the file still
    // exists; canonical paths of missing files come back empty.
    const bool stored = isStoredPath(row->path);
    const QString ownFolder = QFileInfo(contractFolder(row->partnerId, id)).canonicalFilePath();
    const QString fileFolder = QFileInfo(row->path).canonicalPath();
    try {
        Transaction tx(m_db);
        m_db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(m_book.table), {id});
        tx.commit();
    } catch (const DbError &e) {
        // Only DbError is caught here and rethrown as 删除失败！ with its message and detail.
        throw EngineError(QStringLiteral("删除失败！"), e.message() + QStringLiteral(" / ") + e.detail());
    }
    if (stored) {
        QFile::remove(row->path);
        // The folder goes only when the file sat directly in the contract's own folder, and only
        // if nothing else is left in it.
        if (!ownFolder.isEmpty() && fileFolder == ownFolder)
            removeIfEmpty(ownFolder);
    }
    return true;
}

} // namespace lcjxc
