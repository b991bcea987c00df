/*
 * Keeps two replaceable calls, one that searches a folder and one that answers the last find, in
 * function-local statics. Install sets both; a call not installed makes its function return nil.
 */
#include "app/session/QMLocalAssignment.h"

#include <utility>

namespace QMLocalAssignment {
namespace {

Finder& InstalledFinder()
{
    static Finder finder;
    return finder;
}

Found& InstalledFound()
{
    static Found found;
    return found;
}

} // namespace

void Install(Finder finder, Found found)
{
    InstalledFinder() = std::move(finder);
    InstalledFound() = std::move(found);
}

FolderItemPtr FindIn(const FolderItemPtr& folder)
{
    const Finder& finder = InstalledFinder();
    return finder ? finder(folder) : nullptr;
}

FolderItemPtr Folder()
{
    const Found& found = InstalledFound();
    return found ? found() : nullptr;
}

} // namespace QMLocalAssignment
