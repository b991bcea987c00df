// The carried Parcelmate as the recipient unpacks and starts it: the launcher
// "parcelmate" that checks the computer before it starts the program, here
// with the dynamic linker's answers faked (an older system, missing
// libraries, a sound one) and the desktop's ways of showing a window faked to
// record what they were asked to show, or to fail; the launcher in a root
// that holds no C library; the carried folder as the read-me pages name it;
// and the carried zip, which every archive tool unpacks as it was packed.
#include "common/ArchiveTools.h"
#include "common/FileContents.h"
#include "common/ReadMeNames.h"
#include "common/TestHome.h"
#include "tests/common/TestPaths.h"

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QString kCarried = qmtest::paths::CarriedParcelmate();
const QString kProgram = QStringLiteral("lib/") + QStringLiteral(QM_CARRIED_PROGRAM);

// The abstract address of a local X server's socket, as X clients find it.
bool BindDisplay(int fd, int number)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = "/tmp/.X11-unix/X" + QByteArray::number(number);
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    return ::bind(fd, reinterpret_cast<sockaddr*>(&address),
                  socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()))) == 0;
}

// A display number no other server here uses, and none listens at.
bool DisplayFree(int number)
{
    return !QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + QString::number(number));
}

// An X server as a client meets it first: a socket that takes connections
// (nothing is ever said on them) at a display number of its own.
class FakeDisplay
{
public:
    FakeDisplay()
    {
        for (int number = 4700; number < 5700 && m_fd < 0; ++number) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (DisplayFree(number) && BindDisplay(fd, number) && ::listen(fd, 64) == 0) {
                m_fd = fd;
                m_number = number;
            } else {
                ::close(fd);
            }
        }
    }
    ~FakeDisplay()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    FakeDisplay(const FakeDisplay&) = delete;
    FakeDisplay& operator=(const FakeDisplay&) = delete;

    bool Listening() const { return m_fd >= 0; }
    QString Name() const { return QStringLiteral(":") + QString::number(m_number); }
    // The connections taken are let go.
    void Drain() const
    {
        for (int taken; (taken = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;)
            ::close(taken);
    }

private:
    int m_fd = -1;
    int m_number = 0;
};

// A display number at which no server answers (as after XWayland went away).
QString SilentDisplay()
{
    for (int number = 5700; number < 6700; ++number) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool unused = DisplayFree(number) && BindDisplay(fd, number);
        ::close(fd);
        if (unused) return QStringLiteral(":") + QString::number(number);
    }
    return {};
}

// A fake sees only the system's tools: the launcher's search path holds the fakes alone.
void WriteScript(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(("#!/bin/sh\nPATH=/usr/bin:/bin\n" + text + "\n").toUtf8());
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// The dynamic linker's list on Debian 11: the C library 2.31, GCC 10's C++
// run-time, OpenSSL 1.1.
const char* const kOldSystem =
    R"(./lib/program: /lib/x86_64-linux-gnu/libc.so.6: version `GLIBC_2.34' not found (required by ./lib/program)
./lib/program: /lib/x86_64-linux-gnu/libstdc++.so.6: version `GLIBCXX_3.4.30' not found (required by ./lib/program)
./lib/program: /lib/x86_64-linux-gnu/libstdc++.so.6: version `CXXABI_1.3.13' not found (required by ./lib/libQt6Core.so.6)
	linux-vdso.so.1 (0x00007ffc)
	libQt6Core.so.6 => /pkg/Parcelmate/lib/libQt6Core.so.6 (0x00007f1)
	libcrypto.so.3 => not found
	libstdc++.so.6 => /lib/x86_64-linux-gnu/libstdc++.so.6 (0x00007f2)
	libc.so.6 => /lib/x86_64-linux-gnu/libc.so.6 (0x00007f3))";

// Debian 12 without two of the packages the program leaves to the system.
const char* const kMissingPackages =
    R"(	libQt6Core.so.6 => /pkg/Parcelmate/lib/libQt6Core.so.6 (0x00007f1)
	libfontconfig.so.1 => not found
	libcrypto.so.3 => not found
	libcrypto.so.3 => not found
	libc.so.6 => /lib/x86_64-linux-gnu/libc.so.6 (0x00007f3))";

const char* const kMissingDisplayLibraries =
    R"(	libQt6Core.so.6 => /pkg/Parcelmate/lib/libQt6Core.so.6 (0x00007f1)
	libxcb-cursor.so.0 => not found
	libxcb-xkb.so.1 => not found
	libc.so.6 => /lib/x86_64-linux-gnu/libc.so.6 (0x00007f3))";

// A partial extraction: the folder lost libraries of its own, and the
// system lacks one it leaves to the system.
const char* const kMissingCarried =
    R"(	libQt6Core.so.6 => /pkg/Parcelmate/lib/libQt6Core.so.6 (0x00007f1)
	libzip.so.4 => not found
	libc.so.6 => /lib/x86_64-linux-gnu/libc.so.6 (0x00007f3))";
const char* const kMissingCarriedAndSystem =
    R"(	libzip.so.4 => not found
	libcrypto.so.3 => not found
	libc.so.6 => /lib/x86_64-linux-gnu/libc.so.6 (0x00007f3))";

const char* const kSoundSystem = R"(	libQt6Core.so.6 => /pkg/Parcelmate/lib/libQt6Core.so.6 (0x00007f1)
	libcrypto.so.3 => /lib/x86_64-linux-gnu/libcrypto.so.3 (0x00007f4)
	libc.so.6 => /lib/x86_64-linux-gnu/libc.so.6 (0x00007f3))";

// What the carried folder's list tells of the libraries the system provides
// (libxcb-cursor.so.0 is not on it).
const char* const kSystemPackages = "libcrypto.so.3 libssl3\nlibfontconfig.so.1 libfontconfig1\n"
                                    "libxcb-xkb.so.1 libxcb-xkb1\n";

const QString kMinimum = QStringLiteral("Debian 12, Ubuntu 22.04, Fedora 36 or later");
const QString kMinimumGerman = QStringLiteral("Debian 12, Ubuntu 22.04, Fedora 36 oder neuer");
const QString kEnglishStart = QStringLiteral("Parcelmate cannot start on this computer:");
const QString kGermanStart = QStringLiteral("Parcelmate kann auf diesem Computer nicht starten:");

// The ways a desktop has to show a window, in the launcher's order, each
// there or not; one that is there shows the reason and ends as its user
// answered, or as its user closed the window, or cannot show it.
enum class Answer { Shows, Closed, CannotShow };
using Ways = std::vector<std::pair<QString, Answer>>;

// How each ends, as the real program does, when its window is closed
// (Escape, the window's close button) and when it cannot show one (the
// display refuses it). The terminal emulators run the script they are given.
struct WayFake
{
    const char* name;
    bool terminal;
    const char* closed;
    const char* cannotShow;
};
const WayFake kWays[] = {
    {"zenity", false, "exit \"${ZENITY_ESC:-1}\"",
     "echo \"(zenity:9): Gtk-WARNING **: cannot open display: $DISPLAY\" >&2; exit 1"},
    {"kdialog", false, "exit 0", "echo 'qt.qpa.xcb: could not connect to display' >&2; kill -ABRT $$"},
    {"yad", false, "exit 252", "echo \"(yad:9): Gtk-WARNING **: cannot open display: $DISPLAY\" >&2; exit 1"},
    {"xmessage", false, "exit 1", "echo \"Error: Can't open display: $DISPLAY\" >&2; exit 1"},
    {"notify-send", false, "exit 0", "echo 'Failed to connect to the notification server' >&2; exit 1"},
    {"x-terminal-emulator", true, "exit 1", "echo \"Can't open display: $DISPLAY\" >&2; exit 1"},
    {"xterm", true, "exit 1", "echo \"xterm: Xt error: Can't open display: $DISPLAY\" >&2; exit 1"},
};

const WayFake* FindWay(const QString& name)
{
    for (const WayFake& way : kWays)
        if (name == QLatin1String(way.name)) return &way;
    return nullptr;
}

struct Launch
{
    Launch(QStringList environment_ = {QStringLiteral("LANG=en_US.UTF-8")}, bool display_ = true,
           QString via_ = {}, QStringList wrapper_ = {})
        : environment(std::move(environment_)), display(display_), via(std::move(via_)),
          wrapper(std::move(wrapper_))
    {
    }
    QStringList environment; // "NAME=value" sets, "NAME" removes
    bool display;
    QString via;         // the file started; the launcher itself when empty
    QStringList wrapper; // a program that starts the launcher
};

struct LaunchResult
{
    int status = -1;
    QString terminal;
    QByteArray window; // what the way that showed it was asked to show, with its name first
    QString tried;     // the ways tried, in order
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
        root = qmtest::MakeTempFolder(QStringLiteral("carried"));
        folder = root + QStringLiteral("/Parcelmate");
        bin = root + QStringLiteral("/fakebin");
        data = root + QStringLiteral("/data");
        ASSERT_TRUE(QDir().mkpath(bin));
        MakeFolder();
        ASSERT_TRUE(display.Listening());
    }

    // The carried folder as it was unpacked, with the launcher.
    void MakeFolder()
    {
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/lib")));
        ASSERT_TRUE(
            QFile::copy(kCarried + QStringLiteral("/parcelmate"), folder + QStringLiteral("/parcelmate")));
        ASSERT_TRUE(qmtest::WriteBytes(folder + QStringLiteral("/lib/system-packages.txt"), kSystemPackages));
        // The program's stand-in records that it was started, and with what.
        WriteScript(folder + QLatin1Char('/') + kProgram,
                    QStringLiteral("printf '%s' \"$*\" > \"$(dirname \"$0\")/started\"\nexit 7"));
        // What else of the folder the program needs, here in name only.
        ASSERT_TRUE(WriteWholeFolder(folder));
    }

    // The files the program cannot start or check spelling without, as the
    // folder carries them.
    static bool WriteWholeFolder(const QString& at)
    {
        const QString dictionaries = at + QStringLiteral("/share/parcelmate/Resources/Dictionaries/");
        return QDir().mkpath(at + QStringLiteral("/plugins/platforms")) && QDir().mkpath(dictionaries) &&
               qmtest::WriteBytes(at + QStringLiteral("/lib/qt.conf"), "[Paths]\nPrefix = ..\n") &&
               qmtest::WriteBytes(at + QStringLiteral("/plugins/platforms/libqxcb.so"), "plugin") &&
               qmtest::WriteBytes(dictionaries + QStringLiteral("en_US.aff"), "SET UTF-8\n") &&
               qmtest::WriteBytes(dictionaries + QStringLiteral("en_US.dic"), "1\nword\n") &&
               qmtest::WriteBytes(dictionaries + QStringLiteral("de_DE.aff"), "SET UTF-8\n") &&
               qmtest::WriteBytes(dictionaries + QStringLiteral("de_DE.dic"), "1\nWort\n");
    }

    // The faked answers of ldd (and its version line) and the ways there are
    // to show a window; each records that it was tried, and one that shows
    // records what it was asked. The terminal emulator runs what it is given.
    void Fake(const QByteArray& list, const Ways& ways = {})
    {
        ASSERT_TRUE(qmtest::WriteBytes(bin + QStringLiteral("/list"), list));
        WriteScript(
            bin + QStringLiteral("/ldd"),
            QStringLiteral("if [ \"$1\" = --version ]; then echo 'ldd (Debian GLIBC 2.31-13+deb11u5) 2.31'; "
                           "exit 0; fi\ncat \"$(dirname \"$0\")/list\"; exit 1"));
        for (const WayFake& way : kWays)
            QFile::remove(bin + QLatin1Char('/') + QLatin1String(way.name));
        for (const auto& [way, answer] : ways) {
            const WayFake* fake = FindWay(way);
            ASSERT_NE(fake, nullptr) << way.toStdString();
            QString script = QStringLiteral("here=$(dirname \"$0\")\nbasename \"$0\" >> \"$here/tried\"\n");
            if (answer == Answer::CannotShow) {
                WriteScript(bin + QLatin1Char('/') + way, script + QLatin1String(fake->cannotShow));
                continue;
            }
            if (fake->terminal)
                script += QStringLiteral(
                    "echo \"$2\" > \"$here/script\"\n"
                    "{ echo \"$(basename \"$0\")\"; \"$2\" < /dev/null; } > \"$here/window\"\n");
            else
                script += QStringLiteral(
                    "{ echo \"$(basename \"$0\")\"; printf '%s\\n' \"$@\"; } > \"$here/window\"\n");
            script += answer == Answer::Shows ? QStringLiteral("exit 0") : QLatin1String(fake->closed);
            WriteScript(bin + QLatin1Char('/') + way, script);
        }
    }

    LaunchResult Start(const Launch& launch = {})
    {
        for (const char* record : {"window", "tried", "script"})
            QFile::remove(bin + QLatin1Char('/') + QLatin1String(record));
        QFile::remove(folder + QStringLiteral("/lib/started"));
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), bin);
        environment.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        if (launch.display) environment.insert(QStringLiteral("DISPLAY"), display.Name());
        display.Drain();
        for (const QString& setting : launch.environment) {
            const qsizetype equals = setting.indexOf(QLatin1Char('='));
            if (equals < 0)
                environment.remove(setting);
            else
                environment.insert(setting.left(equals), setting.mid(equals + 1));
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        const QString started = launch.via.isEmpty() ? folder + QStringLiteral("/parcelmate") : launch.via;
        const QStringList arguments{QStringLiteral("one"), QStringLiteral("two")};
        if (launch.wrapper.isEmpty())
            process.start(started, arguments);
        else
            process.start(launch.wrapper.constFirst(), launch.wrapper.mid(1) << started << arguments);
        LaunchResult run;
        if (!process.waitForFinished(30000)) return run;
        run.status = process.exitCode();
        // Lines are wrapped where they would be too wide for a window.
        run.terminal = QString::fromUtf8(process.readAll()).simplified();
        run.window = qmtest::ReadBytes(bin + QStringLiteral("/window"));
        run.tried = qmtest::ReadText(bin + QStringLiteral("/tried")).simplified();
        run.started = QFile::exists(folder + QStringLiteral("/lib/started"));
        run.arguments = qmtest::ReadText(folder + QStringLiteral("/lib/started"));
        return run;
    }

    // The language file the program wrote in its data folder.
    void StoreLanguage(const QString& dataFolder, const QString& code)
    {
        const QString programData = dataFolder + QStringLiteral("/Kelderan/Parcelmate");
        ASSERT_TRUE(QDir().mkpath(programData));
        ASSERT_TRUE(qmtest::WriteBytes(programData + QStringLiteral("/Parcelmate.Language"), code.toUtf8()));
    }

    QString root, folder, bin, data;
    FakeDisplay display;
};

// xmessage's fonts take Latin-1; the others are given UTF-8.
QString WindowText(const LaunchResult& run)
{
    const bool latin = run.window.startsWith("xmessage\n");
    return (latin ? QString::fromLatin1(run.window) : QString::fromUtf8(run.window)).simplified();
}

TEST_F(CarriedLauncher, AComputerThatCannotRunTheProgramIsToldWhyAndTheProgramIsNotStarted)
{
    struct Case
    {
        const char* what;
        const char* list;
        Launch launch;
        Ways ways;
        QString shownBy; // empty: on the terminal alone
        QStringList reasons;
        QStringList notSaid;
        QString button = {}; // the window's button, as xmessage is asked to label it
    };
    const QString silent = SilentDisplay();
    ASSERT_FALSE(silent.isEmpty());
    const std::vector<Case> cases = {
        {"Debian 11 with a desktop",
         kOldSystem,
         {},
         {{QStringLiteral("zenity"), Answer::Shows}, {QStringLiteral("xmessage"), Answer::Shows}},
         QStringLiteral("zenity"),
         {QStringLiteral("Its C library is version 2.31, older than 2.35."),
          QStringLiteral("Its C++ run-time is older than that of GCC 12 (GLIBCXX_3.4.30, CXXABI_1.3.13)."),
          QStringLiteral("This library is missing: libcrypto.so.3 (Debian package libssl3)."), kMinimum},
         {QStringLiteral("sudo apt install")}},
        {"Debian 11 in German, only xmessage",
         kOldSystem,
         {{QStringLiteral("LANG=de_DE.UTF-8")}},
         {{QStringLiteral("xmessage"), Answer::Shows}},
         QStringLiteral("xmessage"),
         {kGermanStart, QStringLiteral("Seine C-Bibliothek hat die Version 2.31, älter als 2.35."),
          QStringLiteral("Diese Bibliothek fehlt: libcrypto.so.3 (Debian-Paket libssl3)."), kMinimumGerman},
         {},
         QStringLiteral("Schließen:0")},
        {"Debian 11 without a display",
         kOldSystem,
         {{QStringLiteral("LANG=C")}, false},
         {{QStringLiteral("zenity"), Answer::Shows}},
         QString(),
         {QStringLiteral("Its C library is version 2.31"), kMinimum},
         {}},
        {"Debian 12 without OpenSSL 3 and fontconfig",
         kMissingPackages,
         {},
         {{QStringLiteral("kdialog"), Answer::Shows}},
         QStringLiteral("kdialog"),
         {QStringLiteral("These libraries are missing: libcrypto.so.3 (Debian package libssl3), "
                         "libfontconfig.so.1 (Debian package libfontconfig1)."),
          QStringLiteral("Install the missing packages, then start Parcelmate again."),
          QStringLiteral("sudo apt install libssl3 libfontconfig1")},
         {kMinimum, QStringLiteral("older"), QStringLiteral("OpenSSL 3 or later")}},
        {"display libraries missing, one the folder carries, in German",
         kMissingDisplayLibraries,
         {{QStringLiteral("LANG=de_DE.UTF-8")}},
         {{QStringLiteral("yad"), Answer::Shows}},
         QStringLiteral("yad"),
         {QStringLiteral("Diese Bibliotheken fehlen: libxcb-cursor.so.0, libxcb-xkb.so.1 (Debian-Paket "
                         "libxcb-xkb1)."),
          QStringLiteral("Entpacken Sie die Parcelmate-Zip-Datei erneut."),
          QStringLiteral("sudo apt install libxcb-xkb1")},
         {kMinimumGerman, QStringLiteral("libxcb-cursor.so.0 (")}},
        {"a library the folder carries missing (a partial extraction)",
         kMissingCarried,
         {},
         {{QStringLiteral("zenity"), Answer::Shows}},
         QStringLiteral("zenity"),
         {QStringLiteral("This library is missing: libzip.so.4."),
          QStringLiteral("Unpack the Parcelmate zip again.")},
         {QStringLiteral("Debian package"), QStringLiteral("Install the missing"),
          QStringLiteral("apt install"), kMinimum}},
        {"a library the folder carries and one the system lacks, in German",
         kMissingCarriedAndSystem,
         {{QStringLiteral("LANG=de_DE.UTF-8")}},
         {{QStringLiteral("zenity"), Answer::Shows}},
         QStringLiteral("zenity"),
         {QStringLiteral("Diese Bibliotheken fehlen: libcrypto.so.3 (Debian-Paket libssl3), libzip.so.4."),
          QStringLiteral("Entpacken Sie die Parcelmate-Zip-Datei erneut."),
          QStringLiteral("sudo apt install libssl3")},
         {QStringLiteral("libzip.so.4 (")}},
        {"a Wayland session without XWayland",
         kSoundSystem,
         {{QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("WAYLAND_DISPLAY=wayland-0")}, false},
         {{QStringLiteral("xmessage"), Answer::CannotShow}, {QStringLiteral("notify-send"), Answer::Shows}},
         QStringLiteral("notify-send"),
         {QStringLiteral("This session has no X display, which Parcelmate needs (on a Wayland desktop: "
                         "XWayland)."),
          QStringLiteral("Start Parcelmate in an X session, or in a Wayland session with XWayland (on Debian "
                         "or Ubuntu: sudo apt install xwayland).")},
         {kMinimum, QStringLiteral("missing")}},
        {"a Wayland session without XWayland, in German",
         kSoundSystem,
         {{QStringLiteral("LANG=de_DE.UTF-8"), QStringLiteral("WAYLAND_DISPLAY=wayland-0")}, false},
         {{QStringLiteral("zenity"), Answer::Shows}},
         QStringLiteral("zenity"),
         {QStringLiteral("Diese Sitzung hat keine X-Anzeige, die Parcelmate braucht (auf einem "
                         "Wayland-Desktop: XWayland)."),
          QStringLiteral(
              "Starten Sie Parcelmate in einer X-Sitzung oder in einer Wayland-Sitzung mit XWayland "
              "(unter Debian oder Ubuntu: sudo apt install xwayland).")},
         {kMinimumGerman}},
        {"a text console, no display at all",
         kSoundSystem,
         {{QStringLiteral("LANG=en_US.UTF-8")}, false},
         {{QStringLiteral("zenity"), Answer::Shows}},
         QString(),
         {QStringLiteral("This session has no X display, which Parcelmate needs")},
         {}},
        {"a 32-bit system",
         kSoundSystem,
         {{}, true, {}, {QStringLiteral("setarch"), QStringLiteral("i686")}},
         {{QStringLiteral("xmessage"), Answer::Shows}},
         QStringLiteral("xmessage"),
         {QStringLiteral("This computer is not a 64-bit PC (x86-64) but i686."), kMinimum},
         {},
         QStringLiteral("OK:0")},
        {"a display that names no server (XWayland gone)",
         kSoundSystem,
         {{QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("DISPLAY=") + silent}},
         {{QStringLiteral("zenity"), Answer::Shows}},
         QStringLiteral("zenity"),
         {QStringLiteral("The X display ") + silent +
              QStringLiteral(" does not answer, and Parcelmate needs one (on a Wayland desktop: XWayland)."),
          QStringLiteral("Start Parcelmate in an X session, or in a Wayland session with XWayland (on Debian "
                         "or Ubuntu: sudo apt install xwayland).")},
         {kMinimum, QStringLiteral("missing")}},
        {"a display that names no server, in German",
         kSoundSystem,
         {{QStringLiteral("LANG=de_DE.UTF-8"),
           QStringLiteral("DISPLAY=unix") + silent + QStringLiteral(".0")}},
         {{QStringLiteral("zenity"), Answer::Shows}},
         QStringLiteral("zenity"),
         {QStringLiteral("Die X-Anzeige unix") + silent +
              QStringLiteral(".0 antwortet nicht, und Parcelmate braucht eine (auf einem Wayland-Desktop: "
                             "XWayland)."),
          QStringLiteral(
              "Starten Sie Parcelmate in einer X-Sitzung oder in einer Wayland-Sitzung mit XWayland "
              "(unter Debian oder Ubuntu: sudo apt install xwayland).")},
         {kMinimumGerman}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fake(c.list, c.ways);
        const LaunchResult run = Start(c.launch);
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(run.started);
        for (const QString& reason : c.reasons)
            EXPECT_TRUE(run.terminal.contains(reason)) << reason.toStdString() << "\n"
                                                       << run.terminal.toStdString();
        for (const QString& wrong : c.notSaid)
            EXPECT_FALSE(run.terminal.contains(wrong)) << wrong.toStdString();
        if (c.shownBy.isEmpty()) {
            EXPECT_EQ(run.window, QByteArray());
            continue;
        }
        const QString window = WindowText(run);
        EXPECT_TRUE(window.startsWith(c.shownBy + QLatin1Char(' '))) << window.toStdString();
        for (const QString& reason : c.reasons)
            EXPECT_TRUE(window.contains(reason)) << reason.toStdString() << "\n" << window.toStdString();
        if (!c.button.isEmpty()) {
            EXPECT_TRUE(window.contains(QStringLiteral("-buttons ") + c.button)) << window.toStdString();
        }
    }
}

// A system of another C library (musl's, or one kept where Debian's is not)
// lacks the dynamic linker the program names; ldd there finds every library.
TEST_F(CarriedLauncher, AComputerWithoutTheProgramsDynamicLinkerIsToldSo)
{
    const QByteArray linker = "/lib64/ld-linux-x86-64.so.2";
    const QByteArray absent = "/lib64/ld-linux-x86-64.so.X";
    QByteArray program = qmtest::ReadBytes(kCarried + QLatin1Char('/') + kProgram);
    const qsizetype at = program.indexOf(linker);
    ASSERT_GE(at, 0) << "the carried program names " << linker.toStdString();
    program.replace(at, linker.size(), absent);
    const QString path = folder + QLatin1Char('/') + kProgram;
    ASSERT_TRUE(qmtest::WriteBytes(path, program));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    Fake(kSoundSystem, {{QStringLiteral("zenity"), Answer::Shows}});
    const struct
    {
        const char* language;
        QString reason;
        QString minimum;
    } cases[] = {
        {"LANG=en_US.UTF-8",
         QStringLiteral(
             "It has no GNU C library: the dynamic linker /lib64/ld-linux-x86-64.so.X is missing."),
         kMinimum},
        {"LANG=de_DE.UTF-8",
         QStringLiteral(
             "Er hat keine GNU-C-Bibliothek: Der dynamische Linker /lib64/ld-linux-x86-64.so.X fehlt."),
         kMinimumGerman},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const LaunchResult run = Start({{QString::fromLatin1(c.language)}});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.terminal.contains(c.reason)) << run.terminal.toStdString();
        EXPECT_TRUE(run.terminal.contains(c.minimum)) << run.terminal.toStdString();
        EXPECT_TRUE(WindowText(run).contains(c.reason)) << WindowText(run).toStdString();
    }
}

TEST_F(CarriedLauncher, EachWayToShowTheReasonIsTriedInTurnUntilOneShowsIt)
{
    struct Case
    {
        const char* what;
        Ways ways;
        QString shownBy; // empty: on the terminal alone
        QString tried;
    };
    const auto fails = [](const char* way) {
        return std::pair{QString::fromLatin1(way), Answer::CannotShow};
    };
    const auto shows = [](const char* way) { return std::pair{QString::fromLatin1(way), Answer::Shows}; };
    // The user closed its window (Escape, the close button): it was shown.
    const auto closed = [](const char* way) { return std::pair{QString::fromLatin1(way), Answer::Closed}; };
    const std::vector<Case> cases = {
        {"the user closes zenity's window",
         {closed("zenity"), shows("xmessage")},
         QStringLiteral("zenity"),
         QStringLiteral("zenity")},
        {"zenity cannot show it, the user closes xmessage's window",
         {fails("zenity"), closed("xmessage"), shows("notify-send"), shows("x-terminal-emulator")},
         QStringLiteral("xmessage"),
         QStringLiteral("zenity xmessage")},
        {"the user closes yad's window",
         {closed("yad"), shows("xmessage")},
         QStringLiteral("yad"),
         QStringLiteral("yad")},
        {"the user closes kdialog's window",
         {closed("kdialog"), shows("yad")},
         QStringLiteral("kdialog"),
         QStringLiteral("kdialog")},
        {"no dialog program shows it, the user closes the terminal's window",
         {fails("notify-send"), closed("x-terminal-emulator"), shows("xterm")},
         QStringLiteral("x-terminal-emulator"),
         QStringLiteral("notify-send x-terminal-emulator")},
        {"a terminal emulator that cannot show it",
         {fails("x-terminal-emulator"), shows("xterm")},
         QStringLiteral("xterm"),
         QStringLiteral("x-terminal-emulator xterm")},
        {"zenity fails, as in a session whose locale is not generated",
         {fails("zenity"), shows("xmessage")},
         QStringLiteral("xmessage"),
         QStringLiteral("zenity xmessage")},
        {"every dialog program fails",
         {fails("zenity"), fails("kdialog"), fails("yad"), fails("xmessage"), shows("notify-send"),
          shows("x-terminal-emulator")},
         QStringLiteral("notify-send"),
         QStringLiteral("zenity kdialog yad xmessage notify-send")},
        {"no dialog program, the desktop's notifications",
         {shows("notify-send")},
         QStringLiteral("notify-send"),
         QStringLiteral("notify-send")},
        {"no dialog program and no notifications, a terminal emulator",
         {fails("notify-send"), shows("x-terminal-emulator")},
         QStringLiteral("x-terminal-emulator"),
         QStringLiteral("notify-send x-terminal-emulator")},
        {"no way at all", {}, QString(), QString()},
    };
    const QString reason = QStringLiteral(
        "These libraries are missing: libcrypto.so.3 (Debian package libssl3), libfontconfig.so.1 "
        "(Debian package libfontconfig1).");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fake(kMissingPackages, c.ways);
        const LaunchResult run = Start();
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.terminal.contains(reason)) << run.terminal.toStdString();
        EXPECT_EQ(run.tried, c.tried);
        const QString window = WindowText(run);
        if (c.shownBy.isEmpty()) {
            EXPECT_EQ(window, QString());
            continue;
        }
        EXPECT_TRUE(window.startsWith(c.shownBy + QLatin1Char(' '))) << window.toStdString();
        EXPECT_TRUE(window.contains(reason)) << window.toStdString();
        if (!FindWay(c.shownBy)->terminal) continue;
        // The terminal's script shows the reason until Enter is pressed, and takes itself away.
        EXPECT_TRUE(window.endsWith(QStringLiteral("Press Enter to close this window.")))
            << window.toStdString();
        const QString script = qmtest::ReadText(bin + QStringLiteral("/script")).trimmed();
        EXPECT_FALSE(script.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(script).path())) << script.toStdString();
    }
}

// The program's stored choice goes first; without one, the environment as Qt
// reads it, German for German of Germany alone.
TEST_F(CarriedLauncher, ItSpeaksTheLanguageTheProgramWouldSpeak)
{
    struct Case
    {
        QStringList environment;
        QString stored; // the language file's content; none when empty
        bool german;
        bool fifo = false; // a FIFO stands for the language file, which nobody writes
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("LANG=en_US.UTF-8")}, QStringLiteral("de_DE"), true},
        {{QStringLiteral("LANG=de_DE.UTF-8")}, QStringLiteral("en_US\n"), false},
        {{QStringLiteral("LANG=de_DE.UTF-8")}, QStringLiteral("xx_YY"), true},
        {{QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("XDG_DATA_HOME")},
         QStringLiteral("de_DE"),
         true},
        {{QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("LANGUAGE=de:en")}, QString(), true},
        {{QStringLiteral("LANG=C"), QStringLiteral("LANGUAGE=de")}, QString(), false},
        {{QStringLiteral("LANG=de_CH.UTF-8"), QStringLiteral("LANGUAGE=de")}, QString(), false},
        {{QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("LC_MESSAGES=de_DE.UTF-8")}, QString(), true},
        {{QStringLiteral("LANG=de_DE.UTF-8"), QStringLiteral("LC_ALL=en_GB.UTF-8")}, QString(), false},
        {{QStringLiteral("LANG=de_AT.UTF-8")}, QString(), false},
        {{QStringLiteral("LANG=de")}, QString(), true},
        {{QStringLiteral("LANG=de_DE.UTF-8")}, QString(), true, true},
    };
    Fake(kOldSystem);
    for (const Case& c : cases) {
        SCOPED_TRACE(
            (c.environment.join(QLatin1Char(' ')) + QStringLiteral(", stored ") + c.stored).toStdString());
        QDir(data).removeRecursively();
        QDir(root + QStringLiteral("/home")).removeRecursively();
        // Without XDG_DATA_HOME the data folder lies in the home folder.
        const bool inHome = c.environment.contains(QStringLiteral("XDG_DATA_HOME"));
        if (!c.stored.isEmpty())
            StoreLanguage(inHome ? root + QStringLiteral("/home/.local/share") : data, c.stored);
        if (c.fifo) {
            ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Kelderan/Parcelmate")));
            ASSERT_EQ(
                ::mkfifo(QFile::encodeName(data + QStringLiteral("/Kelderan/Parcelmate/Parcelmate.Language")),
                         0600),
                0);
        }
        const QString terminal = Start({c.environment, false}).terminal;
        EXPECT_TRUE(terminal.startsWith(c.german ? kGermanStart : kEnglishStart)) << terminal.toStdString();
    }
}

TEST_F(CarriedLauncher, StartedThroughASymbolicLinkItStartsTheProgramBesideItself)
{
    Fake(kSoundSystem);
    const QString desktop = root + QStringLiteral("/home/Desktop");
    ASSERT_TRUE(QDir().mkpath(desktop));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/parcelmate"), desktop + QStringLiteral("/Parcelmate")));
    ASSERT_TRUE(
        QFile::link(QStringLiteral("../../Parcelmate/parcelmate"), desktop + QStringLiteral("/relative")));
    ASSERT_TRUE(QFile::link(desktop + QStringLiteral("/relative"), root + QStringLiteral("/link to a link")));
    for (const QString& link :
         {desktop + QStringLiteral("/Parcelmate"), desktop + QStringLiteral("/relative"),
          root + QStringLiteral("/link to a link")}) {
        SCOPED_TRACE(link.toStdString());
        const LaunchResult run = Start({{}, true, link});
        EXPECT_TRUE(run.started) << run.terminal.toStdString();
        EXPECT_EQ(run.arguments, QStringLiteral("one two"));
        EXPECT_EQ(run.status, 7);
    }
}

TEST_F(CarriedLauncher, OnAComputerThatCanRunItTheProgramStartsWithItsArgumentsAndStatus)
{
    Fake(kSoundSystem, {{QStringLiteral("zenity"), Answer::Shows}});
    const LaunchResult run = Start();
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.arguments, QStringLiteral("one two"));
    EXPECT_EQ(run.status, 7);
    EXPECT_EQ(run.terminal, QString());
    EXPECT_EQ(run.window, QByteArray());
}

TEST_F(CarriedLauncher, AFolderThatLostItsProgramSaysSo)
{
    Fake(kSoundSystem, {{QStringLiteral("zenity"), Answer::Shows}});
    ASSERT_TRUE(QFile::remove(folder + QLatin1Char('/') + kProgram));
    const LaunchResult run = Start();
    EXPECT_EQ(run.status, 127);
    const QString reason = QStringLiteral("Parcelmate cannot start: its program ") + folder +
                           QLatin1Char('/') + kProgram +
                           QStringLiteral(" cannot be run (No such file or directory).");
    EXPECT_TRUE(run.terminal.contains(reason)) << run.terminal.toStdString();
    EXPECT_TRUE(WindowText(run).contains(QStringLiteral("Unpack the Parcelmate zip again.")));
}

// A folder unpacked in part, or with something else in the place of a file
// of its own (a FIFO would keep the dynamic linker, or Qt reading its
// configuration, waiting for ever): the recipient is told which file it is
// and to unpack the zip again, and the program is not started.
TEST_F(CarriedLauncher, AFolderThatLostOrHadReplacedAFileOfItsOwnIsToldToBeUnpackedAgain)
{
    const QString unpack = QStringLiteral("Unpack the Parcelmate zip again.");
    const QString unpackGerman = QStringLiteral("Entpacken Sie die Parcelmate-Zip-Datei erneut.");
    const auto removed = [](std::initializer_list<const char*> files) {
        return [files](const QString& at) {
            for (const char* file : files)
                if (!QFile::remove(at + QLatin1Char('/') + QLatin1String(file))) return false;
            return true;
        };
    };
    const auto fifo = [](const QString& file) {
        return [file](const QString& at) {
            const QString path = at + QLatin1Char('/') + file;
            return QFile::remove(path) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        };
    };
    struct Case
    {
        const char* what;
        const char* language;
        std::function<bool(const QString&)> change;
        QStringList told;
        QByteArray list = kSoundSystem; // "$FOLDER" the folder
    };
    const std::vector<Case> cases = {
        {"its Qt configuration lost",
         "LANG=en_US.UTF-8",
         removed({"lib/qt.conf"}),
         {QStringLiteral("This file of the folder is missing: lib/qt.conf."), unpack}},
        {"its display plugin lost, in German",
         "LANG=de_DE.UTF-8",
         removed({"plugins/platforms/libqxcb.so"}),
         {QStringLiteral("Diese Datei des Ordners fehlt: plugins/platforms/libqxcb.so."), unpackGerman}},
        {"both lost",
         "LANG=en_US.UTF-8",
         removed({"lib/qt.conf", "plugins/platforms/libqxcb.so"}),
         {QStringLiteral("These files of the folder are missing: lib/qt.conf, plugins/platforms/libqxcb.so."),
          unpack}},
        {"a file that the dynamic linker finds gone",
         "LANG=en_US.UTF-8",
         [](const QString&) { return true; },
         {QStringLiteral("This file of the folder is missing: plugins/platforms/libqxcb.so."), unpack},
         QByteArray("ldd: $FOLDER/plugins/platforms/libqxcb.so: No such file or directory\n") + kSoundSystem},
        {"a FIFO in the place of the program",
         "LANG=en_US.UTF-8",
         fifo(kProgram),
         {QStringLiteral("This file of the folder is not an ordinary file: ") + kProgram + QLatin1Char('.'),
          unpack}},
        {"a FIFO in the place of a library it carries, in German",
         "LANG=de_DE.UTF-8",
         [](const QString& at) {
             return ::mkfifo(QFile::encodeName(at + QStringLiteral("/lib/libQt6Core.so.6")).constData(),
                             0600) == 0;
         },
         {QStringLiteral("Diese Datei des Ordners ist keine gewöhnliche Datei: lib/libQt6Core.so.6."),
          unpackGerman}},
        {"FIFOs in the place of its Qt configuration and its list of packages",
         "LANG=en_US.UTF-8",
         [fifo](const QString& at) {
             return fifo(QStringLiteral("lib/qt.conf"))(at) &&
                    fifo(QStringLiteral("lib/system-packages.txt"))(at);
         },
         {QStringLiteral(
              "These files of the folder are not ordinary files: lib/qt.conf, lib/system-packages.txt."),
          unpack}},
        {"a FIFO in the place of its display plugin",
         "LANG=en_US.UTF-8",
         fifo(QStringLiteral("plugins/platforms/libqxcb.so")),
         {QStringLiteral("This file of the folder is not an ordinary file: plugins/platforms/libqxcb.so."),
          unpack}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        MakeFolder();
        ASSERT_TRUE(c.change(folder));
        Fake(QByteArray(c.list).replace("$FOLDER", QFile::encodeName(folder)),
             {{QStringLiteral("zenity"), Answer::Shows}});
        const LaunchResult run = Start({{QString::fromLatin1(c.language)}});
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(run.started);
        const QString window = WindowText(run);
        for (const QString& reason : c.told) {
            EXPECT_TRUE(run.terminal.contains(reason)) << reason.toStdString() << "\n"
                                                       << run.terminal.toStdString();
            EXPECT_TRUE(window.contains(reason)) << reason.toStdString() << "\n" << window.toStdString();
        }
        EXPECT_FALSE(run.terminal.contains(QStringLiteral("apt install"))) << run.terminal.toStdString();
    }
}

// The processes a command started, its own and what those started: running
// or not (ended, or ended and not yet reaped).
bool Running(qint64 process)
{
    QFile stat(QStringLiteral("/proc/") + QString::number(process) + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const qsizetype after = line.lastIndexOf(')');
    return after >= 0 && line.size() > after + 2 && line[after + 2] != 'Z' && line[after + 2] != 'X';
}

// The dynamic linker's check can hang (a file it reads stands in the way):
// it is ended at its limit, with everything it started, and the recipient
// told; a launcher that is itself ended ends it too.
TEST_F(CarriedLauncher, ACheckThatDoesNotEndIsEndedAtItsLimitOrWithTheLauncher)
{
    Fake(kSoundSystem, {{QStringLiteral("zenity"), Answer::Shows}});
    // It records itself and what it starts, then waits for ever.
    WriteScript(bin + QStringLiteral("/ldd"), QStringLiteral("echo $$ >> \"$(dirname \"$0\")/checks\"\n"
                                                             "sleep 600 &\n"
                                                             "echo $! >> \"$(dirname \"$0\")/checks\"\n"
                                                             "wait"));
    const struct
    {
        const char* what;
        int signal; // sent to the launcher once the check runs; 0: none
    } cases[] = {
        {"left to its limit", 0}, {"the launcher ended", SIGTERM}, {"the launcher interrupted", SIGINT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(bin + QStringLiteral("/checks"));
        QFile::remove(bin + QStringLiteral("/window"));
        QProcess launcher;
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), bin);
        environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        environment.insert(QStringLiteral("DISPLAY"), display.Name());
        launcher.setProcessEnvironment(environment);
        launcher.setProcessChannelMode(QProcess::MergedChannels);
        launcher.start(folder + QStringLiteral("/parcelmate"), {});
        ASSERT_TRUE(launcher.waitForStarted());
        // Once the check runs: it has started what it waits on.
        QStringList checks;
        QElapsedTimer clock;
        clock.start();
        while (checks.size() < 2 && launcher.state() == QProcess::Running && clock.elapsed() < 30000) {
            launcher.waitForFinished(20);
            checks = qmtest::ReadText(bin + QStringLiteral("/checks"))
                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        ASSERT_EQ(checks.size(), 2);
        if (c.signal) ::kill(pid_t(launcher.processId()), c.signal);
        ASSERT_TRUE(launcher.waitForFinished(30000));
        if (c.signal) {
            EXPECT_EQ(launcher.exitStatus(), QProcess::CrashExit) << "ended by the signal";
        } else {
            EXPECT_EQ(launcher.exitCode(), 1);
            const QString terminal = QString::fromUtf8(launcher.readAll()).simplified();
            for (const QString& told :
                 {QStringLiteral(
                      "The dynamic linker's check of the program (ldd) did not end within 10 seconds."),
                  QStringLiteral(
                      "Start Parcelmate again; if it does not start then either, unpack the Parcelmate "
                      "zip again.")}) {
                EXPECT_TRUE(terminal.contains(told)) << terminal.toStdString();
                LaunchResult shown;
                shown.window = qmtest::ReadBytes(bin + QStringLiteral("/window"));
                EXPECT_TRUE(WindowText(shown).contains(told)) << shown.window.toStdString();
            }
        }
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/lib/started")));
        // Ended by then, at the latest when the check's processes are seen to end.
        for (const QString& process : checks) {
            QElapsedTimer ending;
            ending.start();
            while (Running(process.toLongLong()) && ending.elapsed() < 10000)
                QThread::msleep(10);
            EXPECT_FALSE(Running(process.toLongLong())) << process.toStdString();
        }
    }
}

// The launcher needs no C library of the system it runs on: in a root that
// holds nothing but the carried folder (and no ldd to ask) it starts a
// program that needs none either.
// The launcher and the program in a root that holds nothing but the
// carried folder: no C library, no ldd, no dictionaries of a system.
struct OwnRoot
{
    bool available = false; // namespaces for a root of its own
    QString why;            // when not
    QString output;         // what the launcher printed
    int status = -1;
};

OwnRoot RunInOwnRoot(const QString& minimal, const QStringList& environment, const QString& display)
{
    OwnRoot run;
    const QStringList isolated{QStringLiteral("--user"),           QStringLiteral("--map-root-user"),
                               QStringLiteral("--mount"),          QStringLiteral("--pid"),
                               QStringLiteral("--fork"),           QStringLiteral("--mount-proc"),
                               QStringLiteral("--root=") + minimal};
    QProcess probe;
    probe.start(QStringLiteral("unshare"), QStringList(isolated)
                                               << QStringLiteral("/Parcelmate/") + kProgram);
    if (!probe.waitForFinished(30000) || probe.exitCode() != 7) {
        run.why = QString::fromUtf8(probe.readAllStandardError());
        return run;
    }
    run.available = true;
    QProcess launcher;
    QProcessEnvironment settings;
    settings.insert(QStringLiteral("DISPLAY"), display);
    for (const QString& setting : environment)
        settings.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    launcher.setProcessEnvironment(settings);
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(QStringLiteral("unshare"), QStringList(isolated)
                                                  << QStringLiteral("/Parcelmate/parcelmate")
                                                  << QStringLiteral("one") << QStringLiteral("two"));
    if (!launcher.waitForFinished(30000)) return run;
    run.output = QString::fromUtf8(launcher.readAll());
    run.status = launcher.exitCode();
    return run;
}

// The root's carried folder: the launcher, a program that needs no C library, what Qt needs.
void MakeOwnRoot(const QString& minimal, const QString& launcher)
{
    ASSERT_TRUE(QDir().mkpath(minimal + QStringLiteral("/Parcelmate/lib")) &&
                QDir().mkpath(minimal + QStringLiteral("/proc")));
    ASSERT_TRUE(QFile::copy(launcher, minimal + QStringLiteral("/Parcelmate/parcelmate")));
    ASSERT_TRUE(
        QFile::copy(qmtest::paths::StaticStandIn(), minimal + QStringLiteral("/Parcelmate/") + kProgram));
}

TEST_F(CarriedLauncher, InARootWithoutACLibraryItStartsTheProgram)
{
    const QString minimal = root + QStringLiteral("/root");
    MakeOwnRoot(minimal, folder + QStringLiteral("/parcelmate"));
    ASSERT_TRUE(WriteWholeFolder(minimal + QStringLiteral("/Parcelmate")));
    const OwnRoot run = RunInOwnRoot(minimal, {}, display.Name());
    if (!run.available) GTEST_SKIP() << "no namespaces for a root of its own here: " << run.why.toStdString();
    EXPECT_EQ(run.output, QStringLiteral("started: one two\n"));
    EXPECT_EQ(run.status, 7);
}

// Where the system has no dictionary of the program's language, the program
// checks spelling in the one the folder carries; one it cannot read turns
// spelling off, and the recipient is told so once, before the program starts.
TEST_F(CarriedLauncher, ACarriedDictionaryThatCannotBeReadIsToldOnceAndTheProgramStarts)
{
    const QString dictionaries = QStringLiteral("/Parcelmate/share/parcelmate/Resources/Dictionaries/");
    const struct
    {
        const char* what;
        const char* language;
        const char* file; // of the dictionaries, made a FIFO; NULL: none
        bool lost;        // the file is removed instead
        QString told;     // "%1" the file's path in the root; empty: nothing
    } cases[] = {
        {"whole", "LANG=en_US.UTF-8", nullptr, false, QString()},
        {"its word list lost", "LANG=en_US.UTF-8", "en_US.dic", true,
         QStringLiteral("Parcelmate will not check spelling: its dictionary %1 cannot be read. Unpack the "
                        "Parcelmate zip again.")},
        {"its affix file a FIFO, in German", "LANG=de_DE.UTF-8", "de_DE.aff", false,
         QStringLiteral(
             "Parcelmate prüft die Rechtschreibung nicht: Sein Wörterbuch %1 lässt sich nicht lesen. "
             "Entpacken Sie die Parcelmate-Zip-Datei erneut.")},
        {"the other language's lost", "LANG=de_DE.UTF-8", "en_US.dic", true, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString minimal = root + QStringLiteral("/root-") + QString::number(&c - cases);
        MakeOwnRoot(minimal, folder + QStringLiteral("/parcelmate"));
        ASSERT_TRUE(WriteWholeFolder(minimal + QStringLiteral("/Parcelmate")));
        if (c.file) {
            const QString path = minimal + dictionaries + QLatin1String(c.file);
            ASSERT_TRUE(QFile::remove(path));
            if (!c.lost) {
                ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            }
        }
        const OwnRoot run = RunInOwnRoot(minimal, {QString::fromLatin1(c.language)}, display.Name());
        if (!run.available)
            GTEST_SKIP() << "no namespaces for a root of its own here: " << run.why.toStdString();
        const QString told = c.told.isEmpty() ? QString() : c.told.arg(dictionaries + QLatin1String(c.file));
        // Told once, lines wrapped to a window's width, then the program's own line.
        EXPECT_EQ(run.output.simplified(), (told + QStringLiteral(" started: one two")).simplified());
        EXPECT_EQ(run.status, 7);
    }
}

// The read-me pages name the systems the program runs on as the launcher
// does when it refuses to start, in each language.
TEST_F(CarriedLauncher, TheReadMePagesNameTheSystemsTheLauncherNames)
{
    const QString documentation = kCarried + QStringLiteral("/share/parcelmate/Resources/Documentation/");
    Fake(kOldSystem);
    for (const auto& [language, locale] :
         {std::pair{"en", "LANG=en_US.UTF-8"}, std::pair{"de", "LANG=de_DE.UTF-8"}}) {
        SCOPED_TRACE(language);
        const QString refusal = Start({{QString::fromLatin1(locale)}, false}).terminal;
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

// An ELF file that the kernel starts without a dynamic linker.
bool IsStaticProgram(const QString& path)
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("--program-headers"), path});
    if (!readelf.waitForFinished(30000) || readelf.exitCode() != 0) return false;
    const QByteArray headers = readelf.readAllStandardOutput();
    return headers.contains("LOAD") && !headers.contains("INTERP") && !headers.contains("DYNAMIC");
}

// The folder as the recipient finds it: what the read-me pages send them to
// double-click is the launcher, which runs on any x86-64 Linux; the program
// lies with the libraries.
TEST(CarriedFolder, TheReadMePagesNameTheFilesItHoldsAndTheOneToStartIsTheLauncher)
{
    if (!QFileInfo::exists(kCarried)) GTEST_SKIP() << "no carried Parcelmate here";
    const QString documentation = kCarried + QStringLiteral("/share/parcelmate/Resources/Documentation/");
    const QString package = QFileInfo(kCarried).path() + QLatin1Char('/');
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        QStringList named;
        for (const QString& page : qmtest::ReadMePages(documentation))
            for (const QString& file : qmtest::ReadMeNames(
                     documentation + page, QString::fromLatin1(language), QStringLiteral("file"))) {
                named << file;
                EXPECT_TRUE(QFileInfo::exists(package + file))
                    << page.toStdString() << ": " << file.toStdString();
            }
        EXPECT_TRUE(named.contains(QStringLiteral("Parcelmate/parcelmate"))) << named.join(' ').toStdString();
    }
    EXPECT_TRUE(IsStaticProgram(kCarried + QStringLiteral("/parcelmate")));
    EXPECT_TRUE(QFileInfo(kCarried + QLatin1Char('/') + kProgram).isExecutable());
    const QStringList executables =
        QDir(kCarried).entryList(QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    EXPECT_EQ(executables, QStringList{QStringLiteral("parcelmate")}) << "nothing else to start beside it";
}

// The launcher's list of the packages that bring what the system provides,
// and the notices' sources, by the name Debian publishes them under.
TEST(CarriedFolder, ItNamesTheDebianPackagesOfTheSystemsLibrariesAndTheSourcesOfItsOwn)
{
    if (!QFileInfo::exists(kCarried)) GTEST_SKIP() << "no carried Parcelmate here";
    const QStringList packages =
        qmtest::ReadText(kCarried + QStringLiteral("/lib/system-packages.txt")).split(QLatin1Char('\n'));
    for (const char* line : {"libcrypto.so.3 libssl3", "libfontconfig.so.1 libfontconfig1"})
        EXPECT_TRUE(packages.contains(QLatin1String(line))) << line;

    const QString notices = qmtest::ReadText(kCarried + QStringLiteral("/NOTICES.txt"));
    const qsizetype from = notices.indexOf(QStringLiteral("Carried (source package, version: files):"));
    const qsizetype to = notices.indexOf(QStringLiteral("Left to the system"));
    ASSERT_GT(from, 0);
    ASSERT_GT(to, from);
    QStringList sources;
    for (const QString& line : notices.mid(from, to - from).split(QLatin1Char('\n')).mid(1))
        if (line.startsWith(QStringLiteral("  "))) sources << line.trimmed().section(QLatin1Char(' '), 0, 0);
    EXPECT_TRUE(sources.contains(QStringLiteral("qt6-base"))) << sources.join(' ').toStdString();
    EXPECT_TRUE(sources.contains(QStringLiteral("musl"))) << "linked into the launcher";
    EXPECT_FALSE(sources.contains(QStringLiteral("libqt6core6")));
    for (const QString& source : sources)
        EXPECT_TRUE(
            QFileInfo::exists(kCarried + QStringLiteral("/licenses/") + source + QStringLiteral(".txt")))
            << source.toStdString();
}

// What the recipient unpacks: the folder "Parcelmate" as it was packed, with
// the launcher and the program executable, whichever tool unpacks it.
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
            for (const QString& program : {QStringLiteral("parcelmate"), kProgram})
                EXPECT_TRUE(QFileInfo(unpacked + QStringLiteral("/Parcelmate/") + program).isExecutable())
                    << program.toStdString();
        }
}

} // namespace
