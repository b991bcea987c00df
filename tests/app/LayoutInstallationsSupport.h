#pragma once

// The layout-application installations the program's tests stand on: real
// layout-host bundles in the session fixture's Applications folder, the
// program's texts in English or German, the program's application file,
// dialogs answered from a queue, else by what they ask (their text key), else
// OK, and the host's menus read through its test request.

#include "app/installations/QMInDesignExecutable.h"
#include "app/installations/QMInDesignExecutables.h"
#include "framework/ScriptClient.h"
#include "framework/ScriptSocket.h"
#include "library/core/VizuConstUtil_System.h"
#include "scripting/HostInstallations.h"
#include "scripting/ProgramScriptSupport.h"
#include "SessionTestSupport.h"
#include "tests/common/MenuListing.h"

#include <csignal>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <QJsonDocument>
#include <QThread>
#include <sys/stat.h>

namespace sessiontest {

using VizuConstUtil_Dialog::e_DialogResult;

class InstallationsFixture : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        qmtest::UseProgramLanguages(false);
        hosts = std::make_unique<qmtest::HostInstallations>(Path(QStringLiteral("apps")));
        program = Path(QStringLiteral("programs/Quillmate.app"));
        QDir().mkpath(program);
        m_savedAppFile = VizuModule_FolderItem::g_AppFile;
        VizuModule_FolderItem::g_AppFile = FolderItem::FromPath(program);
        QDir().mkpath(Path(QStringLiteral("logs")));
        m_logFolder.emplace(FolderItem::FromPath(Path(QStringLiteral("logs"))));
        VizuConstUtil_System::Setup();
        VizuGUIConstUtil_UI::Testing::SetDialogScript(
            [this](const VizuGUIConstUtil_UI::DialogRequest& request) {
                dialogs.push_back(request);
                e_DialogResult answer = e_DialogResult::OK;
                if (!answers.empty()) {
                    answer = answers.front();
                    answers.pop_front();
                } else if (const auto asked = answerTo.find(request.textKey); asked != answerTo.end()) {
                    answer = asked->second;
                }
                return VizuGUIConstUtil_UI::DialogAnswer{answer, false, true};
            });
    }
    void TearDown() override
    {
        if (HasFailure())
            for (const QString& line : log.Messages())
                std::fprintf(stderr, "log: %s\n", qPrintable(line));
        for (const auto& session : sessions)
            session->Destructor();
        QMInDesignExecutables::ClearInstance();
        hosts.reset();
        VizuConstUtil_System::Takedown();
        m_logFolder.reset();
        VizuModule_FolderItem::g_AppFile = m_savedAppFile;
        qmtest::DropProgramLanguages();
        SessionFixture::TearDown();
    }

    // "<apps>/<folder>/InDesign Layouthost.app" with "Scripts/Startup Scripts" beside it.
    QString Install(const QString& folder, const QString& version, bool startupScripts = true)
    {
        const QString bundle = hosts->Install(folder, version);
        if (startupScripts) QDir().mkpath(StartupScripts(bundle));
        return bundle;
    }
    static QString StartupScripts(const QString& bundle)
    {
        return QFileInfo(bundle).path() + QStringLiteral("/Scripts/Startup Scripts");
    }
    static QString InstalledScript(const QString& bundle)
    {
        return StartupScripts(bundle) + QStringLiteral("/Kelderan/QuillmateMenusScript.jsx");
    }

    // The session and its list, scanned from the Applications folder.
    std::shared_ptr<QMInDesignExecutables> ScannedList()
    {
        if (sessions.empty()) NewSession();
        auto list = QMInDesignExecutables::GetNewInstance(7, false);
        list->Rescan();
        return list;
    }
    static QMInDesignExecutablePtr EntryOf(const std::shared_ptr<QMInDesignExecutables>& list,
                                           const QString& bundle)
    {
        for (const auto& data : list->GetDataValues()) {
            auto entry = std::dynamic_pointer_cast<QMInDesignExecutable>(data);
            if (entry && entry->GetPath() == bundle) return entry;
        }
        return nullptr;
    }
    static QString Attribute(const QMInDesignExecutablePtr& entry, const QString& key)
    {
        return entry->Attrib(key).ToText();
    }

    // The host of the bundle running and listening (started when it is not).
    static bool Run(const QMInDesignExecutablePtr& entry)
    {
        VizuInDesignExecutable::SetTestSleep(
            [](int32_t ms) { QThread::msleep(static_cast<unsigned long>(ms)); });
        const bool running = entry->Launch();
        VizuInDesignExecutable::SetTestSleep({});
        return running;
    }
    // Ends every host of the Applications folder and waits until they are gone.
    void Quit()
    {
        for (const ProcessInfo::Process& process : hosts->Processes())
            ::kill(static_cast<pid_t>(process.id), SIGKILL);
        WaitFor([this] { return hosts->Processes().empty(); });
    }
    // The titles of the File menu of the bundle's running host.
    static QStringList FileMenu(const QString& bundle)
    {
        ScriptProtocol::Request request;
        request.test = QJsonObject{{QStringLiteral("test"), QStringLiteral("menus")}};
        request.timeLimitMs = 30000;
        const ScriptResult reply = ScriptClient::Send(ScriptSocket::NameForBundle(bundle), request, 40000);
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        return qmtest::MenuEntries(QJsonDocument::fromJson(reply.result.toUtf8()).object(), {"File"});
    }
    static QStringList ProgramItems(const QStringList& menu)
    {
        return menu.filter(QStringLiteral("Quillmate"));
    }

    // What the dialogs showed, as "key: title | message | explanation".
    QStringList DialogTexts() const
    {
        QStringList texts;
        for (const auto& request : dialogs)
            texts << request.textKey + QStringLiteral(": ") + request.title + QStringLiteral(" | ") +
                         request.message + QStringLiteral(" | ") + request.explanation;
        return texts;
    }
    QStringList DialogKeys() const
    {
        QStringList keys;
        for (const auto& request : dialogs)
            keys << request.textKey;
        return keys;
    }
    QStringList TempFiles() const
    {
        return QDir(Path(QStringLiteral("temp"))).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    std::unique_ptr<qmtest::HostInstallations> hosts;
    QString program;
    std::deque<e_DialogResult> answers;
    // The answer to each question by its text key, once the queue is empty.
    std::map<QString, e_DialogResult> answerTo;

private:
    FolderItemPtr m_savedAppFile;
    std::optional<qmtest::LogFolderScope> m_logFolder;
};

} // namespace sessiontest
