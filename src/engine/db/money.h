#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>
#include <optional>

namespace lcjxc {

// A fixed-point amount with four decimals, held as a 64-bit count of
// ten-thousandths. Used for money and for quantities, which may be fractional.
// Arithmetic is exact; products and quotients round half-to-even back to four
// decimals.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    constexpr Money(int whole) : m_raw(qint64(whole) * Scale) {}

    static constexpr Money fromRaw(qint64 tenThousandths)
    {
        Money m;
        m.m_raw = tenThousandths;
        return m;
    }
    static constexpr Money fromWhole(qint64 whole) { return fromRaw(whole * Scale); }
    // Nearest amount of four decimals, ties to even.
    static Money fromDouble(double value);
    // Reads "1234.5", "-0.25", "1,234.50", "￥12.00", "+3". Returns nothing for
    // text that is not a number; more than four decimals round half-to-even.
    static std::optional<Money> parse(QStringView text);
    static std::optional<Money> parse(const char *text) { return parse(QString::fromUtf8(text)); }
    // The amount of a text known to be a number (literals in code and tests);
    // 0 when it is not one.
    static Money of(const char *text) { return parse(text).value_or(Money()); }
    // Database values: doubles (SQLite REAL), numeric strings (PostgreSQL
    // NUMERIC in high precision), integers, null (as 0).
    static Money fromVariant(const QVariant &value);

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
    Money abs() const { return fromRaw(m_raw < 0 ? -m_raw : m_raw); }

    constexpr Money operator-() const { return fromRaw(-m_raw); }
    constexpr Money operator+(Money o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Money operator-(Money o) const { return fromRaw(m_raw - o.m_raw); }
    Money operator*(Money o) const;
    // Division by zero gives 0; callers that must refuse it check first.
    Money operator/(Money o) const;
    Money &operator+=(Money o) { m_raw += o.m_raw; return *this; }
    Money &operator-=(Money o) { m_raw -= o.m_raw; return *this; }
    Money &operator*=(Money o) { return *this = *this * o; }
    Money &operator/=(Money o) { return *this = *this / o; }

    constexpr auto operator<=>(const Money &) const = default;
    constexpr bool operator==(const Money &) const = default;

private:
    qint64 m_raw = 0;
};

using Quantity = Money;

} // namespace lcjxc

Q_DECLARE_METATYPE(lcjxc::Money)
