#pragma once

#include "framework/Object.h"

// Interim: the validity interface the checks need. The full set of interface
// classes lives here.
class VizuValidObj : public virtual Object
{
public:
    virtual bool IsValid() = 0;
};
