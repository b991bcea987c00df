/*
 * Builds footnotes from elements and registers the callbacks that create, recognise and list them.
 * Loading itself is left to the inherited LoadStory.
 */
#include "idml/IDML_Footnote.h"

#include "idml/IDML_NestedObjects.h"
#include "idml/IDML_Story.h"
#include "library/core/VizuModule_Strings.h"

IDML_FootnotePtr IDML_Footnote::New(const XmlNode& node)
{
    // Loading waits until the object is complete, so virtual calls made during it reach this
    // class's overrides.
    auto footnote = std::make_shared<IDML_Footnote>();
    footnote->Constructor(node);
    return footnote;
}

void IDML_Footnote::Register()
{
    IDML_NestedObjects::Kind kind;
    kind.Create = [](const XmlNode& element, const std::shared_ptr<IDML_StyleRun>&) {
        // The inner callback borrows element by reference, so it must run before Create returns.
        return BuildGuarded(element, QStringLiteral("IDML_Footnote.Constructor"),
                            [&element]() -> IDML_StoryObjPtr { return New(element); });
    };
    kind.Is = [](const ObjectPtr& object) { return dynamic_cast<IDML_Footnote*>(object.get()) != nullptr; };
    // An object of another kind, or nil, makes the cast yield nil and gives an empty list.
    kind.StoryIDs = [](const IDML_StoryObjPtr& object) {
        const auto footnote = std::dynamic_pointer_cast<IDML_Footnote>(object);
        return footnote ? QStringList{footnote->cp_ID()} : QStringList();
    };
    IDML_NestedObjects::SetFootnoteKind(std::move(kind));
}

void IDML_Footnote::Constructor(const XmlNode& node)
{
    Load(node);
}

void IDML_Footnote::Load(const XmlNode& node)
{
    LoadStory(node);
}

QStringList IDML_Footnote::GetXMLTags()
{
    return {QStringLiteral("Footnote")};
}

bool IDML_Footnote::IsValid()
{
    return VizuModule_Strings::CheckString(QStringLiteral("IDML_Footnote.IsValid"), p_ID,
                                           QStringLiteral("Footnote ID"));
}
