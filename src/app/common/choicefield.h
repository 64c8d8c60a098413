#pragma once

#include <QDate>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QStackedLayout;

namespace lcjxc {

class DateEdit;

// The choice field of the document windows (warehouse, handler, date): a flat
// read-only edit shows the choice; while the field has the focus a drop-down
// list (List) or a date picker (Date) stands in its place. Leaving the list
// or picker copies its text back into the flat edit. Choices carry their id,
// so no look-up by name is needed.
//
//   auto *warehouse = new ChoiceField(ChoiceField::List, this);
//   warehouse->setObjectName("Edit3");
//   warehouse->comboBox()->setObjectName("ComboBox2");
//   warehouse->setChoices(warehouses);                // {name, id} pairs
//   warehouse->setCurrent(defaultName, defaultId);    // no signal
//   connect(warehouse, &ChoiceField::chosen, this, [..](const QString &name, const QVariant &id) {..});
//
//   auto *date = new ChoiceField(ChoiceField::Date, this);
//   connect(date, &ChoiceField::dateChosen, this, &PurchaseReceiptWindow::renumber);
//
// Entering the field (Tab, a click, setFocus()) shows the list at the entry
// equal to the trimmed text; Shift+Tab from the list goes on backwards.
class ChoiceField : public QWidget
{
    Q_OBJECT
public:
    enum Kind { List, Date };
    struct Choice
    {
        QString text;
        QVariant id;
    };

    explicit ChoiceField(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }

    // --- List -----------------------------------------------------------------
    void setChoices(const QList<Choice> &choices);
    void addChoice(const QString &text, const QVariant &id = {});
    void clearChoices();
    int choiceCount() const;
    // Shows `text` and keeps `id` without emitting chosen(); an id of an
    // entry in the list may be left out (it is then taken from the list).
    void setCurrent(const QString &text, const QVariant &id = {});
    // Makes the entry with this id current; false when there is none.
    bool setCurrentId(const QVariant &id);
    // Id of the current choice (invalid when none was chosen).
    QVariant currentId() const { return m_id; }

    // --- Date -----------------------------------------------------------------
    QDate date() const;
    // "yyyy-MM-dd".
    QString dateText() const;
    // Sets the date without emitting dateChosen().
    void setDate(const QDate &date);

    // --- Both -----------------------------------------------------------------
    // The text shown (a choice's text or the date as "yyyy-MM-dd").
    QString text() const;
    // Whether the list or picker is shown (the field is being edited).
    bool isEditing() const;
    QLineEdit *flatEdit() const { return m_flat; }
    QComboBox *comboBox() const { return m_combo; }    // List only
    DateEdit *datePicker() const { return m_picker; } // Date only

Q_SIGNALS:
    // The operator picked an entry (mouse or arrow keys in the list).
    void chosen(const QString &text, const QVariant &id);
    // The operator changed the date.
    void dateChosen(const QDate &date);
    // The field was entered: the list or picker is shown and has the focus.
    void editingStarted();
    // The list or picker was left; its text is back in the flat edit.
    void editingFinished();

protected:
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startEditing(Qt::FocusReason reason);
    void finishEditing();
    QWidget *editor() const;

    Kind m_kind;
    QStackedLayout *m_stack = nullptr;
    QLineEdit *m_flat = nullptr;
    QComboBox *m_combo = nullptr;
    DateEdit *m_picker = nullptr;
    QVariant m_id;
    bool m_settingDate = false;
    bool m_leftBackwards = false;
};

} // namespace lcjxc
