/*
 * Keeps the branch's number and name in the fd table and exports the branch's data for a period
 * into one xlsx workbook. BranchSettings validates the pair and replaces the row. BranchExport
 * reads the number from fd to name the file and writes five sheets: goods, stock per goods, sale
 * lines, return lines and the fd row. Only after that does it record the period's start under
 * dcrq/dcrq in the settings file. periodStart turns that stored text back into a date.
 */
#include "branch.h"

#include "engine/db/database.h"
#include "engine/db/money.h"
#include "engine/db/schemacatalog.h"
#include "engine/db/transaction.h"
#include "engine/documents/documentkind.h"
#include "engine/report/xlsxexport.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>

namespace lcjxc {

namespace {

// These widths are the limits check() and numberProblem() enforce.
constexpr int NumberWidth = 20; // fd.did
constexpr int NameWidth = 200;  // fd.dm

const QString StartKey = QStringLiteral("dcrq/dcrq");
const QString IsoDate = QStringLiteral("yyyy-MM-dd");

} // namespace

namespace BranchSettings {

Branch load(const Database &db)
{
    // Only the first row of fd is read; an empty table gives an empty Branch.
    QSqlQuery query = db.exec(QStringLiteral("SELECT did, dm FROM fd"));
    if (!query.next())
        return {};
    return {query.value(0).toString().trimmed(), query.value(1).toString().trimmed()};
}

std::optional<QString> numberProblem(const QString &did)
{
    const QString number = did.trimmed();
    // The number becomes part of the export's file name. Example: "A/1" and ".x" are refused, as
    // is any control character.
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    bool unusable = number.startsWith(u'.');
    for (const QChar c : number)
        unusable = unusable || forbidden.contains(c) || c.category() == QChar::Other_Control;
    if (unusable)
        return QStringLiteral("分店编号中含有不能用于文件名的字符！");
    // The length is measured after trimming, in UTF-16 units.
    if (number.size() > NumberWidth)
        return QStringLiteral("分店编号不能超过20个字符！");
    return std::nullopt;
}

std::optional<Problem> check(const Branch &branch)
{
    // The checks run in order: the empty number, the empty name, then the number's characters and
    // length, then the name's length. The first problem found is returned, with the field it
    // concerns.
    if (branch.did.trimmed().isEmpty())
        return Problem{Problem::Number, QStringLiteral("分店编号不能为空！")};
    if (branch.dm.trimmed().isEmpty())
        return Problem{Problem::Name, QStringLiteral("分店名称不能为空！")};
    if (const auto refusal = numberProblem(branch.did))
        return Problem{Problem::Number, *refusal};
    if (branch.dm.trimmed().size() > NameWidth)
        return Problem{Problem::Name, QStringLiteral("分店名称不能超过200个字符！")};
    return std::nullopt;
}

void save(Database &db, const Branch &branch)
{
    if (const auto problem = check(branch))
        throw EngineError(problem->message);
    try {
        // Delete and insert run in one transaction, so fd holds only the new row once it commits.
        Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM fd"));
        db.exec(QStringLiteral("INSERT INTO fd (did, dm) VALUES (?, ?)"), {branch.did.trimmed(), branch.dm.trimmed()});
        tx.commit();
    } catch (const EngineError &e) {
        // The detail is preferred when present; otherwise the original message travels under
        // SaveFailed.
        throw EngineError(SaveFailed, e.detail().isEmpty() ? e.message() : e.detail());
    }
}

} // namespace BranchSettings

namespace BranchExport {

namespace {

using report::SheetColumn;
using report::SheetTable;

// How a column of the schema catalogue is written: money and quantities as
// numbers, ids and flags as whole numbers, every text (goods numbers such as
// "0012" included) as text.
report::Format formatOf(const schema::ColumnDef &column)
{
    // Types are matched by prefix, so a type with a size or other suffix after the tag still
    // matches.
    if (column.type.startsWith(QLatin1String("@MONEY")))
        return report::Format::Quantity;
    if (column.type.startsWith(QLatin1String("INTEGER")) || column.type.startsWith(QLatin1String("@FLAG"))
        || column.type.startsWith(QLatin1String("@ID")))
        return report::Format::Integer;
    return report::Format::Text;
}

// A cell as the workbook writer takes it: numbers as exact decimals read
// back as double, texts as they stand.
QVariant cell(const QVariant &value, report::Format format)
{
    if (format == report::Format::Text)
        return value.toString();
    // Every numeric format goes through Money::fromVariant before becoming a double.
    return Money::fromVariant(value).toDouble();
}

SheetTable sheet(const QString &name, const QList<SheetColumn> &columns, QSqlQuery query)
{
    SheetTable table;
    table.sheetName = name;
    table.columns = columns;
    while (query.next()) {
        QVariantList row;
        // Values are taken by position, so the query's select list must follow the order of
        // `columns`.
        for (int c = 0; c < columns.size(); ++c)
            row << cell(query.value(c), columns[c].format);
        table.rows << row;
    }
    return table;
}

// Every column of a table in the order of the schema catalogue, never the
// physical order of the database's table.
SheetTable wholeTable(const Database &db, const QString &sheetName, const QString &tableName,
                      const QString &orderBy)
{
    const schema::TableDef *table = schema::findTable(tableName);
    QList<SheetColumn> columns;
    QStringList names;
    for (const schema::ColumnDef &column : table->columns) {
        columns << SheetColumn{column.name, formatOf(column)};
        names << column.name;
    }
    // The table name and ORDER BY text are put into the SQL as given; only the catalogue's column
    // names are selected.
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), tableName);
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    return sheet(sheetName, columns, db.exec(sql));
}

// The lines of the period's documents of one kind: sales or customer returns.
SheetTable periodLines(const Database &db, const QString &sheetName, const QString &header, const QString &lines,
                       const QString &condition, const Request &request)
{
    const QList<SheetColumn> columns{{QStringLiteral("xsid"), report::Format::Text},
                                     {QStringLiteral("spid"), report::Format::Text},
                                     {QStringLiteral("dj"), report::Format::Money},
                                     {QStringLiteral("sl"), report::Format::Quantity},
                                     {QStringLiteral("czy"), report::Format::Text},
                                     {QStringLiteral("zhje"), report::Format::Money},
                                     {QStringLiteral("xsrq"), report::Format::Text}};
    // Both period bounds are inclusive, and dates are bound as yyyy-MM-dd text.
    QString sql = QStringLiteral("SELECT l.xsid, l.spid, l.dj, l.sl, l.czy, l.zhje, h.xsrq FROM %1 h "
                                 "JOIN %2 l ON l.xsid = h.id WHERE h.xsrq BETWEEN ? AND ?")
                      .arg(header, lines);
    if (!condition.isEmpty())
        sql += QStringLiteral(" AND ") + condition;
    // The sort by date, document and line id keeps the lines of each document together in save
    // order.
    sql += QStringLiteral(" ORDER BY h.xsrq, l.xsid, l.id");
    return sheet(sheetName, columns,
                 db.exec(sql, {request.from.toString(IsoDate), request.to.toString(IsoDate)}));
}

} // namespace

QString storedStart(QSettings &ini)
{
    return ini.value(StartKey).toString();
}

QDate periodStart(const QString &stored, const QDate &today)
{
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return today;
    // ISO text is tried first, then the locale's short date format. Text that is empty or
    // unreadable in both falls back to today.
    QDate date = QDate::fromString(text, IsoDate);
    if (!date.isValid()) {
        const QLocale locale;
        const QString format = locale.dateFormat(QLocale::ShortFormat);
        date = locale.toDate(text, format);
        // A two-digit year reads as 19yy; the earlier installation wrote
        // this century's dates.
        if (date.isValid() && !format.contains(QLatin1String("yyyy")) && date.year() < 2000)
            date = date.addYears(100);
    }
    return date.isValid() ? date : today;
}

QString fileName(const QString &did, const QDateTime &now)
{
    // Example: did " A1 " gives "(A1)", then the two-digit year, month, day, hour and minute
    // joined by dashes, then ".xlsx".
    return u'(' + did.trimmed() + u')' + now.toString(QStringLiteral("yy-MM-dd-HH-mm")) + QStringLiteral(".xlsx");
}

QString run(const Database &db, QSettings &ini, const Request &request, const std::function<void(int)> &progress)
{
    const QString folder = request.folder.trimmed();
    // Every refusal before the try block happens before any sheet is read or any file is written.
    if (folder.isEmpty())
        throw EngineError(NoFolder);
    if (!QFileInfo(folder).isDir())
        throw EngineError(FolderMissing, folder);
    const QString did = BranchSettings::load(db).did;
    if (did.isEmpty())
        throw EngineError(NoBranch);
    // The stored number is checked again because fd may hold a value that never passed check().
    if (const auto refusal = BranchSettings::numberProblem(did))
        throw EngineError(*refusal, did);
    const QString path = QDir(folder).filePath(fileName(did, request.now));
    // The step lambda skips reporting when no progress callback was given.
    auto step = [&](int done) {
        if (progress)
            progress(done);
    };

    try {
        QList<SheetTable> sheets;
        sheets << wholeTable(db, QStringLiteral("1"), QStringLiteral("spxx"), QStringLiteral("id"));
        step(1);
        // Cost is weighted by quantity over the stock rows of each goods. Example: 2 at 10 and 3
        // at 15 give kcsl 5 and cb (20 + 45) ÷ 5 = 13. A total of 0 gives cost 0 instead of
        // dividing by zero.
        sheets << sheet(QStringLiteral("2"),
                        {{QStringLiteral("spid"), report::Format::Text},
                         {QStringLiteral("kcsl"), report::Format::Quantity},
                         {QStringLiteral("cb"), report::Format::Money}},
                        db.exec(QStringLiteral("SELECT spid, round(sum(sl), 4) AS kcsl, "
                                               "CASE WHEN round(sum(sl), 4) = 0 THEN 0 "
                                               "ELSE round(sum(sl * cbj) / sum(sl), 4) END AS cb "
                                               "FROM kc GROUP BY spid ORDER BY spid")));
        step(2);
        // Sale lines pass the saved-sale condition, so held point-of-sale sales are left out;
        // return lines pass none.
        sheets << periodLines(db, QStringLiteral("3"), QStringLiteral("lsxsd"), QStringLiteral("lsxssp"),
                              DocumentKinds::savedSaleCondition(QStringLiteral("h")), request);
        sheets << periodLines(db, QStringLiteral("4"), QStringLiteral("xsthd"), QStringLiteral("xsthsp"), {},
                              request);
        step(3);
        sheets << wholeTable(db, QStringLiteral("5"), QStringLiteral("fd"), {});
        report::writeXlsx(path, sheets, report::ExistingFile::Keep);
    } catch (const EngineError &e) {
        // Any failure while reading or writing leaves the stored period start unchanged, because
        // the throw skips the lines after it.
        throw EngineError(Failed, e.detail().isEmpty() ? e.message() : e.detail());
    }
    step(Steps);
    // Only an export that was written counts as the last one.
    ini.setValue(StartKey, request.from.toString(IsoDate));
    // sync() writes the new start to the settings file right away.
    ini.sync();
    return path;
}

} // namespace BranchExport
} // namespace lcjxc
