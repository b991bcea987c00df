#pragma once

#include "framework/Picture.h"
#include "textkit/base/FTForward.h"
#include "textkit/rtf/RTFDocumentAttributes.h"
#include "textkit/rtf/RTFFont.h"
#include "textkit/rtf/RTFParagraphAttributes.h"
#include "textkit/rtf/RTFStyleAttributes.h"

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <utility>
#include <vector>

class RTFCharacterStyle;
class RTFParagraphStyle;

// Reads one RTF text and reports what it finds through its Event_* hooks,
// which a subclass overrides; it builds no document itself.
//
// The text is read as bytes. Control words are ASCII letters of either case
// and compare without regard to case ("\PAR" is "\par"). Runs of text are
// decoded as UTF-8 (RTF itself is seven-bit, so this only matters for
// writers that put raw bytes in); "\u" and "\'" characters arrive decoded.
// The text is read where the caller holds it: a line break is read where it
// stands as the word it stands for (lineBreakWord, or a paragraph end after a
// backslash). Only "\bin" data, symbol fields and groups taken out (comment,
// information, header and footer groups) make the reader copy the text.
//
// RTF comes from other programs and the clipboard, so reading is bounded:
// every pass is linear in the text, numbers never overflow, groups nest at
// most maxGroupDepth deep, and damage is repaired where the text allows it
// (unterminated groups are closed at the end, stray closing braces ignored,
// "\bin" data cut to the bytes that are there). Each kind of damage is logged
// once per parse as an error. A text nested too deeply ends the parse:
// parse answers false and raises no Event_EndOfParsing.
//
// Pictures are decoded in memory when their group closes. The data is every
// run of text of the picture group itself, joined with white space dropped,
// so data written over many lines is read whole. PNG and JPEG go to the kit's
// decoders; other kinds are read from their content by the platform's image
// reader, which reads no metafile or PICT. No picture is sized by "\picw" or
// "\pich": each keeps its own pixel size, at most FTCPluginMethods::maxPicturePixels.
class RTFReader
{
public:
    // A control word's handler: the word and its parameter (the number with
    // the blank that may end the word, or empty).
    using HandleCommand = void (RTFReader::*)(const QByteArray& word, const QByteArray& parameter);

    // The deepest group nesting read; a deeper group ends the parse.
    static constexpr int32_t maxGroupDepth = 1000;
    // The font number under which every font table holds "Symbol"; symbol
    // fields are rewritten to use it.
    static constexpr int32_t symbolFontNumber = 2147483647;
    // The word a line break is read as (a backslash before one makes it a
    // paragraph end): it ends the word before it, has no handler, and is no
    // fallback character of a "\u" word. Event_CommandSegment receives it.
    static constexpr QByteArrayView lineBreakWord{"\\null "};

    explicit RTFReader(bool applyStyles);
    virtual ~RTFReader();
    RTFReader(const RTFReader&) = delete;
    RTFReader& operator=(const RTFReader&) = delete;

    // A destination word, with its backslash ("\header"), whose groups are
    // skipped: their text raises nothing, and Event_SkippedGroup hands over
    // the group's text when it closes.
    virtual void addSkipGroup(const QByteArray& word);
    // The header tables as lines, for debugging.
    virtual QString dump() const;
    // The character styles of the style sheet, new descriptions on every call.
    virtual std::vector<std::shared_ptr<RTFCharacterStyle>> getCharacterStyles() const;
    virtual RTFParagraphAttributes& getCurrentParagraphAttributes();
    // The character attributes of the current group.
    virtual RTFStyleAttributes& getCurrentStyle();
    // The last run of text read before a token; emptied at every group end.
    virtual QByteArray getLastText() const;
    // The paragraph styles of the style sheet, new descriptions on every call.
    virtual std::vector<std::shared_ptr<RTFParagraphStyle>> getParagraphStyles() const;
    virtual bool getPictureFlag() const;
    virtual int32_t getStackLevel() const;
    // Colour n of the colour table; black when the table has none.
    virtual FTColor lookUpColor(int32_t n) const;
    // A copy of font n of the font table; an empty font when there is none.
    virtual RTFFont lookUpFont(int32_t n) const;
    // The style-sheet definition under a key ("s1", "cs2"); empty when none.
    virtual QByteArray lookUpStyle(const QByteArray& key) const;
    // Reads the text; every result arrives through the events, the last one
    // Event_EndOfParsing. False (logged) when the text had to be given up.
    virtual bool parse(const QByteArray& text);
    // Appends the colours of a colour-table group to the colour table.
    virtual void parseColors(const QByteArray& element);

    // The paragraph attributes being read.
    RTFParagraphAttributes currentParagraphAttributes;

protected:
    // Ends the parse from inside an event: nothing more is read, and parse
    // answers false without Event_EndOfParsing, as for a text nested too deeply.
    void stopParsing() { stopped = true; }
    // A decoded picture, raised before the picture group's Event_GroupEnd.
    virtual void Event_AddPicture(const PicturePtr& /*picture*/) {}
    // A control word without handler, outside skipped groups.
    virtual void Event_CommandSegment(const QByteArray& /*word*/, const QByteArray& /*parameter*/) {}
    virtual void Event_EndOfParsing(const RTFDocumentAttributes& /*attributes*/) {}
    // "\'" escapes and the escaped backslash and braces.
    virtual void Event_EscapedCharacter(const QString& /*text*/) {}
    virtual void Event_GroupEnd() {}
    virtual void Event_GroupStart() {}
    virtual void Event_HyphenationPoint() {}
    // A top-level information group, braces included.
    virtual void Event_InfoGroupSegment(const QByteArray& /*group*/) {}
    virtual void Event_NewParagraph() {}
    virtual void Event_NonbreakingHyphen() {}
    virtual void Event_NonbreakingSpace() {}
    // A skipped group as written, from its first word to its closing brace.
    virtual void Event_SkippedGroup(const QByteArray& /*group*/) {}
    virtual void Event_StartOfParsing() {}
    virtual void Event_TextSegment(const QString& /*text*/) {}

private:
    // Kinds of damage, each logged once per parse.
    enum class Problem {
        GroupDepth,
        UnterminatedGroup,
        StrayBrace,
        BinarySize,
        GiantNumber,
        SkipPastEnd,
        NoCharacter,
        StyleInStyle,
        PictureWithoutKind,
        PictureUnread,
        PictureTooLarge,
        Count
    };

    // ---- Pipeline -----------------------------------------------------------
    // A stretch of a text: its first byte and its length.
    struct Span
    {
        qsizetype start = 0;
        qsizetype length = 0;
    };

    void reset();
    // A copy of a piece of the text with each line break written as the word
    // it is read as, for the pieces handed on or kept as text (the header).
    static QByteArray removeReturns(QByteArrayView text);
    // The text, which the storage holds, inside its outer braces and without
    // its comment groups: a view of the storage, which is edited in place
    // when groups are taken out.
    static QByteArrayView stripOuterAndCommentGroups(QByteArray& storage, QByteArrayView text);
    // Takes the spans, in order and apart, out of the text, in place; a line
    // break that comes to follow a backslash is written as the word it was.
    static void removeSpans(QByteArray& text, const std::vector<Span>& spans);
    // The document's text is a view of the storage, which is edited in
    // place when pieces are taken out.
    void parseDocument(QByteArray& storage, QByteArrayView text);
    // Visits the top-level groups of the text and the text between them in
    // order, each as visit(span, isCommentGroup).
    template <typename Visit> static void visitPieces(QByteArrayView text, Visit&& visit);
    std::vector<QByteArray> findGroups(const QByteArray& text) const;
    static bool isEscaped(QByteArrayView text, qsizetype position);
    static QByteArray stripGroup(const QByteArray& text);
    static void parseCommand(QByteArrayView token, QByteArray& word, QByteArray& parameter);
    int32_t processToken(const QByteArray& word, const QByteArray& parameter);
    bool processCommand(const QByteArray& word, const QByteArray& parameter);
    bool isSkipGroup(const QByteArray& previous, const QByteArray& word) const;
    void addToSkipText(QByteArrayView text);
    void processGroupStart();
    void processGroupEnd();
    void pushStyle();
    void popStyle();
    void closeOpenGroups();
    void abandonGroups();

    // ---- Text, escapes and binary data --------------------------------------
    // The next token from a place that is no escaped line break: where it
    // starts and ends in the text, and its bytes as read (a line break's
    // word, for one that ends or is the token).
    static bool findToken(QByteArrayView text, qsizetype from, qsizetype& start, qsizetype& end,
                          QByteArrayView& bytes);
    void processText(QByteArrayView text);
    // A piece of text between tokens, the rest of a line break's word before
    // it: to the picture, to the skipped group or out as text.
    void takeText(QByteArrayView rest, QByteArrayView text);
    int32_t processUnicode(const QByteArray& parameter);
    void processEscapedCharacter(int32_t code);
    void flushPendingSurrogate();
    QByteArray convertBinaryCommands(const QByteArray& text);
    static bool isBinCommand(const QByteArray& text, qsizetype position, QByteArray& digits);
    // The text with its symbol fields rewritten; none when it has none.
    std::optional<QByteArray> makeSubsitutions(QByteArrayView text);
    static bool startsWith(QByteArrayView text, QByteArrayView prefix);

    // ---- Pictures -------------------------------------------------------------
    void addPictureText(QByteArrayView text);
    void finishPicture();
    PicturePtr openMacPicture(const QByteArray& data);
    PicturePtr openPicture(const QByteArray& data);

    // ---- Header tables ------------------------------------------------------
    // Where the header ends; the text's end, with closed false, when its
    // last table never closes.
    static qsizetype findheaderEnd(QByteArrayView text, bool* closed = nullptr);
    void parseHeader();
    void parsePreamble(const QByteArray& element);
    void parseFonts(const QByteArray& element);
    void parseStyles(const QByteArray& element);
    void processStyle(const QByteArray& parameter);

    // ---- Style sheet to style descriptions ----------------------------------
    template <typename Style> std::vector<std::shared_ptr<Style>> buildStyles(bool paragraphStyles) const;

    // ---- Control words ------------------------------------------------------
    void createCommandDictionary();
    void addCommandItem(const QByteArray& word, HandleCommand handler);
    bool booleanValue(const QByteArray& parameter) const;
    int32_t scriptValue(int32_t level, const QByteArray& parameter) const;
    // The parameter's number; giant numbers are held at the 32-bit range.
    int32_t numberOf(QByteArrayView parameter) const;
    // Logs the problem as an error, or a warning, the first time in a parse.
    void report(Problem problem, const QString& message, bool warning = false) const;

    void command_Openbrace(const QByteArray& word, const QByteArray& parameter);
    void command_close_brace(const QByteArray& word, const QByteArray& parameter);
    void command_esc_backslash(const QByteArray& word, const QByteArray& parameter);
    void command_esc_Openbrace(const QByteArray& word, const QByteArray& parameter);
    void command_esc_close_brace(const QByteArray& word, const QByteArray& parameter);
    void command_esc_tidle(const QByteArray& word, const QByteArray& parameter);
    void command_esc_underscore(const QByteArray& word, const QByteArray& parameter);
    void command_esc_dash(const QByteArray& word, const QByteArray& parameter);
    void command_tab(const QByteArray& word, const QByteArray& parameter);
    void command_lquote(const QByteArray& word, const QByteArray& parameter);
    void command_rquote(const QByteArray& word, const QByteArray& parameter);
    void command_ldblquote(const QByteArray& word, const QByteArray& parameter);
    void command_rdblquote(const QByteArray& word, const QByteArray& parameter);
    void command_par(const QByteArray& word, const QByteArray& parameter);
    void command_pard(const QByteArray& word, const QByteArray& parameter);
    void command_plain(const QByteArray& word, const QByteArray& parameter);
    void command_b(const QByteArray& word, const QByteArray& parameter);
    void command_i(const QByteArray& word, const QByteArray& parameter);
    void command_ul(const QByteArray& word, const QByteArray& parameter);
    void command_ulnone(const QByteArray& word, const QByteArray& parameter);
    void command_strike(const QByteArray& word, const QByteArray& parameter);
    void command_super(const QByteArray& word, const QByteArray& parameter);
    void command_sub(const QByteArray& word, const QByteArray& parameter);
    void command_nosupersub(const QByteArray& word, const QByteArray& parameter);
    void command_f(const QByteArray& word, const QByteArray& parameter);
    void command_fs(const QByteArray& word, const QByteArray& parameter);
    void command_cf(const QByteArray& word, const QByteArray& parameter);
    void command_cb(const QByteArray& word, const QByteArray& parameter);
    void command_cs(const QByteArray& word, const QByteArray& parameter);
    void command_uc(const QByteArray& word, const QByteArray& parameter);
    void command_s(const QByteArray& word, const QByteArray& parameter);
    void command_ql(const QByteArray& word, const QByteArray& parameter);
    void command_qc(const QByteArray& word, const QByteArray& parameter);
    void command_qr(const QByteArray& word, const QByteArray& parameter);
    void command_qf(const QByteArray& word, const QByteArray& parameter);
    void command_li(const QByteArray& word, const QByteArray& parameter);
    void command_ri(const QByteArray& word, const QByteArray& parameter);
    void command_fi(const QByteArray& word, const QByteArray& parameter);
    void command_sb(const QByteArray& word, const QByteArray& parameter);
    void command_sa(const QByteArray& word, const QByteArray& parameter);
    void command_sl(const QByteArray& word, const QByteArray& parameter);
    void command_cbpat(const QByteArray& word, const QByteArray& parameter);
    void command_tx(const QByteArray& word, const QByteArray& parameter);
    void command_page(const QByteArray& word, const QByteArray& parameter);
    void command_pagebb(const QByteArray& word, const QByteArray& parameter);
    void command_paperw(const QByteArray& word, const QByteArray& parameter);
    void command_paperh(const QByteArray& word, const QByteArray& parameter);
    void command_margl(const QByteArray& word, const QByteArray& parameter);
    void command_margr(const QByteArray& word, const QByteArray& parameter);
    void command_margt(const QByteArray& word, const QByteArray& parameter);
    void command_margb(const QByteArray& word, const QByteArray& parameter);
    void command_pict(const QByteArray& word, const QByteArray& parameter);
    void command_picw(const QByteArray& word, const QByteArray& parameter);
    void command_pich(const QByteArray& word, const QByteArray& parameter);
    void command_pngblip(const QByteArray& word, const QByteArray& parameter);
    void command_jpegblip(const QByteArray& word, const QByteArray& parameter);
    void command_macpict(const QByteArray& word, const QByteArray& parameter);
    void command_emfblip(const QByteArray& word, const QByteArray& parameter);
    void command_pmmetafile(const QByteArray& word, const QByteArray& parameter);
    void command_wmetafile(const QByteArray& word, const QByteArray& parameter);
    void command_dibitmap(const QByteArray& word, const QByteArray& parameter);
    void command_wbitmap(const QByteArray& word, const QByteArray& parameter);

    // ---- Data ---------------------------------------------------------------
    bool applyStyles = false;
    int32_t codePage = 0;
    std::vector<FTColor> colors;
    // Keyed by the word in small letters.
    QHash<QByteArray, HandleCommand> commandDictionary;
    RTFStyleAttributes currentStyleAttributes;
    RTFDocumentAttributes documentAttributes;
    int32_t encoding = 0;
    std::map<int32_t, RTFFont> fonts;
    QByteArray header;
    std::vector<QByteArray> headerGroups;
    QByteArray lastText;
    // The word dispatched last; a group whose first word follows "{" may be skipped.
    QByteArray lastToken;
    // "\pich" and "\picw" of the last picture, kept as read; they size nothing.
    int32_t pich = 0;
    bool pictureFlag = false;
    int32_t pictureStackLevel = 0;
    int32_t pictureType = 0;
    // The hexadecimal data of the open picture group: its own runs of text,
    // joined, white space dropped.
    QByteArray pictureText;
    int32_t picw = 0;
    QByteArray skipGroup;
    // Words in small letters.
    QSet<QByteArray> skipGroups;
    int32_t skipLevel = 10000000;
    bool skipping = false;
    int32_t stackLevel = 0;
    // The saved attributes of the enclosing groups, outermost first.
    std::vector<RTFStyleAttributes> styleAttributes;
    // The style sheet in its order: key in small letters, definition.
    std::vector<std::pair<QByteArray, QByteArray>> styles;
    QHash<QByteArray, qsizetype> styleIndex;

    // A high surrogate from "\u" waiting for its low half, which may follow
    // after words that raise no event ("\uc0"); 0 when none.
    char16_t pendingHighSurrogate = 0;
    // Set while a style definition is replayed; "\s" inside it does nothing.
    bool replayingStyle = false;
    // Set when the text has to be given up; reading stops at once.
    bool stopped = false;
    mutable std::bitset<static_cast<size_t>(Problem::Count)> reported;
};
