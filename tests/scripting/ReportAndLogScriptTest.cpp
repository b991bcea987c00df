// The report and log functions run in the layout host: report lines (fields,
// order, progress cap and rounding) and script log lines.
#include "ScriptRunSupport.h"

#include <QRegularExpression>

namespace {

using qmtest::HostReply;

// "[level] {ID:SCRPT} yy-mm-dd hh:mm:ss " + entry
const QRegularExpression
    kLogLine(QStringLiteral("^(\\[warning\\]|\\[error  \\]|\\[info   \\]) \\{ID:SCRPT\\} "
                            "\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d (.*)$"));

// One log line reduced to its level tag and its message. The time stamp is left out, so entries
// can be compared without knowing when the script ran. The tag keeps its padding, as in "[info
// ]".
struct LogEntry
{
    QString tag;
    QString entry;
    bool operator==(const LogEntry& other) const { return tag == other.tag && entry == other.entry; }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LogEntry. Without it a failed comparison prints raw bytes instead of tag and message.
std::ostream& operator<<(std::ostream& out, const LogEntry& e)
{
    return out << e.tag.toStdString() << " " << e.entry.toStdString();
}

class ReportAndLogScriptTest : public qmtest::ScriptRunTest
{
protected:
    std::vector<LogEntry> LogEntries() const
    {
        std::vector<LogEntry> entries;
        for (const QString& line : LogLines()) {
            const auto match = kLogLine.match(line);
            // EXPECT, because ASSERT needs a void function and this one returns a value. A line
            // that doesn't match fails the test but still adds an entry with both fields empty.
            EXPECT_TRUE(match.hasMatch()) << line.toStdString();
            entries.push_back({match.captured(1), match.captured(2)});
        }
        return entries;
    }
    // A failed ASSERT in here returns only from Run; the calling test carries on with its own
    // checks.
    void Run(const QString& lines)
    {
        const HostReply reply = RunWithFiles(lines);
        ASSERT_TRUE(reply.ok) << reply.error.toStdString();
        // The frame's handler turns a script error into an alert while the reply can still be ok,
        // so both have to be checked.
        ASSERT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();
    }
};

TEST_F(ReportAndLogScriptTest, ReportMessageDefaultsToAWarning)
{
    Run(QStringLiteral("%ReportMessage%(\"Disk full\");"));
    EXPECT_EQ(ReportLines(), QStringList{"-10000;;Disk full;;0"});
    EXPECT_EQ(LogEntries(), (std::vector<LogEntry>{{"[warning]", "Disk full"}}));
}

TEST_F(ReportAndLogScriptTest, ProgressAddsUpToTheCapAndNewestLineComesFirst)
{
    Run(QStringLiteral("%ReportProgress%(30);\n%Report%(1025, \"\", 90);"));
    // 30 + 90 = 120 is cut to 100. The report has the newest line first, whereas the log below it
    // is in call order.
    EXPECT_EQ(ReportLines(), (QStringList{"1025;;;;100", "1;;;;30"}));
    EXPECT_EQ(LogEntries(),
              (std::vector<LogEntry>{{"[info   ]", ""}, {"[info   ]", "Sending Signal #1025 - "}}));
}

TEST_F(ReportAndLogScriptTest, ZeroAndNegativeAmountsLeaveTheTotal)
{
    Run(QStringLiteral("%Report%(0, \"start\", 5);\n"
                       "%ReportProgress%(-3, \"back\");\n"
                       "%ReportProgress%(0, \"still\");\n"
                       "%ReportCode%(-11006);\n"
                       "%ReportProgress%(200, \"over\", 0);"));
    // Read from the bottom up: 5 is added, -3 and 0 change nothing, the call without an amount
    // repeats 5, and 200 more stops at 100. The third argument of the last call replaces the usual
    // code 1 with 0.
    EXPECT_EQ(ReportLines(),
              (QStringList{"0;;over;;100", "-11006;;;;5", "1;;still;;5", "1;;back;;5", "0;;start;;5"}));
    // Code 0 writes no log line.
    EXPECT_EQ(LogEntries(), (std::vector<LogEntry>{{"[info   ]", "back"},
                                                   {"[info   ]", "still"},
                                                   {"[warning]", "Sending Signal #-11006 - "}}));
}

TEST_F(ReportAndLogScriptTest, WrittenProgressIsRoundedButTheTotalIsNot)
{
    Run(QStringLiteral("%ReportProgress%(0.0004);\n%ReportProgress%(0.0004);\n%ReportProgress%(0.0004);"));
    // The total runs 0.0004, 0.0008, 0.0012 and is written as 0, 0.001, 0.001. Were the rounded
    // value carried on, every line would say 0.
    EXPECT_EQ(ReportLines(), (QStringList{"1;;;;0.001", "1;;;;0.001", "1;;;;0"}));
}

struct ClassCase
{
    // Script source pasted in as the first argument, so a string needs its own quotes.
    const char* code;
    const char* line;
    const char* tag; // empty: no log line
    const char* entry;
};

TEST_F(ReportAndLogScriptTest, EachSignalClassGetsItsLineAndLogLevel)
{
    // The pairs sit on the class borders: -9999 is still an error and -10000 already a warning.
    // The codes -10000, -1 and 1 log the bare message, other logged codes get the "Sending Signal"
    // prefix, and 0, 0.5 and a string log nothing.
    const std::vector<ClassCase> cases{
        {"-10000", "-10000;;m;;0", "[warning]", "m"},
        {"-11001", "-11001;;m;;0", "[warning]", "Sending Signal #-11001 - m"},
        {"-1", "-1;;m;;0", "[error  ]", "m"},
        {"-1024", "-1024;;m;;0", "[error  ]", "Sending Signal #-1024 - m"},
        {"-9999", "-9999;;m;;0", "[error  ]", "Sending Signal #-9999 - m"},
        {"1", "1;;m;;0", "[info   ]", "m"},
        {"1030", "1030;;m;;0", "[info   ]", "Sending Signal #1030 - m"},
        {"0", "0;;m;;0", "", ""},
        {"0.5", "0.5;;m;;0", "", ""},
        {"\"x\"", "x;;m;;0", "", ""},
    };
    for (const ClassCase& c : cases) {
        // Both files grow with each call, so they are removed to let each case see only its own
        // lines. In the first round there may be nothing to remove, and the result is ignored.
        QFile::remove(m_reportPath);
        QFile::remove(m_logPath);
        Run(QStringLiteral("%ReportCode%(") + QString::fromLatin1(c.code) + QStringLiteral(", \"m\");"));
        EXPECT_EQ(ReportLines(), QStringList{QString::fromLatin1(c.line)}) << c.code;
        std::vector<LogEntry> expected;
        if (*c.tag) expected.push_back({QString::fromLatin1(c.tag), QString::fromLatin1(c.entry)});
        EXPECT_EQ(LogEntries(), expected) << c.code;
    }
}

TEST_F(ReportAndLogScriptTest, ErrorObjectsAndMissingMessages)
{
    Run(QStringLiteral("try { throw new Error(\"boom\"); } catch (e) { %ReportCode%(-1, e); }\n"
                       "%ReportMessage%();\n"
                       "%ReportCode%(1);\n"
                       "%Report%(1);"));
    // A missing message isn't treated alike everywhere: ReportCode writes an empty field, while
    // ReportMessage and Report write "undefined". An Error object appears as its string form.
    EXPECT_EQ(ReportLines(),
              (QStringList{"1;;undefined;;0", "1;;;;0", "-10000;;undefined;;0", "-1;;Error: boom;;0"}));
    EXPECT_EQ(LogEntries(), (std::vector<LogEntry>{{"[error  ]", "Error: boom"},
                                                   {"[warning]", "undefined"},
                                                   {"[info   ]", ""},
                                                   {"[info   ]", "undefined"}}));
}

TEST_F(ReportAndLogScriptTest, MessagesWithSeparatorsOrLineBreaksStillSplitIntoThreeFields)
{
    // The doubled backslashes leave the escapes to the script engine, so the breaks arise inside
    // the message and don't split the script source.
    Run(QStringLiteral("%ReportMessage%(\"a;;b\\nc\\r\\nd\\u2028e;;;\");\n"
                       "%ReportMessage%(\"ends with;\");"));
    const QStringList lines = ReportLines();
    // The size is asserted first because the indexing below needs both lines; it also shows that
    // no break in a message started a new report line.
    ASSERT_EQ(lines.size(), 2);
    // The space after the last semicolon keeps it apart from the separator. "ends with;;;0" would
    // also split into three fields, but with ";0" as the progress, so the count alone wouldn't
    // notice.
    EXPECT_EQ(lines[0], QStringLiteral("-10000;;ends with; ;;0"));
    EXPECT_EQ(lines[1], QStringLiteral("-10000;;a; ;b c d e; ; ; ;;0"));
    for (const QString& line : lines)
        EXPECT_EQ(line.split(QStringLiteral(";;")).size(), 3) << line.toStdString();
    // The log keeps the message as it was.
    EXPECT_TRUE(qmtest::ReadText(m_logPath).contains(QStringLiteral(" a;;b\nc\r\nd")));
}

TEST_F(ReportAndLogScriptTest, WithoutAReportFileOnlyTheLogLineIsWritten)
{
    // Only the log file is declared here, which is why this goes through RunBody and not Run. The
    // closing "done" becomes the result only if the calls before it return normally.
    const HostReply reply = RunBody(
        VizuModule_Extendscript::GetExtendscriptFile(QStringLiteral("g_logFile"), m_logPath, false) +
        QStringLiteral("\n%ReportMessage%(\"no report file\");\n%ReportProgress%(10, \"x\");\n\"done\";"));
    EXPECT_TRUE(reply.ok);
    EXPECT_EQ(reply.result, QStringLiteral("done"));
    EXPECT_TRUE(reply.alerts.isEmpty());
    EXPECT_FALSE(QFile::exists(m_reportPath));
    EXPECT_EQ(LogEntries(), (std::vector<LogEntry>{{"[warning]", "no report file"}, {"[info   ]", "x"}}));
}

TEST_F(ReportAndLogScriptTest, ALaterReportCreatesARemovedFileAgain)
{
    Run(QStringLiteral("%ReportMessage%(\"one\");"));
    ASSERT_TRUE(QFile::remove(m_reportPath)); // the program's read removes the file
    // This script declares no files; it relies on the engine still holding the declarations of the
    // first run.
    const HostReply reply = RunBody(QStringLiteral("%ReportMessage%(\"two\");"));
    ASSERT_TRUE(reply.ok);
    EXPECT_EQ(ReportLines(), QStringList{"-10000;;two;;0"});
}

TEST_F(ReportAndLogScriptTest, GetRoundedValue)
{
    const QStringList values = Evaluate({
        QStringLiteral("%GetRoundedValue%(33.33333)"),
        QStringLiteral("%GetRoundedValue%(12.3456, 2)"),
        QStringLiteral("%GetRoundedValue%(12.3456, 0)"),
        QStringLiteral("%GetRoundedValue%(12.5)"),
        QStringLiteral("%GetRoundedValue%(100)"),
        QStringLiteral("%GetRoundedValue%(0.0005)"),
        QStringLiteral("%GetRoundedValue%(-0.0005)"),
        QStringLiteral("%GetRoundedValue%(null)"),
        QStringLiteral("%GetRoundedValue%(undefined)"),
    });
    // Three places are the default. A places argument of 0 gives 12.3, the same as one place.
    // Halves go up, so 0.0005 becomes 0.001 but -0.0005 becomes 0.
    EXPECT_EQ(values, (QStringList{"33.333", "12.35", "12.3", "12.5", "100", "0.001", "0", "0", "NaN"}));
}

TEST_F(ReportAndLogScriptTest, LogLineForm)
{
    // The line takes its time from the script's clock, read once per line.
    Run(QStringLiteral("var RealDate = Date;\n"
                       "Date = function () { return new RealDate(2013, 4, 2, 9, 5, 3); };\n"
                       "%LogWarning%(\"X\");\n"
                       "%LogError%(\"Y\");\n"
                       "%LogInfo%(\"\");\n"
                       "%LogInfo%(\"two\\nlines\");\n"
                       "Date = RealDate;"));
    // Script months count from zero, so month 4 is written as 05, and one-digit parts are padded.
    // The raw text is compared to pin the space left after an empty message and the break kept
    // inside the last one.
    EXPECT_EQ(qmtest::ReadText(m_logPath),
              QStringLiteral("[warning] {ID:SCRPT} 13-05-02 09:05:03 X\n"
                             "[error  ] {ID:SCRPT} 13-05-02 09:05:03 Y\n"
                             "[info   ] {ID:SCRPT} 13-05-02 09:05:03 \n"
                             "[info   ] {ID:SCRPT} 13-05-02 09:05:03 two\nlines\n"));
}

TEST_F(ReportAndLogScriptTest, LogAppendsToWhatTheFileHolds)
{
    QFile file(m_logPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes C3 A4 are "ä" in UTF-8. The script has to append in the same encoding and keep
    // this line for both to read back correctly.
    file.write("[info   ] {ID:AB12C} 13-05-02 09:05:01 Program line \xC3\xA4\n");
    file.close();
    Run(QStringLiteral("%LogInfo%(\"Script line \\u00e4\");"));
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("[info   ] {ID:AB12C} 13-05-02 09:05:01 Program line ä"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" Script line ä")));
}

TEST_F(ReportAndLogScriptTest, WithoutAUsableLogFileNothingIsWrittenAndNothingRaised)
{
    // Not declared at all first: the engine keeps a declaration for later scripts.
    for (const QString& declaration : {QString(), QStringLiteral("var g_logFile = null;"),
                                       QStringLiteral("var g_logFile = NothingEnum.nothing;")}) {
        // With the empty declaration the name doesn't exist, and a plain read of it would raise a
        // ReferenceError in the script; null and the enumeration value exist but can't be written
        // to.
        const HostReply reply =
            RunBody(declaration + QStringLiteral("\n%LogWarning%(\"lost\");\n\"after\";"));
        EXPECT_TRUE(reply.ok) << declaration.toStdString();
        EXPECT_EQ(reply.result, QStringLiteral("after"));
        EXPECT_TRUE(reply.alerts.isEmpty());
    }
    // Checked once after the loop, as a file created by any of the three rounds would still be
    // there.
    EXPECT_FALSE(QFile::exists(m_logPath));
}

} // namespace
