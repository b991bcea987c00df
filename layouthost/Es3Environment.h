#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class QJSEngine;

// The layout application's scripts run in an ECMAScript 3 dialect: the
// built-ins added to the language since are not there, so a script that uses
// one fails with the engine's type or reference error, as it would in the
// application. The preludes keep their own copies of what they use.
namespace layouthost::Es3Environment {

// What is taken, by owner: "Object", "Array.prototype", ... and "" for the
// global object, which comes last.
const std::vector<std::pair<QString, QStringList>>& Removed();

// Takes it from the engine; answers the names it could not take ("Owner.name").
QStringList Apply(QJSEngine& engine);

} // namespace layouthost::Es3Environment
