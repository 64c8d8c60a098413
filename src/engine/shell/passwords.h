#pragma once

#include <QString>

namespace lcjxc {

// Operator passwords (`czy.mm`). A password is stored as a salted slow hash
// (Argon2id through libsodium, in its "$argon2id$…" text form). A value that
// is not such a hash was stored in the clear by an earlier installation, or
// is the built-in operator's empty initial password; it matches only an
// entry that equals it exactly, letter case included.
//
// Blanks at either end of an entry are removed both when a password is set
// and when it is checked, so a password can always be typed again.
namespace Passwords {

// The form an entry is compared in: blanks at both ends removed.
QString normalized(const QString &entry);
// The value to store for `password` (normalized first). Throws EngineError
// when the hash cannot be computed (out of memory).
QString hash(const QString &password);
// Whether `stored` is a hash in this program's form.
bool isHash(const QString &stored);
// Whether `entry` matches the stored value.
bool verify(const QString &stored, const QString &entry);

} // namespace Passwords
} // namespace lcjxc
