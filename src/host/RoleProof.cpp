/*
 * Answers the role challenge with Qt's HMAC-SHA256. A one-block PBKDF2 of the password keys the
 * client key, and the HMAC of the nonce, keyed by the hash of that client key, is XORed over it.
 */
#include "host/RoleProof.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace qe::host {

namespace {

QByteArray hmac(const QByteArray& key, const QByteArray& message) {
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

// Reads other at every index of target, so other must be at least as long; here both are 32-byte
// SHA-256 outputs.
void xorInto(QByteArray& target, const QByteArray& other) {
    for (qsizetype i = 0; i < target.size(); ++i) {
        target[i] = char(target[i] ^ other[i]);
    }
}

}  // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations) {
    // Keyed with the password once; reset below clears only the data, so every round stays keyed
    // by the password.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    // The big-endian block index 1, so only the first 32-byte block is derived.
    mac.addData(QByteArray::fromHex("00000001"));
    QByteArray u = mac.result();
    QByteArray t = u;
    // With iterations of 1 or less the loop never runs, and the result is the first HMAC alone.
    for (int i = 2; i <= iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        xorInto(t, u);
    }
    return t;
}

QByteArray roleProof(const QString& password, const QByteArray& salt, int iterations,
                     const QByteArray& nonce) {
    const QByteArray salted = pbkdf2Sha256(password.toUtf8(), salt, iterations);
    QByteArray proof = hmac(salted, QByteArrayLiteral("Client Key"));
    const QByteArray storedKey = QCryptographicHash::hash(proof, QCryptographicHash::Sha256);
    xorInto(proof, hmac(storedKey, nonce));
    return proof;
}

}  // namespace qe::host
