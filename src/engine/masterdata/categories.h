#pragma once

#include <QList>
#include <QString>

namespace lcjxc {

class Database;

// One goods category (`lb`). `parentId` is the parent's id, 0 for a category
// under the root "所有类别", -1 for one created while nothing was selected.
struct Category
{
    int id = 0;
    int parentId = 0;
    QString name;
    QString jm;
};

// The goods categories. A category tree is built from all() in id order
// (see app/masterdata/categorytree.h); edits are written at once.
namespace Categories {

// Every category, ordered by id (parents come before their children).
QList<Category> all(Database &db);
// The name of category `id`, empty when there is none.
QString name(Database &db, int id);
// Appends a category "新类别1" (jm "XLB1") under `parentId` and returns the
// id the insert gave it.
int create(Database &db, int parentId);
// New caption: name := the trimmed text, jm := its pinyin initials. An empty
// caption is refused (EngineError "类别名称不能为空！") and changes nothing,
// and so is one longer than the column takes ("类别名称不能超过200个字符！").
void rename(Database &db, int id, const QString &name);
// Deletes the category together with every category below it, in one
// transaction. Refused with the system's messages, nothing deleted, when
// goods belong to it ("该类别下有商品信息，不能删除！") or when it has
// subcategories ("该类别下有子类别不能删除！").
void remove(Database &db, int id);
bool hasGoods(Database &db, int id);
bool hasChildren(Database &db, int id);
// The category search of the goods list: the name of the first category (in
// id order) whose name or pinyin code contains `text`, without regard to
// case; empty when none matches.
QString firstMatch(Database &db, const QString &text);

} // namespace Categories
} // namespace lcjxc
