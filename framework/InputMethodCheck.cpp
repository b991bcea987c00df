/*
 * Replaces an input method setting that would end the process: the startup step passes two
 * environment variables and the machine id paths to a test, and rewrites QT_IM_MODULE only if that
 * test answers true.
 */
#include "InputMethodCheck.h"

#include "framework/FileRead.h"

#include <cstdio>
#include <QFile>
#include <QRegularExpression>

namespace InputMethodCheck {
namespace {

// 32 hexadecimal digits, as the D-Bus library accepts them.
bool HoldsMachineId(const QString& path)
{
    static const QRegularExpression id(QStringLiteral("^[0-9a-fA-F]{32}\\n?$"));
    const std::optional<QByteArray> bytes = FileRead::ReadRegular(path);
    // The cut at 64 bytes still shows excess digits: 40 in a row fail instead of passing on their
    // first 32.
    return bytes && id.match(QString::fromLatin1(bytes->left(64))).hasMatch();
}

} // namespace

QStringList MachineIdFiles()
{
    return {QStringLiteral("/var/lib/dbus/machine-id"), QStringLiteral("/etc/machine-id")};
}

bool WouldEndTheProgram(const QByteArray& requested, bool addressFileGiven, const QStringList& idFiles)
{
    // Case and outer spaces are ignored, so " IBUS " counts; an unset variable arrives empty and
    // does not.
    if (requested.trimmed().toLower() != "ibus" || addressFileGiven) return false;
    for (const QString& file : idFiles)
        if (HoldsMachineId(file)) return false;
    return true;
}

void KeepTheProgramStartable()
{
    if (!WouldEndTheProgram(qgetenv("QT_IM_MODULE"), qEnvironmentVariableIsSet("IBUS_ADDRESS_FILE"),
                            MachineIdFiles()))
        return;
    qputenv("QT_IM_MODULE", "compose");
    std::fputs("The ibus input method cannot be reached on this system (it has no D-Bus machine id); "
               "using the compose input method.\n",
               stderr);
}

} // namespace InputMethodCheck
