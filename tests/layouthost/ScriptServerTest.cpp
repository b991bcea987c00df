// The wire protocol and the layouthost program serving it on a local socket.
#include "layouthost/ScriptClient.h"
#include "layouthost/ScriptProtocol.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <QLocalSocket>
#include <QProcess>
#include <QtEndian>
#include <QUuid>

namespace SP = layouthost::ScriptProtocol;
using layouthost::ScriptClient;
using layouthost::ScriptResult;

namespace {

TEST(ScriptProtocolTest, FramesComeOffTheBufferWhole)
{
    QByteArray buffer = SP::Frame("first") + SP::Frame(QByteArray()) + SP::Frame("thi");
    buffer.chop(1);
    QByteArray payload;
    EXPECT_EQ(SP::TakeFrame(buffer, payload), SP::FrameState::Complete);
    EXPECT_EQ(payload, QByteArray("first"));
    EXPECT_EQ(SP::TakeFrame(buffer, payload), SP::FrameState::Complete);
    EXPECT_TRUE(payload.isEmpty());
    EXPECT_EQ(SP::TakeFrame(buffer, payload), SP::FrameState::Incomplete);
    buffer += "rd";
    EXPECT_EQ(SP::TakeFrame(buffer, payload), SP::FrameState::Complete);
    EXPECT_EQ(payload, QByteArray("thr"));
    EXPECT_EQ(buffer, QByteArray("d"));

    QByteArray huge(4, '\0');
    qToBigEndian(SP::kMaxPayload + 1, huge.data());
    EXPECT_EQ(SP::TakeFrame(huge, payload), SP::FrameState::TooLarge);
}

TEST(ScriptProtocolTest, RepliesRoundTrip)
{
    ScriptResult sent;
    sent.ok = false;
    sent.result = QStringLiteral("r \u00e4\n");
    sent.error = QStringLiteral("Error: x");
    sent.alerts = QStringList{"one", "two \"quoted\""};
    ScriptResult received;
    ASSERT_TRUE(SP::DecodeReply(SP::EncodeReply(sent), received));
    EXPECT_EQ(received.ok, sent.ok);
    EXPECT_EQ(received.result, sent.result);
    EXPECT_EQ(received.error, sent.error);
    EXPECT_EQ(received.alerts, sent.alerts);
    EXPECT_FALSE(SP::DecodeReply("not json", received));
    EXPECT_FALSE(SP::DecodeReply("{\"result\": \"x\"}", received));
}

class LayoutHostProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_name = QStringLiteral("qmtest-") + QUuid::createUuid().toString(QUuid::Id128);
        m_process.start(QStringLiteral(QM_LAYOUTHOST_BIN), {QStringLiteral("--socket"), m_name});
        ASSERT_TRUE(m_process.waitForStarted(10000));
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10000)) {
        }
        ASSERT_TRUE(m_process.readLine().startsWith("layouthost: listening on"));
    }
    void TearDown() override
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    QString m_name;
    QProcess m_process;
};

TEST_F(LayoutHostProgramTest, RunsScriptsInItsPersistentEngines)
{
    ScriptResult result =
        ScriptClient::Run(m_name, QStringLiteral("#targetengine \"s\"\nvar n = 1; alert(\"hi\"); n;"), 10000);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.result, QStringLiteral("1"));
    EXPECT_EQ(result.alerts, QStringList{"hi"});
    // A new connection reaches the same engine.
    result = ScriptClient::Run(m_name, QStringLiteral("#targetengine \"s\"\n++n;"), 10000);
    EXPECT_EQ(result.result, QStringLiteral("2"));
    result = ScriptClient::Run(m_name, QStringLiteral("nothing.here;"), 10000);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("ReferenceError")));
}

TEST_F(LayoutHostProgramTest, SeveralRequestsOnOneConnectionAreAnsweredInOrder)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    ASSERT_TRUE(socket.waitForConnected(10000));
    socket.write(SP::Frame("1 + 1") + SP::Frame("\"two\" + \"\u00e4\"") + SP::Frame("throw 3"));
    QByteArray buffer;
    std::vector<ScriptResult> replies;
    while (replies.size() < 3 && socket.waitForReadyRead(10000)) {
        buffer += socket.readAll();
        QByteArray payload;
        while (SP::TakeFrame(buffer, payload) == SP::FrameState::Complete) {
            ScriptResult reply;
            ASSERT_TRUE(SP::DecodeReply(payload, reply));
            replies.push_back(reply);
        }
    }
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].result, QStringLiteral("2"));
    EXPECT_EQ(replies[1].result, QStringLiteral("two\u00e4"));
    EXPECT_FALSE(replies[2].ok);
}

TEST_F(LayoutHostProgramTest, AnOversizedRequestClosesTheConnectionAndTheServerGoesOn)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    ASSERT_TRUE(socket.waitForConnected(10000));
    QByteArray header(4, '\0');
    qToBigEndian(SP::kMaxPayload + 1, header.data());
    socket.write(header + "x");
    socket.waitForBytesWritten(10000);
    EXPECT_TRUE(socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(10000));
    EXPECT_EQ(ScriptClient::Run(m_name, QStringLiteral("5"), 10000).result, QStringLiteral("5"));
}

TEST(ScriptClientTest, AMissingServerGivesAFailedResult)
{
    const ScriptResult result =
        ScriptClient::Run(QStringLiteral("qmtest-no-such-server"), QStringLiteral("1"), 2000);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("Cannot connect")));
}

} // namespace
