// Interim heading and process listing: the least that lets the log run. The
// full heading block and the process listing replace it.
#include "framework/AppBundle.h"
#include "VizuModule_Log.h"

#include <QRegularExpression>

namespace VizuModule_Log {

namespace {

// Every line end becomes an LF followed by the log's indent.
QString IndentLines(const QString& block)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QString text = block;
    return text.replace(lineEnd, QStringLiteral("\n") + GetIndent());
}

} // namespace

void LogAppHeading(const QString& appPath)
{
    const QString eol = QStringLiteral("\n");
    const QString block = eol + QStringLiteral("-- ") + AppBundle::ProgramName().toUpper() +
                          QStringLiteral(" --") + eol + QStringLiteral("App Folder:         ") + appPath +
                          eol + eol;
    WriteToLog(IndentLines(block));
}

void LogAppFooter()
{
    WriteToLog(IndentLines(QStringLiteral("\n-- DONE! --\n")));
}

void LogSystemProcesses() {}

} // namespace VizuModule_Log
