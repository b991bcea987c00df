/*
 * Throws the sort library's exception when a condition is false, through one shared helper. The
 * three static checks differ only in the prefix they hand it, so the message tells which kind of
 * condition broke and in which method.
 */
#include "library/geometry/VizuSortLibraryException.h"

namespace {

void RaiseUnless(bool condition, const QString& prefix, const QString& method, const QString& conditionText)
{
    if (condition) return;
    // A false Require with method "Sort" and text "n > 0" reads "Precondition failure in
    // VizuSortLibrary. Sort: n > 0".
    throw VizuSortLibraryException(prefix + method + QStringLiteral(": ") + conditionText);
}

} // namespace

VizuSortLibraryException::VizuSortLibraryException(const QString& message) : RuntimeException(message) {}

void VizuSortLibraryException::Require(bool condition, const QString& method, const QString& conditionText)
{
    RaiseUnless(condition, QStringLiteral("Precondition failure in VizuSortLibrary. "), method,
                conditionText);
}

void VizuSortLibraryException::Ensure(bool condition, const QString& method, const QString& conditionText)
{
    RaiseUnless(condition, QStringLiteral("Postcondition failure in VizuSortLibrary. "), method,
                conditionText);
}

void VizuSortLibraryException::Check(bool condition, const QString& method, const QString& conditionText)
{
    RaiseUnless(condition, QStringLiteral("Assertion failure in VizuSortLibrary. "), method, conditionText);
}
