#pragma once

#include "framework/Object.h"

// Marks a model object of an assignment (a colour, a combined style, a story,
// a spread, a page, a page item, a note). Declared next to VizuDataObj;
// nothing tests for it.
class QMData : public virtual Object
{
};
