#pragma once

#include "engine/errors.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>

namespace lcjxc {

// An amount that does not fit the money type: a product, sum or difference
// beyond its range, or a stored value too large to read. Carries the
// system's message "金额超出范围！".
class MoneyOverflow : public EngineError
{
public:
    explicit MoneyOverflow(QString detail = {});
};

// A fixed-point amount with four decimals, held as a 64-bit count of
// ten-thousandths. Used for money and for quantities, which may be fractional.
// Arithmetic is exact and checked: a result outside the range ±Max throws
// MoneyOverflow, never wraps. Products and quotients round half-to-even back
// to four decimals.
class Money
{
public:
    static constexpr qint64 Scale = 10000;
    // The largest raw value; the range is symmetric, -Max is the smallest.
    static constexpr qint64 MaxRaw = std::numeric_limits<qint64>::max();
    static constexpr qint64 MinRaw = -MaxRaw;
    inline static const QString OutOfRange = QStringLiteral("金额超出范围！");

    constexpr Money() = default;
    constexpr Money(int whole) : m_raw(qint64(whole) * Scale) {}

    static constexpr Money fromRaw(qint64 tenThousandths)
    {
        Money m;
        m.m_raw = tenThousandths;
        return m;
    }
    static Money fromWhole(qint64 whole);
    static constexpr Money max() { return fromRaw(MaxRaw); }
    static constexpr Money min() { return fromRaw(MinRaw); }
    // Nearest amount of four decimals, ties to even.
    static Money fromDouble(double value);
    // Reads "1234.5", "-0.25", "1,234.50", "￥12.00", "+3". Returns nothing for
    // text that is not a number or a number beyond the range; more than four
    // decimals round half-to-even.
    static std::optional<Money> parse(QStringView text);
    // Whether the text is a number whose value lies beyond the range (the
    // case parse() cannot tell apart from a text that is not a number).
    static bool isOutOfRange(QStringView text);
    static std::optional<Money> parse(const char *text) { return parse(QString::fromUtf8(text)); }
    // The amount of a text known to be a number (literals in code and tests);
    // 0 when it is not one.
    static Money of(const char *text) { return parse(text).value_or(Money()); }
    // Database values: doubles (SQLite REAL), numeric strings (PostgreSQL
    // NUMERIC in high precision), integers, null (as 0). A value beyond the
    // range throws MoneyOverflow: a stored amount is never read as 0.
    static Money fromVariant(const QVariant &value);
    // Whether a value holds a number: an amount or one of the arithmetic
    // types (a text that reads as a number is not one).
    static bool isNumber(const QVariant &value);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // The value to bind in SQL.
    QVariant toVariant() const { return toDouble(); }
    // Lets an amount stand directly in a parameter list: db.exec(sql, {price}).
    operator QVariant() const { return toDouble(); }

    // Fixed decimals without grouping: toString() gives "0.00" style.
    QString toString(int decimals = 2) const;
    // "￥,0.00": the yuan sign, thousands separators, two decimals.
    QString toCurrency() const;
    // Thousands separators and two decimals without the sign (",0.00").
    QString toGrouped(int decimals = 2) const;
    // Shortest text that keeps the value: "5", "2.5", "0.1234".
    QString toPlain() const;

    Money rounded(int decimals) const;   // half-to-even
    Money truncated(int decimals) const; // towards zero
    qint64 wholePart() const { return m_raw / Scale; }
    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }
    bool isWhole() const { return m_raw % Scale == 0; }
    Money abs() const { return m_raw < 0 ? -*this : *this; }

    Money operator-() const;
    Money operator+(Money o) const;
    Money operator-(Money o) const;
    Money operator*(Money o) const;
    // Division by zero gives 0; callers that must refuse it check first.
    Money operator/(Money o) const;
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    Money &operator*=(Money o) { return *this = *this * o; }
    Money &operator/=(Money o) { return *this = *this / o; }

    constexpr auto operator<=>(const Money &) const = default;
    constexpr bool operator==(const Money &) const = default;

    // The product or sum if it fits, without throwing: for fields that
    // refuse an input whose result would not fit.
    static std::optional<Money> checkedProduct(Money a, Money b);
    static std::optional<Money> checkedSum(Money a, Money b);

private:
    qint64 m_raw = 0;
};

using Quantity = Money;

} // namespace lcjxc

Q_DECLARE_METATYPE(lcjxc::Money)
