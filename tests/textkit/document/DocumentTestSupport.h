#pragma once

// Shared by the tests of the document, its paragraphs and positions: a
// document filled from a tiny notation, and the same notation read back.
//
// Notation: one line per paragraph ("\n" between paragraphs); within a line
// "|" separates items: "→" is a tab, "▣" a picture, "◆" a marker, "∅" an
// empty run kept by its saved flag, and any other item a style run of its
// text ("a||b" holds an empty run between a and b). A run's text may start
// with "*" (bold), "/" (italic) and "~" (misspelled), in this order, and
// so may "∅". "abcde\n\nabcd\nabc" is four paragraphs of lengths 5, 0, 4
// and 3; "ab|→|cd" is run, tab, run.

#include "../runs/RunTestSupport.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTPicture.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <QStringList>
#include <vector>

// The paragraph's private steps, for their own checks.
struct FTParagraphInternals
{
    static bool setupChange(FTParagraph& paragraph, int32_t from, int32_t to, int32_t& first, int32_t& last)
    {
        return paragraph.setupChange(FTItemPosition(from), FTItemPosition(to), first, last);
    }
    static void populateTabs(FTParagraph& paragraph, int32_t startItem, int32_t startInItem)
    {
        paragraph.populateTabs(startItem, startInItem);
    }
    static int32_t isPreviousItemTab(const FTParagraph& paragraph, int32_t index)
    {
        return paragraph.isPreviousItemTab(index);
    }
    static bool isSpace(const QString& character) { return FTParagraph::isSpace(character); }
};

namespace kittest {

// Stands for the program's special-character markers: a picture that reports
// that it can be cut and always counts one character.
class MarkerItem : public FTPicture
{
public:
    explicit MarkerItem(FormattedText* control) : FTPicture(control, SmallImage(), true, true) {}
    static QImage SmallImage()
    {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::darkBlue);
        return image;
    }
    FTBasePtr clone() const override
    {
        auto copy = std::make_shared<MarkerItem>(parentControl());
        FTObject::copy(*copy);
        return copy;
    }
    int32_t getLength() const override { return 1; }
    bool isMonolithic() const override { return false; }
};

class DocumentFixture : public RunFixture
{
protected:
    inline static const QString kTab = QString(QChar(0x2192));
    inline static const QString kPicture = QString(QChar(0x25A3));
    inline static const QString kMarker = QString(QChar(0x25C6));
    inline static const QString kSaved = QString(QChar(0x2205));

    DocumentFixture() { control.AllowPictures = true; }

    std::shared_ptr<FTPicture> Picture()
    {
        return std::make_shared<FTPicture>(&control, MarkerItem::SmallImage(), true, false);
    }
    std::shared_ptr<MarkerItem> Marker() { return std::make_shared<MarkerItem>(&control); }

    // One item of the notation.
    FTObjectPtr Item(const QString& token)
    {
        if (token == kTab) return Tab();
        if (token == kPicture) return Picture();
        if (token == kMarker) return Marker();
        QString text = token;
        const auto flag = [&text](QChar prefix) {
            const bool set = text.startsWith(prefix);
            if (set) text.remove(0, 1);
            return set;
        };
        const bool bold = flag(QLatin1Char('*'));
        const bool italic = flag(QLatin1Char('/'));
        const bool misspelled = flag(QLatin1Char('~'));
        const bool saved = text == kSaved;
        auto run = Run(saved ? QString() : text);
        run->bold = bold;
        run->italic = italic;
        run->misspelled = misspelled;
        run->setSaveState(saved);
        return run;
    }

    // The document's one paragraph, holding the line's items, numbered.
    FTParagraphPtr Paragraph(const QString& line) { return Build(line).front(); }

    // Replaces the document's paragraphs with the notation's.
    std::vector<FTParagraphPtr> Build(const QString& notation)
    {
        document->clearParagraphs();
        std::vector<FTParagraphPtr> built;
        for (const QString& line : notation.split(QLatin1Char('\n')))
            built.push_back(Fill(document->addNewParagraph(nullptr), line));
        document->clearDirtyParagraphs();
        return built;
    }

    // The paragraph's items replaced by the line's.
    FTParagraphPtr Fill(const FTParagraphPtr& paragraph, const QString& line)
    {
        paragraph->clearItems(-1);
        for (const QString& item : line.split(QLatin1Char('|')))
            paragraph->addObjectFast(Item(item));
        paragraph->makeDirty();
        paragraph->updatePositions(true);
        return paragraph;
    }

    // One item in the notation.
    static QString Describe(const FTObject& item)
    {
        if (dynamic_cast<const MarkerItem*>(&item)) return kMarker;
        if (dynamic_cast<const FTPicture*>(&item)) return kPicture;
        if (dynamic_cast<const FTTab*>(&item)) return kTab;
        const auto* run = dynamic_cast<const FTStyleRun*>(&item);
        if (!run) return QStringLiteral("?");
        QString text;
        if (run->bold) text += QLatin1Char('*');
        if (run->italic) text += QLatin1Char('/');
        if (run->misspelled) text += QLatin1Char('~');
        return text + (run->isSaved() && run->getLength() == 0 ? kSaved : run->getText(false));
    }

    // The paragraph in the notation.
    static QString Describe(const FTParagraph& paragraph)
    {
        QStringList texts;
        for (int32_t index = 0; index < paragraph.getItemCount(); ++index)
            texts << Describe(*paragraph.getItem(index));
        return texts.join(QLatin1Char('|'));
    }

    // The whole document in the notation.
    QString Describe() const
    {
        QStringList lines;
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            lines << Describe(*document->getParagraph(index));
        return lines.join(QLatin1Char('\n'));
    }

    // Every paragraph's index, in list order.
    std::vector<int32_t> Indexes() const
    {
        std::vector<int32_t> indexes;
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            indexes.push_back(document->getParagraph(index)->getAbsoluteIndex());
        return indexes;
    }
};

// A second control and document beside the fixture's, set up alike, for
// copies and pastes between documents.
class TwoDocumentFixture : public DocumentFixture
{
protected:
    TwoDocumentFixture()
    {
        other.setDefaultFontSize(12);
        other.setDefaultFont(QStringLiteral("Body Sans"));
        otherDocument = FTDocument::create(&other, other.BackgroundColor);
        other.setDoc(otherDocument);
    }

    FTHeadlessControl other;
    FTDocumentPtr otherDocument;
};

} // namespace kittest
