#pragma once

#include "framework/Dictionary.h"
#include "textkit/base/FTForward.h"
#include "textkit/rtf/RTFCharacterStyle.h"
#include "textkit/rtf/RTFContext.h"
#include "textkit/rtf/RTFDocumentAttributes.h"
#include "textkit/rtf/RTFParagraphStyle.h"
#include "textkit/rtf/RTFUtilities.h"

#include <cstdint>
#include <QString>
#include <QStringList>
#include <vector>

// Collects a document described call by call (styles, page, then paragraph
// by paragraph with groups for runs) and writes it as one RTF text. Font,
// colour and style numbers exist only inside getRTF, which builds the tables
// from everything it was given; callers name fonts, colours and styles.
//
// Before the first newParagraph every call lands in a default context that
// is never written as a paragraph; its font becomes font 0.
class RTFWriter
{
public:
    RTFWriter();
    virtual ~RTFWriter() = default;
    RTFWriter(const RTFWriter&) = delete;
    RTFWriter& operator=(const RTFWriter&) = delete;

    // ---- Document: styles and page -------------------------------------------
    virtual void addCharacterStyle(const RTFCharacterStylePtr& style);
    virtual void addParagraphStyle(const RTFParagraphStylePtr& style);
    virtual void setPageSize(double width, double height);
    virtual void setDocumentMargins(double left, double right, double top, double bottom);

    // ---- Paragraphs and groups ---------------------------------------------
    // A new paragraph; closes an open group.
    virtual void newParagraph();
    // A new group of the current paragraph; an open group stays as its sibling.
    virtual void startGroup();
    virtual void endGroup();

    // ---- Formatting, text and pictures of the open group or paragraph ------
    virtual void addTabStop(double position);
    virtual void setAfterSpace(double space);
    virtual void setAlignment(RTFUtilities::RTFAlignment alignment);
    virtual void setBackgroundColor(FTColor colour);
    virtual void setBeforeSpace(double space);
    virtual void setBold();
    virtual void setCharacterStyle(const QString& name);
    virtual void setFirstIndent(double indent);
    virtual void setFont(const QString& name);
    virtual void setFontSize(int32_t size);
    virtual void setForegroundColor(FTColor colour);
    virtual void setItalic();
    virtual void setLeftMargin(double indent);
    virtual void setLineSpacing(double factor);
    virtual void setPageBreak();
    virtual void setParagraphBackgroundColor(FTColor colour);
    virtual void setParagraphStyle(const QString& name);
    // A complete RTF picture group, written in place of the text.
    virtual void setPicture(const QString& data);
    virtual void setPlain();
    virtual void setRightMargin(double indent);
    virtual void setStrikeThrough();
    virtual void setSubscript(int32_t size);
    virtual void setSuperscript(int32_t size);
    // Replaces the text, escaped for RTF (RTFWords::escapedText): a
    // backslash before "\", "{" and "}"; ASCII as it is; U+00A0-U+00FF as
    // "\'" escapes; everything else as "\u" words.
    virtual void setText(const QString& text);
    virtual void setUnderline();

    // ---- Lookups while getRTF writes ---------------------------------------
    // "\s", the number, a blank and the words of the first paragraph style of
    // the name (letter case ignored); empty when there is none.
    virtual QString getParagraphStyle(const QString& name);
    // The same for character styles, with "\cs".
    virtual QString getCharacterStyle(const QString& name);
    // The font's word in the font table ("\f2"); KeyNotFoundException when
    // the table has no such font.
    virtual QString getFontNumber(const QString& name);
    // The colour's number in the colour table ("2"); KeyNotFoundException
    // when the table has no such colour.
    virtual QString getColorNumber(FTColor colour);

    // The whole RTF text.
    virtual QString getRTF();

private:
    void findColors();
    void findFontNames();
    RTFContext& getContext();
    void writeCharacterStyle(RTFCharacterStyle& style, int32_t number);
    void writeColorTable();
    void writeContent();
    void writeFontTable();
    void writeInfogroup();
    void writeParagraphStyle(RTFParagraphStyle& style, int32_t number);
    void writePreliminaries();
    void writeProlog();
    void writeStylesheet();

    std::vector<RTFCharacterStylePtr> characterStyles;
    Dictionary colorList; // colour key -> number
    std::vector<RTFContextPtr> contextList;
    RTFContextPtr defaultContext;
    RTFContextPtr currentContext;
    RTFDocumentAttributes docAttributes;
    Dictionary fontList; // font name -> "\fN"
    std::vector<RTFParagraphStylePtr> paragraphStyles;
    QStringList rtfData;
    RTFContextPtr subcontext;
};
