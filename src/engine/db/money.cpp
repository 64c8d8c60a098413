#include "money.h"

#include <QLocale>

#include <cmath>

namespace lcjxc {

namespace {

// Divides a 128-bit numerator by a positive or negative divisor, rounding the
// quotient half-to-even.
qint64 divideHalfEven(__int128 num, __int128 den)
{
    if (den == 0)
        return 0;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r != 0) {
        __int128 twice = (r < 0 ? -r : r) * 2;
        if (twice > den || (twice == den && (q % 2 != 0)))
            q += (num < 0) ? -1 : 1;
    }
    return qint64(q);
}

qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return {};
    // Go through the shortest decimal text of the double so that 0.1235 stays
    // 0.1235 instead of 0.12349999...
    const QString text = QString::number(value, 'f', 8);
    auto parsed = parse(text);
    return parsed.value_or(Money());
}

std::optional<Money> Money::parse(QStringView text)
{
    QString s = text.trimmed().toString();
    s.remove(QChar(u',')).remove(QChar(0xFFE5)).remove(QChar(0x00A5));
    s = s.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    bool negative = false;
    int i = 0;
    if (s[0] == u'-' || s[0] == u'+') {
        negative = s[0] == u'-';
        i = 1;
    }
    __int128 intPart = 0;
    __int128 fracDigits = 0;
    int fracCount = 0;
    bool anyDigit = false;
    bool seenPoint = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'.') {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
            continue;
        }
        if (!c.isDigit() || c.unicode() > u'9')
            return std::nullopt;
        anyDigit = true;
        const int d = c.unicode() - u'0';
        if (!seenPoint) {
            intPart = intPart * 10 + d;
            if (intPart > (__int128(1) << 62) / Scale)
                return std::nullopt;
        } else if (fracCount < 18) {
            fracDigits = fracDigits * 10 + d;
            ++fracCount;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    __int128 total = intPart * Scale;
    if (fracCount <= 4) {
        total += fracDigits * pow10(4 - fracCount);
    } else {
        total += divideHalfEven(fracDigits, pow10(fracCount - 4));
    }
    return fromRaw(qint64(negative ? -total : total));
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
    case QMetaType::ULongLong:
        return fromWhole(value.toLongLong());
    case QMetaType::Bool:
        return fromWhole(value.toBool() ? 1 : 0);
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    return parse(value.toString()).value_or(Money());
}

Money Money::operator*(Money o) const
{
    return fromRaw(divideHalfEven(__int128(m_raw) * o.m_raw, Scale));
}

Money Money::operator/(Money o) const
{
    if (o.m_raw == 0)
        return {};
    return fromRaw(divideHalfEven(__int128(m_raw) * Scale, o.m_raw));
}

Money Money::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    const qint64 unit = pow10(4 - decimals);
    return fromRaw(divideHalfEven(m_raw, unit) * unit);
}

Money Money::truncated(int decimals) const
{
    if (decimals >= 4)
        return *this;
    const qint64 unit = pow10(4 - decimals);
    return fromRaw(m_raw / unit * unit);
}

QString Money::toString(int decimals) const
{
    decimals = qBound(0, decimals, 4);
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
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

} // namespace lcjxc
