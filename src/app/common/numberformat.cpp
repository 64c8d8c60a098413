/*
 * formatNumber parses the pattern into prefix, suffix, grouping and decimal limits, renders the
 * absolute value with those decimals, re-attaches a minus only when a nonzero digit remains, and
 * inserts separators before the literal text is put back.
 */
#include "numberformat.h"

namespace lcjxc {

namespace {

struct Pattern
{
    QString prefix;
    QString suffix;
    bool grouped = false;
    bool shortest = false; // "#" alone: keep every decimal that is there
    int minDecimals = 0;
    int maxDecimals = 0;
};

bool isNumberChar(QChar c)
{
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}

Pattern parsePattern(const QString &text)
{
    Pattern p;
    // Index of the first '#' or '0'; -1 when the pattern has none.
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'#' || text.at(i) == u'0') {
            start = i;
            break;
        }
    }
    // A pattern of only literal text formats as the text followed by the shortest digits.
    if (start < 0) {
        // No numeric part at all: the value follows the text.
        p.prefix = text;
        p.shortest = true;
        return p;
    }
    // A separator or point directly before the first digit belongs to the number (",0.00").
    while (start > 0 && (text.at(start - 1) == u',' || text.at(start - 1) == u'.'))
        --start;
    qsizetype end = start;
    while (end < text.size() && isNumberChar(text.at(end)))
        ++end;
    p.prefix = text.left(start);
    p.suffix = text.mid(end);
    const QString number = text.mid(start, end - start);
    p.grouped = number.contains(u',');
    const qsizetype point = number.indexOf(u'.');
    if (point < 0) {
        // Without a point, "#" alone keeps every decimal, while any '0' (e.g. "0", ",0") means a
        // whole number.
        p.shortest = !number.contains(u'0');
        return p;
    }
    for (qsizetype i = point + 1; i < number.size(); ++i) {
        if (number.at(i) == u'0') {
            ++p.minDecimals;
            ++p.maxDecimals;
        } else if (number.at(i) == u'#') {
            ++p.maxDecimals;
        }
    }
    // Money holds four decimals, so more pattern decimals add nothing.
    p.minDecimals = qMin(p.minDecimals, 4);
    p.maxDecimals = qMin(p.maxDecimals, 4);
    return p;
}

QString group(QString digits)
{
    const qsizetype point = digits.indexOf(u'.');
    const qsizetype wholeEnd = point < 0 ? digits.size() : point;
    // Commas go every three digits leftward from the point: "1234567.50" has wholeEnd 7, giving
    // commas at 4 and 1, "1,234,567.50".
    for (qsizetype pos = wholeEnd - 3; pos > 0; pos -= 3)
        digits.insert(pos, u',');
    return digits;
}

} // namespace

QString formatNumber(Money value, const QString &pattern)
{
    // An empty pattern behaves as "#".
    const Pattern p = parsePattern(pattern.isEmpty() ? QStringLiteral("#") : pattern);
    QString digits;
    if (p.shortest) {
        digits = value.abs().toPlain();
    } else {
        digits = value.abs().toString(p.maxDecimals);
        if (p.maxDecimals > p.minDecimals) {
            // Only optional '#' decimals may be dropped: "0.##" on 2.5 gives "2.50", keep 2, so
            // "2.5"; on 2, "2.00" shrinks to "2." and the bare point goes, "2".
            qsizetype keep = digits.size() - (p.maxDecimals - p.minDecimals);
            while (digits.size() > keep && digits.endsWith(u'0'))
                digits.chop(1);
            if (digits.endsWith(u'.'))
                digits.chop(1);
        }
    }
    // The sign follows the rounding: -0.001 shown with two decimals is "0.00".
    bool negative = value.isNegative();
    if (negative) {
        bool allZero = true;
        for (QChar c : digits) {
            if (c.isDigit() && c != u'0') {
                allZero = false;
                break;
            }
        }
        negative = !allZero;
    }
    if (p.grouped)
        digits = group(digits);
    // Only these two prefixes take the minus before them; any other prefix keeps it after, as
    // "合计：-12".
    const bool currencyPrefix = p.prefix == QStringLiteral("￥") || p.prefix == QStringLiteral("$");
    if (negative && currencyPrefix)
        return u'-' + p.prefix + digits + p.suffix;
    return p.prefix + (negative ? QStringLiteral("-") : QString()) + digits + p.suffix;
}

} // namespace lcjxc
