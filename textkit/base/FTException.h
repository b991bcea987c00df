#pragma once

#include "framework/Exceptions.h"

#include <QString>

// The kit's one run-time error: a missing object or an index outside a list
// that reaches the caller. It is a RuntimeException, so the control's
// catch-and-log handlers treat it like the framework's own errors.
class FTException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    QString TypeName() const override { return QStringLiteral("FTException"); }
};

// The object a pointer refers to; FTException naming what was missing when it
// refers to none. For the accessors through which a missing object reaches the
// caller instead of being dereferenced.
template <typename Pointer> auto& FTRequire(const Pointer& pointer, const QString& what)
{
    if (!pointer) throw FTException(what + QStringLiteral(" is missing."));
    return *pointer;
}
