#pragma once

// A fixture that assembles script bodies with the library's registry and runs
// them in a private layout host, with a report file and a log file of its own.

#include "LayoutHostProcess.h"
#include "library/localization/VizuScriptText.h"
#include "scripting/VizuModule_Extendscript.h"
#include "tests/common/Es3Script.h"
#include "tests/common/FileContents.h"
#include "tests/common/TestHome.h"
#include "tests/common/TestPaths.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <vector>

namespace qmtest {

// The text as a script string literal.
inline QString ScriptLiteral(const QString& text)
{
    return QLatin1Char('"') + VizuScriptText::EscapeForStringLiteral(text) + QLatin1Char('"');
}

// Report lines of warnings with the default code, as ReportMessage writes them.
inline QStringList WarningLines(std::initializer_list<const char*> messages)
{
    QStringList lines;
    for (const char* message : messages)
        lines << QStringLiteral("-10000;;") + QString::fromUtf8(message) + QStringLiteral(";;0");
    return lines;
}

class ScriptRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VizuModule_Extendscript::Setup();
        const QString folder = MakeTempFolder();
        m_reportPath = folder + QStringLiteral("/Test.rep");
        m_logPath = folder + QStringLiteral("/Quillmate Log.xml");
        ASSERT_TRUE(m_host.IsReady())
            << "the layouthost program did not start: " << qmtest::paths::LayoutHost().toStdString();
    }
    void TearDown() override { VizuModule_Extendscript::Takedown(); }

    HostReply RunBody(const QString& body) { return RunBody(m_host, body); }
    static HostReply RunBody(LayoutHostProcess& host, const QString& body)
    {
        return host.Run(VizuModule_Extendscript::GetExtendscript(body));
    }

    // The body after the declarations of g_reportFile, g_logFile and g_progress,
    // as the program's main scripts make them.
    HostReply RunWithFiles(const QString& lines) { return RunWithFiles(m_host, lines); }
    HostReply RunWithFiles(LayoutHostProcess& host, const QString& lines)
    {
        return RunBody(host, VizuModule_Extendscript::GetExtendscriptFile(QStringLiteral("g_reportFile"),
                                                                          m_reportPath, false) +
                                 QStringLiteral("\n") +
                                 VizuModule_Extendscript::GetExtendscriptFile(QStringLiteral("g_logFile"),
                                                                              m_logPath, false) +
                                 QStringLiteral("\nvar g_progress = 0;\n") + lines);
    }

    // Each expression's value as String() gives it, in order.
    QStringList Evaluate(const std::vector<QString>& expressions, bool withFiles = false)
    {
        QString body = Es3Helpers() + QStringLiteral("var results = [];\n");
        for (const QString& expression : expressions)
            body += QStringLiteral("results.push(String(") + expression + QStringLiteral("));\n");
        body += QStringLiteral("t_json(results);");
        const HostReply reply = withFiles ? RunWithFiles(body) : RunBody(body);
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        EXPECT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();
        QStringList values;
        for (const auto& value : QJsonDocument::fromJson(reply.result.toUtf8()).array())
            values << value.toString();
        return values;
    }

    // Lines of the report file, newest first, without their line feeds.
    QStringList ReportLines() const
    {
        QStringList lines = ReadText(m_reportPath).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    QStringList LogLines() const
    {
        QStringList lines = ReadText(m_logPath).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

    QString m_reportPath;
    QString m_logPath;
    LayoutHostProcess m_host;
};

} // namespace qmtest
