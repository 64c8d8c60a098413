/*
 * A widget that stacks a read-only flat edit over either a combo box or a DateEdit and swaps them
 * as focus comes and goes. focusInEvent calls startEditing, which syncs the editor to the flat
 * text and shows it; the event filter watches the editor's focus-out and calls finishEditing,
 * which copies the editor's text back and shows the flat edit again. m_id holds the chosen entry's
 * data, m_settingDate silences dateChanged during programmatic changes, and m_leftBackwards
 * carries a Shift+Tab exit to the next focus-in.
 */
#include "choicefield.h"

#include "dateedit.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStackedLayout>

namespace lcjxc {

ChoiceField::ChoiceField(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setFocusPolicy(Qt::StrongFocus);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_flat = new QLineEdit(this);
    m_flat->setObjectName(QStringLiteral("flat"));
    m_flat->setReadOnly(true);
    m_flat->setFrame(false);
    // The flat edit never takes focus itself, so focus lands on this widget and its focusInEvent
    // opens the editor.
    m_flat->setFocusPolicy(Qt::NoFocus);
    // A click on the flat edit enters the field.
    m_flat->installEventFilter(this);
    m_stack->addWidget(m_flat);

    if (m_kind == List) {
        m_combo = new QComboBox(this);
        m_combo->setObjectName(QStringLiteral("list"));
        m_combo->setEditable(false);
        m_combo->installEventFilter(this);
        m_stack->addWidget(m_combo);
        // activated fires only on a user pick, not on setCurrentIndex, so setCurrent stays silent;
        // an empty item text keeps the flat text but still updates m_id.
        connect(m_combo, &QComboBox::activated, this, [this](int index) {
            m_id = m_combo->itemData(index);
            const QString text = m_combo->itemText(index);
            if (!text.isEmpty())
                m_flat->setText(text);
            Q_EMIT chosen(text, m_id);
        });
    } else {
        m_picker = new DateEdit(this);
        m_picker->setObjectName(QStringLiteral("picker"));
        m_picker->installEventFilter(this);
        m_stack->addWidget(m_picker);
        m_flat->setText(m_picker->dateText());
        connect(m_picker, &QDateEdit::dateChanged, this, [this](const QDate &d) {
            // Set by setDate and startEditing so that only the operator's date changes emit
            // dateChosen.
            if (m_settingDate)
                return;
            m_flat->setText(m_picker->dateText());
            Q_EMIT dateChosen(d);
        });
    }
    setFocusProxy(nullptr);
    setSizePolicy(m_flat->sizePolicy());
}

QWidget *ChoiceField::editor() const
{
    return m_kind == List ? static_cast<QWidget *>(m_combo) : static_cast<QWidget *>(m_picker);
}

void ChoiceField::setChoices(const QList<Choice> &choices)
{
    // List kind only: m_combo is null for a Date field.
    m_combo->clear();
    for (const Choice &c : choices)
        m_combo->addItem(c.text, c.id);
}

void ChoiceField::addChoice(const QString &text, const QVariant &id)
{
    if (m_combo)
        m_combo->addItem(text, id);
}

void ChoiceField::clearChoices()
{
    if (m_combo)
        m_combo->clear();
}

int ChoiceField::choiceCount() const
{
    return m_combo ? m_combo->count() : 0;
}

void ChoiceField::setCurrent(const QString &text, const QVariant &id)
{
    m_flat->setText(text);
    m_id = id;
    if (m_combo) {
        const int index = m_combo->findText(text.trimmed());
        // An explicit id wins; without one, the entry matching the trimmed text supplies it, so "
        // Main " finds "Main". No match leaves m_id invalid.
        if (!id.isValid() && index >= 0)
            m_id = m_combo->itemData(index);
        // Only a shown list moves its index; a hidden one is synced from the flat text by
        // startEditing.
        if (isEditing())
            m_combo->setCurrentIndex(index);
    }
}

bool ChoiceField::setCurrentId(const QVariant &id)
{
    if (!m_combo)
        return false;
    const int index = m_combo->findData(id);
    if (index < 0)
        return false;
    // Goes through setCurrent so the flat text, the id and a shown list's index stay in step.
    setCurrent(m_combo->itemText(index), m_combo->itemData(index));
    return true;
}

QDate ChoiceField::date() const
{
    return m_picker ? m_picker->date() : QDate();
}

QString ChoiceField::dateText() const
{
    return m_picker ? m_picker->dateText() : QString();
}

void ChoiceField::setDate(const QDate &date)
{
    if (!m_picker)
        return;
    m_settingDate = true;
    m_picker->setDate(date);
    m_settingDate = false;
    m_flat->setText(m_picker->dateText());
}

QString ChoiceField::text() const
{
    return m_flat->text();
}

bool ChoiceField::isEditing() const
{
    // The stack holds the flat edit and one editor, so any other current widget means editing.
    return m_stack->currentWidget() != m_flat;
}

void ChoiceField::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (event->reason() == Qt::BacktabFocusReason && m_leftBackwards) {
        // Shift+Tab out of the list lands here first: go on to the field before.
        m_leftBackwards = false;
        // The flag is cleared first so the next backwards entry opens the editor as usual.
        focusPreviousChild();
        return;
    }
    startEditing(event->reason());
}

void ChoiceField::startEditing(Qt::FocusReason reason)
{
    m_leftBackwards = false;
    if (m_combo) {
        const int index = m_combo->findText(m_flat->text().trimmed());
        // Text not in the list gives index -1, an empty selection.
        m_combo->setCurrentIndex(index);
    } else {
        m_settingDate = true;
        m_picker->setDate(m_picker->date());
        m_settingDate = false;
    }
    // The editor is made current before it gets the focus, since a hidden widget cannot take it.
    m_stack->setCurrentWidget(editor());
    editor()->setFocus(reason);
    Q_EMIT editingStarted();
}

void ChoiceField::finishEditing()
{
    if (!isEditing())
        return;
    if (m_combo) {
        const QString text = m_combo->currentText();
        // An empty current text (nothing selected) keeps the previous flat text and id.
        if (!text.isEmpty()) {
            m_flat->setText(text);
            m_id = m_combo->currentData();
        }
    } else {
        m_flat->setText(m_picker->dateText());
    }
    m_stack->setCurrentWidget(m_flat);
    Q_EMIT editingFinished();
}

bool ChoiceField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_flat && event->type() == QEvent::MouseButtonPress && isEnabled()) {
        setFocus(Qt::MouseFocusReason);
        // Swallowing the press keeps the read-only edit from handling it; the focus-in that
        // follows opens the editor.
        return true;
    }
    if (watched == editor() && event->type() == QEvent::FocusOut) {
        auto *fe = static_cast<QFocusEvent *>(event);
        // The list's own pop-up and the calendar take the focus for a moment.
        if (fe->reason() == Qt::PopupFocusReason || QApplication::activePopupWidget())
            return false;
        const QWidget *now = QApplication::focusWidget();
        // Focus moving to the editor or one of its children is not leaving the field.
        if (now && (now == editor() || editor()->isAncestorOf(now)))
            return false;
        // Recorded before finishEditing so the Shift+Tab focus-in that follows continues
        // backwards.
        m_leftBackwards = fe->reason() == Qt::BacktabFocusReason;
        finishEditing();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lcjxc
