// The wire protocol and the layouthost program serving it on a local socket.
#include "framework/ScriptClient.h"
#include "framework/ScriptProtocol.h"
#include "LayoutHostProgram.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <memory>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtEndian>
#include <vector>

namespace SP = ScriptProtocol;

namespace {

// Covers the socket that carries scripts to the host, from single bytes up to the running program.
// The first tests work on buffers alone: a frame is a four-byte big-endian length and a payload,
// and requests and replies travel as JSON inside frames. The LayoutHostProgramTest tests talk to a
// layouthost process, with Run() for a single script or over a QLocalSocket of their own for
// several frames, a bad header or a connection that must stay open. Engines outlast a connection,
// while a hold ends with the connection that took it.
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
    // The texts hold what JSON has to escape or encode: a letter outside ASCII, a line break and,
    // in the alerts, quotation marks.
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
    // Being JSON is not enough: an object with nothing but a result is refused too.
    EXPECT_FALSE(SP::DecodeReply("{\"result\": \"x\"}", received));
}

TEST(ScriptProtocolTest, AResultNoFrameCanCarryBecomesAnError)
{
    // Too many characters, and few characters that JSON writes six bytes each.
    for (const QString& text :
         {QString(SP::kMaxPayload + 1, QLatin1Char('x')), QString(SP::kMaxPayload / 5, QChar(1))}) {
        // The second text has a fifth of the limit in characters, but at six bytes each it comes
        // to 6/5 of the limit. A check of the character count alone would let it through, so the
        // encoded size has to decide.
        ScriptResult big;
        big.result = text;
        const QByteArray reply = SP::EncodeReply(big);
        EXPECT_LE(reply.size(), static_cast<qsizetype>(SP::kMaxPayload));
        ScriptResult received;
        ASSERT_TRUE(SP::DecodeReply(reply, received));
        EXPECT_FALSE(received.ok);
        EXPECT_TRUE(received.error.contains(QStringLiteral("too large to send back")))
            << received.error.toStdString();
    }
}

TEST(ScriptProtocolTest, RequestsCarryAScriptAndATimeLimit)
{
    SP::Request request;
    ASSERT_TRUE(SP::DecodeRequest(SP::EncodeRequest({QStringLiteral("x = \"\u2028\";"), 300000}), request));
    EXPECT_EQ(request.script, QStringLiteral("x = \"\u2028\";"));
    EXPECT_EQ(request.timeLimitMs, 300000);

    // Apart from empty input and the wrong kind of JSON, these leave out a field or give it the
    // wrong type or range. The text "5" is not taken for a number, zero and negative limits are
    // refused, and 1e300 is a valid JSON number that no integer type can hold.
    for (const char* refused :
         {"", "[]", "{\"timeLimit\": 5}", "{\"script\": 1, \"timeLimit\": 5}", "{\"script\": \"1\"}",
          "{\"script\": \"1\", \"timeLimit\": 0}", "{\"script\": \"1\", \"timeLimit\": -5}",
          "{\"script\": \"1\", \"timeLimit\": \"5\"}", "{\"script\": \"1\", \"timeLimit\": 1e300}"}) {
        // Declared inside the loop so that it starts empty; a message found afterwards belongs to
        // this input and not to the one before.
        QString error;
        EXPECT_FALSE(SP::DecodeRequest(refused, request, &error)) << refused;
        EXPECT_FALSE(error.isEmpty()) << refused;
    }
}

TEST(ScriptProtocolTest, AHoldNamesWhoHoldsAndCarriesNoScript)
{
    for (const SP::Hold hold : {SP::Hold::Launcher, SP::Hold::User}) {
        SP::Request sent;
        sent.hold = hold;
        // A hold runs no script, yet it is sent with a positive time limit.
        sent.timeLimitMs = 1;
        SP::Request request;
        ASSERT_TRUE(SP::DecodeRequest(SP::EncodeRequest(sent), request));
        EXPECT_EQ(request.hold, hold);
        EXPECT_TRUE(request.script.isEmpty());
        EXPECT_TRUE(request.test.isEmpty());
    }
    SP::Request request;
    ASSERT_TRUE(SP::DecodeRequest(SP::EncodeRequest({QStringLiteral("1"), 5}), request));
    EXPECT_EQ(request.hold, SP::Hold::None);
    QString error;
    // An unknown holder is an error and is not read as a request without a hold.
    EXPECT_FALSE(SP::DecodeRequest("{\"hold\": \"owner\", \"timeLimit\": 5}", request, &error));
    EXPECT_FALSE(error.isEmpty());
}

using LayoutHostProgramTest = qmtest::LayoutHostProgramTest;

// Holds as the programs that use the host take them: the host ends once the
// last one has gone, and only when the program that started it held it.
TEST_F(LayoutHostProgramTest, AHostStartedForProgramsEndsWhenNoneHoldsIt)
{
    struct Case
    {
        const char* what;
        std::vector<SP::Hold> holds;
        // Whether the host process must end by itself after the last of the connections has
        // closed.
        bool ends;
    };
    const std::vector<Case> cases = {
        {"used by programs it was not started for", {SP::Hold::User, SP::Hold::User}, false},
        {"its launcher and another program", {SP::Hold::Launcher, SP::Hold::User}, true},
    };
    // The order of the cases matters, as they share one host process. The first must leave it
    // running for the second, and a case that ends the host can only come last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(m_process.state(), QProcess::Running);
        // Keeps the connections open: letting go of a socket here would give up its hold.
        std::vector<std::unique_ptr<QLocalSocket>> held;
        for (const SP::Hold hold : c.holds) {
            auto socket = std::make_unique<QLocalSocket>();
            socket->connectToServer(SocketPath());
            ASSERT_TRUE(socket->waitForConnected(10000));
            SP::Request request;
            request.hold = hold;
            request.timeLimitMs = 1;
            socket->write(SP::Frame(SP::EncodeRequest(request)));
            // Waiting for the reply makes sure the host has taken this hold before the next one is
            // asked for or a connection is closed.
            const std::vector<ScriptResult> replies = ReadReplies(*socket, 1);
            ASSERT_EQ(replies.size(), 1u);
            EXPECT_TRUE(replies.front().ok);
            held.push_back(std::move(socket));
        }
        // Each program but the last quits; the host goes on serving.
        for (size_t i = 0; i + 1 < held.size(); ++i) {
            held[i]->disconnectFromServer();
            EXPECT_EQ(Run(QStringLiteral("6 * 7")).result, QStringLiteral("42"));
        }
        held.back()->disconnectFromServer();
        if (c.ends) {
            // The exit status below means something only once the process has finished, so a host
            // that fails to end shows up here first.
            EXPECT_TRUE(m_process.waitForFinished(30000));
            EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
            EXPECT_FALSE(QFileInfo::exists(SocketPath())) << "the socket goes with the host";
        } else {
            EXPECT_EQ(Run(QStringLiteral("6 * 7")).result, QStringLiteral("42"));
            EXPECT_EQ(m_process.state(), QProcess::Running);
        }
    }
}

TEST_F(LayoutHostProgramTest, RunsScriptsInItsPersistentEngines)
{
    ScriptResult result = Run(QStringLiteral("#targetengine \"s\"\nvar n = 1; alert(\"hi\"); n;"));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.result, QStringLiteral("1"));
    EXPECT_EQ(result.alerts, QStringList{"hi"});
    // A new connection reaches the same engine.
    result = Run(QStringLiteral("#targetengine \"s\"\n++n;"));
    EXPECT_EQ(result.result, QStringLiteral("2"));
    result = Run(QStringLiteral("nothing.here;"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("ReferenceError")));
}

TEST_F(LayoutHostProgramTest, SeveralRequestsOnOneConnectionAreAnsweredInOrder)
{
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    ASSERT_TRUE(socket.waitForConnected(10000));
    // Four frames go out in one write, so the server has to split them itself. The third is framed
    // correctly but holds no request; it gets an error as its reply and the connection stays
    // usable, which the fourth reply shows.
    socket.write(SP::Frame(SP::EncodeRequest({QStringLiteral("1 + 1"), 10000})) +
                 SP::Frame(SP::EncodeRequest({QStringLiteral("\"two\" + \"\u00e4\""), 10000})) +
                 SP::Frame("not a request") +
                 SP::Frame(SP::EncodeRequest({QStringLiteral("throw 3"), 10000})));
    const std::vector<ScriptResult> replies = ReadReplies(socket, 4);
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[0].result, QStringLiteral("2"));
    EXPECT_EQ(replies[1].result, QStringLiteral("two\u00e4"));
    EXPECT_FALSE(replies[2].ok);
    EXPECT_TRUE(replies[2].error.startsWith(QStringLiteral("The request was refused")))
        << replies[2].error.toStdString();
    EXPECT_FALSE(replies[3].ok);
    EXPECT_EQ(replies[3].error, QStringLiteral("3"));
}

TEST_F(LayoutHostProgramTest, AnOversizedRequestClosesTheConnectionAndTheServerGoesOn)
{
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    ASSERT_TRUE(socket.waitForConnected(10000));
    QByteArray header(4, '\0');
    qToBigEndian(SP::kMaxPayload + 1, header.data());
    // The header announces one byte more than allowed and a single byte follows. The server has to
    // act on the length alone, as the rest will not come.
    socket.write(header + "x");
    socket.waitForBytesWritten(10000);
    // waitForDisconnected() returns false on a socket that is already unconnected, so the state is
    // looked at first; the server may have closed it during the wait above.
    EXPECT_TRUE(socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(10000));
    // Goes over a connection of its own, since the one above is closed.
    EXPECT_EQ(Run(QStringLiteral("5")).result, QStringLiteral("5"));
}

TEST(ScriptClientTest, AMissingServerGivesAFailedResult)
{
    // A server that is not there comes back as an ordinary result with ok unset and the reason in
    // the error text.
    const ScriptResult result =
        ScriptClient::Run(QStringLiteral("qmtest-no-such-server"), QStringLiteral("1"), 2000, 2000);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("does not exist"))) << result.error.toStdString();
}

} // namespace
