#include "engine/text/pinyin.h"

#include <QStringEncoder>

#include <iterator>

namespace lcjxc {

namespace {

// Level-1 hanzi of GB2312 are ordered by pinyin, so each initial letter owns
// one inclusive range of codes. There is no I, U or V.
struct InitialRange
{
    quint16 from;
    quint16 to;
    char letter;
};

constexpr InitialRange Ranges[] = {
    {0xB0A1, 0xB0C4, 'A'}, {0xB0C5, 0xB2C0, 'B'}, {0xB2C1, 0xB4ED, 'C'}, {0xB4EE, 0xB6E9, 'D'},
    {0xB6EA, 0xB7A1, 'E'}, {0xB7A2, 0xB8C0, 'F'}, {0xB8C1, 0xB9FD, 'G'}, {0xB9FE, 0xBBF6, 'H'},
    {0xBBF7, 0xBFA5, 'J'}, {0xBFA6, 0xC0AB, 'K'}, {0xC0AC, 0xC2E7, 'L'}, {0xC2E8, 0xC4C2, 'M'},
    {0xC4C3, 0xC5B5, 'N'}, {0xC5B6, 0xC5BD, 'O'}, {0xC5BE, 0xC6D9, 'P'}, {0xC6DA, 0xC8BA, 'Q'},
    {0xC8BB, 0xC8F5, 'R'}, {0xC8F6, 0xCBF9, 'S'}, {0xCBFA, 0xCDD9, 'T'}, {0xCDDA, 0xCEF3, 'W'},
    {0xCEF4, 0xD1B8, 'X'}, {0xD1B9, 0xD4D0, 'Y'}, {0xD4D1, 0xD7F9, 'Z'},
};

} // namespace

QChar GetPYIndexChar(quint16 code)
{
    for (const InitialRange &r : Ranges) {
        if (code >= r.from && code <= r.to)
            return QLatin1Char(r.letter);
    }
    return QLatin1Char(' ');
}

QString Getpy(const QString &text)
{
    QString result;
    result.reserve(text.size());
    // GBK (code page 936) through the ICU converter Qt uses for named
    // encodings. Each character is encoded on its own so that one the code
    // page lacks becomes a blank instead of the encoder's "?" substitute.
    // Opening the converter costs more than encoding a name: each thread
    // keeps one (a document save spells the name of every line).
    thread_local QStringEncoder encoder("GBK");
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            result.append(c);
            ++i;
            continue;
        }
        // One character: a BMP unit or a surrogate pair.
        qsizetype len = 1;
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            len = 2;
        QChar letter = QLatin1Char(' ');
        // A lone surrogate is no character at all: a blank, and the encoder
        // never sees it (it would wait for its other half).
        if (encoder.isValid() && !(len == 1 && c.isSurrogate())) {
            const QByteArray bytes = encoder.encode(QStringView(text).mid(i, len));
            if (encoder.hasError()) {
                // The error flag sticks until the encoder is replaced.
                encoder = QStringEncoder("GBK");
            } else if (bytes.size() == 2) {
                const quint16 code = quint16((quint8(bytes.at(0)) << 8) | quint8(bytes.at(1)));
                letter = GetPYIndexChar(code);
            }
        }
        result.append(letter);
        i += len;
    }
    return result;
}

} // namespace lcjxc
