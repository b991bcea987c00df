// The carried Parcelmate as the recipient unpacks and starts it: the script
// "parcelmate" that checks the computer before it starts the program, here
// with the answers of the dynamic linker's list faked (an older system, a
// foreign machine, a sound one), the dialog programs of the desktop faked to
// record what they were asked to show; and the carried zip, which every
// archive tool unpacks as it was packed.
#include "common/ArchiveTools.h"
#include "common/FileContents.h"
#include "common/ReadMeNames.h"
#include "common/TestHome.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

const QString kCarried = qmtest::paths::CarriedParcelmate();

void WriteScript(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(("#!/bin/sh\n" + text + "\n").toUtf8());
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// The dynamic linker's list on Debian 11: the C library 2.31, GCC 10's C++
// run-time, OpenSSL 1.1.
const char* const kOldSystem =
    R"(./parcelmate-bin: /lib/x86_64-linux-gnu/libc.so.6: version `GLIBC_2.34' not found (required by ./parcelmate-bin)
./parcelmate-bin: /lib/x86_64-linux-gnu/libstdc++.so.6: version `GLIBCXX_3.4.30' not found (required by ./parcelmate-bin)
./parcelmate-bin: /lib/x86_64-linux-gnu/libstdc++.so.6: version `CXXABI_1.3.13' not found (required by ./lib/libQt6Core.so.6)
	linux-vdso.so.1 (0x00007ffc)
	libQt6Core.so.6 => /pkg/Parcelmate/lib/libQt6Core.so.6 (0x00007f1)
	libcrypto.so.3 => not found
	libstdc++.so.6 => /lib/x86_64-linux-gnu/libstdc++.so.6 (0x00007f2)
	libc.so.6 => /lib/x86_64-linux-gnu/libc.so.6 (0x00007f3))";

const char* const kMissingDisplayLibraries =
    R"(	libQt6Core.so.6 => /pkg/Parcelmate/lib/libQt6Core.so.6 (0x00007f1)
	libxcb-cursor.so.0 => not found
	libxcb-xkb.so.1 => not found
	libc.so.6 => /lib/x86_64-linux-gnu/libc.so.6 (0x00007f3))";

const char* const kSoundSystem = R"(	libQt6Core.so.6 => /pkg/Parcelmate/lib/libQt6Core.so.6 (0x00007f1)
	libcrypto.so.3 => /lib/x86_64-linux-gnu/libcrypto.so.3 (0x00007f4)
	libc.so.6 => /lib/x86_64-linux-gnu/libc.so.6 (0x00007f3))";

struct LaunchResult
{
    int status = -1;
    QString terminal;
    QByteArray window; // what the dialog program was asked to show, with its name first
    bool started = false;
    QString arguments; // the program's, when it was started
};

class CarriedLauncher : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo(kCarried + QStringLiteral("/parcelmate")).isExecutable())
            GTEST_SKIP() << "no carried Parcelmate in " << kCarried.toStdString();
        folder = qmtest::MakeTempFolder(QStringLiteral("carried")) + QStringLiteral("/Parcelmate");
        bin = folder + QStringLiteral("/../fakebin");
        ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(bin));
        ASSERT_TRUE(
            QFile::copy(kCarried + QStringLiteral("/parcelmate"), folder + QStringLiteral("/parcelmate")));
        // The program's stand-in records that it was started, and with what.
        WriteScript(folder + QStringLiteral("/parcelmate-bin"),
                    QStringLiteral("printf '%s' \"$*\" > \"$(dirname \"$0\")/started\"\nexit 7"));
    }

    // The faked answers: uname's machine, ldd's list (and its version line),
    // and the dialog programs that are there.
    void Fake(const QString& machine, const char* list, const QStringList& dialogs)
    {
        WriteScript(bin + QStringLiteral("/uname"), QStringLiteral("echo ") + machine);
        QFile::remove(bin + QStringLiteral("/list"));
        QFile listFile(bin + QStringLiteral("/list"));
        ASSERT_TRUE(listFile.open(QIODevice::WriteOnly));
        listFile.write(list);
        listFile.close();
        WriteScript(
            bin + QStringLiteral("/ldd"),
            QStringLiteral("if [ \"$1\" = --version ]; then echo 'ldd (Debian GLIBC 2.31-13+deb11u5) 2.31'; "
                           "exit 0; fi\ncat \"$(dirname \"$0\")/list\"; exit 1"));
        for (const char* dialog : {"zenity", "kdialog", "yad", "xmessage"}) {
            const QString path = bin + QLatin1Char('/') + QString::fromLatin1(dialog);
            QFile::remove(path);
            if (dialogs.contains(QString::fromLatin1(dialog)))
                WriteScript(path, QStringLiteral("{ echo \"$(basename \"$0\")\"; printf '%s\\n' \"$@\"; } > "
                                                 "\"$(dirname \"$0\")/window\""));
        }
    }

    LaunchResult Start(const QString& language, bool display)
    {
        QFile::remove(bin + QStringLiteral("/window"));
        QFile::remove(folder + QStringLiteral("/started"));
        QProcessEnvironment environment;
        // The system's tools the script uses, behind the fakes.
        environment.insert(QStringLiteral("PATH"), bin + QStringLiteral(":/usr/bin:/bin"));
        environment.insert(QStringLiteral("LANG"), language);
        if (display) environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(folder + QStringLiteral("/parcelmate"), {QStringLiteral("one"), QStringLiteral("two")});
        LaunchResult run;
        if (!process.waitForFinished(30000)) return run;
        run.status = process.exitCode();
        // Lines are wrapped where they would be too wide for a window.
        run.terminal = QString::fromUtf8(process.readAll()).simplified();
        run.window = qmtest::ReadBytes(bin + QStringLiteral("/window"));
        run.started = QFile::exists(folder + QStringLiteral("/started"));
        run.arguments = qmtest::ReadText(folder + QStringLiteral("/started"));
        return run;
    }

    QString folder, bin;
};

TEST_F(CarriedLauncher, AComputerThatCannotRunTheProgramIsToldWhyAndTheProgramIsNotStarted)
{
    struct Case
    {
        const char* what;
        QString machine;
        const char* list;
        QString language;
        QStringList dialogs;
        bool display;
        QString shownBy; // empty: on the terminal alone
        QStringList reasons;
    };
    const QString minimum = QStringLiteral("Debian 12, Ubuntu 22.04, Fedora 36 or later");
    const std::vector<Case> cases = {
        {"Debian 11 with a desktop",
         QStringLiteral("x86_64"),
         kOldSystem,
         QStringLiteral("en_US.UTF-8"),
         {QStringLiteral("zenity"), QStringLiteral("xmessage")},
         true,
         QStringLiteral("zenity"),
         {QStringLiteral("Its C library is version 2.31, older than 2.35."),
          QStringLiteral("Its C++ run-time is older than that of GCC 12 (GLIBCXX_3.4.30, CXXABI_1.3.13)."),
          QStringLiteral("OpenSSL 3 (libcrypto.so.3) is not installed."), minimum}},
        {"Debian 11 in German, only xmessage",
         QStringLiteral("x86_64"),
         kOldSystem,
         QStringLiteral("de_DE.UTF-8"),
         {QStringLiteral("xmessage")},
         true,
         QStringLiteral("xmessage"),
         {QStringLiteral("Parcelmate kann auf diesem Computer nicht starten:"),
          QStringLiteral("Seine C-Bibliothek hat die Version 2.31, älter als 2.35."),
          QStringLiteral("OpenSSL 3 (libcrypto.so.3) ist nicht installiert."),
          QStringLiteral("Debian 12, Ubuntu 22.04, Fedora 36 oder neuer")}},
        {"Debian 11 without a display",
         QStringLiteral("x86_64"),
         kOldSystem,
         QStringLiteral("C"),
         {QStringLiteral("zenity")},
         false,
         QString(),
         {QStringLiteral("Its C library is version 2.31"), minimum}},
        {"display libraries missing, a desktop without a dialog program",
         QStringLiteral("x86_64"),
         kMissingDisplayLibraries,
         QStringLiteral("en_GB.UTF-8"),
         {},
         true,
         QString(),
         {QStringLiteral("These libraries are missing: libxcb-cursor.so.0, libxcb-xkb.so.1.")}},
        {"another machine",
         QStringLiteral("aarch64"),
         kSoundSystem,
         QStringLiteral("en_US.UTF-8"),
         {QStringLiteral("kdialog")},
         true,
         QStringLiteral("kdialog"),
         {QStringLiteral("This computer is not a 64-bit PC (x86-64) but aarch64."), minimum}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fake(c.machine, c.list, c.dialogs);
        const LaunchResult run = Start(c.language, c.display);
        EXPECT_NE(run.status, 0);
        EXPECT_FALSE(run.started);
        for (const QString& reason : c.reasons)
            EXPECT_TRUE(run.terminal.contains(reason)) << reason.toStdString() << "\n"
                                                       << run.terminal.toStdString();
        if (c.shownBy.isEmpty()) {
            EXPECT_EQ(run.window, QByteArray());
            continue;
        }
        // xmessage's fonts take Latin-1; the others are given UTF-8.
        const QString window = (c.shownBy == QLatin1String("xmessage") ? QString::fromLatin1(run.window)
                                                                       : QString::fromUtf8(run.window))
                                   .simplified();
        EXPECT_TRUE(window.startsWith(c.shownBy + QLatin1Char(' '))) << window.toStdString();
        for (const QString& reason : c.reasons)
            EXPECT_TRUE(window.contains(reason)) << reason.toStdString() << "\n" << window.toStdString();
    }
}

TEST_F(CarriedLauncher, OnAComputerThatCanRunItTheProgramStartsWithItsArgumentsAndStatus)
{
    Fake(QStringLiteral("x86_64"), kSoundSystem, {QStringLiteral("zenity")});
    const LaunchResult run = Start(QStringLiteral("en_US.UTF-8"), true);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.arguments, QStringLiteral("one two"));
    EXPECT_EQ(run.status, 7);
    EXPECT_EQ(run.terminal, QString());
    EXPECT_EQ(run.window, QByteArray());
}

// The read-me pages name the systems the program runs on as the script does
// when it refuses to start, in each language.
TEST_F(CarriedLauncher, TheReadMePagesNameTheSystemsTheScriptNames)
{
    const QString documentation = kCarried + QStringLiteral("/share/parcelmate/Resources/Documentation/");
    Fake(QStringLiteral("x86_64"), kOldSystem, {});
    for (const auto& [language, locale] : {std::pair{"en", "en_US.UTF-8"}, std::pair{"de", "de_DE.UTF-8"}}) {
        SCOPED_TRACE(language);
        const QString refusal = Start(QString::fromLatin1(locale), false).terminal;
        QStringList naming;
        for (const QString& page : qmtest::ReadMePages(documentation))
            for (const QString& systems : qmtest::ReadMeNames(
                     documentation + page, QString::fromLatin1(language), QStringLiteral("system"))) {
                naming << page;
                EXPECT_TRUE(refusal.contains(systems)) << page.toStdString() << ": " << systems.toStdString();
            }
        EXPECT_TRUE(naming.contains(QStringLiteral("ParcelmateQuickStart.html/index.html")))
            << naming.join(' ').toStdString();
        EXPECT_TRUE(naming.contains(QStringLiteral("ParcelmateReadMe.html/ParcelmateReadMe.html")));
    }
}

// What the recipient unpacks: the folder "Parcelmate" as it was packed, with
// the script and the program executable, whichever tool unpacks it.
TEST(CarriedZip, EveryArchiveToolUnpacksTheCarriedFolder)
{
    const QStringList zips =
        QDir(qmtest::paths::CarriedZip()).entryList({QStringLiteral("*.zip")}, QDir::Files);
    if (zips.isEmpty() || !QFileInfo::exists(kCarried)) GTEST_SKIP() << "no carried zip here";
    QStringList expected;
    for (const QString& file : qmtest::FilesIn(kCarried))
        expected << QStringLiteral("Parcelmate/") + file;
    for (const QString& zip : zips)
        for (const qmtest::ArchiveTool& tool : qmtest::ArchiveTools()) {
            SCOPED_TRACE(std::string(tool.name) + " " + zip.toStdString());
            QString unpacked;
            ASSERT_EQ(
                qmtest::ToolUnpackProblem(tool, qmtest::paths::CarriedZip(u"/") + zip, expected, &unpacked),
                QString());
            if (std::string(tool.name) == "python zipfile") continue; // it sets no file modes
            for (const char* program : {"parcelmate", "parcelmate-bin"})
                EXPECT_TRUE(
                    QFileInfo(unpacked + QStringLiteral("/Parcelmate/") + QString::fromLatin1(program))
                        .isExecutable())
                    << program;
        }
}

} // namespace
