/*
 * Gathers facts about the program and the machine, lays them out as text blocks and hands these to
 * the log. HeadingBlock and ProcessListingBlock work from their arguments alone, while
 * CollectHeadingFacts and ProcessNamesListing do the asking of the system. The three Log functions
 * join the two halves, and first ask IsLoggingEnabled so that no facts are gathered and no process
 * is started for nothing. Blocks are built with plain LF; LineEndsToLF runs last, over the whole
 * block, and puts in the indent.
 */
#include "library/files/VizuModule_LogHeading.h"

#include "framework/AppBundle.h"
#include "framework/AppVersion.h"
#include "framework/FileRead.h"
#include "framework/Shell.h"
#include "library/core/VizuConstUtil_Variant.h"
#include "library/core/VizuModule_Date.h"
#include "library/files/VizuModule_Log.h"

#include <cmath>
#include <grp.h>
#include <QDate>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>
#include <unistd.h>
#include <vector>

namespace VizuModule_Log {

namespace {

const QString kLF = QStringLiteral("\n");

QString LineEndsToLF(const QString& block, const QString& indent)
{
    // The pair comes first in the pattern so that CR LF counts as one break; tried after a lone CR
    // it would give two. With an indent of two blanks, "a\r\nb" becomes "a\n  b". Text before the
    // first break gets no indent.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QString text = block;
    return text.replace(lineEnd, kLF + indent);
}

// "Name:" padded with blanks to 20 characters.
QString Label(const QString& name)
{
    // "Date" gives "Date:" and 15 blanks. The padding never cuts, so a name of 20 characters or
    // more would run straight into its value.
    return (name + QLatin1Char(':')).leftJustified(20, QLatin1Char(' '));
}

QString YesNo(bool value)
{
    return VizuConstUtil_Variant::ToTitle(Variant(value));
}

// Administrators here are the members of the groups that may use sudo.
bool UserIsAdmin()
{
    if (::geteuid() == 0) return true;
    // A size of 0 only asks how many groups there are; the second call fills the list. If that one
    // fails, the answer is no.
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (::getgroups(count, groups.data()) < 0) return false;
    for (const gid_t id : groups) {
        const group* entry = ::getgrgid(id);
        // A group id need not have an entry in the group database; such an id is passed over.
        if (!entry) continue;
        const QString name = QString::fromLocal8Bit(entry->gr_name);
        if (name == QLatin1String("sudo") || name == QLatin1String("wheel") || name == QLatin1String("admin"))
            return true;
    }
    return false;
}

QString ComputerModel()
{
    // The file may be missing, and then the empty text leads to the processor architecture, such
    // as "x86_64". Trimming takes off the line end, so a file holding only blanks counts as empty
    // too.
    const QString name =
        QString::fromUtf8(FileRead::ReadRegular(QStringLiteral("/sys/devices/virtual/dmi/id/product_name"))
                              .value_or(QByteArray()))
            .trimmed();
    if (!name.isEmpty()) return name;
    return QSysInfo::currentCpuArchitecture();
}

int64_t PhysicalMemory()
{
    // sysconf answers -1 for a value it can't give, which makes the result 0. Both factors are
    // widened before the product, as a 32-bit long would overflow: 4194304 pages of 4096 bytes are
    // 17179869184 bytes.
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? int64_t(pages) * int64_t(pageSize) : 0;
}

} // namespace

HeadingFacts CollectHeadingFacts(const QString& appPath)
{
    HeadingFacts facts;
    facts.programName = AppBundle::ProgramName();
    facts.date = QLocale().toString(QDate::currentDate(), QLocale::LongFormat);
    facts.version = AppVersion::VersionText();
    facts.frameworkName = QStringLiteral("Qt");
    // Fixed when the program is compiled, while the build text below comes from the Qt library
    // loaded at run time, so the two can differ.
    facts.frameworkVersion = QStringLiteral(QT_VERSION_STR);
    facts.kitName = QStringLiteral("Qt Build");
    facts.kitVersion = QLibraryInfo::build();
    facts.runAsAdmin = ::geteuid() == 0;
    facts.operatingSystem = QSysInfo::prettyProductName();
    facts.userIsAdmin = UserIsAdmin();
    facts.computerModel = ComputerModel();
    facts.processorCount = QThread::idealThreadCount();
    facts.physicalMemoryBytes = PhysicalMemory();
    facts.appPath = appPath;
    return facts;
}

QString ComputerSystemText(const QString& model, int32_t processorCount, int64_t physicalMemoryBytes)
{
    // 8589934592 bytes give "8192MB"; 1572864 bytes are 1.5 and round up to 2.
    const auto megabytes = static_cast<int64_t>(std::llround(double(physicalMemoryBytes) / 1048576.0));
    return model + QStringLiteral(" (") + QString::number(processorCount) + QStringLiteral(" Processors, ") +
           QString::number(megabytes) + QStringLiteral("MB Memory)");
}

QString HeadingBlock(const HeadingFacts& facts)
{
    QString block = kLF;
    block += QStringLiteral("-- ") + VizuConstUtil_Variant::ToUpper(Variant(facts.programName)) +
             QStringLiteral(" --") + kLF;
    block += Label(QStringLiteral("Date")) + facts.date + kLF;
    block += Label(QStringLiteral("Version")) + facts.version + kLF;
    block += Label(QStringLiteral("Debug")) + QStringLiteral("False") + kLF;
    block += Label(facts.frameworkName + QStringLiteral(" Version")) + facts.frameworkVersion + kLF;
    block += Label(facts.kitName + QStringLiteral(" Version")) + facts.kitVersion + kLF;
    // Fixed text: LogAppHeading gets as far as this block only while logging is on.
    block += Label(QStringLiteral("Log Enabled")) + QStringLiteral("True [Level 3]") + kLF;
    block += Label(QStringLiteral("Run as Admin")) + YesNo(facts.runAsAdmin) + kLF;
    block += Label(QStringLiteral("Operating System")) + facts.operatingSystem + kLF;
    // Padded by hand instead of through Label, because the line is set in under the operating
    // system.
    block += QStringLiteral("    User is Admin:    ") + YesNo(facts.userIsAdmin) + kLF;
    block += Label(QStringLiteral("Computer System")) +
             ComputerSystemText(facts.computerModel, facts.processorCount, facts.physicalMemoryBytes) + kLF;
    block += Label(QStringLiteral("App Folder")) + facts.appPath + kLF;
    block += kLF;
    return block;
}

QString ProcessListingBlock(const QString& logIDString, const QString& stamp, const QString& listing)
{
    const QString rule = QStringLiteral("#").repeated(18);
    return kLF + logIDString + QLatin1Char(' ') + rule + stamp + rule + kLF + kLF + listing + kLF;
}

QString ProcessNamesListing()
{
    Shell shell;
    shell.SetMode(Shell::kSynchronous);
    shell.SetTimeOut(10000);
    // The comm column holds the bare command name; the args column would bring in the command
    // line.
    shell.Execute(QStringLiteral("ps"),
                  {QStringLiteral("-ax"), QStringLiteral("-o"), QStringLiteral("pid,comm")});
    const QString listing = shell.Result();
    shell.Close();
    return listing;
}

void LogAppHeading(const QString& appPath)
{
    // WriteToLog itself writes nothing while logging is off, not set up or
    // without its file; the facts are only gathered when the block can land.
    if (!IsLoggingEnabled()) return;
    WriteToLog(LineEndsToLF(HeadingBlock(CollectHeadingFacts(appPath)), GetIndent()));
}

void LogAppFooter()
{
    if (!IsLoggingEnabled()) return;
    WriteToLog(LineEndsToLF(kLF + QStringLiteral("-- DONE! --") + kLF, GetIndent()));
}

void LogSystemProcesses()
{
    if (!IsLoggingEnabled()) return;
    // Taken before ps runs, so the time shown is that of the request and not of the finished
    // listing.
    const QString stamp = VizuModule_Date::GetDateLogString();
    const QString block = ProcessListingBlock(GetLogIDString(), stamp, ProcessNamesListing());
    // No indent is passed, so the lines of the listing start at the left edge.
    WriteToLog(LineEndsToLF(block, QString()));
}

} // namespace VizuModule_Log
