#pragma once

// Runs assembled scripts in the stand-in layout application: starts the built
// layouthost program on a private socket and talks its wire protocol (a 4-byte
// big-endian length before each UTF-8 payload; the reply is a JSON object).

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <QUuid>

namespace qmtest {

struct HostReply
{
    bool ok = false;
    QString result;
    QString error;
    QStringList alerts;
};

class LayoutHostProcess
{
public:
    // The host may get an environment of its own (its own temporary folder);
    // the socket is named by its full path, so the two sides find it all the same.
    // Arguments go before the socket's; the program may be a copy of the host.
    explicit LayoutHostProcess(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        const QStringList& arguments = {}, const QString& program = QStringLiteral(QM_LAYOUTHOST_BIN))
    {
        m_name = QDir::tempPath() + QStringLiteral("/qmtest-") + QUuid::createUuid().toString(QUuid::Id128);
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(program);
        m_process.setArguments(arguments + QStringList{QStringLiteral("--socket"), m_name});
        m_process.start();
        if (!m_process.waitForStarted(10000)) return;
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        m_ready = m_process.readLine().startsWith("layouthost: listening");
    }
    ~LayoutHostProcess()
    {
        m_socket.abort();
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    LayoutHostProcess(const LayoutHostProcess&) = delete;
    LayoutHostProcess& operator=(const LayoutHostProcess&) = delete;

    bool IsReady() const { return m_ready; }

    HostReply Run(const QString& script) { return Send(script.toUtf8()); }
    // A test request (a JSON object with a "test" member).
    HostReply Test(const QJsonObject& request) { return Send(QJsonDocument(request).toJson()); }
    // What the host wrote to its standard error so far.
    QString ErrorOutput() { return QString::fromUtf8(m_process.readAllStandardError()); }

    HostReply Send(const QByteArray& payload)
    {
        HostReply reply;
        if (m_socket.state() != QLocalSocket::ConnectedState) {
            m_socket.connectToServer(m_name);
            if (!m_socket.waitForConnected(10000)) {
                reply.error = QStringLiteral("cannot connect: ") + m_socket.errorString();
                return reply;
            }
        }
        QByteArray frame(4, '\0');
        qToBigEndian(static_cast<quint32>(payload.size()), frame.data());
        m_socket.write(frame + payload);
        m_socket.waitForBytesWritten(10000);
        QByteArray buffer;
        while (buffer.size() < 4 || buffer.size() < 4 + qFromBigEndian<quint32>(buffer.constData())) {
            if (!m_socket.waitForReadyRead(30000)) {
                reply.error = QStringLiteral("no reply");
                return reply;
            }
            buffer += m_socket.readAll();
        }
        const QJsonObject object = QJsonDocument::fromJson(buffer.mid(4)).object();
        reply.ok = object.value(QStringLiteral("ok")).toBool();
        reply.result = object.value(QStringLiteral("result")).toString();
        reply.error = object.value(QStringLiteral("error")).toString();
        for (const auto& alert : object.value(QStringLiteral("alerts")).toArray())
            reply.alerts << alert.toString();
        return reply;
    }

private:
    QString m_name;
    QProcess m_process;
    QLocalSocket m_socket;
    bool m_ready = false;
};

} // namespace qmtest
