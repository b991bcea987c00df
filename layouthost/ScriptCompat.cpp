/*
 * Prepares a script for the engine: it takes out the "#" directive lines, checks the syntax of
 * what is left and then rewrites it in one pass from left to right. The rewriter copies strings,
 * comments and regular expressions unchanged, and alters only "const", direct "eval" calls and
 * ".@" attribute access. To tell these apart it carries a little state from token to token:
 * whether a "/" may start a regular expression, whether a dot came just before, and how deep the
 * parentheses are.
 */
#include "layouthost/ScriptCompat.h"

#include "layouthost/EvalCompat.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <vector>

namespace layouthost {

namespace {

bool IsIdentifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool IsIdentifierPart(QChar c)
{
    return IsIdentifierStart(c) || c.isDigit();
}

// Keywords after which a "/" starts a regular expression.
bool KeywordBeforeExpression(const QString& word)
{
    static const QSet<QString> words{
        QStringLiteral("return"), QStringLiteral("typeof"), QStringLiteral("instanceof"),
        QStringLiteral("in"),     QStringLiteral("of"),     QStringLiteral("new"),
        QStringLiteral("delete"), QStringLiteral("void"),   QStringLiteral("throw"),
        QStringLiteral("case"),   QStringLiteral("do"),     QStringLiteral("else"),
    };
    return words.contains(word);
}

// Blanks the preprocessor lines and returns the engine name, if any.
QString TakeDirectives(QString& source)
{
    // The name may stand in double quotes, in single quotes or bare, and each form has its own
    // group; #targetengine "session" gives session through group 1.
    static const QRegularExpression engineLine(
        QStringLiteral("^\\s*#targetengine\\s+(?:\"([^\"]*)\"|'([^']*)'|(\\S+))"));
    QString engine;
    QStringList lines = source.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(QLatin1Char('#'))) continue;
        if (const auto match = engineLine.match(line); match.hasMatch()) {
            // At most one group takes part in a match. With several such lines the last one
            // decides the name.
            for (int group = 1; group <= 3; ++group)
                if (match.hasCaptured(group)) engine = match.captured(group);
        }
        // The line is emptied and not removed, and keeps its carriage return, so later lines keep
        // their numbers in error messages.
        line = line.endsWith(QLatin1Char('\r')) ? QStringLiteral("\r") : QString();
    }
    source = lines.join(QLatin1Char('\n'));
    return engine;
}

// Walks the source once, with m_pos always moving forward. Each branch copies or replaces one
// token and leaves m_expressionAllowed set for the next; whitespace and comments leave it as it
// was.
class Rewriter
{
public:
    explicit Rewriter(const QString& source) : m_in(source) {}

    QString Run()
    {
        while (m_pos < m_in.size()) {
            const QChar c = m_in[m_pos];
            if (c.isSpace()) {
                m_out += c;
                ++m_pos;
            } else if (StartsWith(QStringLiteral("//"))) {
                // The newline stays in the input and is copied as whitespace by the next round.
                CopyUntil(QStringLiteral("\n"), false);
            } else if (StartsWith(QStringLiteral("/*"))) {
                CopyUntil(QStringLiteral("*/"), true);
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
                CopyString();
                m_expressionAllowed = false;
            } else if (c == QLatin1Char('/') && m_expressionAllowed) {
                CopyRegex();
                m_expressionAllowed = false;
            } else if (IsIdentifierStart(c) || c == QLatin1Char('\\')) {
                Word();
            } else if (c.isDigit()) {
                // Letters and dots belong to the number, so 0x1F and 1.5 are copied whole and the
                // dot in 1.5 does not count as property access.
                while (m_pos < m_in.size() &&
                       (IsIdentifierPart(m_in[m_pos]) || m_in[m_pos] == QLatin1Char('.')))
                    m_out += m_in[m_pos++];
                m_expressionAllowed = false;
            } else if (c == QLatin1Char('.') && m_pos + 1 < m_in.size() &&
                       m_in[m_pos + 1] == QLatin1Char('@')) {
                AttributeAccess();
            } else {
                if (c == QLatin1Char('(')) {
                    ++m_depth;
                } else if (c == QLatin1Char(')')) {
                    // This parenthesis closes a prepared eval call, so the inserted function call
                    // needs its own closing parenthesis first. The test comes before the depth is
                    // lowered because the stored depth counts the call's own opening parenthesis.
                    if (!m_evalDepths.empty() && m_evalDepths.back() == m_depth) {
                        m_out += QLatin1Char(')');
                        m_evalDepths.pop_back();
                    }
                    --m_depth;
                }
                m_out += c;
                ++m_pos;
                // After ")" or "]" a value has ended and "/" divides; after other punctuation,
                // such as "=" or ",", it starts a regular expression.
                m_expressionAllowed = !(c == QLatin1Char(')') || c == QLatin1Char(']'));
                m_afterDot = c == QLatin1Char('.');
                // Skips the reset below, which would clear the dot just noted.
                continue;
            }
            // Whitespace keeps the note, so in "a. eval" the word still counts as a property.
            if (!c.isSpace()) m_afterDot = false;
        }
        return m_out;
    }

private:
    bool StartsWith(const QString& text) const { return QStringView(m_in).mid(m_pos).startsWith(text); }

    void CopyUntil(const QString& end, bool includeEnd)
    {
        const qsizetype found = m_in.indexOf(end, m_pos + 2);
        const qsizetype stop = found < 0 ? m_in.size() : (includeEnd ? found + end.size() : found);
        m_out += QStringView(m_in).mid(m_pos, stop - m_pos);
        m_pos = stop;
    }

    void CopyString()
    {
        const QChar quote = m_in[m_pos];
        m_out += m_in[m_pos++];
        while (m_pos < m_in.size()) {
            const QChar c = m_in[m_pos];
            m_out += c;
            ++m_pos;
            if (c == QLatin1Char('\\') && m_pos < m_in.size()) {
                // The character after a backslash is copied unseen, so an escaped quote does not
                // end the string, nor does an escaped line break.
                m_out += m_in[m_pos++];
            } else if (c == quote || (c == QLatin1Char('\n') && quote != QLatin1Char('`'))) {
                return;
            }
        }
    }

    void CopyRegex()
    {
        m_out += m_in[m_pos++];
        // Within square brackets a "/" is an ordinary character, so /[/]/ is one expression and
        // ends at the last slash.
        bool inClass = false;
        while (m_pos < m_in.size()) {
            const QChar c = m_in[m_pos];
            m_out += c;
            ++m_pos;
            if (c == QLatin1Char('\\') && m_pos < m_in.size())
                m_out += m_in[m_pos++];
            else if (c == QLatin1Char('['))
                inClass = true;
            else if (c == QLatin1Char(']'))
                inClass = false;
            else if ((c == QLatin1Char('/') && !inClass) || c == QLatin1Char('\n'))
                break;
        }
        // Takes the flags along, so that the "g" of /a/g is not read as a word of its own.
        while (m_pos < m_in.size() && IsIdentifierPart(m_in[m_pos]))
            m_out += m_in[m_pos++];
    }

    QString ReadIdentifier()
    {
        const qsizetype start = m_pos;
        // Backslashes are accepted so that a name with a Unicode escape stays in one piece; it is
        // not decoded, so an escaped spelling of a keyword is not recognised as one.
        while (m_pos < m_in.size() && (IsIdentifierPart(m_in[m_pos]) || m_in[m_pos] == QLatin1Char('\\')))
            ++m_pos;
        return m_in.mid(start, m_pos - start);
    }

    void Word()
    {
        const bool property = m_afterDot;
        const QString word = ReadIdentifier();
        m_expressionAllowed = KeywordBeforeExpression(word);
        // After a dot, a word is a property name: "a.eval(x)" and "a.const" stay as they are, and
        // a "/" after "a.return" divides.
        if (property) {
            m_out += word;
            m_expressionAllowed = false;
            return;
        }
        if (word == QLatin1String("const")) {
            m_out += QStringLiteral("var");
            m_expressionAllowed = true;
            return;
        }
        // The plain name form is tried first, since the second would accept it too. If neither
        // matches, no parenthesis follows and the word is copied as it stands.
        if (word == QLatin1String("eval") && (GuardedEval() || PreparedEval())) return;
        m_out += word;
    }

    // eval("Name") of a plain name: its value, or undefined while it is not defined.
    bool GuardedEval()
    {
        // Only an argument that is wholly one quoted identifier matches; eval("a.b") or eval(x) is
        // left to PreparedEval.
        static const QRegularExpression call(
            QStringLiteral("\\s*\\(\\s*(?:\"([A-Za-z_$][A-Za-z0-9_$]*)\"|'([A-Za-z_$]["
                           "A-Za-z0-9_$]*)')\\s*\\)"));
        const auto match = call.match(m_in, m_pos, QRegularExpression::NormalMatch,
                                      QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch()) return false;
        const QString name = match.hasCaptured(1) ? match.captured(1) : match.captured(2);
        // eval("foo") becomes (typeof foo === "undefined" ? undefined : foo), because typeof does
        // not throw for an undeclared name. The outer parentheses keep the conditional together
        // inside a larger expression.
        m_out += QStringLiteral("(typeof ") + name + QStringLiteral(" === \"undefined\" ? undefined : ") +
                 name + QLatin1Char(')');
        m_pos += match.capturedLength(0);
        m_expressionAllowed = false;
        return true;
    }

    // Any other direct eval call: its text goes through this pass when it runs.
    bool PreparedEval()
    {
        static const QRegularExpression open(QStringLiteral("\\s*\\("));
        const auto match = open.match(m_in, m_pos, QRegularExpression::NormalMatch,
                                      QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch()) return false;
        // With F for the function name, eval(g(1)) becomes eval(F(g(1))). The call stays a direct
        // eval, so its code still runs in the scope of the caller.
        m_out += QStringLiteral("eval") + match.captured(0) + EvalCompat::FunctionName() + QLatin1Char('(');
        m_pos += match.capturedLength(0);
        // Only the parenthesis from the source is counted, not the inserted one. In eval(g(1))
        // depth 1 is stored, g's pair opens and closes at depth 2, and the last parenthesis
        // matches. A stack is needed because eval calls can nest.
        m_evalDepths.push_back(++m_depth);
        m_expressionAllowed = true;
        return true;
    }

    void AttributeAccess()
    {
        m_pos += 2; // ".@"
        if (m_pos < m_in.size() && m_in[m_pos] == QLatin1Char('*')) {
            ++m_pos;
            m_out += QStringLiteral("[\"@*\"]");
        } else {
            // "x.@id" becomes x["@id"], an ordinary property access the engine can parse; "x.@*"
            // becomes x["@*"].
            m_out += QStringLiteral("[\"@") + ReadIdentifier() + QStringLiteral("\"]");
        }
        m_expressionAllowed = false;
    }

    // A reference, not a copy: the source has to outlive the rewriter.
    const QString& m_in;
    QString m_out;
    qsizetype m_pos = 0;
    bool m_expressionAllowed = true;
    bool m_afterDot = false;
    // Open parentheses, and the depths at which a prepared eval call closes.
    int m_depth = 0;
    std::vector<int> m_evalDepths;
};

} // namespace

ScriptCompat::Prepared ScriptCompat::Prepare(const QString& script)
{
    Prepared prepared;
    QString source = script;
    // Directives go first because a "#" line is not JavaScript. The check then sees the script's
    // own wording, before "const" and ".@" are replaced. The source is rewritten whatever the
    // check returns, so the refusal has to be looked at separately.
    prepared.engineName = TakeDirectives(source);
    prepared.refusal = Es3Syntax::Check(source);
    prepared.source = Rewriter(source).Run();
    return prepared;
}

} // namespace layouthost
