#pragma once

#include "app/common/listreport.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QToolButton>
#include <QVariant>

#include <functional>

class QHBoxLayout;

namespace lcjxc {

class Context;
class DataGrid;
class QueryModel;

// The shape the record lists share (staff, warehouses, suppliers and
// customers, cash accounts, units, colours): a row of tool buttons over one
// grid (dxDBGrid1) whose rows an engine function reads, each row carrying its
// record's "id". "增加" and "修改" run the list's dialog, read the rows again
// and stand on the record; "删除" asks, removes through the engine and reads
// again; "查找" narrows the list until "全部"; "打印" previews it. A list sets
// its parts up in its constructor and keeps only its columns, dialog and texts:
//
//   setWindowTitle(QStringLiteral("员工信息"));
//   addListTools();
//   grid()->setColumns({...});
//   Database &db = context.db();
//   setRows(fields, [&db] { return rowsOf(Staff(db).all(), staffRow); });
//   setSearch<StaffSearchDialog>([&db](const StaffSearch &s) { return rowsOf(Staff(db).search(s), staffRow); });
//   setDialog<StaffDialog>(&StaffDialog::staffId);
//   setRemoval(QStringLiteral("是否要删除该员工信息?"), [&db](qint64 id) { Staff(db).remove(id); });
//   setPrintedColumns({{"ygmc", QStringLiteral("员工姓名")}, {"zw", QStringLiteral("职务")}});
//   reload();
class RecordListWindow : public QDialog
{
    Q_OBJECT
public:
    using Rows = QList<QVariantList>;
    using Reader = std::function<Rows()>;

    DataGrid *grid() const { return m_grid; }
    QueryModel *model() const { return m_model; }
    // The id of the record at the current row; 0 when the list is empty.
    qint64 currentId() const;
    // Puts the row of a record current; false when it is not listed.
    bool selectRecord(qint64 id);

    // Reads the rows again (all, or what the last search found). A list that
    // cannot be read says so and shows no rows.
    void reload();
    // "增加": the dialog on a new record; the list then stands on it.
    void addRecord();
    // "修改" (and a double click where the list has its tools): the dialog on
    // the current record. A record deleted meanwhile opens nothing and leaves
    // the list.
    void modifyRecord();
    // "删除": the question, then the engine's delete; a refusal is shown in
    // the engine's words.
    void deleteRecord();
    // "查找": the search dialog; after OK the list shows what it finds.
    void searchRecords();
    // "全部".
    void showAll();
    // What "打印" previews: the title, the print date and the printed columns
    // of the rows listed.
    ListReport printedList() const;
    // "打印".
    void printList();

protected:
    RecordListWindow(Context &context, QWidget *parent);
    Context &context() const { return m_context; }

    // A button at the end of the toolbar, running `action` (a member of the
    // window or a function).
    QToolButton *addTool(const char *name, const QString &text);
    template <typename Action>
    QToolButton *addTool(const char *name, const QString &text, Action action)
    {
        QToolButton *button = addTool(name, text);
        connect(button, &QToolButton::clicked, this, action);
        return button;
    }
    // The toolbar of a master-data list: "增加", "修改", "删除", "查找",
    // "全部", "打印", "退出" (SpeedButton1 to SpeedButton7); a double click on
    // a row modifies it.
    void addListTools();

    // The model's fields (the record's "id" among them) and the reading of
    // every record, one row each.
    void setRows(const QStringList &fields, Reader readAll);
    // Reads the rows as reload() does, but lets the engine's error through
    // (a list that cannot be read at all is not opened).
    void readRows();

    // "查找" asks `Dialog` for its criteria(); after OK the list shows what
    // `search(criteria)` reads until "全部".
    template <typename Dialog, typename Search>
    void setSearch(Search search)
    {
        m_askSearch = [this, search]() -> Reader {
            Dialog dialog(this);
            if (dialog.exec() != QDialog::Accepted)
                return {};
            return [search, criteria = dialog.criteria()] { return search(criteria); };
        };
    }

    // "增加" and "修改" run `edit(id)` (0: a new record), which returns the id
    // of the record saved, 0 when nothing was saved.
    void setEditor(std::function<qint64(qint64 id)> edit);
    // The same through a record dialog: `Dialog(context, parent)` with
    // setAddMode(), setModifyMode(id) (false when the record is gone: nothing
    // opens) and `savedId` read after OK.
    template <typename Dialog, typename Id>
    void setDialog(Id (Dialog::*savedId)() const)
    {
        setEditor([this, savedId](qint64 id) -> qint64 {
            Dialog dialog(m_context, this);
            if (id == 0)
                dialog.setAddMode();
            else if (!dialog.setModifyMode(id))
                return 0;
            return dialog.exec() == QDialog::Accepted ? qint64((dialog.*savedId)()) : 0;
        });
    }
    // Refusals given before a dialog opens or a question is asked: the check
    // throws the engine's refusal. Either may be empty.
    void setChecks(std::function<void(qint64 id)> beforeModify, std::function<void(qint64 id)> beforeRemove);
    // "删除" asks `question` and then runs `remove(id)`.
    void setRemoval(const QString &question, std::function<void(qint64 id)> remove);

    // The columns "打印" shows, by model column; the title is the window's
    // caption unless one is given.
    void setPrintedColumns(const QList<ListReportColumn> &columns, const QString &title = {});

private:
    bool passes(const std::function<void(qint64)> &check, qint64 id);

    Context &m_context;
    QHBoxLayout *m_bar = nullptr;
    DataGrid *m_grid = nullptr;
    QueryModel *m_model = nullptr;
    QStringList m_fields;
    Reader m_readAll;
    Reader m_read;
    std::function<Reader()> m_askSearch;
    std::function<qint64(qint64)> m_edit;
    std::function<void(qint64)> m_beforeModify;
    std::function<void(qint64)> m_beforeRemove;
    QString m_deleteQuestion;
    std::function<void(qint64)> m_remove;
    QList<ListReportColumn> m_printed;
    QString m_printTitle;
};

// The rows of engine records, `row(record)` each.
template <typename Record, typename Row>
RecordListWindow::Rows rowsOf(const QList<Record> &records, Row row)
{
    RecordListWindow::Rows rows;
    rows.reserve(records.size());
    for (const Record &record : records)
        rows.append(row(record));
    return rows;
}

} // namespace lcjxc
