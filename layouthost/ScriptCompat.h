#pragma once

#include "layouthost/Es3Syntax.h"

#include <optional>
#include <QString>

namespace layouthost {

// The compatibility pass: rewrites what the layout application's script
// dialect accepts and a current engine refuses, outside strings, comments and
// regular expressions:
// - preprocessor lines ("#targetengine", "#target", ...) become empty lines;
//   "#targetengine" names the persistent engine the script runs in;
// - "const" declares like "var" (function-wide, also directly under an "if");
// - eval("Name") of a plain name yields undefined while the name is not defined;
//   any other direct eval call passes its text through this pass when it runs
//   (EvalCompat);
// - ".@name" attribute access becomes ["@name"].
// Line numbers stay as they were. The source is checked first (Es3Syntax): a
// script that the application would refuse does not run.
class ScriptCompat
{
public:
    struct Prepared
    {
        QString source;
        // Empty when the script names no engine (it then runs in a fresh one).
        QString engineName;
        // Why the application's parser refuses the script; the source is not run then.
        std::optional<Es3Syntax::Refusal> refusal;
    };

    static Prepared Prepare(const QString& script);
};

} // namespace layouthost
