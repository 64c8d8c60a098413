#pragma once

#include "engine/db/textfields.h"

#include <QList>
#include <QString>

namespace lcjxc {

class Database;

// A small list of names that other rows copy: the units (`dw.dwmc`) and
// colours (`ys.ys`) goods choose from, and the payment methods of the
// vouchers (engine/accounts/lookuplists.h). The rows store copies of the
// names, so entries may be deleted freely; names need not be unique.
class NameList
{
public:
    // The list kept in `column` of `table`; `name` is that column and the
    // columns that copy it.
    NameList(QString table, QString column, TextField name)
        : m_table(std::move(table)), m_column(std::move(column)), m_name(std::move(name))
    {
    }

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
    // with "<caption>不能为空！" ("单位名称不能为空！"), a name longer than the
    // copying columns take with "单位名称不能超过200个字符！"; a failed insert
    // with "保存失败！".
    int add(Database &db, const QString &name) const;
    void remove(Database &db, int id) const;

    QString table() const { return m_table; }
    QString column() const { return m_column; }
    QString emptyNameMessage() const { return m_name.caption + QStringLiteral("不能为空！"); }
    // The name field: the list's column and the goods' and journal's copies.
    const TextField &field() const { return m_name; }

private:
    QString m_table;
    QString m_column;
    TextField m_name;
};

} // namespace lcjxc
