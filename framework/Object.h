#pragma once

#include <memory>

// Root of every reference-counted object a Variant or a Dictionary can carry.
// Interface classes derive from it virtually so one object can be cast to each.
class Object
{
public:
    virtual ~Object() = default;
};

using ObjectPtr = std::shared_ptr<Object>;
