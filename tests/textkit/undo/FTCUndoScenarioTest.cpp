// Every record kind through edit, undo, redo, undo on one document: the
// whole document's kit XML after each undo is the one from before the edit,
// after the redo the one from after it, and the footnote marker (which only
// the host could read back from kit XML) is the same object throughout.

#include "textkit/paragraph/FTSegment.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "textkit/runs/FTParagraphStyle.h"
#include "textkit/undo/FTCUndoObject.h"
#include "UndoTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <QRegularExpression>

using namespace kittest;
using LineEnding = IDML_Global::e_IDML_LineEndingType;

namespace {

// Fixture whose helpers change the document and hand the manager the matching record, in the order
// that kind of record needs. Positions are paragraph and offset; an object takes up one offset, so
// the picture lies between 0,2 and 0,3 and the footnote marker between 1,2 and 1,3.
class FTCUndoScenarioTest : public UndoFixture
{
protected:
    // "ab", a picture, "cde" / "fg", a footnote marker, "hij" / "klm"; each
    // paragraph with an alignment and spacing of its own, and a paragraph
    // style "Heading" (id 7) the document does not use yet.
    void Reset()
    {
        document->deselectAll();
        Build(QStringLiteral("ab|") + kPicture + QStringLiteral("|cde\nfghij\nklm"));
        picture = std::dynamic_pointer_cast<FTPicture>(document->getParagraph(0)->getItem(1));
        // The resize scenario hands 8 by 8 to saveImageChange as the old size; the two must agree,
        // or its undo would not give back the starting XML.
        picture->setPictureSize(8, 8);
        footnote = FTSpecialChar::CreateFootnoteSpecialChar(nullptr, 3, &control, QStringLiteral("u9"));
        FTParagraph& middle = *document->getParagraph(1);
        middle.clearItems(-1);
        for (const FTObjectPtr& item :
             std::vector<FTObjectPtr>{Run(QStringLiteral("fg")), footnote, Run(QStringLiteral("hij"))})
            middle.addObjectFast(item);
        middle.updatePositions(true);
        for (int32_t index = 0; index < document->getParagraphCount(); ++index) {
            FTParagraph& paragraph = *document->getParagraph(index);
            FTUtilities::ParagraphAttributes attributes = paragraph.getParagraphAttributes();
            // Gives the paragraphs alignments 1, 2, 3 and line spacings 1.0, 1.5, 2.0, so that a
            // paragraph left with its neighbour's attributes after a join or split can be told
            // from the right one.
            attributes.alignment = index + 1;
            attributes.lineSpacing = 1.0 + 0.5 * index;
            paragraph.setParagraphAttributes(attributes);
        }
        auto heading = std::make_shared<FTParagraphStyle>(&control, QStringLiteral("Heading"));
        heading->setId(7);
        heading->setAlignment(2);
        document->addParagraphStyle(heading);
        document->clearDirtyParagraphs();
        Open();
    }

    // Compares pointers, not content: a marker rebuilt from XML that looks the same would count as
    // missing.
    bool Holds(const FTObjectPtr& object) const
    {
        for (int32_t index = 0; index < document->getParagraphCount(); ++index) {
            const FTParagraphPtr paragraph = document->getParagraph(index);
            for (int32_t item = 0; item < paragraph->getItemCount(); ++item)
                if (paragraph->getItem(item) == object) return true;
        }
        return false;
    }

    FTDocument& doc() { return *document; }
    // "0,1-1,4", or "" without a selection.
    QString Selection() const
    {
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        document->getSelectionRange(start, end);
        if (!document->isSelected(false) || !start || !end) return {};
        return Position(*start) + QLatin1Char('-') + Position(*end);
    }
    QString XML(const FTInsertionOffsetPtr& from, const FTInsertionOffsetPtr& to)
    {
        return document->getXML(from.get(), to.get());
    }
    void Caret(const FTInsertionOffsetPtr& position) { document->setInsertionPoint(position.get(), false); }
    void Select(const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end)
    {
        // Passes clones, since the callers go on to use start and end for the record after the
        // document has worked with its selection.
        document->selectSegment(start->clone(), end->clone());
    }
    FTUtilities::ParagraphAttributes Attributes(int32_t index) const
    {
        return document->getParagraph(index)->getParagraphAttributes();
    }

    // The control's steps around its own edits.
    void Character(const QString& name, const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end,
                   const std::function<void()>& change)
    {
        // The range is read before and after the change with the same two positions. That works
        // because a change of look leaves the text length alone; an edit that adds or removes
        // characters can't go through here.
        const QString original = XML(start, end);
        change();
        manager().saveContent(name, start, end, original, XML(start, end));
    }
    void Delete(const QString& name, const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end)
    {
        Select(start, end);
        // The record is made while the content is still there: after deleteSelected the XML
        // between start and end would be something else, and end might lie past the text.
        manager().saveDelete(name, XML(start, end), start, end);
        document->deleteSelected();
    }
    void Paste(const QString& clip, const FTInsertionOffsetPtr& at)
    {
        Caret(at);
        const FTUtilities::ParagraphAttributes firstPa = Attributes(at->paragraph);
        document->insertXmlString(clip, false, false);
        const FTInsertionOffsetPtr newOffset = document->getInsertionOffset();
        // The replaced range is empty, so its end is a clone of its start and the replaced content
        // is empty. The pasted content is read back from the document up to the new caret, not
        // taken from the clip.
        manager().savePaste(at, at->clone(), newOffset, {}, XML(at, newOffset).toUtf8(), firstPa);
    }
    // The range moved to `to`, given as it stands once the range is gone.
    void Move(const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end,
              const FTInsertionOffsetPtr& to)
    {
        // Content and attributes are read first because the deletion may join paragraphs, after
        // which start and end no longer name the same places. Moving 0,4-1,1 to 1,1: removing
        // "de", the break and "f" leaves "klm" as paragraph 1, and the insertion then makes "kde"
        // and "flm" of it, so selEnd is 2,1.
        const QString content = XML(start, end);
        const FTUtilities::ParagraphAttributes firstPa = Attributes(start->paragraph);
        const FTUtilities::ParagraphAttributes lastPa = Attributes(end->paragraph);
        Select(start, end);
        document->deleteSelected();
        Caret(to);
        document->insertXmlString(content, false, false);
        const FTInsertionOffsetPtr selEnd = document->getInsertionOffset();
        Select(to, selEnd);
        manager().saveMove(start, to, selEnd, content, firstPa, lastPa);
    }
    void Type(const FTInsertionOffsetPtr& at, const QStringList& keys)
    {
        Caret(at);
        for (const QString& key : keys) {
            // The caret is read again for each key, and the record comes before the insertion, so
            // it gets the position where the key goes in. Erase works the other way round: it
            // deletes first and hands over the caret that results.
            const FTInsertionOffsetPtr caret = document->getInsertionOffset();
            if (key.startsWith(QChar(0x00B6))) {
                const auto ending = static_cast<LineEnding>(key.mid(1).toInt());
                manager().saveLineEnding(ending, caret);
                document->insertLineEnding(static_cast<int32_t>(ending), nullptr);
            } else {
                manager().saveTyping(key, caret);
                document->insertString(key, nullptr);
            }
        }
    }
    // Backspace (forward false) or forward Delete pressed `count` times.
    void Erase(const FTInsertionOffsetPtr& at, bool forward, int count)
    {
        Caret(at);
        for (int press = 0; press < count; ++press) {
            // A press may end in another paragraph, so the caret is read anew. Three backspaces
            // from 2,1 take out "k", then join paragraph 2 to paragraph 1, then take out "j".
            const FTInsertionOffsetPtr caret = document->getInsertionOffset();
            const FTInsertionOffsetPtr other = forward ? *caret + 1 : *caret - 1;
            // Taken before the deletion, as the removed character is looked up in this segment
            // afterwards. The earlier position goes first in both directions.
            const auto segment = forward ? document->getSegment(caret.get(), other.get())
                                         : document->getSegment(other.get(), caret.get());
            FTParagraphPtr removed;
            const bool joined = document->deleteCharacter(forward, removed);
            FTBasePtr item = removed;
            // The removed character: the segment's one item that holds text.
            const FTParagraphPtr copy = segment->getParagraph(0);
            for (int32_t index = 0; !joined && index < copy->getItemCount(); ++index)
                if (copy->getItem(index)->getLength() > 0) item = copy->getItem(index);
            forward ? manager().saveForwardDelete(item, *document->getInsertionPoint())
                    : manager().saveBackspace(item, *document->getInsertionPoint());
        }
    }

    std::shared_ptr<FTPicture> picture;
    // Holding the footnote here keeps it alive while an edit has it out of the document, so a
    // rebuilt marker can't turn up at the same address and pass for it.
    std::shared_ptr<FTSpecialChar> footnote;
};

// The paragraphs of a document's kit XML without picture data and the runs'
// common look: what a failing step shows.
QString Paragraphs(const QString& xml)
{
    QString text = xml.mid(xml.indexOf(QLatin1String("<Paragraphs>")));
    // The blank before the name keeps attributes that merely end in d, such as id="7", from
    // matching.
    text.replace(QRegularExpression(QStringLiteral(" d=\"[^\"]*\"")), QString());
    text.replace(QRegularExpression(QStringLiteral(" f=\"Arial\" s=\"12\" os=\"0\" te=\"true\"")), QString());
    return text;
}

// One row of the table: an edit with the undo name and the selection expected of it. The edit has
// to leave one undo step behind, as the test undoes once and expects the starting XML.
struct Scenario
{
    const char* label;
    QString undoName;
    // Runs after Reset, while the table is built before the first one, so positions and content
    // have to be made inside the edit.
    std::function<void()> edit;
    // The selection after an undo; empty for none.
    const char* selectedAfterUndo;
};

TEST_F(FTCUndoScenarioTest, EditUndoRedoUndo)
{
    const std::vector<Scenario> scenarios = {
        {"bold over two paragraphs", QStringLiteral("Bold"),
         [this] {
             const auto s = At(0, 1);
             const auto e = At(1, 4);
             Character(QStringLiteral("Bold"), s, e, [&] { doc().changeBoldStyle(*s, *e, true); });
         },
         "0,1-1,4"},
        {"colour over the footnote", QStringLiteral("Text Color"),
         [this] {
             const auto s = At(1, 1);
             const auto e = At(1, 4);
             Character(QStringLiteral("Text Color"), s, e, [&] { doc().changeTextColor(*s, *e, 0xCC0000); });
         },
         "1,1-1,4"},
        {"paragraph style over three paragraphs", QStringLiteral("Paragraph Style"),
         [this] {
             Select(At(0, 1), At(2, 1));
             // saveOriginalParagraph and saveNewParagraph make one record between them, the first
             // before the style is set and the second after it. The selection 0,1-2,1 comes back
             // as 0,0-2,3, widened to whole paragraphs.
             manager().saveOriginalParagraph(QStringLiteral("Paragraph Style"));
             doc().setParagraphStyle(7);
             manager().saveNewParagraph();
         },
         "0,0-2,3"},
        {"paragraph style over the footnote's paragraph alone", QStringLiteral("Paragraph Style"),
         [this] {
             Caret(At(1, 4));
             manager().saveOriginalParagraph(QStringLiteral("Paragraph Style"));
             doc().setParagraphStyle(7);
             manager().saveNewParagraph();
         },
         "1,0-1,6"},
        {"cut over three paragraphs", QStringLiteral("Cut"),
         [this] { Delete(QStringLiteral("Cut"), At(0, 4), At(2, 1)); }, "0,4-2,1"},
        {"clear over the footnote", QStringLiteral("Clear"),
         [this] { Delete(QStringLiteral("Clear"), At(1, 1), At(1, 4)); }, "1,1-1,4"},
        {"delete over the picture", QStringLiteral("Delete"),
         [this] { Delete(QStringLiteral("Delete"), At(0, 1), At(0, 4)); }, "0,1-0,4"},
        {"paste of several paragraphs at offset 0", QStringLiteral("Paste"),
         [this] { Paste(XML(At(0, 3), At(2, 2)), At(2, 0)); }, ""},
        {"paste of several paragraphs mid-paragraph", QStringLiteral("Paste"),
         [this] { Paste(XML(At(0, 3), At(2, 2)), At(2, 1)); }, ""},
        {"paste over a selection across two paragraphs", QStringLiteral("Paste"),
         [this] {
             const QString clip = XML(At(2, 0), At(2, 2));
             Select(At(0, 4), At(1, 1));
             FTInsertionOffsetPtr start;
             FTInsertionOffsetPtr end;
             // Fills start and end from the selection and returns its content, so it must come
             // before insertXmlString replaces that selection. "kl" goes in for "de", the break
             // and "f": newOffset is 0,6, while end stays 1,1, a position in the text before the
             // paste.
             const QByteArray selected = document->getSelectedXmlBytes(start, end);
             const FTUtilities::ParagraphAttributes firstPa = Attributes(start->paragraph);
             document->insertXmlString(clip, false, false);
             const FTInsertionOffsetPtr newOffset = document->getInsertionOffset();
             manager().savePaste(start, end, newOffset, selected, XML(start, newOffset).toUtf8(), firstPa);
         },
         "0,4-1,1"},
        {"move within a paragraph", QStringLiteral("Move"), [this] { Move(At(2, 0), At(2, 1), At(2, 1)); },
         "2,0-2,1"},
        {"move across paragraphs", QStringLiteral("Move"), [this] { Move(At(0, 4), At(1, 1), At(1, 1)); },
         "0,4-1,1"},
        {"drop", QStringLiteral("Drop"),
         [this] {
             // Nothing is deleted here, unlike in Move: paragraph 2 is still "klm" afterwards.
             // "kl" goes in after "a", so end is 0,3.
             const QString clip = XML(At(2, 0), At(2, 2));
             const auto start = At(0, 1);
             Caret(start);
             doc().insertXmlString(clip, false, false);
             const auto end = doc().getInsertionOffset();
             manager().saveDrop(start, end, XML(start, end), start->clone(), start->clone());
         },
         ""},
        {"special character", QStringLiteral("Insert Right Indent Tab"),
         [this] {
             const auto marker = FTSpecialChar::CreateIDMLSpecialChar(
                 nullptr, 2, &control, IDML_Global::e_IDML_ContentType::RightIndentTab);
             Caret(At(2, 1));
             doc().insertObject(marker);
             manager().saveObject(QStringLiteral("Insert Right Indent Tab"), marker, At(2, 1));
         },
         ""},
        {"picture resize", QStringLiteral("Image Resize"),
         [this] {
             picture->setPictureSize(16, 12);
             // The position is the one just after the picture, which lies between 0,2 and 0,3; the
             // undo selects that stretch.
             manager().saveImageChange(At(0, 3), 8, 8, 16, 12);
         },
         "0,2-0,3"},
        {"page break at the caret", QStringLiteral("Page Break"),
         [this] {
             const auto at = At(2, 1);
             Caret(at);
             manager().savePageBreak(at, nullptr, QString());
             doc().insertPageBreak(*at);
         },
         ""},
        {"page break over a selection", QStringLiteral("Page Break"),
         [this] {
             const auto s = At(0, 4);
             const auto e = At(1, 1);
             Select(s, e);
             const QString content = XML(s, e);
             doc().deleteSelected();
             // One record covers the deletion and the break, so that a single undo puts the
             // content back. It is saved between the two, with the content read before the
             // deletion.
             manager().savePageBreak(s, e, content);
             doc().insertPageBreak(*s);
         },
         "0,4-1,1"},
        {"typing", QStringLiteral("Typing"),
         [this] {
             Type(At(1, 1), {"x", "y", "z"});
         },
         ""},
        {"Returns", QStringLiteral("Typing"),
         [this] {
             Type(At(2, 1), {QString::fromUtf8("¶101"), QString::fromUtf8("¶101")});
         },
         ""},
        {"text, Return, text", QStringLiteral("Typing"),
         [this] {
             // Gives "xy" after "c" and then a paragraph "zwde": text on both sides of a line
             // ending, taken back by one undo.
             Type(At(0, 4), {"x", "y", QString::fromUtf8("¶101"), "z", "w"});
         },
         ""},
        {"a page-break ending", QStringLiteral("Typing"),
         [this] {
             Type(At(2, 2), {"x", QString::fromUtf8("¶104")});
         },
         ""},
        {"backspaces across a paragraph join", QStringLiteral("Backspace"),
         [this] { Erase(At(2, 1), false, 3); }, ""},
        {"forward deletes across a paragraph join", QStringLiteral("Forward Delete"),
         [this] { Erase(At(0, 4), true, 3); }, ""},
    };
    for (const Scenario& row : scenarios) {
        SCOPED_TRACE(row.label);
        Reset();
        const QString before = document->getXML();
        row.edit();
        const QString after = document->getXML();
        // Some edits take the footnote out, such as the clear over 1,1-1,4, so the redo is held to
        // what the edit did and not to the footnote being there.
        const bool footnoteAfter = Holds(footnote);
        // Without this an edit that did nothing would pass the XML checks below. A failure ends
        // the test, so the remaining rows don't run.
        ASSERT_NE(before, after);
        EXPECT_EQ(manager().getUndoName(), row.undoName);
        manager().undo();
        // Compared inside EXPECT_TRUE so that a failure prints the shortened paragraphs and not
        // two full XML texts with picture data.
        EXPECT_TRUE(document->getXML() == before)
            << "first undo: " << qPrintable(Paragraphs(document->getXML()));
        EXPECT_TRUE(Holds(footnote)) << "first undo";
        EXPECT_EQ(Selection(), QLatin1String(row.selectedAfterUndo)) << "first undo";
        manager().redo();
        EXPECT_TRUE(document->getXML() == after) << "redo: " << qPrintable(Paragraphs(document->getXML()));
        EXPECT_EQ(Holds(footnote), footnoteAfter) << "redo";
        manager().undo();
        EXPECT_TRUE(document->getXML() == before)
            << "second undo: " << qPrintable(Paragraphs(document->getXML()));
        EXPECT_TRUE(Holds(footnote)) << "second undo";
    }
}

// Undo and redo of a resize leave the picture selected and no picture in
// resize mode; a position that no longer ends at a picture changes nothing.
TEST_F(FTCUndoScenarioTest, PictureResizeSelectsThePicture)
{
    Reset();
    picture->setPictureSize(16, 12);
    manager().saveImageChange(At(0, 3), 8, 8, 16, 12);
    const auto record = std::dynamic_pointer_cast<FTCUndoImage>(manager().peek(1));
    ASSERT_TRUE(record);
    for (const QString& step : {QStringLiteral("undo"), QStringLiteral("redo")}) {
        SCOPED_TRACE(qPrintable(step));
        // Puts the picture in resize mode before each step; otherwise the two expectations after
        // it could hold without undo or redo having done anything.
        document->setResizePicture(picture, document->getParagraph(0));
        Do(step);
        EXPECT_FALSE(picture->isResizeMode());
        EXPECT_FALSE(document->getResizePicture());
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        document->getSelectionRange(start, end);
        ASSERT_TRUE(start && end);
        EXPECT_EQ(Position(*start) + QLatin1Char('-') + Position(*end), QStringLiteral("0,2-0,3"));
    }

    const QString before = document->getXML();
    // 0,5 lies between "d" and "e", so no picture ends there. The undo is called on the record
    // itself, not through the manager.
    record->startPosition = *At(0, 5);
    record->undo();
    EXPECT_EQ(document->getXML(), before);
}

// An object inserted over a selection: the control records the deletion
// first, so the first undo takes the object out and the second brings the
// selection back, footnote and all.
TEST_F(FTCUndoScenarioTest, AnObjectOverASelectionTakesTwoUndos)
{
    Reset();
    const QString before = document->getXML();
    const auto start = At(1, 1);
    const auto end = At(1, 4);
    Delete(QStringLiteral("Delete"), start, end);
    const QString deleted = document->getXML();
    const auto marker = FTSpecialChar::CreateIDMLSpecialChar(nullptr, 2, &control,
                                                             IDML_Global::e_IDML_ContentType::RightIndentTab);
    document->insertObject(marker);
    manager().saveObject(QStringLiteral("Insert Right Indent Tab"), marker, start);

    EXPECT_EQ(manager().getUndoName(), QStringLiteral("Insert Right Indent Tab"));
    manager().undo();
    EXPECT_EQ(document->getXML(), deleted);
    EXPECT_EQ(manager().getUndoName(), QStringLiteral("Delete"));
    manager().undo();
    EXPECT_EQ(document->getXML(), before);
    // saveDelete was given XML and positions, yet the very same marker object has to be back.
    EXPECT_TRUE(Holds(footnote));
    EXPECT_EQ(Selection(), QStringLiteral("1,1-1,4"));
}

// A paste record without its range removes nothing: its undo only puts the
// replaced content, if any, back at the caret.
TEST_F(FTCUndoScenarioTest, APasteWithoutItsRangeOnlyPutsTheReplacedContentBack)
{
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "with replaced content" : "without");
        Reset();
        const QString clip = XML(At(2, 0), At(2, 2));
        const QString before = document->getXML();
        Caret(At(0, 1));
        // Nothing is pasted here: the record is made with null for start and end, and the caret
        // stands at 0,1.
        manager().savePaste(nullptr, nullptr, At(0, 1), replaced ? clip.toUtf8() : QByteArray(),
                            clip.toUtf8(), Attributes(0));
        manager().undo();
        EXPECT_EQ(document->getParagraphCount(), 3);
        // With "kl" put back, paragraph 0 has 6 + 2 offsets; the clip holds no paragraph break, so
        // the count above stays 3.
        EXPECT_EQ(document->getParagraph(0)->getLength(), replaced ? 8 : 6);
        if (!replaced) {
            EXPECT_EQ(document->getXML(), before);
        }
    }
}

} // namespace
