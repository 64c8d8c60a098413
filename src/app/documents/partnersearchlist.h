#pragma once

#include "engine/accounts/partners.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace lcjxc {

class Context;
class DataGrid;
class QueryModel;

// The control names of a partner search list. A button whose name is null is
// left out (a window without "新增(F8)" names no add button).
struct PartnerListNames
{
    const char *caption = nullptr; // "查找供货商(F2)：" / "查找客户(F2)："
    const char *search = nullptr;
    const char *grid = nullptr;
    const char *take = nullptr;    // "确定(F5)"
    const char *leave = nullptr;   // "退出(F4)"
    const char *add = nullptr;     // "新增(F8)"
    const char *modify = nullptr;  // "修改(F9)"
};

// The supplier or customer list with its search box, as the partner pickers
// and the document windows' search panels show it. Typing in the box lists
// the partners whose id, name, pinyin code, contact, telephone or address
// contains the text; Enter there takes a single match, goes to the list of
// several, or selects the text when nothing matched; Enter or a double click
// in the list takes its row. The owner acts on taken(), leaveClicked() and
// addClicked(); "修改(F9)" is done here (right, dialog, list read again).
//
//   auto *list = new PartnerSearchList(context, PartnerKind::Supplier, names,
//                                      PartnerSearchList::Arrangement::SearchBelow, panel);
//   connect(list, &PartnerSearchList::taken, this, [this](const PartnerRow &p) { use(p); });
//   list->listAll();
class PartnerSearchList : public QWidget
{
    Q_OBJECT
public:
    // SearchAbove: caption and box over the list, the buttons below it (the
    // pickers). SearchBelow: the list, then one row with the caption, the box
    // and the buttons (the windows' panels).
    enum class Arrangement { SearchAbove, SearchBelow };

    PartnerSearchList(Context &context, PartnerKind kind, const PartnerListNames &names, Arrangement arrangement,
                      QWidget *parent = nullptr);

    // The hint of every partner search field.
    static QString searchHint();

    PartnerKind kind() const { return m_kind; }
    DataGrid *grid() const { return m_grid; }
    QLineEdit *searchBox() const { return m_search; }
    // The button pressed by F4, F5, F8 or F9; null when the names leave it out.
    QPushButton *button(int key) const;
    // A list under a field that searches itself (a query's partner): its own
    // search box and captions hidden.
    void hideSearch();
    // In a conditions dialog: F5 and F4 read "确定" and "取消".
    void captionKeysForConditions();

    // The partners matching `text`, or every partner. A list that cannot be
    // read is reported and left empty (false).
    bool search(const QString &text);
    bool listAll();
    // The last listing again.
    void reload();
    void clear();
    int rowCount() const;
    std::optional<PartnerRow> current() const;
    bool select(qint64 id);

    // F4, F5, F8, F9: clicks the key's button when the list has it and it is
    // enabled; false otherwise (the key is then free for the window).
    bool pressKey(int key);

    // Emits taken() with the current row; nothing on an empty list.
    void take();
    // A new partner through the partner dialog, its name field holding
    // `name`; the list is read again with the new partner current. Returns
    // its id, 0 when refused (right) or left without saving.
    qint64 addPartner(const QString &name = {});
    // The current partner through the partner dialog (right checked); the
    // list is read again with that partner current.
    void modifyCurrent();

Q_SIGNALS:
    void taken(const PartnerRow &partner);
    void leaveClicked();
    void addClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(const QList<PartnerRow> &rows);
    bool read(const std::function<QList<PartnerRow>()> &rows);
    void searchEntered();
    bool allowed();

    Context &m_context;
    PartnerKind m_kind;
    QLineEdit *m_search = nullptr;
    DataGrid *m_grid = nullptr;
    QueryModel *m_model = nullptr;
    QPushButton *m_take = nullptr;
    QPushButton *m_leave = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_modify = nullptr;
    QList<PartnerRow> m_rows;
    // The text of the last search; nothing after listAll().
    std::optional<QString> m_lastText;
};

} // namespace lcjxc
