// The compatibility pass over script sources.
#include "layouthost/ScriptCompat.h"

#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <vector>

using layouthost::ScriptCompat;

namespace {

// Checks the text rewriting applied to script sources, with tables of input and expected output.
// Each row goes through ScriptCompat::Prepare, and both parts of what it returns are compared: the
// rewritten source and the engine name. The first table covers const, eval and attribute access
// and expects no engine name. The second covers directive lines, which can name an engine and are
// cut from the source. Rows share no state, so their order does not matter.
struct CompatCase
{
    const char* label;
    const char* in;
    const char* out;
};

TEST(ScriptCompatTest, Rewrites)
{
    // Rows that expect their input back matter as much as the others: const and eval have to
    // survive inside strings, comments, regular expressions and longer names, and after a dot. In
    // the division row a const stands between two slashes, so taking the first slash for the start
    // of a regular expression would hide the keyword.
    const std::vector<CompatCase> cases{
        {"const under an if", "if (x)\n  const A = 1;", "if (x)\n  var A = 1;"},
        {"const at top level", "const B = 2, C = 3;", "var B = 2, C = 3;"},
        {"const in a for head", "for (const k in o) {}", "for (var k in o) {}"},
        {"a property named const", "o.const = 1; o. const;", "o.const = 1; o. const;"},
        {"longer words", "constant = isconst;", "constant = isconst;"},
        {"in strings", "s = \"const\" + 'const';", "s = \"const\" + 'const';"},
        {"in comments", "// const\n/* const */ x", "// const\n/* const */ x"},
        {"in a regular expression", "r = /const eval(\"x\")/g; q = (/a\\/const/);",
         "r = /const eval(\"x\")/g; q = (/a\\/const/);"},
        {"division is no regular expression", "a = b / c; const d = 1; e = f / g;",
         "a = b / c; var d = 1; e = f / g;"},
        {"eval of a plain name", "if (eval(\"K_x\") == null)",
         "if ((typeof K_x === \"undefined\" ? undefined : K_x) == null)"},
        {"eval in single quotes with blanks", "eval( 'Name$1' )",
         "(typeof Name$1 === \"undefined\" ? undefined : Name$1)"},
        {"eval of other code", "eval(\"a + b\"); eval(text);",
         "eval(__layouthostEvalSource(\"a + b\")); eval(__layouthostEvalSource(text));"},
        {"eval closes after its own parentheses", "x = eval(f(a, (b)) + \")\") + g(eval(t));",
         "x = eval(__layouthostEvalSource(f(a, (b)) + \")\")) + g(eval(__layouthostEvalSource(t)));"},
        {"eval with a line break before its parenthesis", "eval\n(t)", "eval\n(__layouthostEvalSource(t))"},
        {"eval not called", "var e = eval;", "var e = eval;"},
        {"a property named eval", "o.eval(\"x\")", "o.eval(\"x\")"},
        {"attribute access", "n.@SpreadIdx + n.Note.@left + n.@*",
         "n[\"@SpreadIdx\"] + n.Note[\"@left\"] + n[\"@*\"]"},
        {"escaped quotes in strings", "s = \"a\\\"const\"; const t = 1;", "s = \"a\\\"const\"; var t = 1;"},
    };
    for (const CompatCase& c : cases) {
        const ScriptCompat::Prepared prepared = ScriptCompat::Prepare(QString::fromUtf8(c.in));
        EXPECT_EQ(prepared.source, QString::fromUtf8(c.out)) << c.label;
        EXPECT_TRUE(prepared.engineName.isEmpty()) << c.label;
    }
}

struct DirectiveCase
{
    const char* in;
    const char* engine;
    const char* out;
};

TEST(ScriptCompatTest, DirectivesBecomeEmptyLinesAndNameTheEngine)
{
    const std::vector<DirectiveCase> cases{
        {"#targetengine \"com.kelderan.quillmate\"\n\nvar g_err;", "com.kelderan.quillmate",
         "\n\nvar g_err;"},
        {"  #targetengine 'session'\r\nx = 1;", "session", "\r\nx = 1;"},
        {"#targetengine main2\n#target indesign\nx", "main2", "\n\nx"},
        {"#target indesign\nx = 1;\n#include \"lib.jsx\"", "", "\nx = 1;\n"},
        {"x = 1; // #targetengine \"no\"", "", "x = 1; // #targetengine \"no\""},
    };
    for (const DirectiveCase& c : cases) {
        const ScriptCompat::Prepared prepared = ScriptCompat::Prepare(QString::fromUtf8(c.in));
        EXPECT_EQ(prepared.engineName, QString::fromUtf8(c.engine)) << c.in;
        EXPECT_EQ(prepared.source, QString::fromUtf8(c.out)) << c.in;
    }
}

} // namespace
