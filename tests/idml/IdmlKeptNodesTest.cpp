#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Hyperlink.h"
#include "IdmlTestSupport.h"
#include "library/files/VizuModule_Log.h"

#include <functional>

using namespace idmltest;
using CT = IDML_Global::e_IDML_ContentType;
using VizuModule_Log::e_Level;

// A range holding what the model does not read (hyperlink destinations, index
// page references, cross-reference sources with their text, paragraph
// destinations, notes, tracked changes, XML elements, unknown processing
// instructions) keeps all of it at its place between the characters of the
// text when the range's text is edited: nothing is lost, and text on either
// side of a kept child is never written as one.

namespace {

struct Loaded
{
    QString input;
    XmlDocumentPtr doc;
    XmlNode element;
    std::shared_ptr<IDML_Story> story;
    QList<std::shared_ptr<IDML_CharacterStyleRun>> ranges;
};

Loaded LoadFixture()
{
    Loaded loaded;
    const QByteArray bytes = ReadFixture(QStringLiteral("Story_u5e0.xml"));
    loaded.input = QString::fromUtf8(bytes);
    loaded.doc = LoadXml(bytes);
    loaded.element = FindElement(loaded.doc->DocumentNode(), QStringLiteral("Story"));
    loaded.story = IDML_Story::New(loaded.element);
    loaded.ranges = loaded.story->GetCharacterStyleRuns();
    return loaded;
}

using Edit = std::function<QString(const QString&)>;

// The range's items as the story model hands a range its edited text: a new
// list, the text of each run of text items edited, every other item as it was.
IDML_ContentsPtr EditedList(const IDML_ContentsPtr& target,
                            const std::shared_ptr<IDML_CharacterStyleRun>& range, const Edit& edit)
{
    QString text;
    const auto flush = [&] {
        if (!text.isEmpty()) target->AddContent(IDML_Content::New(CT::Text, Variant(edit(text))));
        text.clear();
    };
    for (int32_t i = 0; i <= range->GetContentsBound(); ++i) {
        if (range->GetContentType(i) == CT::Text) {
            text += range->GetContentValue(i).ToText();
            continue;
        }
        flush();
        target->AddContent(IDML_Content::New(range->GetContentType(i), range->GetContentValue(i)));
    }
    flush();
    return target;
}

Edit Replace(const char* before, const char* after)
{
    return [before, after](const QString& text) {
        return QString(text).replace(QString::fromUtf8(before), QString::fromUtf8(after));
    };
}

struct Change
{
    const char* before;
    const char* after;
};

QString Expected(QString input, std::initializer_list<Change> changes)
{
    for (const Change& change : changes) {
        EXPECT_TRUE(input.contains(QString::fromUtf8(change.before))) << change.before;
        input.replace(QString::fromUtf8(change.before), QString::fromUtf8(change.after));
    }
    return input;
}

const struct
{
    const char* name;
    Edit edit;
    std::initializer_list<Change> changes;
} kTextEdits[] = {
    {"text before a kept child",
     Replace("beta", "bravo!"),
     {{"<Content>Alpha beta</Content>", "<Content>Alpha bravo!</Content>"}}},
    {"text after a kept child",
     Replace(" gamma", " GAMMA"),
     {{"<Content> gamma</Content>", "<Content> GAMMA</Content>"}}},
    {"text on both sides of a kept child",
     Replace("beta gamma", "BETA GAMMA"),
     {{"<Content>Alpha beta</Content>", "<Content>Alpha BETA</Content>"},
      {"<Content> gamma</Content>", "<Content> GAMMA</Content>"}}},
    {"text beside unknown instructions inside Content",
     Replace("theta", "THETA"),
     {{"<?foo bar?>theta</Content>", "<?foo bar?>THETA</Content>"}}},
    {"text that held two kept children deleted",
     Replace("beta gamma", ""),
     {{"<Content>Alpha beta</Content>", "<Content>Alpha </Content>"},
      {"\n\t\t\t\t<Content> gamma</Content>", ""}}},
    {"text before everything",
     Replace("Alpha", "Omega and Alpha"),
     {{"<Content>Alpha beta</Content>", "<Content>Omega and Alpha beta</Content>"}}},
    {"nothing changed", Replace("", ""), {}},
};

} // namespace

// The range given a new list of its edited text, as the story model does.
TEST(IDML_KeptNodes, StayInPlaceWhenTheListIsReplaced)
{
    for (const auto& c : kTextEdits) {
        Loaded loaded = LoadFixture();
        VizuModule_Log::TestCapture capture;
        const auto& range = loaded.ranges.at(0);
        range->SetContents(EditedList(IDML_Contents::New(nullptr), range, c.edit));
        EXPECT_EQ(WriteBackInPlace(loaded.doc, loaded.story, loaded.element),
                  Expected(loaded.input, c.changes))
            << c.name;
        EXPECT_TRUE(capture.Messages(e_Level::Error).isEmpty()) << c.name;
    }
}

// Hyperlink text in a range: the hyperlink taken apart, or its text edited.
TEST(IDML_KeptNodes, StayInPlaceInsideHyperlinks)
{
    {
        Loaded loaded = LoadFixture();
        const auto& range = loaded.ranges.at(1);
        const auto hyperlink = range->GetContentValue(0).ToObjectAs<IDML_Hyperlink>();
        ASSERT_TRUE(hyperlink);
        // Below a hyperlink range the story model takes the hyperlink apart.
        const auto list = IDML_Contents::New(nullptr);
        list->AddContent(IDML_Content::New(CT::Hyperlink, Variant(hyperlink)));
        list->AddContent(IDML_Content::New(CT::Text, range->GetContentValue(1)));
        range->SetContents(list);
        list->RemoveHyperlinkInfo();
        EXPECT_EQ(WriteBackInPlace(loaded.doc, loaded.story, loaded.element),
                  Expected(loaded.input,
                           {{"<HyperlinkTextSource Self=\"u5e0h\" Name=\"Site\" Hidden=\"false\">\n"
                             "\t\t\t\t\t<Content>our</Content>\n"
                             "\t\t\t\t\t<PageReference Self=\"u5e0q\" PageReferenceType=\"CurrentPage\" "
                             "ReferencedTopic=\"u9other\"/>\n"
                             "\t\t\t\t\t<Content> site</Content>\n"
                             "\t\t\t\t</HyperlinkTextSource>\n"
                             "\t\t\t\t<Content> and more</Content>",
                             "<Content>our</Content>\n"
                             "\t\t\t\t<PageReference Self=\"u5e0q\" PageReferenceType=\"CurrentPage\" "
                             "ReferencedTopic=\"u9other\"/>\n"
                             "\t\t\t\t<Content> site and more</Content>"}}));
    }
    {
        // The hyperlink's text edited: a new hyperlink made from its information.
        Loaded loaded = LoadFixture();
        const auto& range = loaded.ranges.at(1);
        const auto hyperlink = range->GetContentValue(0).ToObjectAs<IDML_Hyperlink>();
        ASSERT_TRUE(hyperlink);
        const auto text = IDML_Contents::New(nullptr);
        text->AddContent(IDML_Content::New(CT::Text, Variant(QStringLiteral("our new site"))));
        const auto list = IDML_Contents::New(nullptr);
        list->AddContent(
            IDML_Content::New(CT::Hyperlink, Variant(IDML_Hyperlink::New(hyperlink->GetInfo(), text))));
        list->AddContent(IDML_Content::New(CT::Text, range->GetContentValue(1)));
        range->SetContents(list);
        EXPECT_EQ(WriteBackInPlace(loaded.doc, loaded.story, loaded.element),
                  Expected(loaded.input, {{"<Content> site</Content>", "<Content> new site</Content>"}}));
    }
    {
        // The hyperlink's own list emptied and filled again.
        Loaded loaded = LoadFixture();
        const auto hyperlink = loaded.ranges.at(1)->GetContentValue(0).ToObjectAs<IDML_Hyperlink>();
        ASSERT_TRUE(hyperlink);
        const IDML_ContentsPtr contents = hyperlink->GetContents();
        contents->Clear();
        contents->AddContent(IDML_Content::New(CT::Text, Variant(QStringLiteral("Our"))));
        contents->AddContent(IDML_Content::New(CT::Text, Variant(QStringLiteral(" site"))));
        EXPECT_EQ(WriteBackInPlace(loaded.doc, loaded.story, loaded.element),
                  Expected(loaded.input, {{"<Content>our</Content>", "<Content>Our</Content>"}}));
    }
}
