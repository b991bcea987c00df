/*
 * Decides whether a script's text is ECMAScript 3 and, if not, gives the first offending line with
 * a reason. Check builds a Parser, a recursive descent over the tokens its Lexer cuts on demand;
 * nothing is run and no syntax tree is kept. The parser holds one unconsumed token and looks
 * further ahead only by saving and restoring the lexer's state. Any method of either class ends
 * the whole check by calling Refuse, which throws, and Check catches that. Newer syntax is looked
 * for explicitly along the way, so that its message names the feature instead of an unexpected
 * character.
 */
#include "layouthost/Es3Syntax.h"

#include <array>
#include <QSet>
#include <QStringView>

namespace layouthost {

namespace {

// Deeper nesting than this is refused rather than risking the parser's stack.
constexpr int kMaxDepth = 400;

// Thrown inside the check; Check turns it into its answer.
struct Refused
{
    int line;
    QString message;
};

// The first refusal ends the check, so later ones in the same text are not reported. Being marked
// as not returning, it lets functions with a result end in a call of it.
[[noreturn]] void Refuse(int line, const QString& message)
{
    throw Refused{line, message};
}

// The argument brings its own verb, so that singular and plural both read well: "classes are"
// gives "classes are not ECMAScript 3".
QString NotEs3(const char* what)
{
    return QString::fromUtf8(what) + QStringLiteral(" not ECMAScript 3");
}

// Lexer::Next does not give Regex; only Lexer::RegexAt does, once the parser has found that a
// slash stands where a value is due.
enum class Kind { End, Name, Punctuator, Number, String, Regex };

struct Token
{
    Kind kind = Kind::End;
    // Stays empty for numbers, strings, regular expressions and the end, whose content the parser
    // does not need.
    QString text; // a name or punctuator as written
    int line = 1;
    // Decides where a missing semicolon is accepted and where "return", "break", "++" and the like
    // may not reach over a line end.
    bool newlineBefore = false;
    // The offset of the token's first character, from which RegexAt reads the text a second time.
    qsizetype start = 0;
};

bool IsLineTerminator(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.unicode() == 0x2028 || c.unicode() == 0x2029;
}

// Leaves out the line terminators, which SkipBlanksAndComments handles separately because they
// must be counted. The space and the no-break space come in by their Unicode category.
bool IsBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.unicode() == 0x0B || c.unicode() == 0x0C || c.unicode() == 0xFEFF ||
           c.category() == QChar::Separator_Space;
}

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsHexDigit(QChar c)
{
    return IsAsciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Expects a character that passed IsHexDigit. Setting bit 0x20 turns a capital into its small
// letter: "F" is 0x46, becomes 0x66, and 0x66 - 0x61 + 10 = 15.
int HexValue(QChar c)
{
    if (IsAsciiDigit(c)) return c.unicode() - '0';
    return (c.unicode() | 0x20) - 'a' + 10;
}

// A QChar is one UTF-16 unit, so a letter outside the basic plane arrives as two surrogates. Each
// half is accepted as it comes, without a look at the character the pair stands for.
bool IsNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('$') || c == QLatin1Char('_') ||
           c.category() == QChar::Number_Letter || c.isSurrogate();
}

bool IsNamePart(QChar c)
{
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Number_DecimalDigit:
    case QChar::Punctuation_Connector:
        return true;
    default:
        return IsNameStart(c) || c.unicode() == 0x200C || c.unicode() == 0x200D;
    }
}

// Words that can never be a name. "const" is among them because Statement takes it as a
// declaration, just like "var". Identifier answers these with "unexpected", and the words of
// ReservedWords with a message of their own.
const QSet<QString>& Keywords()
{
    static const QSet<QString> words{
        QStringLiteral("break"),    QStringLiteral("case"),       QStringLiteral("catch"),
        QStringLiteral("continue"), QStringLiteral("default"),    QStringLiteral("delete"),
        QStringLiteral("do"),       QStringLiteral("else"),       QStringLiteral("finally"),
        QStringLiteral("for"),      QStringLiteral("function"),   QStringLiteral("if"),
        QStringLiteral("in"),       QStringLiteral("instanceof"), QStringLiteral("new"),
        QStringLiteral("return"),   QStringLiteral("switch"),     QStringLiteral("this"),
        QStringLiteral("throw"),    QStringLiteral("try"),        QStringLiteral("typeof"),
        QStringLiteral("var"),      QStringLiteral("void"),       QStringLiteral("while"),
        QStringLiteral("with"),     QStringLiteral("null"),       QStringLiteral("true"),
        QStringLiteral("false"),    QStringLiteral("const"),
    };
    return words;
}

// Words ECMAScript 3 keeps for later; those that later syntax took get their own message.
const QSet<QString>& ReservedWords()
{
    static const QSet<QString> words{
        QStringLiteral("abstract"),  QStringLiteral("boolean"),      QStringLiteral("byte"),
        QStringLiteral("char"),      QStringLiteral("double"),       QStringLiteral("final"),
        QStringLiteral("float"),     QStringLiteral("goto"),         QStringLiteral("implements"),
        QStringLiteral("int"),       QStringLiteral("interface"),    QStringLiteral("long"),
        QStringLiteral("native"),    QStringLiteral("package"),      QStringLiteral("private"),
        QStringLiteral("protected"), QStringLiteral("public"),       QStringLiteral("short"),
        QStringLiteral("static"),    QStringLiteral("synchronized"), QStringLiteral("throws"),
        QStringLiteral("transient"), QStringLiteral("volatile"),     QStringLiteral("enum"),
        QStringLiteral("class"),     QStringLiteral("extends"),      QStringLiteral("super"),
        QStringLiteral("import"),    QStringLiteral("export"),       QStringLiteral("debugger"),
    };
    return words;
}

// Later syntax that no ECMAScript 3 text holds outside strings and comments.
struct NewerPunctuator
{
    const char* text;
    const char* what;
};

// Has to be tried before kPunctuators, which would split "=>" into "=" and ">" and "**" into two
// "*". The backslash in "?\?=" only keeps the compiler from reading a trigraph; the text is two
// question marks and an equals sign.
constexpr std::array<NewerPunctuator, 9> kNewerPunctuators{{
    {"...", "spread and rest (...) are"},
    {"**=", "the exponent operator (**) is"},
    {"?\?=", "the nullish operator (?\?) is"},
    {"&&=", "logical assignment (&&=, ||=) is"},
    {"||=", "logical assignment (&&=, ||=) is"},
    {"=>", "arrow functions (=>) are"},
    {"**", "the exponent operator (**) is"},
    {"?\?", "the nullish operator (?\?) is"},
    {"?.", "optional chaining (?.) is"},
}};

// Longest first, so that each is taken whole.
constexpr std::array<const char*, 48> kPunctuators{{
    ">>>=", "===", "!==", ">>>", "<<=", ">>=", "==", "!=", "<=", ">=", "&&", "||", "++", "--", "+=", "-=",
    "*=",   "/=",  "%=",  "&=",  "|=",  "^=",  "<<", ">>", "{",  "}",  "(",  ")",  "[",  "]",  ".",  ";",
    ",",    "<",   ">",   "+",   "-",   "*",   "%",  "&",  "|",  "^",  "!",  "~",  "?",  ":",  "=",  "/",
}};

// Cuts the source into tokens one at a time. It cannot do so in advance, since whether "/" divides
// or begins a regular expression depends on what the parser expects there. It refers to the source
// text without copying it, so the text has to outlive it.
class Lexer
{
public:
    explicit Lexer(const QString& source) : m_s(source) {}

    // Position and line are all that changes while reading, so restoring both undoes a Next
    // completely. A further changing member would have to be saved here too.
    struct State
    {
        qsizetype pos;
        int line;
    };
    State Save() const { return {m_pos, m_line}; }
    void Restore(State state)
    {
        m_pos = state.pos;
        m_line = state.line;
    }

    // The next token; a "/" is a punctuator, the parser asks for a regular
    // expression where one can stand.
    Token Next()
    {
        Token token;
        // Comes before the line and the start are noted, so that both belong to the token itself
        // and not to the blanks before it.
        token.newlineBefore = SkipBlanksAndComments();
        token.line = m_line;
        token.start = m_pos;
        // The token is still of kind End here, and further calls at the end of the text give End
        // again.
        if (m_pos >= m_s.size()) return token;
        const QChar c = m_s[m_pos];
        if (IsNameStart(c) || c == QLatin1Char('\\')) {
            token.kind = Kind::Name;
            token.text = ReadName();
        } else if (IsAsciiDigit(c) || (c == QLatin1Char('.') && IsAsciiDigit(At(m_pos + 1)))) {
            // ".5" is a number, while a dot without a digit after it goes on to the punctuators.
            token.kind = Kind::Number;
            ReadNumber();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            token.kind = Kind::String;
            ReadString();
        } else {
            token.kind = Kind::Punctuator;
            token.text = ReadPunctuator();
        }
        return token;
    }

    // The regular expression that starts at the slash of the token.
    Token RegexAt(const Token& slash)
    {
        // Goes back to just behind the slash instead of reading on, because the token may have
        // been "/=": in /=a/ the expression's text begins with "=". Nothing after the token may
        // have been consumed yet, so the line count still fits.
        m_pos = slash.start + 1;
        // Inside square brackets a slash does not end the expression: /[/]/ is a whole one.
        bool inClass = false;
        while (true) {
            if (m_pos >= m_s.size() || IsLineTerminator(m_s[m_pos]))
                Refuse(slash.line, QStringLiteral("unterminated regular expression"));
            const QChar c = m_s[m_pos++];
            if (c == QLatin1Char('\\')) {
                if (m_pos >= m_s.size() || IsLineTerminator(m_s[m_pos]))
                    Refuse(slash.line, QStringLiteral("unterminated regular expression"));
                // The escaped character is passed over unseen, so "\/" does not end the expression
                // and "\[" opens no class.
                ++m_pos;
            } else if (c == QLatin1Char('[')) {
                inClass = true;
            } else if (c == QLatin1Char(']')) {
                inClass = false;
            } else if (c == QLatin1Char('/') && !inClass) {
                break;
            }
        }
        QString flags;
        // Takes every character that could continue a name, so that a newer flag such as "y" is
        // refused here as a flag and not read as a name of its own.
        while (m_pos < m_s.size() && IsNamePart(m_s[m_pos])) {
            const QChar flag = m_s[m_pos++];
            if (flag != QLatin1Char('g') && flag != QLatin1Char('i') && flag != QLatin1Char('m'))
                Refuse(slash.line,
                       QStringLiteral("the regular expression flag '%1' is not ECMAScript 3").arg(flag));
            if (flags.contains(flag))
                Refuse(slash.line,
                       QStringLiteral("the regular expression flag '%1' is given twice").arg(flag));
            flags += flag;
        }
        // Line, start and newlineBefore stay those of the slash, where the expression begins.
        Token token = slash;
        token.kind = Kind::Regex;
        token.text.clear();
        return token;
    }

private:
    // Gives a null character past the end, so that looking ahead needs no bounds check of its own.
    QChar At(qsizetype at) const { return at < m_s.size() ? m_s[at] : QChar(); }

    // Called for each line terminator character. For CR LF the CR returns early and the LF counts,
    // so the pair raises the line number by one.
    void CountLine(qsizetype at)
    {
        const QChar c = m_s[at];
        // CR LF is one line end.
        if (c == QLatin1Char('\r') && At(at + 1) == QLatin1Char('\n')) return;
        ++m_line;
    }

    // Whether a line ended on the way.
    bool SkipBlanksAndComments()
    {
        bool newline = false;
        while (m_pos < m_s.size()) {
            const QChar c = m_s[m_pos];
            if (IsLineTerminator(c)) {
                CountLine(m_pos++);
                newline = true;
            } else if (IsBlank(c)) {
                ++m_pos;
            } else if (c == QLatin1Char('/') && At(m_pos + 1) == QLatin1Char('/')) {
                // Stops in front of the line end, which the next round of the loop counts and
                // reports as a new line.
                while (m_pos < m_s.size() && !IsLineTerminator(m_s[m_pos]))
                    ++m_pos;
            } else if (c == QLatin1Char('/') && At(m_pos + 1) == QLatin1Char('*')) {
                const int line = m_line;
                const qsizetype end = m_s.indexOf(QStringLiteral("*/"), m_pos + 2);
                if (end < 0) Refuse(line, QStringLiteral("unterminated comment"));
                for (qsizetype at = m_pos + 2; at < end; ++at)
                    if (IsLineTerminator(m_s[at])) {
                        CountLine(at);
                        // A line end inside a block comment counts like one outside, so a
                        // statement may end there without a semicolon.
                        newline = true;
                    }
                m_pos = end + 2;
            } else {
                break;
            }
        }
        return newline;
    }

    // Four hexadecimal digits after "\u".
    QChar UnicodeEscape()
    {
        if (At(m_pos + 2) == QLatin1Char('{')) Refuse(m_line, NotEs3("\\u{...} escapes are"));
        ushort code = 0;
        for (qsizetype at = m_pos + 2; at < m_pos + 6; ++at) {
            if (!IsHexDigit(At(at)))
                Refuse(m_line, QStringLiteral("a \\u escape needs four hexadecimal digits"));
            code = static_cast<ushort>(code * 16 + HexValue(At(at)));
        }
        m_pos += 6;
        return QChar(code);
    }

    QString ReadName()
    {
        QString name;
        while (m_pos < m_s.size()) {
            QChar c = m_s[m_pos];
            const bool escaped = c == QLatin1Char('\\');
            if (escaped) {
                if (At(m_pos + 1) != QLatin1Char('u')) Refuse(m_line, QStringLiteral("unexpected '\\'"));
                c = UnicodeEscape();
            }
            if (!(name.isEmpty() ? IsNameStart(c) : IsNamePart(c))) {
                // An escape has already moved the position, so the name cannot simply end before
                // it as it does before a plain character.
                if (escaped) Refuse(m_line, QStringLiteral("a \\u escape stands for no letter of a name"));
                break;
            }
            // UnicodeEscape has moved past its six characters itself.
            if (!escaped) ++m_pos;
            name += c;
        }
        return name;
    }

    // Accepts no digits at all as well; callers that need at least one check that first.
    void Digits(bool (*accept)(QChar))
    {
        while (m_pos < m_s.size() && accept(m_s[m_pos]))
            ++m_pos;
    }

    // Reads a number without working out its value. "1.5e-3" takes "1", ".", "5", "e", "-" and "3"
    // in turn; "1." and ".5" pass too, as the digits on either side of the dot may be missing.
    void ReadNumber()
    {
        const QChar first = m_s[m_pos];
        // In small letters, so that 0X, 0B and 0O are recognized like 0x, 0b and 0o.
        const QChar second = At(m_pos + 1).toLower();
        if (first == QLatin1Char('0') && second == QLatin1Char('x')) {
            m_pos += 2;
            if (!IsHexDigit(At(m_pos))) Refuse(m_line, QStringLiteral("a hexadecimal number needs digits"));
            Digits(IsHexDigit);
        } else if (first == QLatin1Char('0') && (second == QLatin1Char('b') || second == QLatin1Char('o'))) {
            Refuse(m_line, NotEs3("binary and octal literals (0b, 0o) are"));
        } else {
            // A leading zero gets no treatment of its own, so 010 passes as a run of digits.
            Digits(IsAsciiDigit);
            if (At(m_pos) == QLatin1Char('.')) {
                ++m_pos;
                Digits(IsAsciiDigit);
            }
            if (At(m_pos) == QLatin1Char('e') || At(m_pos) == QLatin1Char('E')) {
                ++m_pos;
                if (At(m_pos) == QLatin1Char('+') || At(m_pos) == QLatin1Char('-')) ++m_pos;
                if (!IsAsciiDigit(At(m_pos)))
                    Refuse(m_line, QStringLiteral("a number's exponent needs digits"));
                Digits(IsAsciiDigit);
            }
        }
        // What touches the number decides about the newer forms: 1_000 stops at "_" and 123n at
        // "n". Other letters, as in 3in, are refused too, since a name needs a separator after a
        // number.
        const QChar next = At(m_pos);
        if (next == QLatin1Char('_')) Refuse(m_line, NotEs3("numeric separators (_) are"));
        if (next == QLatin1Char('n')) Refuse(m_line, NotEs3("big integers (123n) are"));
        if (!next.isNull() && (IsNameStart(next) || IsAsciiDigit(next) || next == QLatin1Char('\\')))
            Refuse(m_line, QStringLiteral("a name cannot follow a number directly"));
    }

    void ReadString()
    {
        const QChar quote = m_s[m_pos++];
        // Errors name the line on which the string opens.
        const int line = m_line;
        while (true) {
            if (m_pos >= m_s.size() || IsLineTerminator(m_s[m_pos]))
                Refuse(line, QStringLiteral("unterminated string"));
            const QChar c = m_s[m_pos];
            // Only the kind of quote that opened the string closes it; the other kind is an
            // ordinary character inside.
            if (c == quote) {
                ++m_pos;
                return;
            }
            if (c != QLatin1Char('\\')) {
                ++m_pos;
                continue;
            }
            const QChar escaped = At(m_pos + 1);
            if (escaped.isNull()) Refuse(line, QStringLiteral("unterminated string"));
            if (IsLineTerminator(escaped)) Refuse(line, NotEs3("line continuations in strings are"));
            if (escaped == QLatin1Char('u')) {
                // Reads from the backslash at m_pos and moves past the whole escape, checking its
                // digits on the way.
                UnicodeEscape();
            } else if (escaped == QLatin1Char('x')) {
                if (!IsHexDigit(At(m_pos + 2)) || !IsHexDigit(At(m_pos + 3)))
                    Refuse(line, QStringLiteral("a \\x escape needs two hexadecimal digits"));
                m_pos += 4;
            } else {
                // Passes the backslash together with the character after it, so an escaped quote
                // does not end the string.
                m_pos += 2;
            }
        }
    }

    // Checks newer syntax first and the known punctuators last. Next calls it only when a
    // character is left, so there is one to name in the final message.
    QString ReadPunctuator()
    {
        const QStringView rest = QStringView(m_s).mid(m_pos);
        if (rest.startsWith(QLatin1Char('`'))) Refuse(m_line, NotEs3("template literals (`...`) are"));
        if (rest.startsWith(QLatin1Char('#'))) Refuse(m_line, NotEs3("private names (#) are"));
        for (const NewerPunctuator& newer : kNewerPunctuators) {
            if (!rest.startsWith(QLatin1String(newer.text))) continue;
            // "a ?.5 : b" is a conditional with a number.
            if (qstrcmp(newer.text, "?.") == 0 && IsAsciiDigit(At(m_pos + 2))) continue;
            Refuse(m_line, NotEs3(newer.what));
        }
        // "@" only in attribute access (".@name"); the parser checks where it stands.
        if (rest.startsWith(QLatin1Char('@'))) {
            ++m_pos;
            return QStringLiteral("@");
        }
        for (const char* punctuator : kPunctuators) {
            if (!rest.startsWith(QLatin1String(punctuator))) continue;
            m_pos += static_cast<qsizetype>(qstrlen(punctuator));
            return QString::fromLatin1(punctuator);
        }
        Refuse(m_line, QStringLiteral("unexpected character '%1'").arg(rest.first(1)));
    }

    // A reference to the caller's text; Es3Syntax::Check keeps that alive for the whole parse.
    const QString& m_s;
    qsizetype m_pos = 0;
    int m_line = 1;
};

// What an expression turned out to be, as far as assignment and "in" care.
enum class Form { Other, Name, Member, Call, Parenthesized, ArrayLiteral, ObjectLiteral };

// Judges the outer form only. A call passes, as do parentheses whatever they hold, while the
// result of an operator and a literal do not.
bool IsAssignable(Form form)
{
    return form == Form::Name || form == Form::Member || form == Form::Call || form == Form::Parenthesized;
}

// One method for each construct, all with the same contract: on entry m_token is the construct's
// first token, on return it is the first token after it. Methods that return a Form tell their
// caller what was read, so that "=" and "in" can be judged afterwards without reading anything
// twice.
class Parser
{
public:
    // Loads the first token, which can already throw.
    explicit Parser(const QString& source) : m_lexer(source) { Advance(); }

    void Program()
    {
        while (m_token.kind != Kind::End)
            Statement();
    }

private:
    // Counts one level for as long as it lives, also when a method returns early. Statement,
    // Assignment, Unary and a "new" each hold one, and every recursion passes through one of them.
    // The limit counts these guards, not brackets: one "(" costs two, for Assignment and Unary,
    // and each "else if" of a chain costs one.
    class Deeper
    {
    public:
        explicit Deeper(Parser& parser) : m_parser(parser)
        {
            if (++m_parser.m_depth > kMaxDepth)
                Refuse(m_parser.m_token.line,
                       QStringLiteral("the script nests deeper than %1 levels").arg(kMaxDepth));
        }
        ~Deeper() { --m_parser.m_depth; }
        Deeper(const Deeper&) = delete;
        Deeper& operator=(const Deeper&) = delete;

    private:
        Parser& m_parser;
    };

    void Advance() { m_token = m_lexer.Next(); }

    // Looks one token further and leaves m_token as it is. The text is read again afterwards, so a
    // token that the lexer refuses is refused here already.
    Token Peek()
    {
        const Lexer::State state = m_lexer.Save();
        const Token next = m_lexer.Next();
        m_lexer.Restore(state);
        return next;
    }

    bool Is(const char* punctuator) const
    {
        return m_token.kind == Kind::Punctuator && m_token.text == QLatin1String(punctuator);
    }
    bool IsWord(const char* word) const
    {
        return m_token.kind == Kind::Name && m_token.text == QLatin1String(word);
    }
    static bool IsWord(const Token& token, const char* word)
    {
        return token.kind == Kind::Name && token.text == QLatin1String(word);
    }

    // Reports the token in hand, so it has to be called before that is consumed.
    [[noreturn]] void Unexpected() const
    {
        switch (m_token.kind) {
        case Kind::End:
            Refuse(m_token.line, QStringLiteral("unexpected end of script"));
        case Kind::Number:
            Refuse(m_token.line, QStringLiteral("unexpected number"));
        case Kind::String:
            Refuse(m_token.line, QStringLiteral("unexpected string"));
        case Kind::Regex:
            Refuse(m_token.line, QStringLiteral("unexpected regular expression"));
        default:
            Refuse(m_token.line, QStringLiteral("unexpected '%1'").arg(m_token.text));
        }
    }

    void Expect(const char* punctuator)
    {
        if (!Is(punctuator)) Unexpected();
        Advance();
    }

    void ExpectWord(const char* word)
    {
        if (!IsWord(word)) Unexpected();
        Advance();
    }

    // A semicolon, or a place where a line end, "}" or the end of the script stands for one.
    void Semicolon()
    {
        if (Is(";")) {
            Advance();
            return;
        }
        // The closing brace is left for the block that owns it. A line end helps only where the
        // expression could not go on: "a", line end, "(b)" is still read as a call.
        if (Is("}") || m_token.kind == Kind::End || m_token.newlineBefore) return;
        Unexpected();
    }

    // Later syntax begun with a word that ECMAScript 3 reserves.
    void RefuseReservedWord() const
    {
        // Expects a word from ReservedWords in hand and always throws; words without a newer
        // feature of their own, such as "goto", get the last message.
        const QString& word = m_token.text;
        if (word == QLatin1String("class") || word == QLatin1String("extends") ||
            word == QLatin1String("super"))
            Refuse(m_token.line, NotEs3("classes are"));
        if (word == QLatin1String("import") || word == QLatin1String("export"))
            Refuse(m_token.line, NotEs3("modules (import, export) are"));
        if (word == QLatin1String("debugger")) Refuse(m_token.line, NotEs3("the debugger statement is"));
        Refuse(m_token.line, QStringLiteral("'%1' is a reserved word in ECMAScript 3").arg(word));
    }

    // The name a declaration, parameter or label takes.
    void Identifier()
    {
        if (Is("[") || Is("{")) Refuse(m_token.line, NotEs3("destructuring is"));
        if (m_token.kind != Kind::Name || Keywords().contains(m_token.text)) Unexpected();
        if (ReservedWords().contains(m_token.text)) RefuseReservedWord();
        Advance();
    }

    // "let" that declares, as later syntax reads it.
    void RefuseLetDeclaration()
    {
        // "let" is an ordinary name in ECMAScript 3, so only what follows it can tell: "let = 5"
        // passes, "let x" is refused.
        if (!IsWord("let")) return;
        const Token next = Peek();
        // With a line end between them these are two statements, "let" and whatever the name
        // begins.
        if (next.newlineBefore && next.kind == Kind::Name) return;
        if (next.kind == Kind::Name || (next.kind == Kind::Punctuator &&
                                        (next.text == QLatin1String("[") || next.text == QLatin1String("{"))))
            Refuse(m_token.line, NotEs3("'let' declarations are"));
    }

    void RefuseAsyncFunction()
    {
        // "async" is an ordinary name as well; only "function" on the same line makes it newer
        // syntax.
        if (!IsWord("async")) return;
        const Token next = Peek();
        if (!next.newlineBefore && IsWord(next, "function"))
            Refuse(m_token.line, NotEs3("async functions are"));
    }

    void Statement()
    {
        const Deeper deeper(*this);
        // At the start of a statement a brace opens a block, so an object literal is not
        // considered there.
        if (Is("{")) return Block();
        if (Is(";")) return Advance();
        if (m_token.kind == Kind::Name) {
            // A copy, because Advance replaces the token.
            const QString word = m_token.text;
            if (word == QLatin1String("var") || word == QLatin1String("const")) {
                Advance();
                Declarations(false);
                return Semicolon();
            }
            if (word == QLatin1String("if")) return If();
            if (word == QLatin1String("do")) return DoWhile();
            if (word == QLatin1String("while")) {
                Advance();
                Condition();
                return Statement();
            }
            if (word == QLatin1String("for")) return For();
            if (word == QLatin1String("continue") || word == QLatin1String("break")) {
                Advance();
                // A name on the next line is no label but begins a new statement.
                if (m_token.kind == Kind::Name && !m_token.newlineBefore) Identifier();
                return Semicolon();
            }
            if (word == QLatin1String("return")) {
                Advance();
                // A line end right after "return" ends the statement, so a value on the next line
                // is a statement of its own.
                if (!Is(";") && !Is("}") && m_token.kind != Kind::End && !m_token.newlineBefore)
                    Expression(false);
                return Semicolon();
            }
            if (word == QLatin1String("with")) {
                Advance();
                Condition();
                return Statement();
            }
            if (word == QLatin1String("switch")) return Switch();
            if (word == QLatin1String("throw")) {
                Advance();
                if (m_token.newlineBefore) Refuse(m_token.line, QStringLiteral("a line end after 'throw'"));
                Expression(false);
                return Semicolon();
            }
            if (word == QLatin1String("try")) return Try();
            // Declarations inside blocks too, as the application takes them.
            if (word == QLatin1String("function")) return Function(true);
            if (ReservedWords().contains(word)) RefuseReservedWord();
            RefuseLetDeclaration();
            RefuseAsyncFunction();
            if (!Keywords().contains(word)) {
                // A label shows only by the colon after the name. The name must not be consumed to
                // find out, since otherwise it begins an expression.
                const Token next = Peek();
                if (next.kind == Kind::Punctuator && next.text == QLatin1String(":")) {
                    Identifier();
                    Advance();
                    return Statement();
                }
            }
        }
        Expression(false);
        Semicolon();
    }

    void Block()
    {
        Expect("{");
        while (!Is("}")) {
            if (m_token.kind == Kind::End) Unexpected();
            Statement();
        }
        Advance();
    }

    // "(" expression ")"
    void Condition()
    {
        Expect("(");
        Expression(false);
        Expect(")");
    }

    void If()
    {
        Advance();
        Condition();
        Statement();
        // An inner "if" is read completely before the outer one gets here, so "else" goes to the
        // nearest "if".
        if (IsWord("else")) {
            Advance();
            Statement();
        }
    }

    void DoWhile()
    {
        Advance();
        Statement();
        ExpectWord("while");
        Condition();
        // The semicolon may be missing even without a line end, so Semicolon is not used here.
        if (Is(";")) Advance();
    }

    // How many were declared.
    int Declarations(bool noIn)
    {
        int count = 0;
        while (true) {
            Identifier();
            if (Is("=")) {
                Advance();
                Assignment(noIn);
            }
            ++count;
            if (!Is(",")) return count;
            Advance();
        }
    }

    void RefuseForOf() const
    {
        // "of" is a valid name, but this is called only after the first part of a loop's head,
        // where no name can follow.
        if (IsWord("of")) Refuse(m_token.line, NotEs3("for ... of loops are"));
    }

    void For()
    {
        Advance();
        Expect("(");
        RefuseLetDeclaration();
        if (IsWord("var") || IsWord("const")) {
            Advance();
            // Reads with "in" switched off, so that in "for (var k in o)" the word is left for the
            // test below and not taken as an operator. With two names, as in "for (var a, b in
            // c)", the code goes on to expect ";" and refuses "in".
            const int count = Declarations(true);
            RefuseForOf();
            if (IsWord("in") && count == 1) {
                Advance();
                Expression(false);
                Expect(")");
                return Statement();
            }
        } else if (!Is(";")) {
            const Form form = Expression(true);
            RefuseForOf();
            if (IsWord("in")) {
                if (form == Form::ArrayLiteral || form == Form::ObjectLiteral)
                    Refuse(m_token.line, NotEs3("destructuring is"));
                // "for (a + b in c)" and "for (a, b in c)" both arrive here with Form::Other and
                // are refused at "in".
                if (!IsAssignable(form)) Unexpected();
                Advance();
                Expression(false);
                Expect(")");
                return Statement();
            }
        }
        // Also reached with an empty first part; "for (;;)" skips all three expressions.
        Expect(";");
        if (!Is(";")) Expression(false);
        Expect(";");
        if (!Is(")")) Expression(false);
        Expect(")");
        Statement();
    }

    void Switch()
    {
        Advance();
        Condition();
        Expect("{");
        bool hasDefault = false;
        while (!Is("}")) {
            if (IsWord("case")) {
                Advance();
                Expression(false);
            } else if (IsWord("default") && !hasDefault) {
                hasDefault = true;
                Advance();
            } else {
                Unexpected();
            }
            Expect(":");
            while (!Is("}") && !IsWord("case") && !IsWord("default")) {
                if (m_token.kind == Kind::End) Unexpected();
                Statement();
            }
        }
        Advance();
    }

    void Try()
    {
        Advance();
        Block();
        bool handled = false;
        if (IsWord("catch")) {
            Advance();
            // Tested before the parenthesis is demanded, so that the message names the newer form.
            if (Is("{")) Refuse(m_token.line, NotEs3("a catch without its parameter is"));
            Expect("(");
            Identifier();
            Expect(")");
            Block();
            handled = true;
        }
        if (IsWord("finally")) {
            Advance();
            Block();
            handled = true;
        }
        // A block with neither "catch" nor "finally" is refused at the token after it.
        if (!handled) Unexpected();
    }

    // Reads declarations and function expressions alike, with "function" in hand. Only a
    // declaration has to have a name. A comma before ")" is refused, because Identifier then meets
    // the parenthesis.
    void Function(bool declaration)
    {
        Advance();
        if (Is("*")) Refuse(m_token.line, NotEs3("generator functions are"));
        if (m_token.kind == Kind::Name)
            Identifier();
        else if (declaration)
            Unexpected();
        Expect("(");
        if (!Is(")")) {
            while (true) {
                Identifier();
                if (Is("=")) Refuse(m_token.line, NotEs3("default parameters are"));
                if (!Is(",")) break;
                Advance();
            }
        }
        Expect(")");
        Expect("{");
        while (!Is("}")) {
            if (m_token.kind == Kind::End) Unexpected();
            Statement();
        }
        Advance();
    }

    Form Expression(bool noIn)
    {
        Form form = Assignment(noIn);
        while (Is(",")) {
            Advance();
            Assignment(noIn);
            // After a comma the whole is no longer something that can be assigned to.
            form = Form::Other;
        }
        return form;
    }

    bool IsAssignmentOperator() const
    {
        for (const char* op : {"=", "*=", "/=", "%=", "+=", "-=", "<<=", ">>=", ">>>=", "&=", "^=", "|="})
            if (Is(op)) return true;
        return false;
    }

    Form Assignment(bool noIn)
    {
        const Deeper deeper(*this);
        // The left side is read as an ordinary expression first and judged once an operator
        // follows, which saves going back: "a + b = c" is refused at "=".
        const Form form = Conditional(noIn);
        if (!IsAssignmentOperator()) return form;
        if (form == Form::ArrayLiteral || form == Form::ObjectLiteral)
            Refuse(m_token.line, NotEs3("destructuring is"));
        if (!IsAssignable(form)) Unexpected();
        Advance();
        // Calling itself for the right side lets "a = b = c" group from the right.
        Assignment(noIn);
        return Form::Other;
    }

    Form Conditional(bool noIn)
    {
        const Form form = Binary(1, noIn);
        if (!Is("?")) return form;
        Advance();
        // Between "?" and ":" the word "in" cannot be a loop's, so it is allowed again even in the
        // head of a "for"; the last part takes over noIn.
        Assignment(false);
        Expect(":");
        Assignment(noIn);
        return Form::Other;
    }

    // How tightly the current token binds as a binary operator; 0 when it is none.
    int Precedence(bool noIn) const
    {
        struct Level
        {
            const char* op;
            int precedence;
        };
        static constexpr std::array<Level, 20> kLevels{{
            {"||", 1},  {"&&", 2},  {"|", 3}, {"^", 4}, {"&", 5},  {"==", 6}, {"!=", 6},
            {"===", 6}, {"!==", 6}, {"<", 7}, {">", 7}, {"<=", 7}, {">=", 7}, {"<<", 8},
            {">>", 8},  {">>>", 8}, {"+", 9}, {"-", 9}, {"*", 10}, {"/", 10},
        }};
        if (Is("%")) return 10;
        // With noIn the word falls through to 0, which ends the expression in front of it and
        // leaves it to For.
        if (IsWord("instanceof") || (IsWord("in") && !noIn)) return 7;
        for (const Level& level : kLevels)
            if (Is(level.op)) return level.precedence;
        return 0;
    }

    // Reads operators that bind at least as tightly as least, which has to be 1 or more, since 0
    // means no operator. In "a + b * c" the "+" (9) reads its right side with 10, which takes in
    // "* c". In "a - b - c" that right side stops at the second "-", as 9 is below 10, and this
    // loop takes it.
    Form Binary(int least, bool noIn)
    {
        Form form = Unary();
        for (int precedence = Precedence(noIn); precedence >= least; precedence = Precedence(noIn)) {
            Advance();
            Binary(precedence + 1, noIn);
            form = Form::Other;
        }
        return form;
    }

    Form Unary()
    {
        const Deeper deeper(*this);
        if (IsWord("delete") || IsWord("void") || IsWord("typeof") || Is("+") || Is("-") || Is("~") ||
            Is("!") || Is("++") || Is("--")) {
            Advance();
            Unary();
            return Form::Other;
        }
        const Form form = LeftHandSide();
        // After a line end "++" belongs to the next statement: "a", line end, "++b" is two
        // statements.
        if ((Is("++") || Is("--")) && !m_token.newlineBefore) {
            Advance();
            return Form::Other;
        }
        return form;
    }

    Form LeftHandSide()
    {
        Form form = MemberOrNew();
        while (Is("(")) {
            Arguments();
            // Gives Member if an accessor follows the call and Call otherwise, so "f().x" and
            // "f()" are told apart.
            form = Accessors(Form::Call);
        }
        return form;
    }

    // "." name, "[" expression "]"; the form stays when there are none.
    Form Accessors(Form form)
    {
        while (true) {
            if (Is(".")) {
                Advance();
                PropertyAfterDot();
            } else if (Is("[")) {
                Advance();
                Expression(false);
                Expect("]");
            } else {
                return form;
            }
            form = Form::Member;
        }
    }

    Form MemberOrNew()
    {
        if (!IsWord("new")) return Accessors(Primary());
        const Deeper deeper(*this);
        Advance();
        if (Is(".")) Refuse(m_token.line, NotEs3("new.target is"));
        // Reads what is constructed without its arguments, since LeftHandSide alone reads calls.
        // In "new a.b(c)" the parentheses belong to "new", and in "new new X(1)(2)" the inner one
        // takes "(1)".
        MemberOrNew();
        if (Is("(")) Arguments();
        return Accessors(Form::Member);
    }

    // Any name may follow a dot, and so may "@name" or "@*" (XML attributes).
    void PropertyAfterDot()
    {
        if (Is("@")) {
            Advance();
            if (!Is("*") && m_token.kind != Kind::Name) Unexpected();
            return Advance();
        }
        if (m_token.kind != Kind::Name) Unexpected();
        Advance();
    }

    void Arguments()
    {
        Expect("(");
        if (Is(")")) return Advance();
        while (true) {
            // After a comma another argument has to follow, so "f(a,)" is refused at the
            // parenthesis.
            Assignment(false);
            if (!Is(",")) break;
            Advance();
        }
        Expect(")");
    }

    Form Primary()
    {
        switch (m_token.kind) {
        case Kind::Number:
        case Kind::String:
            Advance();
            return Form::Other;
        case Kind::Name:
            return NamePrimary();
        case Kind::Punctuator:
            break;
        default:
            Unexpected();
        }
        // A value is due here, so a slash can only begin a regular expression. "/=" counts too,
        // for one whose text begins with "=".
        if (Is("/") || Is("/=")) {
            m_token = m_lexer.RegexAt(m_token);
            Advance();
            return Form::Other;
        }
        if (Is("[")) return ArrayLiteral();
        if (Is("{")) return ObjectLiteral();
        if (!Is("(")) Unexpected();
        Advance();
        if (Is(")")) {
            // "() =>" is refused as the next token is read.
            const Token close = m_token;
            Advance();
            Refuse(close.line, QStringLiteral("unexpected ')'"));
        }
        Expression(false);
        Expect(")");
        // The form inside is dropped, so an array or object literal in parentheses is not taken
        // for destructuring.
        return Form::Parenthesized;
    }

    Form NamePrimary()
    {
        // Refers to the text of m_token, so it must not be read after Advance or Function has
        // replaced the token.
        const QString& word = m_token.text;
        if (word == QLatin1String("this") || word == QLatin1String("null") || word == QLatin1String("true") ||
            word == QLatin1String("false")) {
            Advance();
            return Form::Other;
        }
        if (word == QLatin1String("function")) {
            Function(false);
            return Form::Other;
        }
        // Comes before Identifier, which would consume "async" and leave "function" to be reported
        // as merely unexpected.
        RefuseAsyncFunction();
        Identifier();
        return Form::Name;
    }

    Form ArrayLiteral()
    {
        Advance();
        while (!Is("]")) {
            // Commas without an element are holes. In "[a,,b]" the first comma is taken after "a",
            // the second here; a comma before "]" passes too.
            if (Is(",")) {
                Advance();
                continue;
            }
            Assignment(false);
            if (!Is("]")) Expect(",");
        }
        Advance();
        return Form::ArrayLiteral;
    }

    bool StartsPropertyName(const Token& token) const
    {
        return token.kind == Kind::Name || token.kind == Kind::String || token.kind == Kind::Number;
    }

    void PropertyName()
    {
        if (Is("[")) Refuse(m_token.line, NotEs3("computed property names are"));
        if (Is("*")) Refuse(m_token.line, NotEs3("generator methods are"));
        if (m_token.kind == Kind::String || m_token.kind == Kind::Number) return Advance();
        if (m_token.kind != Kind::Name) Unexpected();
        const QString word = m_token.text;
        // "get" and "set" are ordinary property names when ":" follows. Only a further name,
        // string or number makes them accessors.
        if ((word == QLatin1String("get") || word == QLatin1String("set")) && StartsPropertyName(Peek()))
            Refuse(m_token.line, NotEs3("getters and setters in object literals are"));
        if (word == QLatin1String("async") && StartsPropertyName(Peek()))
            Refuse(m_token.line, NotEs3("async methods are"));
        if (Keywords().contains(word) || ReservedWords().contains(word))
            Refuse(m_token.line,
                   QStringLiteral("the reserved word '%1' names a property only in quotes in ECMAScript 3")
                       .arg(word));
        Advance();
        // Reached only for unquoted names, as strings and numbers have returned above; the token
        // after the name shows the shorter newer forms.
        if (Is(",") || Is("}")) Refuse(m_token.line, NotEs3("shorthand properties are"));
        if (Is("(")) Refuse(m_token.line, NotEs3("methods in object literals are"));
    }

    Form ObjectLiteral()
    {
        Advance();
        if (Is("}")) {
            Advance();
            return Form::ObjectLiteral;
        }
        while (true) {
            PropertyName();
            Expect(":");
            Assignment(false);
            if (Is("}")) break;
            Expect(",");
            // Unlike an array literal, an object literal may not end with a comma here.
            if (Is("}")) Refuse(m_token.line, NotEs3("a comma after an object's last property is"));
        }
        Advance();
        return Form::ObjectLiteral;
    }

    Lexer m_lexer;
    Token m_token;
    int m_depth = 0;
};

} // namespace

std::optional<Es3Syntax::Refusal> Es3Syntax::Check(const QString& source)
{
    // The constructor belongs inside the try as well, since it already reads a token. An empty
    // text gives the end token at once and is accepted.
    try {
        Parser(source).Program();
    } catch (const Refused& refused) {
        return Refusal{refused.line, refused.message};
    }
    return std::nullopt;
}

QString Es3Syntax::ErrorText(const Refusal& refusal)
{
    return QStringLiteral("SyntaxError: %1 (line %2)").arg(refusal.message).arg(refusal.line);
}

} // namespace layouthost
