#pragma once

#include "framework/Exceptions.h"

#include <QString>

// Raised by the sort library when one of its conditions does not hold.
class VizuSortLibraryException : public RuntimeException
{
public:
    explicit VizuSortLibraryException(const QString& message);
    QString TypeName() const override { return QStringLiteral("VizuSortLibraryException"); }

    // Raise with the precondition, postcondition or assertion prefix when the
    // condition is false.
    static void Require(bool condition, const QString& method, const QString& conditionText);
    static void Ensure(bool condition, const QString& method, const QString& conditionText);
    static void Check(bool condition, const QString& method, const QString& conditionText);
};
