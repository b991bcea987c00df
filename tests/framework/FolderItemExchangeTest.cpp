// Two items swapped in one step, a file and a folder alike; a swap that
// cannot be made leaves both as they were.
#include "common/FileContents.h"
#include "common/TestHome.h"
#include "framework/FileWrite.h"
#include "framework/FolderItem.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace {

// True when the file opened and took all the bytes. QFile makes no parent folders, so a path below
// a folder that is not there yet fails; the test makes "Base" before it writes "Prefs".
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(FolderItemExchange, AFileAndAFolderTradePlacesOrBothStayAsTheyWere)
{
    struct Case
    {
        const char* name;
        bool otherExists;
        int stepFailure; // the error number the swap's step fails with, else 0
        int expected;
    };
    const Case cases[] = {
        {"swapped", true, 0, 0},
        {"the other is missing", false, 0, ENOENT},
        {"the disk refuses", true, ENOSPC, ENOSPC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = qmtest::MakeTempFolder(QStringLiteral("exchange"));
        const QString file = folder + QStringLiteral("/Old.qmts");
        const QString other = folder + QStringLiteral("/.Old.qmts.converting");
        ASSERT_TRUE(WriteFile(file, "single file"));
        if (c.otherExists) {
            ASSERT_TRUE(QDir().mkpath(other + QStringLiteral("/Base")));
            ASSERT_TRUE(WriteFile(other + QStringLiteral("/Base/Prefs"), "set"));
        }
        // The hook is set after the files are laid out, so it meets the steps of the swap. What it
        // returns is the step's error number, with 0 letting it go on. It refers to the loop's
        // case, so it is taken off again before the checks.
        FileWrite::Testing::SetStepHook([&c](const char*) { return c.stepFailure; });
        const int error = FolderItem::FromPath(file)->ExchangeWith(*FolderItem::FromPath(other));
        FileWrite::Testing::SetStepHook({});

        EXPECT_EQ(error, c.expected);
        // After a swap the single file is read at the other path and "Prefs" below "Old.qmts";
        // after a refusal both are read where they were written.
        const bool swapped = c.expected == 0;
        EXPECT_EQ(qmtest::ReadBytes((swapped ? other : file)), QByteArray("single file"));
        if (c.otherExists)
            EXPECT_EQ(qmtest::ReadBytes((swapped ? file : other) + QStringLiteral("/Base/Prefs")),
                      QByteArray("set"));
        else
            EXPECT_FALSE(QFile::exists(other));
        // The second item's name begins with a dot, so without the hidden entries the count would
        // be one short.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                  c.otherExists ? 2 : 1)
            << "nothing left aside";
    }
}

} // namespace
