#pragma once

#include "layouthost/HostPackage.h"

#include <QString>

// The "Self" attributes by which the elements of a package refer to one
// another: every element that scripts add gets one that no element of the
// package has yet.
namespace layouthost::HostSelfIds {

// "u" and a hexadecimal number above every such id in the package.
QString NewId(const HostPackage& package);
bool IsUsed(const HostPackage& package, const QString& self);
// kind + "/" + the name as a package writes it in a "Self" ("%" and ":"
// escaped); a new id when that one is taken.
QString ForName(const HostPackage& package, const QString& kind, const QString& name);

} // namespace layouthost::HostSelfIds
