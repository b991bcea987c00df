/*
 * Runs log uploads against a small web server on this machine and checks the posted form, the log
 * file, the kept note and the alerts. An upload first appends its own line to the log, then posts
 * the log with the user's note; if the service accepts it the log starts afresh, otherwise the log
 * stays and the user is told. The second argument of SendLogToKelderan decides between sending at
 * once (true) and handing the work to a task (false). The service address, logging switch, busy
 * key and kept note are shared state, so the order of steps within a test matters.
 */
#include "library/files/VizuModule_Log_Upload.h"

#include "common/ProgramLanguages.h"
#include "framework/AppBundle.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Setup.h"
#include "SetupTestSupport.h"

#include <QFileInfo>
#include <QTcpServer>

using VizuModule_Log::e_Level;

namespace {

const QString kSending = QStringLiteral("VizuModule_Log.SendLogToKelderan : Sending log file to Kelderan.");

// A started library whose log goes to a web server on this machine.
class LogUpload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sttest::ResetLibrary();
        // The program's texts, as the alert of an upload that failed needs them.
        qmtest::UseProgramLanguages(QStringLiteral("en_US"));
        // Read before the assertion below: TearDown runs even when SetUp stops there, and it would
        // otherwise put back an empty address.
        m_savedAddress = VizuModule_Log::GetWebServiceAddress();
        ASSERT_TRUE(VizuModule_Setup::SetupVizu(Variant(), Variant(), Variant(), 500, true));
        logPath = VizuModule_Setup::GetLogFile()->NativePath();
    }
    void TearDown() override
    {
        VizuModule_Log::SetWebServiceAddress(m_savedAddress);
        sttest::ResetLibrary();
        VizuLanguages::Clear();
    }
    void UseServer(const sttest::LocalHttpServer& server)
    {
        VizuModule_Log::SetWebServiceAddress(server.BaseAddress());
    }
    // The log as the upload reads it: the file plus the line it appends first.
    static int SendingLineLength() { return 10 + 10 + 1 + 17 + 1 + int(kSending.size()) + 1; }

    // Members are built before SetUp and destroyed after TearDown, so the scoped home surrounds
    // both the start and the reset of the library.
    sttest::ScopedHome home;
    sttest::DialogScript dialogs;
    VizuModule_Log::TestCapture log;
    QString logPath;

private:
    QString m_savedAddress;
};

TEST_F(LogUpload, AcceptedUploadSendsTheFormAndStartsAFreshLog)
{
    sttest::LocalHttpServer server(200);
    UseServer(server);
    VizuModule_Log::LogInfo(QStringLiteral("Test.Run : before the upload"));

    // The note is full of characters that have a meaning in form data, such as & = % and +.
    // Without proper encoding it would be split or altered before it reached the field.
    ASSERT_TRUE(VizuModule_Log::SendLogToKelderan(QStringLiteral("It stopped & \"froze\" = 100%+"), true));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, QByteArray("POST"));
    EXPECT_EQ(server.Requests()[0].path, QByteArray("/reportUsageLog.php"));
    EXPECT_EQ(server.Field(QStringLiteral("UserString")), QStringLiteral("It stopped & \"froze\" = 100%+"));
    EXPECT_EQ(server.Field(QStringLiteral("Product")), AppBundle::ProgramName());
    const QString sent = server.Field(QStringLiteral("LogString"));
    EXPECT_TRUE(sent.contains(QStringLiteral("Test.Run : before the upload")));
    EXPECT_TRUE(sent.endsWith(kSending + QStringLiteral("\n\n"))) << sent.right(200).toStdString();

    // The accepted upload has replaced the log: the old lines and the sending line are gone, and
    // what is left runs from a new heading to the reset line.
    const QString fresh = sttest::ReadText(logPath);
    EXPECT_FALSE(fresh.contains(QStringLiteral("before the upload")));
    EXPECT_FALSE(fresh.contains(kSending));
    EXPECT_TRUE(fresh.startsWith(QStringLiteral("\n-- ") + AppBundle::ProgramName().toUpper()));
    EXPECT_TRUE(fresh.trimmed().endsWith(QStringLiteral("Reset Log")));
    EXPECT_TRUE(dialogs.AlertMessages().isEmpty());
}

TEST_F(LogUpload, RefusedOrUnansweredUploadKeepsTheLogAndTellsTheUser)
{
    struct Case
    {
        const char* name;
        int status; // 0: nobody listens
        const char* language;
        // How the alert begins after the program's name.
        const char* told;
    };
    const Case cases[] = {
        {"server error", 500, "en_US", " couldn't send the log to Kelderan."},
        {"not found", 404, "de_DE", " konnte das Log nicht an Kelderan senden."},
        {"no server", 0, "de_DE", " konnte das Log nicht an Kelderan senden."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qmtest::UseProgramLanguages(QString::fromLatin1(c.language));
        std::unique_ptr<sttest::LocalHttpServer> server;
        if (c.status) {
            server = std::make_unique<sttest::LocalHttpServer>(c.status);
            UseServer(*server);
        } else {
            // Port 0 lets the system pick a free port. The listener is destroyed at the end of
            // this block, after its number has been read, so the upload finds nobody there.
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost, 0);
            VizuModule_Log::SetWebServiceAddress(
                QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort()));
        }
        const QString marker = QStringLiteral("Test.Run : kept line ") + QString::fromLatin1(c.name);
        VizuModule_Log::LogInfo(marker);
        // Alerts pile up over the cases, so the ones from this upload are found by skipping those
        // already counted.
        const qsizetype alertsBefore = dialogs.AlertMessages().size();

        EXPECT_FALSE(VizuModule_Log::SendLogToKelderan(QStringLiteral("note"), true));
        if (server) {
            // Exactly one request also means that a refused upload isn't tried again.
            EXPECT_EQ(server->Requests().size(), 1u);
        }
        const QString kept = sttest::ReadText(logPath);
        EXPECT_TRUE(kept.contains(marker));
        EXPECT_TRUE(kept.contains(kSending));
        EXPECT_FALSE(kept.trimmed().endsWith(QStringLiteral("Reset Log")));
        const QStringList alerts = dialogs.AlertMessages().mid(alertsBefore);
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts[0].startsWith(AppBundle::ProgramName() + QString::fromUtf8(c.told)))
            << alerts[0].toStdString();
        // The busy key is free again.
        EXPECT_FALSE(VizuConstUtil_Busy::IsBusy(QStringLiteral("SendLogToKelderan")));
    }
}

// An upload that fails keeps the user's note with the log; a later upload
// that fails without a note leaves it kept; the one that goes sends it and
// ends its keeping.
TEST_F(LogUpload, AFailedUploadKeepsItsNoteWithTheLogUntilAnUploadGoes)
{
    struct Step
    {
        const char* what;
        int status;
        QString note; // null: the kept note, as the preferences' Send Log sends it
        bool sent;
        QString field; // the note the service received
        QString keptAfter;
    };
    const QString note = QStringLiteral("I was exporting\nthen it froze");
    // The steps build on each other. The second leaves the note kept, the third sends an empty one
    // and must neither send nor lose the kept note, the fourth delivers it, and the fifth shows
    // that it is gone.
    const Step steps[] = {
        {"nothing kept yet", 200, QString(), true, QString(), QString()},
        {"the crash report fails", 500, note, false, note, note},
        {"a send without a note fails", 503, QStringLiteral(""), false, QString(), note},
        {"the kept note goes", 200, QString(), true, note, QString()},
        {"nothing is kept any more", 200, QString(), true, QString(), QString()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        VizuModule_Log::LogInfo(QStringLiteral("Test.Run : a line to send"));
        sttest::LocalHttpServer server(step.status);
        UseServer(server);
        // Null and empty differ here: null fetches the kept note, while the empty string of the
        // third step goes out as it is. The comparisons below treat the two as equal.
        const QString sending = step.note.isNull() ? VizuModule_Log::GetKeptNote() : step.note;
        EXPECT_EQ(VizuModule_Log::SendLogToKelderan(sending, true), step.sent);
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Field(QStringLiteral("UserString")), step.field);
        EXPECT_EQ(VizuModule_Log::GetKeptNote(), step.keptAfter);
    }
}

TEST_F(LogUpload, LongNoteIsCutAtFiveThousandCharacters)
{
    sttest::LocalHttpServer server(200);
    UseServer(server);
    // A note of 5000 characters passes whole; one of 5001 arrives as its first 5000 plus three
    // dots. Field has to give the value of the latest request, as one server serves all three
    // uploads.
    const QString exact(5000, QLatin1Char('n'));
    ASSERT_TRUE(VizuModule_Log::SendLogToKelderan(exact, true));
    EXPECT_EQ(server.Field(QStringLiteral("UserString")), exact);
    ASSERT_TRUE(VizuModule_Log::SendLogToKelderan(exact + QLatin1Char('x'), true));
    EXPECT_EQ(server.Field(QStringLiteral("UserString")), exact + QStringLiteral("..."));
    ASSERT_TRUE(VizuModule_Log::SendLogToKelderan(QString(), true));
    EXPECT_EQ(server.Field(QStringLiteral("UserString")), QString());
}

TEST_F(LogUpload, LongLogIsCutToItsLastHundredThousandCharacters)
{
    sttest::LocalHttpServer server(200);
    UseServer(server);
    // The sending line takes 104 characters, 64 of them from kSending. For 100000 the content is
    // therefore 99896 long and the log just fits; the upload adds one line break, giving 100001.
    // For 100001 the leading S is cut off and three dots take its place, giving 100004.
    for (const int total : {100000, 100001}) {
        SCOPED_TRACE(total);
        // The first character marks the start of the file; the rest fills it up.
        const QString content =
            QStringLiteral("S") + QString(total - SendingLineLength() - 1, QLatin1Char('x'));
        // Written anew in each round, because the accepted upload before it has reset the log.
        sttest::WriteText(logPath, content);
        ASSERT_TRUE(VizuModule_Log::SendLogToKelderan(QStringLiteral("n"), true));
        const QString sent = server.Field(QStringLiteral("LogString"));
        if (total == 100000) {
            EXPECT_EQ(sent.size(), total + 1);
            EXPECT_TRUE(sent.startsWith(QStringLiteral("Sx")));
        } else {
            EXPECT_EQ(sent.size(), 3 + 100000 + 1);
            EXPECT_TRUE(sent.startsWith(QStringLiteral("...xx")));
        }
        EXPECT_TRUE(sent.endsWith(kSending + QStringLiteral("\n\n")));
    }
}

TEST_F(LogUpload, NothingIsSentWhenThereIsNothingToSendOrNoSafeWay)
{
    sttest::LocalHttpServer server(200);
    UseServer(server);

    VizuConstUtil_Busy::SetBusy(QStringLiteral("SendLogToKelderan"));
    EXPECT_FALSE(VizuModule_Log::SendLogToKelderan(QStringLiteral("second"), true));
    // The refused call must not free a key that it didn't set itself.
    EXPECT_TRUE(VizuConstUtil_Busy::IsBusy(QStringLiteral("SendLogToKelderan")));
    VizuConstUtil_Busy::SetFree(QStringLiteral("SendLogToKelderan"));

    VizuModule_Log::SetWebServiceAddress(QStringLiteral("http://example.com/"));
    EXPECT_FALSE(VizuModule_Log::SendLogToKelderan(QStringLiteral("clear text"), true));
    // Brings back the local server, so that the refusals below can't come from the address and a
    // request sent by mistake would be counted.
    UseServer(server);

    VizuModule_Log::EnableLogging(false);
    EXPECT_FALSE(VizuModule_Log::SendLogToKelderan(QStringLiteral("off"), true));
    // Logging goes on again before the takedown, so that the last refusal comes from the missing
    // setup and not from the switch.
    VizuModule_Log::EnableLogging(true);

    VizuModule_Log::Takedown();
    EXPECT_FALSE(VizuModule_Log::SendLogToKelderan(QStringLiteral("down"), true));
    EXPECT_TRUE(log.Contains(
        e_Level::Warning,
        QStringLiteral("VizuModule_Log.SendLogToKelderan : Logging hasn't been setup correctly!")));

    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(VizuConstUtil_Busy::IsBusy(QStringLiteral("SendLogToKelderan")));
}

TEST_F(LogUpload, LaterUploadAsksForTheSendLogTask)
{
    struct Request
    {
        int key;
        QString name;
        QString note;
        QString message;
        bool noWait;
    };
    std::vector<Request> started;
    VizuLanguages::Setup();
    VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
    VizuLanguages::SetLanguage(QStringLiteral("en_US"));
    // Records the request in place of starting a task. The lambda holds a reference to the local
    // list, so it has to be removed before the test returns.
    VizuModule_Log::Testing::SetTaskStarter([&started](const Variant& key, const QString& name,
                                                       const DictionaryPtr& data, const QString& message,
                                                       bool noWait) {
        started.push_back(
            {key.ToInt32(), name, data->Value(QStringLiteral("UserString")).ToText(), message, noWait});
    });
    // True means here that the task was asked for, not that a log was delivered.
    EXPECT_TRUE(VizuModule_Log::SendLogToKelderan(QStringLiteral("later"), false));
    // Fetched while the language is still loaded, since the texts are cleared before the
    // comparison.
    const QString busyText = VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_SendingLog"), false);
    VizuModule_Log::Testing::SetTaskStarter({});
    VizuLanguages::Clear();
    // Comes after the cleanup because a failed assertion leaves the test at once, which would keep
    // the starter with its reference to a dead list.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].key, 100001);
    EXPECT_EQ(started[0].name, QStringLiteral("SendLog"));
    EXPECT_EQ(started[0].note, QStringLiteral("later"));
    EXPECT_FALSE(busyText.isEmpty());
    EXPECT_EQ(started[0].message, busyText);
    EXPECT_TRUE(started[0].noWait);
}

} // namespace
