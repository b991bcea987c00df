#include "layouthost/OpenWithApplication.h"

#include "framework/ProcessInfo.h"
#include "framework/Shell.h"

#include <QFileInfo>
#include <QStringList>

namespace layouthost::OpenWithApplication {

namespace {

// Takes the fixed text off the front of the program.
bool Expect(QStringView& rest, QStringView text)
{
    if (!rest.startsWith(text)) return false;
    rest = rest.mid(text.size());
    return true;
}

// A string literal as the program writes it: only \\ and \" are escaped.
std::optional<QString> Literal(QStringView& rest)
{
    if (!Expect(rest, u"\"")) return std::nullopt;
    QString value;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest[i];
        if (c == QLatin1Char('"')) {
            rest = rest.mid(i + 1);
            return value;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= rest.size()) return std::nullopt;
            const QChar escaped = rest[++i];
            if (escaped != QLatin1Char('\\') && escaped != QLatin1Char('"')) return std::nullopt;
            value += escaped;
            continue;
        }
        value += c;
    }
    return std::nullopt;
}

} // namespace

std::optional<Request> Parse(const QString& program)
{
    QStringView rest(program);
    if (!Expect(rest, u"set apppath to ")) return std::nullopt;
    const auto appPath = Literal(rest);
    if (!appPath || !Expect(rest, u"\nset filepath to ")) return std::nullopt;
    const auto filePath = Literal(rest);
    if (!filePath ||
        !Expect(rest, u"\nset command to \"open -a \" & quoted form of apppath & \" \" & quoted form of "
                      u"filepath\ndo shell script command\n") ||
        !rest.isEmpty())
        return std::nullopt;
    return Request{*appPath, *filePath};
}

QString Start(const Request& request)
{
    const QString reason =
        QStringLiteral("The application \"") + request.appPath + QStringLiteral("\" cannot be started: ");
    if (request.appPath.isEmpty() || !QFileInfo::exists(request.appPath))
        return reason + QStringLiteral("it does not exist.");
    // An executable file is started itself, a bundle through its executable;
    // anything else would only be opened by the desktop, which is not asked for.
    const QStringList command = ProcessInfo::OpenCommand(request.appPath);
    if (command.size() != 1) return reason + QStringLiteral("it is not an application.");
    Shell shell;
    shell.SetMode(Shell::kAsynchronous);
    shell.Launch(command.front(), {request.filePath});
    if (shell.ErrorCode() != 0) return reason + shell.Result() + QLatin1Char('.');
    return {};
}

} // namespace layouthost::OpenWithApplication
