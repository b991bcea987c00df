#pragma once

// Runs assembled scripts in the stand-in layout application: starts the built
// layouthost program on a socket of its own and sends scripts through the
// runner's client.

#include "framework/ScriptClient.h"
#include "tests/common/TestPaths.h"

#include <QDir>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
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
    // Without a working folder it runs in the test's, wherever that lies. A
    // host of a bundle may listen on the bundle's own socket, as launched.
    explicit LayoutHostProcess(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        const QStringList& arguments = {}, const QString& program = qmtest::paths::LayoutHost(),
        const QString& workingFolder = QString(), const QString& bundleSocket = QString())
    {
        m_name = !bundleSocket.isEmpty() ? bundleSocket
                                         : QDir::tempPath() + QStringLiteral("/qmtest-") +
                                               QUuid::createUuid().toString(QUuid::Id128);
        m_process.setProcessEnvironment(environment);
        if (!workingFolder.isEmpty()) m_process.setWorkingDirectory(workingFolder);
        m_process.setProgram(program);
        m_process.setArguments(
            bundleSocket.isEmpty() ? arguments + QStringList{QStringLiteral("--socket"), m_name} : arguments);
        m_process.start();
        if (!m_process.waitForStarted(10000)) return;
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        m_ready = m_process.readLine().startsWith("layouthost: listening");
    }
    ~LayoutHostProcess()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    LayoutHostProcess(const LayoutHostProcess&) = delete;
    LayoutHostProcess& operator=(const LayoutHostProcess&) = delete;

    bool IsReady() const { return m_ready; }
    bool IsRunning() const { return m_process.state() != QProcess::NotRunning; }

    HostReply Run(const QString& script)
    {
        const ScriptResult result = ScriptClient::Run(m_name, script, 30000, 40000);
        return {result.ok, result.result, result.error, result.alerts};
    }
    // A test request: an object with a "test" text (the host's HostTestRequest).
    HostReply Test(const QJsonObject& test)
    {
        ScriptProtocol::Request request;
        request.test = test;
        request.timeLimitMs = 30000;
        const ScriptResult result = ScriptClient::Send(m_name, request, 40000);
        return {result.ok, result.result, result.error, result.alerts};
    }
    // What the host and its engine wrote to standard error so far.
    QString ErrorOutput() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    QString m_name;
    QProcess m_process;
    bool m_ready = false;
};

} // namespace qmtest
