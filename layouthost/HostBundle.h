#pragma once

#include "layouthost/HostApp.h"

#include <QString>

// The application bundle the host is installed as:
// "<folder>/<name>.app/Contents/MacOS/layouthost" with "Contents/Info.plist".
// The host answers the application's name and version from that Info.plist,
// and listens on the socket named after the bundle's path.
namespace layouthost::HostBundle {

// The bundle an executable lies in; empty when it lies in none.
QString BundleOf(const QString& executable);
// The bundle of the running program; empty when it runs outside one.
QString Path();
// Name (CFBundleName) and version (CFBundleVersion, else
// CFBundleShortVersionString) from the bundle's Info.plist; the defaults for
// what it does not hold.
HostApp::Settings Settings(const QString& bundle);

} // namespace layouthost::HostBundle
