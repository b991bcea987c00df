// The subset of ECMAScript-for-XML objects the generated scripts use.
#include "framework/XmlLimits.h"
#include "framework/ZipArchive.h"
#include "layouthost/HostXml.h"
#include "layouthost/ScriptHost.h"
#include "tests/common/Samples.h"
#include "tests/common/TestHome.h"
#include "TextPrinters.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <vector>

using layouthost::ScriptHost;
using layouthost::ScriptResult;

namespace {

// Fixture that tests the host's XML objects from the outside: script text goes into a ScriptHost,
// and the run's result or error comes back as text to compare. Value serves the expressions that
// must succeed, while tests expecting a failure call m_host.Run themselves and look at the error
// or at what the script's own catch returns. GoogleTest builds a new fixture for each test, so
// tests do not share a host, but the runs inside one test do.
class XmlObjectTest : public ::testing::Test
{
protected:
    // The expression's value as text, after the set-up lines.
    QString Value(const QString& setup, const QString& expression)
    {
        // String() turns numbers, booleans, null, undefined and XML objects alike into text, so
        // one comparison fits them all. It also means the argument must be a single expression;
        // statements belong in the set-up. The line break lets the set-up end without one, or be
        // empty.
        const ScriptResult result =
            m_host.Run(setup + QStringLiteral("\nString(") + expression + QStringLiteral(");"));
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failed run the caller's comparison still takes place.
        EXPECT_TRUE(result.ok) << expression.toStdString() << ": " << result.error.toStdString();
        return result.result;
    }

    ScriptHost m_host;
};

// The doubled backslash leaves an escape for the script to resolve, so its string literal stays on
// one line while the XML gets real line breaks. The root holds three elements and four runs of
// whitespace around them, which gives the child counts of 3 and 7 expected below.
const QString kNotes = QStringLiteral("var notes = new XML('<Notes version=\"2\">\\n  <Note SpreadIdx=\"3\" "
                                      "left=\"1.5\">First &amp; best</Note>\\n"
                                      "  <Note SpreadIdx=\"4\">  Second  </Note>\\n  <Other/>\\n</Notes>');");

// The text as a script string literal.
QString Literal(const QString& text)
{
    // The text travels as the only item of a JSON array, and cutting the first and last character
    // removes the brackets. For a"b the array is ["a\"b"] and the result "a\"b", with its quotes
    // still on.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// One row of the table: a script expression and the text String() must make of it.
struct ValueCase
{
    const char* expression;
    const char* expected;
};

TEST_F(XmlObjectTest, DefaultSettingsDropWhitespaceAndPrettyPrint)
{
    // A name that matches nothing gives an empty list, with length 0 and empty text, while an
    // index past the end gives undefined. Names are case-sensitive, and child() takes "2" as an
    // index just like 2. A call on a list gathers from its members: notes.Note.child(0) has length
    // 2, one text node from each Note.
    const std::vector<ValueCase> cases{
        {"notes.name()", "Notes"},
        {"notes.name().toString()", "Notes"},
        {"notes.Note.length()", "2"},
        {"notes.Note[0].toString()", "First & best"},
        {"notes.Note[1]", "  Second  "},
        {"notes.Note[2]", "undefined"},
        {"notes.Missing.length()", "0"},
        {"notes.Missing.toString() === \"\"", "true"},
        {"notes.note.length()", "0"},
        {"notes.Note[0]['@SpreadIdx']", "3"},
        {"notes.Note[0]['@' + 'left'].toString()", "1.5"},
        {"notes.Note[0]['@top'].toString() === \"\"", "true"},
        {"notes.Note[0]['@spreadidx'].length()", "0"},
        {"notes['@version']", "2"},
        {"notes.Note['@SpreadIdx'].length()", "2"},
        {"notes.children().length()", "3"},
        {"notes.Note[0].children()[0].name()", "null"},
        {"notes.Note[0].name() != null", "true"},
        {"notes.Other.name()", "Other"},
        {"notes.Other[0].hasSimpleContent()", "true"},
        {"notes.hasComplexContent()", "true"},
        {"notes.Note[0] instanceof XML", "true"},
        {"notes.Note instanceof XMLList", "true"},
        {"notes.Note instanceof XML", "false"},
        {"notes.Note[0] == null", "false"},
        {"notes.Note[0] == NothingEnum.nothing", "false"},
        {"typeof notes.Note[0].toString", "function"},
        {"notes.Note[0].parent().name()", "Notes"},
        {"\"\" + notes.Note[0]", "First & best"},
        {"notes.child(\"Note\").length()", "2"},
        {"notes.child(\"Note\")[1]['@SpreadIdx']", "4"},
        {"notes.child(\"note\").length()", "0"},
        {"notes.child(\"*\").length()", "3"},
        {"notes.child(2).name()", "Other"},
        {"notes.child(\"2\").name()", "Other"},
        {"notes.child(3).length()", "0"},
        {"notes.Note.child(0).length()", "2"},
        {"notes.child(\"Note\").child(\"Missing\").length()", "0"},
        {"notes.Other[0].child(\"Note\").length()", "0"},
    };
    // The set-up runs again for each row, so every expression starts from a newly parsed document.
    for (const ValueCase& c : cases)
        EXPECT_EQ(Value(kNotes, QString::fromUtf8(c.expression)), QString::fromUtf8(c.expected))
            << c.expression;

    // Pretty printing trims text on output: the second Note reads as "  Second  " in the table
    // above, yet is written without its spaces. The decoded ampersand is escaped again.
    EXPECT_EQ(Value(kNotes, QStringLiteral("notes.toString()")),
              QStringLiteral("<Notes version=\"2\">\n"
                             "  <Note SpreadIdx=\"3\" left=\"1.5\">First &amp; best</Note>\n"
                             "  <Note SpreadIdx=\"4\">Second</Note>\n"
                             "  <Other/>\n"
                             "</Notes>"));
}

TEST_F(XmlObjectTest, SettingsForTheNotesFile)
{
    // The settings come before the parse because ignoreWhitespace acts while text is read; set
    // afterwards, it could not bring back dropped whitespace.
    const QString setup =
        QStringLiteral("XML.prettyPrinting = false;\nXML.ignoreWhitespace = false;\n") + kNotes;
    // Three elements plus the four whitespace runs, now kept as text nodes.
    EXPECT_EQ(Value(setup, QStringLiteral("notes.children().length()")), QStringLiteral("7"));
    EXPECT_EQ(Value(setup, QStringLiteral("notes.Note.length()")), QStringLiteral("2"));
    // With both settings off the output equals the source text, character for character.
    EXPECT_EQ(
        Value(setup, QStringLiteral("notes.toString()")),
        QStringLiteral("<Notes version=\"2\">\n  <Note SpreadIdx=\"3\" left=\"1.5\">First &amp; best</Note>\n"
                       "  <Note SpreadIdx=\"4\">  Second  </Note>\n  <Other/>\n</Notes>"));
    // The members follow one another directly, because the whitespace between them belongs to the
    // parent and not to the list.
    EXPECT_EQ(Value(setup, QStringLiteral("notes.Note.toString()")),
              QStringLiteral("<Note SpreadIdx=\"3\" left=\"1.5\">First &amp; best</Note>"
                             "<Note SpreadIdx=\"4\">  Second  </Note>"));
}

TEST_F(XmlObjectTest, OtherSources)
{
    // The XML declaration and the line break after it are accepted ahead of the root, and the
    // entity in the attribute value is decoded.
    EXPECT_EQ(Value(QString(),
                    QStringLiteral("new XML('<?xml version=\"1.0\" encoding=\"UTF-8\"?>\\n<a b=\"&lt;\"/>')"
                                   "['@b']")),
              QStringLiteral("<"));
    EXPECT_EQ(Value(QString(), QStringLiteral("new XML('<a><![CDATA[x < y]]></a>')")),
              QStringLiteral("x < y"));
    // Text without markup becomes a text node instead of raising an error.
    EXPECT_EQ(Value(QString(), QStringLiteral("new XML('plain text').nodeKind()")), QStringLiteral("text"));
    EXPECT_EQ(Value(QString(), QStringLiteral("XML('<a/>').name()")), QStringLiteral("a"));
    // An XML object is accepted as a source too, and the result is rooted at the given element,
    // not at its former parent.
    EXPECT_EQ(Value(QString(), QStringLiteral("new XML(new XML('<a><b/></a>').b[0]).name()")),
              QStringLiteral("b"));
    // The prefix stays part of the name as written.
    EXPECT_EQ(Value(QString(), QStringLiteral("new XML('<x:a xmlns:x=\"u\"/>').name()")),
              QStringLiteral("x:a"));
}

TEST_F(XmlObjectTest, BrokenTextRaisesASyntaxError)
{
    // In order: a wrong closing tag, two roots, an unfinished tag and an undeclared entity. None
    // holds a single quote, which would end the script literal they are placed in.
    for (const char* text : {"<a><b></a>", "<a/><b/>", "<a", "<a>&undefined;</a>"}) {
        // The value of the last statement run is the result, so text that was wrongly accepted
        // shows up as "parsed".
        const ScriptResult result = m_host.Run(QStringLiteral("try { new XML('") + QString::fromUtf8(text) +
                                               QStringLiteral("'); \"parsed\"; } catch (e) { e.name; }"));
        EXPECT_EQ(result.result, QStringLiteral("SyntaxError")) << text;
    }
}

TEST_F(XmlObjectTest, NoDocumentTypeDeclarationIsRead)
{
    // The file really exists and can be read, so an external entity that was resolved would put
    // its content into the result.
    const QString secret = qmtest::MakeTempFolder(QStringLiteral("xml")) + QStringLiteral("/secret.txt");
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("TOP SECRET");
    file.close();
    // Each level multiplies by ten: a is 10 characters, b 100 and c 1000, so the root would expand
    // to 3000. That is small enough for the test to end even if the text were expanded.
    const QString laughs = QStringLiteral("<!DOCTYPE n [<!ENTITY a \"aaaaaaaaaa\">") +
                           QStringLiteral("<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">") +
                           QStringLiteral("<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><n>&c;&c;&c;</n>");
    // An external entity, an external subset, a plain internal entity and nested entities. All
    // four must give the same message, so the declaration itself is refused, whatever it contains.
    const std::vector<QString> texts{
        QStringLiteral("<!DOCTYPE n [<!ENTITY x SYSTEM \"file://%1\">]><n>&x;</n>").arg(secret),
        QStringLiteral("<!DOCTYPE n SYSTEM \"file://%1\"><n/>").arg(secret),
        QStringLiteral("<!DOCTYPE n [<!ENTITY y \"inner\">]><n>&y;</n>"),
        laughs,
    };
    for (const QString& text : texts) {
        // Literal is needed here because the texts contain double quotes.
        const ScriptResult result = m_host.Run(QStringLiteral("var t = ") + Literal(text) +
                                               QStringLiteral(";\ntry { String(new XML(t)); } catch (e) "
                                                              "{ e.name + ': ' + e.message; }"));
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(result.result,
                  QStringLiteral("SyntaxError: XML text with a document type declaration is not read here"))
            << text.toStdString();
    }
}

TEST_F(XmlObjectTest, NestingUpToTheDepthLimitReadsAndDeeperIsAScriptError)
{
    // Returns a quoted script literal, ready to stand as an argument.
    const auto nested = [](int depth) {
        return QStringLiteral("'") + QStringLiteral("<b>").repeated(depth) +
               QStringLiteral("</b>").repeated(depth) + QStringLiteral("'");
    };
    const int limit = layouthost::HostXml::kMaxDepth;
    // Each level takes 7 characters, 3 to open and 4 to close, and the innermost shrinks from 7 to
    // 4. At depth 2 that is <b><b/></b>, 11 characters, or 2 * 7 - 3. Pretty printing is off
    // because line breaks and indents would add to the length.
    EXPECT_EQ(Value(QStringLiteral("XML.prettyPrinting = false; var x = new XML(") + nested(limit) +
                        QStringLiteral(");"),
                    QStringLiteral("x.toXMLString().length")),
              QString::number(limit * 7 - 3))
        << "the innermost element is written as <b/>";
    // Not even closed: the reader stops at the depth, long before the end.
    for (const int depth : {limit + 1, 20000}) {
        // Joining an array of depth + 1 empty slots yields depth separators, so that many <b> tags
        // follow the <a>. Building them in the script keeps its own text short.
        const ScriptResult result =
            m_host.Run(QStringLiteral("new XML('<a>' + new Array(") + QString::number(depth + 1) +
                       QStringLiteral(").join('<b>') + '</a>');"));
        // Nothing catches the error here, so the run itself fails and reports it.
        EXPECT_FALSE(result.ok) << depth;
        EXPECT_TRUE(
            result.error.startsWith(QStringLiteral("SyntaxError: XML text nests elements deeper than")))
            << result.error.toStdString();
        // The host must still run scripts after a refused document.
        EXPECT_EQ(m_host.Run(QStringLiteral("1 + 1")).result, QStringLiteral("2"));
    }
}

TEST_F(XmlObjectTest, ManyObjectsInAnEngineThatKeepsItsGlobalsReadRightAfterTheCollectorRan)
{
    // Enough objects that the engine collects garbage between and within runs.
    const QString script = QStringLiteral("#targetengine \"xml\"\n"
                                          "var last = '';\n"
                                          "for (var i = 0; i < 2000; i++) {\n"
                                          "  var n = new XML('<a><b c=\"1\"/><b c=\"' + i + '\"/></a>');\n"
                                          "  last = [n.child('b')[1]['@c'], n.b.length(), n.b[0] instanceof "
                                          "XML, n.b instanceof XMLList].join();\n"
                                          "}\n"
                                          "last;");
    // All runs use the same host and name the same engine, so later runs replace objects that
    // earlier ones left in its globals.
    for (int run = 0; run < 4; ++run) {
        const ScriptResult result = m_host.Run(script);
        EXPECT_TRUE(result.ok) << run << ": " << result.error.toStdString();
        // From the last round: the second b's attribute, the number of b elements, and the types
        // of one member and of the list.
        EXPECT_EQ(result.result, QStringLiteral("1999,2,true,true")) << run;
    }
}

// The entry's bytes, empty when the package has none by that name.
QByteArray PackageEntry(const QString& package, const QString& name)
{
    // Opening can fail in two ways, with a null pointer or with a reader whose status is not kOk,
    // and both count as no entry.
    const std::unique_ptr<ZipReader> zip = ZipReader::OpenFile(package);
    if (!zip || zip->Status() != ZipReader::kOk) return {};
    for (int64_t i = 0; i < zip->Count(); ++i) {
        if (zip->EntryAt(i).name != name) continue;
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        // A failed extraction also gives empty bytes, so the caller cannot tell it from a missing
        // entry; the test below stops on either.
        return zip->Extract(i, out, int64_t{64} * 1024 * 1024) ? out.data() : QByteArray();
    }
    return {};
}

// The most attributes one element of the text carries, as another reader counts them.
int MostAttributes(const QByteArray& xml)
{
    pugi::xml_document document;
    // No count can be -1, so text that pugixml cannot read never matches a script's answer.
    if (!document.load_buffer(xml.constData(), static_cast<size_t>(xml.size()))) return -1;
    int most = 0;
    // The path selects every element at any depth, the root included.
    for (const pugi::xpath_node& found : document.select_nodes("//*")) {
        const auto attributes = found.node().attributes();
        most = std::max(most, static_cast<int>(std::distance(attributes.begin(), attributes.end())));
    }
    return most;
}

// The styles and defaults of real layout documents carry elements of close to
// three hundred attributes; a script reads them as the layout application
// does. A flood past the bound is refused for what it is.
TEST_F(XmlObjectTest, ElementsOfManyAttributesReadUpToTheBoundAndAFloodIsRefused)
{
    SKIP_WITHOUT_SAMPLE("interview.idml");
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("attributes"));
    // The names are numbered because XML forbids repeating an attribute on an element. A count of
    // 2 gives <Notes a0="0" a1="1"/>.
    const auto flood = [](int count) {
        QByteArray text = "<Notes";
        for (int i = 0; i < count; ++i)
            text += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i % 7) + "\"";
        return text + "/>";
    };
    // The cases and the expected message are built from the constant, so they follow when it
    // changes. The bound itself must still be read; one more must not.
    const int bound = XmlLimits::kMaxAttributesPerElement;
    const struct
    {
        const char* what;
        QByteArray text;
        bool read;
    } cases[] = {
        {"a real document's styles",
         PackageEntry(qmtest::SamplePath(QStringLiteral("interview.idml")),
                      QStringLiteral("Resources/Styles.xml")),
         true},
        {"a real document's preferences",
         PackageEntry(qmtest::SamplePath(QStringLiteral("interview.idml")),
                      QStringLiteral("Resources/Preferences.xml")),
         true},
        {"an element at the bound", flood(bound), true},
        {"an element one past the bound", flood(bound + 1), false},
        {"a flood", flood(100000), false},
    };
    // Through a file, as a script reads a package's part it unpacked.
    const QString script =
        QStringLiteral("var f = File(\"%1/part.xml\"); f.encoding = \"UTF-8\"; f.open(\"r\"); var t = "
                       "f.read(); f.close();\n"
                       "function most(n) {\n"
                       "  var m = n.attributes().length(), c = n.elements();\n"
                       "  for (var i = 0; i < c.length(); i++) m = Math.max(m, most(c[i]));\n"
                       "  return m;\n"
                       "}\n"
                       "try { String(most(new XML(t))); } catch (e) { e.name + \": \" + e.message; }")
            .arg(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Guards the package entries: an empty text would say nothing about attributes.
        ASSERT_FALSE(c.text.isEmpty());
        QFile part(folder + QStringLiteral("/part.xml"));
        // The same file serves all cases, so it is truncated to keep a longer earlier text from
        // trailing behind a shorter one.
        ASSERT_TRUE(part.open(QIODevice::WriteOnly | QIODevice::Truncate));
        part.write(c.text);
        // Closing writes out buffered bytes before the script opens the file.
        part.close();
        const ScriptResult result = m_host.Run(script);
        // Holds for refused texts too, because the script catches the error and returns it as its
        // result.
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        if (c.read) {
            // The script walks the elements recursively for the largest attribute count, and
            // pugixml counts the same bytes independently.
            EXPECT_EQ(result.result.toStdString(), std::to_string(MostAttributes(c.text)));
            continue;
        }
        // The whole message is compared, so a syntax error for another reason does not pass as the
        // refusal.
        EXPECT_EQ(result.result.toStdString(),
                  "SyntaxError: XML text has too many attributes: an element carries more than " +
                      std::to_string(bound));
    }
}

TEST_F(XmlObjectTest, XmlObjectsCannotBeChanged)
{
    // A write that was accepted or silently ignored would return "changed"; only a thrown
    // TypeError passes.
    const ScriptResult result =
        m_host.Run(kNotes + QStringLiteral("\ntry { notes.Note = 1; \"changed\"; } catch (e) { e.name; }"));
    EXPECT_EQ(result.result, QStringLiteral("TypeError"));
}

} // namespace
