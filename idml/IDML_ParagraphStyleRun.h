#pragma once

#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Style.h"
#include "idml/IDML_StyleRun.h"

#include <memory>

// A "ParagraphStyleRange" directly below a story: its ID is the applied
// paragraph style, its manual style keeps the attributes and "Properties"
// children it does not own, and its children are character ranges and
// hyperlink text sources. Other children are kept as they stand.
class IDML_ParagraphStyleRun : public IDML_StyleRun
{
public:
    using IDML_StyleRun::Constructor;

    static std::shared_ptr<IDML_ParagraphStyleRun> New(const QString& id, const IDML_StylePtr& manualStyle,
                                                       const IDML_StyleRunPtr& parent);

    // Setup, then SetManualStyle.
    virtual void Constructor(const QString& id, const IDML_StylePtr& manualStyle,
                             const IDML_StyleRunPtr& parent);
    // The base tear-down, then lets go of the manual style.
    void Destructor() override;
    void AppendNested(QList<IDML_StoryObjPtr>& objects, QList<IDML_ElementText>& pageItems,
                      QList<IDML_ElementText>& textVariables) override;
    virtual IDML_StylePtr GetManualStyle();
    virtual QString GetManualStyleID();
    QList<std::shared_ptr<IDML_ParagraphStyleRun>> GetParargaphStyleRuns() override;
    QStringList GetXMLChildTags() override;
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    virtual bool HasManualStyle();
    void Load(const XmlNode& node) override;
    // A style equal to the one held (as the story's style loading hands out)
    // leaves the range's formatting unchanged.
    virtual void SetManualStyle(const IDML_StylePtr& manualStyle);
    void UpdateElements(XmlDocument& document, VizuXMLExportOptions& options, ElementList& elements) override;

protected:
    void MakePendingRuns() override;

private:
    XmlNode GetXMLProperties(XmlDocument& document, VizuXMLExportOptions& options);
    void LoadContents(const XmlNode& node);
    // Whether every child run is a character range whose read may wait (then
    // kept, its page items marked): mostly a paragraph is loaded and written
    // back without its ranges being asked for.
    bool WaitForRanges(const XmlNode& node);
    void LoadStyle(const XmlNode& node);

    // Built from the element read the first time it is asked for.
    void EnsureManualStyle();

    IDML_StylePtr p_ManualStyle;
    bool p_StylePending = false;
    bool p_StyleChanged = false;
    // The ranges still to be made (p_RunsPending), in order; the story's ID
    // their page items carry, and whether a write-back took it off since.
    QVarLengthArray<IDML_CharacterStyleRun::WaitingRead, 1> p_WaitingReads;
    QString p_WaitingStoryID;
    bool p_WaitingUnmarked = false;
};
