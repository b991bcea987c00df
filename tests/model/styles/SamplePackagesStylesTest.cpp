/*
 * Runs real sample packages through the loading of colours, styles and stories, then checks the
 * combined style of every character range. For each package a new assignment supplies the sets,
 * which are filled from the package's resource entries before any story is read. Each story then
 * resolves its ranges into the combined set, and the test looks every one up again by its four
 * style IDs. Without sample packages the test is skipped rather than failed.
 */
#include "framework/XmlDocument.h"
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_ParagraphStyleRun.h"
#include "idml/IDML_Story.h"
#include "library/files/VizuModule_Log.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/ModelTestSupport.h"
#include "tests/common/TestPaths.h"

#include <QDir>

using VizuModule_Log::e_Level;
using namespace modeltest;

namespace {

// Sorted by name, so packages are visited in the same order on each run. A missing folder gives an
// empty list, which leads to the skip.
QStringList SamplePackages()
{
    const QDir folder(qmtest::paths::Samples(u"/idml"));
    QStringList paths;
    for (const QString& name : folder.entryList({QStringLiteral("*.idml")}, QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}

// Compares the whole entry name without regard to case and returns the first match decoded as
// UTF-8, or a null string if there is none.
QString EntryText(const QList<PackageEntry>& entries, const QString& name)
{
    for (const PackageEntry& entry : entries)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0) return QString::fromUtf8(entry.bytes);
    return {};
}

// Looks only at the root's direct children and returns the first Story element, or a null node.
XmlNode StoryElement(const XmlDocumentPtr& doc)
{
    const XmlNode root = doc->DocumentElement();
    for (XmlNode child = root.FirstChild(); !child.IsNull(); child = child.NextSibling())
        if (child.IsElement() && child.Name() == QLatin1String("Story")) return child;
    return {};
}

} // namespace

// Every story of every shared sample package, loaded against the package's
// own swatches and document styles, as an assignment load does it.
TEST(SamplePackages, EveryRangeGetsTheCombinedStyleOfItsFourStyles)
{
    const QStringList packages = SamplePackages();
    if (packages.isEmpty())
        GTEST_SKIP() << "no sample packages in " << qmtest::paths::Samples(u"/idml").toStdString();
    const LanguageScope language(false);
    int ranges = 0;
    for (const QString& package : packages) {
        SCOPED_TRACE(package.toStdString());
        // The globals outlive each pass, so without this the checks for non-empty defaults could
        // pass on values left by the previous package.
        QMModule_LoadInfo::Clear();
        const QList<PackageEntry> entries = PackageEntries(package);
        AssignmentOfSession owner;
        const auto styles = owner.assignment->cp_Styles();
        const auto combined = owner.assignment->cp_CombStyles();
        VizuModule_Log::TestCapture capture;
        ASSERT_TRUE(
            owner.assignment->cp_Colors()->Load(EntryText(entries, QStringLiteral("Resources/Graphic.xml"))));
        ASSERT_TRUE(styles->Load(EntryText(entries, QStringLiteral("Resources/Styles.xml"))));
        EXPECT_FALSE(QMModule_LoadInfo::g_DocumentDefaultParagraphStyle.isEmpty());
        EXPECT_FALSE(QMModule_LoadInfo::g_DocumentDefaultCharacterStyle.isEmpty());

        for (const PackageEntry& entry : entries) {
            if (!entry.name.startsWith(QLatin1String("Stories/"))) continue;
            SCOPED_TRACE(entry.name.toStdString());
            const XmlDocumentPtr doc = XmlDocument::Create();
            // Set before parsing, so that it already applies while LoadXml builds the tree.
            doc->SetPreserveWhitespace(true);
            doc->LoadXml(entry.bytes);
            const auto story = IDML_Story::New(StoryElement(doc));
            // Has to run before the lookups below, which expect the combined set to hold a record
            // for each range of this story.
            story->LoadStyles(styles, combined);
            const QList<int32_t> used = story->GetUsedCombinedStyleIDs();
            for (const auto& paragraph : story->GetParargaphStyleRuns()) {
                for (const auto& range : paragraph->GetCharacterStyleRuns()) {
                    ++ranges;
                    // The key is ordered paragraph style, paragraph manual style, character style,
                    // character manual style. The checks below read the same four IDs back from
                    // the record.
                    const QMCombStylePtr record =
                        combined->GetStyle(paragraph->cp_ID(), paragraph->GetManualStyleID(), range->cp_ID(),
                                           range->GetManualStyleID());
                    ASSERT_TRUE(record);
                    EXPECT_TRUE(used.contains(record->cp_ID()));
                    EXPECT_EQ(record->cp_ParagraphStyleID(), paragraph->cp_ID());
                    EXPECT_EQ(record->cp_ParagraphManualStyleID(), paragraph->GetManualStyleID());
                    EXPECT_EQ(record->cp_CharacterStyleID(), range->cp_ID());
                    EXPECT_EQ(record->cp_CharacterManualStyleID(), range->GetManualStyleID());
                    // A name is only expected when the set holds both document styles, as a range
                    // may refer to one that it lacks.
                    if (styles->HasID(Variant(range->cp_ID())) &&
                        styles->HasID(Variant(paragraph->cp_ID()))) {
                        EXPECT_FALSE(record->GetName().isEmpty()) << record->ToString().toStdString();
                        EXPECT_EQ(combined->GetStyleName(record->cp_ID()), record->GetName());
                    }
                }
            }
        }
        // The capture spans the whole package, from colours to the last story; messages below the
        // error level do not fail the test.
        EXPECT_EQ(capture.Messages(e_Level::Error), QStringList());
    }
    // Guards against an empty pass: if no story yielded a range, none of the checks inside the
    // loops would have run.
    EXPECT_GT(ranges, 0);
    QMModule_LoadInfo::Clear();
}
