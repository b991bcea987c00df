#pragma once

#include "idml/IDML_CellStory.h"

#include <memory>

class IDML_Footnote;
using IDML_FootnotePtr = std::shared_ptr<IDML_Footnote>;

// A "Footnote" in a story's text. Its text is a story of its own (story type
// 2) whose ID the content reader gives the element as "SelfGenerated"; the
// footnote lists what that story holds and writes itself back as the story's
// element.
class IDML_Footnote : public IDML_CellStory
{
public:
    static IDML_FootnotePtr New(const XmlNode& node);
    // Makes the content reader build footnotes from "Footnote" elements.
    static void Register();

    // Load.
    virtual void Constructor(const XmlNode& node);
    // "Footnote".
    QStringList GetXMLTags() override;
    // False, with a warning, for an empty ID.
    bool IsValid() override;

protected:
    QString ClassName() const override { return QStringLiteral("IDML_Footnote"); }
    QString LoadLabel() const override { return QStringLiteral("XML Footnote Object"); }
    void Load(const XmlNode& node) override;
};
