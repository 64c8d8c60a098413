#pragma once

#include <initializer_list>
#include <utility>

class QLineEdit;
class QPlainTextEdit;

namespace lcjxc {

struct TextField;

// Lets each edit take no more characters than the columns of its field hold
// (the engine's field list beside its checks), so nothing typed is refused by
// either backend:
//   limitLength({{m_name, fields.name}, {m_phone, fields.phone}});
void limitLength(std::initializer_list<std::pair<QLineEdit *, TextField>> edits);
// A multi-line edit has no maximum of its own: typed or pasted text beyond
// the limit is cut off where it went in.
void limitLength(QPlainTextEdit *edit, const TextField &field);
// The same with the number of characters given.
void limitLength(QPlainTextEdit *edit, int limit);

} // namespace lcjxc
