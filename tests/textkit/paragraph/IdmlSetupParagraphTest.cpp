#include "../document/DocumentTestSupport.h"
#include "idml/IDML_StyleRun.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/runs/FTCharacterStyle.h"

#include <gtest/gtest.h>

namespace {

// An IDML run that reaches the protected editor-paragraph set-up.
class SettingUpRun : public IDML_StyleRun
{
public:
    void Prepare(FTParagraph* paragraph) { SetupParagraph<FTStyleRun>(paragraph); }
};

class IdmlSetupParagraphTest : public kittest::DocumentFixture
{
};

TEST_F(IdmlSetupParagraphTest, PreparesTheKitsParagraph)
{
    VizuModule_Log::TestCapture log;
    auto combined = std::make_shared<FTCharacterStyle>(&control, QStringLiteral("Combined"));
    combined->setId(1);
    combined->setBold(true);
    document->addCharacterStyle(combined);
    const auto run = IDML_StyleRun::New<SettingUpRun>(QStringLiteral("r"), nullptr);

    const std::vector<FTParagraphPtr> paragraphs = Build(QStringLiteral("text\n→\nab|cd"));
    for (const FTParagraphPtr& paragraph : paragraphs)
        paragraph->setBeforeSpace(0.3);
    document->clearDirtyParagraphs();

    run->Prepare(paragraphs[0].get());
    EXPECT_EQ(paragraphs[0]->getBeforeParagraphSpace(), 0.0);
    EXPECT_EQ(paragraphs[0]->getAfterParagraphSpace(), 0.0) << "the default style's 0.15 is gone";
    const auto& first = dynamic_cast<const FTStyleRun&>(*paragraphs[0]->getItem(0));
    EXPECT_EQ(first.getCharacterStyle(), 1);
    EXPECT_TRUE(first.bold) << "the document's character style 1 is applied";
    EXPECT_EQ(document->getDirtyIndexes(), (std::vector<int32_t>{0}));

    run->Prepare(paragraphs[1].get());
    EXPECT_EQ(paragraphs[1]->getBeforeParagraphSpace(), 0.0) << "a tab first: only the spaces";

    run->Prepare(paragraphs[2].get());
    EXPECT_EQ(paragraphs[2]->getBeforeParagraphSpace(), 0.3);
    run->Prepare(nullptr);
    EXPECT_EQ(
        log.Messages(VizuModule_Log::e_Level::Error),
        (QStringList{QStringLiteral("IDML_StyleRun.SetupParagraph : Paragraph already contains style runs."),
                     QStringLiteral("IDML_StyleRun.SetupParagraph : FTParagraph Is nil.")}));
}

} // namespace
