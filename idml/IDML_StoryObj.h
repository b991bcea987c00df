#pragma once

#include "framework/Object.h"

#include <memory>
#include <QList>
#include <QStringList>

class IDML_StoryObj;
using IDML_StoryObjPtr = std::shared_ptr<IDML_StoryObj>;

// The objects that hold nested stories (stories, tables, cells, footnotes).
// With all set each list reaches every depth, otherwise only what lies
// directly inside the object. Every call answers a new list.
class IDML_StoryObj : public virtual Object
{
public:
    // The XML texts of the page items nested in the object.
    virtual QStringList GetNestedPageItemXMLStrings(bool all) = 0;
    // The nested tables and footnotes.
    virtual QList<IDML_StoryObjPtr> GetNestedStoryObjects(bool all) = 0;
    // The XML texts of the text variable instances nested in the object.
    virtual QStringList GetNestedTextVariableXMLStrings(bool all) = 0;
};
