#pragma once

#include <QString>

// The program's version, as an installed bundle would state it. Keep it in
// step with the project version in CMakeLists.txt.
namespace AppVersion {

// The version text shown to users and compared with update feeds ("1.9.7b").
inline QString VersionText()
{
    return QStringLiteral("1.9.7b");
}

} // namespace AppVersion
