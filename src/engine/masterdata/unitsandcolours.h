#pragma once

#include <QList>
#include <QString>

namespace lcjxc {

class Database;

// One of the two small name lists goods choose from: units (`dw.dwmc`) and
// colours (`ys.ys`). Goods store copies of the names, so entries may be
// deleted freely; names need not be unique.
class NameList
{
public:
    struct Entry
    {
        int id = 0;
        QString name;
    };

    static const NameList &units();
    static const NameList &colours();

    // Every entry in table order.
    QList<Entry> all(Database &db) const;
    QStringList names(Database &db) const;
    // Stores the trimmed name and returns its id. An empty name is refused
    // with "单位名称不能为空！" / "颜色名称不能为空！"; a failed insert with
    // "保存失败！".
    int add(Database &db, const QString &name) const;
    void remove(Database &db, int id) const;

    QString table() const { return m_table; }
    QString column() const { return m_column; }
    QString emptyNameMessage() const { return m_emptyName; }

private:
    NameList(QString table, QString column, QString emptyName)
        : m_table(std::move(table)), m_column(std::move(column)), m_emptyName(std::move(emptyName))
    {
    }
    QString m_table;
    QString m_column;
    QString m_emptyName;
};

} // namespace lcjxc
