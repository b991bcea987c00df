/*
 * Checks how a record for an InDesign application fills in its own name, version group and version
 * from the bundle at its path, and which values it leaves alone. Most tests build an installation
 * on disk, create the record from its path and compare the fields and the log. The static readers
 * are also called directly, with dictionaries that lack a key, to see what they give and log.
 * Equality is stricter than in the base record, which the tests show by setting one record against
 * others that share its path or its values.
 */
#include "InstallationsTestSupport.h"
#include "library/tasks/VizuInDesignExecutable.h"

#include <gtest/gtest.h>

namespace {

using insttest::PlistForm;
using Level = VizuModule_Log::e_Level;

// The folders hold the installations and the capture sees what reading them logs. Both are new for
// each test.
class InDesignExecutableTest : public ::testing::Test
{
protected:
    insttest::LibraryFolders folders;
    VizuModule_Log::TestCapture log;

    // Passes only a path, so name, group and version can come from nowhere but the bundle.
    static VizuInDesignExecutablePtr FromPath(const QString& path)
    {
        return VizuExecutable::New<VizuInDesignExecutable>(path);
    }
};

TEST_F(InDesignExecutableTest, IdentifiesBundles)
{
    const QString apps = folders.apps;
    // The installations are made while the table is being initialised, so all of them exist before
    // the first record is read. The group follows from the version: the bundle named just
    // "InDesign" with 8.0.1 becomes CS6. A server edition, a bundle without "Plug-Ins" or a
    // different application is named "Other" and gets no group, but keeps its version.
    const struct
    {
        const char* what;
        QString bundle;
        QString name, group, version;
        // A folder named "Debug" marks the build, and the version then gains the suffix " Debug".
        // The row in "E Debug" stays false because that bundle doesn't count as InDesign in the
        // first place.
        bool debug;
        // The group with the debug mark added, such as "CS5 Debug", while the plain group stays
        // "CS5".
        QString fullGroup;
    } cases[] = {
        {"desktop edition",
         insttest::MakeInstallation(apps, QStringLiteral("A"), QStringLiteral("Adobe InDesign CS5"),
                                    QStringLiteral("7.0.4")),
         QStringLiteral("InDesign"), QStringLiteral("CS5"), QStringLiteral("7.0.4"), false,
         QStringLiteral("CS5")},
        {"binary Info.plist",
         insttest::MakeInstallation(apps, QStringLiteral("B"), QStringLiteral("Adobe InDesign CS5.5"),
                                    QStringLiteral("7.5.3"), true, PlistForm::Binary),
         QStringLiteral("InDesign"), QStringLiteral("CS5.5"), QStringLiteral("7.5.3"), false,
         QStringLiteral("CS5.5")},
        {"debug build",
         insttest::MakeInstallation(apps, QStringLiteral("Debug"), QStringLiteral("Adobe InDesign CS5"),
                                    QStringLiteral("7.0.4")),
         QStringLiteral("InDesign"), QStringLiteral("CS5"), QStringLiteral("7.0.4 Debug"), true,
         QStringLiteral("CS5 Debug")},
        {"name without maker",
         insttest::MakeInstallation(apps, QStringLiteral("C"), QStringLiteral("InDesign"),
                                    QStringLiteral("8.0.1")),
         QStringLiteral("InDesign"), QStringLiteral("CS6"), QStringLiteral("8.0.1"), false,
         QStringLiteral("CS6")},
        {"server edition",
         insttest::MakeInstallation(apps, QStringLiteral("D"), QStringLiteral("Adobe InDesign CS5 Server"),
                                    QStringLiteral("7.0.4")),
         QStringLiteral("Other"), QString(), QStringLiteral("7.0.4"), false, QString()},
        {"no Plug-Ins beside it, in a debug path",
         insttest::MakeInstallation(apps, QStringLiteral("E Debug"), QStringLiteral("Adobe InDesign CS5"),
                                    QStringLiteral("7.0.4"), false),
         QStringLiteral("Other"), QString(), QStringLiteral("7.0.4"), false, QString()},
        {"another application",
         insttest::MakeInstallation(apps, QStringLiteral("F"), QStringLiteral("Editor"),
                                    QStringLiteral("2.1.0")),
         QStringLiteral("Other"), QString(), QStringLiteral("2.1.0"), false, QString()},
    };
    for (const auto& c : cases) {
        const auto record = FromPath(c.bundle);
        EXPECT_EQ(record->GetPath(), c.bundle) << c.what;
        EXPECT_EQ(record->GetName(), c.name) << c.what;
        EXPECT_EQ(record->GetVersionGroup(), c.group) << c.what;
        EXPECT_EQ(record->GetVersion(), c.version) << c.what;
        EXPECT_EQ(record->IsDebug(), c.debug) << c.what;
        EXPECT_EQ(record->GetFullVersionGroup(), c.fullGroup) << c.what;
    }
    // Only the bundle without "Plug-Ins" beside it had its folder checked in vain.
    EXPECT_EQ(log.Messages().filter(QStringLiteral("Plug-Ins")),
              QStringList{QStringLiteral(
                  "VizuInDesignExecutable.GetExecName : \"Plug-Ins Folder\" folder does not exist.")});
}

TEST_F(InDesignExecutableTest, VersionGroupsAtTheBounds)
{
    // Lower bounds belong to their group: 7.5 is CS5.5 and 7.49 is still CS5. Anything from 8
    // upward in the table is CS6. CS4 has no half step, so 6.5 and 6 give the same group.
    const struct
    {
        double version;
        QString group;
    } cases[] = {
        {10, QStringLiteral("CS6")},     {9, QStringLiteral("CS6")},     {8, QStringLiteral("CS6")},
        {7.99, QStringLiteral("CS5.5")}, {7.5, QStringLiteral("CS5.5")}, {7.49, QStringLiteral("CS5")},
        {7, QStringLiteral("CS5")},      {6.5, QStringLiteral("CS4")},   {6, QStringLiteral("CS4")},
        {5, QStringLiteral("CS3")},      {4, QStringLiteral("CS2")},     {3, QStringLiteral("CS")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VizuInDesignExecutable::GetInDesignGroup(c.version), c.group) << c.version;
    EXPECT_TRUE(log.Lines().empty());

    // Below 3 there is no group. The result is empty and the error names the number that was
    // passed in.
    EXPECT_EQ(VizuInDesignExecutable::GetInDesignGroup(2.5), QString());
    EXPECT_EQ(log.Messages(Level::Error),
              QStringList{
                  QStringLiteral("VizuInDesignExecutable.GetInDesignGroup : Unknown InDesign version: 2.5")});
}

TEST_F(InDesignExecutableTest, HeldValuesAreNeverReplaced)
{
    const QString bundle = insttest::MakeInstallation(
        folders.apps, QStringLiteral("A"), QStringLiteral("Adobe InDesign CS5"), QStringLiteral("7.0.4"));
    // The bundle would read as "InDesign CS5 7.0.4". None of that may replace the values given
    // here, neither on creation nor when SetPath is called again below.
    const auto full = VizuExecutable::New<VizuInDesignExecutable>(QStringLiteral("Kept"), QStringLiteral("G"),
                                                                  QStringLiteral("1.0.0"), bundle);
    EXPECT_EQ(full->ToString(), QStringLiteral("Kept G 1.0.0"));
    EXPECT_TRUE(full->SetPath(bundle, QString()));
    EXPECT_EQ(full->ToString(), QStringLiteral("Kept G 1.0.0"));

    const auto named = VizuExecutable::New<VizuInDesignExecutable>();
    named->Attrib(QStringLiteral("name"), QStringLiteral("InDesign"));
    // Blank fields are filled one by one: the name was already held, and the path supplies just
    // the group and the version.
    EXPECT_TRUE(named->SetPath(bundle, QString()));
    EXPECT_EQ(named->ToString(), QStringLiteral("InDesign CS5 7.0.4"));
}

TEST_F(InDesignExecutableTest, RefusedPathReadsNothing)
{
    // A refused path must not lead to a bundle read. The missing fields and the absence of any
    // GetExecInfo line in the log show that reading never began.
    const auto record = FromPath(folders.apps + QStringLiteral("/Missing.app"));
    EXPECT_EQ(record->GetName(), QString());
    EXPECT_EQ(record->GetVersion(), QString());
    EXPECT_TRUE(log.Contains(Level::Error,
                             QStringLiteral("VizuExecutable.SetPath : Couldn't set path for executable.")));
    EXPECT_TRUE(log.Messages().filter(QStringLiteral("GetExecInfo")).isEmpty());
}

TEST_F(InDesignExecutableTest, MissingVersionIsLoggedByBothReaders)
{
    const QString bundle = insttest::MakeBundle(folders.apps, QStringLiteral("Tool"), {});
    const auto record = FromPath(bundle);
    const auto info = std::make_shared<Dictionary>();
    // Key 0 holds the name and key 1 would hold the version. Leaving key 1 out sends both readers
    // into their error branch.
    info->SetValue(0, QStringLiteral("Adobe InDesign CS5"));
    // Creating the record from a bundle without entries may log lines of its own, and these must
    // not count in the exact comparison below.
    log.Clear();
    EXPECT_EQ(VizuInDesignExecutable::GetExecVersionGroup(*record, info), QString());
    EXPECT_EQ(VizuInDesignExecutable::GetExecVersion(*record, info), QString());
    // The group is worked out from the version, so it needs key 1 as well. Each reader reports the
    // missing key under its own name, in the order of the calls.
    EXPECT_EQ(
        log.Messages(Level::Error),
        (QStringList{
            QStringLiteral("VizuInDesignExecutable.GetExecVersionGroup : Dictionary does not have key: 1"),
            QStringLiteral("VizuInDesignExecutable.GetExecVersion : Dictionary does not have key: 1")}));
    // Without key 0 there is no name at all, which differs from "Other", the name of a bundle that
    // was read but not recognised.
    EXPECT_EQ(VizuInDesignExecutable::GetExecName(*record, std::make_shared<Dictionary>()), QString());
}

TEST_F(InDesignExecutableTest, EqualityNeedsTheSamePath)
{
    // The path goes in through Attrib, so the paths need not exist and nothing is read from a
    // bundle.
    const auto make = [](const QString& path, const QString& version) {
        auto record = VizuExecutable::New<VizuInDesignExecutable>(QStringLiteral("InDesign"),
                                                                  QStringLiteral("CS5"), version);
        record->Attrib(QStringLiteral("path"), path);
        return record;
    };
    const auto a = make(QStringLiteral("/Applications/A/InDesign.app"), QStringLiteral("7.0.4"));
    EXPECT_TRUE(a->Equals(make(QStringLiteral("/APPLICATIONS/a/indesign.app"), QStringLiteral("7.0.4"))));
    // The base alone would call these equal by their values.
    EXPECT_FALSE(a->Equals(make(QStringLiteral("/Applications/B/InDesign.app"), QStringLiteral("7.0.4"))));
    // One path, another version: the base's path test makes them equal.
    EXPECT_TRUE(a->Equals(make(QStringLiteral("/Applications/A/InDesign.app"), QStringLiteral("7.0.5"))));

    const auto plain =
        VizuExecutable::New(QStringLiteral("InDesign"), QStringLiteral("CS5"), QStringLiteral("7.0.4"));
    plain->Attrib(QStringLiteral("path"), QStringLiteral("/Applications/A/InDesign.app"));
    // Path and values are the same here, but a plain record isn't an InDesign record, and that
    // alone makes them unequal.
    EXPECT_FALSE(a->Equals(plain));
    EXPECT_FALSE(a->Equals(nullptr));
}

TEST_F(InDesignExecutableTest, XMLTagIsItsOwn)
{
    const auto record = VizuExecutable::New<VizuInDesignExecutable>();
    QStringList tags = record->GetXMLTags();
    EXPECT_EQ(tags, QStringList{QStringLiteral("InDesignExecutable")});
    // Changing the returned list must not reach the record, so the next call has to give the
    // single tag again.
    tags.append(QStringLiteral("changed"));
    EXPECT_EQ(record->GetXMLTags(), QStringList{QStringLiteral("InDesignExecutable")});
}

} // namespace
