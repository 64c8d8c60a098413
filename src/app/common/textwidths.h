#pragma once

#include <QFont>
#include <QHash>
#include <QString>

namespace lcjxc {

// Widths of texts as the sum of their characters' advances, each character
// measured once per font: far cheaper than laying out every text, and no
// narrower than the text drawn for the scripts of a shop's lists (they have
// no ligatures, and kerning only takes width away). A text with characters
// outside the basic plane is laid out whole. The advances are kept from one
// call to the next and measured again when the font changes.
class TextWidths
{
public:
    int width(const QFont &font, const QString &text);

private:
    QFont m_font;
    QHash<char16_t, qreal> m_advances;
};

} // namespace lcjxc
