#include "RTFReader.h"

#include "library/files/VizuModule_Log.h"
#include "textkit/rtf/RTFBytes.h"
#include "textkit/rtf/RTFCharacterStyle.h"
#include "textkit/rtf/RTFParagraphStyle.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <QStringList>
#include <utility>

using namespace RTFBytes;

namespace {

constexpr int32_t kNoSkipLevel = 10000000;

// The text without blanks at either end; a line break stays, as the word
// it stands for would.
QByteArrayView withoutBlanks(QByteArrayView text)
{
    return trimmed(text, isBlank);
}

// The text with one enclosing pair of braces and any "\upr" wrappers taken
// off, trimmed; a loop, so repeated wrappers cost no stack.
QByteArrayView unwrapped(QByteArrayView text)
{
    QByteArrayView view = withoutBlanks(text);
    while (true) {
        if (view.size() >= 2 && view.front() == '{' && view.back() == '}')
            view = withoutBlanks(view.sliced(1, view.size() - 2));
        if (!startsWithCaseless(view, "\\upr")) return view;
        view = withoutBlanks(view.sliced(4));
    }
}

// Whether a comment group ("{\*\...}") opens at i; a line break after "{\*"
// stands for a word, so it opens one too.
bool opensCommentGroup(QByteArrayView text, qsizetype i)
{
    if (!text.sliced(i).startsWith("{\\*") || i + 3 >= text.size()) return false;
    return text[i + 3] == '\\' || isLineBreak(text[i + 3]);
}

// The bytes copied into the array in its own buffer where that has room
// and nothing shares it: a control word read without an allocation.
void AssignBytes(QByteArray& target, QByteArrayView bytes)
{
    target.resize(bytes.size());
    if (!bytes.isEmpty()) std::memcpy(target.data(), bytes.data(), static_cast<std::size_t>(bytes.size()));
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

    // The passes share the text they are given when they change nothing;
    // the first one that changes it makes a copy, which the later ones edit
    // in place. Untouched, the text is read where the caller holds it, line
    // breaks and all: each is read as the word it stands for.
    QByteArray storage = convertBinaryCommands(text);
    QByteArrayView bytes = trimmed(storage);
    if (std::optional<QByteArray> substituted = makeSubsitutions(bytes)) {
        storage = std::move(*substituted);
        bytes = storage;
    }
    Event_StartOfParsing();
    // A text cut short keeps its last byte: only braces are taken for the outer group's.
    const bool outerOpen = bytes.startsWith('{') && !bytes.endsWith('}');
    const QByteArrayView inner = stripOuterAndCommentGroups(storage, bytes);
    bool headerClosed = true;
    const qsizetype headerEnd = findheaderEnd(inner, &headerClosed);
    if (!headerClosed)
        report(Problem::UnterminatedGroup,
               QStringLiteral("RTFReader.parse : A table of the header never closes; the text after it is "
                              "taken as part of the table and not read."));
    header = removeReturns(inner.first(headerEnd));
    parseHeader();
    parseDocument(storage, inner.sliced(headerEnd));
    if (stopped) {
        abandonGroups();
        return false;
    }
    // "\bin" data that ran to the end took the closing brace with it, and said so.
    if (outerOpen && !reported.test(static_cast<size_t>(Problem::BinarySize)))
        report(Problem::UnterminatedGroup,
               QStringLiteral("RTFReader.parse : The text ends before its outer group closes; it is read "
                              "to its end."));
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

QByteArray RTFReader::removeReturns(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() + text.count('\n') * (lineBreakWord.size() - 1));
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text[i])) continue;
        // An escaped line break is a paragraph end; any other ends the word before it.
        const bool escaped = i > 0 && text[i - 1] == '\\';
        out.append(text.sliced(kept, i - kept - (escaped ? 1 : 0)));
        out.append(escaped ? QByteArrayView("\\par ") : lineBreakWord);
        i += lineBreakLength(text, i) - 1;
        kept = i + 1;
    }
    out.append(text.sliced(kept));
    return out;
}

QByteArrayView RTFReader::stripOuterAndCommentGroups(QByteArray& storage, QByteArrayView text)
{
    // The outer braces, where they are: a text without the closing one was
    // cut short, and one without the opening one is no group at all.
    const qsizetype opening = text.startsWith('{') ? 1 : 0;
    const qsizetype closing = opening == 1 && text.size() > 1 && text.endsWith('}') ? 1 : 0;
    // The comment groups are found in the text inside the outer braces, as
    // if that were all there is.
    const QByteArrayView inner = text.sliced(opening, text.size() - opening - closing);
    const qsizetype offset = inner.data() - storage.constData();
    std::vector<Span> spans{{0, offset}};
    qsizetype found = inner.indexOf("{\\*");
    while (found >= 0) {
        if (!opensCommentGroup(inner, found)) {
            found = inner.indexOf("{\\*", found + 1);
            continue;
        }
        qsizetype depth = 0;
        qsizetype end = -1;
        for (qsizetype i = found + 3; i < inner.size(); ++i) {
            const char c = inner.at(i);
            // An escaped brace is text of the group, no end of it.
            if ((c == '{' || c == '}') && isEscaped(inner, i)) continue;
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
        spans.push_back({offset + found, end + 1 - found});
        found = inner.indexOf("{\\*", end + 1);
    }
    if (spans.size() == 1) return inner;
    spans.push_back({offset + inner.size(), storage.size() - offset - inner.size()});
    removeSpans(storage, spans);
    return storage;
}

void RTFReader::removeSpans(QByteArray& text, const std::vector<Span>& spans)
{
    if (spans.empty()) return;
    // Everything moves towards the start, so the text is edited in place.
    char* data = text.data();
    qsizetype kept = 0;
    qsizetype written = 0;
    const auto keepTo = [&](qsizetype end) {
        // A line break that comes to follow a backslash is still the word
        // it was beside the brace before it, and is written as that word,
        // in the room of the group taken out (five bytes at the least).
        if (written > 0 && kept < end && data[written - 1] == '\\' && isLineBreak(data[kept])) {
            const qsizetype length = lineBreakLength(QByteArrayView(data + kept, end - kept), 0);
            if (written + lineBreakWord.size() <= kept + length) {
                std::memcpy(data + written, lineBreakWord.data(), static_cast<size_t>(lineBreakWord.size()));
                written += lineBreakWord.size();
                kept += length;
            }
        }
        std::memmove(data + written, data + kept, static_cast<size_t>(end - kept));
        written += end - kept;
    };
    for (const Span& span : spans) {
        keepTo(span.start);
        kept = span.start + span.length;
    }
    keepTo(text.size());
    text.truncate(written);
}

void RTFReader::parseDocument(QByteArray& storage, QByteArrayView text)
{
    // The document's top-level groups and the text between them; comment,
    // information, header and footer pieces are taken out, the information
    // ones handed over first, from the last.
    std::vector<Span> dropped;
    std::vector<Span> information;
    visitPieces(text, [&](Span piece, bool comment) {
        if (comment) {
            dropped.push_back(piece);
            return;
        }
        const QByteArrayView inner = unwrapped(text.sliced(piece.start, piece.length));
        if (startsWith(inner, "\\info")) {
            information.push_back(piece);
            dropped.push_back(piece);
        } else if (startsWith(inner, "\\footer") || startsWith(inner, "\\header")) {
            dropped.push_back(piece);
        }
    });
    for (auto piece = information.crbegin(); piece != information.crend(); ++piece)
        Event_InfoGroupSegment(removeReturns(text.sliced(piece->start, piece->length)));
    information = {};
    if (dropped.empty()) {
        processText(text);
    } else {
        // The storage holds the text; all around it goes too.
        const qsizetype offset = text.data() - storage.constData();
        std::vector<Span> spans{{0, offset}};
        spans.reserve(dropped.size() + 2);
        for (const Span& piece : dropped)
            spans.push_back({offset + piece.start, piece.length});
        spans.push_back({offset + text.size(), storage.size() - offset - text.size()});
        dropped = {};
        removeSpans(storage, spans);
        processText(storage);
    }
    closeOpenGroups();
}

template <typename Visit> void RTFReader::visitPieces(QByteArrayView text, Visit&& visit)
{
    // The text before each top-level group is everything since the previous
    // group closed, stray braces included, so no byte is lost or doubled.
    // Comment groups ("{\*\...}") are visited as such.
    qsizetype depth = 0;
    qsizetype groupStart = 0;
    qsizetype rest = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '{' && !isEscaped(text, i)) {
            if (depth == 0) {
                if (i > rest) visit(Span{rest, i - rest}, false);
                groupStart = i;
            }
            ++depth;
        } else if (c == '}' && !isEscaped(text, i)) {
            if (--depth == 0) {
                const Span group{groupStart, i - groupStart + 1};
                visit(group, opensCommentGroup(text, group.start));
                rest = i + 1;
            }
        }
    }
    // An unterminated last group is the last piece, from its brace on.
    const qsizetype last = depth > 0 ? groupStart : rest;
    visit(Span{last, text.size() - last}, false);
}

std::vector<QByteArray> RTFReader::findGroups(const QByteArray& text) const
{
    std::vector<QByteArray> result;
    visitPieces(text, [&](Span piece, bool comment) {
        if (!comment) result.push_back(text.mid(piece.start, piece.length));
    });
    return result;
}

bool RTFReader::isEscaped(QByteArrayView text, qsizetype position)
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

// ---- Tokens -------------------------------------------------------------------

void RTFReader::parseCommand(QByteArrayView token, QByteArray& word, QByteArray& parameter)
{
    for (qsizetype p = token.indexOf('\\'); p >= 0; p = token.indexOf('\\', p + 1)) {
        qsizetype lettersEnd = 0;
        const qsizetype length = controlWordAt(token, p, &lettersEnd);
        if (length == 0) continue;
        AssignBytes(word, token.sliced(p, lettersEnd - p));
        AssignBytes(parameter, token.sliced(lettersEnd, p + length - lettersEnd));
        return;
    }
    AssignBytes(word, token);
    parameter.resize(0);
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
    // A copy of its own, so that the next word read reuses its buffer.
    AssignBytes(lastToken, word);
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
