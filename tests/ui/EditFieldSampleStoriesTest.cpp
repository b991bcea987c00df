// Every story of every real sample package through the edited field: filled,
// typed into in several places, undone to its start and stored; the saved
// package then holds the sample's story files byte for byte, since the user
// changed nothing. And in each view as a writer works on it: long typing,
// pastes of other programs' text, everything selected and typed over, all
// undone and redone; saved and read back, each story holds what was shown.
#include "EditFieldTestSupport.h"
#include "model/ModelTestSupport.h"
#include "textkit/paragraph/FTParagraph.h"

#include <map>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <set>
#include <vector>

using namespace editfieldtest;

namespace {

const char* const kSamples[] = {"article-nested-xml.idml", "four-pages-layers.idml", "interview.idml",
                                "magazine-edito.idml"};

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

INSTANTIATE_TEST_SUITE_P(Samples, EditFieldSampleStories, ::testing::ValuesIn(kSamples),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param).section(QLatin1Char('.'), 0, 0);
                             return name.remove(QLatin1Char('-')).toStdString();
                         });

// Text as other programs put it on the clipboard: a word processor's with
// forced line breaks as line separators, tabs, no-break spaces, soft hyphens,
// Windows and old Mac line ends; and the non-characters and lone surrogates
// a careless one leaves in.
QString OtherProgramsText()
{
    return QString::fromUtf8(
               "Die Fähre\n\u201EWir legen um 8 Uhr ab\u201C \u2014 und wartete.\n\u2022\tPunkt "
               "e\u0301te 😀 👨\u200D👩\u200D👧\u2028Zeile zwei\u00A0mit Trenn\u00ADstrich\r\n"
               "Herr שלום כהן sagt مرحبا 12.\r") +
           QChar(0xFFFF) + QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y\u2028");
}

struct SessionCase
{
    const char* sample;
    const char* view;
};

class EditFieldSampleSessions : public EditFieldFixture, public ::testing::WithParamInterface<SessionCase>
{
protected:
    EditFieldSampleSessions() { sample = qmtest::SamplePath(QString::fromLatin1(GetParam().sample)); }

    QMEditField* Field() const { return host->edited; }
    QString Kit() const { return Field()->getDoc()->getXML(); }
    QString Text() const { return Field()->getDoc()->getText(); }

    void ApplyView() const
    {
        const QLatin1String view(GetParam().view);
        if (view == QLatin1String("wrapped")) Field()->setEditViewMode(0.01);
        if (view == QLatin1String("wrapoff")) Field()->setNormalViewMode();
        if (view == QLatin1String("page")) Field()->setPageViewMode();
        Field()->update(true, true, 0);
    }
    void Key(const QString& text) const
    {
        QTest::sendKeyEvent(QTest::Click, Field(), Qt::Key_unknown, text, Qt::NoModifier);
    }
    // Words key by key, a line break or a paragraph now and then, with the
    // update tick between some of them.
    void LongTyping(int words) const
    {
        static const char* const kWords[] = {"the", "ferry", "Fähre", "e\u0301te", "😀", "שלום", "and", "x"};
        for (int n = 0; n < words; ++n) {
            for (const QChar c : QString::fromUtf8(kWords[n % std::size(kWords)]))
                Key(QString(c));
            if (n % 17 == 16)
                QTest::keyClick(Field(), Qt::Key_Return);
            else if (n % 23 == 22)
                QTest::keyClick(Field(), Qt::Key_Return, Qt::ShiftModifier);
            else
                Key(QStringLiteral(" "));
            if (n % 50 == 0) Field()->updateDraw();
        }
    }
    // Plain text with the rich flavours beside it, as a word processor copies.
    void Paste(const QString& plain) const
    {
        auto* data = new QMimeData;
        data->setText(plain);
        data->setData(QStringLiteral("text/html"), "<p>rich</p>");
        data->setData(QStringLiteral("text/rtf"), "{\\rtf1 rich}");
        QGuiApplication::clipboard()->setMimeData(data);
        Field()->editPasteAction();
        Field()->updateDraw();
    }
    struct UndoneAndRedone
    {
        QString start; // the kit XML everything undone left
        int undone = 0;
        int redone = 0;
    };
    UndoneAndRedone UndoAndRedoAll() const
    {
        const std::shared_ptr<FTCUndoManager> undo = Field()->getUndoManager();
        UndoneAndRedone steps;
        for (; undo->isUndoable() && steps.undone < 10000; ++steps.undone)
            Field()->editUndoAction();
        Field()->updateDraw();
        steps.start = Kit();
        for (; undo->isRedoable() && steps.redone < 10000; ++steps.redone)
            Field()->editRedoAction();
        Field()->updateDraw();
        return steps;
    }
};

TEST_P(EditFieldSampleSessions, WrittenPastedUndoneAndRedoneStoriesReadBackAsShown)
{
    std::map<QString, QString> shown;
    for (const VizuDataObjPtr& value : Stories()->GetDataValues()) {
        const auto story = std::dynamic_pointer_cast<QMStory>(value);
        if (!story) continue;
        Stories()->SelectStoryByID(Variant(story->cp_ID()));
        if (Stories()->GetCurrentStory() != story || Stories()->IsCurrentStoryLocked()) continue;
        const QString name = story->GetID().ToText();
        SCOPED_TRACE(name.toStdString());
        host->Fill();
        ApplyView();
        const QString before = Kit();
        const FTDocumentPtr document = Field()->getDoc();
        const int32_t middle = document->getParagraphCount() / 2;
        Field()->setInsertionPoint(middle, document->getParagraph(middle)->getLength() / 2, true);
        LongTyping(300);
        Field()->setInsertionPoint(0, 0, true);
        Paste(OtherProgramsText());
        const int32_t last = document->getParagraphCount() - 1;
        Field()->setInsertionPoint(last, document->getParagraph(last)->getLength(), true);
        Paste(OtherProgramsText());
        // Everything selected and typed over; a story whose markers the
        // field keeps refuses, and stays as it was.
        const QString beforeAll = Kit();
        const size_t refusals = asked.size();
        Field()->_EditSelectAll_Action();
        Key(QStringLiteral("N"));
        if (asked.size() > refusals)
            EXPECT_EQ(Kit(), beforeAll);
        else
            EXPECT_TRUE(Text().startsWith(QLatin1Char('N')));
        LongTyping(40);
        Paste(OtherProgramsText());
        const QString after = Kit();
        const UndoneAndRedone steps = UndoAndRedoAll();
        EXPECT_EQ(steps.start, before) << "undone to the start";
        EXPECT_EQ(steps.redone, steps.undone);
        EXPECT_EQ(Kit(), after) << "redone to the end";
        shown[name] = Text();
        Field()->callLostFocus();
        Stories()->SaveChanges();
    }
    ASSERT_FALSE(shown.empty());
    {
        VizuModule_Log::TestCapture log;
        ASSERT_TRUE(assignment->Save_Action()) << log.Messages().join(QLatin1Char('\n')).toStdString();
    }
    host.reset();
    assignment->Unload(true);
    {
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(assignment->Load_Action());
    }
    host = std::make_unique<FieldHost>(assignment);
    for (const auto& [name, text] : shown) {
        Stories()->SelectStoryByID(Variant(name));
        ASSERT_TRUE(Stories()->GetCurrentStory()) << name.toStdString();
        host->Fill();
        EXPECT_EQ(Text(), text) << name.toStdString() << " read back";
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, EditFieldSampleSessions, ::testing::ValuesIn([] {
                             std::vector<SessionCase> cases;
                             for (const char* sample : kSamples)
                                 for (const char* view : {"wrapped", "wrapoff", "page"})
                                     cases.push_back({sample, view});
                             return cases;
                         }()),
                         [](const auto& info) {
                             QString name =
                                 QString::fromLatin1(info.param.sample).section(QLatin1Char('.'), 0, 0);
                             return (name.remove(QLatin1Char('-')) + QLatin1Char('_') +
                                     QLatin1String(info.param.view))
                                 .toStdString();
                         });

} // namespace
