/*
 * Checks the conversion of binary property lists to XML, both in memory and on a file in place.
 * Well-formed lists are built with libplist and serialised by one helper; malformed ones are put
 * together object by object, since a library writer would not produce them. Refusal shows as an
 * empty result or false plus an error text, so most tests look at both. The file tests also
 * compare bytes before and after, because a failed conversion must leave the original as it was.
 */
#include "framework/BinaryPlist.h"

#include "common/FileContents.h"
#include "common/FileSizeLimit.h"
#include "common/HandWrittenPlist.h"
#include "common/TestHome.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <QFile>
#include <string>
#include <vector>

namespace {

using qmtest::plist::HandWritten;
using qmtest::plist::Nested;
using qmtest::plist::Ref;

// Takes over the tree: root is freed here, so a caller must not use it, or any node inside it,
// afterwards. The bytes are copied into the QByteArray before libplist's buffer is released.
QByteArray ToBinary(plist_t root)
{
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    const QByteArray bytes(bin, static_cast<qsizetype>(length));
    plist_to_bin_free(bin);
    plist_free(root);
    return bytes;
}

TEST(BinaryPlist, WritesOneElementPerTabIndentedLine)
{
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "text", plist_new_string("a&b <c>\nnext"));
    plist_dict_set_item(root, "k<&>", plist_new_bool(1));
    // The cast keeps -5 as its 64-bit two's complement pattern; the expected XML has it read back
    // as signed.
    plist_dict_set_item(root, "negative", plist_new_uint(static_cast<uint64_t>(-5)));
    plist_dict_set_item(root, "real", plist_new_real(0.5));
    // Property list dates count seconds from the start of 2001: 86400 is one day and 3661 is 1 h 1
    // min 1 s, which gives 2001-01-02T01:01:01Z.
    plist_dict_set_item(root, "date", plist_new_date(86400 + 3661, 0));
    // The length is passed because the data begins with a zero byte. The three bytes come out as
    // AAEC in Base64.
    plist_dict_set_item(root, "data", plist_new_data("\x00\x01\x02", 3));
    plist_dict_set_item(root, "uid", plist_new_uid(7));
    plist_dict_set_item(root, "emptyArray", plist_new_array());
    plist_dict_set_item(root, "emptyDict", plist_new_dict());
    plist_t list = plist_new_array();
    plist_array_append_item(list, plist_new_bool(0));
    plist_array_append_item(list, plist_new_uint(42));
    plist_dict_set_item(root, "list", list);

    QString error;
    const QByteArray xml = BinaryPlist::ToXml(ToBinary(root), &error);
    EXPECT_TRUE(error.isEmpty());
    // The whole text is compared, so the order of the keys, the indentation and the escaping in
    // both keys and values are all fixed here. The line break inside the string stays raw and its
    // second line gets no tab.
    EXPECT_EQ(xml.toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>text</key>\n\t<string>a&amp;b &lt;c&gt;\nnext</string>\n"
              "\t<key>k&lt;&amp;&gt;</key>\n\t<true/>\n"
              "\t<key>negative</key>\n\t<integer>-5</integer>\n"
              "\t<key>real</key>\n\t<real>0.5</real>\n"
              "\t<key>date</key>\n\t<date>2001-01-02T01:01:01Z</date>\n"
              "\t<key>data</key>\n\t<data>\n\tAAEC\n\t</data>\n"
              "\t<key>uid</key>\n\t<dict>\n\t\t<key>CF$UID</key>\n\t\t<integer>7</integer>\n\t</dict>\n"
              "\t<key>emptyArray</key>\n\t<array/>\n"
              "\t<key>emptyDict</key>\n\t<dict/>\n"
              "\t<key>list</key>\n\t<array>\n\t\t<false/>\n\t\t<integer>42</integer>\n\t</array>\n"
              "</dict>\n"
              "</plist>\n");
}

TEST(BinaryPlist, RefusesWhatIsNotABinaryList)
{
    QString error;
    EXPECT_TRUE(BinaryPlist::ToXml("<?xml version=\"1.0\"?>", &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the message of the first refusal cannot satisfy the check of the second.
    error.clear();
    // The signature is right this time, so the refusal has to come from the zeros after it, where
    // the trailer should be.
    EXPECT_TRUE(BinaryPlist::ToXml(QByteArray("bplist00") + QByteArray(40, '\0'), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(BinaryPlist, RefusesContainersNestedTooDeeply)
{
    plist_t root = plist_new_array();
    plist_t inner = root;
    // Makes 601 arrays with the root, well above the 513 levels that are still read. Each one
    // belongs to its parent once appended, so inner is only a borrowed pointer and freeing the
    // root frees them all.
    for (int i = 0; i < 600; ++i) {
        plist_t next = plist_new_array();
        plist_array_append_item(inner, next);
        inner = next;
    }
    QString error;
    EXPECT_TRUE(BinaryPlist::ToXml(ToBinary(root), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The bytes come from a function, so a large input is built only when its own test
// runs.
struct HostileCase
{
    const char* name;
    std::function<QByteArray()> bytes;
};

class BinaryPlistHostile : public ::testing::TestWithParam<HostileCase>
{
};

// libplist parses recursively, expands shared children once per reference
// and asserts on a key holding U+0000; each of these once crashed or hung.
TEST_P(BinaryPlistHostile, IsRefusedAsMalformed)
{
    QString error;
    EXPECT_TRUE(BinaryPlist::ToXml(GetParam().bytes(), &error).isEmpty());
    // Only the beginning is compared; the rest of the message may differ from case to case.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Malformed binary property list"))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BinaryPlistHostile,
    ::testing::Values(
        HostileCase{"DictionariesNested100000Deep", [] { return Nested(100000, true); }},
        HostileCase{"ArraysNested200000Deep", [] { return Nested(200000, false); }},
        HostileCase{"Utf16KeyHoldingNul", [] { return qmtest::plist::NulInKey(); }},
        HostileCase{
            "AsciiKeyHoldingNul",
            [] {
                // Object 0 is a dictionary whose key is object 1 and whose value is object 2. The
                // key's length of 3 is explicit because a QByteArray made from the bare literal
                // would stop at the zero byte and lose it.
                return HandWritten({"\xD1" + Ref(1) + Ref(2), QByteArray("\x52\x61\x00", 3), "\x51v"});
            }},
        HostileCase{"KeyThatIsNoText",
                    [] {
                        return HandWritten({"\xD1" + Ref(1) + Ref(2), "\x10\x01", "\x51v"});
                    }},
        HostileCase{"ArrayHoldingItself", [] { return HandWritten({"\xA1" + Ref(0)}); }},
        HostileCase{"SharedChildrenStandingForATrillionNodes",
                    [] {
                        std::vector<QByteArray> objects;
                        // Arrays 0 to 39 each name the next object twice, so the number of paths
                        // doubles at each level: 41 stored objects stand for 2^40 leaves, about
                        // 1.1 trillion.
                        for (quint64 i = 0; i < 40; ++i)
                            objects.push_back("\xA2" + Ref(i + 1) + Ref(i + 1));
                        objects.push_back("\x09");
                        return HandWritten(objects);
                    }},
        // 565 bytes: a text of 300 bytes under 18 levels of arrays that
        // share their two children, copied 262,144 times.
        HostileCase{"SharedChildrenStandingFor78MegabytesOfText",
                    [] {
                        std::vector<QByteArray> objects;
                        qmtest::plist::AppendSharingArrays(objects, 18);
                        // Expanded, this is 262,144 x 300 = 78,643,200 bytes of text in only
                        // 524,287 nodes, so the bulk lies in the text and not in the node count.
                        objects.push_back(qmtest::plist::Ascii(QByteArray(300, 'x')));
                        return HandWritten(objects);
                    }},
        HostileCase{"ReferenceOutOfRange", [] { return HandWritten({"\xA1" + Ref(7)}); }},
        HostileCase{"OffsetTableOutsideTheFile",
                    [] {
                        QByteArray bytes = HandWritten({"\x09"});
                        // The trailer ends with the offset table's position, highest byte first,
                        // so this changes its lowest byte and moves the table to 127, past the end
                        // of this short file.
                        bytes[bytes.size() - 1] = '\x7F';
                        return bytes;
                    }}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST(BinaryPlist, NestingUpToTheWritersLimitStillReads)
{
    QString error;
    const QByteArray xml = BinaryPlist::ToXml(Nested(513, false), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // The outermost array has no tab, so 512 tabs before the innermost one prove that all 513
    // levels were written. One level more is refused.
    EXPECT_TRUE(xml.contains(QByteArray(512, '\t') + "<array/>"));
    EXPECT_TRUE(BinaryPlist::ToXml(Nested(514, false), &error).isEmpty());
}

TEST(BinaryPlist, ConvertsAFileInPlaceOrLeavesItAlone)
{
    const QString dir = qmtest::MakeTempFolder(QStringLiteral("bplist"));
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "a", plist_new_string("b"));
    const QByteArray binary = ToBinary(root);
    const QString path = dir + QStringLiteral("/In Place.plist");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(binary);
    out.close();

    ASSERT_TRUE(BinaryPlist::ConvertFileToXml(path));
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_TRUE(in.readAll().contains("\n<dict>\n\t<key>a</key>\n\t<string>b</string>\n</dict>\n"));
    in.close();

    // Now XML: a second conversion fails and changes nothing.
    const QByteArray before = qmtest::ReadBytes(path);
    QString error;
    EXPECT_FALSE(BinaryPlist::ConvertFileToXml(path, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), before);
    EXPECT_FALSE(BinaryPlist::ConvertFileToXml(dir + QStringLiteral("/missing.plist")));
}

TEST(BinaryPlist, AConversionThatCannotBeWrittenGivesTheSystemsReason)
{
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "text", plist_new_string(std::string(8000, 'x').c_str()));
    const QByteArray binary = ToBinary(root);
    const QString path = qmtest::MakeTempFolder(QStringLiteral("bplist")) + QStringLiteral("/Big.plist");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(binary);
    out.close();
    QString error;
    bool converted = true;
    {
        // The XML's declaration, document type and tags need more than the 100 spare bytes, so
        // writing it runs into the limit. The block ends the limit before the checks and the
        // reading back.
        const qmtest::FileSizeLimit limit(static_cast<rlim_t>(binary.size()) + 100);
        converted = BinaryPlist::ConvertFileToXml(path, &error);
    }
    EXPECT_FALSE(converted);
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The binary list is still whole, so a write that fails midway does not cost the user the
    // file.
    EXPECT_EQ(in.readAll(), binary);
}

} // namespace
