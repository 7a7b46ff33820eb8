#pragma once

#include <stdexcept>

#include <QString>

namespace ostrima {

// Every failure an operation reports to a person: the text a screen shows as it stands.
// A handler catches this one type.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text);
    // What the person is shown.
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// A failure reported by the database, carrying the database's own text.
class DbError : public Error {
public:
    explicit DbError(const QString& text, const QString& statement = {});
    const QString& statement() const { return m_statement; }

private:
    QString m_statement;
};

// A refusal in the system's own words ("File ayar.INI  BULUNAMADI", validation texts).
class UserError : public Error {
public:
    using Error::Error;
};

} // namespace ostrima
