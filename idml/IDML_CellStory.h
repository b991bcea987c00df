#pragma once

#include "framework/XmlNode.h"
#include "idml/IDML_Data.h"
#include "idml/IDML_Obj.h"
#include "idml/IDML_StoryObj.h"
#include "library/core/VizuInterfaces.h"

#include <functional>
#include <memory>
#include <QList>
#include <QString>
#include <QStringList>

class IDML_Story;

// What a table cell and a footnote share: an element whose text is a story of
// its own. The holder builds that story from its element, owns it, lists the
// objects nested in it (directly, and at every depth below) and writes itself
// back as the story's element.
class IDML_CellStory : public IDML_Data,
                       public IDML_StoryObj,
                       public IDML_Obj,
                       public VizuPrintObj,
                       public VizuDestroyableObj,
                       public VizuXMLObj
{
public:
    // Tears down the nested objects and the story (unless the story hangs
    // below another run); a second call finds nothing left to do.
    void Destructor() override;
    // The story's plain text; with visible set, line feeds show as "¬" and
    // carriage returns as "¶". Empty text without a story.
    virtual QString GetContents(bool visible);
    QStringList GetNestedPageItemXMLStrings(bool all) override;
    QList<IDML_StoryObjPtr> GetNestedStoryObjects(bool all) override;
    QStringList GetNestedTextVariableXMLStrings(bool all) override;
    virtual QString GetParentStoryID();
    // Nil before a successful load and after Destructor.
    virtual std::shared_ptr<IDML_Story> GetStory();
    // None: the story writes the children.
    QStringList GetXMLChildTags() override;
    // The story's element as read, its paragraph ranges written anew and the
    // working attributes gone; nil without a story.
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    // GetContents(false); errors are logged and give empty text.
    QString ToString() override;

    // Runs build, which makes a table or footnote from the element. A run-time
    // error on the way is logged under method, the element is put back as it
    // was before (the readers below it set working attributes), and the
    // result is nil, so the caller can keep the element as it stands.
    static IDML_StoryObjPtr BuildGuarded(const XmlNode& element, const QString& method,
                                         const std::function<IDML_StoryObjPtr()>& build);

protected:
    // "IDML_Cell" or "IDML_Footnote": the class part of the log lines.
    virtual QString ClassName() const = 0;
    // The label under which Load checks its node.
    virtual QString LoadLabel() const = 0;
    // The node check, the story and the nested lists. False when the node was
    // refused; every field then keeps its default.
    bool LoadStory(const XmlNode& node);

private:
    QStringList p_AllNestedPageItemXMLStrings;
    QList<IDML_StoryObjPtr> p_AllNestedStoryObjects;
    QStringList p_AllNestedTextVariableXMLStrings;
    QStringList p_NestedPageItemXMLStrings;
    QList<IDML_StoryObjPtr> p_NestedStoryObjects;
    QStringList p_NestedTextVariableXMLStrings;
    QString p_ParentStoryID;
    std::shared_ptr<IDML_Story> p_Story;
};
