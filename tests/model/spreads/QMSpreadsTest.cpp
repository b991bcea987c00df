// The spread collection loaded from small spread files: its fixed order
// (master spreads, then spreads, each in the order loaded), links and
// navigation under the master-spread preference, titles in English and
// German, page previews from the previews folder (missing, unreadable and
// oversized ones), story outlines per spread, and the bound on spread
// pictures.
#include "model/spreads/QMSpreads.h"

#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_Log.h"
#include "model/assignment/QMAssignment.h"
#include "model/ModelTestSupport.h"
#include "model/SpreadFixtures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <QDir>
#include <QFile>
#include <string>
#include <vector>

using VizuModule_Log::e_Level;
using namespace modeltest;

namespace {

// Drives the spread collection through a real assignment opened on a temporary folder, feeding it
// small XML strings and JPEG files written on the spot. A test writes its previews first, then
// hands the XML to LoadArray, then selects spreads or asks for pictures and outlines, and compares
// these with what it knows from the ids and coordinates it chose. The collection, the session's
// recorded messages and the preview folder are shared by the steps of one test, so a second load
// in the same test starts from what the first left behind. Log captures are opened before the
// load, because the load itself writes the entries they look for.
class QMSpreadsTest : public ::testing::Test
{
protected:
    // Googletest runs this before each test body, on a fresh fixture object. The assignment is
    // opened while the folder is still empty and Previews is added afterwards; the tests depend on
    // the folder being looked for when spreads are loaded, not when the assignment is opened.
    void SetUp() override
    {
        m_folder = qmtest::MakeTempFolder(QStringLiteral("assignment"));
        m_owner.assignment->OpenAssignmentFolder(FolderItem::FromPath(m_folder), nullptr);
        QDir(m_folder).mkdir(QStringLiteral("Previews"));
    }
    // Asks the assignment anew at each call, so a test holds no collection of its own unless it
    // stores the result.
    std::shared_ptr<QMSpreads> Spreads() { return m_owner.assignment->cp_Spreads(); }
    QString Preview(const QString& name) { return m_folder + QStringLiteral("/Previews/") + name; }
    QStringList Names()
    {
        QStringList names;
        // GetDataBound is the last valid index, not a count, hence the <=. Three loaded spreads
        // give a bound of 2.
        for (int32_t i = 0; i <= Spreads()->GetDataBound(); ++i)
            names << Spreads()->GetSpreadByIdx(i)->GetName();
        return names;
    }
    // Master spreads A and B and the document's spreads, as a package lists them.
    QStringList DocumentSpreads(const QStringList& order = {"1", "2-3", "4-5", "10-11"})
    {
        QStringList files;
        // Ids count up in hexadecimal in the order given: the first spread is ud0, the second ud1,
        // the third ud2. A name such as "2-3" is split into its page names "2" and "3".
        int id = 0xd0;
        for (const QString& name : order)
            files << LetterSpreadXml(QStringLiteral("u%1").arg(id++, 0, 16), name.split('-'));
        files << LetterSpreadXml("ua0", {"A", "A"}, {}, true) << LetterSpreadXml("ub0", {"B", "B"}, {}, true);
        return files;
    }

    LetterDocument m_document;
    UserPreferences m_preferences;
    // Declared after the document and the preferences, so it is built after them and destroyed
    // before them.
    AssignmentOfSession m_owner;
    QString m_folder;
};

} // namespace

TEST_F(QMSpreadsTest, MasterSpreadsComeFirstThenTheSpreadsInTheOrderLoaded)
{
    // With the default list the indexes are A-Master 0, B-Master 1, "1" 2, "2-3" 3, "4-5" 4 and
    // "10-11" 5. The navigation test below relies on the same numbers.
    ASSERT_TRUE(Spreads()->LoadArray(DocumentSpreads()));
    EXPECT_EQ(Names(), QStringList({"A-Master", "B-Master", "1", "2-3", "4-5", "10-11"}));
    EXPECT_EQ(Spreads()->GetMasterSpreadCount(), 2);
    // Numbered straight through, this is the order by page number.
    std::vector<QMSpreadPtr> spreads;
    for (int32_t i = 0; i <= Spreads()->GetDataBound(); ++i)
        spreads.push_back(Spreads()->GetSpreadByIdx(i));
    // std::is_sorted fails as soon as a spread compares less than the one before it, so Compare
    // has to agree with the order of the collection, masters included. "10-11" after "4-5" also
    // rules out an order by text.
    EXPECT_TRUE(std::is_sorted(spreads.begin(), spreads.end(),
                               [](const QMSpreadPtr& a, const QMSpreadPtr& b) { return a->Compare(b) < 0; }));
    // Loading selects nothing; a spread becomes current through one of the Select calls.
    EXPECT_FALSE(Spreads()->HasCurrent());

    // Restarted numbering keeps the document's order, load after load.
    for (int load = 0; load < 2; ++load) {
        // Without the Clear, the second round would load on top of the first. Running twice shows
        // that the order does not depend on anything left from an earlier load.
        Spreads()->Clear();
        ASSERT_TRUE(Spreads()->LoadArray(DocumentSpreads({"1", "2-3", "1-2", "3"})));
        EXPECT_EQ(Names(), QStringList({"A-Master", "B-Master", "1", "2-3", "1-2", "3"}));
        // Index 4 is the third document spread, "1-2", whose id is 0xd0 + 2. The id shows that the
        // spread stayed where it was loaded, although its first page number is lower than that of
        // "2-3" before it.
        EXPECT_EQ(Spreads()->GetSpreadByIdx(4)->cp_ID(), QStringLiteral("ud2"));
    }
}

TEST_F(QMSpreadsTest, LinksSkipMasterSpreadsUnlessThePreferenceIncludesThem)
{
    ASSERT_TRUE(Spreads()->LoadArray(DocumentSpreads()));
    const auto spreads = Spreads();
    spreads->SelectFirstSpread();
    // The first spread is the first one that is not a master, so index 2 here and not 0.
    EXPECT_EQ(spreads->GetCurrentIdx(), 2);
    EXPECT_EQ(spreads->GetCurrentName(), QStringLiteral("1"));
    EXPECT_FALSE(spreads->CanSelectPreviousSpread());
    QStringList visited;
    // Walks the links to their end. "1" is not in the visited list, because it was current before
    // the loop began.
    while (spreads->CanSelectNextSpread()) {
        spreads->SelectNextSpread();
        visited << spreads->GetCurrentName();
    }
    EXPECT_EQ(visited, QStringList({"2-3", "4-5", "10-11"}));
    // At the last spread a further step is ignored: the selection stays at 5 and neither wraps
    // round nor becomes empty.
    spreads->SelectNextSpread();
    EXPECT_EQ(spreads->GetCurrentIdx(), 5);

    // A master spread made current by other means leads nowhere.
    spreads->SelectCurrentByIdx(0);
    EXPECT_FALSE(spreads->CanSelectNextSpread());
    EXPECT_FALSE(spreads->CanSelectPreviousSpread());
    spreads->SelectNextSpread();
    EXPECT_EQ(spreads->GetCurrentIdx(), 0);

    // The links follow a changed preference only when worked out again.
    UserPreferences::IncludeMasterSpreads(true);
    // The links were worked out while masters were excluded, so master 0 still has no next spread
    // until CalculateIndexes runs.
    EXPECT_FALSE(spreads->CanSelectNextSpread());
    spreads->CalculateIndexes();
    spreads->SelectFirstSpread();
    // Including masters changes the links but not the starting point. SelectFirstSpread still goes
    // to index 2, and from there the previous links now lead to B-Master at 1 and A-Master at 0.
    EXPECT_EQ(spreads->GetCurrentIdx(), 2);
    ASSERT_TRUE(spreads->CanSelectPreviousSpread());
    spreads->SelectPreviousSpread();
    EXPECT_EQ(spreads->GetCurrentName(), QStringLiteral("B-Master"));
    spreads->SelectPreviousSpread();
    EXPECT_EQ(spreads->GetCurrentIdx(), 0);
    EXPECT_FALSE(spreads->CanSelectPreviousSpread());
}

TEST_F(QMSpreadsTest, EverySelectionSetsChangeCodesAndNotifies)
{
    ASSERT_TRUE(Spreads()->LoadArray(DocumentSpreads({"1"})));
    // One notice per spread added while loading.
    EXPECT_EQ(m_owner.session->messages, QStringList({"Set Spread ud0", "Set Spread ua0", "Set Spread ub0"}));
    // Messages and both change flags are reset here, so that what is checked below comes from the
    // selection and not from the load.
    m_owner.session->messages.clear();
    m_owner.assignment->SetChanged(QMAssignment::kChangedPreview, false);
    m_owner.assignment->SetChanged(QMAssignment::kChangedSpreadList, false);
    Spreads()->SelectFirstSpread();
    // One selection sends a notice for all three spreads, not just the chosen one, and in
    // collection order: masters first, then ud0.
    EXPECT_EQ(m_owner.session->messages, QStringList({"Set Spread ua0", "Set Spread ub0", "Set Spread ud0"}));
    EXPECT_TRUE(m_owner.assignment->HasChangedFor(3));
    EXPECT_TRUE(m_owner.assignment->HasChangedFor(9));
    // The negative check matters as much as the two before it: a selection that marked everything
    // as changed would pass those and fail here.
    EXPECT_FALSE(m_owner.assignment->HasChangedFor(4));
}

TEST_F(QMSpreadsTest, OnlyMasterSpreadsOrNoneLeaveNoCurrentSpread)
{
    // An explicit empty list, so the collection holds the two masters and nothing that
    // SelectFirstSpread may choose.
    ASSERT_TRUE(Spreads()->LoadArray(DocumentSpreads({})));
    Spreads()->SelectFirstSpread();
    EXPECT_FALSE(Spreads()->HasCurrent());
    // Having nothing to select is still announced, with -1 in place of a spread id.
    EXPECT_EQ(m_owner.session->messages.last(), QStringLiteral("Set Spread -1"));
    EXPECT_EQ(Spreads()->GetMasterSpreadCount(), 2);

    // The second half repeats the checks with no spreads at all. The getters must answer with
    // empty values instead of failing for lack of a current spread.
    Spreads()->Clear();
    ASSERT_TRUE(Spreads()->LoadArray(QStringList()));
    Spreads()->SelectFirstSpread();
    EXPECT_FALSE(Spreads()->HasCurrent());
    EXPECT_EQ(Spreads()->GetMasterSpreadCount(), 0);
    EXPECT_EQ(Spreads()->GetCurrentSpreadTitle(), QString());
    EXPECT_FALSE(Spreads()->CanSelectNextSpread() || Spreads()->CanSelectPreviousSpread());
    EXPECT_TRUE(Spreads()->GenPreviews(Variant(QStringLiteral("u1"))).empty());
    // The result is dereferenced at once, so it has to point to an empty list even without a
    // current spread; a null pointer would crash here.
    EXPECT_TRUE(Spreads()->GetCurrentPageItems()->empty());
    EXPECT_TRUE(Spreads()->GetCurrentSpreadPicture().isNull());
}

TEST_F(QMSpreadsTest, TitlesInEnglishAndGerman)
{
    ASSERT_TRUE(Spreads()->LoadArray(DocumentSpreads({"2-3"})));
    struct Case
    {
        bool german;
        int32_t index;
        const char* title;
    };
    // One document spread is loaded, so indexes 0 and 1 are the masters and 2 is "2-3". Both kinds
    // of title are checked in both languages.
    const std::vector<Case> cases{
        {false, 2, "Spread - \"2-3\""},
        {false, 0, "Master Spread - \"A-Master\""},
        {true, 2, "Seite - \"2-3\""},
        {true, 1, "Vorlagen Seite - \"B-Master\""},
    };
    for (const Case& c : cases) {
        // Lives for one round of the loop. The title has to be read before the scope ends, since
        // it depends on the language in force at that moment.
        const LanguageScope language(c.german);
        Spreads()->SelectCurrentByIdx(c.index);
        EXPECT_EQ(Spreads()->GetCurrentSpreadTitle(), QString::fromUtf8(c.title));
    }
}

TEST_F(QMSpreadsTest, PagesGetTheirPreviewsNamedByTheirIds)
{
    // A preview file is named by the decimal value of the hexadecimal page id: ub8 is 184, uc8 is
    // 200 and u1a5 is 421. No 421.jpg is written, so that page stands for the missing file, and
    // the last page has no id to derive a name from.
    const QString spreads[]{
        SpreadFileXml("ub0", 2,
                      PageXml("ub8", "2", "0 0 792 612", "1 0 0 1 -612 -396") +
                          PageXml("u1a5", "3", "0 0 792 612", "1 0 0 1 0 -396")),
        SpreadFileXml("uc0", 1, PageXml("uc8", "4") + PageXml("", "5", "0 0 792 612", "1 0 0 1 612 -396"))};
    ASSERT_TRUE(WriteJpeg(Preview("184.jpg"), 1088, 1408, Qt::red));
    ASSERT_TRUE(WriteJpeg(Preview("200.jpg"), 300, 300, Qt::blue));
    VizuModule_Log::TestCapture log;
    ASSERT_TRUE(Spreads()->LoadArray({spreads[0], spreads[1]}));

    const auto first = Spreads()->GetSpreadByID(Variant(QStringLiteral("ub0")));
    const auto second = Spreads()->GetSpreadByID(Variant(QStringLiteral("uc0")));
    // Decoded straight to the page's size in points.
    EXPECT_EQ(first->GetPages()[0]->GetPicture().size(), QSize(612, 792));
    EXPECT_EQ(first->GetPages()[0]->GetPicture().format(), QImage::Format_ARGB32);
    EXPECT_TRUE(first->GetPages()[1]->GetPicture().isNull());
    EXPECT_EQ(second->GetPages()[0]->GetPicture().size(), QSize(612, 792));
    EXPECT_TRUE(log.Contains(e_Level::Info, "QMSpreads.LoadPages : Loaded preview: " +
                                                QDir(m_folder).filePath("Previews/184.jpg")));
    // Exactly one warning about a missing file, the one for u1a5. The page without an id must not
    // add a second, as it is skipped before a file is looked for.
    const QStringList warnings = log.Messages(e_Level::Warning);
    EXPECT_EQ(warnings.filter("QMSpreads.LoadPages : \"Preview File\" file does not exist.").size(), 1)
        << warnings.join('\n').toStdString();
    // The page without an ID is not valid and skipped.
    EXPECT_TRUE(log.Contains(e_Level::Warning, "QMPage.IsValid : Page ID is empty."));
    // Both spreads compose their pictures.
    ASSERT_EQ(first->GetSpreadPicture().size(), QSize(1224, 792));
    // JPEG is lossy, so the colour is tested against a threshold and not for equality.
    EXPECT_TRUE(qRed(first->GetSpreadPicture().pixel(300, 300)) > 200);
    EXPECT_EQ(first->GetSpreadPicture().pixelColor(900, 300), QColor(Qt::white));
    // Two pages wide although the page without an id got no preview: its place in the spread still
    // counts.
    EXPECT_EQ(second->GetSpreadPicture().size(), QSize(1224, 792));
    EXPECT_TRUE(qBlue(second->GetSpreadPicture().pixel(300, 300)) > 200);
}

// Previews are decoded when first asked for (the other spreads' in the
// background once the first is shown), from the files as the load read
// them: a file changed or removed after the load changes nothing.
TEST_F(QMSpreadsTest, PreviewsShownLaterAreTheFilesAsLoaded)
{
    ASSERT_TRUE(WriteJpeg(Preview("184.jpg"), 612, 792, Qt::red));
    ASSERT_TRUE(WriteJpeg(Preview("200.jpg"), 612, 792, Qt::blue));
    ASSERT_TRUE(Spreads()->LoadArray(
        {SpreadFileXml("ub0", 1, PageXml("ub8", "1")), SpreadFileXml("uc0", 1, PageXml("uc8", "2"))}));
    // Both files are altered between the load and the first request for a picture. A decoder that
    // went back to the disk would show green for the first spread and nothing for the second.
    ASSERT_TRUE(WriteJpeg(Preview("184.jpg"), 612, 792, Qt::green));
    ASSERT_TRUE(QFile::remove(Preview("200.jpg")));
    Spreads()->SelectFirstSpread();
    const QImage first = Spreads()->GetCurrentSpreadPicture();
    ASSERT_EQ(first.size(), QSize(612, 792));
    EXPECT_GT(qRed(first.pixel(300, 300)), 200);
    EXPECT_LT(qGreen(first.pixel(300, 300)), 50);
    // Equal cache keys mean that both calls returned the same image data, so the picture is kept
    // after the first request and not composed again.
    EXPECT_EQ(Spreads()->GetCurrentSpreadPicture().cacheKey(), first.cacheKey());
    Spreads()->SelectNextSpread();
    EXPECT_GT(qBlue(Spreads()->GetCurrentSpreadPicture().pixel(300, 300)), 200);
}

// The assignment closed (Clear), loaded again, or gone while the background
// still decodes: that work ends first, and a picture still held elsewhere
// is whole.
TEST_F(QMSpreadsTest, ClosingOrLoadingAgainEndsTheBackgroundDecoding)
{
    QStringList files;
    for (int i = 0; i < 12; ++i) {
        // Page ids run from 0x400, so the files are 1024.jpg to 1035.jpg. The red value grows by
        // 20 per page, which lets the last picture be told from the others.
        const int page = 0x400 + i;
        files << SpreadFileXml(QStringLiteral("u%1").arg(0x300 + i, 0, 16), 1,
                               PageXml(QStringLiteral("u%1").arg(page, 0, 16), QString::number(i + 1)));
        ASSERT_TRUE(WriteJpeg(Preview(QString::number(page) + ".jpg"), 2400, 3200, QColor(20 * i, 0, 0)));
    }
    // The three ways in which the collection can drop its spreads while previews are still being
    // decoded. Leave does nothing in the loop; it is the last round, so the loaded collection goes
    // with the fixture when the test ends.
    enum class Then { Close, LoadAgain, Leave };
    for (const Then then : {Then::Close, Then::LoadAgain, Then::Leave}) {
        ASSERT_TRUE(Spreads()->LoadArray(files));
        Spreads()->SelectFirstSpread();
        EXPECT_EQ(Spreads()->GetCurrentSpreadPicture().size(), QSize(612, 792));
        // Holds the deferred picture of the last spread independently of the collection, so that
        // it outlives Clear and a new load. There are no masters here, so index 11 is the twelfth
        // file.
        const QMDeferredPicturePtr last = Spreads()->GetSpreadByIdx(11)->GetDeferredSpreadPicture();
        ASSERT_TRUE(last);
        if (then == Then::Close) {
            Spreads()->Clear();
        } else if (then == Then::LoadAgain) {
            ASSERT_TRUE(Spreads()->LoadArray(files));
        }
        // Asked for after the spread may have gone: Get must still deliver the full picture and
        // not an empty or half-finished one.
        EXPECT_EQ(last->Get().size(), QSize(612, 792));
        // The last page was written with red 20 * 11 = 220. Dividing by 10 accepts 220 to 229,
        // which leaves some room for JPEG rounding.
        EXPECT_EQ(qRed(last->Get().pixel(300, 300)) / 10, 22);
    }
}

TEST_F(QMSpreadsTest, UnusablePreviewsLeaveTheirPagesWithoutPictures)
{
    struct Case
    {
        // Names the case in failure output. The write function creates the bad file, and logged is
        // part of the expected warning, or null where no warning is checked.
        const char* what;
        std::function<bool(const QString&)> write;
        const char* logged;
    };
    const std::vector<Case> cases{
        {"not a picture",
         [](const QString& path) {
             // The temporary stream is closed at the end of this statement, so the text is on disk
             // before the load reads it.
             std::ofstream(path.toStdString()) << "no JPEG here";
             return true;
         },
         nullptr},
        {"a header claiming 10000 x 9000 pixels",
         [](const QString& path) { return WriteJpegClaiming(path, 10000, 9000); },
         "\" declares 10000 x 9000 pixels; it is not loaded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases reuse the page id ub8 and the file 184.jpg, so the spread of the previous
        // round has to go before the file is replaced and loaded again.
        Spreads()->Clear();
        ASSERT_TRUE(c.write(Preview("184.jpg")));
        VizuModule_Log::TestCapture log;
        ASSERT_TRUE(Spreads()->LoadArray({SpreadFileXml("ub0", 1, PageXml("ub8", "1"))}));
        const auto spread = Spreads()->GetSpreadByIdx(0);
        EXPECT_TRUE(spread->GetPages()[0]->GetPicture().isNull());
        // One bad preview does not cost the spread its picture: it is still composed at the size
        // of its page, 612 x 792.
        EXPECT_EQ(spread->GetSpreadPicture().size(), QSize(612, 792));
        // Checked after the pictures were requested, so the count covers entries from the load and
        // from the decoding together.
        EXPECT_TRUE(log.Messages(e_Level::Info).size() == 1);
        if (c.logged) {
            EXPECT_EQ(log.Messages(e_Level::Warning).filter(QString::fromLatin1(c.logged)).size(), 1)
                << log.Messages().join('\n').toStdString();
        }
    }
}

TEST_F(QMSpreadsTest, WithoutAPreviewsFolderTheLoadCompletesWithoutPictures)
{
    // rmdir removes a directory only when it is empty, which holds as long as no preview has been
    // written before this line.
    QDir(m_folder).rmdir(QStringLiteral("Previews"));
    VizuModule_Log::TestCapture log;
    ASSERT_TRUE(Spreads()->LoadArray(DocumentSpreads({"1"})));
    // One warning for the whole load, although three spreads are loaded.
    EXPECT_EQ(
        log.Messages(e_Level::Warning).filter("QMSpreads.LoadPages : \"Previews Folder\" folder").size(), 1)
        << log.Messages().join('\n').toStdString();
    // Without the folder the spread pictures are null, unlike the case of a single unusable file,
    // where the spread is still drawn with an empty page.
    for (int32_t i = 0; i <= Spreads()->GetDataBound(); ++i)
        EXPECT_TRUE(Spreads()->GetSpreadByIdx(i)->GetSpreadPicture().isNull());
    Spreads()->SelectFirstSpread();
    EXPECT_EQ(Spreads()->GetCurrentName(), QStringLiteral("1"));
}

// Story us1: a frame on the spread at index 3, a table cell and a footnote
// anchored in story us2 on the spread at index 5, and a frame on the
// pasteboard of the spread at index 4.
TEST_F(QMSpreadsTest, GenPreviewsGivesAStoryItsOutlinePerSpread)
{
    // Counted from zero, the loaded order is A-Master 0, "1" 1, "2-3" 2, "4" 3 and "5" 4. Story
    // us1 has a frame of its own on 2 and 3, and reaches 4 through the items added below.
    const QStringList files{
        LetterSpreadXml("ud0", {"1"}),
        LetterSpreadXml("ud1", {"2", "3"}, FrameXml("uf1", "us1", 0, 0, 100, 50, "1 0 0 1 -500 -300")),
        LetterSpreadXml("ud2", {"4"}, FrameXml("uf2", "us1", 0, 0, 100, 50, "1 0 0 1 -900 0")),
        LetterSpreadXml("ud3", {"5"}, FrameXml("uf3", "us2", 0, 0, 200, 100, "1 0 0 1 50 -300")),
        LetterSpreadXml("ua0", {"A"}, {}, true),
    };
    ASSERT_TRUE(Spreads()->LoadArray(files));
    const QString prefix = Names().join(',');
    ASSERT_EQ(prefix, QStringLiteral("A-Master,1,2-3,4,5"));
    // Neither item has a rectangle of its own. Each names us2 as the story it is anchored in, and
    // that leads to frame uf3 on the same spread.
    Spreads()->GetSpreadByIdx(4)->AddPageItems(
        {"<Cell Self=\"uc1\" ParentStory=\"us1\" ParentPageItemParentStory=\"us2\"/>",
         "<Footnote Self=\"un1\" ParentStory=\"us1\" ParentPageItemParentStory=\"us2\"/>"});

    // Asked for in capitals while the files say us1: story ids are matched without regard to case.
    const QMSpreads::StoryPreviews previews = Spreads()->GenPreviews(Variant(QStringLiteral("US1")));
    std::vector<int32_t> keys;
    for (const auto& [index, preview] : previews)
        keys.push_back(index);
    EXPECT_EQ(keys, (std::vector<int32_t>{2, 3, 4}));
    EXPECT_TRUE(previews.at(2)->cp_OnSpread());
    // Frame uf2 is shifted by -900, so it spans -900 to -800, while the page begins at 0. It is
    // still listed for its spread, but marked as lying off it.
    EXPECT_FALSE(previews.at(3)->cp_OnSpread());
    EXPECT_TRUE(previews.at(4)->cp_OnSpread());

    // The cell and footnote rectangles are the outline of the frame they are anchored in.
    const auto items = *Spreads()->GetSpreadByIdx(4)->GetPageItems();
    // The frame from the file comes first, then the added cell and footnote in the order given;
    // the indexes below depend on this.
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[1]->cp_Preview()->GetPreviewType().ToInt32(), 2);
    EXPECT_EQ(items[2]->cp_Preview()->GetPreviewType().ToInt32(), 1);
    const auto framed = *Spreads()->GetSpreadByIdx(2)->GetPageItems();
    EXPECT_EQ(framed[0]->cp_Preview()->GetPreviewType().ToInt32(), 0);
    // Frame uf3 is 200 x 100, moved by 50 and -300. With the page's top left corner at 0, -396
    // this gives left 50, top 96, right 250, bottom 196.
    ExpectNear(PointsOf(items[1]->cp_Preview(), 612, 792), {50, 96, 250, 196});
    // On the two-page spread the origin lies in the middle, with the left edge at -612: -500 + 612
    // = 112 and -300 + 396 = 96, then 100 and 50 further for the right and bottom edges.
    ExpectNear(PointsOf(framed[0]->cp_Preview(), 1224, 792), {112, 96, 212, 146});

    // The rectangles are shared: the page items' own, the same at every call.
    const QMSpreads::StoryPreviews again = Spreads()->GenPreviews(Variant(QStringLiteral("us1")));
    // The outline objects are new at each call; the rectangles inside them are not. Setting a
    // width through one outline therefore changes what the page item itself reports.
    EXPECT_NE(again.at(2), previews.at(2));
    const QMStoryPreviewPtr outline = again.at(2);
    outline->SetGraphicsWidth(612);
    // The left edge was 112 at a width of 1224, so at half that width it is 56.
    EXPECT_DOUBLE_EQ(framed[0]->cp_Preview()->cp_ALeft(), 56);

    EXPECT_TRUE(Spreads()->GenPreviews(Variant(QStringLiteral("us9"))).empty());
}

// The outlines found through the index by story ID are those a walk over
// every page item of every spread finds, letter case aside, also after items
// anchored in stories joined a spread.
TEST_F(QMSpreadsTest, GenPreviewsFindsWhatAWalkOverEveryItemFinds)
{
    // The letter case of the story ids varies on purpose: us1 and Us1 must count as one story
    // across two spreads. Story us3 has its frame on a master, so masters are searched as well.
    const QStringList files{
        LetterSpreadXml("ud0", {"1"},
                        FrameXml("uf1", "us1", 0, 0, 100, 50, "1 0 0 1 10 -300") +
                            FrameXml("uf2", "US2", 0, 0, 100, 50, "1 0 0 1 200 -300") +
                            FrameXml("uf3", "us1", 0, 0, 100, 50, "1 0 0 1 10 0")),
        LetterSpreadXml("ud1", {"2", "3"}, FrameXml("uf4", "Us1", 0, 0, 100, 50, "1 0 0 1 -500 -300")),
        LetterSpreadXml("ua0", {"A"}, FrameXml("uf5", "us3", 0, 0, 100, 50, "1 0 0 1 10 -300"), true),
    };
    ASSERT_TRUE(Spreads()->LoadArray(files));
    // Each spread's items of the story, in list order, by a walk.
    const auto walked = [this](const QString& story) {
        std::map<int32_t, std::vector<QMPreviewObjectPtr>> found;
        for (int32_t i = 0; i <= Spreads()->GetDataBound(); ++i)
            for (const QMPageItemPtr& item : *Spreads()->GetSpreadByIdx(i)->GetPageItems())
                if (item->cp_StoryID().compare(story, Qt::CaseInsensitive) == 0)
                    found[i].push_back(item->cp_Preview());
        return found;
    };
    // Puts the result of GenPreviews into the same shape as the walk. Comparing the two maps
    // checks the spreads, the order of items within a spread, and that the rectangles are the very
    // objects the page items hold.
    const auto indexed = [this](const QString& story) {
        std::map<int32_t, std::vector<QMPreviewObjectPtr>> found;
        for (const auto& [index, preview] : Spreads()->GenPreviews(Variant(story)))
            found[index] = preview->GetObjects();
        return found;
    };
    // Story us4 has no items yet, so its first comparison is between two empty maps; it gains one
    // below.
    const QStringList stories{"us1", "US1", "us2", "uS3", "us4"};
    for (const QString& story : stories) {
        // The rectangles are made by the first GenPreviews, so it goes first.
        const auto found = indexed(story);
        EXPECT_EQ(found, walked(story)) << story.toStdString();
    }

    // Items anchored in a story join spread 1 after the index was made.
    Spreads()->GetSpreadByIdx(1)->AddPageItems(
        {"<TextFrame Self=\"ua1\" ParentStory=\"us4\" ParentPageItemParentStory=\"us1\"/>",
         "<Footnote Self=\"un1\" ParentStory=\"us1\" ParentPageItemParentStory=\"us1\"/>"});
    for (const QString& story : stories) {
        // The rectangles are made by the first GenPreviews, so it goes first.
        const auto found = indexed(story);
        EXPECT_EQ(found, walked(story)) << story.toStdString();
    }
    // Guards against both sides being empty in the loop above: us4 must now really be found, on
    // one spread.
    EXPECT_EQ(Spreads()->GenPreviews(Variant(QStringLiteral("us4"))).size(), 1U);
}

TEST_F(QMSpreadsTest, ASpreadWithoutSizeGivesNoOutlines)
{
    VizuModule_Log::TestCapture log;
    // The first spread has no pages and therefore no size, yet it holds a frame of the story.
    // Outlines are relative to the spread's size, so it has to be left out and not divided by
    // zero.
    ASSERT_TRUE(Spreads()->LoadArray({SpreadFileXml("ud0", 0, FrameXml("uf1", "us1", 0, 0, 100, 50)),
                                      LetterSpreadXml("ud1", {"1"}, FrameXml("uf2", "us1", 0, 0, 100, 50))}));
    const QMSpreads::StoryPreviews previews = Spreads()->GenPreviews(Variant(QStringLiteral("us1")));
    ASSERT_EQ(previews.size(), 1U);
    EXPECT_EQ(previews.begin()->first, 1);
    for (const auto& [index, preview] : previews) {
        preview->SetGraphicsWidth(612);
        preview->SetGraphicsHeight(792);
        // A division by a zero size would show here as infinity or NaN.
        EXPECT_TRUE(std::isfinite(preview->GetMinDimension()));
    }
    EXPECT_TRUE(Spreads()->GetSpreadByIdx(0)->GetSpreadPicture().isNull());
}

TEST_F(QMSpreadsTest, AFileWithoutItsSpreadIsLeftOut)
{
    VizuModule_Log::TestCapture log;
    // Three files, of which one counts: the first has no spread inside its root element, the last
    // has a spread with an empty id. LoadArray still reports success.
    ASSERT_TRUE(Spreads()->LoadArray(
        {QStringLiteral(
             "<idPkg:Spread xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"/>"),
         LetterSpreadXml("ud0", {"1"}), SpreadFileXml("", 1, PageXml("ue1", "2"))}));
    EXPECT_EQ(Names(), QStringList{"1"});
    EXPECT_TRUE(log.Contains(e_Level::Error, "QMSpreads.AddXMLObject : XML Spread Object Is nil."));
}

TEST_F(QMSpreadsTest, NothingIsRemovedReplacedOrSaved)
{
    ASSERT_TRUE(Spreads()->LoadArray(DocumentSpreads({"1"})));
    const Variant id(QStringLiteral("ua0"));
    Spreads()->RemoveDataByID(id);
    // Tries to put ud0 in the place of the master ua0. The name and the bound below show that
    // neither this call nor the removal before it had any effect.
    Spreads()->SetDataByID(id, Spreads()->GetSpreadByID(Variant(QStringLiteral("ud0"))));
    EXPECT_EQ(Spreads()->GetSpreadByID(id)->GetName(), QStringLiteral("A-Master"));
    EXPECT_EQ(Spreads()->GetDataBound(), 2);
    const XmlDocumentPtr document = XmlDocument::Create();
    VizuXMLExportOptions options(QStringLiteral("\t"));
    // Save reports success but adds no element, so the document is still without a root.
    EXPECT_TRUE(Spreads()->Save(document->DocumentNode(), *document, options));
    EXPECT_FALSE(document->DocumentElement());
}

TEST_F(QMSpreadsTest, WithoutItsAssignmentTheCurrentSpreadGivesNeutralAnswers)
{
    // A collection created with no owner. The getters must notice this, log an error and return an
    // empty or false value instead of following a null pointer.
    const auto orphan = QMDataSet::New<QMSpreads>(nullptr);
    VizuModule_Log::TestCapture log;
    EXPECT_EQ(orphan->GetCurrentName(), QString());
    EXPECT_FALSE(orphan->IsCurrentMaster());
    EXPECT_TRUE(orphan->GetCurrentPages().empty());
    EXPECT_TRUE(log.Contains(e_Level::Error, "QMSpreads.GetCurrentName : Spreads Is invalid."));
    EXPECT_TRUE(log.Contains(e_Level::Error, "QMSpreads.IsCurrentMaster : Spreads Is invalid."));
}

// Ten pages of 15,552 points, previews decoded small, one preview whose
// header claims more than may be decoded, and pages of absurd bounds.
TEST_F(QMSpreadsTest, HugeSpreadsStayWithinTheirBound)
{
    QString pages;
    for (int i = 0; i < 10; ++i) {
        const QString id = QStringLiteral("u%1").arg(0x100 + i, 0, 16);
        // Places the pages edge to edge: page 0 starts at -139968, page 9 at 0, and together they
        // are 155520 points wide and 15552 high.
        pages += PageXml(id, QString::number(i + 1), "0 0 15552 15552",
                         QStringLiteral("1 0 0 1 %1 -7776").arg(15552 * (i - 9)));
        if (i < 9) {
            ASSERT_TRUE(WriteJpeg(Preview(QString::number(0x100 + i) + ".jpg"), 3000, 3000, Qt::darkCyan));
        }
    }
    // Id 0x109 is the tenth page. Its file announces 20000 x 20000 pixels, and it has to be turned
    // down on the strength of the header alone.
    ASSERT_TRUE(WriteJpegClaiming(Preview(QString::number(0x109) + ".jpg"), 20000, 20000));
    // Besides the wide spread, one page has bounds of 1e30, which would overflow an integer size,
    // and one has negative bounds, which leave its spread without a usable area.
    const QStringList files{
        SpreadFileXml("ue0", 10, pages),
        SpreadFileXml("ue1", 2,
                      PageXml("u200", "1", "0 0 1e30 1e30", "1 0 0 1 0 0") +
                          PageXml("u201", "2", "0 0 792 612", "1 0 0 1 0 0")),
        SpreadFileXml("ue2", 1,
                      PageXml("u210", "3", "0 0 -400 -300", "1 0 0 1 0 0") +
                          FrameXml("uf1", "us1", 0, 0, 10, 10)),
    };
    VizuModule_Log::TestCapture log;
    ASSERT_TRUE(Spreads()->LoadArray(files));

    const QImage huge = Spreads()->GetSpreadByIdx(0)->GetSpreadPicture();
    // A tenth of the bound high, as the pages are ten times as wide as high.
    const int side = static_cast<int>(std::lround(QMSpread::kMaxPictureSide / 10.0));
    EXPECT_EQ(huge.size(), QSize(QMSpread::kMaxPictureSide, side));
    const auto& hugePages = Spreads()->GetSpreadByIdx(0)->GetPages();
    // Here the page pictures follow the reduced spread and not the page's size in points; at full
    // size one page alone would be 15552 x 15552 pixels.
    EXPECT_EQ(hugePages.front()->GetPicture().size(), QSize(side, side));
    EXPECT_TRUE(hugePages.back()->GetPicture().isNull());
    // Column 100 lies on the first page. Qt::darkCyan has a green value of 128, so 100 leaves room
    // for JPEG losses.
    EXPECT_TRUE(qGreen(huge.pixel(100, 400)) > 100);
    EXPECT_EQ(log.Messages(e_Level::Warning).filter("declares 20000 x 20000 pixels").size(), 1);

    const QImage absurd = Spreads()->GetSpreadByIdx(1)->GetSpreadPicture();
    // The page of 1e30 points is square and dwarfs the other, so both sides reach the bound.
    EXPECT_EQ(absurd.size(), QSize(QMSpread::kMaxPictureSide, QMSpread::kMaxPictureSide));
    // The negative bounds give neither a picture nor, in the next check, an outline for the frame
    // on that spread.
    EXPECT_TRUE(Spreads()->GetSpreadByIdx(2)->GetSpreadPicture().isNull());
    EXPECT_TRUE(Spreads()->GenPreviews(Variant(QStringLiteral("us1"))).empty());

    // What the load keeps stays small: the pictures and the process's peak.
    qint64 bytes = huge.sizeInBytes() + absurd.sizeInBytes();
    for (const QMPagePtr& page : hugePages)
        bytes += page->GetPicture().sizeInBytes();
    EXPECT_LT(bytes, 100LL * 1024 * 1024);
    // Linux only: elsewhere the file does not open, the loop does not run and nothing is checked.
    std::ifstream status("/proc/self/status");
    std::cout << "peak resident memory after the load: ";
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) {
            // VmHWM is the peak resident size in kB, so the limit is 400 MB. stoll skips the
            // blanks after the colon and stops before the unit. The peak belongs to the whole
            // process, so tests run earlier in the same process count towards it.
            EXPECT_LT(std::stoll(line.substr(6)), 400LL * 1024) << line;
            std::cout << line.substr(6) << std::endl;
        }
}
