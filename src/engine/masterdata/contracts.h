#pragma once

#include "engine/db/programfolder.h"
#include "engine/db/textfields.h"
#include "engine/errors.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace lcjxc {

class Database;

// Where the contracts of one partner kind live: their table, the column
// naming the partner and the folder of stored copies under the program
// folder.
struct ContractBook
{
    QString table;         // htgl / khhtgl
    QString partnerColumn; // ghs / kh
    QString folder;        // ghsht / khht

    static const ContractBook &suppliers();
    static const ContractBook &customers();
};

// One contract as the lists show it.
struct ContractRow
{
    qint64 id = 0;
    QString date;        // rq, "yyyy-MM-dd"
    QString name;        // htmc
    QString path;        // lj: the stored copy
    qint64 handlerId = 0;
    QString handlerName; // ygmc
    qint64 partnerId = 0;
};

// What the contract dialog gathers.
struct ContractEntry
{
    QDate date;
    QString name;       // stored as typed; its pinyin code goes to htjm
    QString location;   // the file chosen, or the stored copy itself
    qint64 handlerId = 0;
};

// Contract rows with their stored files. Every contract keeps its own copy
// at <program folder>/<ghsht|khht>/<partner id>/<contract id>/<file name>,
// and `lj` holds that path. A row and its copy change together: a copy that
// fails leaves no row, and a file is removed only once the row change has
// committed. Files outside the two contract folders are never deleted.
class Contracts
{
public:
    Contracts(Database &db, const ProgramFolder &home, const ContractBook &book);

    const ContractBook &book() const { return m_book; }
    static TextField nameField();

    // The partner's contracts whose handler still exists, by id.
    QList<ContractRow> ofPartner(qint64 partnerId) const;
    // Contracts of every partner of the kind whose name or pinyin code holds
    // the text (handler still existing).
    QList<ContractRow> search(const QString &text) const;
    std::optional<ContractRow> find(qint64 id) const;
    // Every contract row of the partner (also those without a handler).
    int countOf(qint64 partnerId) const;

    // Refusals (EngineError): "合同名称不能为空！", "合同位置不能为空！",
    // "经办人不能为空！", a name longer than its column; a failed copy or
    // write gives "保存失败！" with nothing kept.
    ContractRow add(qint64 partnerId, const ContractEntry &entry);
    // A location that is the stored copy itself copies nothing; another file
    // is copied into the contract's folder, and a copy of another name left
    // there is removed after the commit.
    ContractRow modify(qint64 id, const ContractEntry &entry);
    // Deletes the row, then its stored file and its then empty folder.
    // Returns false when no contract has the id.
    bool remove(qint64 id);

    // <home>/<folder>/<partner id>: the partner's folder.
    QString partnerFolder(qint64 partnerId) const;
    QString contractFolder(qint64 partnerId, qint64 contractId) const;
    // Whether a path lies inside one of the two contract folders, judged on
    // canonical paths (".." and links resolved).
    bool isStoredPath(const QString &path) const;
    // Deletes the partner's folder with everything in it; false when it is
    // left (or was not there).
    bool removePartnerFolder(qint64 partnerId) const;

private:
    void validate(const ContractEntry &entry) const;
    QList<ContractRow> rows(const QString &where, const QVariantList &params) const;

    Database &m_db;
    ProgramFolder m_home;
    ContractBook m_book;
};

} // namespace lcjxc
