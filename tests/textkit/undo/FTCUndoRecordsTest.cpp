// The whole-edit records and the manager's save operations that make them:
// margins and page size through edit, undo, redo, undo; the second step of
// the two-step records; the picture resize guard; the record names; and the
// markers a restored range keeps.

#include "textkit/control/FTHeadlessControl.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "textkit/undo/FTCUndoKeptObjects.h"
#include "textkit/undo/FTCUndoMargins.h"
#include "textkit/undo/FTCUndoObject.h"
#include "UndoTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kittest;

namespace {

class FTCUndoRecordsTest : public UndoFixture
{
protected:
    // Every paragraph of the document is to be composed again.
    bool AllDirty() const
    {
        return static_cast<int32_t>(document->getDirtyIndexes().size()) == document->getParagraphCount();
    }
};

// One geometry edit. The change is applied straight to the document, between the save of the old
// values and the save of the new ones.
struct GeometryCase
{
    const char* label;
    // Chooses the pair of save calls: page size when true, margins when false.
    bool page;
    std::function<void(FTDocument&)> change;
};

TEST_F(FTCUndoRecordsTest, GeometryEditUndoRedoUndo)
{
    const std::vector<GeometryCase> cases = {
        {"left margin alone", false, [](FTDocument& d) { d.setLeftMargin(2.5); }},
        {"all four margins", false, [](FTDocument& d) { d.setMargins(0.5, 0.75, 1.25, 1.5); }},
        {"page size", true, [](FTDocument& d) { d.setPageSize(5.5, 8.5); }},
    };
    for (const GeometryCase& row : cases) {
        SCOPED_TRACE(row.label);
        document->setMargins(1.0, 1.0, 1.0, 1.0);
        document->setPageSize(8.5, 11.0);
        Open();
        // Taken after the geometry is reset and before the edit, so each undo is held against the
        // whole document and not just the changed value.
        const QString before = document->getXML();
        const FTUtilities::DisplayMargins marginsBefore = document->getDisplayMargins();
        const QString name = row.page ? QStringLiteral("Page Size") : QStringLiteral("Margins");
        // The old values must be saved before the change and the new ones after it, because each
        // call reads what the document holds at that moment.
        row.page ? manager().saveOriginalPage(name) : manager().saveOriginalMargins(name);
        row.change(*document);
        row.page ? manager().saveNewPage() : manager().saveNewMargins();
        const QString after = document->getXML();
        // If the change left the XML as it was, the comparisons after each undo and redo would
        // pass without proving anything.
        ASSERT_NE(before, after);
        EXPECT_EQ(manager().getUndoName(), name);

        const int backgrounds = control.backgroundInvalidations();
        // The second undo shows that the redo left the record's old values intact.
        for (const QString& step : {QStringLiteral("undo"), QStringLiteral("redo"), QStringLiteral("undo")}) {
            // Wipes the marks of the previous step, so that AllDirty reports on this one alone.
            document->clearDirtyParagraphs();
            Do(step);
            EXPECT_EQ(document->getXML(), step == QLatin1String("undo") ? before : after) << qPrintable(step);
            EXPECT_TRUE(AllDirty()) << qPrintable(step);
        }
        // All four margins come back, not only the one changed.
        EXPECT_EQ(document->getDisplayMargins(), marginsBefore);
        // A page size step invalidates the background once, which makes 3 for undo, redo, undo.
        // Margin steps never do.
        EXPECT_EQ(control.backgroundInvalidations() - backgrounds, row.page ? 3 : 0);
        // The last step was an undo, so the edit now waits on the redo side.
        EXPECT_EQ(manager().getRedoName(), name);
    }
}

// The second step completes the record at the top or right below it; a
// record of another kind in between leaves it incomplete.
TEST_F(FTCUndoRecordsTest, SecondStepFindsItsRecord)
{
    struct Case
    {
        const char* label;
        bool selected;
        bool otherEditBetween;
        // Whether the second step is expected to reach the record and fill in its new values.
        bool completed;
    };
    // With a selection no typing record follows, so the record is on top. With a caret the empty
    // typing record covers it and it lies one below. Bold in between gives Margins / Bold /
    // Typing, two below the top, where the second step no longer finds it.
    const std::vector<Case> cases = {
        {"selection: the record on top", true, false, true},
        {"caret: the record below the typing record", false, false, true},
        {"another edit in between", false, true, false},
    };
    for (const Case& row : cases) {
        for (const bool page : {false, true}) {
            SCOPED_TRACE(testing::Message() << row.label << (page ? ", page" : ", margins"));
            document->setMargins(1.0, 1.0, 1.0, 1.0);
            document->setPageSize(8.5, 11.0);
            Open();
            if (row.selected) Do(QStringLiteral("sel@0.1-0.3"));
            page ? manager().saveOriginalPage(QStringLiteral("Page Size"))
                 : manager().saveOriginalMargins(QStringLiteral("Margins"));
            // Fetched before the other edit is pushed, since that changes the record's distance
            // from the top. The pointer then stays with the same record.
            const UndoItemPtr record = manager().peek(row.selected ? 0 : 1);
            if (row.otherEditBetween) Do(QStringLiteral("Bold"));
            // Margins and page size both change in every row, but only the values belonging to the
            // record's own kind are checked below.
            document->setMargins(2.0, 2.0, 2.0, 2.0);
            document->setPageSize(4.0, 6.0);
            page ? manager().saveNewPage() : manager().saveNewMargins();

            if (page) {
                const auto pageRecord = std::dynamic_pointer_cast<FTCUndoPage>(record);
                ASSERT_TRUE(pageRecord);
                EXPECT_EQ(pageRecord->oldDocMargins, (FTUtilities::DocumentMargins{8.5, 11.0}));
                // A default-constructed value is what an incomplete record still holds: the second
                // step never wrote to it.
                const FTUtilities::DocumentMargins expected =
                    row.completed ? FTUtilities::DocumentMargins{4.0, 6.0} : FTUtilities::DocumentMargins{};
                EXPECT_EQ(pageRecord->newDocMargins, expected);
            } else {
                const auto marginsRecord = std::dynamic_pointer_cast<FTCUndoMargins>(record);
                ASSERT_TRUE(marginsRecord);
                EXPECT_EQ(marginsRecord->oldMargins, (FTUtilities::DisplayMargins{1.0, 1.0, 1.0, 1.0}));
                const FTUtilities::DisplayMargins expected =
                    row.completed ? FTUtilities::DisplayMargins{2.0, 2.0, 2.0, 2.0}
                                  : FTUtilities::DisplayMargins{};
                EXPECT_EQ(marginsRecord->newMargins, expected);
            }
            // The document is shared by all passes, and a selection left here would put the record
            // on top in the caret row too.
            UndoSelectionAccess::Deselect(*document);
        }
    }
}

TEST_F(FTCUndoRecordsTest, PictureResizeNeedsTwoSizesThatDiffer)
{
    struct Case
    {
        int32_t oldWidth, oldHeight, newWidth, newHeight;
        bool recorded;
    };
    // A record needs all four sizes above zero and at least one of them changed. 100x50 to 100x60
    // counts because the height differs; equal sizes, a zero on either side or a height of -1 are
    // refused.
    const std::vector<Case> cases = {
        {100, 50, 200, 100, true}, {100, 50, 100, 60, true},  {100, 50, 100, 50, false},
        {0, 50, 200, 100, false},  {100, 0, 200, 100, false}, {100, 50, 0, 100, false},
        {100, 50, 200, -1, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.oldWidth << "x" << row.oldHeight << " -> " << row.newWidth
                                        << "x" << row.newHeight);
        Open();
        manager().saveImageChange(At(0, 3), row.oldWidth, row.oldHeight, row.newWidth, row.newHeight);
        // The fresh stack holds only an empty typing record, so it becomes undoable only if the
        // resize was recorded.
        EXPECT_EQ(manager().isUndoable(), row.recorded);
        if (!row.recorded) continue;
        // The empty typing record sits on top at 0, which puts the resize at 1.
        const auto record = std::dynamic_pointer_cast<FTCUndoImage>(manager().peek(1));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->getUndoName(), QStringLiteral("Image Resize"));
        // Comparing the four numbers in order also catches a width stored as a height or an old
        // size stored as a new one.
        EXPECT_EQ(
            (std::vector<int32_t>{record->oldWidth, record->oldHeight, record->newWidth, record->newHeight}),
            (std::vector<int32_t>{row.oldWidth, row.oldHeight, row.newWidth, row.newHeight}));
    }
}

// What the Edit menu names after each save operation.
TEST_F(FTCUndoRecordsTest, RecordNames)
{
    const FTUtilities::ParagraphAttributes attributes;
    struct Case
    {
        QString expected;
        std::function<void(FTCUndoManager&)> save;
    };
    // Paste, Move, Drop, Page Break and Image Resize are named by the manager itself; the other
    // rows get back the name they passed in. The Margins row runs only the first of its two steps,
    // which shows that the name is there before the new values are.
    const std::vector<Case> cases = {
        {QStringLiteral("Bold"),
         [&](FTCUndoManager& m) { m.saveContent(QStringLiteral("Bold"), At(0, 1), At(0, 3), {}, {}); }},
        {QStringLiteral("Cut"),
         [&](FTCUndoManager& m) { m.saveDelete(QStringLiteral("Cut"), {}, At(0, 1), At(1, 2)); }},
        {QStringLiteral("Paste"),
         [&](FTCUndoManager& m) { m.savePaste(At(0, 1), At(0, 1), At(0, 4), {}, {}, attributes); }},
        {QStringLiteral("Insert Text Variable"),
         [&](FTCUndoManager& m) {
             m.saveCustomInsertion(QStringLiteral("Insert Text Variable"), At(0, 1), At(0, 1), At(0, 2), {},
                                   {}, attributes);
         }},
        {QStringLiteral("Move"),
         [&](FTCUndoManager& m) { m.saveMove(At(0, 0), At(1, 1), At(1, 3), {}, attributes, attributes); }},
        {QStringLiteral("Drop"),
         [&](FTCUndoManager& m) { m.saveDrop(At(0, 1), At(0, 2), {}, At(0, 1), At(0, 1)); }},
        {QStringLiteral("Insert Right Indent Tab"),
         [&](FTCUndoManager& m) {
             m.saveObject(QStringLiteral("Insert Right Indent Tab"), Marker(), At(0, 2));
         }},
        {QStringLiteral("Page Break"), [&](FTCUndoManager& m) { m.savePageBreak(At(0, 2), nullptr, {}); }},
        {QStringLiteral("Image Resize"),
         [&](FTCUndoManager& m) { m.saveImageChange(At(0, 3), 10, 10, 20, 20); }},
        {QStringLiteral("Margins"),
         [&](FTCUndoManager& m) { m.saveOriginalMargins(QStringLiteral("Margins")); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(qPrintable(row.expected));
        Open();
        row.save(manager());
        EXPECT_EQ(manager().getUndoName(), row.expected);
        EXPECT_TRUE(manager().isUndoable());
    }
}

TEST_F(FTCUndoRecordsTest, ObjectRecordCoversTheObjectAcrossAParagraphEnd)
{
    Open();
    const auto marker = Marker();
    // The object takes up one position. Offset 5 is the end of paragraph 0, so the position after
    // the object is 1,0 and not 0,6.
    manager().saveObject(QStringLiteral("Insert Marker"), marker, At(0, 5));
    const auto record = std::dynamic_pointer_cast<FTCUndoObject>(manager().peek(1));
    ASSERT_TRUE(record);
    EXPECT_EQ(UndoFixture::Position(*record->startPosition), QStringLiteral("0,5"));
    EXPECT_EQ(UndoFixture::Position(*record->endPosition), QStringLiteral("1,0"));
}

// A range restored through kit XML gets back the markers only the host
// could read; without them the footnote and the table would be lost.
class KeptObjectsTest : public FTCUndoRecordsTest
{
protected:
    std::shared_ptr<FTSpecialChar> Footnote()
    {
        return FTSpecialChar::CreateFootnoteSpecialChar(nullptr, 3, &control, QStringLiteral("u9"));
    }
    std::shared_ptr<FTSpecialChar> PageItem()
    {
        return FTSpecialChar::CreatePageItemSpecialChar(nullptr, 4, &control, QStringLiteral("u12"));
    }
};

TEST_F(KeptObjectsTest, RestoredRangeKeepsItsMarkers)
{
    struct Case
    {
        const char* label;
        // Start of the range whose markers are collected. The end is 2,1 in each row that keeps
        // any.
        int32_t fromParagraph, fromOffset;
        bool keep;
        bool footnoteBack, pageItemBack;
        // How often the host is asked to create an object while the range is restored: once for
        // each marker that was not kept.
        int hostCalls;
    };
    // Paragraph 1 is "fg", footnote, "hi", page item, "j".
    const std::vector<Case> cases = {
        {"both kept", 0, 2, true, true, true, 0},
        {"only the page item kept: the host is asked for the footnote", 1, 3, true, false, true, 1},
        {"none kept: both lost", 0, 0, false, false, false, 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        Build(QStringLiteral("abcde\nfgx\nklm"));
        const auto footnote = Footnote();
        const auto pageItem = PageItem();
        FTParagraph& middle = *document->getParagraph(1);
        middle.clearItems(-1);
        for (const FTObjectPtr& item :
             std::vector<FTObjectPtr>{Run(QStringLiteral("fg")), footnote, Run(QStringLiteral("hi")),
                                      pageItem, Run(QStringLiteral("j"))})
            middle.addObjectFast(item);
        middle.updatePositions(true);
        int hostCalls = 0;
        // Returns no object, so a marker that was not kept cannot come back by way of the host and
        // is lost.
        control.hostEvents().XmlObjectCreate = [&hostCalls](const XmlNode&) -> FTObjectPtr {
            ++hostCalls;
            return nullptr;
        };
        const QString xml = document->getXML();
        // The markers are collected from the live document, so this has to come before the
        // document is emptied below.
        const FTCUndoKeptObjects kept =
            row.keep
                ? FTCUndoKeptObjects::collect(*document, *At(row.fromParagraph, row.fromOffset), *At(2, 1))
                : FTCUndoKeptObjects();

        document->setXML(QString());
        document->setInsertionPoint(0, 0, false);
        kept.insertXmlString(*document, xml, true, true);

        // Losing either marker changes the XML, so the text matches only when both are back.
        EXPECT_EQ(document->getXML() == xml, row.footnoteBack && row.pageItemBack);
        const FTParagraphPtr restored = document->getParagraph(1);
        ASSERT_TRUE(restored);
        // Compares pointers: the very same object must return, not an equal copy. The items are
        // "fg" at 0 and the footnote at 1.
        EXPECT_EQ(restored->getItem(1) == footnote, row.footnoteBack);
        // Counted from the end, because a lost footnote changes the indexes of the items after it.
        // The page item stands just before the final "j".
        const FTObjectPtr last = restored->getItem(restored->getItemCount() - 2);
        EXPECT_EQ(last == pageItem, row.pageItemBack);
        EXPECT_EQ(hostCalls, row.hostCalls);
        // The host's own reader is back in place.
        control.hostEvents().XmlObjectCreate(XmlNode());
        // The direct call above raises the count by one only if the counting function is installed
        // again after the restore.
        EXPECT_EQ(hostCalls, row.hostCalls + 1);
        // The function refers to this pass's local counter, so it must be removed before the
        // counter goes out of scope; a later call would write to a dead variable.
        control.hostEvents().XmlObjectCreate = nullptr;
    }
}

} // namespace
