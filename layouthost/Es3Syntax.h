#pragma once

#include <optional>
#include <QString>

namespace layouthost {

// The syntax check every script passes before it runs: the layout
// application parses ECMAScript 3 with its own additions, and refuses what a
// current engine would take (arrow functions, template literals, "let",
// classes, destructuring, spread and rest, "for ... of", default parameters,
// "**", accessors and shorthands in object literals, newer literals and
// regular expression flags ...). The additions kept: "const" declarations
// (also directly under an "if"), ".@name" attribute access, and any name
// after a dot. Preprocessor lines must have been blanked already.
class Es3Syntax
{
public:
    struct Refusal
    {
        int line = 0; // from 1
        QString message;
    };

    // Nothing when the source parses.
    static std::optional<Refusal> Check(const QString& source);
    // "SyntaxError: <message> (line <line>)", as the host reports a script's error.
    static QString ErrorText(const Refusal& refusal);
};

} // namespace layouthost
