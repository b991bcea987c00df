#pragma once

#include "framework/Object.h"

// Marks every class of the IDML model.
class IDML_Obj : public virtual Object
{
};
