#include "framework/XmlDocument.h"

#include "framework/Exceptions.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <zip.h>

namespace {

XmlDocumentPtr Load(const QString& xml)
{
    XmlDocumentPtr doc = XmlDocument::Create();
    doc->SetPreserveWhitespace(true);
    doc->LoadXml(xml);
    return doc;
}

// Forces the writer: an edit that leaves the tree as it was.
void TouchWithoutChange(const XmlDocumentPtr& doc)
{
    XmlNode root = doc->DocumentElement();
    const QString value = root.GetAttribute(QStringLiteral("touch"));
    root.SetAttribute(QStringLiteral("touch"), value);
    root.RemoveAttribute(QStringLiteral("touch"));
}

QByteArray ReadZipEntry(const QString& zipPath, const char* entry)
{
    int error = 0;
    zip_t* archive = zip_open(zipPath.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    if (!archive) return {};
    QByteArray bytes;
    zip_stat_t st;
    if (zip_stat(archive, entry, 0, &st) == 0) {
        if (zip_file_t* file = zip_fopen(archive, entry, 0)) {
            bytes.resize(static_cast<qsizetype>(st.size));
            const zip_int64_t read = zip_fread(file, bytes.data(), st.size);
            if (read != static_cast<zip_int64_t>(st.size)) bytes.clear();
            zip_fclose(file);
        }
    }
    zip_close(archive);
    return bytes;
}

} // namespace

// Documents in the writer's own form come back byte for byte, through the
// kept source and through the writer alike.
TEST(XmlDocument, RoundTripsByteForByte)
{
    const char* cases[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<a>text <b>bold</b> tail</a>\n",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- lead -->\n<?aid style=\"50\" ?>\n<r>\n\t<x a=\"1\" "
        "b=\"&lt;&amp;&gt;&quot;&apos;\" />\n\t<!-- inside -->\n\t<![CDATA[<raw> & ]]>\n\t<?pi data?>\n</r>",
        "<r>\r\n  <c>line one\r\nline two</c>\r\n</r>\r\n",
        "<r t=\"a&#x9;b&#xA;c&#xD;\">  spaced  </r>",
        "<p>mixed <i>con</i>tent, with <b>nested <u>runs</u></b>.</p>",
        "<r>é € 𝄞 ünïcødé</r>",
    };
    for (const char* xml : cases) {
        const QString text = QString::fromUtf8(xml);
        XmlDocumentPtr doc = Load(text);
        EXPECT_EQ(doc->ToString(), text) << xml;
        TouchWithoutChange(doc);
        EXPECT_EQ(doc->ToString(), text) << "written: " << xml;
        EXPECT_EQ(Load(doc->ToString())->ToString(), text) << xml;
    }
}

TEST(XmlDocument, UneditedDocumentKeepsItsOwnForm)
{
    const QString text = QStringLiteral("<?xml version='1.0'?>\n<r  a='x'><e></e><t>&#x41;&gt;</t></r>");
    XmlDocumentPtr doc = Load(text);
    EXPECT_EQ(doc->ToString(), text);
    doc->DocumentElement().SetAttribute(QStringLiteral("b"), QStringLiteral("y"));
    EXPECT_EQ(doc->ToString(),
              QStringLiteral("<?xml version=\"1.0\"?>\n<r a=\"x\" b=\"y\"><e /><t>A&gt;</t></r>"));
}

TEST(XmlDocument, NamesAndLookup)
{
    XmlDocumentPtr doc =
        Load(QStringLiteral("<Root Self=\"u1\"><!--c-->text<Child/><?pi x?><![CDATA[d]]></Root>"));
    XmlNode root = doc->FirstChild();
    EXPECT_EQ(root.Name(), QStringLiteral("Root"));
    ASSERT_EQ(root.ChildCount(), 5);
    const QString names[] = {"#comment", "#text", "Child", "pi", "#cdata-section"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(root.Child(i).Name(), names[i]);
    EXPECT_EQ(root.FirstChildNamed(QStringLiteral("child")), root.Child(2));
    EXPECT_EQ(root.GetAttribute(QStringLiteral("SELF")), QStringLiteral("u1"));
    EXPECT_EQ(root.GetAttribute(QStringLiteral("missing")), QString());
    EXPECT_EQ(root.AttributeCount(), 1);
    EXPECT_EQ(root.GetAttributeNode(0).Name(), QStringLiteral("Self"));
    EXPECT_THROW(root.Child(5), OutOfBoundsException);
}

TEST(XmlDocument, ImportShallowAndDeep)
{
    XmlDocumentPtr source = Load(QStringLiteral("<a k=\"v\"><b>t</b></a>"));
    XmlDocumentPtr target = XmlDocument::Create();
    const XmlNode shallow = target->ImportNode(source->DocumentElement(), false);
    EXPECT_EQ(shallow.ToString(), QStringLiteral("<a k=\"v\" />"));
    const XmlNode deep = target->ImportNode(source->DocumentElement(), true);
    EXPECT_EQ(deep.ToString(), QStringLiteral("<a k=\"v\"><b>t</b></a>"));
    EXPECT_TRUE(deep.Parent().IsNull());
    target->AppendChild(deep);
    EXPECT_EQ(target->ToString(),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a k=\"v\"><b>t</b></a>\n"));
    EXPECT_THROW(source->DocumentElement().AppendChild(shallow), XmlDomException);
}

TEST(XmlDocument, BadXmlThrows)
{
    XmlDocumentPtr doc = XmlDocument::Create();
    EXPECT_THROW(doc->LoadXml(QStringLiteral("<a><b></a>")), XmlException);
    EXPECT_TRUE(doc->DocumentElement().IsNull());
}

TEST(XmlDocument, IdmlStoryRoundTripsByteForByte)
{
    const QString samples = QStringLiteral(QM_SAMPLES_DIR "/idml");
    if (!QFileInfo::exists(samples)) GTEST_SKIP() << "no IDML samples";
    const QByteArray bytes =
        ReadZipEntry(samples + QStringLiteral("/interview.idml"), "Stories/Story_u209.xml");
    ASSERT_FALSE(bytes.isEmpty());
    XmlDocumentPtr doc = XmlDocument::Create();
    doc->SetPreserveWhitespace(true);
    doc->LoadXml(bytes);
    EXPECT_EQ(doc->ToBytes(), bytes);
    TouchWithoutChange(doc);
    EXPECT_EQ(doc->ToBytes(), bytes);
}
