#pragma once

#include <QString>
#include <QStringList>

namespace layouthost {

class HostPackage;

// The stories of a package as scripts see them: the story entries that
// designmap.xml names, in its order, and the text of each.
namespace HostStories {

// The entries of the stories; an entry that designmap names but the package
// lacks, or that holds no story, is left out.
QStringList Entries(const HostPackage& package);

// A story's text: its "Content", "\r" for each "Br", and one U+FFFC for a
// table, footnote or anchored page item (their own text is not the story's)
// and for a special character written as a processing instruction. Notes are
// left out.
QString Contents(const HostPackage& package, const QString& entry);

} // namespace HostStories

} // namespace layouthost
