#pragma once

// The session's tests share: the library's folders in fresh temporary folders
// (preferences, machine preferences, temp, resources, an empty Applications
// folder), the English texts, dialogs answered by script, a captured log, a
// listener that records what it is told, Frettle Set folders on disk, and the
// menu bar as the session's user-interface set-up leaves it.

#include "app/application/QMMenuBar.h"
#include "app/application/QMModule_WindowFactory.h"
#include "app/session/QMSession.h"
#include "common/ProgramLanguages.h"
#include "common/TestHome.h"
#include "framework/FolderItem.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuInterfaces.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/QMLanguage_English.h"
#include "library/localization/VizuLanguages.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuGUIConstUtil_UI_Input.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "model/assignment/QMAssignment.h"
#include "model/frettleset/QMFrettleSet.h"
#include "tests/common/FileContents.h"
#include "tests/common/IdmlPackages.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <ostream>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <thread>
#include <vector>

static inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
static inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << "[\"" << texts.join(QStringLiteral("\", \"")).toStdString() << "\"]";
}

namespace sessiontest {

using Level = VizuModule_Log::e_Level;

inline void WriteText(const QString& path, const QString& text)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
}

// Lets events flow until the condition holds (false when it never did).
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A listener that records every message, and may act while it is told.
class RecordingListener : public VizuListenerObj
{
public:
    explicit RecordingListener(QString name, QStringList* journal = nullptr)
        : m_Name(std::move(name)), m_Journal(journal)
    {
    }
    void Notify(const QString& message) override
    {
        messages << message;
        if (m_Journal) *m_Journal << m_Name + QStringLiteral(": ") + message;
        if (onNotify) onNotify(message);
    }
    void SetSubject(VizuSubjectObj*) override {}
    VizuSubjectObj* GetSubject() override { return nullptr; }

    QStringList messages;
    std::function<void(const QString&)> onNotify;

private:
    QString m_Name;
    QStringList* m_Journal;
};

// A spread file with one page, for an assignment's spreads.
inline const QString kOnePageSpread =
    QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<idPkg:Spread xmlns:idPkg="http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging" DOMVersion="7.0">
<Spread Self="ub6" PageCount="1" ItemTransform="1 0 0 1 0 0">
<Page Self="ub7" Name="1" GeometricBounds="0 0 792 612" ItemTransform="1 0 0 1 0 -396"/>
</Spread>
</idPkg:Spread>)");

// The menu bar after the session's user-interface set-up: the built tree with
// the insert-character group above "EditSep_HiddenChars".
inline std::shared_ptr<QMMenuBar> MenuBarAsSetUp()
{
    namespace Menu = VizuGUIConstUtil_Menu;
    QMMenuBar::Release();
    auto bar = QMMenuBar::Instance();
    const MenuItemPtr edit = bar->Child(QStringLiteral("EditMenu"));
    int32_t at = Menu::IndexOf(edit, QStringLiteral("EditSep_HiddenChars"));
    Menu::InsertMenuSeparator(edit, at++, QStringLiteral("EditSep_Insert"), true);
    for (const char* name : {"InsertSpecialCharMenu", "InsertWhitespaceMenu", "InsertBreakCharMenu"})
        Menu::InsertMenu(edit, at++, QString::fromLatin1(name), true, false, false);
    return bar;
}

// The library's folders, the texts and the dialog service as the program's
// set-up leaves them, and a session made by the test.
class SessionFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = qmtest::MakeTempFolder(QStringLiteral("session"));
        for (const char* sub :
             {"prefs", "machine", "temp", "apps", "resources/Documentation", "resources/Parcelmate", "sets"})
            QDir().mkpath(Path(QString::fromLatin1(sub)));
        qputenv("QM_APPLICATIONS_DIR", Path(QStringLiteral("apps")).toLocal8Bit());
        VizuModule_FolderItem::g_PrefsFolder = FolderItem::FromPath(Path(QStringLiteral("prefs")));
        // These sessions keep no crash marker: one an earlier test's set-up
        // left would make a second start report a crash.
        VizuModule_FolderItem::g_CrashDetectFile.reset();
        VizuModule_FolderItem::g_GlobalPrefsFolder = FolderItem::FromPath(Path(QStringLiteral("machine")));
        VizuModule_FolderItem::g_TempFolder = FolderItem::FromPath(Path(QStringLiteral("temp")));
        VizuModule_FolderItem::g_AppResourcesFolder = FolderItem::FromPath(Path(QStringLiteral("resources")));
        VizuConstUtil_Busy::Setup();
        qmtest::UseEnglishTextsQuietly();
        VizuGUIConstUtil_UI::Testing::SetDialogScript([this](
                                                          const VizuGUIConstUtil_UI::DialogRequest& request) {
            const std::lock_guard lock(m_DialogLock);
            dialogs.push_back(request);
            // A foreground start looks for a layout application; there is none here, and the search is given
            // up.
            const bool giveUp = request.textKey == QLatin1String("NoInDesignFound");
            return VizuGUIConstUtil_UI::DialogAnswer{giveUp ? VizuConstUtil_Dialog::e_DialogResult::Alternate
                                                            : VizuConstUtil_Dialog::e_DialogResult::OK,
                                                     false, true};
        });
        // No test here answers an input dialog; offscreen its window would wait forever.
        VizuGUIConstUtil_UI::Testing::SetInputDialogScript(
            [](const VizuGUIConstUtil_UI::InputDialogRequest& request) {
                ADD_FAILURE() << "an input dialog was shown: " << request.textKey.toStdString();
                return VizuGUIConstUtil_UI::InputDialogAnswer{};
            });
        MenuBarAsSetUp();
        // The menus offer of this layer's tests: the library's message dialog
        // with the offer's texts, answered by the dialog script (the program's
        // own dialog is the window layer's).
        QMModule_WindowFactory::SetMenusDialogRunner([] {
            const auto answer = VizuGUIConstUtil_UI::ShowDialog(
                450, VizuGUIConstUtil_UI::g_Icon_Info, QStringLiteral("InDesignMenusFirstTime"), true,
                QStringLiteral("Yes"), QString(), QStringLiteral("No"));
            return answer == VizuConstUtil_Dialog::e_DialogResult::OK ? 1 : 2;
        });
        // The export options as stored, confirmed: the dialog itself is the window layer's.
        QMModule_WindowFactory::SetExportDialogRunner([](const std::shared_ptr<QMSession>&) {
            return QMModule_WindowFactory::ExportAnswer{1, false};
        });
    }

    void TearDown() override
    {
        for (const auto& session : sessions)
            session->Destructor();
        // Clean-ups of stopped tasks come on the main thread.
        QCoreApplication::processEvents();
        sessions.clear();
        QMMenuBar::Release();
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuGUIConstUtil_UI::Testing::SetInputDialogScript({});
        VizuLocalizationAlert::SetPresenter({});
        QMModule_WindowFactory::Clear();
        VizuLanguages::Clear();
        VizuModule_FolderItem::g_PrefsFolder.reset();
        VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
        VizuModule_FolderItem::g_TempFolder.reset();
        VizuModule_FolderItem::g_AppResourcesFolder.reset();
        qunsetenv("QM_APPLICATIONS_DIR");
    }

    QString Path(const QString& relative) const { return root + QLatin1Char('/') + relative; }

    // A session of the test, taken down at its end; the preferences loaded.
    std::shared_ptr<QMSession> NewSession(bool foreground = true)
    {
        auto session = QMSession::New(foreground);
        sessions.push_back(session);
        VizuModule_Preferences::LoadAllPrefs();
        return session;
    }

    // "<sets>/<name>.qmts" with "Base" (and any member folders) inside: the
    // Base holds a small package, its document copy and preferences of a
    // version the program opens; each member a copy of those preferences.
    FolderItemPtr MakeFrettleSet(const QString& name, const QStringList& members = {})
    {
        const QString folder = Path(QStringLiteral("sets/") + name + QStringLiteral(".qmts"));
        const QString base = folder + QStringLiteral("/Base");
        QDir().mkpath(base);
        EXPECT_TRUE(qmtest::WriteSmallPackage(base + QStringLiteral("/Original.idml")));
        WriteText(base + QStringLiteral("/Assignment.indd"), QStringLiteral("the document copy"));
        {
            VizuModule_Log::TestCapture quiet;
            const auto prefs = QMAssignment::New(nullptr);
            EXPECT_TRUE(prefs->OpenAssignmentFolder(FolderItem::FromPath(base), nullptr, false));
            prefs->SetPref(QStringLiteral("QuillmateVersion"), Variant(QStringLiteral("1.9.0")));
            EXPECT_TRUE(prefs->SavePrefs());
            prefs->Destructor();
        }
        for (const QString& member : members) {
            const QString memberFolder = folder + QStringLiteral("/Assignments/") + member;
            QDir().mkpath(memberFolder);
            QFile::copy(base + QStringLiteral("/Preferences.qmp"),
                        memberFolder + QStringLiteral("/Preferences.qmp"));
        }
        return FolderItem::FromPath(folder);
    }

    // A plain folder that stands for a Frettle Set in the recent list.
    FolderItemPtr MakeFolder(const QString& name)
    {
        const QString folder = Path(QStringLiteral("sets/") + name);
        QDir().mkpath(folder);
        return FolderItem::FromPath(folder);
    }

    // A new member of the session's Frettle Set, made current.
    std::shared_ptr<QMAssignment> AddMember(const std::shared_ptr<QMSession>& session)
    {
        auto member = QMAssignment::New(session);
        session->GetCurrentFrettleSet()->AddData(member, true);
        return member;
    }

    QString RecentFile() const { return Path(QStringLiteral("prefs/Quillmate.RecentFrettleSets")); }
    QStringList RecentLines() const
    {
        const QString text = qmtest::ReadText(RecentFile());
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    QStringList Lines(Level level) const { return log.Messages(level); }
    QStringList LinesContaining(Level level, const QString& part) const { return Lines(level).filter(part); }

    QString root;
    std::vector<std::shared_ptr<QMSession>> sessions;
    std::vector<VizuGUIConstUtil_UI::DialogRequest> dialogs;
    VizuModule_Log::TestCapture log;

private:
    std::mutex m_DialogLock;
};

} // namespace sessiontest
