#include "model/StoryTestSupport.h"
#include "tests/common/TestPaths.h"
#include "textkit/lines/FTInsertionOffset.h"

#include <QRandomGenerator>

// Seeded random edits with the kit's own operations on every sample story:
// the stored story, read again, fills a document that shows exactly the
// edited text in the edited styles; nothing the story holds unseen and no
// nested object is lost; a second store changes nothing.

using namespace storytest;
using VizuModule_Log::e_Level;

namespace {

// The document's text, one character per run character, tab ("→") and
// marker ("[kind]"), "¶" and the line ending after each paragraph but the
// last (a paragraph break where the editor keeps none); beside it each
// character's combined style, 0 for text typed where no style stood.
struct Flat
{
    QString text;
    QList<int32_t> styles;
    QStringList links;
};

QString SelfOf(const DictionaryPtr& info)
{
    return info ? info->Value(Variant(QStringLiteral("Self"))).ToText() : QString();
}

Flat Flatten(FTDocument& document)
{
    Flat flat;
    const auto add = [&flat](const QString& text, int32_t style, const QString& link = QString()) {
        flat.text += text;
        for (qsizetype i = 0; i < text.size(); ++i) {
            flat.styles << style;
            flat.links << link;
        }
    };
    for (int32_t p = 0; p < document.getParagraphCount(); ++p) {
        FTParagraph& paragraph = *document.getParagraph(p);
        for (int32_t i = 0; i < paragraph.getItemCount(); ++i) {
            const FTObjectPtr item = paragraph.getItem(i);
            if (const auto marker = std::dynamic_pointer_cast<FTSpecialChar>(item))
                add(QStringLiteral("[%1]").arg(static_cast<int32_t>(marker->GetType())), marker->GetStyleID(),
                    SelfOf(marker->GetHyperlinkInfo()));
            else if (const auto tab = std::dynamic_pointer_cast<FTTab>(item))
                add(QStringLiteral("→"), QMModule_FTC::GetStyleID(*tab),
                    SelfOf(QMModule_FTC::GetHyperlinkInfo(*tab)));
            else if (const auto run = std::dynamic_pointer_cast<FTStyleRun>(item))
                // A tab typed inside a run reads back as a tab item.
                add(run->getText(false).replace(QLatin1Char('\t'), QStringLiteral("→")),
                    run->getCharacterStyle(), SelfOf(QMModule_FTC::GetHyperlinkInfo(*run)));
        }
        if (p + 1 < document.getParagraphCount()) {
            const int32_t ending = QMModule_FTC::GetLineEnding(paragraph);
            add(QStringLiteral("¶") + QString::number(ending == 0 ? 101 : ending), 0);
        }
    }
    return flat;
}

// The read-back text equals the edited one, each character in the style it
// was edited in wherever it had one.
void ExpectSameText(const Flat& read, const Flat& edited)
{
    ASSERT_EQ(read.text, edited.text);
    for (qsizetype i = 0; i < edited.text.size(); ++i)
        if (edited.styles.at(i) > 0 && read.styles.at(i) != edited.styles.at(i))
            ADD_FAILURE() << "style " << read.styles.at(i) << " instead of " << edited.styles.at(i) << " at "
                          << i << " of " << edited.text.toStdString();
}

// How often each element the story keeps unseen or nests appears in the file.
QMap<QString, int> KeptElements(const QByteArray& file)
{
    static const QStringList names{
        QStringLiteral("Footnote"),      QStringLiteral("Table"),
        QStringLiteral("TextFrame"),     QStringLiteral("Rectangle"),
        QStringLiteral("Group"),         QStringLiteral("TextVariableInstance"),
        QStringLiteral("Note"),          QStringLiteral("HyperlinkTextDestination"),
        QStringLiteral("PageReference"), QStringLiteral("CrossReferenceSource"),
        QStringLiteral("Change"),        QStringLiteral("HyperlinkTextSource"),
        QStringLiteral("XMLElement")};
    QMap<QString, int> counts;
    const QString text = QString::fromUtf8(file);
    for (const QString& name : names)
        counts[name] = static_cast<int>(text.count(QLatin1Char('<') + name + QLatin1Char(' ')) +
                                        text.count(QLatin1Char('<') + name + QLatin1Char('>')));
    return counts;
}

class StoryProperty : public StoryFixture
{
protected:
    // One random edit: typing, deleting inside a paragraph (never a protected
    // marker), Return, joining two paragraphs or a combined style on a stretch.
    void RandomEdit(QRandomGenerator& random, const QList<int32_t>& styleIDs)
    {
        const int32_t paragraphs = document->getParagraphCount();
        const int32_t p = static_cast<int32_t>(random.bounded(paragraphs));
        FTParagraph& paragraph = *document->getParagraph(p);
        const int32_t length = paragraph.getLength();
        const int32_t offset = static_cast<int32_t>(random.bounded(length + 1));
        switch (random.bounded(5)) {
        case 0: {
            static const QString alphabet = QStringLiteral("abc XYZ\t.,\u00e9");
            QString text;
            for (quint32 n = random.bounded(1, 6); n > 0; --n)
                text += alphabet.at(static_cast<qsizetype>(random.bounded(alphabet.size())));
            document->setInsertionPoint(p, offset, false);
            document->insertString(text, nullptr);
            break;
        }
        case 1: {
            const int32_t end = std::min(length, offset + static_cast<int32_t>(random.bounded(1, 12)));
            if (end <= offset || !QMModule_FTC::CanDelete(paragraph, offset + 1, end)) break;
            document->deleteSegment(document->newInsertionOffset(p, offset).get(),
                                    document->newInsertionOffset(p, end).get());
            break;
        }
        case 2:
            document->setInsertionPoint(p, offset, false);
            document->insertLineEnding(101, nullptr);
            break;
        case 3: {
            if (p == 0) break;
            document->setInsertionPoint(p, 0, false);
            FTParagraphPtr removed;
            document->deleteCharacter(false, removed);
            break;
        }
        default: {
            if (styleIDs.isEmpty()) break;
            const int32_t end = std::min(length, offset + static_cast<int32_t>(random.bounded(1, 20)));
            if (end <= offset) break;
            document->changeCharacterStyle(
                *document->newInsertionOffset(p, offset), *document->newInsertionOffset(p, end),
                styleIDs.at(static_cast<qsizetype>(random.bounded(styleIDs.size()))));
            break;
        }
        }
    }

    // The story stored after random edits: read again, it shows what was edited.
    void Check(const QByteArray& bytes, quint32 seed)
    {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        const LoadedStory loaded = Load(bytes);
        Fill(loaded);
        const QList<int32_t> styleIDs = loaded.pair->GetUsedCombinedStyleIDs();
        for (int edit = 0; edit < 20; ++edit)
            RandomEdit(random, styleIDs);
        const Flat edited = Flatten(*document);
        ASSERT_TRUE(Store(loaded));
        const QByteArray written = Written(loaded);
        EXPECT_EQ(KeptElements(written), KeptElements(bytes));
        const LoadedStory again = Load(written);
        FTHeadlessControl otherControl;
        otherControl.AllowPictures = true;
        const FTDocumentPtr other = FTDocument::create(&otherControl, otherControl.BackgroundColor);
        otherControl.setDoc(other);
        again.pair->Populate_FrettledDocument(combStyles(), other, true, -1, false);
        ExpectSameText(Flatten(*other), edited);
        // Read again and stored without an edit, the file stays as it is.
        again.pair->cp_Document(other);
        ASSERT_TRUE(again.pair->Update(combStyles(), styles()));
        EXPECT_TRUE(Written(again) == written) << "a second store changed the story";
    }
};

} // namespace

TEST_F(StoryProperty, RandomEditsOfEverySampleStoryReadBackAsEdited)
{
    const QList<SamplePackage> packages = SamplePackages();
    if (packages.isEmpty())
        GTEST_SKIP() << "no sample packages in " << qmtest::paths::Samples(u"/idml").toStdString();
    for (const SamplePackage& package : packages) {
        SCOPED_TRACE(package.name.toStdString());
        owner = AssignmentOfSession();
        QMModule_LoadInfo::Clear();
        LoadStyles(package.graphic, package.styles);
        VizuModule_Log::TestCapture quiet;
        for (const auto& [name, bytes] : package.stories) {
            SCOPED_TRACE(name.toStdString());
            for (quint32 seed = 1; seed <= 10; ++seed)
                Check(bytes, seed * 7919u + static_cast<quint32>(bytes.size()));
        }
        EXPECT_EQ(quiet.Messages(e_Level::Error), QStringList());
    }
}

TEST_F(StoryProperty, RandomEditsOfAStoryOfEveryFeatureReadBackAsEdited)
{
    LoadStyles();
    const QByteArray bytes = StoryFile(Tabbed(kRichStory)).toUtf8();
    VizuModule_Log::TestCapture quiet;
    for (quint32 seed = 1; seed <= 200; ++seed)
        Check(bytes, seed);
    EXPECT_EQ(quiet.Messages(e_Level::Error), QStringList());
}
