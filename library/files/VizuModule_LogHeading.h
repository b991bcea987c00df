#pragma once

#include <cstdint>
#include <QString>

// The blocks of text the log receives besides its level lines: the heading of a
// run, the footer and the process listing (declared in VizuModule_Log.h). The
// pieces here build the text, so it can be checked without a log file.
namespace VizuModule_Log {

// What the heading tells about the program and the machine.
struct HeadingFacts
{
    QString programName;
    QString date;
    QString version;
    QString frameworkName;
    QString frameworkVersion;
    QString kitName;
    QString kitVersion;
    bool runAsAdmin = false;
    QString operatingSystem;
    bool userIsAdmin = false;
    QString computerModel;
    int32_t processorCount = 0;
    int64_t physicalMemoryBytes = 0;
    QString appPath;
};

// The facts of this program on this machine, today.
HeadingFacts CollectHeadingFacts(const QString& appPath);
// "model (n Processors, m MB Memory)", the memory in whole megabytes, rounded.
QString ComputerSystemText(const QString& model, int32_t processorCount, int64_t physicalMemoryBytes);
// The heading block with plain LF line ends, before the log's indent is applied.
QString HeadingBlock(const HeadingFacts& facts);
// The process listing block: an empty line, the run identifier with the time
// between two rows of number signs, an empty line and the listing.
QString ProcessListingBlock(const QString& logIDString, const QString& stamp, const QString& listing);
// Names of the running processes with their identifiers, one a line; never
// their arguments, which can carry passwords or tokens.
QString ProcessNamesListing();

} // namespace VizuModule_Log
