#pragma once

#include <QChar>
#include <QString>

namespace lcjxc {

// Pinyin initials of a name, the short code (`jm`) by which goods, partners
// and staff are searched: "商品信息" gives "SPXX", "禾风可乐500ml" gives
// "HFKL500ml". ASCII characters are kept as typed; every other character
// becomes one capital letter when it is a level-1 hanzi of GB2312, else one
// blank (level-2 hanzi, full-width signs, characters GBK cannot encode). The
// result has one character per input character.
QString Getpy(const QString &text);

// The initial letter of the two-byte GBK code `code` (first byte * 256 +
// second byte), or a blank when the code is not a level-1 hanzi.
QChar GetPYIndexChar(quint16 code);

} // namespace lcjxc
