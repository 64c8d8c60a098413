/*
 * Stores and checks operator passwords with libsodium's Argon2id string hash, initializing the
 * library once per process before any hash or verify.
 */
#include "passwords.h"

#include "engine/errors.h"

#include <sodium.h>

#include <mutex>

namespace lcjxc::Passwords {

namespace {

void ensureSodium()
{
    static std::once_flag once;
    // If sodium_init fails, the exception leaves the once_flag unset, so the next call tries
    // again.
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw EngineError(QStringLiteral("密码功能初始化失败！"), QStringLiteral("sodium_init"));
    });
}

const QString kPrefix = QStringLiteral(crypto_pwhash_STRPREFIX);

} // namespace

QString normalized(const QString &entry) { return entry.trimmed(); }

QString hash(const QString &password)
{
    ensureSodium();
    const QByteArray utf8 = normalized(password).toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw EngineError(QStringLiteral("密码设置失败！"), QStringLiteral("crypto_pwhash_str"));
    // libsodium writes a NUL-terminated ASCII string, so reading it as Latin-1 keeps it unchanged.
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored) { return stored.startsWith(kPrefix); }

bool verify(const QString &stored, const QString &entry)
{
    const QString typed = normalized(entry);
    // A clear stored value is compared as stored, with no trimming, against the trimmed entry.
    if (!isHash(stored))
        return stored == typed;
    ensureSodium();
    const QByteArray hashText = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hashText.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size()))
        == 0;
}

} // namespace lcjxc::Passwords
