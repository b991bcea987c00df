#include "model/StoryTestSupport.h"
#include "textkit/lines/FTInsertionOffset.h"

#include <random>

// An edit taken straight into the range it changed writes the story byte for
// byte as the full rebuild of the story does: random edits of random stories
// of texts, breaks and several ranges, two rounds of edit and save each, the
// same edits made once each way.

using namespace storytest;
using VizuModule_Log::e_Level;

namespace {

// The pair that takes what it can straight into its range, counting how often.
struct LocallyEdited : QMStory
{
    static inline int taken = 0;

protected:
    bool UpdateLocally(const CombStylesPtr& combStyles) override
    {
        const bool local = QMStory::UpdateLocally(combStyles);
        taken += local ? 1 : 0;
        return local;
    }
};

// The pair that always rebuilds.
struct Rebuilt : QMStory
{
protected:
    bool UpdateLocally(const CombStylesPtr&) override { return false; }
};

const char* const kParagraphStyles[] = {"ParagraphStyle/Heading", "ParagraphStyle/Text%3aBody%3aBody"};
const char* const kCharacterStyles[] = {"CharacterStyle/$ID/[No character style]", "CharacterStyle/Emphasis"};

QString Word(std::mt19937& random)
{
    static const QString letters = QStringLiteral("abcdeé ");
    QString word;
    const int length = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < length; ++i)
        word += letters.at(static_cast<qsizetype>(random() % letters.size()));
    return word;
}

// Paragraph ranges of character ranges, each of texts and breaks; now and
// then a forced line break in a text, two texts side by side, a tab or an
// empty range.
QString RandomStory(std::mt19937& random)
{
    QString children;
    const int paragraphs = 1 + static_cast<int>(random() % 3);
    for (int p = 0; p < paragraphs; ++p) {
        children += QStringLiteral("\t\t<ParagraphStyleRange AppliedParagraphStyle=\"%1\">\n")
                        .arg(QString::fromUtf8(kParagraphStyles[random() % 2]));
        const int ranges = 1 + static_cast<int>(random() % 3);
        for (int r = 0; r < ranges; ++r) {
            children += QStringLiteral("\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"%1\">\n")
                            .arg(QString::fromUtf8(kCharacterStyles[random() % 2]));
            const int items = random() % 12 == 0 ? 0 : 1 + static_cast<int>(random() % 8);
            bool lastText = false;
            for (int i = 0; i < items; ++i) {
                const bool text = !lastText || random() % 40 == 0;
                if (text) {
                    QString content = Word(random);
                    if (random() % 8 == 0) content += QStringLiteral("&#x2028;") + Word(random);
                    if (random() % 60 == 0) content += QStringLiteral("\t");
                    children += QStringLiteral("\t\t\t\t<Content>%1</Content>\n").arg(content);
                } else {
                    children += QStringLiteral("\t\t\t\t<Br/>\n");
                }
                lastText = text;
            }
            children += QStringLiteral("\t\t\t</CharacterStyleRange>\n");
        }
        children += QStringLiteral("\t\t</ParagraphStyleRange>\n");
    }
    return StoryFile(children);
}

// One edit, drawn from the numbers given: typing, deleting within or across
// paragraphs, Return, a forced line break, two paragraphs joined, or a
// combined style set on a stretch.
struct Edit
{
    uint32_t kind = 0;
    uint32_t where = 0;
    uint32_t offset = 0;
    uint32_t span = 0;
    QString text;
};

Edit RandomEdit(std::mt19937& random)
{
    Edit edit;
    edit.kind = random() % 12;
    edit.where = random();
    edit.offset = random();
    edit.span = random();
    edit.text = Word(random);
    return edit;
}

void Apply(const Edit& edit, FTDocument& document, QMCombStyles& combStyles)
{
    const int32_t paragraphs = document.getParagraphCount();
    if (paragraphs == 0) return;
    const auto p = static_cast<int32_t>(edit.where % static_cast<uint32_t>(paragraphs));
    const int32_t length = document.getParagraph(p)->getLength();
    const auto offset = static_cast<int32_t>(edit.offset % static_cast<uint32_t>(length + 1));
    switch (edit.kind) {
    case 0:
    case 1:
    case 2:
    case 3:
        document.setInsertionPoint(p, offset, false);
        document.insertString(edit.text, nullptr);
        break;
    case 4:
    case 5: {
        const int32_t to = std::min(paragraphs - 1, p + static_cast<int32_t>(edit.span % 3));
        const int32_t toLength = document.getParagraph(to)->getLength();
        int32_t toOffset = static_cast<int32_t>(edit.span % static_cast<uint32_t>(toLength + 1));
        if (to == p) toOffset = std::min(length, offset + static_cast<int32_t>(edit.span % 4));
        if (to == p && toOffset <= offset) break;
        document.deleteSegment(document.newInsertionOffset(p, offset).get(),
                               document.newInsertionOffset(to, toOffset).get());
        break;
    }
    case 6:
    case 7:
        document.setInsertionPoint(p, offset, false);
        document.insertLineEnding(101, nullptr);
        break;
    case 8:
        document.setInsertionPoint(p, offset, false);
        document.insertLineEnding(100, nullptr);
        break;
    case 9:
    case 10:
        if (p == 0) break;
        {
            document.setInsertionPoint(p, 0, false);
            FTParagraphPtr removed;
            document.deleteCharacter(false, removed);
        }
        break;
    default: {
        const int32_t to = std::min(length, offset + 1 + static_cast<int32_t>(edit.span % 5));
        if (to <= offset) break;
        const auto style = combStyles.GetStyle(QString::fromUtf8(kParagraphStyles[edit.span % 2]), {},
                                               QString::fromUtf8(kCharacterStyles[edit.span % 2]), {});
        if (style)
            document.changeCharacterStyle(*document.newInsertionOffset(p, offset),
                                          *document.newInsertionOffset(p, to), style->cp_ID());
        break;
    }
    }
}

// What one way of storing wrote after each round, and the errors it logged.
struct Outcome
{
    QList<QByteArray> written;
    QStringList errors;
};

class StoryLocalEdits : public StoryFixture
{
protected:
    void SetUp() override { LoadStyles(); }

    template <typename Pair> Outcome Run(const QString& story, const std::vector<std::vector<Edit>>& rounds)
    {
        Outcome outcome;
        VizuModule_Log::TestCapture capture;
        const LoadedStory loaded = Load<Pair>(story);
        Fill(loaded);
        for (const std::vector<Edit>& round : rounds) {
            for (const Edit& edit : round)
                Apply(edit, *document, *combStyles());
            EXPECT_TRUE(Store(loaded));
            outcome.written << Written(loaded);
        }
        outcome.errors = capture.Messages(e_Level::Error);
        return outcome;
    }
};

} // namespace

TEST_F(StoryLocalEdits, WriteWhatTheRebuildWrites)
{
    constexpr int kStories = 400;
    LocallyEdited::taken = 0;
    for (int seed = 1; seed <= kStories; ++seed) {
        std::mt19937 random(static_cast<uint32_t>(seed));
        const QString story = RandomStory(random);
        std::vector<std::vector<Edit>> rounds(2);
        for (std::vector<Edit>& round : rounds)
            for (uint32_t n = 1 + random() % 3; n > 0; --n)
                round.push_back(RandomEdit(random));
        const Outcome local = Run<LocallyEdited>(story, rounds);
        const Outcome rebuilt = Run<Rebuilt>(story, rounds);
        ASSERT_EQ(local.written, rebuilt.written) << "seed " << seed << "\n" << story.toStdString();
        ASSERT_EQ(local.errors, rebuilt.errors) << "seed " << seed;
    }
    // Most of the edits are of the kind taken straight into the range.
    EXPECT_GT(LocallyEdited::taken, kStories / 2);
}

// A long range: typing, deleting and Return in the middle, the items around
// the edit kept as they were read.
TEST_F(StoryLocalEdits, AnEditInALongRangeChangesOnlyItsItems)
{
    QString children =
        QStringLiteral("\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Heading\">\n"
                       "\t\t\t<CharacterStyleRange "
                       "AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n");
    for (int i = 0; i < 200; ++i)
        children += QStringLiteral("\t\t\t\t<Content>Line %1</Content>\n\t\t\t\t<Br/>\n").arg(i);
    children += QStringLiteral("\t\t\t</CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n");
    const QString story = StoryFile(children);
    LocallyEdited::taken = 0;
    const std::vector<std::vector<Edit>> rounds{{Edit{0, 100, 2, 0, QStringLiteral("X")}},
                                                {Edit{4, 50, 1, 1, {}}, Edit{6, 150, 3, 0, {}}}};
    const Outcome local = Run<LocallyEdited>(story, rounds);
    EXPECT_EQ(LocallyEdited::taken, 2);
    EXPECT_EQ(local.written, Run<Rebuilt>(story, rounds).written);
    QString expected = story;
    expected.replace(QStringLiteral("<Content>Line 100</Content>"),
                     QStringLiteral("<Content>LiXne 100</Content>"));
    EXPECT_EQ(QString::fromUtf8(local.written.at(0)), expected);
}

// Lines that stand alike on both sides are passed a whole line at a time;
// the walk keeps on the way what it keeps one unit at a time: the style a
// paragraph typed anew takes from the run before it, and the unchanged end
// stopping where the unchanged start ends, among lines that repeat.
TEST_F(StoryLocalEdits, LinesAlikeAreKeptAsOneUnitAtATime)
{
    const auto range = [](const char* style, const QStringList& items) {
        QString children = QStringLiteral("\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"%1\">\n")
                               .arg(QString::fromUtf8(style));
        for (const QString& item : items)
            children += item.isEmpty() ? QStringLiteral("\t\t\t\t<Br/>\n")
                                       : QStringLiteral("\t\t\t\t<Content>%1</Content>\n").arg(item);
        return children + QStringLiteral("\t\t\t</CharacterStyleRange>\n");
    };
    const auto paragraph = [](const QString& ranges) {
        return StoryFile(
            QStringLiteral("\t\t<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Heading\">\n") +
            ranges + QStringLiteral("\t\t</ParagraphStyleRange>\n"));
    };
    // Lines of the text, numbered when asked, each with its break (an empty item).
    const auto lines = [](const QString& text, int count, bool numbered) {
        QStringList items;
        for (int i = 0; i < count; ++i)
            items << (numbered ? text + QString::number(i) : text) << QString();
        return items;
    };
    struct Case
    {
        const char* name;
        QString story;
        std::vector<std::vector<Edit>> rounds;
    };
    const Case cases[] = {
        {"Return at a line's start, the lines after a range of another style",
         paragraph(
             range(kCharacterStyles[1], {QStringLiteral("Intro")}) +
             range(kCharacterStyles[0], QStringList{QString()} + lines(QStringLiteral("Line "), 60, true))),
         {{Edit{6, 40, 0, 0, {}}}}},
        {"A line typed again among lines alike",
         paragraph(range(kCharacterStyles[0], QStringList{QStringLiteral("First"), QString()} +
                                                  lines(QStringLiteral("Same"), 50, false) +
                                                  QStringList{QStringLiteral("Last")})),
         {{Edit{6, 10, 4, 0, {}}, Edit{0, 11, 0, 0, QStringLiteral("Same")}}}},
        {"A line of the lines alike deleted",
         paragraph(range(kCharacterStyles[0], QStringList{QStringLiteral("First"), QString()} +
                                                  lines(QStringLiteral("Same"), 50, false) +
                                                  QStringList{QStringLiteral("Last")})),
         {{Edit{4, 20, 0, 4, {}}, Edit{10, 20, 0, 0, {}}}}},
    };
    for (const Case& c : cases) {
        LocallyEdited::taken = 0;
        const Outcome local = Run<LocallyEdited>(c.story, c.rounds);
        EXPECT_EQ(LocallyEdited::taken, static_cast<int>(c.rounds.size())) << c.name;
        EXPECT_EQ(local.written, Run<Rebuilt>(c.story, c.rounds).written) << c.name;
    }
}
