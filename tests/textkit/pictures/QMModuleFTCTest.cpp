/*
 * Checks how line endings, styles and hyperlinks are kept in the tags of paragraphs, runs and
 * tabs, and read back through QMModule_FTC. The tests build text with the fixture, change it
 * through the setters or directly in the dictionary GetPrefs hands out, and compare what the
 * getters then answer. Much of it is about sharing: which copies, slices, split halves and merged
 * paragraphs see one another's changes, and which must stay apart. Tests that compare log messages
 * open their capture before the calls concerned. The last test sets the module-wide style registry
 * and ends by setting it to null.
 */
#include "../document/DocumentTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <functional>
#include <gtest/gtest.h>

using VizuModule_Log::e_Level;

namespace {

class QMModuleFTCTest : public kittest::DocumentFixture
{
protected:
    // The Self entry lets tests tell links apart by text, while the returned pointer lets them
    // check that a link is kept by reference.
    static DictionaryPtr Hyperlink(const QString& self)
    {
        auto info = std::make_shared<Dictionary>();
        info->SetValue(QStringLiteral("Self"), self);
        return info;
    }
    // Returns the pointer held in the tag, so comparing two results tests whether two objects
    // share one dictionary, not whether their contents are equal.
    static DictionaryPtr TagOf(const FTBase& object) { return object.tag().ToObjectAs<Dictionary>(); }
};

TEST_F(QMModuleFTCTest, AnUntouchedParagraphHasNoLineEndingAndGetsItsKeys)
{
    // Opened before the first read, so the empty list at the end covers the reads as well as the
    // making of the prefs.
    VizuModule_Log::TestCapture log;
    FTParagraph& paragraph = *Build(QStringLiteral("ab")).front();
    EXPECT_TRUE(paragraph.tag().IsNil());
    // With a nil tag the getters answer defaults: type 0, style -1 and no hyperlink.
    EXPECT_EQ(QMModule_FTC::GetLineEnding(paragraph), 0);
    EXPECT_FALSE(QMModule_FTC::HasLineEnding(paragraph));
    EXPECT_EQ(QMModule_FTC::GetLineEndingStyle(paragraph), -1);
    EXPECT_FALSE(QMModule_FTC::GetHyperlinkInfo(paragraph));
    // Reading makes no dictionary (a dictionary per paragraph and run would
    // weigh more than their text); asking for the prefs does.
    EXPECT_TRUE(paragraph.tag().IsNil());
    ASSERT_TRUE(QMModule_FTC::GetPrefs(paragraph));
    const DictionaryPtr tag = TagOf(paragraph);
    ASSERT_TRUE(tag);
    QStringList keys;
    for (const Variant& key : tag->Keys())
        keys << key.ToText();
    // List equality is ordered, so this fixes the order of the keys as well as their names.
    EXPECT_EQ(keys, (QStringList{QStringLiteral("LineEnding"), QStringLiteral("LineEndingStyle"),
                                 QStringLiteral("LineEndingHyperlinkInfo")}));
    EXPECT_TRUE(log.Messages().isEmpty()) << log.Messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(QMModuleFTCTest, LineEndingsAreStoredUnchecked)
{
    FTParagraph& paragraph = *Build(QStringLiteral("ab")).front();
    // The flag is what HasLineEnding must answer. 100 counts as an ending and 99 does not, yet
    // both are stored: -5 goes in with style -4 and both come back unchanged, while HasLineEnding
    // says false.
    const std::pair<int32_t, bool> cases[] = {{100, true}, {104, true}, {106, true}, {250, true},
                                              {99, false}, {0, false},  {-5, false}};
    for (const auto& [type, ending] : cases) {
        QMModule_FTC::SetLineEnding(paragraph, type, type + 1);
        EXPECT_EQ(QMModule_FTC::GetLineEnding(paragraph), type);
        EXPECT_EQ(QMModule_FTC::GetLineEndingStyle(paragraph), type + 1);
        EXPECT_EQ(QMModule_FTC::HasLineEnding(paragraph), ending) << type;
    }
    EXPECT_FALSE(TagOf(paragraph)->HasKey(QStringLiteral("LineEndingVal"))) << "no second copy of the type";

    // The slice is made over paragraph 0, the one changed next, and before the change, so 103 can
    // reach it only by asking the paragraph at the time of the read.
    const auto slice = std::make_shared<FTParagraphProxy>(&control, document->getParagraph(0), 0, 0, -1, 0.0);
    QMModule_FTC::SetLineEnding(paragraph, 103, 2);
    EXPECT_EQ(QMModule_FTC::GetLineEnding(*slice), 103) << "a slice answers its paragraph's";
    // Once cleared, the slice falls back to the default 0 instead of answering 103.
    slice->clear();
    EXPECT_EQ(QMModule_FTC::GetLineEnding(*slice), 0);

    const DictionaryPtr link = Hyperlink(QStringLiteral("h1"));
    QMModule_FTC::SetHyperlinkInfo(paragraph, link);
    EXPECT_EQ(QMModule_FTC::GetHyperlinkInfo(paragraph), link) << "by reference";
}

TEST_F(QMModuleFTCTest, SetPrefsCopiesOnlyTheKindsKeys)
{
    VizuModule_Log::TestCapture log;
    const auto run = Run(QStringLiteral("text"));
    const auto tab = Tab();
    const DictionaryPtr link = Hyperlink(QStringLiteral("h7"));
    // One source serves both kinds of object: a tab keeps both entries, a run has no place for
    // Style.
    const auto source = std::make_shared<Dictionary>();
    source->SetValue(QStringLiteral("HyperlinkInfo"), link);
    source->SetValue(QStringLiteral("Style"), 12);

    // The run takes the hyperlink and reports the Style it cannot take. The log is compared as a
    // whole list, so it also shows that the tab, which takes both, reports nothing.
    QMModule_FTC::SetPrefs(*run, source);
    QMModule_FTC::SetPrefs(*tab, source);
    EXPECT_EQ(QMModule_FTC::GetHyperlinkInfo(*run), link);
    EXPECT_EQ(QMModule_FTC::GetHyperlinkInfo(*tab), link);
    EXPECT_EQ(QMModule_FTC::GetStyleID(*tab), 12);
    EXPECT_FALSE(TagOf(*run)->HasKey(QStringLiteral("Style")));
    EXPECT_EQ(log.Messages(e_Level::Error),
              QStringList{QStringLiteral("QMModule_FTC.SetPrefs : Dictionary does not have key: Style")});

    // Drops the Style error, so the next comparison sees just the messages about nil preferences.
    log.Clear();
    // A null source is an error that names the kind of object, and the hyperlink set before must
    // survive it.
    QMModule_FTC::SetPrefs(*run, nullptr);
    QMModule_FTC::SetPrefs(*tab, nullptr);
    EXPECT_EQ(log.Messages(e_Level::Error),
              (QStringList{QStringLiteral("QMModule_FTC.SetPrefs : FTStyleRun Preferences Is nil."),
                           QStringLiteral("QMModule_FTC.SetPrefs : FTTab Preferences Is nil.")}));
    EXPECT_EQ(QMModule_FTC::GetHyperlinkInfo(*run), link) << "nothing changed";

    // A copy shares the dictionary: a later hyperlink reaches the original too.
    const auto copy = run->cloneAs<FTStyleRun>();
    const auto other = std::make_shared<Dictionary>();
    other->SetValue(QStringLiteral("HyperlinkInfo"), Hyperlink(QStringLiteral("h8")));
    QMModule_FTC::SetPrefs(*copy, other);
    // The run itself was last given h7, so h8 can be read here only through the dictionary it
    // shares with the copy.
    EXPECT_EQ(QMModule_FTC::GetHyperlinkInfo(*run)->Value(QStringLiteral("Self")).ToText(),
              QStringLiteral("h8"));
}

// What the kit keeps of a dictionary follows every change made to it
// directly, a removed key coming back with its default.
TEST_F(QMModuleFTCTest, ReadsFollowChangesMadeToTheDictionary)
{
    const auto tab = Tab();
    // A tab's default style is 1, unlike the -1 a paragraph answers for its line ending style.
    EXPECT_EQ(QMModule_FTC::GetStyleID(*tab), 1);
    const DictionaryPtr prefs = QMModule_FTC::GetPrefs(*tab);
    // The key is in lower case here and capitalised elsewhere. Reading 7 back shows that both
    // spellings reach the same entry.
    prefs->SetValue(QStringLiteral("style"), 7);
    EXPECT_EQ(QMModule_FTC::GetStyleID(*tab), 7);
    const DictionaryPtr link = Hyperlink(QStringLiteral("h3"));
    prefs->SetValue(QStringLiteral("HyperlinkInfo"), link);
    EXPECT_EQ(QMModule_FTC::GetHyperlinkInfo(*tab), link);
    // The style must return to the default 1, not stay at the 7 read a moment ago, so a value
    // remembered from an earlier read may not outlive its key.
    prefs->Remove(QStringLiteral("Style"));
    EXPECT_EQ(QMModule_FTC::GetStyleID(*tab), 1);
    prefs->Clear();
    EXPECT_FALSE(QMModule_FTC::GetHyperlinkInfo(*tab));
    EXPECT_EQ(QMModule_FTC::GetStyleID(*tab), 1);

    FTParagraph& paragraph = *Build(QStringLiteral("ab")).front();
    QMModule_FTC::SetLineEnding(paragraph, 103, 5);
    EXPECT_EQ(QMModule_FTC::GetLineEnding(paragraph), 103);
    // The type is put in as text and must read back as the number 104. The style 5 is an entry of
    // its own and stays.
    QMModule_FTC::GetPrefs(paragraph)->SetValue(QStringLiteral("LineEnding"), QStringLiteral("104"));
    EXPECT_EQ(QMModule_FTC::GetLineEnding(paragraph), 104);
    EXPECT_EQ(QMModule_FTC::GetLineEndingStyle(paragraph), 5);
}

TEST_F(QMModuleFTCTest, TagDictionariesThroughSplitMergeAndCopy)
{
    // The texts are followed through the whole test: "abcd" is split into "ab" and "cd", then "ef"
    // is merged into "cd".
    const std::vector<FTParagraphPtr> built = Build(QStringLiteral("abcd\nef"));
    FTParagraph& first = *built[0];
    FTParagraph& second = *built[1];
    QMModule_FTC::SetLineEnding(first, 102, 4);
    QMModule_FTC::SetLineEnding(second, 105, 9);
    // Wraps the link under HyperlinkInfo, the key SetPrefs looks for, since the link's own
    // dictionary is not a set of prefs.
    const auto linkTo = [](const QString& self) {
        auto source = std::make_shared<Dictionary>();
        source->SetValue(QStringLiteral("HyperlinkInfo"), Hyperlink(self));
        return source;
    };
    // The cast is to a reference, so an item that is no run throws instead of giving a null
    // pointer.
    QMModule_FTC::SetPrefs(dynamic_cast<FTStyleRun&>(*first.getItem(0)), linkTo(QStringLiteral("y")));
    QMModule_FTC::SetPrefs(dynamic_cast<FTStyleRun&>(*second.getItem(0)), linkTo(QStringLiteral("x")));

    // Copy: one dictionary for both, so a later change shows in either.
    const auto copy = first.cloneAs<FTParagraph>();
    EXPECT_EQ(TagOf(*copy), TagOf(first));
    QMModule_FTC::SetLineEnding(*copy, 100, 1);
    EXPECT_EQ(QMModule_FTC::GetLineEnding(first), 100);
    // The copy's 100 and 1 have reached this paragraph too, so its break is set back before the
    // split is checked against 102 and 4.
    QMModule_FTC::SetLineEnding(first, 102, 4);

    // Split: the second half gets a dictionary of its own with the type and no style.
    const FTParagraphPtr half = document->insertNewParagraph(first, 2);
    EXPECT_NE(TagOf(*half), TagOf(first));
    EXPECT_EQ(QMModule_FTC::GetLineEnding(*half), 102);
    EXPECT_EQ(QMModule_FTC::GetLineEndingStyle(*half), -1);
    EXPECT_EQ(QMModule_FTC::GetLineEndingStyle(first), 4);
    EXPECT_EQ(TagOf(*half->getItem(0)), TagOf(*first.getItem(0)))
        << "the two pieces of a split run share one";

    // Merge: the values move, each paragraph keeps the dictionary it handed
    // out; runs of different hyperlinks stay apart with theirs.
    const DictionaryPtr halfTag = QMModule_FTC::GetPrefs(*half);
    // Joins "ef" to "cd". The half goes from type 102 without a style to the second paragraph's
    // 105 and 9, but inside the dictionary it already had, so a caller holding halfTag sees the
    // new values.
    document->combineParagraphs(1);
    EXPECT_EQ(Describe(), QStringLiteral("ab\ncd|ef"));
    EXPECT_EQ(TagOf(*document->getParagraph(1)), halfTag);
    EXPECT_EQ(QMModule_FTC::GetLineEnding(*half), 105);
    EXPECT_EQ(QMModule_FTC::GetLineEndingStyle(*half), 9);
    // Item 1 is the run that came from "ef". Its link x differs from the y of "cd", which keeps
    // the two runs from being joined.
    EXPECT_EQ(QMModule_FTC::GetHyperlinkInfo(dynamic_cast<FTStyleRun&>(*half->getItem(1)))
                  ->Value(QStringLiteral("Self"))
                  .ToText(),
              QStringLiteral("x"));
}

// Paragraphs whose breaks were only set share one record: a change to one,
// in whatever way, leaves the others as they were, and a copy still shares
// with its paragraph what either is given later.
TEST_F(QMModuleFTCTest, ParagraphsOfTheSameBreakStayApartWhenOneChanges)
{
    const DictionaryPtr link = Hyperlink(QStringLiteral("h4"));
    // One way of changing the middle paragraph, and what that paragraph must answer afterwards.
    // Its neighbours are held against 103, 2 and no link in each case.
    struct Case
    {
        const char* change;
        std::function<void(FTParagraph&)> apply;
        int32_t ending;
        int32_t style;
        bool linked;
    };
    // Each change starts from ending 103 and style 2, so values a change does not touch must still
    // be there: setting a hyperlink expects 103 and 2 beside the link, and giving a copy the
    // ending 106 expects 106 with style 2.
    const Case cases[] = {
        {"a break set", [](FTParagraph& p) { QMModule_FTC::SetLineEnding(p, 101, 6); }, 101, 6, false},
        {"the defaults set", [](FTParagraph& p) { QMModule_FTC::SetLineEnding(p, 0, -1); }, 0, -1, false},
        {"a hyperlink set", [&](FTParagraph& p) { QMModule_FTC::SetHyperlinkInfo(p, link); }, 103, 2, true},
        {"no hyperlink set", [](FTParagraph& p) { QMModule_FTC::SetHyperlinkInfo(p, nullptr); }, 103, 2,
         false},
        {"its prefs changed",
         [](FTParagraph& p) {
             QMModule_FTC::GetPrefs(p)->SetValue(QStringLiteral("LineEnding"), 104);
             // The prefs are asked for a second time, so this also needs the 104 just written to
             // be kept between the two calls.
             QMModule_FTC::GetPrefs(p)->SetValue(QStringLiteral("LineEndingStyle"), 8);
         },
         104, 8, false},
        {"a copy's break set",
         [](FTParagraph& p) { QMModule_FTC::SetLineEnding(*p.cloneAs<FTParagraph>(), 105, 3); }, 105, 3,
         false},
        {"a copy's prefs changed",
         [](FTParagraph& p) {
             // No variable keeps the copy, so 106 can be read from the paragraph afterwards only
             // because the two share what was changed.
             QMModule_FTC::GetPrefs(*p.cloneAs<FTParagraph>())->SetValue(QStringLiteral("LineEnding"), 106);
         },
         106, 2, false},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that no change carries over into the next.
        const std::vector<FTParagraphPtr> built = Build(QStringLiteral("a\nb\nc"));
        for (const FTParagraphPtr& paragraph : built)
            QMModule_FTC::SetLineEnding(*paragraph, 103, 2);
        // The middle one is changed, leaving an untouched paragraph on either side.
        c.apply(*built[1]);
        const auto expect = [&](FTParagraph& paragraph, int32_t ending, int32_t style, bool linked,
                                const char* which) {
            EXPECT_EQ(QMModule_FTC::GetLineEnding(paragraph), ending) << c.change << ": " << which;
            EXPECT_EQ(QMModule_FTC::GetLineEndingStyle(paragraph), style) << c.change << ": " << which;
            EXPECT_EQ(QMModule_FTC::GetHyperlinkInfo(paragraph), linked ? link : nullptr)
                << c.change << ": " << which;
            // The combined getter must agree with the single ones whichever way the values were
            // changed.
            const QMModule_FTC::LineEndingInfo info = QMModule_FTC::GetLineEndingInfo(paragraph);
            EXPECT_EQ(info.ending, ending) << c.change << ": " << which;
            EXPECT_EQ(info.style, style) << c.change << ": " << which;
        };
        // These reads must come before GetPrefs is asked for below: that gives a paragraph a
        // dictionary of its own and would end the sharing under test.
        expect(*built[1], c.ending, c.style, c.linked, "the one changed");
        for (const size_t other : {size_t{0}, size_t{2}})
            expect(*built[other], 103, 2, false, "an alike paragraph");
        // Asked for, each paragraph's prefs are its own, with every key.
        const DictionaryPtr first = QMModule_FTC::GetPrefs(*built[0]);
        EXPECT_NE(first, QMModule_FTC::GetPrefs(*built[2])) << c.change;
        QStringList keys;
        for (const Variant& key : first->Keys())
            keys << key.ToText();
        EXPECT_EQ(keys, (QStringList{QStringLiteral("LineEnding"), QStringLiteral("LineEndingStyle"),
                                     QStringLiteral("LineEndingHyperlinkInfo")}))
            << c.change;
        EXPECT_EQ(first->Value(QStringLiteral("LineEnding")).ToInt32(), 103) << c.change;
        EXPECT_EQ(first->Value(QStringLiteral("LineEndingStyle")).ToInt32(), 2) << c.change;
    }
}

// The kit XML of paragraphs sharing a record is that of paragraphs with
// dictionaries of their own.
TEST_F(QMModuleFTCTest, SharedBreaksWriteTheSameKitXml)
{
    // Writes the same four breaks either way. With ownPrefs each paragraph has its dictionary
    // before the break is set, otherwise the breaks are merely set and may share a record.
    const auto written = [this](bool ownPrefs) {
        const std::vector<FTParagraphPtr> built = Build(QStringLiteral("a\nb\nc\nd"));
        // The first two are alike and so can share, the third brings a style to look for in the
        // XML, and the last has the default values.
        const std::pair<int32_t, int32_t> breaks[] = {{101, -1}, {101, -1}, {104, 7}, {0, -1}};
        for (size_t index = 0; index < built.size(); ++index) {
            // Called for its effect, the making of the dictionary, so the result is dropped.
            if (ownPrefs) QMModule_FTC::GetPrefs(*built[index]);
            QMModule_FTC::SetLineEnding(*built[index], breaks[index].first, breaks[index].second);
        }
        return document->getXML();
    };
    const QString shared = written(false);
    // Without this, two texts that both left out the breaks would also compare equal.
    EXPECT_TRUE(shared.contains(QStringLiteral("eol_style=\"7\""))) << shared.toStdString();
    EXPECT_EQ(shared, written(true));
}

TEST_F(QMModuleFTCTest, TheCombinedStyleRegistryIsReplacedWhole)
{
    // Answers its own name for whatever style is asked, so the answer tells which registry is
    // installed.
    struct Registry : QMModule_FTC::CombinedStyleRegistry
    {
        explicit Registry(QString name) : name(std::move(name)) {}
        bool HasData() const override { return true; }
        QString GetStyleName(int32_t) const override { return name; }
        QString name;
    };
    const auto first = std::make_shared<Registry>(QStringLiteral("First"));
    const auto second = std::make_shared<Registry>(QStringLiteral("Second"));
    QMModule_FTC::Setup(first);
    EXPECT_EQ(QMModule_FTC::p_CombStyles(), first);
    QMModule_FTC::Setup(second);
    EXPECT_EQ(QMModule_FTC::p_CombStyles()->GetStyleName(3), QStringLiteral("Second"));
    // Shows that null is accepted, and leaves no registry behind for tests that run later in the
    // same process.
    QMModule_FTC::Setup(nullptr);
    EXPECT_FALSE(QMModule_FTC::p_CombStyles());
}

} // namespace
