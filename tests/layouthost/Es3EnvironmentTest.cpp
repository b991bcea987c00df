// Scripts see the ECMAScript 3 of the layout application: what is newer is
// gone from the globals and the prototypes, in every engine, while the
// preludes built on their own copies go on working.
#include "layouthost/Es3Environment.h"

#include "layouthost/ScriptHost.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>

using layouthost::ScriptHost;
using layouthost::ScriptResult;

namespace {

TEST(Es3EnvironmentTest, NewerBuiltInsAreGoneInFreshAndNamedEngines)
{
    // A script that names each one still there.
    QString script = QStringLiteral("var left = [];\n");
    // Removed pairs an owner with the names taken from it, and an empty owner means a global. The
    // owner "Array.prototype" with the name "forEach" would be tested as Array.prototype.forEach.
    // typeof is used because it gives 'undefined' for an undeclared global instead of raising.
    for (const auto& [owner, names] : layouthost::Es3Environment::Removed()) {
        for (const QString& name : names) {
            const QString reference = owner.isEmpty() ? name : owner + QLatin1Char('.') + name;
            script += QStringLiteral("if (typeof %1 != 'undefined') left.push('%1');\n").arg(reference);
        }
    }
    script += QStringLiteral("left.join();");
    ScriptHost host;
    // The directive ends with a line break so that the script starts on a line of its own. An
    // empty result means nothing was left; otherwise it lists the names still present.
    for (const QString& engine : {QString(), QStringLiteral("#targetengine \"named\"\n")}) {
        const ScriptResult result = host.Run(engine + script);
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(result.result, QString()) << engine.toStdString();
    }
}

TEST(Es3EnvironmentTest, UsingOneFailsWithTheEnginesError)
{
    ScriptHost host;
    struct Case
    {
        const char* script;
        const char* error;
    };
    // The kind of error depends on where the name was removed. A missing method reads as
    // undefined, and calling that is a TypeError, while a missing global can't be resolved and is
    // a ReferenceError.
    const Case cases[] = {
        {"[1, 2].indexOf(2)", "TypeError"},
        {"[1].forEach(function () {})", "TypeError"},
        {"' x '.trim()", "TypeError"},
        {"Object.keys({a: 1})", "TypeError"},
        {"JSON.stringify([1])", "ReferenceError"},
        {"new Map()", "ReferenceError"},
        {"(function () {}).bind(null)", "TypeError"},
    };
    for (const Case& c : cases) {
        const ScriptResult result = host.Run(QString::fromUtf8(c.script));
        EXPECT_FALSE(result.ok) << c.script;
        EXPECT_TRUE(result.error.startsWith(QString::fromUtf8(c.error)))
            << c.script << ": " << result.error.toStdString();
    }
}

TEST(Es3EnvironmentTest, TheOldBuiltInsAndTheScriptingModelStay)
{
    ScriptHost host;
    // String indexOf has to stay although the array method of that name is gone, so a removal must
    // go by owner and not by name alone.
    EXPECT_EQ(
        host.Run(QStringLiteral(
                     "[' a, b '.replace(/^\\s+|\\s+$/g, ''), 'abc'.indexOf('c'), 'a/b'.split('/').length,\n"
                     " [3, 1, 2].sort().join(''), [1, 2, 3].slice(1).concat([4]).join(''),\n"
                     " Math.max(1, 2), parseInt('12px', 10), encodeURIComponent('a b'),\n"
                     " Array.prototype.slice.call((function () { return arguments; })(5, 6)).length,\n"
                     " typeof app.documents, typeof File, typeof XML, new XML('<a><b/></a>').b.length(),\n"
                     " typeof Folder.temp.fsName].join('|');"))
            .result,
        QStringLiteral("a, b|2|2|123|234|2|12|a%20b|2|object|function|function|1|string"));
    // The preludes' own copies are not the scripts'.
    EXPECT_EQ(host.Run(QStringLiteral("[typeof each, typeof heldIn, typeof defineProperty].join();")).result,
              QStringLiteral("undefined,undefined,undefined"));
}

TEST(Es3EnvironmentTest, EvaluatedTextGoesThroughTheCompatibilityPass)
{
    ScriptHost host;
    struct Case
    {
        const char* script;
        const char* result;
    };
    // The first case declares a const as the unbraced body of an if and reads it afterwards, 2 * 3
    // giving 6. The second has a #target line, which isn't JavaScript. The third needs evaluated
    // code to see the caller's local variable, so eval must still run in the calling scope. In the
    // fourth the inner eval gives the text "1 + 2" and the outer one 3. A value that isn't a
    // string, such as 7, comes back unchanged.
    const Case cases[] = {
        {"eval('if (true)\\n  const A = 2;\\nA * 3');", "6"},
        {"var text = '#target indesign\\nconst B = 4; B';\neval(text);", "4"},
        {"function f() { var local = 5; return eval('if (local) const C = local; C'); }\nf();", "5"},
        {"eval(eval('\"1 + \" + \"2\"'));", "3"},
        {"eval(7);", "7"},
        {"eval('eval(\"K\")') === undefined;", "true"},
    };
    for (const Case& c : cases) {
        const ScriptResult result = host.Run(QString::fromUtf8(c.script));
        EXPECT_TRUE(result.ok) << c.script << ": " << result.error.toStdString();
        EXPECT_EQ(result.result, QString::fromUtf8(c.result)) << c.script;
    }
}

} // namespace
