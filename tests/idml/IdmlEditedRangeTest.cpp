#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Contents.h"
#include "idml/IDML_ParagraphStyleRun.h"
#include "IdmlTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

using namespace idmltest;
using CT = IDML_Global::e_IDML_ContentType;

// A character range written back after an edit keeps, byte for byte, every
// child the edit did not reach, and the file is the one the writer has always
// written for it: the digests of the edited files were taken from the writer
// that rewrote the whole range (QM_RECORD_EDIT_DIGESTS=1 writes them anew).

namespace {

const QString kDigests = QStringLiteral("edited-ranges.sha1");

// Stories of one long range, as pasted text gives them, in the forms a file
// may hold them: lines repeated, entities, forced line breaks, instructions,
// comments and CDATA in "Content", empty "Content", two "Content" elements
// side by side, uneven layout, "<Br />", the range's own "Properties", now
// and then an anchored frame (read at once) or an element the reader keeps.
class LongRange
{
public:
    // Plain: text, breaks and what "Content" holds of it alone, laid out
    // evenly; text only: plain, each "Content" of one text.
    explicit LongRange(quint32 seed, bool plain = false, bool textOnly = false)
        : m_random(seed), m_plain(plain || textOnly), m_textOnly(textOnly)
    {
    }

    QByteArray Make()
    {
        const bool crlf = Below(6) == 0;
        const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>") + eol +
                      QStringLiteral("<idPkg:Story DOMVersion=\"15.1\">") + eol +
                      QStringLiteral("\t<Story Self=\"u1a2\">") + eol +
                      QStringLiteral("\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/P\">") +
                      eol + QStringLiteral("\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"C\"");
        xml += !m_plain && Below(4) == 0 ? QStringLiteral(" ParagraphBreakType=\"NextPage\">")
                                         : QStringLiteral(">");
        const QString gap = eol + QStringLiteral("\t\t\t\t");
        if (Below(3) == 0)
            xml += gap + QStringLiteral("<Properties><Leading type=\"unit\">14</Leading></Properties>");
        const int lines = 1 + Below(40);
        for (int i = 0; i < lines; ++i) {
            xml += !m_plain && Below(25) == 0 ? eol + QStringLiteral("  ") : gap;
            xml += m_plain ? PlainPiece() : Piece();
            // Text next to text is one item to the story model.
            if (Below(8) != 0 || m_plain)
                xml +=
                    gap + (!m_plain && Below(15) == 0 ? QStringLiteral("<Br />") : QStringLiteral("<Br/>"));
        }
        xml += eol + QStringLiteral("\t\t\t</CharacterStyleRange>") + eol +
               QStringLiteral("\t\t</ParagraphStyleRange>") + eol + QStringLiteral("\t</Story>") + eol +
               QStringLiteral("</idPkg:Story>") + eol;
        return xml.toUtf8();
    }

    int Below(int bound) { return static_cast<int>(m_random.bounded(bound)); }

private:
    QString Piece()
    {
        static const char* const texts[] = {"A line of text",
                                            "* * *",
                                            "it&apos;s the writer&apos;s",
                                            "caf&#233; &amp; more",
                                            "a forced&#x2028;break",
                                            "Tab<?ACE 7?>stop",
                                            "page <?ACE 18?>",
                                            "kept<?Other x?>aside",
                                            "<![CDATA[raw <data>]]>",
                                            "note<!-- said -->",
                                            "control &#x1; character",
                                            "",
                                            "A line of text"};
        switch (Below(30)) {
        case 0:
            return QStringLiteral("<Rectangle Self=\"r%1\"/>").arg(Below(1000));
        case 1:
            return QStringLiteral("<Note><Content>kept</Content></Note>");
        case 2:
            return QStringLiteral("<Content>one</Content><Content>two</Content>");
        default:
            break;
        }
        const int pick = Below(static_cast<int>(std::size(texts)) + 6);
        const QString text = pick < static_cast<int>(std::size(texts))
                                 ? QString::fromUtf8(texts[pick])
                                 : QStringLiteral("Line %1 of text").arg(Below(20));
        return QStringLiteral("<Content>") + text + QStringLiteral("</Content>");
    }

    QString PlainPiece()
    {
        static const char* const texts[] = {"A line of text",        "it&apos;s the writer&apos;s",
                                            "a forced&#x2028;break", "Tab<?ACE 7?>stop",
                                            "note<!-- said -->",     "<![CDATA[raw <data>]]>"};
        const int pick = Below(m_textOnly ? 3 + 4 : static_cast<int>(std::size(texts)) + 4);
        const QString text = pick < (m_textOnly ? 3 : static_cast<int>(std::size(texts)))
                                 ? QString::fromUtf8(texts[pick])
                                 : QStringLiteral("Line %1 of text").arg(Below(20));
        return QStringLiteral("<Content>") + text + QStringLiteral("</Content>");
    }

    QRandomGenerator m_random;
    bool m_plain = false;
    bool m_textOnly = false;
};

struct Loaded
{
    XmlDocumentPtr doc;
    XmlNode element;
    std::shared_ptr<IDML_Story> story;
};

Loaded Load(const QByteArray& bytes)
{
    Loaded loaded;
    loaded.doc = LoadXml(bytes);
    loaded.element = FindElement(loaded.doc->DocumentNode(), QStringLiteral("Story"));
    loaded.story = IDML_Story::New(loaded.element);
    return loaded;
}

// How the edited list reaches the range: as a new list, or taken into the
// list the range has where it differs (as the story model gives a range
// that keeps its run).
enum class Given { NewList, TakenIn };

// The edit a user makes, given to the range as the story model gives it: a
// new list of the items, one or more of them changed, added or taken out.
// Answers how many edits were made; repeated tells whether one of them gave
// a line the text of another.
// Kept: the new list holds the range's own items where they did not change,
// as the story model gives them (text joined to one changes it in place).
int Edit(const std::shared_ptr<IDML_CharacterStyleRun>& range, LongRange& random, bool& repeated,
         Given given = Given::NewList, bool kept = false)
{
    QList<IDML_ContentPtr> items;
    for (int32_t i = 0; i <= range->GetContentsBound(); ++i)
        items << (kept ? range->GetContents()->GetContent(i)
                       : IDML_Content::New(range->GetContentType(i), range->GetContentValue(i)));
    const auto texts = [&] {
        QList<int> at;
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i)->GetType() == CT::Text) at << i;
        return at;
    };
    const int edits = 1 + random.Below(3);
    for (int e = 0; e < edits; ++e) {
        const QList<int> at = texts();
        const int where = items.isEmpty() ? 0 : random.Below(static_cast<int>(items.size()));
        switch (random.Below(6)) {
        case 0: // a character typed
            if (!at.isEmpty()) {
                const int i = at.at(random.Below(static_cast<int>(at.size())));
                QString text = items.at(i)->GetValue().ToText();
                text.insert(random.Below(static_cast<int>(text.size()) + 1), QChar(u'x'));
                items[i] = IDML_Content::New(CT::Text, Variant(text));
            }
            break;
        case 1: // a line typed
            items.insert(where, IDML_Content::New(CT::ParagraphBreak, Variant(1100)));
            items.insert(where, IDML_Content::New(CT::Text, Variant(QStringLiteral("typed"))));
            break;
        case 2: // something deleted
            if (!items.isEmpty()) items.removeAt(where);
            break;
        case 3: // a line made the same as another
            repeated = true;
            if (at.size() > 1)
                items[at.at(random.Below(static_cast<int>(at.size())))] =
                    IDML_Content::New(CT::Text, items.at(at.first())->GetValue());
            break;
        case 4: // a line's text replaced
            repeated = true;
            if (!at.isEmpty())
                items[at.at(random.Below(static_cast<int>(at.size())))] =
                    IDML_Content::New(CT::Text, Variant(QStringLiteral("A line of text")));
            break;
        default: // nothing but a new list
            break;
        }
    }
    const auto list = IDML_Contents::New(nullptr);
    for (const auto& item : items)
        list->AddContent(item);
    if (given == Given::NewList || !range->GetContents()->TakeItemsOf(list)) range->SetContents(list);
    return edits;
}

QByteArray WriteBack(const Loaded& loaded)
{
    VizuXMLExportOptions options(QStringLiteral("\t"));
    options.IncrementLinePrefix();
    loaded.story->GetXMLObject(*loaded.doc, options);
    return loaded.doc->ToBytes();
}

// The file of a seed: the story, one range edited, written back.
struct Case
{
    QByteArray input;
    QByteArray output;
    QString edited; // the story's text after the edit
    int edits = 0;
    bool repeated = false;
    bool plain = false;
};

Case RunSeed(quint32 seed, bool plain = false, Given given = Given::NewList, bool textOnly = false)
{
    LongRange random(seed, plain, textOnly);
    Case result;
    result.input = random.Make();
    const Loaded loaded = Load(result.input);
    const auto range = loaded.story->GetStyleRun(0)->GetCharacterStyleRuns().first();
    result.edits = Edit(range, random, result.repeated, given, textOnly);
    result.edited = loaded.story->ToString();
    result.plain = plain;
    result.output = WriteBack(loaded);
    return result;
}

constexpr quint32 kCases = 400;

QString Digest(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

} // namespace

TEST(IdmlEditedRange, WritesWhatTheWholeRangeRewriteWrote)
{
    QStringList digests;
    for (quint32 seed = 1; seed <= kCases; ++seed)
        digests << QString::number(seed) + u' ' + Digest(RunSeed(seed).output);
    if (qEnvironmentVariableIsSet("QM_RECORD_EDIT_DIGESTS")) {
        QFile file(FixturePath(kDigests));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((digests.join(u'\n') + u'\n').toUtf8());
        GTEST_SKIP() << "digests recorded";
    }
    const QStringList recorded = QString::fromUtf8(ReadFixture(kDigests)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(recorded.size(), digests.size());
    for (qsizetype i = 0; i < digests.size(); ++i)
        EXPECT_EQ(digests.at(i), recorded.at(i)) << "input:\n"
                                                 << RunSeed(static_cast<quint32>(i + 1)).input.toStdString();
}

// Whatever the edit, the file reads back as the edited story; where the range
// holds text and breaks laid out evenly, the bytes before and after what one
// edit reached stay (an edit that repeats a line aside).
TEST(IdmlEditedRange, ReadsBackAsEditedAndKeepsWhatTheEditDidNotReach)
{
    int plain = 0;
    for (quint32 seed = 1; seed <= 2 * kCases; ++seed) {
        const Case edited = RunSeed(seed, seed > kCases);
        const Loaded again = Load(edited.output);
        ASSERT_TRUE(again.story) << seed;
        // Characters XML cannot hold are left out (and logged) on the way.
        if (!edited.input.contains("&#x1;")) {
            EXPECT_EQ(again.story->ToString(), edited.edited) << seed;
        }
        // A text given to a line that another has takes that line's element,
        // and each one after it the next one's.
        if (!edited.plain || edited.edits != 1 || edited.repeated) continue;
        ++plain;
        // An edit of a few items: all but a few lines' worth stays as it was.
        qsizetype head = 0;
        const qsizetype shorter = std::min(edited.input.size(), edited.output.size());
        while (head < shorter && edited.input.at(head) == edited.output.at(head))
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head && edited.input.at(edited.input.size() - 1 - tail) ==
                                            edited.output.at(edited.output.size() - 1 - tail))
            ++tail;
        EXPECT_LE(edited.input.size() - head - tail, 400) << seed << "\n" << edited.input.toStdString();
    }
    EXPECT_GT(plain, 50);
}

// The changed stretch alone taken into the range's list writes the file the
// new list writes, whatever the range holds.
TEST(IdmlEditedRange, TakingOnlyWhatChangedWritesWhatANewListWrites)
{
    for (quint32 seed = 1; seed <= 2 * kCases; ++seed) {
        const bool plain = seed > kCases;
        const Case whole = RunSeed(seed, plain, Given::NewList);
        const Case taken = RunSeed(seed, plain, Given::TakenIn);
        EXPECT_EQ(taken.edited, whole.edited) << seed;
        EXPECT_EQ(taken.output, whole.output) << seed << "\n" << whole.input.toStdString();
    }
}

// A range of text and breaks alone, its "Content" elements each of one text,
// edited with its own items kept where they did not change and only the
// changed stretch taken in: the items as read are not looked at again unless
// changed, and the file is the one a new list writes.
TEST(IdmlEditedRange, ItemsAsReadWriteWhatANewListWrites)
{
    for (quint32 seed = 1; seed <= kCases; ++seed) {
        const Case whole = RunSeed(seed, true, Given::NewList, true);
        const Case taken = RunSeed(seed, true, Given::TakenIn, true);
        EXPECT_EQ(taken.edited, whole.edited) << seed;
        EXPECT_EQ(taken.output, whole.output) << seed << "\n" << whole.input.toStdString();
    }
}

// A stretch of items replaced in place: nil items and empty text left out,
// the parents following the items, a stretch outside the list refused.
TEST(IdmlEditedRange, ReplacesAStretchOfItemsInPlace)
{
    const auto text = [](const char* value) {
        return IDML_Content::New(CT::Text, Variant(QString::fromUtf8(value)));
    };
    struct Row
    {
        int32_t first;
        int32_t count;
        QList<const char*> added;
        bool done;
        QString after;
    };
    const Row rows[] = {
        {1, 1, {"B"}, true, QStringLiteral("aBc")},
        {0, 3, {}, true, QString()},
        {3, 0, {"d", "e"}, true, QStringLiteral("acde")},
        {1, 2, {"", nullptr, "X"}, true, QStringLiteral("aX")},
        {2, 2, {"x"}, false, QStringLiteral("ac")},
        {-1, 1, {"x"}, false, QStringLiteral("ac")},
    };
    for (const Row& row : rows) {
        const auto list = IDML_Contents::New(nullptr);
        const QList<IDML_ContentPtr> read{text("a"), IDML_Content::New(CT::ParagraphBreak, Variant(1100)),
                                          text("c")};
        // Held as read: the break between the texts keeps them apart.
        for (const auto& item : read)
            list->AddContent(item);
        QList<IDML_ContentPtr> added;
        for (const char* value : row.added)
            added << (value ? text(value) : IDML_ContentPtr());
        EXPECT_EQ(list->ReplaceContents(row.first, row.count, added), row.done) << row.first;
        QString after;
        for (int32_t i = 0; i <= list->GetBound(); ++i)
            if (list->GetContentType(i) == CT::Text) after += list->GetContentValue(i).ToText();
        EXPECT_EQ(after, row.after) << row.first;
        for (int32_t i = 0; i <= list->GetBound(); ++i)
            EXPECT_EQ(list->GetContent(i)->GetCurrentParent(), list) << row.first;
        if (!row.done) continue;
        for (int32_t i = row.first; i < row.first + row.count; ++i)
            EXPECT_FALSE(read.at(i)->HasParent()) << row.first;
    }
}

// The items of a long range are made in blocks as it is read: each one lives
// as long as anything holds it, wherever it went (held alone, taken into
// another list, replaced in its own), and holds what an item made on its own
// of the same kind and value holds.
TEST(IdmlEditedRange, ItemsReadInBlocksLiveAsLongAsTheyAreHeld)
{
    const auto story = [](QRandomGenerator& random) {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<idPkg:Story DOMVersion=\"15.1\">\n\t<Story Self=\"u1a2\">\n"
                         "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/P\">\n"
                         "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"C\">";
        const int lines = 1 + static_cast<int>(random.bounded(300));
        for (int i = 0; i < lines; ++i) {
            xml += "\n\t\t\t\t<Content>Line " + QByteArray::number(i);
            if (random.bounded(4) == 0) xml += "&#x2028;broken<?ACE 7?>tab";
            xml += "</Content>\n\t\t\t\t<Br/>";
        }
        return xml +
               "\n\t\t\t</CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n\t</Story>\n</idPkg:Story>\n";
    };
    for (quint32 seed = 1; seed <= 100; ++seed) {
        QRandomGenerator random(seed);
        const QByteArray xml = story(random);
        QList<IDML_ContentPtr> alone;                   // made one by one, as read
        QList<std::pair<int, IDML_ContentPtr>> held;    // items read, held on their own
        QList<int> taken;                               // what the other list took, by place read
        const auto other = IDML_Contents::New(nullptr); // outlives the story
        {
            const Loaded loaded = Load(xml);
            const auto contents =
                loaded.story->GetStyleRun(0)->GetCharacterStyleRuns().first()->GetContents();
            ASSERT_TRUE(contents) << seed;
            for (int32_t i = 0; i <= contents->GetBound(); ++i)
                alone << IDML_Content::New(contents->GetContentType(i), contents->GetContentValue(i));
            for (int32_t i = 0; i <= contents->GetBound(); ++i) {
                const IDML_ContentPtr item = contents->GetContent(i);
                switch (random.bounded(4)) {
                case 0:
                    held.append({i, item});
                    break;
                case 1:
                    other->ReplaceContents(other->GetBound() + 1, 0, {item});
                    taken << i;
                    break;
                default:
                    break;
                }
            }
            // A stretch of the range's own replaced, then the story let go.
            const auto first = static_cast<int32_t>(random.bounded(contents->GetBound() + 1));
            const auto count = static_cast<int32_t>(random.bounded(contents->GetBound() + 1 - first));
            ASSERT_TRUE(contents->ReplaceContents(
                first, count, {IDML_Content::New(CT::Text, Variant(QStringLiteral("x")))}));
        }
        // Another story read where the first one was.
        EXPECT_TRUE(Load(story(random)).story) << seed;
        for (const auto& [at, item] : std::as_const(held)) {
            EXPECT_EQ(item->GetType(), alone.at(at)->GetType()) << seed << " " << at;
            EXPECT_EQ(item->GetValue(), alone.at(at)->GetValue()) << seed << " " << at;
            EXPECT_EQ(item->ToString(), alone.at(at)->ToString()) << seed << " " << at;
        }
        ASSERT_EQ(other->GetBound() + 1, taken.size()) << seed;
        for (int32_t i = 0; i <= other->GetBound(); ++i) {
            EXPECT_EQ(other->GetContentType(i), alone.at(taken.at(i))->GetType()) << seed << " " << i;
            EXPECT_EQ(other->GetContentValue(i), alone.at(taken.at(i))->GetValue()) << seed << " " << i;
        }
        held.clear();
        other->Clear();
    }
}
