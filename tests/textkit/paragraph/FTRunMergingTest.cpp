#include "../document/DocumentTestSupport.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

class FTRunMergingTest : public kittest::DocumentFixture
{
protected:
    // Runs made in the paragraph style show it in the notation.
    FTRunMergingTest()
    {
        auto style = std::make_shared<FTParagraphStyle>(&control, QStringLiteral("Body"));
        style->setBold(true);
        document->setDefaultParagraphStyle(style);
    }

    FTStyleRun& RunAt(const FTParagraphPtr& paragraph, int32_t index)
    {
        return dynamic_cast<FTStyleRun&>(*paragraph->getItem(index));
    }

    void Link(FTStyleRun& run, const QString& self)
    {
        auto info = std::make_shared<Dictionary>();
        info->SetValue(QStringLiteral("Self"), self);
        QMModule_FTC::GetPrefs(run)->SetValue(QStringLiteral("HyperlinkInfo"), info);
    }
    static QString LinkOf(FTStyleRun& run)
    {
        const DictionaryPtr info = QMModule_FTC::GetHyperlinkInfo(run);
        return info ? info->Value(QStringLiteral("Self")).ToText() : QStringLiteral("none");
    }
};

TEST_F(FTRunMergingTest, EachPassOfRunMerging)
{
    const std::pair<QString, QString> cases[] = {
        // Empty runs between runs go, whatever their style; neighbours of one look join.
        {QStringLiteral("a||b"), QStringLiteral("ab")},
        {QStringLiteral("a|*|/b"), QStringLiteral("a|/b")},
        {QStringLiteral("/a|/b"), QStringLiteral("/ab")},
        {QStringLiteral("~a|~b"), QStringLiteral("~ab")},
        // An empty run beside a tab goes when it looks like its run, and
        // between two items that are no runs (text typed there makes its
        // own run, and an undo of that typing leaves none).
        {QStringLiteral("a||→"), QStringLiteral("a|→|*")},
        {QStringLiteral("*a||→"), QStringLiteral("*a||→|*")},
        {QStringLiteral("a|→||→|b"), QStringLiteral("a|→|→|b")},
        {QStringLiteral("a|→|*"), QStringLiteral("a|→|*")},
        // Leading and trailing empty runs.
        {QStringLiteral("|a"), QStringLiteral("a")},
        {QStringLiteral("*|a"), QStringLiteral("a")},
        {QStringLiteral("a|*"), QStringLiteral("a")},
        // Saved empty runs stay unless they look like their neighbour.
        {QStringLiteral("*∅|a"), QStringLiteral("*∅|a")},
        {QStringLiteral("a|*∅"), QStringLiteral("a|*∅")},
        {QStringLiteral("∅|a"), QStringLiteral("a")},
        {QStringLiteral("a|∅"), QStringLiteral("a")},
        // A run beside a tab or picture at either end, in the paragraph style.
        {QStringLiteral("▣"), QStringLiteral("*|▣|*")},
        {QStringLiteral("◆|a"), QStringLiteral("*|◆|a")},
        {QStringLiteral("x|▣||▣"), QStringLiteral("x|▣|▣|*")},
        {QStringLiteral("→"), QStringLiteral("*|→|*")},
        // Direct formatting and spelling marks keep their runs.
        {QStringLiteral("ab|*cd|ef"), QStringLiteral("ab|*cd|ef")},
        {QStringLiteral("ab|~cd"), QStringLiteral("ab|~cd")},
        {QStringLiteral("ab|/cd|/ef|gh"), QStringLiteral("ab|/cdef|gh")},
    };
    for (const auto& [before, after] : cases) {
        const FTParagraphPtr paragraph = Paragraph(before);
        paragraph->getText(false);
        document->clearDirtyParagraphs();
        paragraph->optimizeParagraph();
        EXPECT_EQ(Describe(*paragraph), after) << before.toStdString();
        EXPECT_FALSE(document->hasDirtyParagraphs()) << before.toStdString();
        const FTObjectPtr last = paragraph->getItem(paragraph->getItemCount() - 1);
        EXPECT_EQ(last->getEndPosition(), paragraph->getLength()) << before.toStdString() << ": numbered";
    }

    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("a"));
    paragraph->clearItems(-1);
    paragraph->optimizeParagraph();
    EXPECT_EQ(Describe(*paragraph), QStringLiteral("*")) << "no items: one run in the paragraph style";
}

TEST_F(FTRunMergingTest, FormattingPartOfARunSurvivesTheMerge)
{
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("abcd|ef"));
    int32_t first = 0;
    int32_t last = 0;
    ASSERT_TRUE(FTParagraphInternals::setupChange(*paragraph, 2, 3, first, last));
    RunAt(paragraph, first).changeStyle(1, true);
    ASSERT_TRUE(FTParagraphInternals::setupChange(*paragraph, 5, 5, first, last));
    RunAt(paragraph, first).changeMisspelledWord(true);
    paragraph->optimizeParagraph();
    EXPECT_EQ(Describe(*paragraph), QStringLiteral("a|*bc|d|~e|f"));

    ASSERT_TRUE(FTParagraphInternals::setupChange(*paragraph, 2, 3, first, last));
    RunAt(paragraph, first).changeStyle(1, false);
    paragraph->optimizeParagraph();
    EXPECT_EQ(Describe(*paragraph), QStringLiteral("abcd|~e|f")) << "taken off again, the pieces join";
}

TEST_F(FTRunMergingTest, RunsOfDifferentHyperlinksKeepThem)
{
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("ab|cd|ef|gh"));
    Link(RunAt(paragraph, 1), QStringLiteral("u7"));
    Link(RunAt(paragraph, 2), QStringLiteral("u7"));
    Link(RunAt(paragraph, 3), QStringLiteral("u8"));
    paragraph->optimizeParagraph();
    EXPECT_EQ(Describe(*paragraph), QStringLiteral("ab|cdef|gh"));
    EXPECT_EQ(LinkOf(RunAt(paragraph, 0)), QStringLiteral("none"));
    EXPECT_EQ(LinkOf(RunAt(paragraph, 1)), QStringLiteral("u7"));
    EXPECT_EQ(LinkOf(RunAt(paragraph, 2)), QStringLiteral("u8"));

    // Appending: linked text is not taken into a plain run, nor plain text into a linked one.
    auto linked = Run(QStringLiteral("ij"));
    Link(*linked, QStringLiteral("u9"));
    paragraph->addObject(linked);
    paragraph->addObject(Run(QStringLiteral("kl")));
    EXPECT_EQ(Describe(*paragraph), QStringLiteral("ab|cdef|gh|ij|kl"));
    EXPECT_EQ(LinkOf(RunAt(paragraph, 4)), QStringLiteral("none"));
}

TEST_F(FTRunMergingTest, MergingKeepsTheSelection)
{
    struct Case
    {
        const char* what;
        QString notation;
        std::pair<int32_t, int32_t> first;  // selectSegment on item 0 (0, 0: none)
        std::pair<int32_t, int32_t> second; // and on item 1
        std::pair<int32_t, int32_t> merged;
    };
    const Case cases[] = {
        {"the later run selected", QStringLiteral("abc|de"), {0, 0}, {1, 2}, {4, 5}},
        {"both selected", QStringLiteral("abc|de"), {2, 3}, {1, 1}, {2, 4}},
        {"the earlier run selected", QStringLiteral("abc|de"), {1, 2}, {0, 0}, {1, 2}},
        // A run selected while empty holds no selected characters to move.
        {"an empty later run selected", QStringLiteral("abc|∅"), {1, 3}, {1, 1}, {1, 3}},
        {"an empty earlier run selected", QStringLiteral("∅|de"), {1, 1}, {1, 2}, {1, 2}},
    };
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = Paragraph(c.notation);
        if (c.first.first != 0) paragraph->getItem(0)->selectSegment(c.first.first, c.first.second);
        if (c.second.first != 0) paragraph->getItem(1)->selectSegment(c.second.first, c.second.second);
        paragraph->optimizeParagraph();
        ASSERT_EQ(paragraph->getItemCount(), 1) << c.what;
        int32_t start = 0;
        int32_t end = 0;
        paragraph->getItem(0)->getSelection(start, end);
        EXPECT_EQ(std::make_pair(start, end), c.merged) << c.what;
    }
}

TEST_F(FTRunMergingTest, PicturesLargerThanTheTextAreaShrink)
{
    // Made on a large page, the pictures keep their sizes; on the normal page
    // (a text area of 6.5 by 9 inches, 468 by 648 pixels) they are checked.
    document->setPageSize(20.0, 30.0);
    const QSize sizes[] = {{600, 300}, {400, 1000}, {400, 600}, {500, 2000}};
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("a"));
    for (const QSize& size : sizes) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        paragraph->addObjectFast(std::make_shared<FTPicture>(&control, image, true, false));
    }
    document->setPageSize(8.5, 11.0);
    paragraph->checkPictureSizes();
    const QSize shown[] = {{468, 234}, {259, 648}, {400, 600}, {468, 1872}};
    for (int32_t index = 0; index < 4; ++index)
        EXPECT_EQ(dynamic_cast<FTPicture&>(*paragraph->getItem(index + 1)).getPicture().size(), shown[index])
            << "picture " << index << ": only one side is limited";
}

TEST_F(FTRunMergingTest, PictureDataIsPreparedOnlyWithBackgroundUpdates)
{
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("a|▣|b"));
    auto& picture = dynamic_cast<FTPicture&>(*paragraph->getItem(1));
    ASSERT_TRUE(picture.needsDataUpdate());
    control.AllowBackgroundUpdates = false;
    paragraph->updateData();
    EXPECT_TRUE(picture.needsDataUpdate());
    control.AllowBackgroundUpdates = true;
    paragraph->updateData();
    EXPECT_FALSE(picture.needsDataUpdate());
}

TEST_F(FTRunMergingTest, AScaleChangeReachesEveryItem)
{
    struct Counting : FTObject
    {
        using FTObject::FTObject;
        int changes = 0;
        void Event_ScaleChanged() override { ++changes; }
    };
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("a"));
    const auto first = std::make_shared<Counting>(&control, true);
    const auto second = std::make_shared<Counting>(&control, true);
    paragraph->addObjectFast(first);
    paragraph->addObjectFast(second);
    paragraph->notifyChangeScale();
    EXPECT_EQ(first->changes + second->changes, 2);
}

TEST_F(FTRunMergingTest, SpacesForLineBreaking)
{
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("\t"), true},    {QStringLiteral("\n"), true},
        {QStringLiteral(" "), true},     {QString(), true},
        {QString(QChar(0x00A0)), false}, {QStringLiteral("a"), false},
        {QString(QChar(0x21)), false},
    };
    for (const auto& [character, space] : cases)
        EXPECT_EQ(FTParagraphInternals::isSpace(character), space) << character.toStdString();
}

} // namespace
