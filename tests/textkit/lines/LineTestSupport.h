#pragma once

// Shared by the tests of composed lines, page slices and pages: a document
// whose text area is as wide as a test needs, paragraphs composed from the
// notation of DocumentTestSupport.h, and their lines read back.
//
// Lines read back: one text per line joined by "/", a run giving its text, a
// tab "→" and a picture "▣" ("abc /def" is two lines).

#include "../document/DocumentTestSupport.h"
#include "textkit/lines/FTLine.h"
#include "textkit/lines/FTPage.h"
#include "textkit/lines/FTParagraphProxy.h"

#include <cmath>
#include <QStringList>

namespace kittest {

// Characters of unequal widths (3, 4.5, 6, 7.5 or 9 pixels at size 12 by
// their code), so that where a line's width is met exactly depends on the
// characters; the fake measurer's are all alike.
class VariedMeasurer final : public FTTextMeasurer
{
public:
    int textAscent(const FTFont& font) const override
    {
        return static_cast<int>(std::lround(font.size * 0.8));
    }
    int textHeight(const FTFont& font) const override
    {
        return static_cast<int>(std::lround(font.size * 1.25));
    }
    double stringWidth(const FTFont& font, const QString& text) const override
    {
        double width = 0.0;
        for (const QChar c : text)
            width += advance(font, c);
        return width;
    }
    FTTextAdvances advances(const FTFont& font, const QString& text) const override
    {
        FTTextAdvances result;
        for (const QChar c : text)
            result.advance.push_back(advance(font, c));
        result.adjustment.assign(result.advance.size(), 0.0);
        return result;
    }

private:
    static double advance(const FTFont& font, QChar c)
    {
        return font.size * (0.25 + 0.125 * (c.unicode() % 5)) + (font.bold ? 1.0 : 0.0);
    }
};

// The fake measurer's widths (6 pixels a character at size 12), with each
// stretch of Hebrew and Arabic letters (and the blanks between two of them)
// set right to left in its place, as a line set left to right draws it.
class TurningMeasurer final : public FTTextMeasurer
{
public:
    int textAscent(const FTFont& font) const override { return fake.textAscent(font); }
    int textHeight(const FTFont& font) const override { return fake.textHeight(font); }
    double stringWidth(const FTFont& font, const QString& text) const override
    {
        return fake.stringWidth(font, text);
    }
    FTTextAdvances advances(const FTFont& font, const QString& text) const override
    {
        return fake.advances(font, text);
    }
    std::vector<FTCharacterPlace> characterPlaces(const FTFont& font, const QString& text) const override
    {
        std::vector<FTCharacterPlace> places = FTTextMeasurer::characterPlaces(font, text);
        const auto turned = [&text](qsizetype at) {
            const QChar::Direction direction = text.at(at).direction();
            return direction == QChar::DirR || direction == QChar::DirAL;
        };
        for (qsizetype start = 0; start < text.size();) {
            if (!turned(start)) {
                ++start;
                continue;
            }
            qsizetype end = start + 1;
            for (qsizetype at = end; at < text.size() && (turned(at) || text.at(at) == QLatin1Char(' '));
                 ++at)
                if (turned(at)) end = at + 1;
            const double left = places[static_cast<size_t>(start)].left;
            const double right = places[static_cast<size_t>(end - 1)].right;
            for (qsizetype at = start; at < end; ++at) {
                FTCharacterPlace& place = places[static_cast<size_t>(at)];
                place = {left + right - place.right, left + right - place.left, true};
            }
            start = end;
        }
        return places;
    }

private:
    FTFakeTextMeasurer fake;
};

class LineFixture : public DocumentFixture
{
protected:
    // The fake measurer gives 6 pixels per character at size 12 (7 bold),
    // ascent 10 and height 15.
    static constexpr double kCharacter = 6.0;

    // A text area of the width (inches) and a page of the height (inches;
    // the text area is the page without its margins of 0).
    void SetTextArea(double widthInches, double heightInches = 9.0)
    {
        document->setLeftMargin(0.0);
        document->setRightMargin(0.0);
        document->setTopMargin(0.0);
        document->setBottomMargin(0.0);
        document->setPageWidth(widthInches);
        document->setPageHeight(heightInches);
    }

    // The one paragraph of the line, without paragraph spaces, in the
    // alignment, composed.
    FTParagraphPtr Composed(const QString& line, int32_t alignment = 1)
    {
        FTParagraphPtr paragraph = Paragraph(line);
        Plain(*paragraph, alignment);
        paragraph->composeLines(0);
        return paragraph;
    }

    // No paragraph spaces, the alignment; dirty.
    static void Plain(FTParagraph& paragraph, int32_t alignment = 1)
    {
        paragraph.setBeforeSpace(0.0);
        paragraph.setAfterSpace(0.0);
        paragraph.setAlignment(alignment);
    }

    static QString LineText(FTLine& line)
    {
        QString text;
        for (int32_t index = 0; index < line.getItemCount(); ++index) {
            const FTObject& item = *line.getItem(index);
            if (dynamic_cast<const FTPicture*>(&item))
                text += kPicture;
            else if (dynamic_cast<const FTTab*>(&item))
                text += kTab;
            else
                text += item.getText(false);
        }
        return text;
    }

    // The paragraph's lines.
    static QString Lines(const FTParagraph& paragraph)
    {
        QStringList texts;
        for (int32_t index = 0; index < paragraph.getLineCount(); ++index)
            texts << LineText(*paragraph.getLine(index));
        return texts.join(QLatin1Char('/'));
    }

    // What a line shows: each piece's text, place on the line and look, and
    // the line's length.
    static QString Shown(FTLine& line)
    {
        QStringList pieces;
        for (int32_t index = 0; index < line.getItemCount(); ++index) {
            const FTObject& item = *line.getItem(index);
            const auto* run = dynamic_cast<const FTStyleRun*>(&item);
            if (!run) {
                pieces << Describe(item);
                continue;
            }
            pieces << QStringLiteral("%1@%2%3%4%5#%6 %7 %8")
                          .arg(Describe(item))
                          .arg(item.getStartLinePosition())
                          .arg(run->underline ? QStringLiteral("_") : QString())
                          .arg(run->getScriptLevel())
                          .arg(run->getFontSize())
                          .arg(run->textColor, 0, 16)
                          .arg(run->getCharacterStyle())
                          .arg(run->useBackgroundColor() ? run->getBackgroundColor() : 0, 0, 16);
        }
        return pieces.join(QLatin1Char('|')) + QStringLiteral(" +%1").arg(line.getLength());
    }

    static QStringList ShownLines(const FTParagraph& paragraph)
    {
        QStringList shown;
        for (int32_t index = 0; index < paragraph.getLineCount(); ++index)
            shown << Shown(*paragraph.getLine(index));
        return shown;
    }

    // Every line as it stands now, and the lines themselves.
    static std::vector<std::pair<std::shared_ptr<FTLine>, QString>> Snapshot(const FTParagraph& paragraph)
    {
        std::vector<std::pair<std::shared_ptr<FTLine>, QString>> lines;
        for (int32_t index = 0; index < paragraph.getLineCount(); ++index) {
            const std::shared_ptr<FTLine> line = paragraph.getLine(index);
            lines.emplace_back(line, Shown(*line));
        }
        return lines;
    }

    // Everything composition decides about every line: text, start, length,
    // type, spaces, width and height.
    static QString Layout(const FTParagraph& paragraph)
    {
        QStringList texts;
        for (int32_t index = 0; index < paragraph.getLineCount(); ++index) {
            FTLine& line = *paragraph.getLine(index);
            texts << QStringLiteral("%1@%2+%3 t%4 %5/%6 w%7 h%8")
                         .arg(LineText(line))
                         .arg(line.getLineStart())
                         .arg(line.getLength())
                         .arg(line.getLineType())
                         .arg(line.getBeforeSpace())
                         .arg(line.getAfterSpace())
                         .arg(line.getWidth(1.0))
                         .arg(line.getHeight(1.0));
        }
        return texts.join(QLatin1Char('\n'));
    }

    // A picture of the size (pixels at scale 1).
    std::shared_ptr<FTPicture> PictureOf(int width, int height)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::darkGreen);
        return std::make_shared<FTPicture>(&control, image, true, false);
    }
};

// Every page of the document: its slices as paragraph[first line-last
// line]@compose position, pages joined by " | ". Checks that pages and
// slices agree on their numbers.
inline QString PagesText(const FTDocument& document)
{
    QStringList pages;
    for (int32_t number = 0; number < document.getNumberOfPages(); ++number) {
        const FTPagePtr page = document.getPage(number);
        EXPECT_EQ(page->getAbsolutePage(), number);
        QStringList slices;
        for (int32_t index = 0; index < page->getParagraphCount(); ++index) {
            const auto slice = page->getParagraph(index);
            EXPECT_EQ(slice->getPage(), number);
            slices << QStringLiteral("%1[%2-%3]@%4")
                          .arg(slice->getParent()->getAbsoluteIndex())
                          .arg(slice->getLineStart())
                          .arg(slice->getLineEnd())
                          .arg(slice->getComposePosition());
        }
        pages << slices.join(QLatin1Char(' '));
    }
    return pages.join(QStringLiteral(" | "));
}

} // namespace kittest
