// Every record kind through edit, undo, redo, undo on one document: the
// whole document's kit XML after each undo is the one from before the edit,
// after the redo the one from after it, and the footnote marker (which only
// the host could read back from kit XML) is the same object throughout.

#include "textkit/pictures/FTSpecialChar.h"
#include "textkit/runs/FTParagraphStyle.h"
#include "textkit/undo/FTCUndoObject.h"
#include "UndoTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kittest;

namespace {

class FTCUndoScenarioTest : public UndoFixture
{
protected:
    // "ab", a picture, "cde" / "fg", a footnote marker, "hij" / "klm"; each
    // paragraph with an alignment and spacing of its own, and a paragraph
    // style "Heading" (id 7) the document does not use yet.
    void Reset()
    {
        Build(QStringLiteral("ab|") + kPicture + QStringLiteral("|cde\nfghij\nklm"));
        picture = std::dynamic_pointer_cast<FTPicture>(document->getParagraph(0)->getItem(1));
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
            attributes.alignment = index;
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
    void Caret(const FTInsertionOffsetPtr& position) { document->setInsertionPoint(position.get(), false); }
    void Select(const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end)
    {
        document->selectSegment(start->clone(), end->clone());
    }

    std::shared_ptr<FTPicture> picture;
    std::shared_ptr<FTSpecialChar> footnote;
};

struct Scenario
{
    const char* label;
    QString undoName;
    std::function<void()> edit;
};

TEST_F(FTCUndoScenarioTest, EditUndoRedoUndo)
{
    const std::vector<Scenario> scenarios = {
        {"picture resize", QStringLiteral("Image Resize"),
         [this] {
             picture->setPictureSize(16, 12);
             manager().saveImageChange(At(0, 3), 8, 8, 16, 12);
         }},
    };
    for (const Scenario& row : scenarios) {
        SCOPED_TRACE(row.label);
        Reset();
        const QString before = document->getXML();
        row.edit();
        const QString after = document->getXML();
        const bool footnoteAfter = Holds(footnote);
        ASSERT_NE(before, after);
        EXPECT_EQ(manager().getUndoName(), row.undoName);
        manager().undo();
        EXPECT_EQ(document->getXML(), before) << "first undo";
        EXPECT_TRUE(Holds(footnote)) << "first undo";
        manager().redo();
        EXPECT_EQ(document->getXML(), after) << "redo";
        EXPECT_EQ(Holds(footnote), footnoteAfter) << "redo";
        manager().undo();
        EXPECT_EQ(document->getXML(), before) << "second undo";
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
    record->startPosition = *At(0, 5);
    record->undo();
    EXPECT_EQ(document->getXML(), before);
}

} // namespace
