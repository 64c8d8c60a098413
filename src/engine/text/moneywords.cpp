#include "engine/text/moneywords.h"

namespace lcjxc {

namespace {

const QString Digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

QChar digitChar(int d) { return Digits.at(d); }

// The words of a positive whole number of yuan, without "元". Units are
// written from the right: 拾 佰 仟 万 for the first four places, 拾 佰 仟
// again up to the hundred millions (adding 万 when the ten-thousands digit was
// a zero), 亿 after the hundred-millions digit, then 拾 佰 仟 万 once more.
// Places beyond the thirteenth get digits only.
QString integerWords(quint64 whole)
{
    const QString digits = QString::number(whole);
    const QChar wan(u'万');
    QString r;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        const int d = digits.at(n - 1 - i).digitValue();
        QString unit;
        if (d > 0) {
            switch (i) {
            case 1: case 5: case 9: unit = QStringLiteral("拾"); break;
            case 2: case 6: case 10: unit = QStringLiteral("佰"); break;
            case 3: case 7: case 11: unit = QStringLiteral("仟"); break;
            case 4: case 12: unit = QString(wan); break;
            default: break;
            }
            if (i >= 5 && i <= 7 && !r.contains(wan))
                unit += wan;
        }
        r = digitChar(d) + unit + r;
        if (i == 8)
            r.insert(1, u'亿');
    }
    // A run of zeros reads as one 零; no 零 at the end or before 亿.
    for (qsizetype at = r.indexOf(QStringLiteral("零零")); at >= 0; at = r.indexOf(QStringLiteral("零零")))
        r.remove(at, 1);
    if (r.size() > 1 && r.endsWith(u'零'))
        r.chop(1);
    const qsizetype zeroYi = r.indexOf(QStringLiteral("零亿"));
    if (zeroYi >= 0)
        r.remove(zeroYi, 1);
    return r;
}

} // namespace

QString DXRmb(Money amount)
{
    // Work on whole fen: digits past the second decimal are dropped.
    const qint64 raw = amount.raw();
    const quint64 absRaw = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    const quint64 fenTotal = absRaw / quint64(Money::Scale / 100);
    const quint64 whole = fenTotal / 100;
    const int jiao = int(fenTotal / 10 % 10);
    const int fen = int(fenTotal % 10);

    if (fenTotal == 0)
        return QStringLiteral("零元整");

    QString r;
    if (whole > 0) {
        r = integerWords(whole) + u'元';
        if (jiao == 0 && fen == 0)
            r += u'整';
        else if (jiao == 0)
            r += digitChar(0);
    }
    if (jiao > 0)
        r += digitChar(jiao) + QStringLiteral("角");
    if (fen > 0)
        r += digitChar(fen) + QStringLiteral("分");
    return raw < 0 ? QStringLiteral("负") + r : r;
}

} // namespace lcjxc
