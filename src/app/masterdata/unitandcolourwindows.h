#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lcjxc {

class Context;
class DataGrid;
class NameList;
class QueryModel;

// The list window shared by units and colours: pick an entry into the goods
// dialog's drop-down, add one, delete one.
class NameListWindow : public QDialog
{
    Q_OBJECT
public:
    // The drop-down the list writes its choice into; its first entry is the
    // fixed "增加新单位..." / "增加新颜色...". May be null.
    void setTarget(QComboBox *target);
    // The entry picked with "确定" (empty when the window was left).
    QString pickedName() const { return m_picked; }

    DataGrid *grid() const { return m_grid; }
    QueryModel *model() const { return m_model; }

    // "确定", a double click, Enter in the list (and Esc in the unit list).
    void pick();
    // "增加": the add dialog; the list then stands on the new entry.
    void addEntry();
    // "删除", after its question.
    void deleteEntry();

protected:
    struct Texts
    {
        const char *caption;
        const char *nameCaption;   // grid column
        const char *deleteQuestion;
        bool escapePicks;
    };
    NameListWindow(Context &context, const NameList &list, const Texts &texts, QWidget *parent);
    // Opens the add dialog and returns the id it stored (0: nothing added).
    virtual int runAddDialog(QString *name) = 0;
    Context &context() const { return m_context; }

    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void reload();

    Context &m_context;
    const NameList &m_list;
    Texts m_texts;
    QPointer<QComboBox> m_target;
    DataGrid *m_grid = nullptr;
    QueryModel *m_model = nullptr;
    QString m_picked;
};

// UnitListWindow "单位": the unit list of the goods dialog.
class UnitListWindow : public NameListWindow
{
    Q_OBJECT
public:
    explicit UnitListWindow(Context &context, QWidget *parent = nullptr);

protected:
    int runAddDialog(QString *name) override;
};

// ColourListWindow "颜色": the colour list of the goods dialog.
class ColourListWindow : public NameListWindow
{
    Q_OBJECT
public:
    explicit ColourListWindow(Context &context, QWidget *parent = nullptr);

protected:
    int runAddDialog(QString *name) override;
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
    NameAddDialog(Context &context, const NameList &list, const QString &caption, const QString &label,
                  QWidget *parent);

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
    explicit UnitAddDialog(Context &context, QWidget *parent = nullptr);
};

// ColourAddDialog "增加颜色".
class ColourAddDialog : public NameAddDialog
{
    Q_OBJECT
public:
    explicit ColourAddDialog(Context &context, QWidget *parent = nullptr);
};

} // namespace lcjxc
