// Real recipient programs on a display server, each beside an assignment of
// its own, as a recipient who received several packages starts them: one
// runs per assignment, a second launch for one of them brings its program
// forward and ends, and a program that cannot reach the one running on its
// assignment finds the assignment locked and says who holds it. On a bare
// system without a D-Bus machine id, an input method that needs D-Bus does
// not end the program.
#include "common/GuiTestHelpers.h"
#include "common/IdmlPackages.h"
#include "common/LayoutPackage.h"
#include "common/TestHome.h"
#include "library/files/VizuFolderLock.h"
#include "tests/common/FileContents.h"
#include "tests/common/TestPaths.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <unistd.h>
#include <vector>

namespace {

const QString kPreview = QStringLiteral("^Preview Window - ");

class ParcelmateInstancesOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X server";
        root = qmtest::MakeTempFolder(QStringLiteral("instances"));
        for (const char* sub : {"home", "config", "data", "runtime", "other-runtime"})
            ASSERT_TRUE(QDir().mkpath(Path(QString::fromLatin1(sub))));
        for (const char* sub : {"runtime", "other-runtime"})
            QFile::setPermissions(Path(QString::fromLatin1(sub)),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override
    {
        for (const auto& program : programs) {
            if (program->state() == QProcess::NotRunning) continue;
            program->kill();
            program->waitForFinished(5000);
        }
        if (HasFailure())
            for (const QString& name :
                 QDir(Path(QStringLiteral("state"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                std::fprintf(stderr, "--- log of %s ---\n%s\n", qPrintable(name),
                             qPrintable(Log(name).right(4000)));
    }

    QString Path(const QString& relative) const { return root + QLatin1Char('/') + relative; }

    // An unpacked package: its assignment and the program beside it.
    QString Package(const QString& name, const QString& programFolder = {})
    {
        const QString folder = Path(name);
        EXPECT_TRUE(QDir().mkpath(folder + QStringLiteral("/Assignment/Previews")));
        EXPECT_TRUE(qmtest::WriteSmallPackage(folder + QStringLiteral("/Assignment/Original.idml")));
        return AddProgram(programFolder.isEmpty() ? folder : folder + QLatin1Char('/') + programFolder);
    }
    // The program file in the folder: a hard link to the built one where the
    // file system allows, else a copy.
    static QString AddProgram(const QString& folder)
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString program = folder + QStringLiteral("/parcelmate");
        if (::link(QFile::encodeName(qmtest::paths::Parcelmate()).constData(),
                   QFile::encodeName(program).constData()) != 0) {
            EXPECT_TRUE(QFile::copy(qmtest::paths::Parcelmate(), program));
        }
        return program;
    }

    // Started with the shared home; the log goes to a state folder of its own.
    // Through a wrapper when one is given, which execs the program last.
    QProcess* Launch(const QString& program, const QString& name,
                     const QString& runtime = QStringLiteral("runtime"), const QStringList& wrapper = {},
                     const std::map<QString, QString>& more = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto& [variable, value] : more)
            env.insert(variable, value);
        env.insert(QStringLiteral("HOME"), Path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), Path(QStringLiteral("state/") + name));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path(runtime));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        programs.push_back(std::make_unique<QProcess>());
        QProcess* process = programs.back().get();
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(QFileInfo(program).path());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        if (wrapper.isEmpty())
            process->start(program, {});
        else
            process->start(wrapper.constFirst(), wrapper.mid(1) << program);
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }
    QString Log(const QString& name) const
    {
        return qmtest::ReadText(Path(QStringLiteral("state/") + name +
                                     QStringLiteral("/Kelderan/Parcelmate/Parcelmate Log.xml")));
    }
    static QStringList Windows(const QProcess& process, const QString& title)
    {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                      QString::number(process.processId()), QStringLiteral("--name"), title});
        search.waitForFinished(5000);
        return QString::fromLatin1(search.readAllStandardOutput())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The first window of that title the running process shows, or nothing once the time is up.
    static QString Shown(const QProcess& process, const QString& title, int milliseconds = 60000)
    {
        QString found;
        windowtest::WaitFor(
            [&] {
                if (process.state() != QProcess::Running) return false;
                const QStringList windows = Windows(process, title);
                if (!windows.isEmpty()) found = windows.constFirst();
                return !found.isEmpty();
            },
            milliseconds);
        return found;
    }
    static bool Shows(const QProcess& process, const QString& title, int milliseconds = 60000)
    {
        return !Shown(process, title, milliseconds).isEmpty();
    }
    // Its preview shown and its assignment taken.
    static bool Edits(const QProcess& process, const QString& program)
    {
        const QString lockFile =
            QFileInfo(program).path() + QStringLiteral("/Assignment/") + VizuFolderLock::FileName();
        return Shows(process, kPreview) &&
               windowtest::WaitFor([&] { return !qmtest::ReadBytes(lockFile).isEmpty(); }, 30000);
    }
    static bool Ends(QProcess& process, int milliseconds = 30000)
    {
        return windowtest::WaitFor([&] { return process.state() == QProcess::NotRunning; }, milliseconds);
    }

    QString root;
    std::vector<std::unique_ptr<QProcess>> programs;
};

// A package unpacked into a folder whose name begins or ends with a blank, or
// holds two side by side, and the carried program started from it as the
// recipient starts it: its own assignment opens under its own name, its
// preferences stay byte for byte, and nothing is made beside the folder
// under a name trimmed of its blanks.
TEST_F(ParcelmateInstancesOnScreen, TheCarriedProgramInAFolderNamedWithBlanksOpensItsOwnAssignment)
{
    const QString carried = qmtest::paths::CarriedParcelmate();
    if (!QFileInfo::exists(carried)) GTEST_SKIP() << "no carried Parcelmate here";
    // As an export writes them.
    const QByteArray prefs =
        "Name=Kundenbrief\nDocumentFile=Kundenbrief.indd\nDocumentMD5=00AB\n"
        "PDFFile=Kundenbrief.pdf\nInDesignVersion=8.0.4\nQuillmateVersion=1.9.7b\n"
        "ShowMasterStories=False\nShowPasteboardStories=False\nOriginalFile=Original.idml\n"
        "FrettledFile=Frettled.idml\nNotesFile=Notes.xml\nPreviewsFolder=Previews\n"
        "Exported=False\nMD5=00CD\n";
    const QString names[] = {QStringLiteral("Kunde "), QStringLiteral(" a"), QStringLiteral("a  b ")};
    for (size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE("\"" + names[i].toStdString() + "\"");
        const QString parent = Path(QStringLiteral("unpacked/") + QString::number(qulonglong{i}));
        const QString folder = parent + QLatin1Char('/') + names[i];
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Assignment/Previews")));
        ASSERT_TRUE(qmtest::WriteBytes(folder + QStringLiteral("/Assignment/Preferences.qmp"), prefs));
        for (const char* package : {"/Assignment/Original.idml", "/Assignment/Frettled.idml"})
            ASSERT_TRUE(qmtest::WriteLayoutPackage(folder + QLatin1String(package)));
        std::error_code ec;
        std::filesystem::copy(QFile::encodeName(carried).toStdString(),
                              QFile::encodeName(folder + QStringLiteral("/Parcelmate")).toStdString(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::create_hard_links |
                                  std::filesystem::copy_options::copy_symlinks,
                              ec);
        ASSERT_FALSE(ec) << ec.message();
        const QString log = QStringLiteral("blanks") + QString::number(qulonglong{i});
        QProcess* program = Launch(folder + QStringLiteral("/Parcelmate/parcelmate"), log);
        EXPECT_TRUE(Shows(*program, QStringLiteral("^Preview Window - Kundenbrief")));
        ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
        EXPECT_TRUE(Ends(*program));
        EXPECT_EQ(qmtest::ReadBytes(folder + QStringLiteral("/Assignment/Preferences.qmp")), prefs);
        EXPECT_EQ(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{names[i]});
        EXPECT_FALSE(Log(log).contains(QStringLiteral("\"Documentation\" folder does not exist")));
    }
}

TEST_F(ParcelmateInstancesOnScreen, OneRunsPerAssignmentAndASecondLaunchBringsTheFirstForward)
{
    const QString first = Package(QStringLiteral("Letters"));
    const QString second = Package(QStringLiteral("Invoices"));
    QProcess* letters = Launch(first, QStringLiteral("letters"));
    ASSERT_TRUE(Edits(*letters, first));
    QProcess* invoices = Launch(second, QStringLiteral("invoices"));
    ASSERT_TRUE(Edits(*invoices, second)) << "a program for another assignment runs beside the first";
    EXPECT_EQ(letters->state(), QProcess::Running);
    EXPECT_FALSE(Log(QStringLiteral("invoices")).contains(QStringLiteral("Crash detected")));

    // The same assignment again: handed to its program, which comes forward and goes on.
    QProcess* again = Launch(first, QStringLiteral("again"));
    ASSERT_TRUE(Ends(*again));
    EXPECT_EQ(again->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(again->exitCode(), 0);
    EXPECT_TRUE(windowtest::WaitFor([&] {
        return Log(QStringLiteral("letters")).count(QStringLiteral("Bringing window to foreground")) > 0;
    }));
    QTest::qWait(1000);
    EXPECT_EQ(letters->state(), QProcess::Running) << "the first program survives the hand-over";
    EXPECT_EQ(invoices->state(), QProcess::Running);
    EXPECT_FALSE(Log(QStringLiteral("letters")).contains(QStringLiteral("should never call")));
    const QStringList shown = Windows(*letters, QStringLiteral("."));
    QStringList names;
    for (const QString& window : shown) {
        QProcess name;
        name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
        name.waitForFinished(5000);
        names << QString::fromUtf8(name.readAllStandardOutput()).trimmed();
    }
    EXPECT_EQ(names.filter(QStringLiteral("Assignments")), QStringList())
        << names.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Shows(*letters, kPreview, 1000));
}

TEST_F(ParcelmateInstancesOnScreen, AProgramThatCannotReachTheRunningOneFindsTheAssignmentLocked)
{
    const QString program = Package(QStringLiteral("Letters"));
    QProcess* running = Launch(program, QStringLiteral("running"));
    ASSERT_TRUE(Edits(*running, program));
    const QString lockFile = Path(QStringLiteral("Letters/Assignment/")) + VizuFolderLock::FileName();
    const QByteArray held = qmtest::ReadBytes(lockFile);
    ASSERT_FALSE(held.isEmpty());

    // Another login's program folder finds the same assignment one level up.
    QProcess* other = Launch(AddProgram(Path(QStringLiteral("Letters/bin"))), QStringLiteral("other"),
                             QStringLiteral("other-runtime"));
    const QString title = QStringLiteral("is already open");
    // The window found, not a second search, which a busy machine can answer empty.
    const QString window = Shown(*other, title);
    ASSERT_FALSE(window.isEmpty()) << qPrintable(Log(QStringLiteral("other")));
    // Return answers the message; pressed again while a busy program has not taken it yet.
    ASSERT_TRUE(windowtest::WaitFor(
        [&] {
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"),
                                                          window, QStringLiteral("Return")});
            return Ends(*other, 2000);
        },
        60000));
    EXPECT_EQ(other->exitCode(), 0);
    EXPECT_TRUE(Log(QStringLiteral("other")).contains(QStringLiteral(" is held by ")));
    EXPECT_EQ(qmtest::ReadBytes(lockFile), held) << "the holder's lock stays as it was";
    EXPECT_EQ(running->state(), QProcess::Running);
}

// The ibus input method asked for, the D-Bus machine id hidden in a mount
// namespace of the program's own, as in a bare container.
TEST_F(ParcelmateInstancesOnScreen, AnInputMethodThatNeedsTheMissingMachineIdDoesNotEndTheProgram)
{
    const QString hide = Path(QStringLiteral("hide-machine-id.sh"));
    QFile script(hide);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("set -e\nfor id in /etc/machine-id /var/lib/dbus/machine-id; do\n"
                 "  if [ -e \"$id\" ]; then mount --bind /dev/null \"$id\"; fi\ndone\nexec \"$@\"\n");
    script.close();
    const QStringList wrapper = {QStringLiteral("unshare"), QStringLiteral("--mount"),
                                 QStringLiteral("--map-root-user"), QStringLiteral("sh"), hide};
    if (QProcess::execute(wrapper.constFirst(), wrapper.mid(1) << QStringLiteral("true")) != 0)
        GTEST_SKIP() << "no mount namespace here";
    const QString program = Package(QStringLiteral("Letters"));
    QProcess* bare = Launch(program, QStringLiteral("bare"), QStringLiteral("runtime"), wrapper,
                            {{QStringLiteral("QT_IM_MODULE"), QStringLiteral("ibus")}});
    ASSERT_TRUE(Edits(*bare, program)) << "exit status " << bare->exitCode();
}

} // namespace
