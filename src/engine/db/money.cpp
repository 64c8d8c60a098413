/*
 * Implements Money's checked fixed-point arithmetic, its reading from text, doubles and database
 * values, and its formatting. Sums, differences, products, quotients and rounding are worked in
 * 128-bit integers and passed through fitting(), which throws MoneyOverflow when the result leaves
 * ±MaxRaw; checkedSum() and checkedProduct() use fits() to return nothing instead. One read()
 * routine serves parse(), isOutOfRange(), fromDouble() and fromVariant(), and roundedQuotient()
 * supplies the half-to-even rounding that read(), products, quotients and rounded() share.
 */
#include "money.h"

#include <QLocale>

#include <cmath>

namespace lcjxc {

namespace {

// Divides a 128-bit numerator by a positive or negative divisor, rounding the
// quotient half-to-even; the quotient stays 128 bits wide for the range check.
__int128 roundedQuotient(__int128 num, __int128 den)
{
    // A zero divisor gives 0 rather than trapping; operator/ refuses a zero divisor itself before
    // calling this.
    if (den == 0)
        return 0;
    // With the divisor made positive, the remainder carries the numerator's sign, so the step away
    // from zero below depends on num alone.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r != 0) {
        // Twice the remainder is compared with the divisor: more than half rounds away from zero,
        // exactly half only when q is odd. 12345/10 gives q 1234, r 5, a tie on an even q, so 1234
        // stays; 12355/10 gives 1235, odd, so 1236.
        __int128 twice = (r < 0 ? -r : r) * 2;
        if (twice > den || (twice == den && (q % 2 != 0)))
            q += (num < 0) ? -1 : 1;
    }
    return q;
}

// Ten to the power n; an n of zero or less gives 1.
qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

MoneyOverflow::MoneyOverflow(QString detail) : EngineError(Money::OutOfRange, std::move(detail)) {}

namespace {

enum class Reading { Number, NotNumber, OutOfRange };

// Reads a decimal text into ten-thousandths; see Money::parse().
Reading read(QStringView text, qint64 &raw)
{
    QString s = text.trimmed().toString();
    // Thousands commas and the two currency signs are dropped wherever they stand, then the spaces
    // they leave at the ends are trimmed.
    s.remove(QChar(u',')).remove(QChar(0xFFE5)).remove(QChar(0x00A5));
    s = s.trimmed();
    if (s.isEmpty())
        return Reading::NotNumber;
    bool negative = false;
    int i = 0;
    if (s[0] == u'-' || s[0] == u'+') {
        negative = s[0] == u'-';
        i = 1;
    }
    // Past this whole part every value is out of range; the digits are still
    // read to tell a long number from a text that is not one.
    constexpr __int128 WholeLimit = __int128(Money::MaxRaw / Money::Scale) + 1;
    __int128 intPart = 0;
    __int128 fracDigits = 0;
    int fracCount = 0;
    bool anyDigit = false;
    bool seenPoint = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'.') {
            if (seenPoint)
                return Reading::NotNumber;
            seenPoint = true;
            continue;
        }
        // isDigit() also accepts the digits of other scripts; the second test keeps only ASCII 0
        // to 9.
        if (!c.isDigit() || c.unicode() > u'9')
            return Reading::NotNumber;
        anyDigit = true;
        const int d = c.unicode() - u'0';
        if (!seenPoint) {
            // Once the whole part passes WholeLimit it stops growing, so the 128-bit value cannot
            // overflow however many digits follow.
            if (intPart <= WholeLimit)
                intPart = intPart * 10 + d;
        } else if (fracCount < 18) {
            fracDigits = fracDigits * 10 + d;
            ++fracCount;
        }
    }
    if (!anyDigit)
        return Reading::NotNumber;
    if (intPart > WholeLimit)
        return Reading::OutOfRange;
    __int128 total = intPart * Money::Scale;
    // Up to four decimals scale up exactly ("2.5": 5 times 1000 gives 5000); more are rounded
    // half-to-even to four ("0.12345" gives 1234).
    if (fracCount <= 4)
        total += fracDigits * pow10(4 - fracCount);
    else
        total += roundedQuotient(fracDigits, pow10(fracCount - 4));
    // The check is made before the sign is applied; because MinRaw is -MaxRaw, the negative of any
    // accepted total fits.
    if (total > Money::MaxRaw)
        return Reading::OutOfRange;
    raw = qint64(negative ? -total : total);
    return Reading::Number;
}

// A raw result of 128-bit arithmetic, or MoneyOverflow when it does not fit.
Money fitting(__int128 raw, const char *what)
{
    if (raw > Money::MaxRaw || raw < Money::MinRaw)
        throw MoneyOverflow(QString::fromLatin1(what));
    return Money::fromRaw(qint64(raw));
}

bool fits(__int128 raw) { return raw <= Money::MaxRaw && raw >= Money::MinRaw; }

} // namespace

Money Money::fromWhole(qint64 whole) { return fitting(__int128(whole) * Scale, "whole amount"); }

Money Money::fromDouble(double value)
{
    // NaN reads as zero; infinities and magnitudes of 1e16 or more throw at once.
    if (std::isnan(value))
        return {};
    if (!std::isfinite(value) || std::fabs(value) >= 1e16)
        throw MoneyOverflow(QStringLiteral("value %1").arg(value));
    // Most doubles are the nearest double to an amount of four decimals (as
    // written by toDouble() and SQL round(x, 4)): that amount, found at once.
    if (std::fabs(value) < 1e11) {
        // Below 1e11 the scaled value stays under 1e15, a whole number a double holds exactly, so
        // the round-trip test is exact: 2.5 scales to 25000 and 25000 / 10000 gives back 2.5.
        const double scaled = std::nearbyint(value * Scale);
        if (scaled / Scale == value)
            return fromRaw(qint64(scaled));
    }
    // Go through the shortest decimal text of the double so that 0.1235 stays
    // 0.1235 instead of 0.12349999...
    const QString text = QString::number(value, 'f', 8);
    qint64 raw = 0;
    if (read(text, raw) == Reading::OutOfRange)
        throw MoneyOverflow(QStringLiteral("value %1").arg(text));
    return fromRaw(raw);
}

std::optional<Money> Money::parse(QStringView text)
{
    qint64 raw = 0;
    if (read(text, raw) != Reading::Number)
        return std::nullopt;
    return fromRaw(raw);
}

bool Money::isOutOfRange(QStringView text)
{
    qint64 raw = 0;
    return read(text, raw) == Reading::OutOfRange;
}

bool Money::isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return value.metaType() == QMetaType::fromType<Money>();
    }
}

Money Money::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        // Whole numbers go through fromWhole(), whose 128-bit multiply throws when the amount in
        // ten-thousandths would not fit.
        return fromWhole(value.toLongLong());
    case QMetaType::ULongLong:
        // An unsigned value above the signed maximum is refused before the signed conversion.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            throw MoneyOverflow(value.toString());
        return fromWhole(value.toLongLong());
    case QMetaType::Bool:
        return fromWhole(value.toBool() ? 1 : 0);
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    // Anything else, PostgreSQL numeric text included, is read as text: a text that is no number
    // gives 0, one beyond the range throws.
    const QString text = value.toString();
    qint64 raw = 0;
    switch (read(text, raw)) {
    case Reading::Number:
        return fromRaw(raw);
    case Reading::OutOfRange:
        throw MoneyOverflow(QStringLiteral("stored value %1").arg(text));
    case Reading::NotNumber:
        break;
    }
    return {};
}

Money Money::operator-() const { return fitting(-__int128(m_raw), "negation"); }

Money Money::operator+(Money o) const { return fitting(__int128(m_raw) + o.m_raw, "sum"); }

Money Money::operator-(Money o) const { return fitting(__int128(m_raw) - o.m_raw, "difference"); }

std::optional<Money> Money::checkedProduct(Money a, Money b)
{
    // Both raw values carry a factor of Scale, so the product is divided by Scale once: 1.5 × 2.25
    // is 15000 × 22500 = 337500000, divided by 10000 gives 33750, that is 3.375.
    const __int128 raw = roundedQuotient(__int128(a.m_raw) * b.m_raw, Scale);
    if (!fits(raw))
        return std::nullopt;
    return fromRaw(qint64(raw));
}

std::optional<Money> Money::checkedSum(Money a, Money b)
{
    const __int128 raw = __int128(a.m_raw) + b.m_raw;
    if (!fits(raw))
        return std::nullopt;
    return fromRaw(qint64(raw));
}

Money Money::operator*(Money o) const
{
    return fitting(roundedQuotient(__int128(m_raw) * o.m_raw, Scale), "product");
}

Money Money::operator/(Money o) const
{
    if (o.m_raw == 0)
        return {};
    // The dividend is scaled up first to keep four decimals: 1 / 3 is 10000 × 10000 / 30000 =
    // 3333.33, rounded to 3333, that is 0.3333.
    return fitting(roundedQuotient(__int128(m_raw) * Scale, o.m_raw), "quotient");
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    // unit is the raw step of the wanted decimals; negative decimals round to tens and beyond.
    // 1.2350 to two decimals: 12350 / 100 is 123 remainder 50, a tie on odd 123, so 124 × 100,
    // that is 1.24.
    const qint64 unit = pow10(4 - decimals);
    return fitting(roundedQuotient(m_raw, unit) * unit, "rounding");
}

Money Money::truncated(int decimals) const
{
    if (decimals >= 4)
        return *this;
    const qint64 unit = pow10(4 - decimals);
    // Integer division truncates towards zero, so -1.239 to two decimals is -12390 / 100 = -123,
    // that is -1.23.
    return fromRaw(m_raw / unit * unit);
}

QString Money::toString(int decimals) const
{
    decimals = qBound(0, decimals, 4);
    // Rounding before printing means a value that rounds to zero, such as -0.004 at two decimals,
    // prints as "0.00" without a minus sign.
    const Money r = rounded(decimals);
    const qint64 a = r.m_raw < 0 ? -r.m_raw : r.m_raw;
    QString out = QString::number(a / Scale);
    if (decimals > 0) {
        const qint64 frac = (a % Scale) / pow10(4 - decimals);
        out += u'.' + QString::number(frac).rightJustified(decimals, u'0');
    }
    if (r.m_raw < 0)
        out.prepend(u'-');
    return out;
}

QString Money::toGrouped(int decimals) const
{
    QString plain = toString(decimals);
    const bool negative = plain.startsWith(u'-');
    if (negative)
        plain.remove(0, 1);
    const qsizetype point = plain.indexOf(u'.');
    QString whole = point < 0 ? plain : plain.left(point);
    const QString rest = point < 0 ? QString() : plain.mid(point);
    // Commas go in from the right every three digits: "1234567" becomes "1234,567", then
    // "1,234,567".
    for (qsizetype pos = whole.size() - 3; pos > 0; pos -= 3)
        whole.insert(pos, u',');
    return (negative ? QStringLiteral("-") : QString()) + whole + rest;
}

QString Money::toCurrency() const
{
    QString grouped = toGrouped(2);
    if (grouped.startsWith(u'-'))
        return QStringLiteral("-￥") + grouped.mid(1);
    return QStringLiteral("￥") + grouped;
}

QString Money::toPlain() const
{
    QString s = toString(4);
    // Trailing zeros, then a bare point, are cut: "5.0000" becomes "5", "2.5000" becomes "2.5".
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

} // namespace lcjxc
