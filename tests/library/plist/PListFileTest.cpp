/*
 * Checks how a property list file becomes a tree of nodes through VizuPList::Create, and what is
 * logged on the way. Most tests write bytes to a file, load it, then look at the root from
 * GetDictionary and at the log lines caught by m_log. A binary list takes a longer path: it is
 * copied below the global g_TempFolder, turned into XML there and read from that copy, so the
 * folder must be set before the load. For the bad inputs tried here the load returns an empty or
 * partly filled root instead of throwing.
 */
#include "common/HandWrittenPlist.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/plist/VizuPList.h"
#include "PListTestSupport.h"
#include "tests/common/FileContents.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <plist/plist.h>
#include <QDateTime>
#include <QFile>

namespace {

using plisttest::Flat;
using plisttest::WriteFile;
using Level = VizuModule_Log::e_Level;

QByteArray Fixture()
{
    return qmtest::ReadBytes(qmtest::paths::TestData(u"/plist/Info.plist"));
}

// The same list in binary form, made by libplist from the XML text.
QByteArray ToBinary(const QByteArray& xml)
{
    // Stays null when libplist cannot parse the text. The empty array returned then fails the
    // signature check or the size check in the tests that make one.
    plist_t root = nullptr;
    plist_from_xml(xml.constData(), static_cast<uint32_t>(xml.size()), &root);
    if (!root) return {};
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    // The constructor copies length bytes, so the result stays valid after libplist's buffer is
    // freed below. The length is passed because binary data may hold zero bytes.
    const QByteArray bytes(bin, static_cast<qsizetype>(length));
    plist_to_bin_free(bin);
    plist_free(root);
    return bytes;
}

// Gives the place where the load leaves the XML made from a binary list: under the source file's
// own name, below the temp folder. Call it only while g_TempFolder is set.
FolderItemPtr ConvertedCopy(const QString& name)
{
    return VizuModule_FolderItem::g_TempFolder->Child(QStringLiteral("VizuPlist"))->Child(name);
}

// The library's temp folder, as the set-up makes it.
class TempFolderScope
{
public:
    // Sets a global, so two scopes alive at once would share one folder, and the first to end
    // would clear it for both.
    TempFolderScope()
    {
        VizuModule_FolderItem::g_TempFolder =
            FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("temp")));
    }
    ~TempFolderScope() { VizuModule_FolderItem::g_TempFolder.reset(); }
};

// GoogleTest builds a new object for each test. Members are built in the order written and
// destroyed in reverse, so the log capture starts after the folder is set and ends before it is
// cleared.
class PListFileTest : public ::testing::Test
{
protected:
    TempFolderScope m_temp;
    VizuModule_Log::TestCapture m_log;
};

TEST_F(PListFileTest, XmlAndBinaryInfoListsReadToTheSameValues)
{
    const QByteArray xml = Fixture();
    ASSERT_FALSE(xml.isEmpty());
    const QByteArray binary = ToBinary(xml);
    // Makes sure the second input really takes the binary path; without that the comparison below
    // would prove nothing about it.
    ASSERT_TRUE(binary.startsWith("bplist00"));
    const auto xmlFile = WriteFile(QStringLiteral("Info.plist"), xml);
    // A blank in the name, as in the application folders being read.
    const auto binaryFile = WriteFile(QStringLiteral("Info Binary.plist"), binary);

    const auto xmlList = VizuPList::Create(xmlFile);
    const auto binaryList = VizuPList::Create(binaryFile);
    const auto x = xmlList->GetDictionary();
    const auto b = binaryList->GetDictionary();

    for (const auto& root : {x, b}) {
        EXPECT_EQ(root->GetString(QStringLiteral("CFBundleDisplayName")), QStringLiteral("Layout Host"));
        EXPECT_EQ(root->GetString(QStringLiteral("CFBundleName")), QStringLiteral("Layout Host 7"));
        EXPECT_EQ(root->GetString(QStringLiteral("CFBundleVersion")), QStringLiteral("7.0.4.553"));
        EXPECT_EQ(root->GetString(QStringLiteral("CFBundleShortVersionString")), QStringLiteral("7.0.4"));
        EXPECT_EQ(root->GetString(QStringLiteral("CFBundleGetInfoString")),
                  QStringLiteral("Layout Host 7.0.4, © 2010 Example Works"));
        EXPECT_TRUE(root->GetBoolean(QStringLiteral("LSRequiresCarbon")));
        EXPECT_FALSE(root->GetBoolean(QStringLiteral("NSAppleScriptEnabled")));
        EXPECT_EQ(root->GetInteger(QStringLiteral("LHBuildNumber")), 553);
        EXPECT_DOUBLE_EQ(root->GetDouble(QStringLiteral("LHScale")), 1.5);
        EXPECT_EQ(root->GetData(QStringLiteral("LHSeed")), QStringLiteral("AAECAwQFBgcICQ=="));
        // Line breaks inside a value come out as carriage returns, and the last line gets one too.
        EXPECT_EQ(root->GetString(QStringLiteral("LHNote")), QStringLiteral("First line\rSecond line\r"));
        const QDateTime built = root->GetDate(QStringLiteral("LHBuildDate"));
        EXPECT_EQ(built.date(), QDate(2010, 4, 30));
        EXPECT_EQ(built.time(), QTime(12, 34, 56));
        const auto types = root->child(QStringLiteral("CFBundleDocumentTypes"));
        // A missing key would not give null here, because child adds an empty dictionary for it;
        // isArray tells the two apart before index is used.
        ASSERT_TRUE(types && types->isArray);
        EXPECT_EQ(types->index(0)->GetString(QStringLiteral("CFBundleTypeName")),
                  QStringLiteral("Layout & Type Document"));
        EXPECT_EQ(types->index(1)->GetString(QStringLiteral("CFBundleTypeName")),
                  QStringLiteral("Interchange <XML>"));
        QStringList extensions;
        types->index(0)->GetList(QStringLiteral("CFBundleTypeExtensions"), extensions, 0);
        EXPECT_EQ(extensions, QStringList({QStringLiteral("lhd"), QStringLiteral("lht")}));
    }
    // Every entry, with its type and text, in the same order.
    EXPECT_EQ(Flat(*x).toStdString(), Flat(*b).toStdString());
    EXPECT_FALSE(xmlList->error);
    EXPECT_FALSE(binaryList->error);

    // The caller's file is left alone; the converted copy lies in the temp folder.
    EXPECT_EQ(qmtest::ReadBytes(binaryFile->NativePath()), binary);
    const QByteArray copy =
        qmtest::ReadBytes(ConvertedCopy(QStringLiteral("Info Binary.plist"))->NativePath());
    EXPECT_TRUE(copy.startsWith("<?xml")) << copy.left(40).toStdString();
    // The top dictionary is found by a line that holds just its opening tag, so the converted text
    // must have such a line.
    EXPECT_TRUE(copy.contains("\n<dict>\n"));
    EXPECT_TRUE(m_log.Messages(Level::Error).isEmpty()) << m_log.Messages().join('\n').toStdString();
}

struct EmptyCase
{
    const char* name;
    QByteArray bytes;
};

void PrintTo(const EmptyCase& c, std::ostream* os)
{
    *os << c.name;
}

class PListEmptyRoot : public ::testing::TestWithParam<EmptyCase>
{
protected:
    TempFolderScope m_temp;
    VizuModule_Log::TestCapture m_log;
};

// Expects no message at any level: a list without a usable top dictionary counts as empty, while a
// missing file or one that ends too early is logged as an error.
TEST_P(PListEmptyRoot, GivesAnEmptyRootAndNoLogLine)
{
    const auto list = VizuPList::Create(WriteFile(QStringLiteral("List.plist"), GetParam().bytes));
    ASSERT_TRUE(list->GetDictionary());
    EXPECT_EQ(list->GetDictionary()->count(), 0);
    EXPECT_TRUE(m_log.Messages().isEmpty()) << m_log.Messages().join('\n').toStdString();
}

// IndentedDict has a tab before the opening tag and DictWithKeyOnItsLine has a key after it, so
// neither line opens the top dictionary and the entry a stays unread. The last argument makes the
// test names from the case names, so these must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    PListFile, PListEmptyRoot,
    ::testing::Values(
        EmptyCase{"EmptyFile", QByteArray()},
        EmptyCase{"TopArray", "<plist>\n<array>\n\t<string>a</string>\n</array>\n</plist>\n"},
        EmptyCase{"IndentedDict", "<plist>\n\t<dict>\n\t<key>a</key>\n\t<string>b</string>\n\t</dict>\n"},
        EmptyCase{"DictWithKeyOnItsLine", "<plist>\n<dict><key>a</key>\n<string>b</string>\n</dict>\n"},
        EmptyCase{"SelfClosingTopDict", "<plist>\n<dict/>\n</plist>\n"},
        EmptyCase{"NoNewlineAtAll", "<plist version=\"1.0\"><dict><key>a</key></dict></plist>"}),
    [](const ::testing::TestParamInfo<EmptyCase>& info) { return info.param.name; });

TEST_F(PListFileTest, UpperCaseSignatureIsTakenForBinaryAndFailsToConvert)
{
    // The signature is compared without regard to case, so this text is copied to the temp folder
    // like a binary list, and the conversion then fails.
    const auto file = WriteFile(QStringLiteral("Upper.plist"),
                                "BPLIST00\n<dict>\n<key>a</key>\n<string>b</string>\n</dict>\n");
    const auto list = VizuPList::Create(file);
    EXPECT_TRUE(ConvertedCopy(QStringLiteral("Upper.plist"))->Exists());
    // The copy could not be converted, but its text still has a "<dict>" line.
    EXPECT_EQ(list->GetDictionary()->GetString(QStringLiteral("a")), QStringLiteral("b"));
    ASSERT_EQ(m_log.Messages(Level::Error).size(), 1);
    EXPECT_TRUE(m_log.Messages(Level::Error)[0].startsWith(
        QStringLiteral("VizuPList.Load : Could not convert the binary property list ")));
}

TEST_F(PListFileTest, TruncatedOrDamagedBinaryListsLogAndGiveAnEmptyRoot)
{
    const QByteArray binary = ToBinary(Fixture());
    ASSERT_GT(binary.size(), 100);
    QByteArray damaged = binary;
    // Starts at 8 to leave the signature whole, then changes bytes 8, 15, 22 and so on. XOR with
    // 0x5A flips four bits, so no byte touched keeps its value.
    for (qsizetype i = 8; i < damaged.size(); i += 7)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    // The first cut leaves just bplist, without the digits. It must still give one error, where
    // other text without a top dictionary logs nothing, so the short form already counts as
    // binary.
    const QList<QByteArray> inputs{binary.left(6),
                                   binary.left(8),
                                   binary.left(binary.size() / 2),
                                   binary.left(binary.size() - 32),
                                   binary.left(binary.size() - 1),
                                   damaged,
                                   QByteArray("bplist00") + QByteArray(64, '\xFF')};
    for (const QByteArray& bytes : inputs) {
        // Each round expects exactly one error, so those of the round before must go. The file
        // name is reused, so a copy from an earlier round must not be read either.
        m_log.Clear();
        const auto file = WriteFile(QStringLiteral("Broken.plist"), bytes);
        const auto list = VizuPList::Create(file);
        ASSERT_TRUE(list->GetDictionary());
        EXPECT_EQ(list->GetDictionary()->count(), 0) << bytes.size();
        EXPECT_EQ(qmtest::ReadBytes(file->NativePath()), bytes);
        EXPECT_EQ(m_log.Messages(Level::Error).size(), 1) << m_log.Messages().join('\n').toStdString();
    }
}

TEST_F(PListFileTest, HostileBinaryListsAreRefusedWithTheUsualError)
{
    // Each of these once ended the process inside libplist.
    for (const QByteArray& bytes : {qmtest::plist::NulInKey(), qmtest::plist::Nested(100000, true)}) {
        m_log.Clear();
        const auto file = WriteFile(QStringLiteral("Hostile.plist"), bytes);
        const auto list = VizuPList::Create(file);
        EXPECT_EQ(list->GetDictionary()->count(), 0);
        EXPECT_EQ(qmtest::ReadBytes(file->NativePath()), bytes);
        const QStringList errors = m_log.Messages(Level::Error);
        ASSERT_EQ(errors.size(), 1) << m_log.Messages().join('\n').toStdString();
        EXPECT_TRUE(errors[0].startsWith(
            QStringLiteral("VizuPList.Load : Could not convert the binary property list ")));
        // Checks the reason too, so a conversion that failed for another cause would not pass.
        EXPECT_TRUE(errors[0].contains(QStringLiteral(": Malformed binary property list")));
    }
}

TEST_F(PListFileTest, BinaryListWithoutTempFolderIsLoggedAndLeftUnread)
{
    // Undoes what m_temp set up, before the load looks for the folder.
    VizuModule_FolderItem::g_TempFolder.reset();
    const QByteArray binary = ToBinary(Fixture());
    const auto file = WriteFile(QStringLiteral("Info.plist"), binary);
    const auto list = VizuPList::Create(file);
    // With nowhere to put a copy, the load does not convert the file in place: the root stays
    // empty and the bytes stay as they were.
    EXPECT_EQ(list->GetDictionary()->count(), 0);
    EXPECT_EQ(qmtest::ReadBytes(file->NativePath()), binary);
    EXPECT_TRUE(m_log.Contains(Level::Error, QStringLiteral("VizuPList.Load : Temp File Is nil.")))
        << m_log.Messages().join('\n').toStdString();
}

TEST_F(PListFileTest, TruncatedXmlKeepsWhatWasReadAndIsLogged)
{
    const QList<QByteArray> lines = Fixture().split('\n');
    // Cut inside the nested array of document types, after the first extension.
    const int cut = static_cast<int>(lines.indexOf("\t\t\t\t<string>lhd</string>")) + 1;
    // indexOf gives -1 when the line is not found, which makes cut 0, so a changed indent or
    // extension in the fixture stops the test here.
    ASSERT_GT(cut, 0);
    const auto list = VizuPList::Create(WriteFile(QStringLiteral("Cut.plist"), lines.mid(0, cut).join('\n')));
    const auto root = list->GetDictionary();
    EXPECT_EQ(root->GetString(QStringLiteral("CFBundleDisplayName")), QStringLiteral("Layout Host"));
    const auto types = root->child(QStringLiteral("CFBundleDocumentTypes"));
    ASSERT_TRUE(types);
    QStringList extensions;
    types->index(0)->GetList(QStringLiteral("CFBundleTypeExtensions"), extensions, 0);
    EXPECT_EQ(extensions, QStringList{QStringLiteral("lhd")});
    EXPECT_FALSE(root->Exists(QStringLiteral("CFBundleName")));

    // A value cut inside its text is dropped; its type stays.
    const auto open = VizuPList::Create(
        WriteFile(QStringLiteral("Open.plist"), "<dict>\n<key>a</key>\n<string>first line\nsecond"));
    // The type is noted at the opening tag and the value only once the closing tag is found, so
    // the key has a type but no entry in values.
    EXPECT_EQ(open->GetDictionary()->GetType(QStringLiteral("a")), QStringLiteral("string"));
    EXPECT_FALSE(open->GetDictionary()->values.HasKey(QStringLiteral("a")));
    const QStringList errors = m_log.Messages(Level::Error);
    ASSERT_EQ(errors.size(), 2) << m_log.Messages().join('\n').toStdString();
    for (const QString& line : errors)
        EXPECT_TRUE(
            line.startsWith(QStringLiteral("VizuPList.Load : The list ends inside its top dictionary: ")));
    EXPECT_TRUE(errors[1].endsWith(QStringLiteral("/Open.plist")));
}

TEST_F(PListFileTest, DeepNestingIsLoggedAndLeavesThePartRead)
{
    QByteArray text = "<dict>\n<key>a</key>\n<string>b</string>\n";
    // Opens 3000 dictionaries and closes none. The parser throws when nesting goes too deep; the
    // load must turn that into a log line and keep the key a, which was read before the first
    // level.
    for (int i = 0; i < 3000; ++i)
        text += "<key>k</key>\n<dict>\n";
    const auto list = VizuPList::Create(WriteFile(QStringLiteral("Deep.plist"), text));
    EXPECT_EQ(list->GetDictionary()->GetString(QStringLiteral("a")), QStringLiteral("b"));
    ASSERT_FALSE(m_log.Messages(Level::Error).isEmpty());
    EXPECT_TRUE(m_log.Messages(Level::Error)[0].startsWith(QStringLiteral("VizuPList.Load")));
}

TEST_F(PListFileTest, MissingFileIsLoggedAndGivesAnEmptyRoot)
{
    // No file object, a path with nothing there, and a folder in place of a file all lead to the
    // same message and a usable, empty root.
    for (const FolderItemPtr& file :
         {FolderItemPtr(), FolderItem::FromPath(qmtest::MakeTempFolder() + QStringLiteral("/Missing.plist")),
          FolderItem::FromPath(qmtest::MakeTempFolder())}) {
        m_log.Clear();
        const auto list = VizuPList::Create(file);
        ASSERT_TRUE(list->GetDictionary());
        EXPECT_EQ(list->GetDictionary()->count(), 0);
        EXPECT_FALSE(list->IsValid());
        EXPECT_TRUE(m_log.Contains(Level::Error, QStringLiteral("VizuPList.Load : PList Is invalid.")))
            << m_log.Messages().join('\n').toStdString();
    }
}

TEST_F(PListFileTest, NodeRefusalsLandInTheFileObjectsErrorPair)
{
    const auto list = plisttest::LoadList({"<key>name</key>", "<string>x</string>"});
    const auto root = list->GetDictionary();
    EXPECT_FALSE(list->error);
    root->AppendString(QStringLiteral("y"));
    EXPECT_TRUE(list->error);
    EXPECT_EQ(list->errorMessage, QStringLiteral("root is not an array"));
    // A read that succeeds clears both fields, so an error has to be looked at before the next
    // call.
    EXPECT_EQ(root->GetString(QStringLiteral("name")), QStringLiteral("x"));
    EXPECT_FALSE(list->error);
    EXPECT_TRUE(list->errorMessage.isEmpty());
}

TEST_F(PListFileTest, DestructorDropsTheTreeAndMayRunTwice)
{
    const auto list =
        plisttest::LoadList({"<key>d</key>", "<dict>", "<key>a</key>", "<string>x</string>", "</dict>"});
    const auto root = list->GetDictionary();
    const auto inner = root->child(QStringLiteral("d"));
    // An ordinary method, not the C++ destructor. The test holds root and inner through shared
    // pointers, so both can still be examined after the tree is taken apart.
    list->Destructor();
    EXPECT_FALSE(list->GetDictionary());
    EXPECT_EQ(root->count(), 0);
    EXPECT_EQ(inner->count(), 0);
    // The link to the parent is weak, yet the test still holds root, so it is empty only because
    // the teardown cleared it.
    EXPECT_FALSE(inner->parent.lock());
    list->Destructor();
    EXPECT_FALSE(list->IsValid());
    // A node that outlives its file object reports nowhere and does not fail.
    inner->AppendString(QStringLiteral("z"));
}

} // namespace
