#pragma once

// What the story pair's tests share: an assignment with the fixture's (or a
// package's) swatches and styles, a control and its editor document, story
// files loaded into a pair as the assignment loads them, the pair's edited
// story written back as the save writes its file, and the sample packages.

#include "framework/XmlDocument.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_NestedObjects.h"
#include "idml/IDML_Story.h"
#include "idml/IDML_Table.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_Log.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/stories/QMStory.h"
#include "ModelTestSupport.h"
#include "tests/common/TestPaths.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTFakeTextMeasurer.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <QDir>
#include <QList>
#include <QString>

namespace storytest {

using namespace modeltest;

// Each line's leading pairs of blanks as tabs, and "\t" written out as a tab: fixtures
// read as layout applications indent them, written readably.
inline QString Tabbed(const char* text)
{
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        qsizetype blanks = 0;
        while (blanks < line.size() && line.at(blanks) == QLatin1Char(' '))
            ++blanks;
        line = QString(blanks / 2, QLatin1Char('\t')) +
               line.mid(blanks).replace(QLatin1String("\\t"), QLatin1String("\t"));
    }
    return lines.join(QLatin1Char('\n'));
}

// A story file around the story element's children (each line already
// indented for its depth below the story).
inline QString StoryFile(const QString& children, const QString& self = QStringLiteral("u1"))
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<idPkg:Story xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
               "DOMVersion=\"8.0\">\n"
               "\t<Story Self=\"%1\" AppliedTOCStyle=\"n\" TrackChanges=\"false\">\n"
               "\t\t<StoryPreference OpticalMarginAlignment=\"false\" FrameType=\"TextFrameType\"/>\n"
               "%2\t</Story>\n</idPkg:Story>\n")
        .arg(self, children);
}

// The document as the editor holds it: each paragraph's items ("→" a tab,
// "[fn]", "[tbl]", "[item]" or "[<content type>]" a marker, a run its text),
// then " ¶" and its line ending when it has one; paragraphs joined by " / ".
inline QString Notation(FTDocument& document)
{
    QStringList paragraphs;
    for (int32_t p = 0; p < document.getParagraphCount(); ++p) {
        FTParagraph& paragraph = *document.getParagraph(p);
        QString text;
        for (int32_t i = 0; i < paragraph.getItemCount(); ++i) {
            const FTObjectPtr item = paragraph.getItem(i);
            if (const auto marker = std::dynamic_pointer_cast<FTSpecialChar>(item)) {
                switch (marker->GetType()) {
                case QMTypes::e_SpecialCharType::FOOTNOTE:
                    text += QStringLiteral("[fn]");
                    break;
                case QMTypes::e_SpecialCharType::TABLE:
                    text += QStringLiteral("[tbl]");
                    break;
                case QMTypes::e_SpecialCharType::PAGEITEM:
                    text += QStringLiteral("[item]");
                    break;
                default:
                    text += QStringLiteral("[%1]").arg(static_cast<int32_t>(marker->GetContentType()));
                    break;
                }
            } else if (std::dynamic_pointer_cast<FTTab>(item)) {
                text += QStringLiteral("→");
            } else {
                text += item->getText(false);
            }
        }
        if (const int32_t ending = QMModule_FTC::GetLineEnding(paragraph); ending != 0)
            text += QStringLiteral(" ¶") + QString::number(ending);
        paragraphs << text;
    }
    return paragraphs.join(QStringLiteral(" / "));
}

// A story with a bit of everything, in the fixture's styles: paragraph ranges
// in XML element wrappers, a hyperlink range and a hyperlink inside a range,
// a footnote, a table, an anchored frame, page numbers, a text variable,
// special breaks, CDATA and a comment, and the kept children the model does
// not read (cross-reference source, index page reference, hyperlink
// destination, note, tracked change, tagged text, unknown instruction).
inline const char* const kRichStory = R"(    <XMLElement Self="di1" MarkupTag="XMLTag/Story" XMLContent="u1">
      <XMLElement Self="di1i1" MarkupTag="XMLTag/title">
        <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Heading">
          <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
            <Content>A heading with a tab\tand more</Content>
            <Br/>
          </CharacterStyleRange>
        </ParagraphStyleRange>
      </XMLElement>
      <XMLElement Self="di1i2" MarkupTag="XMLTag/body">
        <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Text%3aBody%3aBody">
          <HyperlinkTextSource Self="hts1" Name="Outer" Hidden="false">
            <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/Emphasis">
              <Content>Linked words</Content>
            </CharacterStyleRange>
          </HyperlinkTextSource>
          <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
            <Content> open the body, see </Content>
            <CrossReferenceSource Self="crs1" AppliedFormat="CrossReferenceFormat/u9" Name="Ref">
              <Content>page 3</Content>
            </CrossReferenceSource>
            <Content> for more</Content>
            <Footnote>
              <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/$ID/NormalParagraphStyle">
                <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
                  <Content><?ACE 4?>\tThe note</Content>
                </CharacterStyleRange>
              </ParagraphStyleRange>
            </Footnote>
            <Content>, a </Content>
            <HyperlinkTextSource Self="hts2" Name="Inner" Hidden="false">
              <Content>linked phrase</Content>
            </HyperlinkTextSource>
            <Content> and an index entry</Content>
            <PageReference Self="pr1" PageReferenceType="CurrentPage" ReferencedTopic="t1"/>
            <Content>.</Content>
            <Br/>
            <Content>Table </Content>
            <Table Self="u40" BodyRowCount="1" ColumnCount="2">
              <Row Self="u40i0" Name="0" SingleRowHeight="12"/>
              <Column Self="u40i0" Name="0" SingleColumnWidth="40"/>
              <Column Self="u40i1" Name="1" SingleColumnWidth="40"/>
              <Cell Self="u40i0i0" Name="0:0" RowSpan="1" ColumnSpan="1">
                <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/$ID/NormalParagraphStyle">
                  <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
                    <Content>Left</Content>
                  </CharacterStyleRange>
                </ParagraphStyleRange>
              </Cell>
              <Cell Self="u40i1i0" Name="1:0" RowSpan="1" ColumnSpan="1"/>
            </Table>
            <Content> and frame </Content>
            <TextFrame Self="u50" ParentStory="u51" ContentType="TextType"/>
            <Content> with </Content>
            <XMLElement Self="di1i2i1" MarkupTag="XMLTag/em">
              <Content>tagged words</Content>
            </XMLElement>
            <HyperlinkTextDestination Self="HyperlinkTextDestination/d1" Name="here" Hidden="false" DestinationUniqueKey="1"/>
            <Content> and a note</Content>
            <Note Collapsed="false" UserName="ed" AppliedDocumentUser="dDocumentUser0">
              <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/$ID/NormalParagraphStyle">
                <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
                  <Content>a note</Content>
                </CharacterStyleRange>
              </ParagraphStyleRange>
            </Note>
            <Content> then <![CDATA[raw]]>a change</Content>
            <Change ChangeType="InsertedText" UserName="ed" Date="2020-01-01T00:00:00">
              <Content>tracked</Content>
            </Change>
            <Content>, odd<?FOO bar?>one<!-- a comment --> out</Content>
          </CharacterStyleRange>
          <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]" ParagraphBreakType="NextColumn">
            <Content> on page <?ACE 18?> of</Content>
            <Br/>
          </CharacterStyleRange>
          <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/Emphasis" PageNumberType="TextVariable">
            <TextVariableInstance Self="tv1" Name="Chapter" ResultText="One" AssociatedTextVariable="dTextVariablen1"/>
          </CharacterStyleRange>
          <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]" PageNumberType="NextPageNumber">
            <Content>next <?ACE 18?> and the end.</Content>
          </CharacterStyleRange>
        </ParagraphStyleRange>
      </XMLElement>
    </XMLElement>
)";

// One story file as the assignment holds it: the original and the edited
// package each have their own document; the pair is built from both.
struct LoadedStory
{
    XmlDocumentPtr originalFile;
    XmlDocumentPtr editedFile;
    QMStoryPtr pair;
    QByteArray bytes;
};

// Every story file of every shared sample package, with the package's own
// swatches and styles.
struct SamplePackage
{
    QString name;
    QString graphic;
    QString styles;
    QList<std::pair<QString, QByteArray>> stories;
};

inline QList<SamplePackage> SamplePackages()
{
    QList<SamplePackage> packages;
    const QDir folder(qmtest::paths::Samples(u"/idml"));
    for (const QString& name : folder.entryList({QStringLiteral("*.idml")}, QDir::Files, QDir::Name)) {
        SamplePackage package;
        package.name = name;
        for (const PackageEntry& entry : PackageEntries(folder.filePath(name))) {
            if (entry.name.compare(QLatin1String("Resources/Graphic.xml"), Qt::CaseInsensitive) == 0)
                package.graphic = QString::fromUtf8(entry.bytes);
            else if (entry.name.compare(QLatin1String("Resources/Styles.xml"), Qt::CaseInsensitive) == 0)
                package.styles = QString::fromUtf8(entry.bytes);
            else if (entry.name.startsWith(QLatin1String("Stories/")))
                package.stories.append({entry.name, entry.bytes});
        }
        packages << package;
    }
    return packages;
}

class StoryFixture : public ::testing::Test
{
protected:
    StoryFixture()
        : m_measurer(
              FTUtilities::setMeasurer(std::make_shared<FTFakeTextMeasurer>(FTFakeTextMeasurer::Settings{})))
    {
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        QMModule_LoadInfo::Clear();
        control.AllowPictures = true;
        control.setDefaultFontSize(12);
        document = FTDocument::create(&control, control.BackgroundColor);
        control.setDoc(document);
    }
    ~StoryFixture() override
    {
        QMModule_LoadInfo::Clear();
        IDML_NestedObjects::ResetKinds();
        IDML_Global::Takedown();
        FTUtilities::setMeasurer(m_measurer);
    }

    // The fixture's swatches and styles (or a package's).
    void LoadStyles(const QString& graphic = ReadFixture(QStringLiteral("Graphic.xml")),
                    const QString& styles = ReadFixture(QStringLiteral("Styles.xml")))
    {
        VizuModule_Log::TestCapture quiet;
        owner.assignment->cp_Colors()->Load(graphic);
        owner.assignment->cp_Styles()->Load(styles);
    }

    static XmlDocumentPtr Parse(const QByteArray& bytes)
    {
        XmlDocumentPtr file = XmlDocument::Create();
        file->SetPreserveWhitespace(true);
        file->LoadXml(bytes);
        return file;
    }
    static XmlNode StoryElement(const XmlDocumentPtr& file)
    {
        return file->DocumentElement().FirstChildNamed(QStringLiteral("Story"));
    }

    template <typename Pair = QMStory> LoadedStory Load(const QByteArray& bytes)
    {
        LoadedStory loaded;
        loaded.bytes = bytes;
        loaded.originalFile = Parse(bytes);
        loaded.editedFile = Parse(bytes);
        loaded.pair = QMStory::NewAs<Pair>(IDML_Story::New(StoryElement(loaded.originalFile)),
                                           IDML_Story::New(StoryElement(loaded.editedFile)));
        loaded.pair->LoadStyles(styles(), combStyles());
        return loaded;
    }
    template <typename Pair = QMStory> LoadedStory Load(const QString& text)
    {
        return Load<Pair>(text.toUtf8());
    }

    // The edited document filled from the pair and attached to it.
    void Fill(const LoadedStory& loaded, bool styleDetails = true)
    {
        loaded.pair->Populate_FrettledDocument(combStyles(), document, styleDetails, -1, false);
        loaded.pair->cp_Document(document);
    }
    bool Store(const LoadedStory& loaded) { return loaded.pair->Update(combStyles(), styles()); }

    // The edited story file as the save writes it.
    static QByteArray Written(const LoadedStory& loaded)
    {
        VizuXMLExportOptions options(QStringLiteral("\t"));
        options.IncrementLinePrefix();
        loaded.pair->GetXMLObject(*loaded.editedFile, options);
        return loaded.editedFile->ToBytes();
    }

    std::shared_ptr<QMStyles> styles() const { return owner.assignment->cp_Styles(); }
    std::shared_ptr<QMCombStyles> combStyles() const { return owner.assignment->cp_CombStyles(); }

    std::shared_ptr<const FTTextMeasurer> m_measurer;
    AssignmentOfSession owner;
    FTHeadlessControl control;
    FTDocumentPtr document;
};

} // namespace storytest
