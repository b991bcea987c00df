#pragma once

// Shared by the tests of hit testing, caret moves, words and the selection:
// one small document laid out by hand on three pages. Composition would not
// give these pages (without paragraph spaces no one text height holds three
// lines on page 0 and ends page 1 after two); FTComposedNavigationTest checks
// the same operations on pages that composition made.
//
// Pages 3 by 11 inches, margins 0.5 left and right and 1 at the top: a text
// area 144 wide (24 characters of the fake measurer), slices from y 72, lines
// 15 high, no paragraph spaces, left aligned.
//
//   page 0: P0 "The quick brown fox " / "jumps over the lazy dog" (20 + 23)
//           P1 "" (empty)
//   page 1: P2 "one two"
//           P3 line 0 "alpha beta gamma delta " (23)
//   page 2: P3 line 1 "epsilon zeta eta theta" (22)
//           P4 "end"

#include "../lines/LineTestSupport.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"

namespace kittest {

class PagedFixture : public LineFixture
{
protected:
    static constexpr int32_t kTop = 72;  // the first slice's top on a page
    static constexpr int32_t kLeft = 36; // the text's left edge on a page
    static constexpr int32_t kLine = 15;
    static constexpr int32_t kPitch = 802; // 11 inches and the gap at 100 %

    void SetUp() override
    {
        document->setPageWidth(3.0);
        document->setPageHeight(11.0);
        document->setLeftMargin(0.5);
        document->setRightMargin(0.5);
        document->setTopMargin(1.0);
        document->setBottomMargin(1.0);
        const auto paragraphs =
            Build(QStringLiteral("The quick brown fox jumps over the lazy dog\n\none two\n"
                                 "alpha beta gamma delta epsilon zeta eta theta\nend"));
        for (const FTParagraphPtr& paragraph : paragraphs) {
            Plain(*paragraph);
            paragraph->composeLines(0);
        }
        ASSERT_EQ(Lines(*paragraphs[0]), QStringLiteral("The quick brown fox /jumps over the lazy dog"));
        ASSERT_EQ(Lines(*paragraphs[3]), QStringLiteral("alpha beta gamma delta /epsilon zeta eta theta"));
        paragraphs[0]->addFullProxy(0, 0.0);
        paragraphs[1]->addFullProxy(0, 30.0);
        paragraphs[2]->addFullProxy(1, 0.0);
        paragraphs[3]->addPartialProxy(1, 0, 0, 15.0);
        paragraphs[3]->addPartialProxy(2, 1, 1, 0.0);
        paragraphs[4]->addFullProxy(2, 15.0);
        const auto place = [&](int32_t page, std::initializer_list<std::pair<int, int>> slices) {
            const FTPagePtr added = document->addNewPage(page, false);
            for (const auto& [paragraph, slice] : slices)
                added->addParagraph(paragraphs[static_cast<size_t>(paragraph)]->getProxyItem(slice));
        };
        place(0, {{0, 0}, {1, 0}});
        place(1, {{2, 0}, {3, 0}});
        place(2, {{3, 1}, {4, 0}});
        View(FormattedText::ViewMode::Page, 1.0);
        document->setInsertionPoint(0, 0, true);
        control.setInitialized(true);
        control.clearRaisedEvents();
    }

    // The view at the zoom, the slices placed as drawing places them.
    void View(FormattedText::ViewMode mode, double zoom)
    {
        control.Mode = static_cast<int32_t>(mode);
        control.setScale(zoom, false);
        const double scale = control.getDisplayScale();
        for (int32_t index = 0; index < document->getNumberOfPages(); ++index) {
            const FTPagePtr page = document->getPage(index);
            page->computePositions();
            for (int32_t slice = 0; slice < page->getParagraphCount(); ++slice)
                page->getParagraph(slice)->setXPosition(kLeft * scale);
        }
    }

    // The normal view's one page of one full slice per paragraph, all of
    // them searched.
    void NormalLayout()
    {
        document->clearPages();
        const FTPagePtr page = document->addNewPage(0, false);
        for (int32_t index = 0; index < document->getParagraphCount(); ++index) {
            const FTParagraphPtr paragraph = document->getParagraph(index);
            paragraph->addFullProxy(0, -1.0);
            page->addParagraph(paragraph->getProxyItem(0));
        }
        page->setNormalModeRange(0, page->getParagraphCount() - 1);
    }

    // The lines of the paragraphs that selecting made dirty broken again, as
    // the control's next update does; the slices keep their lines.
    void Recompose()
    {
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            document->getParagraph(index)->composeLines(0);
    }

    FTInsertionPoint& caret() { return *document->getInsertionPoint(); }
    QString Caret() const { return document->getInsertionOffset()->dump(); }
    QString Selection() const
    {
        if (!document->isSelected(false)) return QStringLiteral("none");
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        document->getSelectionRange(start, end);
        return start->dump() + end->dump();
    }
    int Raised(const QString& name) const { return static_cast<int>(control.raisedEventNames().count(name)); }
};

} // namespace kittest
