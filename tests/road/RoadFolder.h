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

// The language the road runs in ("en" or "de"), named by CTest in QM_ROAD_LANG.
inline QString Language()
{
    const QByteArray chosen = qgetenv("QM_ROAD_LANG");
    return chosen == "de" ? QStringLiteral("de") : QStringLiteral("en");
}
inline QString Locale()
{
    return Language() == QLatin1String("de") ? QStringLiteral("de_DE") : QStringLiteral("en_US");
}
// The road's name for what it runs on, for screenshot names: QM_ROAD_CASE.
inline QString Case()
{
    const QByteArray chosen = qgetenv("QM_ROAD_CASE");
    return chosen.isEmpty() ? QStringLiteral("sample") : QString::fromLocal8Bit(chosen);
}
// A screenshot's name for one step of this road.
inline QString ShotName(const QString& step)
{
    return QStringLiteral("road_") + Case() + QLatin1Char('_') + step + QLatin1Char('_') + Language();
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
