#pragma once

#include <QString>

#include <exception>

namespace lcjxc {

// An error an engine function reports to its window: `message` is the
// system's own text ("保存失败！"), shown as it stands; `detail` is the
// technical cause (driver text, statement) for the log and for tests.
class EngineError : public std::exception
{
public:
    explicit EngineError(QString message, QString detail = {})
        : m_message(std::move(message)), m_detail(std::move(detail)),
          m_what((m_message + (m_detail.isEmpty() ? QString() : QStringLiteral(" (") + m_detail + u')')).toUtf8())
    {
    }
    const QString &message() const { return m_message; }
    const QString &detail() const { return m_detail; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QString m_detail;
    QByteArray m_what;
};

// A statement failed. The message is the driver's text; callers that report
// to an operator wrap it in the system's message for the action. `code` is
// the database's own error code when it gave one: the SQLSTATE on
// PostgreSQL ("40P01"), the result code on SQLite ("5").
class DbError : public EngineError
{
public:
    using EngineError::EngineError;
    DbError(QString message, QString detail, QString code)
        : EngineError(std::move(message), std::move(detail)), m_code(std::move(code))
    {
    }
    const QString &code() const { return m_code; }

private:
    QString m_code;
};

// A refused partner or staff input: the system's message and the field the
// window puts the focus in.
class InputError : public EngineError
{
public:
    enum Field { Name, DefaultFlag, None };
    InputError(QString message, Field field) : EngineError(std::move(message)), m_field(field) {}
    Field field() const { return m_field; }

private:
    Field m_field;
};

} // namespace lcjxc
