#include "numberedit.h"

#include "messages.h"
#include "numberformat.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QValidator>

namespace lcjxc {

namespace {

// Accepts what can become a number; refuses letters and other signs.
class NumberValidator : public QValidator
{
public:
    NumberValidator(const NumberEdit *edit) : QValidator(const_cast<NumberEdit *>(edit)), m_edit(edit) {}

    State validate(QString &input, int &) const override
    {
        QString s = input;
        s.remove(u',').remove(QChar(0xFFE5)).remove(QChar(0x00A5)).remove(u' ');
        if (s.isEmpty())
            return Intermediate;
        int i = 0;
        if (s.at(0) == u'+' || s.at(0) == u'-') {
            if (s.at(0) == u'-' && !m_edit->allowsNegative())
                return Invalid;
            i = 1;
        }
        bool point = false;
        bool digit = false;
        for (; i < s.size(); ++i) {
            const QChar c = s.at(i);
            if (c == u'.') {
                if (point)
                    return Invalid;
                point = true;
            } else if (c >= u'0' && c <= u'9') {
                digit = true;
            } else {
                return Invalid;
            }
        }
        if (!digit)
            return Intermediate;
        // Digits that Money cannot hold (too large) are refused.
        return Money::parse(s) ? Acceptable : Invalid;
    }

private:
    const NumberEdit *m_edit;
};

} // namespace

NumberEdit::NumberEdit(const QString &displayPattern, QWidget *parent)
    : QLineEdit(parent), m_pattern(displayPattern)
{
    setValidator(new NumberValidator(this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, &NumberEdit::onTextEdited);
    showValue();
}

void NumberEdit::setValue(Money value)
{
    const bool changed = value != m_value;
    m_value = value;
    m_blank = false;
    showValue();
    if (changed)
        Q_EMIT valueChanged(m_value);
}

void NumberEdit::setDisplayPattern(const QString &pattern)
{
    m_pattern = pattern;
    showValue();
}

void NumberEdit::setAllowNegative(bool allow)
{
    m_allowNegative = allow;
}

void NumberEdit::setBlankAllowed(bool allowed)
{
    m_blankAllowed = allowed;
    m_blank = allowed && m_value.isZero();
    showValue();
}

QString NumberEdit::displayText() const
{
    return formatNumber(m_value, m_pattern);
}

void NumberEdit::showValue()
{
    if (isBlank()) {
        setText(QString());
    } else if (hasFocus()) {
        // Every decimal the value has, and at least those of the pattern.
        QString exact = m_value.toPlain();
        const QString shown = formatNumber(m_value, m_pattern);
        const qsizetype shownPoint = shown.indexOf(u'.');
        const int shownDecimals = shownPoint < 0 ? 0 : int(shown.size() - shownPoint - 1);
        const qsizetype exactPoint = exact.indexOf(u'.');
        const int exactDecimals = exactPoint < 0 ? 0 : int(exact.size() - exactPoint - 1);
        if (exactDecimals < shownDecimals)
            exact = m_value.toString(qMin(shownDecimals, 4));
        setText(exact);
    } else {
        setText(displayText());
    }
}

void NumberEdit::onTextEdited(const QString &text)
{
    Money value;
    if (!text.trimmed().isEmpty()) {
        const auto parsed = Money::parse(text);
        if (!parsed)
            return; // unfinished ("-", "."): the value stays until the field is left
        value = *parsed;
        m_blank = false;
    } else {
        m_blank = true;
    }
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged(m_value);
    Q_EMIT valueEdited(m_value);
}

void NumberEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    showValue();
    if (m_selectOnFocus && !isReadOnly()) {
        // At once, so that keys already on their way replace the figure
        // instead of joining its decimals; and again once the event is
        // over, since a mouse press that gave the focus places the cursor.
        selectAll();
        QTimer::singleShot(0, this, [this] {
            if (hasFocus())
                selectAll();
        });
    }
}

void NumberEdit::keyPressEvent(QKeyEvent *event)
{
    // The text the key would make: a figure too large is refused with the
    // system's message, the field keeps its value and the focus.
    QString candidate = text();
    const bool outOfRange = !event->text().isEmpty() && !isReadOnly()
                            && Money::isOutOfRange(candidate.replace(hasSelectedText() ? selectionStart() : cursorPosition(),
                                                                     selectedText().size(), event->text()));
    QLineEdit::keyPressEvent(event);
    if (outOfRange) {
        Messages::info(this, Money::OutOfRange);
        setFocus(Qt::OtherFocusReason);
    }
}

void NumberEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    showValue();
}

MoneyEdit::MoneyEdit(QWidget *parent) : NumberEdit(NumberPattern::TwoDecimals, parent) {}

QuantityEdit::QuantityEdit(QWidget *parent) : NumberEdit(NumberPattern::Plain, parent) {}

} // namespace lcjxc
