#pragma once

#include "app/common/openerdropdown.h"
#include "app/common/recordlistwindow.h"
#include "engine/masterdata/unitsandcolours.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace lcjxc {

class Context;
class NameAddDialog;

// The list window shared by units, colours and payment methods: pick an entry
// into the opener's drop-down, add one, delete one.
class NameListWindow : public RecordListWindow
{
    Q_OBJECT
public:
    // The drop-down the list writes its choice into; its first entry is the
    // one that opened the list ("增加新单位...", "新增付款方式"). May be null.
    void setTarget(QComboBox *target);
    // The entry picked with "确定" (empty when the window was left).
    QString pickedName() const { return m_picked; }

    // "确定" (where the list has it), a double click, Enter in the list (and
    // Esc in the unit list).
    void pick();

protected:
    struct Texts
    {
        const char *objectName;
        const char *caption;
        const char *nameCaption;   // grid column
        const char *deleteQuestion;
        bool pickButton = true; // "确定" (SpeedButton2)
    };
    // Reads the entries at once: a list that cannot be read is not opened.
    NameListWindow(Context &context, const NameList &list, const Texts &texts, QWidget *parent);
    // "增加" through the list's add dialog, `AddDialog(context, parent)`.
    template <typename AddDialog>
    void addWith()
    {
        setEditor([this](qint64) {
            AddDialog dialog(context(), this);
            return added(dialog);
        });
    }

    // Esc neither picks nor closes the list.
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    // Runs an add dialog; after OK the drop-down shows the new entry. The id
    // of the entry added, 0 when nothing was.
    int added(NameAddDialog &dialog);
    // The engine's delete of an entry, also out of the drop-down.
    void removeEntry(const NameList &list, qint64 id);

    OpenerDropDown m_target;
    QString m_picked;
};

// UnitListWindow "单位": the unit list of the goods dialog.
class UnitListWindow : public NameListWindow
{
    Q_OBJECT
public:
    explicit UnitListWindow(Context &context, QWidget *parent = nullptr);

protected:
    // Esc picks the entry at the current row.
    void keyPressEvent(QKeyEvent *event) override;
};

// ColourListWindow "颜色": the colour list of the goods dialog.
class ColourListWindow : public NameListWindow
{
    Q_OBJECT
public:
    explicit ColourListWindow(Context &context, QWidget *parent = nullptr);
};

// The add dialog shared by units and colours: one name, saved at once.
class NameAddDialog : public QDialog
{
    Q_OBJECT
public:
    // After OK: the id and the stored (trimmed) name of the new entry.
    int addedId() const { return m_id; }
    QString addedName() const { return m_name; }
    QLineEdit *nameEdit() const { return m_edit; }

    // "保存(F5)", F5 and Enter in the name field.
    void save();

protected:
    NameAddDialog(Context &context, const NameList &list, const char *objectName, const QString &caption,
                  const QString &label, QWidget *parent);

private:
    Context &m_context;
    const NameList &m_list;
    QLineEdit *m_edit = nullptr;
    int m_id = 0;
    QString m_name;
};

// UnitAddDialog "增加单位".
class UnitAddDialog : public NameAddDialog
{
    Q_OBJECT
public:
    explicit UnitAddDialog(Context &context, QWidget *parent = nullptr)
        : NameAddDialog(context, NameList::units(), "Fzjdw", QStringLiteral("增加单位"), QStringLiteral("单位名称："), parent)
    {
    }
};

// ColourAddDialog "增加颜色".
class ColourAddDialog : public NameAddDialog
{
    Q_OBJECT
public:
    explicit ColourAddDialog(Context &context, QWidget *parent = nullptr)
        : NameAddDialog(context, NameList::colours(), "Fzjys", QStringLiteral("增加颜色"), QStringLiteral("颜色名称："),
                        parent)
    {
    }
};

} // namespace lcjxc
