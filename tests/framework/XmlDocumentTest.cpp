#include "framework/XmlDocument.h"

#include "framework/Exceptions.h"
#include "tests/common/TestPaths.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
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

// The same tree: names, values, attributes in order, children in order.
::testing::AssertionResult SameTree(const XmlNode& a, const XmlNode& b)
{
    if (a.Type() != b.Type() || a.Name() != b.Name() || a.Value() != b.Value())
        return ::testing::AssertionFailure()
               << "node " << qPrintable(a.Name()) << " / " << qPrintable(b.Name());
    if (a.AttributeCount() != b.AttributeCount())
        return ::testing::AssertionFailure() << "attributes of " << qPrintable(a.Name());
    for (int i = 0; i < a.AttributeCount(); ++i) {
        const XmlNode x = a.GetAttributeNode(i);
        const XmlNode y = b.GetAttributeNode(i);
        if (x.Name() != y.Name() || x.Value() != y.Value())
            return ::testing::AssertionFailure()
                   << "attribute " << qPrintable(x.Name()) << " of " << qPrintable(a.Name());
    }
    XmlNode x = a.FirstChild();
    XmlNode y = b.FirstChild();
    for (; x && y; x = x.NextSibling(), y = y.NextSibling())
        if (auto same = SameTree(x, y); !same) return same;
    if (x || y) return ::testing::AssertionFailure() << "children of " << qPrintable(a.Name());
    return ::testing::AssertionSuccess();
}

// The same tree as it reads back: text nodes side by side count as one.
::testing::AssertionResult SameReadTree(const XmlNode& a, const XmlNode& b)
{
    if (a.Type() != b.Type() || a.Name() != b.Name() || a.Value() != b.Value())
        return ::testing::AssertionFailure()
               << "node " << qPrintable(a.Name()) << " / " << qPrintable(b.Name());
    if (a.AttributeCount() != b.AttributeCount())
        return ::testing::AssertionFailure() << "attributes of " << qPrintable(a.Name());
    for (int i = 0; i < a.AttributeCount(); ++i)
        if (a.GetAttributeNode(i).ToString() != b.GetAttributeNode(i).ToString())
            return ::testing::AssertionFailure() << "attributes of " << qPrintable(a.Name());
    // Children, with runs of text joined.
    const auto children = [](const XmlNode& node) {
        QList<std::pair<XmlNode, QString>> list;
        for (XmlNode child = node.FirstChild(); child; child = child.NextSibling()) {
            const bool text = child.Type() == XmlNodeType::Text;
            if (text && !list.isEmpty() && list.last().first.Type() == XmlNodeType::Text)
                list.last().second += child.Value();
            else
                list.append({child, text ? child.Value() : QString()});
        }
        return list;
    };
    const auto x = children(a);
    const auto y = children(b);
    if (x.size() != y.size()) return ::testing::AssertionFailure() << "children of " << qPrintable(a.Name());
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (x.at(i).first.Type() == XmlNodeType::Text) {
            if (y.at(i).first.Type() != XmlNodeType::Text || x.at(i).second != y.at(i).second)
                return ::testing::AssertionFailure() << "text in " << qPrintable(a.Name());
            continue;
        }
        if (auto same = SameReadTree(x.at(i).first, y.at(i).first); !same) return same;
    }
    return ::testing::AssertionSuccess();
}

QStringList ZipXmlEntries(const QString& zipPath)
{
    QStringList names;
    int error = 0;
    zip_t* archive = zip_open(zipPath.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    if (!archive) return names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
        if (name.endsWith(QStringLiteral(".xml"))) names.append(name);
    }
    zip_close(archive);
    return names;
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
        // The empty-tag style is the elements' own, not that of a "/>" in the DOCTYPE.
        "<!DOCTYPE r [<!ENTITY e \"<x/>\">]>\n<r><a /></r>",
        "<!DOCTYPE r [<!ENTITY e \"<x />\">]>\n<r><a/></r>",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ELEMENT r ANY>\n<!ATTLIST r a CDATA \"1\">\n]>\n<r "
        "a=\"2\" />\n",
        // A DOCTYPE whose text starts with "<" keeps the line end before it.
        "<?xml version=\"1.0\"?>\n<!DOCTYPE <!ELEMENT r ANY>\n]>\n<r />",
    };
    for (const char* xml : cases) {
        const QString text = QString::fromUtf8(xml);
        XmlDocumentPtr doc = Load(text);
        EXPECT_EQ(doc->ToString(), text) << xml;
        TouchWithoutChange(doc);
        EXPECT_EQ(doc->ToString(), text) << "written: " << xml << "\nas: " << doc->ToString().toStdString();
        EXPECT_EQ(Load(doc->ToString())->ToString(), text) << xml;
        EXPECT_TRUE(SameTree(Load(text)->DocumentNode(), Load(doc->ToString())->DocumentNode())) << xml;
    }
}

// Unedited, the document is its text; edited, only the changed markup is
// written anew and everything else as it was loaded.
TEST(XmlDocument, UneditedDocumentKeepsItsOwnForm)
{
    const QString text = QStringLiteral("<?xml version='1.0'?>\n<r  a='x'><e></e><t>&#x41;&gt;</t></r>");
    XmlDocumentPtr doc = Load(text);
    EXPECT_EQ(doc->ToString(), text);
    doc->DocumentElement().SetAttribute(QStringLiteral("b"), QStringLiteral("y"));
    EXPECT_EQ(doc->ToString(),
              QStringLiteral("<?xml version='1.0'?>\n<r a=\"x\" b=\"y\"><e></e><t>&#x41;&gt;</t></r>"));
}

// After an edit, every node the edit did not reach comes back as it was
// read; only what changed is written anew.
TEST(XmlDocument, EditsRewriteOnlyWhatTheyReach)
{
    const QString text = QStringLiteral(
        "<?xml version='1.0' encoding='UTF-8'?>\r\n<r  k='1'>\r\n\t<a x='&apos;q&quot;'>It&apos;s &#x1d63a;"
        "</a>\r\n\t<b><c/><!--n--><![CDATA[<d>]]><?p v?></b>\r\n\t<e></e>\r\n</r>\r\n");
    const struct
    {
        const char* name;
        std::function<void(const XmlDocumentPtr&)> edit;
        const char* expected;
    } cases[] = {
        {"text of one element",
         [](const XmlDocumentPtr& doc) { doc->DocumentElement().Child(1).FirstChild().SetValue("It's"); },
         "<?xml version='1.0' encoding='UTF-8'?>\r\n<r  k='1'>\r\n\t<a "
         "x='&apos;q&quot;'>It's</a>\r\n\t<b><c/>"
         "<!--n--><![CDATA[<d>]]><?p v?></b>\r\n\t<e></e>\r\n</r>\r\n"},
        {"an attribute of the root",
         [](const XmlDocumentPtr& doc) { doc->DocumentElement().SetAttribute("k", "2"); },
         "<?xml version='1.0' encoding='UTF-8'?>\r\n<r k=\"2\">\r\n\t<a x='&apos;q&quot;'>It&apos;s &#x1d63a;"
         "</a>\r\n\t<b><c/><!--n--><![CDATA[<d>]]><?p v?></b>\r\n\t<e></e>\r\n</r>\r\n"},
        {"a child taken out and put back elsewhere",
         [](const XmlDocumentPtr& doc) {
             XmlNode b = doc->DocumentElement().Child(3);
             const XmlNode c = b.RemoveChild(b.FirstChild());
             doc->DocumentElement().Child(5).AppendChild(c);
         },
         "<?xml version='1.0' encoding='UTF-8'?>\r\n<r  k='1'>\r\n\t<a x='&apos;q&quot;'>It&apos;s &#x1d63a;"
         "</a>\r\n\t<b><!--n--><![CDATA[<d>]]><?p v?></b>\r\n\t<e><c/></e>\r\n</r>\r\n"},
        {"an element added",
         [](const XmlDocumentPtr& doc) {
             doc->DocumentElement().AppendChild(doc->CreateElement("f")).SetAttribute("y", "it's");
         },
         "<?xml version='1.0' encoding='UTF-8'?>\r\n<r  k='1'>\r\n\t<a x='&apos;q&quot;'>It&apos;s &#x1d63a;"
         "</a>\r\n\t<b><c/><!--n--><![CDATA[<d>]]><?p v?></b>\r\n\t<e></e>\r\n<f y=\"it&apos;s\"/></r>\r\n"},
        {"attributes changed and changed back",
         [](const XmlDocumentPtr& doc) {
             XmlNode a = doc->DocumentElement().Child(1);
             a.SetAttribute("x", "other");
             a.SetAttribute("z", "new");
             a.RemoveAttribute("z");
             a.SetAttribute("x", "'q\"");
         },
         "<?xml version='1.0' encoding='UTF-8'?>\r\n<r  k='1'>\r\n\t<a x='&apos;q&quot;'>It&apos;s &#x1d63a;"
         "</a>\r\n\t<b><c/><!--n--><![CDATA[<d>]]><?p v?></b>\r\n\t<e></e>\r\n</r>\r\n"},
    };
    for (const auto& c : cases) {
        const XmlDocumentPtr doc = Load(text);
        c.edit(doc);
        EXPECT_EQ(doc->ToString(), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_TRUE(SameTree(doc->DocumentNode(), Load(doc->ToString())->DocumentNode())) << c.name;
    }

    // A copy in another document is written anew; the byte-order mark stays with an edited file.
    const QByteArray withBom = QByteArray("\xEF\xBB\xBF<r><a  k='v'/></r>");
    XmlDocumentPtr doc = XmlDocument::Create();
    doc->SetPreserveWhitespace(true);
    doc->LoadXml(withBom);
    XmlDocumentPtr other = XmlDocument::Create();
    EXPECT_EQ(other->ImportNode(doc->DocumentElement(), true).ToString(),
              QStringLiteral("<r><a k=\"v\" /></r>"));
    EXPECT_TRUE(doc->Contains(doc->DocumentElement()));
    EXPECT_FALSE(other->Contains(doc->DocumentElement()));
    doc->DocumentElement().AppendChild(doc->CreateElement(QStringLiteral("b")));
    EXPECT_EQ(doc->ToBytes(), QByteArray("\xEF\xBB\xBF<r><a  k='v'/><b/></r>"));
    EXPECT_EQ(doc->ToString(), QStringLiteral("<r><a  k='v'/><b/></r>"));
}

// Untouched elements beside an edit come back with every byte: values holding
// '>' and references, tags laid out over lines, elements of every kind of last
// child, deep nesting.
TEST(XmlDocument, UntouchedElementsKeepEveryByte)
{
    QString deep = QStringLiteral("<r>");
    for (int i = 0; i < 60; ++i)
        deep += QStringLiteral("<a i='%1'>").arg(i);
    for (int i = 0; i < 60; ++i)
        deep += QStringLiteral("</a >");
    deep += QStringLiteral("</r>");
    const QString cases[] = {
        QStringLiteral("<r><a k=\"x>y\" l='&apos;&#x1d63a;'><b><c><d/></c></b></a></r>"),
        QStringLiteral(
            "<r><a><b></b></a><a><!--c--></a><a><?p x?></a><a><![CDATA[x>]]></a><a>t&amp;</a></r>"),
        QStringLiteral("<r><a\n  k=\"1\"\n/><a k = \"2\" ></a ><a>\r\n</a></r>"),
        deep,
    };
    for (const QString& text : cases) {
        // An element added at the end of the root.
        XmlDocumentPtr doc = Load(text);
        XmlNode root = doc->DocumentElement();
        root.AppendChild(doc->CreateElement(QStringLiteral("z")))
            .AppendChild(doc->CreateTextNode(QStringLiteral("n")));
        EXPECT_EQ(doc->ToString(),
                  QString(text).replace(QStringLiteral("</r>"), QStringLiteral("<z>n</z></r>")))
            << qPrintable(text);
        // A change at the innermost element: the elements around it keep their own tags.
        doc = Load(text);
        XmlNode inner = doc->DocumentElement();
        while (!inner.FirstChild().IsNull() && inner.FirstChild().IsElement())
            inner = inner.FirstChild();
        inner.SetAttribute(QStringLiteral("m"), QStringLiteral("1"));
        const XmlDocumentPtr again = Load(doc->ToString());
        EXPECT_TRUE(SameTree(doc->DocumentNode(), again->DocumentNode())) << qPrintable(text);
        inner.RemoveAttribute(QStringLiteral("m"));
        EXPECT_EQ(doc->ToString(), text) << qPrintable(text);
    }
}

// XML cannot hold a NUL character: a reference to one and a NUL in a value
// set later are left out, and nothing after them is lost.
TEST(XmlDocument, NulCharactersAreLeftOutWithoutLosingTheRest)
{
    const XmlDocumentPtr doc = Load(QStringLiteral("<r a=\"x&#0;y\"><t>ab&#x0;cd&amp;e</t><u>&#00;</u></r>"));
    XmlNode root = doc->DocumentElement();
    EXPECT_EQ(root.GetAttribute(QStringLiteral("a")), QStringLiteral("xy"));
    EXPECT_EQ(root.FirstChild().FirstChild().Value(), QStringLiteral("abcd&e"));
    EXPECT_EQ(root.Child(1).FirstChild().Value(), QString());

    root.SetAttribute(QStringLiteral("b"), QStringLiteral("p") + QChar(0) + QStringLiteral("q"));
    root.AppendChild(doc->CreateTextNode(QStringLiteral("m") + QChar(0) + QStringLiteral("n")));
    EXPECT_EQ(root.GetAttribute(QStringLiteral("b")), QStringLiteral("pq"));
    EXPECT_EQ(root.LastChild().Value(), QStringLiteral("mn"));
    EXPECT_FALSE(doc->ToBytes().contains('\0'));
}

// A text of NULs alone is no text, nor one of NULs and blanks, or blanks
// written as references, where blanks are not kept: the document is written
// as it reads back.
TEST(XmlDocument, TextsOfNulsAloneAreNoTexts)
{
    const struct
    {
        const char* xml;
        bool keepBlanks;
        const char* written;
    } cases[] = {
        {"<t>&#0;</t>", false, "<t k=\"v\" />"},
        {"<t>&#0;</t>", true, "<t k=\"v\"></t>"},
        {"<t> &#x0; </t>", false, "<t k=\"v\" />"},
        {"<t> &#x0; </t>", true, "<t k=\"v\">  </t>"},
        {"<t>a<u>&#00;</u>b</t>", false, "<t k=\"v\">a<u />b</t>"},
        {"<t>&#9;</t>", false, "<t k=\"v\" />"},
        {"<t>&#9;</t>", true, "<t k=\"v\">&#9;</t>"},
        {"<t>&#32;&#x20;\n<u>&#10;</u></t>", false, "<t k=\"v\"><u /></t>"},
        {"<t>a&#9;</t>", false, "<t k=\"v\">a\t</t>"},
    };
    for (const auto& c : cases) {
        const XmlDocumentPtr doc = XmlDocument::Create();
        doc->SetPreserveWhitespace(c.keepBlanks);
        doc->LoadXml(QByteArray(c.xml));
        doc->DocumentElement().SetAttribute(QStringLiteral("k"), QStringLiteral("v"));
        const QByteArray written = doc->ToBytes();
        EXPECT_EQ(written.trimmed(), QByteArray(c.written)) << c.xml << " " << c.keepBlanks;

        const XmlDocumentPtr again = XmlDocument::Create();
        again->SetPreserveWhitespace(c.keepBlanks);
        again->LoadXml(written);
        TouchWithoutChange(again);
        EXPECT_EQ(again->ToBytes(), written) << c.xml << " " << c.keepBlanks;
    }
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

// The name as written wins over another spelling; failing that, any spelling
// does. Every way of asking answers alike.
TEST(XmlDocument, AttributeLookupPrefersTheNameAsWritten)
{
    XmlDocumentPtr doc =
        Load(QStringLiteral("<r B=\"upper\" b=\"lower\" Gr\u00F6\u00DFe=\"g\" only=\"o\"/>"));
    const XmlNode root = doc->FirstChild();
    const XmlAttributes attributes(root);
    const struct
    {
        const char* name;
        const char* value;
    } cases[] = {{"b", "lower"}, {"B", "upper"},  {"ONLY", "o"},     {"only", "o"},
                 {"oNlY", "o"},  {"missing", ""}, {"Missing", ""},   {"GR", ""},
                 {"bX", ""},     {"Onl", ""},     {"gR\xC3\xB6", ""}};
    for (const auto& c : cases) {
        const QString expected = QString::fromUtf8(c.value);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(root.GetAttribute(name), expected) << c.name;
        EXPECT_EQ(root.GetAttribute(QLatin1StringView(c.name)), expected) << c.name;
        EXPECT_EQ(attributes.Get(QLatin1StringView(c.name)), expected) << c.name;
        EXPECT_EQ(attributes.Has(QLatin1StringView(c.name)), !expected.isEmpty()) << c.name;
    }
    EXPECT_EQ(root.GetAttribute(QStringLiteral("GR\u00D6\u00DFE")), QStringLiteral("g"));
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

// Every XML file of the real packages: unedited it comes back byte for byte;
// rewritten, it loads back to the same tree.
TEST(XmlDocument, IdmlPackagesRoundTrip)
{
    const QDir samples(qmtest::paths::Samples(u"/idml"));
    if (!samples.exists()) GTEST_SKIP() << "no IDML samples";
    int files = 0;
    for (const QString& package : samples.entryList({QStringLiteral("*.idml")})) {
        const QString path = samples.filePath(package);
        for (const QString& entry : ZipXmlEntries(path)) {
            const QByteArray bytes = ReadZipEntry(path, entry.toUtf8().constData());
            XmlDocumentPtr doc = XmlDocument::Create();
            doc->SetPreserveWhitespace(true);
            doc->LoadXml(bytes);
            EXPECT_EQ(doc->ToBytes(), bytes) << qPrintable(package + u'/' + entry);
            TouchWithoutChange(doc);
            XmlDocumentPtr again = XmlDocument::Create();
            again->SetPreserveWhitespace(true);
            again->LoadXml(doc->ToBytes());
            EXPECT_TRUE(SameTree(doc->DocumentNode(), again->DocumentNode()))
                << qPrintable(package + u'/' + entry);
            ++files;
        }
    }
    EXPECT_GT(files, 20);
}

TEST(XmlDocument, IdmlStoryRoundTripsByteForByte)
{
    const QString samples = qmtest::paths::Samples(u"/idml");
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

TEST(XmlDocument, WhitespaceOnlyTextFollowsPreserveWhitespace)
{
    const QString text = QStringLiteral("<r>\n\t<a> x </a>\n</r>");
    XmlDocumentPtr dropped = XmlDocument::Create();
    dropped->LoadXml(text);
    EXPECT_EQ(dropped->DocumentElement().ChildCount(), 1);
    EXPECT_EQ(dropped->DocumentElement().FirstChild().FirstChild().Value(), QStringLiteral(" x "));
    EXPECT_EQ(Load(text)->DocumentElement().ChildCount(), 3);
}

TEST(XmlDocument, TopLevelNodes)
{
    XmlDocumentPtr doc = Load(
        QStringLiteral("<?xml version=\"1.0\"?>\n<?aid style=\"50\" ?>\n<!--c-->\n<Document Self=\"d\"/>\n"));
    // The declaration is not a child; processing instructions and comments are.
    ASSERT_EQ(doc->ChildCount(), 3);
    EXPECT_EQ(doc->FirstChild().Name(), QStringLiteral("aid"));
    EXPECT_EQ(doc->FirstChild().Value(), QStringLiteral("style=\"50\" "));
    EXPECT_EQ(doc->Child(1).Type(), XmlNodeType::Comment);
    EXPECT_EQ(doc->DocumentElement().Name(), QStringLiteral("Document"));
    EXPECT_EQ(doc->DocumentElement().Parent().Type(), XmlNodeType::Document);
    EXPECT_EQ(doc->DocumentElement().PreviousSibling().Name(), QStringLiteral("#comment"));
    // A second root element or text at the top level is refused.
    EXPECT_THROW(doc->AppendChild(doc->CreateElement(QStringLiteral("Two"))), XmlDomException);
    EXPECT_THROW(doc->AppendChild(doc->CreateTextNode(QStringLiteral("x"))), XmlDomException);
    doc->AppendChild(doc->CreateComment(QStringLiteral("end")));
    EXPECT_EQ(doc->ToString(), QStringLiteral("<?xml version=\"1.0\"?>\n<?aid style=\"50\" ?>\n<!--c-->\n"
                                              "<Document Self=\"d\"/>\n<!--end-->\n"));
}

TEST(XmlDocument, TreeOperations)
{
    XmlDocumentPtr doc = XmlDocument::Create();
    XmlNode root = doc->AppendChild(doc->CreateElement(QStringLiteral("root")));
    XmlNode a = root.AppendChild(doc->CreateElement(QStringLiteral("a")));
    XmlNode c = root.AppendChild(doc->CreateElement(QStringLiteral("c")));
    root.InsertBefore(doc->CreateElement(QStringLiteral("b")), c);
    EXPECT_EQ(root.ToString(), QStringLiteral("<root><a /><b /><c /></root>"));

    const XmlNode removed = root.RemoveChild(a);
    EXPECT_TRUE(removed.Parent().IsNull());
    EXPECT_EQ(removed.Name(), QStringLiteral("a")); // still usable
    c.AppendChild(removed);
    EXPECT_EQ(root.ToString(), QStringLiteral("<root><b /><c><a /></c></root>"));

    EXPECT_THROW(c.AppendChild(root), XmlDomException); // into its own subtree
    EXPECT_THROW(c.AppendChild(c), XmlDomException);
    EXPECT_THROW(root.AppendChild(XmlNode()), NilObjectException);
    XmlNode text = doc->CreateTextNode(QStringLiteral("t"));
    EXPECT_THROW(text.AppendChild(doc->CreateTextNode(QStringLiteral("u"))), XmlDomException);
    EXPECT_THROW(text.SetAttribute(QStringLiteral("k"), QStringLiteral("v")), XmlDomException);
    EXPECT_THROW(root.SetValue(QStringLiteral("v")), XmlDomException);
    EXPECT_THROW(doc->CreateElement(QStringLiteral("a b")), XmlDomException);
    EXPECT_THROW(doc->CreateElement(QString()), XmlDomException);
    EXPECT_THROW(root.SetAttribute(QStringLiteral("1x"), QStringLiteral("v")), XmlDomException);
    EXPECT_THROW(root.Child(-1), OutOfBoundsException);
    EXPECT_THROW(root.GetAttributeNode(0), OutOfBoundsException);
    XmlNode nil;
    EXPECT_TRUE(nil.IsNull());
    EXPECT_TRUE(nil.FirstChild().IsNull());
    EXPECT_EQ(nil.ChildCount(), 0);
    EXPECT_TRUE(XmlNode::FromVariant(nil.ToVariant()).IsNull());
    EXPECT_EQ(XmlNode::FromVariant(root.ToVariant()), root);
}

TEST(XmlDocument, AttributesKeepTheirOrderAndCase)
{
    XmlDocumentPtr doc = Load(QStringLiteral("<e Z=\"1\" a=\"2\" M=\"3\"/>"));
    XmlNode e = doc->DocumentElement();
    e.SetAttribute(QStringLiteral("m"), QStringLiteral("changed"));
    e.SetAttribute(QStringLiteral("New"), QStringLiteral("4"));
    EXPECT_EQ(e.ToString(), QStringLiteral("<e Z=\"1\" a=\"2\" M=\"changed\" New=\"4\"/>"));
    XmlNode attr = e.GetAttributeNode(1);
    EXPECT_EQ(attr.Type(), XmlNodeType::Attribute);
    EXPECT_EQ(attr.ToString(), QStringLiteral("a=\"2\""));
    e.RemoveAttributeNode(attr);
    EXPECT_EQ(e.AttributeCount(), 3);
    EXPECT_EQ(attr.Name(), QString()); // a removed attribute reads as empty, never as freed memory
    EXPECT_THROW(e.RemoveAttributeNode(attr), XmlDomException);
}

// Stepping through many children by index stays cheap, nested loops included.
TEST(XmlDocument, ChildrenByIndexFollowChanges)
{
    XmlDocumentPtr doc = XmlDocument::Create();
    XmlNode root = doc->AppendChild(doc->CreateElement(QStringLiteral("r")));
    for (int i = 0; i < 2000; ++i) {
        XmlNode item = root.AppendChild(doc->CreateElement(QStringLiteral("i")));
        item.SetAttribute(QStringLiteral("n"), QString::number(i));
        item.AppendChild(doc->CreateTextNode(QString::number(i)));
    }
    int sum = 0;
    for (int i = 0; i < root.ChildCount(); ++i) {
        const XmlNode item = root.Child(i);
        for (int j = 0; j < item.ChildCount(); ++j)
            sum += item.Child(j).Value().toInt();
    }
    EXPECT_EQ(sum, 1999 * 2000 / 2);
    EXPECT_EQ(root.Child(5).GetAttribute(QStringLiteral("n")), QStringLiteral("5"));
    root.RemoveChild(root.Child(0));
    EXPECT_EQ(root.ChildCount(), 1999);
    EXPECT_EQ(root.Child(5).GetAttribute(QStringLiteral("n")), QStringLiteral("6"));
}

TEST(XmlDocument, NodesOutliveTheirDocumentObject)
{
    XmlNode root;
    {
        XmlDocumentPtr doc = Load(QStringLiteral("<r><a/></r>"));
        root = doc->DocumentElement();
        doc->LoadXml(QStringLiteral("<other/>")); // old nodes keep their own tree
        EXPECT_EQ(root.FirstChild().Name(), QStringLiteral("a"));
        EXPECT_THROW(doc->DocumentElement().AppendChild(root.FirstChild()), XmlDomException);
    }
    EXPECT_EQ(root.ToString(), QStringLiteral("<r><a/></r>"));
    XmlDocumentPtr owner = root.OwnerDocument();
    ASSERT_TRUE(owner);
    root.AppendChild(owner->CreateElement(QStringLiteral("b")));
    EXPECT_EQ(root.ToString(), QStringLiteral("<r><a/><b/></r>"));
}

TEST(XmlDocument, BytesInOtherForms)
{
    const QString text = QStringLiteral("<r>caf\u00E9</r>");
    QByteArray utf16 = QByteArray("\xFF\xFE", 2);
    for (const QChar c : text) {
        utf16.append(static_cast<char>(c.unicode() & 0xFF));
        utf16.append(static_cast<char>(c.unicode() >> 8));
    }
    const QByteArray withBom = QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
    for (const QByteArray& bytes : {utf16, withBom}) {
        XmlDocumentPtr doc = XmlDocument::Create();
        doc->SetPreserveWhitespace(true);
        doc->LoadXml(bytes);
        EXPECT_EQ(doc->DocumentElement().FirstChild().Value(), QStringLiteral("caf\u00E9"));
        EXPECT_EQ(doc->ToBytes(), bytes);
        EXPECT_EQ(doc->ToString(), text);
    }
}

TEST(XmlDocument, DeclaredEncodings)
{
    const QByteArray latin1("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r a=\"\xE9\">caf\xE9</r>");
    XmlDocumentPtr doc = XmlDocument::Create();
    doc->SetPreserveWhitespace(true);
    doc->LoadXml(latin1);
    EXPECT_EQ(doc->DocumentElement().GetAttribute(QStringLiteral("a")), QStringLiteral("\u00E9"));
    EXPECT_EQ(doc->ToBytes(), latin1);
    // Rewritten, the document is UTF-8 and says so.
    TouchWithoutChange(doc);
    EXPECT_EQ(doc->ToBytes(),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"\xC3\xA9\">caf\xC3\xA9</r>"));

    // Text is already decoded: its declaration does not re-decode it.
    XmlDocumentPtr fromText =
        Load(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\u00E9</r>"));
    EXPECT_EQ(fromText->DocumentElement().FirstChild().Value(), QStringLiteral("\u00E9"));

    XmlDocumentPtr unknown = XmlDocument::Create();
    EXPECT_THROW(unknown->LoadXml(QByteArray("<?xml version=\"1.0\" encoding=\"x-no-such\"?><r/>")),
                 XmlException);

    // An instruction whose target only begins with "xml" is no declaration and
    // names no encoding: the bytes stay UTF-8, and the writer's output reads
    // back as itself.
    // Nor does an attribute whose name merely ends in "encoding".
    for (const QByteArray& lookAlike :
         {QByteArray("<?xmlish encoding=\"ISO-8859-1\"?><r>caf\xC3\xA9</r>"),
          QByteArray("<?xml version=\"1.0\" x-encoding=\"ISO-8859-1\"?><r>caf\xC3\xA9</r>")}) {
        XmlDocumentPtr pi = XmlDocument::Create();
        pi->LoadXml(lookAlike);
        EXPECT_EQ(pi->DocumentElement().FirstChild().Value(), QStringLiteral("caf\u00E9"))
            << lookAlike.constData();
        TouchWithoutChange(pi);
        XmlDocumentPtr again = XmlDocument::Create();
        again->LoadXml(pi->ToBytes());
        EXPECT_EQ(again->DocumentElement().FirstChild().Value(), QStringLiteral("caf\u00E9"))
            << lookAlike.constData();
    }
}

// A declaration is refused unless the reader takes it as it stands, so the
// writer never gives back one that no longer loads.
TEST(XmlDocument, DeclarationsLoadOnlyAsTheReaderTakesThem)
{
    const char* refused[] = {
        "<?xml /><o?>",                                       // no pseudo-attribute, markup inside
        "<?xml n=\"?>\"/><:/>",                               // a value holding its end
        "u<?xml encoding=\"F\"?><o/>",                        // not at the start
        " <?xml version=\"1.0\"?><a/>",                       // not at the start
        "<!--c--><?xml version=\"1.0\"?><a/>",                // after a comment
        "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><a/>", // twice
        "<?XML version=\"1.0\"?><a/>",                        // the name in capitals
        "<?xml version='1\"0'?><a/>",                         // a quote inside the value
        "<?xml version=\"1.\x11\"?><a/>",                     // a control character, which the writer escapes
        "<?xml version=\"1.\xC3\xA9\"?><a/>",                 // beyond ASCII
        "<?xml version=\"1.0\"encoding=\"UTF-8\"?><a/>",      // no blank between
    };
    for (const char* xml : refused) {
        for (const bool preserve : {true, false}) {
            XmlDocumentPtr doc = XmlDocument::Create();
            doc->SetPreserveWhitespace(preserve);
            EXPECT_THROW(doc->LoadXml(QByteArray(xml)), XmlException) << xml;
            EXPECT_TRUE(doc->DocumentElement().IsNull()) << xml;
        }
    }
    const char* taken[] = {
        "<?xml?><a/>",
        "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>\n<a/>",
        "<?xml\tversion = \"1.0\"\n?><a/>",
    };
    for (const char* xml : taken) {
        for (const bool preserve : {true, false}) {
            XmlDocumentPtr doc = XmlDocument::Create();
            doc->SetPreserveWhitespace(preserve);
            ASSERT_NO_THROW(doc->LoadXml(QByteArray(xml))) << xml;
            TouchWithoutChange(doc);
            const QByteArray written = doc->ToBytes();
            XmlDocumentPtr again = XmlDocument::Create();
            again->SetPreserveWhitespace(preserve);
            ASSERT_NO_THROW(again->LoadXml(written)) << written.constData();
            TouchWithoutChange(again);
            EXPECT_EQ(again->ToBytes(), written) << xml;
        }
    }
}

TEST(XmlDocument, ParseErrorsNameThePlace)
{
    const char* bad[] = {"", "<a>", "<a></b>", "<a b=\"1/>", "text", "<a/><b/>", "<!-- x"};
    for (const char* xml : bad) {
        XmlDocumentPtr doc = XmlDocument::Create();
        try {
            doc->LoadXml(QString::fromUtf8(xml));
            ADD_FAILURE() << "accepted: " << xml;
        } catch (const XmlException& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("line 1"))) << qPrintable(e.Message());
        }
        EXPECT_TRUE(doc->DocumentElement().IsNull());
    }
}

TEST(XmlDocument, AnErrorAtTheEndIsPlacedJustAfterTheText)
{
    // The parser places an attribute cut off by the end one byte beyond the
    // text; the place is never read from beyond it.
    const QByteArray cut("<r><a version=\"1.0\" encodin");
    XmlDocumentPtr doc = XmlDocument::Create();
    try {
        doc->LoadXml(cut);
        ADD_FAILURE() << "accepted";
    } catch (const XmlException& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("line 1, column %1").arg(cut.size() + 1)))
            << qPrintable(e.Message());
    }
}

TEST(XmlDocument, DeepNestingNeitherCrashesNorLoses)
{
    const int depth = 200000;
    QByteArray xml;
    xml.reserve(depth * 8);
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    XmlDocumentPtr doc = XmlDocument::Create();
    doc->SetPreserveWhitespace(true);
    doc->LoadXml(xml);
    EXPECT_EQ(doc->ToBytes(), xml);
    TouchWithoutChange(doc);
    EXPECT_EQ(doc->ToBytes(), xml);

    // Without its text kept, the document is written node by node.
    XmlDocumentPtr written = XmlDocument::Create();
    written->LoadXml(xml);
    const QByteArray innermost("<a></a>");
    QByteArray expected = xml;
    expected.replace(depth * 3 - 3, innermost.size(), "<a />");
    EXPECT_EQ(written->ToBytes(), expected);
}

// Random documents edited at random (nodes moved, taken out, added, markup and
// text changed) are written as the tree they hold, and every child of the
// root that no edit reached comes back with each of its bytes.
TEST(XmlDocument, RandomEditsWriteTheirTreeAndKeepWhatTheyDidNotReach)
{
    for (quint32 seed = 1; seed <= 300; ++seed) {
        QRandomGenerator random(seed);
        const auto below = [&](int bound) { return static_cast<int>(random.bounded(bound)); };
        static const char* const pieces[] = {"<a k='v' l=\"&apos;\"/>",
                                             "<b>text &amp; more</b>",
                                             "<c\n  x=\"1\" ></c >",
                                             "<!--note-->",
                                             "<?pi data?>",
                                             "<![CDATA[<raw>]]>",
                                             "plain &#x41; text",
                                             "<d><e>deep</e><f/></d>",
                                             "\n\t\t",
                                             "\r\n"};
        QString xml = QStringLiteral("<r>");
        const int count = 4 + below(30);
        for (int i = 0; i < count; ++i)
            xml += QStringLiteral("<g n=\"%1\">").arg(i) + QString::fromUtf8(pieces[below(10)]) +
                   QString::fromUtf8(pieces[below(10)]) + QStringLiteral("</g>") +
                   QString::fromUtf8(pieces[8 + below(2)]);
        xml += QStringLiteral("</r>");
        const XmlDocumentPtr doc = Load(xml);
        XmlNode root = doc->DocumentElement();
        // The root's children as read, and whether an edit reached each.
        QList<XmlNode> children = root.Children();
        const QList<XmlNode> read = children;
        QList<bool> reached(children.size(), false);
        const auto reach = [&](const XmlNode& node) {
            for (qsizetype i = 0; i < read.size(); ++i)
                for (XmlNode up = node; !up.IsNull(); up = up.Parent())
                    if (up == read.at(i)) reached[i] = true;
        };
        const int edits = 1 + below(6);
        for (int e = 0; e < edits && !children.isEmpty(); ++e) {
            const XmlNode node = children.at(below(static_cast<int>(children.size())));
            XmlNode inner = node.FirstChild().IsNull() ? node : node.FirstChild();
            switch (below(6)) {
            case 0: // taken out
                reach(node);
                if (const XmlNode next = node.NextSibling(); !next.IsNull()) reach(next);
                root.RemoveChild(node);
                children.removeOne(node);
                break;
            case 1: // moved before another
            {
                const XmlNode other = children.at(below(static_cast<int>(children.size())));
                reach(node);
                reach(other);
                if (const XmlNode next = node.NextSibling(); !next.IsNull()) reach(next);
                if (other != node) root.InsertBefore(node, other);
                break;
            }
            case 2: // added
            {
                reach(node);
                root.InsertBefore(doc->CreateElement(QStringLiteral("new")), node);
                break;
            }
            case 3: // markup changed
                reach(node);
                if (node.IsElement()) XmlNode(node).SetAttribute(QStringLiteral("n"), QStringLiteral("x>y"));
                break;
            default: // a value changed, or a child moved inside
                reach(inner);
                if (inner.Type() == XmlNodeType::Text || inner.Type() == XmlNodeType::Comment)
                    inner.SetValue(QStringLiteral("changed"));
                else if (inner != node)
                    XmlNode(node).AppendChild(inner);
                break;
            }
        }
        const QString written = doc->ToString();
        EXPECT_TRUE(SameReadTree(doc->DocumentNode(), Load(written)->DocumentNode())) << seed;
        // Each child of the root as read, written as it stood.
        const QStringList parts = xml.mid(3, xml.size() - 7).split(QStringLiteral("</g>"));
        for (qsizetype i = 0; i < read.size(); ++i) {
            if (reached.at(i) || !read.at(i).IsElement() || read.at(i).Parent() != root) continue;
            const QString element =
                parts.at(i / 2).mid(parts.at(i / 2).indexOf(u'<')) + QStringLiteral("</g>");
            EXPECT_TRUE(written.contains(element)) << seed << " " << qPrintable(element);
        }
    }
}

// A working attribute is there for whoever reads the tree and never part of
// the document's text: setting and removing it change nothing there, and an
// element written anew leaves it out. A real attribute of its name stays real.
// A new attribute's name is refused, by either setter, when it holds what no
// name may hold; set or refused, the element is what it was or one attribute more.
TEST(XmlDocument, AttributeNamesAreCheckedWhenSet)
{
    const struct
    {
        const char* name;
        bool valid;
    } cases[] = {{"a-b.c_d", true}, {"ns:a", true}, {"a1", true},  {"\xC3\xA9t\xC3\xA9", true},
                 {"1a", false},     {"-a", false},  {".a", false}, {"a b", false},
                 {"a\tb", false},   {"a<", false},  {"a>", false}, {"a&", false},
                 {"a\"", false},    {"a'", false},  {"a=", false}, {"a/", false},
                 {"a?", false},     {"a!", false},  {"a#", false}, {"", false}};
    for (const bool working : {false, true}) {
        for (const auto& c : cases) {
            XmlDocumentPtr doc = Load(QStringLiteral("<e k=\"v\"/>"));
            XmlNode e = doc->DocumentElement();
            const QString name = QString::fromUtf8(c.name);
            const auto set = [&] {
                if (working)
                    e.SetWorkingAttribute(name, QStringLiteral("x"));
                else
                    e.SetAttribute(name, QStringLiteral("x"));
            };
            if (c.valid) {
                EXPECT_NO_THROW(set()) << c.name << working;
                EXPECT_EQ(e.GetAttribute(name), QStringLiteral("x")) << c.name << working;
            } else {
                EXPECT_THROW(set(), XmlDomException) << c.name << working;
                EXPECT_EQ(e.AttributeCount(), 1) << c.name << working;
            }
        }
    }
}

TEST(XmlDocument, WorkingAttributesAreReadButNeverWritten)
{
    const QString text = QStringLiteral("<r>\n\t<a k='1'  l=\"&apos;\"><b/></a>\n\t<c w=\"real\"/>\n</r>");
    XmlDocumentPtr doc = Load(text);
    XmlNode a = doc->DocumentElement().FirstChildNamed(QStringLiteral("a"));
    XmlNode c = doc->DocumentElement().FirstChildNamed(QStringLiteral("c"));
    a.SetWorkingAttribute(QStringLiteral("w"), QStringLiteral("u1"));
    c.SetWorkingAttribute(QStringLiteral("w"), QStringLiteral("u1"));
    EXPECT_EQ(a.GetAttribute(QStringLiteral("w")), QStringLiteral("u1"));
    EXPECT_EQ(a.ToString(), QStringLiteral("<a k=\"1\" l=\"&apos;\" w=\"u1\"><b/></a>"));
    // Only the real one counts as a change.
    EXPECT_EQ(doc->ToString(),
              QString(text).replace(QStringLiteral("<c w=\"real\"/>"), QStringLiteral("<c w=\"u1\"/>")));
    c.SetAttribute(QStringLiteral("w"), QStringLiteral("real"));
    EXPECT_EQ(doc->ToString(), text);

    // Beside a real change the element is written anew, without it.
    a.SetAttribute(QStringLiteral("k"), QStringLiteral("2"));
    EXPECT_EQ(doc->ToString(), QString(text).replace(QStringLiteral("<a k='1'  l=\"&apos;\">"),
                                                     QStringLiteral("<a k=\"2\" l=\"&apos;\">")));
    a.SetAttribute(QStringLiteral("k"), QStringLiteral("1"));
    EXPECT_EQ(doc->ToString(), text);

    // Taken away, it leaves nothing behind; set as a real one, it becomes one.
    EXPECT_TRUE(a.RemoveAttribute(QStringLiteral("w")));
    EXPECT_EQ(doc->ToBytes(), text.toUtf8());
    a.SetWorkingAttribute(QStringLiteral("w"), QStringLiteral("u1"));
    a.SetAttribute(QStringLiteral("w"), QStringLiteral("u2"));
    EXPECT_TRUE(doc->ToString().contains(QStringLiteral("w=\"u2\"")));
}

// Every attribute of a name goes, working or real, in any letter case and
// wherever it stands; the rest of the element stays as it was read.
TEST(XmlDocument, RemovingEveryAttributeOfANameLeavesTheOthers)
{
    const struct
    {
        const char* name;
        const char* input;
        const char* working; // set as a working attribute first, when given
        const char* after;   // a real attribute appended after it, when given
        bool removed;
        const char* expected;
    } cases[] = {
        {"a working one, last", "<e k='1'/>", "w", nullptr, true, "<e k='1'/>"},
        {"a working one before a real one", "<e k='1'/>", "w", "z", true, "<e k=\"1\" z=\"2\"/>"},
        {"a working one in other letters", "<e k='1'/>", "W", nullptr, true, "<e k='1'/>"},
        {"a real one the working one set", "<e w='a' k='1'/>", "w", nullptr, true, "<e k=\"1\"/>"},
        {"a real one, last", "<e k='1' w='a'/>", nullptr, nullptr, true, "<e k=\"1\"/>"},
        {"real ones in both letter cases", "<e w='a' k='1' W='b'/>", nullptr, nullptr, true, "<e k=\"1\"/>"},
        {"none", "<e k='1'/>", nullptr, "z", false, "<e k=\"1\" z=\"2\"/>"},
    };
    for (const auto& c : cases) {
        XmlDocumentPtr doc = Load(QString::fromLatin1(c.input));
        XmlNode e = doc->DocumentElement();
        if (c.working) e.SetWorkingAttribute(QString::fromLatin1(c.working), QStringLiteral("u1"));
        if (c.after) e.SetAttribute(QString::fromLatin1(c.after), QStringLiteral("2"));
        EXPECT_EQ(e.RemoveAttributes(QLatin1StringView("w")), c.removed) << c.name;
        EXPECT_FALSE(e.HasAttribute(QStringLiteral("w"))) << c.name;
        EXPECT_EQ(doc->ToString(), QString::fromLatin1(c.expected)) << c.name;
    }
}

// Many working attributes, set, taken away in a scattered order and some made
// real, are each told apart from the real ones: only the real ones are written.
TEST(XmlDocument, ManyWorkingAttributesStayApartFromRealOnes)
{
    constexpr int kElements = 3000;
    const auto textWith = [](const std::function<QString(int)>& extra) {
        QString text = QStringLiteral("<r>");
        for (int i = 0; i < kElements; ++i)
            text += QStringLiteral("<e n=\"%1\"%2/>").arg(i).arg(extra(i));
        return text + QStringLiteral("</r>");
    };
    const QString text = textWith([](int) { return QString(); });
    XmlDocumentPtr doc = Load(text);
    QList<XmlNode> elements = doc->DocumentElement().Children();
    ASSERT_EQ(elements.size(), kElements);
    for (XmlNode& e : elements)
        e.SetWorkingAttribute(QLatin1StringView("w"), QStringLiteral("u"));
    EXPECT_EQ(doc->ToString(), text);
    // Taken away scattered over the set, then some of those left made real.
    for (int i = kElements - 1; i >= 0; i -= 3)
        EXPECT_TRUE(elements[i].RemoveAttribute(QLatin1StringView("w"))) << i;
    for (int i = 0; i < kElements; i += 7)
        elements[i].SetAttribute(QStringLiteral("w"), QStringLiteral("r"));
    const auto removed = [](int i) { return (kElements - 1 - i) % 3 == 0; };
    const auto real = [](int i) { return i % 7 == 0; };
    for (int i = 0; i < kElements; ++i) {
        const QString expected = real(i) ? QStringLiteral("r") : removed(i) ? QString() : QStringLiteral("u");
        EXPECT_EQ(elements[i].GetAttribute(QStringLiteral("w")), expected) << i;
    }
    EXPECT_EQ(doc->ToString(),
              textWith([&](int i) { return real(i) ? QStringLiteral(" w=\"r\"") : QString(); }));
}

// A walk's child tells the first of several names it has as NameIs tells
// each: letter case ignored, names beyond ASCII compared as text, none for
// a child without a name.
TEST(XmlDocument, AWalksChildFindsTheFirstOfSeveralNamesItHas)
{
    static constexpr QLatin1StringView names[] = {QLatin1StringView("Content"), QLatin1StringView("Br"),
                                                  QLatin1StringView("Caf\xe9"), QLatin1StringView("br")};
    XmlDocumentPtr doc =
        Load(QStringLiteral("<r><Content/><bR/><CAF\u00c9/><Contents/><Conten/><x/><?Br d?>t<!--Br--></r>"));
    QList<qsizetype> found;
    // A walk holds on to the parent handle it is given.
    const XmlNode root = doc->DocumentElement();
    for (XmlChildWalk child(root); !child.AtEnd(); child.Next()) {
        found << child.IndexOfName(names);
        qsizetype byEach = -1;
        for (qsizetype i = 3; i >= 0; --i)
            if (child.NameIs(names[i])) byEach = i;
        EXPECT_EQ(found.last(), byEach) << found.size();
    }
    EXPECT_EQ(found, (QList<qsizetype>{0, 1, 2, -1, -1, -1, 1, -1, -1}));
}

// A name is the one asked for exactly when its text compares equal to it, as
// Qt compares texts: as written, or without regard to letter case, names of
// other lengths, beyond ASCII and letters that fold to ASCII ones included.
// An attribute is found by its name as GetAttribute compares: letter case ignored.
TEST(XmlDocument, NamesCompareAsTheirTexts)
{
    const QStringList owns{QStringLiteral("CharacterStyleRange"), QStringLiteral("Br"), QStringLiteral("key"),
                           QStringLiteral("Gr\u00f6\u00dfe"), QStringLiteral("ABCDEFGHIJKLMNOPQ")};
    const QStringList asked{QStringLiteral("CharacterStyleRange"), QStringLiteral("characterstylerange"),
                            QStringLiteral("CharacterStyleRang"), QStringLiteral("CharacterStyleRanges"),
                            QStringLiteral("CharacterStyleRangf"), QStringLiteral("bR"), QStringLiteral("B"),
                            QStringLiteral("\u212Aey"), QStringLiteral("KEY"), QStringLiteral("k\u00e9y"),
                            QStringLiteral("GR\u00d6\u00dfE"), QStringLiteral("Gro\u00dfe"),
                            // The bytes of "Gr\u00f6\u00dfe" in UTF-8, read as Latin-1.
                            QStringLiteral("Gr\u00c3\u00b6\u00c3\u009fe"),
                            QStringLiteral("abcdefghijklmnopq"), QStringLiteral("ABCDEFGHIJKLMNOPq"),
                            QStringLiteral("ABCDEFGH\u00c9JKLMNOPQ")};
    for (const QString& own : owns) {
        XmlDocumentPtr doc = Load(QStringLiteral("<r><") + own + QStringLiteral("/><e ") + own +
                                  QStringLiteral("=\"v\"/></r>"));
        const XmlNode root = doc->DocumentElement();
        const XmlNode node = root.FirstChild();
        const XmlChildWalk walk(root);
        const XmlNode element = node.NextSibling();
        const XmlAttributes attributes(element);
        const auto where = [&own](const QString& name, Qt::CaseSensitivity cs) {
            return (own + QLatin1Char(' ') + name + QLatin1Char(' ') + QString::number(cs)).toStdString();
        };
        for (const QString& name : asked) {
            for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
                const bool expected = own.compare(name, cs) == 0;
                const QString value = expected ? QStringLiteral("v") : QString();
                EXPECT_EQ(node.NameIs(QStringView(name), cs), expected) << where(name, cs);
                if (cs == Qt::CaseInsensitive) {
                    EXPECT_EQ(element.GetAttribute(name), value) << where(name, cs);
                }
                const bool latin1 =
                    std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x100; });
                if (!latin1) continue;
                const QByteArray bytes = name.toLatin1();
                const QLatin1StringView view(bytes);
                EXPECT_EQ(node.NameIs(view, cs), expected) << where(name, cs);
                EXPECT_EQ(walk.NameIs(view, cs), expected) << where(name, cs);
                if (cs == Qt::CaseInsensitive) {
                    const QLatin1StringView names[] = {QLatin1StringView("none"), view};
                    EXPECT_EQ(walk.IndexOfName(names), expected ? 1 : -1) << where(name, Qt::CaseInsensitive);
                    EXPECT_EQ(element.GetAttribute(view), value) << where(name, cs);
                    EXPECT_EQ(attributes.Get(view), value) << where(name, cs);
                }
            }
        }
    }
}

// An attribute read through a cache gives what GetAttribute gives; a value
// equal to the one read before comes back as that same text, a different
// one (or one only equal without regard to case) as its own.
TEST(XmlDocument, AttributesReadThroughACacheShareRepeatedValues)
{
    XmlDocumentPtr doc = Load(QStringLiteral("<r><e s=\"P/caf\u00e9\"/><e s=\"P/caf\u00e9\"/><e "
                                             "S=\"p/CAF\u00c9\"/><e/><e s=\"p/CAF\u00c9\"/></r>"));
    XmlValueCache cache;
    QList<QString> read;
    for (XmlNode e = doc->DocumentElement().FirstChild(); !e.IsNull(); e = e.NextSibling()) {
        read << e.GetAttribute(QLatin1StringView("s"), cache);
        EXPECT_EQ(read.last(), e.GetAttribute(QLatin1StringView("s")));
    }
    ASSERT_EQ(read.size(), 5);
    EXPECT_EQ(read[0], QStringLiteral("P/caf\u00e9"));
    EXPECT_TRUE(read[1].isSharedWith(read[0]));
    EXPECT_EQ(read[2], QStringLiteral("p/CAF\u00c9"));
    EXPECT_FALSE(read[2].isSharedWith(read[0]));
    EXPECT_TRUE(read[3].isNull());
    // An absent value leaves the cache as it was.
    EXPECT_TRUE(read[4].isSharedWith(read[2]));
}

// Changes that come to nothing (markup changed back, working attributes
// only) give back the loaded bytes themselves; any change of the tree's
// shape is written.
TEST(XmlDocument, ChangesThatComeToNothingGiveBackTheLoadedBytes)
{
    const QByteArray bytes("\xEF\xBB\xBF<r a=\"1\"><e>t</e></r>");
    XmlDocumentPtr doc = XmlDocument::Create();
    doc->SetPreserveWhitespace(true);
    doc->LoadXml(bytes);
    XmlNode root = doc->DocumentElement();
    root.SetAttribute(QStringLiteral("a"), QStringLiteral("2"));
    root.FirstChild().FirstChild().SetValue(QStringLiteral("u"));
    root.SetAttribute(QStringLiteral("a"), QStringLiteral("1"));
    root.FirstChild().FirstChild().SetValue(QStringLiteral("t"));
    EXPECT_EQ(doc->ToBytes(), bytes);
    EXPECT_EQ(doc->ToString(), QStringLiteral("<r a=\"1\"><e>t</e></r>"));
    root.AppendChild(root.RemoveChild(root.FirstChild()));
    EXPECT_EQ(doc->ToBytes(), bytes);
    root.AppendChild(doc->CreateElement(QStringLiteral("f")));
    EXPECT_EQ(doc->ToBytes(), QByteArray("\xEF\xBB\xBF<r a=\"1\"><e>t</e><f /></r>"));
}

// The walk over a node's children sees each child as a handle of it does,
// forwards and backwards, edited nodes and hidden top-level nodes included.
TEST(XmlDocument, ChildWalkSeesTheChildrenAsHandlesDo)
{
    const auto expectSame = [](const XmlChildWalk& walk, const XmlNode& node) {
        ASSERT_EQ(walk.AtEnd(), node.IsNull());
        if (node.IsNull()) return;
        EXPECT_EQ(walk.Identity(), node.Identity());
        EXPECT_EQ(walk.Node(), node);
        EXPECT_EQ(walk.Type(), node.Type());
        const QByteArray name = node.Name().toLatin1();
        EXPECT_TRUE(walk.NameIs(QLatin1StringView(name)));
        EXPECT_EQ(walk.NameIs(QLatin1StringView(name.toLower()), Qt::CaseSensitive),
                  node.NameIs(QLatin1StringView(name.toLower()), Qt::CaseSensitive));
        EXPECT_FALSE(walk.NameIs(QLatin1StringView(name + "x")));
        EXPECT_EQ(walk.IsWhitespaceText(), node.IsWhitespaceText());
        EXPECT_EQ(walk.Value(), node.Value());
        const QString inner = node.FirstChild().Value();
        EXPECT_EQ(walk.HoldsTextAlone(inner), node.HoldsTextAlone(inner));
        for (const QByteArray& bytes : {node.ToUtf8(), node.ToUtf8() + ' ', QByteArray("\n\t")})
            EXPECT_EQ(walk.WritesAs(bytes), node.WritesAs(bytes));
    };
    const auto expectWalks = [&](const XmlNode& parent) {
        const QList<XmlNode> children = parent.Children();
        XmlChildWalk forward(parent);
        for (const XmlNode& child : children) {
            expectSame(forward, child);
            forward.Next();
        }
        EXPECT_TRUE(forward.AtEnd());
        XmlChildWalk backward(parent, true);
        for (qsizetype i = children.size() - 1; i >= 0; --i) {
            expectSame(backward, children.at(i));
            backward.Previous();
        }
        EXPECT_TRUE(backward.AtEnd());
    };
    const QString cases[] = {
        QStringLiteral("<r/>"),
        QStringLiteral(
            "<r>\n\t<a x=\"1\">caf\u00e9 &amp; &#x2028;</a>\n\t<Br/>\n\t<?ACE 7?><!--c--><![CDATA[d]]>"
            "&#9;\n\t<\u00e9t\u00e9>x</\u00e9t\u00e9> t </r>"),
        QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE r>\n<?aid s=\"1\"?>\n<!--c-->\n<r><a>b</a></r>\n"),
    };
    for (const QString& xml : cases) {
        SCOPED_TRACE(xml.toStdString());
        const XmlDocumentPtr doc = Load(xml);
        XmlNode root = doc->DocumentElement();
        // The layout as it was read.
        if (const XmlChildWalk first(root); first.IsWhitespaceText()) {
            EXPECT_TRUE(first.WritesAs("\n\t"));
        }
        expectWalks(root.Parent());
        expectWalks(root);
        // Edited: a child changed, one added, one taken away.
        if (XmlNode first = root.FirstChild(); !first.IsNull()) {
            if (first.IsElement())
                first.SetAttribute(QStringLiteral("y"), QStringLiteral("2"));
            else
                first.SetValue(QStringLiteral(" changed "));
        }
        root.AppendChild(doc->CreateElement(QStringLiteral("New")));
        if (const XmlNode gone = root.LastChild().PreviousSibling(); !gone.IsNull()) root.RemoveChild(gone);
        expectWalks(root);
    }
}

// Below a node no change reached, a child said to stand in the text read as
// some bytes writes as them, whatever form the text gave it; the walk inside
// a child sees what a walk over its handle sees. A change below the node ends
// it; one of the node's own attributes does not.
TEST(XmlDocument, ChildStandingAsLoadedWritesAsItStands)
{
    static const char* const pieces[] = {"\n\t",          "\r\n\t",
                                         "&#9;\n\t",      " ",
                                         "<Br/>",         "<Br />",
                                         "<Br></Br>",     "<BR/>",
                                         "<Br a=\"1\"/>", "<Content>x</Content>",
                                         "<Content/>",    "<Content>a<?ACE 7?>b</Content>",
                                         "<!--c-->",      "t&amp;t",
                                         "<![CDATA[d]]>"};
    const QByteArray candidates[] = {"\n\t",   "\r\n\t", " ",       "<Br/>",
                                     "<Br />", "<BR/>",  "t&amp;t", "<Br a=\"1\"/>"};
    int standing = 0;
    for (quint32 seed = 1; seed <= 100; ++seed) {
        QRandomGenerator random(seed);
        QString xml = QStringLiteral("<r a=\"0\">");
        const int count = static_cast<int>(random.bounded(12));
        for (int i = 0; i < count; ++i)
            xml += QString::fromUtf8(pieces[random.bounded(static_cast<int>(std::size(pieces)))]);
        xml += QStringLiteral("</r>");
        SCOPED_TRACE(xml.toStdString());
        const XmlDocumentPtr doc = Load(xml);
        XmlNode root = doc->DocumentElement();
        ASSERT_TRUE(root.ChildrenAsLoaded());
        // Without a reference, a text's value tells whether it stands as some bytes.
        const bool asRead = root.TextsStandAsRead();
        EXPECT_EQ(asRead, !xml.contains(u'&'));
        for (XmlChildWalk child(root); !child.AtEnd(); child.Next()) {
            for (const QByteArray& bytes : candidates) {
                if (asRead && child.Type() == XmlNodeType::Text && !bytes.contains('<')) {
                    EXPECT_EQ(child.ValueIs(bytes), child.StandsAs(bytes)) << bytes.toStdString();
                }
                if (!child.StandsAs(bytes)) continue;
                ++standing;
                EXPECT_TRUE(child.WritesAs(bytes)) << bytes.toStdString();
            }
            const XmlNode node = child.Node();
            EXPECT_EQ(child.HoldsOneText(), node.IsElement() && !node.FirstChild().IsNull() &&
                                                node.FirstChild().Type() == XmlNodeType::Text &&
                                                node.FirstChild().NextSibling().IsNull());
            EXPECT_EQ(child.OneText(),
                      child.HoldsOneText() ? std::optional(node.FirstChild().Value()) : std::nullopt);
            XmlChildWalk inside = child.Inside();
            for (const XmlNode& grandchild : node.Children()) {
                ASSERT_FALSE(inside.AtEnd());
                EXPECT_EQ(inside.Identity(), grandchild.Identity());
                inside.Next();
            }
            EXPECT_TRUE(inside.AtEnd());
        }
        root.SetAttribute(QStringLiteral("a"), QStringLiteral("1"));
        EXPECT_TRUE(root.ChildrenAsLoaded());
        EXPECT_EQ(root.TextsStandAsRead(), asRead);
        for (XmlNode child = root.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
            if (!child.IsElement()) continue;
            child.SetAttribute(QStringLiteral("b"), QStringLiteral("2"));
            EXPECT_FALSE(root.ChildrenAsLoaded());
            EXPECT_FALSE(root.TextsStandAsRead());
            break;
        }
    }
    EXPECT_GT(standing, 100);
}
