#pragma once

#include "common/TestHome.h"

#include <fcntl.h>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace qmtest {

// Whether this process is held to files' access rights. Root normally is not
// (it has CAP_DAC_OVERRIDE); ./test.sh run as root takes that capability away
// from the tests, so the tests of read-only and unreadable items run there too.
// Found by trying: a file nobody may read, and one nobody may write.
inline bool AccessRightsEnforced()
{
    static const bool enforced = [] {
        const QString folder = MakeTempFolder(QStringLiteral("access-probe"));
        const QByteArray path = (folder + QStringLiteral("/probe")).toLocal8Bit();
        const int created = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (created < 0) return true;
        ::close(created);
        ::chmod(path.constData(), 0);
        const int read = ::open(path.constData(), O_RDONLY);
        if (read >= 0) ::close(read);
        ::chmod(path.constData(), 0444);
        const int written = ::open(path.constData(), O_WRONLY);
        if (written >= 0) ::close(written);
        ::unlink(path.constData());
        return read < 0 && written < 0;
    }();
    return enforced;
}

} // namespace qmtest

// Access tests check what happens when access rights refuse something; where
// they are not enforced, such a test could not fail.
#define QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED()                                                      \
    if (!qmtest::AccessRightsEnforced())                                                                     \
    GTEST_SKIP() << "access rights are not enforced for this process (root); ./test.sh runs it without "     \
                    "the capability that overrides them"
