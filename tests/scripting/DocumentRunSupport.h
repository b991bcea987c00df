#pragma once

// Library scripts run on documents in a private layout host: small packages
// written into a folder of the test, and the script variable "dir" naming it.

#include "ScriptRunSupport.h"
#include "tests/common/IdmlPackages.h"

#include <QDir>
#include <QFile>

namespace qmtest {

class DocumentRunTest : public ScriptRunTest
{
protected:
    QString Path(const QString& name) const { return m_folder + QLatin1Char('/') + name; }
    // Writes the small package under that name.
    void Package(const QString& name) { ASSERT_TRUE(WriteSmallPackage(Path(name))); }

    // The lines after "var dir" (with the report and log files declared).
    HostReply RunLines(const QString& lines)
    {
        return RunWithFiles(QStringLiteral("var dir = \"") + m_folder + QStringLiteral("/\";\n") + lines);
    }
    // The value of the last line; the run must end without an error or an alert.
    QString Value(const QString& lines)
    {
        const HostReply reply = RunLines(lines);
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        EXPECT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();
        return reply.result;
    }
    // The alert of the frame's error handler: the error that reached the script.
    QString ErrorReachingTheScript(const QString& lines)
    {
        const HostReply reply = RunLines(lines);
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        EXPECT_EQ(reply.alerts.size(), 1) << lines.toStdString();
        return reply.alerts.value(0);
    }
    void CloseAll()
    {
        Value(QStringLiteral("while (app.documents.length > 0) app.documents[0].close(SaveOptions.NO);"));
    }
    // The report lines so far, newest first; the report file starts again empty.
    QStringList TakeReports()
    {
        const QStringList lines = ReportLines();
        QFile::remove(m_reportPath);
        return lines;
    }

    QString m_folder = MakeTempFolder(QStringLiteral("documents"));
};

} // namespace qmtest
