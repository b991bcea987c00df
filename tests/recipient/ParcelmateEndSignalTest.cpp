// The real recipient program beside its assignment, ended by a signal (a
// logout without a session manager, a kill, a shutdown, Ctrl+C in its
// terminal) or by its display server going away: it ends as a quit without
// saving does, and the next start finds no crash to report; and so it does at
// the moment it tells the user that a file it reads is no file it can read, a
// pipe that nobody writes standing in its place.
#include "common/EndingsThatAreNoCrash.h"
#include "common/IdmlPackages.h"
#include "common/LayoutPackage.h"
#include "common/PipeInPlace.h"
#include "common/SignalledProgram.h"
#include "common/TestHome.h"
#include "tests/common/FileContents.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <unistd.h>

namespace {

constexpr char kOpened[] = "VizuTask.Run : Finished task: LoadingAssignment";

class ParcelmateEndSignal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = qmtest::MakeTempFolder(QStringLiteral("signalled"));
        for (const char* sub : {"home", "config", "data", "state", "runtime", "package/Assignment/Previews"})
            ASSERT_TRUE(QDir().mkpath(Path(QString::fromLatin1(sub))));
        QFile::setPermissions(Path(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        program = Path(QStringLiteral("package/parcelmate"));
        if (::link(QFile::encodeName(qmtest::paths::Parcelmate()).constData(),
                   QFile::encodeName(program).constData()) != 0) {
            ASSERT_TRUE(QFile::copy(qmtest::paths::Parcelmate(), program));
        }
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), Path(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), Path(QStringLiteral("state")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LANGUAGE"));
    }

    QString Path(const QString& relative) const { return root + QLatin1Char('/') + relative; }
    QString LogFile() const { return Path(QStringLiteral("state/Kelderan/Parcelmate/Parcelmate Log.xml")); }
    QString Log() const { return qmtest::ReadText(LogFile()); }

    QString root;
    QString program;
    QProcessEnvironment environment;
};

TEST_F(ParcelmateEndSignal, AnEndThatIsNoCrashQuitsWithoutSavingAndTheNextStartAsksNothing)
{
    ASSERT_TRUE(qmtest::WriteSmallPackage(Path(QStringLiteral("package/Assignment/Original.idml"))));
    const QString marker = Path(QStringLiteral("data/Kelderan/Parcelmate/State"));
    // Ended with the assignment open, its windows with it.
    const auto opened = [&] { return Log().contains(QLatin1String(kOpened)); };
    qmtest::ExpectEachEndingToQuitWithoutSaving(
        {program, environment, Path(QStringLiteral("package")), marker, opened}, LogFile());
}

// Every file the program reads of its own and of the assignment, a pipe in its
// place: the start is never held by it, the user is told which file cannot be
// read, a SIGTERM then ends the program, and nothing of the assignment is
// written in the pipe's place or over its preferences.
TEST_F(ParcelmateEndSignal, APipeInThePlaceOfAFileItReadsIsToldAndTheStartEndsOnSigterm)
{
    const QString assignment = Path(QStringLiteral("package/Assignment"));
    const QString prefs = assignment + QStringLiteral("/Preferences.qmp");
    // As an export writes them, every key in its place.
    const QByteArray prefsBytes =
        "Name=Letters\nDocumentFile=Letters.indd\nDocumentMD5=00AB\nPDFFile=Letters.pdf\n"
        "InDesignVersion=8.0.4\nQuillmateVersion=1.9.7b\nShowMasterStories=False\n"
        "ShowPasteboardStories=False\nOriginalFile=Original.idml\n"
        "FrettledFile=Frettled.idml\nNotesFile=Notes.xml\nPreviewsFolder=Previews\n"
        "Exported=False\nMD5=00CD\n";
    ASSERT_TRUE(qmtest::WriteBytes(prefs, prefsBytes));
    ASSERT_TRUE(qmtest::WriteLayoutPackage(assignment + QStringLiteral("/Original.idml")));
    ASSERT_TRUE(qmtest::WriteLayoutPackage(assignment + QStringLiteral("/Frettled.idml")));
    ASSERT_TRUE(qmtest::WriteBytes(assignment + QStringLiteral("/Notes.xml"), "<Notes/>\n"));
    // The preview of the layout package's first page, "ub1".
    QImage preview(40, 60, QImage::Format_RGB32);
    preview.fill(Qt::white);
    ASSERT_TRUE(preview.save(assignment + QStringLiteral("/Previews/177.jpg"), "JPG"));
    const char* const files[] = {
        "data/Kelderan/Parcelmate/Parcelmate.Language",
        "data/Kelderan/Parcelmate/Parcelmate.Prefs",
        "data/Kelderan/Parcelmate/Parcelmate.PrefsVersion",
        "package/Assignment/Preferences.qmp",
        "package/Assignment/Original.idml",
        "package/Assignment/Frettled.idml",
        "package/Assignment/Notes.xml",
        "package/Assignment/Previews/177.jpg",
    };
    for (const char* relative : files) {
        SCOPED_TRACE(relative);
        QFile::remove(LogFile());
        const QString file = Path(QString::fromLatin1(relative));
        const qmtest::PipeInPlace pipe(file);
        ASSERT_TRUE(pipe.Made());
        const QString told = qmtest::ToldUnreadable(QStringLiteral("Parcelmate"), file);
        const qmtest::SignalledEnd end = qmtest::SignalWhen(
            program, {}, environment, Path(QStringLiteral("package")), [&] { return Log().contains(told); },
            SIGTERM);
        EXPECT_TRUE(qmtest::EndedAsAQuitOnSignal(end, Log(), QStringLiteral("SIGTERM")));
        if (!file.startsWith(assignment)) continue;
        EXPECT_TRUE(pipe.StillThere());
        if (file != prefs) {
            EXPECT_EQ(qmtest::ReadBytes(prefs), prefsBytes);
        }
    }
}

} // namespace
