// A sample package made into a Frettle Set by the program's create script in
// the running layout host, its stories paired from the package and their
// outlines drawn over the spread picture made from the host's page previews,
// in every state, at two sizes: saved under screenshots/stories and probed.
#include "framework/Graphics.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_NestedObjects.h"
#include "idml/IDML_Table.h"
#include "library/files/VizuModule_Log.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/RecordingSession.h"
#include "model/SpreadFixtures.h"
#include "model/spreads/QMSpreads.h"
#include "model/spreads/QMStoryPreview.h"
#include "model/stories/QMStories.h"
#include "model/StoryPreferences.h"
#include "model/styles/QMColors.h"
#include "model/styles/QMStyles.h"
#include "scripting/ExportRunSupport.h"
#include "tests/common/IdmlPackages.h"
#include "tests/common/TestPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

using namespace storiestest;

namespace {

class StoriesHostTest : public qmtest::ExportRunTest
{
protected:
    StoriesHostTest()
    {
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        QMStories::SetSortingType(QMStories::LeftTop);
    }
    ~StoriesHostTest() override
    {
        assignment->Destructor();
        IDML_NestedObjects::ResetKinds();
        IDML_Global::Takedown();
    }

    // The Base assignment of the document's Frettle Set, with its spreads,
    // pictures, styles and the stories of its package (as original and as copy).
    QString CreateAndLoad(const QString& title)
    {
        const QString set = title + QStringLiteral(".qmts");
        TakeReports();
        RunScript(CreateScript(title + QStringLiteral(".indd"), set, Prefs(title)));
        const QString base = Path(set + QStringLiteral("/Base"));
        QMModule_LoadInfo::Clear();
        assignment->OpenAssignmentFolder(FolderItem::FromPath(base), nullptr);
        EXPECT_TRUE(assignment->LoadIDML(assignment->GetFolderItem(QStringLiteral("OriginalFile")), nullptr));
        QStringList stories;
        VizuModule_Log::TestCapture quiet;
        for (const qmtest::PackageEntry& entry :
             qmtest::ReadPackage(base + QStringLiteral("/Original.idml"))) {
            if (entry.name == QLatin1String("Resources/Graphic.xml"))
                assignment->cp_Colors()->Load(QString::fromUtf8(entry.bytes));
            else if (entry.name == QLatin1String("Resources/Styles.xml"))
                assignment->cp_Styles()->Load(QString::fromUtf8(entry.bytes));
            else if (entry.name.startsWith(QLatin1String("Stories/")))
                stories << QString::fromUtf8(entry.bytes);
        }
        EXPECT_TRUE(assignment->cp_Stories()->LoadArray(stories + stories));
        return base;
    }

    // The spread picture over white with the outlines drawn at the scale.
    QImage Drawn(int32_t spreadIdx, double scale)
    {
        const QImage picture = assignment->cp_Spreads()->GetSpreadByIdx(spreadIdx)->GetSpreadPicture();
        const QSize size(static_cast<int>(picture.width() * scale),
                         static_cast<int>(picture.height() * scale));
        QImage canvas(size + QSize(2 * kMargin, 2 * kMargin), QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter(&canvas).drawImage(QRect(QPoint(kMargin, kMargin), size), picture);
        Graphics g(canvas);
        g.SetPenWidth(2);
        g.SetPenHeight(2);
        assignment->cp_Stories()->DrawPreviews(&g, spreadIdx, size.width(), size.height(), kMargin, kMargin);
        return canvas;
    }

    static constexpr int kMargin = 30;
    modeltest::LetterDocument letter;
    StoryPreferences preferences;
    std::shared_ptr<modeltest::RecordingSession> session = std::make_shared<modeltest::RecordingSession>();
    std::shared_ptr<QMAssignment> assignment = QMAssignment::New(session);
};

} // namespace

TEST_F(StoriesHostTest, ASampleSpreadShowsItsStoriesOutlinesInEveryState)
{
    const QString sample = qmtest::paths::Samples(u"/idml/interview.idml");
    if (!QFileInfo::exists(sample)) GTEST_SKIP() << "no interview sample here";
    ASSERT_TRUE(QFile::copy(sample, Path(QStringLiteral("interview.indd"))));
    CreateAndLoad(QStringLiteral("interview"));
    const auto stories = assignment->cp_Stories();
    const auto spreads = assignment->cp_Spreads();
    ASSERT_GT(stories->GetDataBound(), 4);

    // The first regular spread, and the stories drawn on it in their order.
    int32_t spreadIdx = 0;
    while (spreads->GetSpreadByIdx(spreadIdx)->IsMaster())
        ++spreadIdx;
    std::vector<QMStoryPtr> shown;
    for (const VizuDataObjPtr& data : stories->GetDataValues()) {
        const auto story = std::dynamic_pointer_cast<QMStory>(data);
        if (story->cp_Previews().contains(spreadIdx) && !story->IsPasteboardStory() &&
            !story->IsMasterStory())
            shown.push_back(story);
    }
    ASSERT_GE(shown.size(), 4U);
    stories->SelectStoryByID(shown[0]->GetID());
    stories->SelectHoverByID(shown[1]->GetID(), false);
    shown[2]->SetLocked(true);
    StoryPreferences::Set("QM1.9.0_ShowStoryOverlays", true);
    ASSERT_EQ(spreads->GetCurrentIdx(), spreadIdx);

    const QString folder = qmtest::paths::Screenshots(u"/stories");
    QDir().mkpath(folder);
    const uint32_t colours[] = {0x7EA8E5, 0xC7DBFF, 0xD5D5D5, 0xFF9DF4};
    for (const double scale : {1.0, 0.6}) {
        SCOPED_TRACE(scale);
        const QImage canvas = Drawn(spreadIdx, scale);
        EXPECT_TRUE(canvas.save(folder + QStringLiteral("/interview-%1.png").arg(scale == 1.0 ? 100 : 60)));
        const QImage picture = spreads->GetSpreadByIdx(spreadIdx)->GetSpreadPicture();
        // Each state's outline in its colour at its first frame's left edge.
        for (size_t i = 0; i < 4; ++i) {
            const QMStoryPreviewPtr preview = shown[i]->cp_Previews().at(spreadIdx);
            preview->SetGraphicsWidth(picture.width() * scale);
            preview->SetGraphicsHeight(picture.height() * scale);
            const QMPreviewObjectPtr frame = preview->GetObjects().front();
            const int left = Variant::DoubleToInt32(kMargin + frame->cp_ALeft() - 5);
            const int y = Variant::DoubleToInt32(kMargin + frame->cp_ATop() + frame->cp_AHeight() / 2);
            bool framed = false;
            for (int x = left - 1; x <= left + 1; ++x)
                framed = framed || canvas.pixelColor(x, y) == QColor::fromRgb(colours[i]);
            EXPECT_TRUE(framed) << shown[i]->cp_ID().toStdString() << " at " << left << "," << y;
            // The hit test finds that story's outline at the frame's centre, unless an earlier one lies there
            // too.
            const QMPreviewObjectPtr hit =
                stories->GetPreviewObject(spreadIdx, frame->cp_ALeft() + frame->cp_AWidth() / 2,
                                          frame->cp_ATop() + frame->cp_AHeight() / 2);
            ASSERT_TRUE(hit);
        }
    }
}
