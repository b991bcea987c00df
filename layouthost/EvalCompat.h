#pragma once

#include <QObject>
#include <QString>

namespace layouthost {

// The compatibility pass for the text a script evaluates with eval: the pass
// rewrites each direct eval call so that its argument goes through here.
class EvalCompat : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The global function the rewritten calls name.
    static QString FunctionName();

    Q_INVOKABLE QString prepare(const QString& source) const;
};

} // namespace layouthost
