#pragma once

#include <QByteArray>
#include <QString>

namespace qe::host {

// The answer to the server's challenge that enables the role QUILA_USER, so that the role password
// itself never travels (erp/db/schema/03_papel.sql):
//   SaltedPassword = PBKDF2-HMAC-SHA256(password as UTF-8, salt, iterations), 32 bytes
//   ClientKey = HMAC-SHA256(SaltedPassword, "Client Key"), StoredKey = SHA-256(ClientKey)
//   proof = ClientKey XOR HMAC-SHA256(StoredKey, nonce)
QByteArray roleProof(const QString& password, const QByteArray& salt, int iterations,
                     const QByteArray& nonce);

// PBKDF2-HMAC-SHA256, one 32-byte block.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations);

}  // namespace qe::host
