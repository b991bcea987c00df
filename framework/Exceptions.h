#pragma once

#include <exception>
#include <QString>
#include <QStringList>
#include <string>

// Run-time exceptions raised where the framework would raise them.
class RuntimeException : public std::exception
{
public:
    explicit RuntimeException(QString message = {}, int errorNumber = 0);

    const char* what() const noexcept override { return m_what.c_str(); }
    const QString& Message() const { return m_message; }
    int ErrorNumber() const { return m_errorNumber; }
    // Stack entries at the point of construction, innermost first (may be empty).
    const QStringList& Stack() const { return m_stack; }
    virtual QString TypeName() const { return QStringLiteral("RuntimeException"); }

private:
    QString m_message;
    int m_errorNumber = 0;
    QStringList m_stack;
    std::string m_what;
};

#define QM_DECLARE_EXCEPTION(Name, Base)                                                                     \
    class Name : public Base                                                                                 \
    {                                                                                                        \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        QString TypeName() const override { return QStringLiteral(#Name); }                                  \
    };

QM_DECLARE_EXCEPTION(NilObjectException, RuntimeException)
QM_DECLARE_EXCEPTION(IOException, RuntimeException)
QM_DECLARE_EXCEPTION(OutOfBoundsException, RuntimeException)
QM_DECLARE_EXCEPTION(UnsupportedFormatException, RuntimeException)
QM_DECLARE_EXCEPTION(TypeMismatchException, RuntimeException)
QM_DECLARE_EXCEPTION(XmlException, RuntimeException)
QM_DECLARE_EXCEPTION(XmlDomException, RuntimeException)
QM_DECLARE_EXCEPTION(InvalidArgumentException, RuntimeException)
// Raised by a lookup of a key that a table does not hold.
QM_DECLARE_EXCEPTION(KeyNotFoundException, RuntimeException)
// Raised to end the application; always passes through handlers that log.
QM_DECLARE_EXCEPTION(EndException, RuntimeException)
// Raised inside a task thread to end that thread quietly.
QM_DECLARE_EXCEPTION(ThreadEndException, RuntimeException)

#undef QM_DECLARE_EXCEPTION
