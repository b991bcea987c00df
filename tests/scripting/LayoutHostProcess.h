#pragma once

// Runs assembled scripts in the stand-in layout application: starts the built
// layouthost program on a socket of its own and sends scripts through the
// runner's client.

#include "framework/ScriptClient.h"

#include <QDir>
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
    explicit LayoutHostProcess(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        m_name = QDir::tempPath() + QStringLiteral("/qmtest-") + QUuid::createUuid().toString(QUuid::Id128);
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QStringLiteral(QM_LAYOUTHOST_BIN));
        m_process.setArguments({QStringLiteral("--socket"), m_name});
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

    HostReply Run(const QString& script)
    {
        const ScriptResult result = ScriptClient::Run(m_name, script, 30000, 40000);
        return {result.ok, result.result, result.error, result.alerts};
    }

private:
    QString m_name;
    QProcess m_process;
    bool m_ready = false;
};

} // namespace qmtest
