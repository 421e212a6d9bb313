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

// The connection to the server broke (the server stopped or restarted, the session was ended, the
// network cut). message() tells the user, in Portuguese, what became of the operation and what
// happens next; technical() keeps libpq's own text.
class ConnectionLost : public DatabaseError {
public:
    enum class Outcome {
        NothingWritten,   // lost inside a transaction before its commit, or before the statement went
        Unknown,          // lost while a commit (or a write outside a transaction) awaited its answer
        ReadInterrupted,  // lost during a query outside a transaction
        Unreachable,      // the attempt to reconnect failed; nothing was sent
    };
    ConnectionLost(Outcome outcome, const QString& technical);
    Outcome outcome() const { return outcome_; }
    const QString& technical() const { return technical_; }

private:
    Outcome outcome_;
    QString technical_;
};

// A query returned another number of rows than its caller requires.
class RowCountError : public Error {
public:
    using Error::Error;
};

}  // namespace qe
