#pragma once

// The one folder the road's steps share: each step leaves its files there for
// the next. CTest names it in QM_ROAD_DIR; a step run alone skips itself.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace roadtest {

inline QString Folder()
{
    return QString::fromLocal8Bit(qgetenv("QM_ROAD_DIR"));
}
inline QString In(const QString& relative)
{
    return Folder() + QLatin1Char('/') + relative;
}

// What the recipient types into the story and writes on the note.
inline QString EditedText()
{
    return QStringLiteral("Road edit ");
}
inline QString NoteText()
{
    return QStringLiteral("Check this on the road");
}

} // namespace roadtest
