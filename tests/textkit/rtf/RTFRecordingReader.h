#pragma once

// An RTF reader that writes down what its events deliver, as short texts:
//   text                   a text segment, with "[...]" listing the character
//                          attributes that are not plain (b, i, ul, strike,
//                          sup, sub, fsN, f=Name, csN, cf=RRGGBB, cb=RRGGBB, ucN)
//   esc:x                  an escaped character
//   par / par[...]         a new paragraph, with the paragraph attributes that
//                          differ from a new record (qc, li720, tx720/360, page ...)
//   cmd:\word param        a control word without handler
//   skipped:... info:...   a skipped group, an information group
//   nbsp nbhy hyph         the three special characters
//   pic:WxH                a picture, kept in pictures
//   { }                    group start and end, when recordGroups is set
// Runs of text are not joined, so the events come out as the reader cut them.

#include "textkit/rtf/RTFReader.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace rtftest {

inline QString Hex(FTColor colour)
{
    return QStringLiteral("%1").arg(colour, 6, 16, QLatin1Char('0')).toUpper();
}

inline QString Describe(const RTFStyleAttributes& a)
{
    QStringList parts;
    if (a.bold) parts << QStringLiteral("b");
    if (a.italic) parts << QStringLiteral("i");
    if (a.underline) parts << QStringLiteral("ul");
    if (a.strikeThrough) parts << QStringLiteral("strike");
    if (a.scriptLevel > 0) parts << QStringLiteral("sup");
    if (a.scriptLevel < 0) parts << QStringLiteral("sub");
    if (a.fontSize != 0) parts << QStringLiteral("fs%1").arg(a.fontSize);
    if (!a.font.font.isEmpty()) parts << QStringLiteral("f=") + a.font.font;
    if (a.characterStyle != 0) parts << QStringLiteral("cs%1").arg(a.characterStyle);
    if (a.useForegroundColor) parts << QStringLiteral("cf=") + Hex(a.textColor);
    if (a.useBackgroundColor) parts << QStringLiteral("cb=") + Hex(a.backgroundColor);
    if (a.unicodeSkipCount != 1) parts << QStringLiteral("uc%1").arg(a.unicodeSkipCount);
    return parts.isEmpty() ? QString() : QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

inline QString Describe(const RTFParagraphAttributes& p)
{
    using RTFUtilities::RTFAlignment;
    QStringList parts;
    switch (p.alignment) {
    case RTFAlignment::Left:
        break;
    case RTFAlignment::Center:
        parts << QStringLiteral("qc");
        break;
    case RTFAlignment::Right:
        parts << QStringLiteral("qr");
        break;
    case RTFAlignment::Full:
        parts << QStringLiteral("qf");
        break;
    default:
        parts << QStringLiteral("qnone");
    }
    const auto length = [&](const char* word, double value) {
        if (value != 0.0) parts << QLatin1String(word) + QString::number(value, 'g', 15);
    };
    length("li", p.leftMargin);
    length("ri", p.rightMargin);
    length("fi", p.firstIndent);
    length("sb", p.beforeSpace);
    length("sa", p.afterspace);
    length("sl", p.lineSpacing);
    if (p.backgroundColor != 0xFFFFFF) parts << QStringLiteral("bg=") + Hex(p.backgroundColor);
    if (p.pageBreak) parts << QStringLiteral("page");
    if (!p.tabStops.empty()) {
        QStringList stops;
        for (const int32_t stop : p.tabStops)
            stops << QString::number(stop);
        parts << QStringLiteral("tx") + stops.join(QLatin1Char('/'));
    }
    return parts.isEmpty() ? QString() : QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

class RecordingReader : public RTFReader
{
public:
    explicit RecordingReader(bool applyStyles = false) : RTFReader(applyStyles) {}

    QStringList events;
    bool recordGroups = false;
    int started = 0;
    int ended = 0;
    RTFDocumentAttributes page;
    std::vector<PicturePtr> pictures;

    QString joined() const { return events.join(QStringLiteral(" | ")); }

protected:
    void Event_AddPicture(const PicturePtr& picture) override
    {
        pictures.push_back(picture);
        events << QStringLiteral("pic:%1x%2").arg(picture->Width()).arg(picture->Height());
    }
    void Event_CommandSegment(const QByteArray& word, const QByteArray& parameter) override
    {
        events << QStringLiteral("cmd:") + QString::fromLatin1(word + parameter);
    }
    void Event_EndOfParsing(const RTFDocumentAttributes& attributes) override
    {
        ++ended;
        page = attributes;
    }
    void Event_EscapedCharacter(const QString& text) override { events << QStringLiteral("esc:") + text; }
    void Event_GroupEnd() override
    {
        if (recordGroups) events << QStringLiteral("}");
    }
    void Event_GroupStart() override
    {
        if (recordGroups) events << QStringLiteral("{");
    }
    void Event_HyphenationPoint() override { events << QStringLiteral("hyph"); }
    void Event_InfoGroupSegment(const QByteArray& group) override
    {
        events << QStringLiteral("info:") + QString::fromLatin1(group);
    }
    void Event_NewParagraph() override
    {
        events << QStringLiteral("par") + Describe(getCurrentParagraphAttributes());
    }
    void Event_NonbreakingHyphen() override { events << QStringLiteral("nbhy"); }
    void Event_NonbreakingSpace() override { events << QStringLiteral("nbsp"); }
    void Event_SkippedGroup(const QByteArray& group) override
    {
        events << QStringLiteral("skipped:") + QString::fromLatin1(group);
    }
    void Event_StartOfParsing() override { ++started; }
    void Event_TextSegment(const QString& text) override { events << text + Describe(getCurrentStyle()); }
};

} // namespace rtftest
