#pragma once

#include <QString>

namespace qmtest {

// The private home folder every test process runs in (XDG folders point inside it).
QString TestHomePath();

// A fresh, empty folder inside the test home; each call gives a new one.
QString MakeTempFolder(const QString& hint = QStringLiteral("tmp"));

} // namespace qmtest
