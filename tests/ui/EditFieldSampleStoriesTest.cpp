// Every story of every real sample package through the edited field: filled,
// typed into in several places, undone to its start and stored; the saved
// package then holds the sample's story files byte for byte, since the user
// changed nothing.
#include "EditFieldTestSupport.h"
#include "model/ModelTestSupport.h"
#include "textkit/paragraph/FTParagraph.h"

#include <map>
#include <QRegularExpression>
#include <QTest>
#include <set>

using namespace editfieldtest;

namespace {

const QRegularExpression kEditedMark(QStringLiteral("(?<=<Story )([^>]*?) Frettled=\"True\""));

std::map<QString, QByteArray> StoryEntries(const QString& package)
{
    std::map<QString, QByteArray> stories;
    for (const modeltest::PackageEntry& entry : modeltest::PackageEntries(package))
        if (entry.name.startsWith(QLatin1String("Stories/"))) stories[entry.name] = entry.bytes;
    return stories;
}

class EditFieldSampleStories : public EditFieldFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    EditFieldSampleStories() { sample = qmtest::SamplePath(QString::fromLatin1(GetParam())); }

    QMEditField* Field() const { return host->edited; }
    QString Kit() const { return Field()->getDoc()->getXML(); }

    // Keys at the start, in the middle paragraph and at the end: letters, an
    // accent, a line break and a paragraph break.
    void TypeAround()
    {
        const FTDocumentPtr document = Field()->getDoc();
        const int32_t last = document->getParagraphCount() - 1;
        const std::pair<int32_t, int32_t> places[] = {
            {0, 0}, {last / 2, 0}, {last, document->getParagraph(last)->getLength()}};
        for (const auto& [paragraph, offset] : places) {
            Field()->setInsertionPoint(paragraph, offset, true);
            QTest::sendKeyEvent(QTest::Click, Field(), Qt::Key_unknown, QStringLiteral("Zé"), Qt::NoModifier);
            QTest::keyClick(Field(), Qt::Key_Return);
            QTest::keyClick(Field(), Qt::Key_Return, Qt::ShiftModifier);
            QTest::sendKeyEvent(QTest::Click, Field(), Qt::Key_unknown, QStringLiteral("q"), Qt::NoModifier);
        }
    }

    // Every story filled, typed into, undone to its start and stored, then
    // the assignment saved: the package holds the sample's story files.
    void TypeUndoAndSaveEveryStory()
    {
        std::set<QString> typedInto;
        for (const VizuDataObjPtr& value : Stories()->GetDataValues()) {
            const auto story = std::dynamic_pointer_cast<QMStory>(value);
            if (!story) continue;
            Stories()->SelectStoryByID(Variant(story->cp_ID()));
            if (Stories()->GetCurrentStory() != story) continue;
            const std::string name = story->GetID().ToText().toStdString();
            host->Fill();
            const QString contents = story->GetContents(false);
            const QString before = Kit();
            const bool locked = Stories()->IsCurrentStoryLocked();
            asked.clear();
            TypeAround();
            if (locked) {
                EXPECT_EQ(Kit(), before) << name << ": a locked story took the keys";
                EXPECT_FALSE(asked.empty()) << name << ": the keys into a locked story were refused unsaid";
            } else {
                EXPECT_NE(Kit(), before) << name << ": the keys changed nothing";
                typedInto.insert(QStringLiteral("Stories/Story_") + story->GetID().ToText() +
                                 QStringLiteral(".xml"));
            }
            // Ctrl+Z belongs to the window's menu; the host here has none.
            for (int steps = 0; Field()->getUndoManager()->isUndoable() && steps < 100; ++steps)
                Field()->editUndoAction();
            EXPECT_EQ(Kit(), before) << name << ": undone to the start";
            Field()->callLostFocus();
            Stories()->SaveChanges();
            EXPECT_EQ(story->GetContents(false), contents) << name;
        }
        EXPECT_FALSE(typedInto.empty());
        {
            VizuModule_Log::TestCapture log;
            ASSERT_TRUE(assignment->Save_Action()) << log.Messages().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(log.Messages(VizuModule_Log::e_Level::Error), QStringList());
        }
        const std::map<QString, QByteArray> saved = StoryEntries(Path("Frettled.idml"));
        const std::map<QString, QByteArray> original = StoryEntries(sample);
        ASSERT_FALSE(original.empty());
        for (const auto& [entry, bytes] : original) {
            const auto found = saved.find(entry);
            ASSERT_NE(found, saved.end()) << entry.toStdString() << " is not saved";
            // A story typed into keeps the program's edited flag, and nothing else of the typing.
            QString written = QString::fromUtf8(found->second);
            if (typedInto.contains(entry)) written.replace(kEditedMark, QStringLiteral("\\1"));
            EXPECT_EQ(written, QString::fromUtf8(bytes)) << entry.toStdString();
        }
    }
};

// Twice: a second save starts from the package the first wrote.
TEST_P(EditFieldSampleStories, TypedAndUndoneEveryStorySavesAsTheSample)
{
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save == 1 ? "the first save" : "the second save");
        TypeUndoAndSaveEveryStory();
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, EditFieldSampleStories,
                         ::testing::Values("article-nested-xml.idml", "four-pages-layers.idml",
                                           "interview.idml", "magazine-edito.idml"),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param).section(QLatin1Char('.'), 0, 0);
                             return name.remove(QLatin1Char('-')).toStdString();
                         });

} // namespace
