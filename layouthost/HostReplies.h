#pragma once

#include "layouthost/HostPages.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

// What the host's script objects answer the preludes: {"value": ...} or
// {"error": text}, which the preludes' "call" turns into the value or a
// raised error; and how the objects name spreads and master spreads.
namespace layouthost::HostReplies {

inline QVariantMap Answer(const QVariant& value)
{
    return {{QStringLiteral("value"), value}};
}

inline QVariantMap Failure(const QString& error)
{
    return {{QStringLiteral("error"), error}};
}

// The document a script names by its id has been closed.
inline QVariantMap NoDocument()
{
    return Failure(QStringLiteral("Invalid object: the document is not open."));
}

// A spread kind as scripts give it: "master" or "spread".
inline HostPages::Kind SpreadKind(const QString& kind)
{
    return kind == QLatin1String("master") ? HostPages::Kind::Master : HostPages::Kind::Spread;
}

inline QString SpreadLabel(const QString& kind)
{
    return kind == QLatin1String("master") ? QStringLiteral("master spread") : QStringLiteral("spread");
}

// The spread of that kind a script holds is no longer in the document.
inline QString NoSpread(const QString& kind)
{
    return QStringLiteral("Invalid object: the %1 no longer exists.").arg(SpreadLabel(kind));
}

} // namespace layouthost::HostReplies
