#pragma once

#include "idml/IDML_Cell.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_NestedObjects.h"
#include "idml/IDML_Story.h"
#include "idml/IDML_Table.h"
#include "IdmlTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "library/geometry/VizuBounds.h"

#include <gtest/gtest.h>
#include <memory>
#include <QString>

namespace tabletest {

// Tables and footnotes are read as the program reads them once started.
class NestedStoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        IDML_Table::SetConsistentTableWidth(350.0);
    }
    void TearDown() override
    {
        IDML_NestedObjects::ResetKinds();
        IDML_Table::SetConsistentTableWidth(350.0);
        IDML_Global::Takedown();
    }
};

inline QByteArray ReadTableFixture(const QString& name)
{
    return idmltest::ReadFixture(QStringLiteral("tables/") + name);
}

// A story file's story, loaded from its document.
struct LoadedStory
{
    XmlDocumentPtr doc;
    XmlNode element;
    std::shared_ptr<IDML_Story> story;
};

inline LoadedStory LoadStory(const QByteArray& bytes)
{
    LoadedStory loaded;
    loaded.doc = idmltest::LoadXml(bytes);
    loaded.element = idmltest::FindElement(loaded.doc->DocumentNode(), QStringLiteral("Story"));
    loaded.story = IDML_Story::New(loaded.element);
    return loaded;
}

// The element as the content reader hands it to a table: parsed and given the
// working attributes.
struct TableElement
{
    XmlDocumentPtr doc;
    XmlNode element;
};

inline TableElement ReaderElement(const QString& xml, const QString& id = QStringLiteral("u9_4"),
                                  const QString& story = QStringLiteral("u9"))
{
    TableElement made;
    made.doc = idmltest::LoadXml(xml);
    made.element = made.doc->DocumentElement();
    if (!id.isEmpty()) {
        made.element.SetAttribute(QStringLiteral("SelfGenerated"), id);
        made.element.SetAttribute(QStringLiteral("ParentStory"), id);
    }
    made.element.SetAttribute(QStringLiteral("ParentPageItemParentStory"), story);
    return made;
}

// A cell element with the spans and one paragraph of text.
inline QString CellXml(const QString& self, int rowSpan, int columnSpan, const QString& text = QString())
{
    return QStringLiteral(
               "<Cell Self=\"%1\" RowSpan=\"%2\" ColumnSpan=\"%3\"><ParagraphStyleRange "
               "AppliedParagraphStyle=\"ParagraphStyle/$ID/NormalParagraphStyle\"><CharacterStyleRange "
               "AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\"><Content>%4</"
               "Content></CharacterStyleRange></ParagraphStyleRange></Cell>")
        .arg(self)
        .arg(rowSpan)
        .arg(columnSpan)
        .arg(text.isEmpty() ? self : text);
}

// A "Table" element of rows and columns (sizes as attribute texts) and cells.
inline QString TableXml(const QStringList& rows, const QStringList& columns, const QStringList& cells)
{
    QString xml = QStringLiteral("<Table Self=\"t\">");
    for (const QString& row : rows)
        xml += QStringLiteral("<Row SingleRowHeight=\"%1\"/>").arg(row);
    for (const QString& column : columns)
        xml += QStringLiteral("<Column SingleColumnWidth=\"%1\"/>").arg(column);
    return xml + cells.join(QString()) + QStringLiteral("</Table>");
}

// The edges as "left,top,right,bottom".
inline QString Edges(const std::shared_ptr<VizuBounds>& bounds)
{
    if (!bounds) return QStringLiteral("none");
    return QStringLiteral("%1,%2,%3,%4")
        .arg(bounds->cp_Left())
        .arg(bounds->cp_Top())
        .arg(bounds->cp_Right())
        .arg(bounds->cp_Bottom());
}

inline QString Edges(const DictionaryPtr& bounds, const QString& key)
{
    if (!bounds->HasKey(Variant(key))) return QStringLiteral("none");
    return Edges(bounds->Value(Variant(key)).ToObjectAs<VizuBounds>());
}

// The character range that holds the text of a cell's or footnote's first paragraph.
inline std::shared_ptr<IDML_CharacterStyleRun> FirstCharacterRun(const std::shared_ptr<IDML_Story>& story)
{
    const auto runs = story->GetCharacterStyleRuns();
    return runs.isEmpty() ? nullptr : runs.first();
}

} // namespace tabletest
