/*
 * Measures text width in whole pixels by summing each character's advance, cached for the last
 * font used.
 */
#include "textwidths.h"

#include <QFontMetricsF>
#include <QtMath>

namespace lcjxc {

int TextWidths::width(const QFont &font, const QString &text)
{
    if (font != m_font) {
        m_font = font;
        m_advances.clear();
    }
    const QFontMetricsF metrics(m_font);
    qreal total = 0;
    for (const QChar c : text) {
        // A surrogate half has no advance of its own, so such text is measured whole.
        if (c.isSurrogate())
            return qCeil(metrics.horizontalAdvance(text));
        auto known = m_advances.constFind(c.unicode());
        if (known == m_advances.cend())
            known = m_advances.insert(c.unicode(), metrics.horizontalAdvance(c));
        total += *known;
    }
    return qCeil(total);
}

} // namespace lcjxc
