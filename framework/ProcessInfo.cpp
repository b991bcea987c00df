#include "ProcessInfo.h"

#include "framework/FileRead.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>
#include <QWidget>
#include <unistd.h>

namespace ProcessInfo {
namespace {

std::atomic<int64_t> g_front{0};

bool IsAlive(int64_t id)
{
    return id > 0 && (::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM);
}

void RunOnMainThread(const std::function<void()>& work)
{
    auto* app = QCoreApplication::instance();
    if (!app) return;
    if (QThread::currentThread() == app->thread())
        work();
    else
        QMetaObject::invokeMethod(app, work, Qt::QueuedConnection);
}

} // namespace

std::vector<Process> List()
{
    std::vector<Process> processes;
    const int64_t front = FrontID();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const int64_t id = entry.toLongLong(&numeric);
        if (!numeric) continue;
        Process process;
        process.id = id;
        const QString exe =
            QFileInfo(QStringLiteral("/proc/") + entry + QStringLiteral("/exe")).symLinkTarget();
        if (!exe.isEmpty()) process.path = FolderItem::FromPath(exe);
        process.front = id == front;
        processes.push_back(std::move(process));
    }
    std::sort(processes.begin(), processes.end(),
              [](const Process& a, const Process& b) { return a.id < b.id; });
    return processes;
}

bool IsListed(int64_t id)
{
    return id >= 0 && QFileInfo(QStringLiteral("/proc/") + QString::number(id)).isDir();
}

bool IsRunning(int64_t id)
{
    return IsListed(id) && !QFileInfo(QStringLiteral("/proc/%1/exe").arg(id)).symLinkTarget().isEmpty();
}

int64_t CurrentID()
{
    return static_cast<int64_t>(::getpid());
}

int64_t FrontID()
{
    const int64_t front = g_front.load();
    if (IsAlive(front)) return front;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
        QGuiApplication::applicationState() == Qt::ApplicationActive)
        return CurrentID();
    return 0;
}

void SetFront(int64_t id)
{
    if (!IsAlive(id)) return;
    g_front.store(id);
    if (id != CurrentID() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    RunOnMainThread([] {
        // In front already: raising each window would shuffle them and leave
        // the keyboard in whichever came last.
        if (QApplication::activeWindow()) return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible()) continue;
            window->raise();
            window->activateWindow();
        }
    });
}

void RequestAttention()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    RunOnMainThread([] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) QApplication::alert(window);
        }
    });
}

namespace {

// The bundle's executable: the one its Info.plist names, else the only
// executable file in Contents/MacOS.
QString BundleExecutable(const QString& bundle)
{
    const QString macos = bundle + QStringLiteral("/Contents/MacOS/");
    if (const std::optional<QByteArray> plist =
            FileRead::ReadRegular(bundle + QStringLiteral("/Contents/Info.plist"))) {
        static const QRegularExpression key(
            QStringLiteral("<key>\\s*CFBundleExecutable\\s*</key>\\s*<string>([^<]*)</string>"));
        const QString name = key.match(QString::fromUtf8(*plist)).captured(1).trimmed();
        const QFileInfo named(macos + name);
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && named.isFile() && named.isExecutable())
            return named.filePath();
    }
    const QFileInfoList files = QDir(macos).entryInfoList(QDir::Files | QDir::Executable);
    return files.size() == 1 ? files.front().filePath() : QString();
}

} // namespace

QStringList OpenCommand(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile() && info.isExecutable()) return {info.filePath()};
    if (info.isDir() && QFileInfo::exists(path + QStringLiteral("/Contents/Info.plist"))) {
        const QString executable = BundleExecutable(path);
        if (!executable.isEmpty()) return {executable};
    }
    return {QStringLiteral("xdg-open"), path};
}

void SystemVersion(int& major, int& minor)
{
    const QStringList parts = QSysInfo::productVersion().split(QLatin1Char('.'));
    major = parts.value(0).toInt();
    minor = parts.value(1).toInt();
}

} // namespace ProcessInfo
