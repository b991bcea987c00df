/*
 * Checks the forecast of whether a requested input method would end the program. The id files are
 * written once, and a table then passes the request, whether an address file is given and the id
 * files to look in as plain arguments, so no case has to change the environment.
 */
#include "framework/InputMethodCheck.h"

#include "common/TestHome.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Only ibus with no machine id to find its service by ends the program.
TEST(InputMethodCheck, OnlyIbusWithoutAMachineIdWouldEndTheProgram)
{
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("machineid"));
    const QString valid = folder + QStringLiteral("/valid");
    const QString empty = folder + QStringLiteral("/empty");
    const QString shortId = folder + QStringLiteral("/short");
    const QString missing = folder + QStringLiteral("/missing");
    // An id is 32 hex digits in either case, and the line end does not spoil it; the short one has
    // 16.
    Write(valid, "0123456789abcdef0123456789ABCDEF\n");
    Write(empty, "");
    Write(shortId, "0123456789abcdef\n");
    struct Case
    {
        const char* what;
        QByteArray requested;
        bool addressFile;
        // Looked through as a list: an empty first file does not hide the id in the second.
        QStringList idFiles;
        bool ends;
    };
    const std::vector<Case> cases = {
        {"ibus, no id anywhere", "ibus", false, {missing, empty}, true},
        {"ibus, an id too short", "ibus", false, {shortId, missing}, true},
        {"ibus, written in capitals", "IBus", false, {missing}, true},
        {"ibus, the second file holds the id", "ibus", false, {empty, valid}, false},
        {"ibus, its address file given", "ibus", true, {missing}, false},
        {"compose", "compose", false, {missing}, false},
        {"nothing asked for", "", false, {missing}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputMethodCheck::WouldEndTheProgram(c.requested, c.addressFile, c.idFiles), c.ends)
            << c.what;
}

} // namespace
