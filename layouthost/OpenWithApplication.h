#pragma once

#include <optional>
#include <QString>

// The one AppleScript program the host runs: the four lines that set two paths
// and hand them to "open -a" in quoted form. The host takes the two paths back
// out of their string literals and starts the application itself, with an
// argument list; no shell ever sees the paths.
namespace layouthost::OpenWithApplication {

struct Request
{
    QString appPath;
    QString filePath;
};

// The paths of exactly that program; nothing for any other text.
std::optional<Request> Parse(const QString& program);

// Starts the application (a bundle: its executable) with the file as its only
// argument, without waiting for it. Empty, or why it could not be started.
QString Start(const Request& request);

} // namespace layouthost::OpenWithApplication
