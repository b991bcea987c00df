// The syntax check of every script the host runs: later syntax is refused
// with its line, ECMAScript 3 and the application's additions pass, and a
// refused script or evaluated text runs nothing.
#include "layouthost/Es3Syntax.h"

#include "layouthost/ScriptHost.h"

#include <gtest/gtest.h>
#include <vector>

using layouthost::Es3Syntax;

namespace {

// Hands script text to Es3Syntax::Check and to a ScriptHost and compares what comes back. One
// table holds sources that must be refused, with the line and part of the message, and a second
// holds sources for which Check must return an empty optional. A further test gives Check nesting
// far beyond what a script would need. The last one goes through a host, so that the refusal's
// message and line are also seen in the error of a whole run and in an exception the script itself
// catches.
struct Refused
{
    const char* label;
    const char* source;
    // Counted from 1 in the checked text, and compared exactly.
    int line;
    // Looked for with contains, so a row needs only the words that set its refusal apart. Full
    // wordings are compared in the host test at the end.
    const char* says; // a part of the message
};

// Sources with line ends before the refused text show that the line is really counted. The
// template literal comes after two line ends and must give 3, while most other rows are a single
// line.
TEST(Es3SyntaxTest, LaterSyntaxIsRefusedAtItsLine)
{
    const std::vector<Refused> cases{
        {"arrow function", "var f = x => x + 1;", 1, "arrow functions"},
        {"arrow function with parentheses", "var a = 1;\nlist.sort((a, b) => a - b);", 2, "arrow functions"},
        {"arrow function without parameters", "setup(() => 1);", 1, "arrow functions"},
        {"template literal", "var s = 1;\n\nvar t = `x${s}`;", 3, "template literals"},
        {"let", "let count = 0;", 1, "'let' declarations"},
        {"let with destructuring", "let [a, b] = pair;", 1, "'let' declarations"},
        {"let in a for head", "for (let i = 0; i < 3; i++) {}", 1, "'let' declarations"},
        {"class", "class Note {\n}", 1, "classes"},
        {"class expression", "var C = class {};", 1, "classes"},
        {"extends in a call", "f(super.x);", 1, "classes"},
        {"destructuring declaration", "var {left, top} = bounds;", 1, "destructuring"},
        {"destructuring assignment", "var a, b;\n[a, b] = [b, a];", 2, "destructuring"},
        {"destructuring parameter", "function f({x}) {}", 1, "destructuring"},
        {"spread in a call", "Math.max(...values);", 1, "spread and rest"},
        {"spread in an array", "var all = [1, ...more];", 1, "spread and rest"},
        {"rest parameter", "function f(a, ...rest) {}", 1, "spread and rest"},
        {"for of", "for (var item of list) {}", 1, "for ... of"},
        {"for of without var", "var item;\nfor (item of list) {}", 2, "for ... of"},
        {"default parameter", "function f(a, b = 2) {\n}", 1, "default parameters"},
        {"exponent", "var square = x ** 2;", 1, "exponent operator"},
        {"exponent assignment", "x **= 2;", 1, "exponent operator"},
        {"shorthand property", "var o = {left, top: 1};", 1, "shorthand properties"},
        {"method in an object", "var o = {\n  run() { return 1; }\n};", 2, "methods in object literals"},
        {"getter", "var o = { get size() { return 1; } };", 1, "getters and setters"},
        {"computed key", "var o = {[key]: 1};", 1, "computed property names"},
        {"comma after the last property", "var o = {a: 1,\n};", 2, "comma after an object's last property"},
        {"optional chaining", "var n = doc?.name;", 1, "optional chaining"},
        {"nullish operator", "var n = a ?? b;", 1, "nullish operator"},
        {"logical assignment", "a ||= b;", 1, "logical assignment"},
        {"async function", "async function f() {}", 1, "async functions"},
        {"generator", "function* walk() {}", 1, "generator functions"},
        {"catch without its parameter", "try { f(); } catch { }", 1, "catch without its parameter"},
        {"new.target", "function F() { return new.target; }", 1, "new.target"},
        {"import", "import x from \"y\";", 1, "modules"},
        {"export", "export var x = 1;", 1, "modules"},
        {"binary literal", "var mask = 0b101;", 1, "binary and octal literals"},
        {"numeric separator", "var n = 1_000;", 1, "numeric separators"},
        {"big integer", "var n = 10n;", 1, "big integers"},
        {"sticky flag", "var r = /a/y;", 1, "flag 'y'"},
        {"unicode flag", "var r = /a/u;", 1, "flag 'u'"},
        {"code point escape", "var s = \"\\u{1F600}\";", 1, "\\u{...} escapes"},
        {"line continuation", "var s = \"a\\\nb\";", 1, "line continuations"},
        {"private name", "this.#x = 1;", 1, "private names"},
        {"debugger", "debugger;", 1, "debugger statement"},
        {"reserved word as a name", "var int = 1;", 1, "'int' is a reserved word"},
        {"reserved word as a key", "var o = {default: 1};", 1, "only in quotes"},
        // What no version takes, with the line the parser stopped at.
        {"a missing parenthesis", "if (a {\n}", 1, "unexpected '{'"},
        {"an unterminated string", "var a = 1;\nvar s = \"open;\n", 2, "unterminated string"},
        {"an unterminated comment", "x = 1; /* open\n\n", 1, "unterminated comment"},
        {"the end of the script", "function f() {\n  return 1;\n", 3, "unexpected end of script"},
        {"a line end after throw", "throw\nnew Error(\"x\");", 2, "line end after 'throw'"},
        {"two statements on a line", "a = 1 b = 2;", 1, "unexpected 'b'"},
        {"a trailing comma in a call", "f(a,);", 1, "unexpected ')'"},
        {"CR LF lines counted once", "a = 1;\r\nb = 2;\r\nc = => 3;", 3, "arrow functions"},
    };
    for (const Refused& c : cases) {
        const auto refusal = Es3Syntax::Check(QString::fromUtf8(c.source));
        // Fatal, because the next lines read through the optional and an empty one must not be
        // dereferenced. The line and message checks below are not fatal, so one run shows each row
        // that differs.
        ASSERT_TRUE(refusal.has_value()) << c.label;
        EXPECT_EQ(refusal->line, c.line) << c.label << ": " << refusal->message.toStdString();
        EXPECT_TRUE(refusal->message.contains(QString::fromUtf8(c.says)))
            << c.label << ": " << refusal->message.toStdString();
    }
}

// Many of these sources sit right beside a refused one, so a change that refuses more than it
// should shows up here.
TEST(Es3SyntaxTest, Es3AndTheApplicationsAdditionsPass)
{
    // Pairs to keep apart: "a ?.5 : b" is a conditional with the number .5, not optional chaining;
    // "let" and "get" are plain names unless later syntax follows them; a slash after "replace("
    // opens a regular expression, while one after a name, a closing parenthesis or a closing
    // bracket divides. A return outside a function passes as well.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"const, also under an if",
         "const A = 1;\nif (eval(\"B\") == null)\n  const B = 2;\nfor (const k in o) {}"},
        {"attribute access", "var s = x.@SpreadIdx + n.Note.@left + n.@*;"},
        {"any name after a dot", "o.const = 1; o.default = o.class; x.delete();"},
        {"regular expressions where an expression starts",
         "var r = /a\\/b[/]c/gim; if (/x/.test(s)) r = s.replace(/=/g, \"\");\nreturn /y/;"},
        {"division is no regular expression", "var q = a / b / c; q /= 2; q = (a) / 2; q = x[1] / y;"},
        {"labels, switch, try and with",
         "outer: for (var i = 0; i < 3; i++) { switch (i) { case 1: continue outer; default: break "
         "outer; } }\ntry { f(); } catch (g_err) { } finally { }\nwith (o) { x = 1; }"},
        {"for in with a member", "for (o.key in list) {}\nfor (var k = 0 in list) {}"},
        {"statements ended by line ends", "var a = 1\nvar b = a\n++b\nreturn\na"},
        {"let and of as plain names", "var let = 1, of = 2; let = of;"},
        {"function declarations inside blocks", "if (x) { function f() {} }"},
        {"literals", "var a = [1,, 2,], o = {\"k\": 0x1F, 2: .5e-3, b: 017}, s = '\\x41\\u0042\\'';"},
        {"new with and without arguments", "var d = new Date; var e = new a.b.C(1)(2).d; new new F()();"},
        {"a conditional with a number after the question mark", "var n = a ?.5 : b;"},
        {"object keys named get and set", "var o = {get: 1, set: 2}; o.get(1);"},
        {"comments and blanks", "/* a\n b */ // c\n\u00a0var\tx = 1; // end"},
        {"an empty script", ""},
    };
    for (const auto& [label, source] : cases) {
        const auto refusal = Es3Syntax::Check(QString::fromUtf8(source));
        // The streamed text is evaluated only when the expectation fails, which is when the
        // optional holds a refusal, so reading through it here is valid.
        EXPECT_FALSE(refusal.has_value())
            << label << ": line " << refusal->line << ": " << refusal->message.toStdString();
    }
}

TEST(Es3SyntaxTest, HostileNestingIsRefusedNotOverflowed)
{
    // 200,001 characters that are correct ECMAScript 3, so only the depth can be the reason for a
    // refusal. A parser that calls itself for each parenthesis would need 100,000 nested calls and
    // could exhaust the stack.
    const QString deep =
        QString(100000, QLatin1Char('(')) + QStringLiteral("1") + QString(100000, QLatin1Char(')'));
    const auto refusal = Es3Syntax::Check(deep);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_TRUE(refusal->message.contains(QStringLiteral("nests deeper"))) << refusal->message.toStdString();
}

TEST(Es3SyntaxTest, ARefusedScriptRunsNothingAndEvaluatedTextRaisesASyntaxError)
{
    // One host serves all the runs below, so what an earlier script left in the engine named
    // "checked" could be seen by a later one.
    layouthost::ScriptHost host;
    const layouthost::ScriptResult refused =
        host.Run(QStringLiteral("#targetengine \"checked\"\nvar ran = true;\nvar f = (a) => a;"));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error,
              QStringLiteral("SyntaxError: arrow functions (=>) are not ECMAScript 3 (line 3)"));
    // Same engine as the refused script. Had its second line run before the arrow function was
    // found, this would give "boolean".
    EXPECT_EQ(host.Run(QStringLiteral("#targetengine \"checked\"\ntypeof ran;")).result,
              QStringLiteral("undefined"));

    // The first statement of the evaluated text would set ran to true, so "false" in the result
    // shows that the text was checked whole before any of it ran. The script catches the error
    // like any other, and e.message carries no line.
    const layouthost::ScriptResult evaluated = host.Run(QStringLiteral(
        "var ran = false, caught = '';\n"
        "try { eval('ran = true;\\nvar t = `x`;'); } catch (e) { caught = e.name + ': ' + e.message; }\n"
        "ran + ' ' + caught;"));
    ASSERT_TRUE(evaluated.ok) << evaluated.error.toStdString();
    EXPECT_EQ(evaluated.result,
              QStringLiteral("false SyntaxError: template literals (`...`) are not ECMAScript 3"));
    const layouthost::ScriptResult uncaught = host.Run(QStringLiteral("eval('\\n\\nvar s = 1 ** 2;');"));
    EXPECT_FALSE(uncaught.ok);
    // The line is that of the evaluated text.
    EXPECT_EQ(uncaught.error,
              QStringLiteral("SyntaxError: the exponent operator (**) is not ECMAScript 3 (line 3)"));
}

} // namespace
