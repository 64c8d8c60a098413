#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QSettings;

namespace lcjxc {

class Database;

// This installation's branch (`fd`, at most one row) and the export of its
// goods, stock and sales into a workbook for the head office.
struct Branch
{
    QString did; // branch number; becomes part of the export's file name
    QString dm;  // branch name
};

namespace BranchSettings {

inline const QString Hint = QStringLiteral("提示：分店编号不能与其它分店编号重复");
inline const QString Saved = QStringLiteral("保存成功！");
inline const QString SaveFailed = QStringLiteral("保存失败！");

// A refused entry: the message and the field to correct.
struct Problem
{
    enum Field { Number, Name };
    Field field;
    QString message;
};

// The stored branch, trimmed; empty texts when there is none.
Branch load(const Database &db);
// Checks a branch number (trimmed) as it must be for a file name: the
// refusal, or nothing when it may be used.
std::optional<QString> numberProblem(const QString &did);
// Checks an entry (trimmed) in the order the window shows the refusals.
std::optional<Problem> check(const Branch &branch);
// Replaces the stored branch with the trimmed entry in one transaction.
// Throws EngineError with the check's refusal, or SaveFailed with the cause
// (the stored branch is then unchanged).
void save(Database &db, const Branch &branch);

} // namespace BranchSettings

namespace BranchExport {

inline const QString NoFolder = QStringLiteral("导出文件不能为空！");
inline const QString FolderMissing = QStringLiteral("导出路径不存在！");
inline const QString NoBranch = QStringLiteral("分店编号不能为空,请先输入分店编号后再导出数据！");
inline const QString Failed = QStringLiteral("导出失败,请查看导出文件是否已经存在！");
inline const QString Done = QStringLiteral("导出完成！");
inline const QString LastExportLabel = QStringLiteral("最后一次导出时间为");
inline constexpr int Steps = 4;

// sysint.ini [dcrq] dcrq: the first day of the last export's period as it
// stands (empty when nothing was exported yet).
QString storedStart(QSettings &ini);
// The first day of the next period: the stored day, read as "yyyy-MM-dd" or
// in the workstation's short date form (which an earlier installation
// wrote); `today` when it is empty or no date.
QDate periodStart(const QString &stored, const QDate &today);

struct Request
{
    QString folder;
    QDate from;
    QDate to;
    QDateTime now; // names the file
};

// "(<branch number>)yy-MM-dd-HH-mm.xlsx".
QString fileName(const QString &did, const QDateTime &now);

// Writes the workbook of sheets "1" to "5" (goods, stock per goods, the
// saved sales' lines and the customer returns' lines of the period, the
// branch) into the folder, never over an existing file, and then stores the
// period's first day as the last export's. `progress` hears the steps done,
// 1 to Steps. Returns the workbook's path. Throws EngineError with NoFolder,
// FolderMissing, NoBranch, the branch number's refusal or Failed (with the
// cause); nothing is then left in the folder and [dcrq] is unchanged.
QString run(const Database &db, QSettings &ini, const Request &request,
            const std::function<void(int)> &progress = {});

} // namespace BranchExport
} // namespace lcjxc
