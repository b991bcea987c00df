/*
 * Checks an executable record from its blank state through storing, comparing, XML export and
 * reload, and finally the reading of name and version from application bundles on disk. The record
 * cases use Attrib to plant values without any check of the disk, and SetPath where the check
 * itself matters. A log capture runs beside the folder for the whole life of a fixture, so many
 * tests compare exact log lines and clear the capture between steps. The bundle cases build small
 * bundles in a temporary folder and pass them through one helper that returns name and version as
 * a pair.
 */
#include "framework/XmlDocument.h"
#include "InstallationsTestSupport.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/tasks/VizuExecutable.h"

#include <gtest/gtest.h>

namespace {

using insttest::Entries;
using insttest::PlistForm;
using Level = VizuModule_Log::e_Level;

// The order matters: AllAttributes returns values in this order, and the exported XML lists the
// attributes the same way after the id. Tests that expect five empty strings count these keys, so
// a new key means changing those fives too.
const QStringList kKeys{QStringLiteral("name"), QStringLiteral("version"), QStringLiteral("versiongroup"),
                        QStringLiteral("path"), QStringLiteral("path_args")};

// Takes the group before the version, while kKeys has the version first. The path stays empty, so
// a test that needs one sets it afterwards.
VizuExecutablePtr Record(const QString& name, const QString& group, const QString& version)
{
    return VizuExecutable::New(name, group, version);
}

// Reads through Attrib instead of the named getters, so two records can be compared as plain
// lists, value by value at the same index.
QStringList AllAttributes(VizuExecutable& record)
{
    QStringList values;
    for (const QString& key : kKeys)
        values << record.Attrib(key).ToText();
    return values;
}

// GoogleTest builds a new fixture for each test, so the folder and the captured log don't carry
// over from one test to the next.
class ExecutableTest : public ::testing::Test
{
protected:
    QString folder = qmtest::MakeTempFolder(QStringLiteral("exec"));
    VizuModule_Log::TestCapture log;
};

// ---- Attributes, path and printing -------------------------------------------

TEST_F(ExecutableTest, EmptyRecordReadsEmptyEverywhere)
{
    const auto record = VizuExecutable::New();
    // A null QString equals an empty one in Qt, so this accepts either form for an unset
    // attribute.
    EXPECT_EQ(AllAttributes(*record), QStringList(5, QString()));
    EXPECT_TRUE(record->GetID().IsNil());
    EXPECT_FALSE(record->IsValid());
    EXPECT_TRUE(record->IsEmptyPath());
    EXPECT_EQ(record->ToString(), QString());
    EXPECT_EQ(record->GetFullPath(), QString());
    // Reading a blank record has to stay silent. IsValid is false here without a message, unlike
    // after Destructor, where it logs an error.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ExecutableTest, UnknownAttributeIsRefusedWithWarning)
{
    const auto record = VizuExecutable::New();
    // With two arguments Attrib writes, with one it reads. The warning is compared before the read
    // below, so only the write is held to exactly one warning.
    record->Attrib(QStringLiteral("comment"), QStringLiteral("text"));
    EXPECT_EQ(
        log.Messages(Level::Warning),
        QStringList{QStringLiteral("VizuExecutable.Attrib : Unknown VizuExecutable attribute: comment")});
    EXPECT_EQ(record->Attrib(QStringLiteral("comment")).ToText(), QString());
}

TEST_F(ExecutableTest, SetPathStoresEvenWhenRefused)
{
    const auto record = VizuExecutable::New();
    // An empty path is refused, and the summary from SetPath is the single error expected for it.
    EXPECT_FALSE(record->SetPath(QString(), QString()));
    EXPECT_EQ(log.Messages(Level::Error),
              QStringList{QStringLiteral("VizuExecutable.SetPath : Couldn't set path for executable.")});
    EXPECT_EQ(record->GetPath(), QString());

    log.Clear();
    const QString missing = folder + QStringLiteral("/Missing.app");
    // A false result reports that the path isn't valid, not that it was dropped: path and
    // arguments are both held afterwards. Callers can't take a refusal to mean that the record is
    // unchanged.
    EXPECT_FALSE(record->SetPath(missing, QStringLiteral("-x")));
    EXPECT_EQ(record->GetPath(), missing);
    EXPECT_EQ(record->GetPathArgs(), QStringLiteral("-x"));
    const QStringList lines = log.Messages();
    // The reason from IsValidPath comes first and the summary from SetPath last, so at least two
    // lines are needed. The assert also keeps front() and back() from running on an empty list.
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("VizuExecutable.IsValidPath : ")));
    EXPECT_EQ(lines.back(), QStringLiteral("VizuExecutable.SetPath : Couldn't set path for executable."));

    log.Clear();
    EXPECT_TRUE(record->SetPath(folder, QString()));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ExecutableTest, FullPathJoinsNonEmptyParts)
{
    // A space joins path and arguments only when both are present. Arguments alone give "-x"
    // without a leading space.
    const struct
    {
        QString path, args, full;
    } cases[] = {
        {QStringLiteral("/Applications/Editor.app"), QString(), QStringLiteral("/Applications/Editor.app")},
        {QString(), QStringLiteral("-x"), QStringLiteral("-x")},
        {QStringLiteral("/Applications/Editor.app"), QStringLiteral("-x"),
         QStringLiteral("/Applications/Editor.app -x")},
    };
    for (const auto& c : cases) {
        const auto record = VizuExecutable::New();
        // Attrib stores the text without asking whether the path exists, which lets the table use
        // paths that need not be on the disk.
        record->Attrib(QStringLiteral("path"), c.path);
        record->Attrib(QStringLiteral("path_args"), c.args);
        EXPECT_EQ(record->GetFullPath(), c.full) << c.path.toStdString() << " | " << c.args.toStdString();
    }
}

TEST_F(ExecutableTest, ToStringLeavesOutMissingParts)
{
    // The printed order is name, group, version. An empty group takes its separator with it, so
    // "Editor" and "2.1.0" are one space apart.
    EXPECT_EQ(Record(QStringLiteral("Editor"), QStringLiteral("G2"), QStringLiteral("2.1.0"))->ToString(),
              QStringLiteral("Editor G2 2.1.0"));
    EXPECT_EQ(Record(QStringLiteral("Editor"), QString(), QStringLiteral("2.1.0"))->ToString(),
              QStringLiteral("Editor 2.1.0"));
    // An empty name keeps the space before the version, so the result is " 1.0.0" with a leading
    // blank. Code that compares printed forms depends on this exact text.
    EXPECT_EQ(Record(QString(), QString(), QStringLiteral("1.0.0"))->ToString(), QStringLiteral(" 1.0.0"));
}

TEST_F(ExecutableTest, CopyTakesAttributesButNotTheID)
{
    const auto original = Record(QStringLiteral("Editor"), QStringLiteral("G2"), QStringLiteral("2.1.0"));
    // Filling the path and arguments as well gives all five attributes a value, so a field left
    // out of the copy would show in the comparison.
    original->SetPath(folder, QStringLiteral("-x"));
    original->SetID(4);
    const auto copy = VizuExecutable::New(original);
    EXPECT_EQ(AllAttributes(*copy), AllAttributes(*original));
    EXPECT_TRUE(copy->GetID().IsNil());
    // A null source has to give a blank record and not fail.
    EXPECT_EQ(AllAttributes(*VizuExecutable::New(VizuExecutablePtr())), QStringList(5, QString()));
}

TEST_F(ExecutableTest, DestructorDropsTheAttributes)
{
    const auto record = Record(QStringLiteral("Editor"), QString(), QString());
    // This is an ordinary method, not the C++ destructor. The shared pointer still owns a live
    // object afterwards, so later calls on it must cope with the missing attributes.
    record->Destructor();
    EXPECT_FALSE(record->IsValid());
    EXPECT_EQ(log.Messages(Level::Error),
              QStringList{QStringLiteral("VizuExecutable.IsValid : Attributes Dictionary Is nil.")});
    EXPECT_EQ(record->GetName(), QString());
    // A repeated call must do no harm; the test passes if it simply returns.
    record->Destructor();
}

// ---- Equality ------------------------------------------------------------------

TEST_F(ExecutableTest, EqualityByPathOrByNameGroupAndVersion)
{
    // Sets the path through Attrib, because these paths don't exist and SetPath would refuse them
    // with log output.
    const auto make = [](const QString& name, const QString& group, const QString& version,
                         const QString& path) {
        auto record = Record(name, group, version);
        record->Attrib(QStringLiteral("path"), path);
        return record;
    };
    // Two records are equal when their paths match without regard to case, or when name, group and
    // version all match without regard to case. The first row differs in name and version and is
    // equal by path alone; the second differs in path and is equal by values alone. G1 against G2
    // is enough to make the last row unequal.
    const struct
    {
        const char* what;
        VizuExecutablePtr a, b;
        bool equal;
    } cases[] = {
        {"same path in other case, other names",
         make(QStringLiteral("A"), QString(), QStringLiteral("1.0.0"), QStringLiteral("/Applications/A.app")),
         make(QStringLiteral("B"), QString(), QStringLiteral("2.0.0"), QStringLiteral("/APPLICATIONS/a.app")),
         true},
        {"other paths, same values in other case",
         make(QStringLiteral("Editor"), QStringLiteral("G2"), QStringLiteral("2.1.0"),
              QStringLiteral("/a/E.app")),
         make(QStringLiteral("EDITOR"), QStringLiteral("g2"), QStringLiteral("2.1.0"),
              QStringLiteral("/b/E.app")),
         true},
        {"no paths, same values",
         make(QStringLiteral("Editor"), QString(), QStringLiteral("2.1.0"), QString()),
         make(QStringLiteral("editor"), QString(), QStringLiteral("2.1.0"), QString()), true},
        {"other paths, other versions",
         make(QStringLiteral("Editor"), QString(), QStringLiteral("2.1.0"), QStringLiteral("/a/E.app")),
         make(QStringLiteral("Editor"), QString(), QStringLiteral("2.2.0"), QStringLiteral("/b/E.app")),
         false},
        {"one path empty, other groups",
         make(QStringLiteral("Editor"), QStringLiteral("G1"), QStringLiteral("2.1.0"), QString()),
         make(QStringLiteral("Editor"), QStringLiteral("G2"), QStringLiteral("2.1.0"),
              QStringLiteral("/b/E.app")),
         false},
    };
    for (const auto& c : cases) {
        // Both directions are asked, since equality has to give the same answer whichever record
        // is on the left.
        EXPECT_EQ(c.a->Equals(c.b), c.equal) << c.what;
        EXPECT_EQ(c.b->Equals(c.a), c.equal) << c.what;
    }
}

// Claims to equal everything. A false result in the next test therefore has to come from the
// record's own check of the other object's type, not from asking that object.
class NotARecord : public virtual VizuEqualsObj
{
public:
    bool Equals(const std::shared_ptr<VizuEqualsObj>&) override { return true; }
};

TEST_F(ExecutableTest, NeverEqualToNilOrOtherObjects)
{
    const auto record = VizuExecutable::New();
    EXPECT_FALSE(record->Equals(nullptr));
    EXPECT_FALSE(record->Equals(std::make_shared<NotARecord>()));
}

// ---- XML -----------------------------------------------------------------------

TEST_F(ExecutableTest, ElementWritesIDFirstAndEveryAttribute)
{
    const auto record = Record(QStringLiteral("Editor"), QString(), QStringLiteral("2.1.0"));
    record->SetID(3);
    const XmlDocumentPtr doc = XmlDocument::Create();
    VizuXMLExportOptions options(QStringLiteral("  "));
    // The element belongs to the document but has no parent yet. The caller decides where to
    // attach it, as the round trip below does with AppendChild.
    const XmlNode element = record->GetXMLObject(*doc, options);
    ASSERT_TRUE(element);
    EXPECT_FALSE(element.Parent());
    // Compares the whole text, which fixes the attribute order with the id in front. Empty values
    // are written as empty attributes and not left out.
    EXPECT_EQ(element.ToString(), QStringLiteral("<Executable id=\"3\" name=\"Editor\" version=\"2.1.0\" "
                                                 "versiongroup=\"\" path=\"\" path_args=\"\" />"));
}

TEST_F(ExecutableTest, ElementRoundTripKeepsValuesAndID)
{
    // The values hold angle brackets, both kinds of quotes, an ampersand and a non-ASCII letter,
    // so a slip in escaping or encoding would change them.
    const auto record =
        Record(QStringLiteral("Ed<it>or \"&\" \u00e9"), QStringLiteral("G2"), QStringLiteral("2.1.0"));
    record->Attrib(QStringLiteral("path"), QStringLiteral("/Apps/Ed & it.app"));
    record->Attrib(QStringLiteral("path_args"), QStringLiteral("-x 'y'"));
    record->SetID(12);
    const XmlDocumentPtr doc = XmlDocument::Create();
    VizuXMLExportOptions options(QStringLiteral("  "));
    doc->AppendChild(record->GetXMLObject(*doc, options));
    // Parsing the written text again sends the values through escaping and back, which reading the
    // first document's nodes would not do.
    const XmlDocumentPtr reread = XmlDocument::Create(doc->ToString());

    const auto loaded = VizuExecutable::New(reread->DocumentElement());
    EXPECT_EQ(AllAttributes(*loaded), AllAttributes(*record));
    // The file holds the id as text, and loading has to turn "12" back into an Int32 variant.
    EXPECT_EQ(loaded->GetID().GetType(), Variant::Type::Int32);
    EXPECT_EQ(loaded->GetID().ToInt32(), 12);
    EXPECT_TRUE(log.Lines().empty()) << log.Messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ExecutableTest, LoadOfUnusualNodes)
{
    // The root has four children in this order: an Executable without id, a foreign element, a
    // text node and a comment. The indexes 0 to 3 below rely on that order.
    const XmlDocumentPtr doc = XmlDocument::Create(QStringLiteral(
        "<root><Executable name=\"NoID\"/><Program id=\"5\" name=\"Foreign\"/>text<!--note--></root>"));
    const QList<XmlNode> children = doc->DocumentElement().Children();

    const auto noID = VizuExecutable::New(children.at(0));
    // A missing id reads as 0 and logs nothing, so 0 in a loaded record doesn't prove that an id
    // was stored.
    EXPECT_EQ(noID->GetID().ToInt32(), 0);
    EXPECT_EQ(noID->GetName(), QStringLiteral("NoID"));
    EXPECT_TRUE(log.Lines().empty());

    const auto foreign = VizuExecutable::New(children.at(1));
    // A foreign tag costs one warning, but its name and id are still taken over.
    EXPECT_EQ(foreign->GetName(), QStringLiteral("Foreign"));
    EXPECT_EQ(foreign->GetID().ToInt32(), 5);
    EXPECT_EQ(log.Messages(Level::Warning).size(), 1);

    log.Clear();
    // Nodes that aren't elements leave the record blank and the log silent. The nil node further
    // down differs: it is reported as an error.
    for (int i : {2, 3}) {
        const auto record = VizuExecutable::New(children.at(i));
        EXPECT_TRUE(record->GetID().IsNil());
        EXPECT_EQ(record->GetName(), QString());
    }
    EXPECT_TRUE(log.Lines().empty());

    const auto nil = VizuExecutable::New(XmlNode());
    EXPECT_TRUE(nil->GetID().IsNil());
    EXPECT_EQ(log.Messages(Level::Error),
              QStringList{QStringLiteral("VizuExecutable.Load : XML Object Is nil.")});
}

// ---- Bundle information -------------------------------------------------------

class ExecInfoTest : public ExecutableTest
{
protected:
    // Members are built before a constructor body runs, so this drops whatever setting up the
    // folders may have logged. Tests that expect an exact log can then start from nothing.
    ExecInfoTest() { log.Clear(); }

    insttest::LibraryFolders folders;

    // Returns the name (key 0) and the version (key 1). The record is filled through Attrib so
    // that SetPath adds no messages of its own, and the check on GetPath proves that the lookup
    // leaves the path unchanged.
    QStringList Info(const QString& path, const QString& pathArgs = QString())
    {
        const auto record = VizuExecutable::New();
        record->Attrib(QStringLiteral("path"), path);
        record->Attrib(QStringLiteral("path_args"), pathArgs);
        const DictionaryPtr info = VizuExecutable::GetExecInfo(record);
        EXPECT_EQ(record->GetPath(), path);
        return {info->Value(0).ToText(), info->Value(1).ToText()};
    }
};

TEST_F(ExecInfoTest, NameAndVersionFromXmlAndBinaryLists)
{
    const Entries entries{{QStringLiteral("CFBundleDisplayName"), QStringLiteral("Editor Display")},
                          {QStringLiteral("CFBundleName"), QStringLiteral("Editor")},
                          {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("5.0")},
                          {QStringLiteral("CFBundleVersion"), QStringLiteral("5.0.3.11")}};
    for (const PlistForm form : {PlistForm::Xml, PlistForm::Binary}) {
        // The form's number goes into the bundle name, so the two passes don't write into the same
        // bundle.
        const QString bundle = insttest::MakeBundle(
            folder, QStringLiteral("Editor%1").arg(static_cast<int>(form)), entries, form);
        EXPECT_EQ(Info(bundle), (QStringList{QStringLiteral("Editor Display"), QStringLiteral("5.0.3")}));
    }
    EXPECT_TRUE(log.Messages(Level::Warning).isEmpty())
        << log.Messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ExecInfoTest, NameCandidatesInOrder)
{
    const QString version = QStringLiteral("1.2.3");
    // Each row leaves one source for the name: first CFBundleName, then the info string taken
    // whole, and finally the bundle's own file name with its extension.
    const struct
    {
        Entries entries;
        QString name;
    } cases[] = {
        {{{QStringLiteral("CFBundleName"), QStringLiteral("Editor")}}, QStringLiteral("Editor")},
        {{{QStringLiteral("CFBundleGetInfoString"), QStringLiteral("Editor 1.2.3, made here")}},
         QStringLiteral("Editor 1.2.3, made here")},
        {{}, QStringLiteral("Named.app")},
    };
    int n = 0;
    for (const auto& c : cases) {
        Entries entries = c.entries;
        entries << qMakePair(QStringLiteral("CFBundleVersion"), version);
        // All bundles here are called "Named", so each case gets a numbered parent folder of its
        // own.
        const QString parent = folder + QLatin1Char('/') + QString::number(n++);
        const QString bundle = insttest::MakeBundle(parent, QStringLiteral("Named"), entries);
        EXPECT_EQ(Info(bundle), (QStringList{c.name, version}));
    }
}

TEST_F(ExecInfoTest, VersionStages)
{
    // The count of warnings shows how far the search had to go. "5.5 and 7.0.4" skips the two-part
    // number and gives "7.0.4" at once. "1.2.x" already passes as "1.2.", since two dots are
    // enough. "7.0" costs two warnings, and a lone "7" costs four, the same as finding nothing.
    const struct
    {
        QString candidate;
        QString version;
        int stageWarnings;
    } cases[] = {
        {QStringLiteral("7.0.4"), QStringLiteral("7.0.4"), 0},
        {QStringLiteral("Version 7.0.4.553 (build)"), QStringLiteral("7.0.4"), 0},
        {QStringLiteral("5.5 and 7.0.4"), QStringLiteral("7.0.4"), 0},
        {QStringLiteral("1.2.x"), QStringLiteral("1.2."), 0},
        {QStringLiteral("7..0.4"), QStringLiteral("7..0.4"), 2},
        {QStringLiteral("7.0"), QStringLiteral("7.0"), 2},
        {QStringLiteral("Version 7"), QStringLiteral("7"), 4},
        {QStringLiteral("none at all"), QString(), 4},
    };
    int n = 0;
    for (const auto& c : cases) {
        log.Clear();
        const QString bundle =
            insttest::MakeBundle(folder + QLatin1Char('/') + QString::number(n++), QStringLiteral("Editor"),
                                 {{QStringLiteral("CFBundleName"), QStringLiteral("Editor")},
                                  {QStringLiteral("CFBundleShortVersionString"), c.candidate}});
        EXPECT_EQ(Info(bundle).at(1), c.version) << c.candidate.toStdString();
        EXPECT_EQ(log.Messages(Level::Warning).size(), c.stageWarnings) << c.candidate.toStdString();
    }
    // The log is cleared at the start of each pass, so this line can only come from the last case,
    // "none at all".
    EXPECT_TRUE(log.Contains(Level::Warning,
                             QStringLiteral("VizuExecutable.GetExecInfo : Looking for a plain version number "
                                            "somewhere in any string for: Editor")));
}

TEST_F(ExecInfoTest, VersionPlistStandsInForMissingInfoPlist)
{
    const QString bundle =
        insttest::MakeBundle(folder, QStringLiteral("Editor"),
                             {{QStringLiteral("CFBundleName"), QStringLiteral("Editor")},
                              {QStringLiteral("CFBundleVersion"), QStringLiteral("3.1.4")}},
                             PlistForm::VersionPlistOnly);
    // Name and version both come from version.plist here, so the substitute file serves for the
    // name as well as the version.
    EXPECT_EQ(Info(bundle), (QStringList{QStringLiteral("Editor"), QStringLiteral("3.1.4")}));
    const QStringList warnings = log.Messages(Level::Warning);
    EXPECT_TRUE(warnings.contains(QStringLiteral(
        "VizuExecutable.GetExecInfo : Info.plist file is invalid, looking for alternatives.")));
    EXPECT_TRUE(
        warnings.contains(QStringLiteral("VizuExecutable.GetExecInfo : Using \"version.plist\" instead.")));
}

TEST_F(ExecInfoTest, WithoutPropertyListTheFileNameIsUsed)
{
    const QString plain = folder + QStringLiteral("/Tool.bin");
    insttest::WriteBytes(plain, "binary");
    // The file name is kept with its extension, and the version stays empty because there is no
    // list to read it from.
    EXPECT_EQ(Info(plain), (QStringList{QStringLiteral("Tool.bin"), QString()}));
    EXPECT_EQ(log.Messages().first(),
              QStringLiteral("VizuExecutable.GetExecInfo : \"Exec File\" folder is not a folder."));
    EXPECT_EQ(
        log.Messages(Level::Warning).last(),
        QStringLiteral("VizuExecutable.GetExecInfo : Could not get plist information. Using file name."));

    // A real bundle folder without any property list ends at the same fallback as a plain file.
    const QString empty = insttest::MakeBundle(folder, QStringLiteral("Empty"), {}, PlistForm::None);
    EXPECT_EQ(Info(empty), (QStringList{QStringLiteral("Empty.app"), QString()}));
    EXPECT_TRUE(
        log.Contains(Level::Warning, QStringLiteral("VizuExecutable.GetExecInfo : Found no alternatives.")));

    // Falling back to the file name needs something that exists: a missing "Missing.app" gives an
    // empty name, not "Missing.app".
    EXPECT_EQ(Info(QString()), (QStringList{QString(), QString()}));
    EXPECT_EQ(Info(folder + QStringLiteral("/Missing.app")), (QStringList{QString(), QString()}));
}

TEST_F(ExecInfoTest, MissingProgramFilesArgumentKeepsThePath)
{
    const QString bundle =
        insttest::MakeBundle(folder, QStringLiteral("Editor"),
                             {{QStringLiteral("CFBundleName"), QStringLiteral("Editor")},
                              {QStringLiteral("CFBundleVersion"), QStringLiteral("2.0.1")}});
    // The arguments point below a program folder that doesn't exist here. That costs one message,
    // and the information still comes from the record's own path.
    EXPECT_EQ(Info(bundle, QStringLiteral("\"%PROGRAMFILES%/Other/Tool.exe\" -open")),
              (QStringList{QStringLiteral("Editor"), QStringLiteral("2.0.1")}));
    ASSERT_FALSE(log.Messages().isEmpty());
    EXPECT_EQ(log.Messages(),
              QStringList{QStringLiteral("VizuExecutable.GetExecInfo : \"Root\" folder does not exist.")});
}

TEST_F(ExecInfoTest, NilRecordGivesEmptyInformation)
{
    // The result is an empty dictionary and not a null pointer, so callers can ask it for values
    // without a check first.
    const DictionaryPtr info = VizuExecutable::GetExecInfo(nullptr);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Count(), 0);
}

TEST(ExecutableVersionNumber, ReadsTheLeadingDecimalNumber)
{
    // Leading blanks are skipped and reading stops at the first character that can't continue a
    // plain decimal: "7.5.3" gives 7.5 at the second dot, and "7e2" gives 7, not 700. Text that
    // starts with a letter gives 0.
    const struct
    {
        QString text;
        double number;
    } cases[] = {
        {QStringLiteral("7.0.4.553"), 7.0}, {QStringLiteral("7.5.3"), 7.5},   {QStringLiteral("8"), 8},
        {QStringLiteral(" 6.5 beta"), 6.5}, {QStringLiteral("Version 7"), 0}, {QString(), 0},
        {QStringLiteral("7e2"), 7},         {QStringLiteral(".5"), 0.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(VizuExecutable::ReadVersionNumber(c.text), c.number) << c.text.toStdString();
}

} // namespace
