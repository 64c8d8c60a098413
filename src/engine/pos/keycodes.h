#pragma once

#include <QKeyCombination>

namespace lcjxc {

// This platform's keys and the Windows virtual-key codes the point of sale
// stores for them (`gnb.jz`). The keypad's digits and its * + - . / have codes
// of their own, told apart by Qt::KeypadModifier; the navigation keys and
// Enter have one code wherever they lie. Shifted symbols have the code of
// their key (":" is 186, as ";").
namespace KeyCodes {

// The code of a key press; 0 for a key without one.
int fromQt(int key, Qt::KeyboardModifiers modifiers);
inline int fromQt(QKeyCombination key) { return fromQt(key.key(), key.keyboardModifiers()); }
// The key a code stands for (with Qt::KeypadModifier for the keypad's own
// keys); Qt::Key_unknown for a code without one.
QKeyCombination toQt(int code);

} // namespace KeyCodes
} // namespace lcjxc
