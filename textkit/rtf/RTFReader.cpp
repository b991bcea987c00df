#include "RTFReader.h"

#include "library/files/VizuModule_Log.h"
#include "textkit/rtf/RTFBytes.h"
#include "textkit/rtf/RTFCharacterStyle.h"
#include "textkit/rtf/RTFParagraphStyle.h"

#include <QStringList>

using namespace RTFBytes;

namespace {

constexpr int32_t kNoSkipLevel = 10000000;

// The text with one enclosing pair of braces and any "\upr" wrappers taken
// off, trimmed; a loop, so repeated wrappers cost no stack.
QByteArrayView unwrapped(QByteArrayView text)
{
    QByteArrayView view = trimmed(text);
    while (true) {
        if (view.size() >= 2 && view.front() == '{' && view.back() == '}')
            view = trimmed(view.sliced(1, view.size() - 2));
        if (!startsWithCaseless(view, "\\upr")) return view;
        view = trimmed(view.sliced(4));
    }
}

} // namespace

RTFReader::RTFReader(bool applyStyles) : applyStyles(applyStyles)
{
    createCommandDictionary();
    addSkipGroup("\\header");
    addSkipGroup("\\footer");
    addSkipGroup("\\headerl");
    addSkipGroup("\\headerr");
    addSkipGroup("\\headerf");
    addSkipGroup("\\footerl");
    addSkipGroup("\\footerr");
    addSkipGroup("\\footerf");
}

RTFReader::~RTFReader() = default;

// ---- Public operations ------------------------------------------------------

void RTFReader::addSkipGroup(const QByteArray& word)
{
    skipGroups.insert(asciiLower(word));
}

QString RTFReader::dump() const
{
    QStringList lines{QStringLiteral("Fonts")};
    for (const auto& [number, entry] : fonts)
        lines << QStringLiteral("  %1: %2 (character set %3)")
                     .arg(number)
                     .arg(entry.font)
                     .arg(entry.characterSet);
    lines << QString() << QStringLiteral("Colors");
    for (size_t i = 0; i < colors.size(); ++i)
        lines << QStringLiteral("  %1: %2 %3 %4")
                     .arg(i)
                     .arg((colors[i] >> 16) & 0xFF)
                     .arg((colors[i] >> 8) & 0xFF)
                     .arg(colors[i] & 0xFF);
    lines << QString() << QStringLiteral("Styles");
    for (const auto& [key, definition] : styles)
        lines << QStringLiteral("  ") + QString::fromLatin1(key) + QStringLiteral(": ") +
                     QString::fromUtf8(definition);
    return lines.join(QLatin1Char('\n'));
}

RTFParagraphAttributes& RTFReader::getCurrentParagraphAttributes()
{
    return currentParagraphAttributes;
}

RTFStyleAttributes& RTFReader::getCurrentStyle()
{
    return currentStyleAttributes;
}

QByteArray RTFReader::getLastText() const
{
    return lastText;
}

bool RTFReader::getPictureFlag() const
{
    return pictureFlag;
}

int32_t RTFReader::getStackLevel() const
{
    return stackLevel;
}

bool RTFReader::parse(const QByteArray& text)
{
    reset();
    reported.reset();
    stopped = false;
    lastToken.clear();
    pendingHighSurrogate = 0;
    replayingStyle = false;
    pictureText.clear();

    QByteArray bytes = convertBinaryCommands(text);
    bytes = trimmed(bytes).toByteArray();
    bytes = makeSubsitutions(bytes);
    bytes = removeReturns(bytes);
    Event_StartOfParsing();
    // The braces around the whole text.
    bytes = bytes.size() >= 2 ? bytes.mid(1, bytes.size() - 2) : QByteArray();
    bytes = stripCommentGroups(bytes);
    parseHeaderAndDocument(bytes);
    // Each pass holds one copy of the text at most: the document's text lives
    // on in the pieces, then joined.
    bytes = QByteArray();
    parseHeader();
    parseDocument();
    if (stopped) {
        abandonGroups();
        return false;
    }
    Event_EndOfParsing(documentAttributes);
    return true;
}

// ---- Clean-up passes ----------------------------------------------------------

void RTFReader::reset()
{
    colors.clear();
    headerGroups.clear();
    fonts.clear();
    styles.clear();
    styleIndex.clear();
}

QByteArray RTFReader::removeReturns(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '\r' && c != '\n') continue;
        out.append(QByteArrayView(text).sliced(kept, i - kept));
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') ++i;
        kept = i + 1;
        // An escaped line break is a paragraph end; any other ends the word before it.
        if (out.endsWith('\\')) {
            out.chop(1);
            out.append("\\par ");
        } else {
            out.append("\\null ");
        }
    }
    out.append(QByteArrayView(text).sliced(kept));
    return out;
}

QByteArray RTFReader::stripCommentGroups(const QByteArray& text)
{
    static const QByteArray opener("{\\*\\");
    QByteArray out;
    out.reserve(text.size());
    qsizetype kept = 0;
    qsizetype found = text.indexOf(opener);
    while (found >= 0) {
        qsizetype depth = 0;
        qsizetype end = -1;
        for (qsizetype i = found + opener.size(); i < text.size(); ++i) {
            const char c = text.at(i);
            // An escaped brace is text of the group, no end of it.
            if ((c == '{' || c == '}') && isEscaped(text, i)) continue;
            if (c == '{') {
                ++depth;
            } else if (c == '}') {
                if (depth == 0) {
                    end = i;
                    break;
                }
                --depth;
            }
        }
        if (end < 0) break;
        out.append(QByteArrayView(text).sliced(kept, found - kept));
        kept = end + 1;
        found = text.indexOf(opener, kept);
    }
    out.append(QByteArrayView(text).sliced(kept));
    return out;
}

void RTFReader::parseHeaderAndDocument(const QByteArray& text)
{
    const qsizetype end = findheaderEnd(text);
    header = text.left(end);
    document = text.mid(end);
}

void RTFReader::parseDocument()
{
    std::vector<QByteArray> pieces = findGroups(document);
    if (pieces.empty()) pieces.push_back(document);
    document = QByteArray();
    pieces = processGroups(std::move(pieces));
    QByteArray joined;
    qsizetype size = 0;
    for (const QByteArray& piece : pieces)
        size += piece.size();
    joined.reserve(size);
    for (QByteArray& piece : pieces) {
        joined.append(piece);
        piece = QByteArray();
    }
    pieces.clear();
    processText(joined);
    closeOpenGroups();
}

std::vector<QByteArray> RTFReader::findGroups(const QByteArray& text) const
{
    // The text before each top-level group is everything since the previous
    // group closed, stray braces included, so no byte is lost or doubled.
    std::vector<QByteArray> result;
    qsizetype depth = 0;
    qsizetype groupStart = 0;
    qsizetype rest = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '{' && !isEscaped(text, i)) {
            if (depth == 0) {
                if (i > rest) result.push_back(text.mid(rest, i - rest));
                groupStart = i;
            }
            ++depth;
        } else if (c == '}' && !isEscaped(text, i)) {
            if (--depth == 0) {
                QByteArray group = text.mid(groupStart, i - groupStart + 1);
                if (!group.startsWith("{\\*\\")) result.push_back(std::move(group));
                rest = i + 1;
            }
        }
    }
    // An unterminated last group is the last piece, from its brace on.
    result.push_back(text.mid(depth > 0 ? groupStart : rest));
    return result;
}

bool RTFReader::isEscaped(const QByteArray& text, qsizetype position)
{
    qsizetype count = 0;
    for (qsizetype i = position - 1; i >= 0 && text.at(i) == '\\'; --i)
        ++count;
    return count % 2 == 1;
}

QByteArray RTFReader::stripGroup(const QByteArray& text)
{
    return unwrapped(text).toByteArray();
}

std::vector<QByteArray> RTFReader::processGroups(std::vector<QByteArray> groups)
{
    std::vector<bool> keep(groups.size(), true);
    for (size_t i = groups.size(); i-- > 0;) {
        const QByteArrayView inner = unwrapped(groups[i]);
        if (startsWith(inner, "\\info")) {
            Event_InfoGroupSegment(groups[i]);
            keep[i] = false;
        } else if (startsWith(inner, "\\footer") || startsWith(inner, "\\header")) {
            keep[i] = false;
        }
    }
    std::vector<QByteArray> kept;
    kept.reserve(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        if (keep[i]) kept.push_back(std::move(groups[i]));
    }
    return kept;
}

// ---- Tokens -------------------------------------------------------------------

void RTFReader::parseCommand(QByteArrayView token, QByteArray& word, QByteArray& parameter)
{
    for (qsizetype p = token.indexOf('\\'); p >= 0; p = token.indexOf('\\', p + 1)) {
        qsizetype lettersEnd = 0;
        const qsizetype length = controlWordAt(token, p, &lettersEnd);
        if (length == 0) continue;
        word = token.sliced(p, lettersEnd - p).toByteArray();
        parameter = token.sliced(lettersEnd, p + length - lettersEnd).toByteArray();
        return;
    }
    word = token.toByteArray();
    parameter.clear();
}

int32_t RTFReader::processToken(const QByteArray& word, const QByteArray& parameter)
{
    int32_t result = 0;
    const QByteArray key = asciiLower(word);
    if (const auto handler = commandDictionary.constFind(key); handler != commandDictionary.cend()) {
        (this->*handler.value())(word, parameter);
    } else if (key == "\\u") {
        result = processUnicode(parameter);
    } else if (word.startsWith("\\'")) {
        processEscapedCharacter(
            hexValue(word.size() > 2 ? word.at(2) : '0', word.size() > 3 ? word.at(3) : '0'));
    } else if (stackLevel >= skipLevel) {
        // Inside a skipped group.
    } else if (isSkipGroup(lastToken, word)) {
        skipping = true;
        skipGroup = word + parameter;
        skipLevel = stackLevel;
    } else if (!processCommand(word, parameter)) {
        flushPendingSurrogate();
        Event_CommandSegment(word, parameter);
    }
    lastToken = word;
    return result;
}

bool RTFReader::processCommand(const QByteArray& word, const QByteArray& parameter)
{
    const auto handler = commandDictionary.constFind(asciiLower(word));
    if (handler == commandDictionary.cend()) return false;
    (this->*handler.value())(word, parameter);
    return true;
}

// ---- Skipped groups -----------------------------------------------------------

bool RTFReader::isSkipGroup(const QByteArray& previous, const QByteArray& word) const
{
    return previous == "{" && (word.startsWith("\\*") || skipGroups.contains(asciiLower(word)));
}

void RTFReader::addToSkipText(QByteArrayView text)
{
    if (skipping) skipGroup.append(text);
}

// ---- Groups ---------------------------------------------------------------------

void RTFReader::processGroupStart()
{
    flushPendingSurrogate();
    if (stackLevel >= maxGroupDepth) {
        report(Problem::GroupDepth, QStringLiteral("RTFReader.processGroupStart : Groups nest deeper than %1 "
                                                   "levels; the text is not read.")
                                        .arg(maxGroupDepth));
        stopped = true;
        return;
    }
    pushStyle();
    Event_GroupStart();
    ++stackLevel;
}

void RTFReader::processGroupEnd()
{
    flushPendingSurrogate();
    if (stackLevel <= 0) {
        report(Problem::StrayBrace,
               QStringLiteral("RTFReader.processGroupEnd : A closing brace without its group is ignored."));
        return;
    }
    if (skipping && skipLevel >= stackLevel) {
        Event_SkippedGroup(skipGroup);
        skipGroup.clear();
        skipping = false;
        skipLevel = kNoSkipLevel;
    }
    if (pictureFlag && stackLevel == pictureStackLevel) finishPicture();
    Event_GroupEnd();
    lastText.clear();
    popStyle();
    --stackLevel;
}

void RTFReader::pushStyle()
{
    styleAttributes.push_back(currentStyleAttributes);
}

void RTFReader::popStyle()
{
    if (styleAttributes.empty()) return;
    currentStyleAttributes = std::move(styleAttributes.back());
    styleAttributes.pop_back();
}

void RTFReader::closeOpenGroups()
{
    if (stopped || stackLevel <= 0) return;
    report(
        Problem::UnterminatedGroup,
        QStringLiteral("RTFReader.parseDocument : %1 unterminated groups are closed at the end of the text.")
            .arg(stackLevel));
    while (stackLevel > 0)
        processGroupEnd();
}

void RTFReader::abandonGroups()
{
    if (!styleAttributes.empty()) currentStyleAttributes = styleAttributes.front();
    styleAttributes.clear();
    stackLevel = 0;
    skipping = false;
    skipGroup.clear();
    skipLevel = kNoSkipLevel;
    pictureFlag = false;
    pictureType = 0;
    pictureText.clear();
    lastText.clear();
}

void RTFReader::report(Problem problem, const QString& message, bool warning) const
{
    const auto index = static_cast<size_t>(problem);
    if (reported.test(index)) return;
    reported.set(index);
    if (warning)
        VizuModule_Log::LogWarning(message);
    else
        VizuModule_Log::LogError(message);
}
