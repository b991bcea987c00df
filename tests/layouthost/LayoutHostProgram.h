#pragma once

// Starts the built layouthost program on a socket of its own in the test's
// private socket folder, and talks to it through the runner's client.

#include "framework/ScriptClient.h"
#include "framework/ScriptProtocol.h"
#include "framework/ScriptSocket.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <vector>

namespace qmtest {

class LayoutHostProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_name = SocketName();
        m_process.start(qmtest::paths::LayoutHost(),
                        QStringList{QStringLiteral("--socket"), m_name} + ExtraArguments());
        ASSERT_TRUE(m_process.waitForStarted(10000));
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        ASSERT_TRUE(m_process.readLine().startsWith("layouthost: listening on"))
            << m_process.readAllStandardError().toStdString();
    }
    void TearDown() override
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // A name in the private socket folder unless a test gives a path.
    virtual QString SocketName() const
    {
        return QStringLiteral("qmtest-") + QUuid::createUuid().toString(QUuid::Id128);
    }
    virtual QStringList ExtraArguments() const { return {}; }

    ScriptResult Run(const QString& script, int64_t timeLimitMs = 10000)
    {
        return ScriptClient::Run(m_name, script, timeLimitMs, timeLimitMs + 15000);
    }
    QString SocketPath() const { return ScriptSocket::PathFor(m_name); }

    // Requests for the raw socket.
    static QByteArray Request(const QString& script, int64_t timeLimitMs)
    {
        return ScriptProtocol::Frame(ScriptProtocol::EncodeRequest({script, timeLimitMs}));
    }
    // The next replies on a raw socket, as far as they come within the wait.
    static std::vector<ScriptResult> ReadReplies(QLocalSocket& socket, size_t count, int waitMs = 20000)
    {
        std::vector<ScriptResult> replies;
        QByteArray buffer;
        while (replies.size() < count && socket.waitForReadyRead(waitMs)) {
            buffer += socket.readAll();
            QByteArray payload;
            while (ScriptProtocol::TakeFrame(buffer, payload) == ScriptProtocol::FrameState::Complete) {
                ScriptResult reply;
                EXPECT_TRUE(ScriptProtocol::DecodeReply(payload, reply));
                replies.push_back(reply);
            }
        }
        return replies;
    }

    QString m_name;
    QProcess m_process;
};

} // namespace qmtest
