#pragma once

#include <QString>

#include <stdexcept>

namespace qe {

// The silent abort: ends a handler without any further message. Thrown after a refusal's warning
// box (or by a "before open" handler to keep a query closed); the slot guard swallows it.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// A failure whose message is meant for the user (or for the server's translation of it).
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A failure reported by the database server or the connection. message() is the server's primary
// text, as the error dialog hands it to the server's translation.
class DatabaseError : public Error {
public:
    DatabaseError(const QString& message, const QString& sqlState = {})
        : Error(message), sqlState_(sqlState) {}
    // Five-character SQLSTATE, empty for failures of the connection itself.
    const QString& sqlState() const { return sqlState_; }

private:
    QString sqlState_;
};

}  // namespace qe
