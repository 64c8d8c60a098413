#pragma once

#include "engine/db/money.h"

#include <QLineEdit>

namespace lcjxc {

// A line edit holding an exact amount of four decimals. While the field is
// not being edited it shows the value in its display pattern (numberformat.h,
// e.g. "0.00"); while it has the focus it shows every decimal the value has,
// so the four decimals survive a visit. Typing anything but a number is
// refused as it is typed, and so is a figure beyond the money type's range
// ("金额超出范围！"); a text left unfinished ("-", ".") goes back to the
// last value when the field is left; an empty field is 0.
//
//   auto *paid = new MoneyEdit(this);           // shows "0.00"
//   paid->setObjectName("dxCurrencyEdit2");
//   paid->setValue(Money::of("12.3456"));       // shows "12.35", keeps 12.3456
//   connect(paid, &MoneyEdit::valueEdited, ...) // only what the operator types
//
// Use MoneyEdit for amounts and prices, QuantityEdit for quantities.
class NumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumberEdit(const QString &displayPattern, QWidget *parent = nullptr);

    Money value() const { return m_value; }
    // Sets the value (rounded to four decimals already by Money) and shows it;
    // emits valueChanged when it differs, never valueEdited.
    void setValue(Money value);

    // Pattern of the text shown outside editing: "0.00", ",0.00", "￥,0.00", "#".
    void setDisplayPattern(const QString &pattern);
    QString displayPattern() const { return m_pattern; }
    // Whether a minus sign may be typed (default yes).
    void setAllowNegative(bool allow);
    bool allowsNegative() const { return m_allowNegative; }
    // A field that may stay empty (an amount the operator must type): it
    // starts empty, an emptied field stays empty when left, and isBlank()
    // tells it apart from a typed 0. The value of an empty field is 0;
    // setValue() fills it.
    void setBlankAllowed(bool allowed);
    bool isBlank() const { return m_blankAllowed && m_blank; }
    // Selects the whole text when the field is entered (default yes), so a
    // new figure replaces the old one.
    void setSelectOnFocus(bool select) { m_selectOnFocus = select; }

    // The text the field shows for its value outside editing.
    QString displayText() const;

Q_SIGNALS:
    // Every change of the value, by typing or by setValue().
    void valueChanged(lcjxc::Money value);
    // A change typed by the operator.
    void valueEdited(lcjxc::Money value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void onTextEdited(const QString &text);
    void showValue();

    Money m_value;
    QString m_pattern;
    bool m_allowNegative = true;
    bool m_selectOnFocus = true;
    bool m_blankAllowed = false;
    bool m_blank = false;
};

// Amounts and prices: shows "0.00" unless told otherwise.
class MoneyEdit : public NumberEdit
{
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget *parent = nullptr);
};

// Quantities, which may be fractional: shows the shortest exact text ("2.5").
class QuantityEdit : public NumberEdit
{
    Q_OBJECT
public:
    explicit QuantityEdit(QWidget *parent = nullptr);
};

} // namespace lcjxc
