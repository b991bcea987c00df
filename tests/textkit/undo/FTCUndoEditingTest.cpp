// Edits as a person makes them, each followed by undoing and redoing every
// step: every undo gives back the document as it was before the step, every
// redo the document after it, kit XML exact (stored line endings, paragraph
// attributes and tab stops included).

#include "textkit/base/FTKitXml.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTParagraphStyle.h"
#include "UndoCheckSupport.h"
#include "UndoTestSupport.h"

#include <gtest/gtest.h>

using namespace kittest;

namespace {

struct Scenario
{
    const char* label;
    QString start;
    std::vector<int32_t> breaks;
    QString steps;
    // The text once the steps ran, paragraphs on lines; empty: not checked.
    QString text;
};

class FTCUndoEditingTest : public UndoFixture
{
protected:
    // The paragraphs of the notation, ending with the breaks given (101 when
    // none), a paragraph style "Heading" (id 7) beside the default one, and
    // the control opened without an undo limit.
    UndoCheck& Start(const QString& notation, const std::vector<int32_t>& breaks = {})
    {
        document->deselectAll();
        Build(notation);
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            QMModule_FTC::SetLineEnding(*document->getParagraph(index),
                                        index < static_cast<int32_t>(breaks.size()) ? breaks.at(index) : 101,
                                        -1);
        auto heading = std::make_shared<FTParagraphStyle>(&control, QStringLiteral("Heading"));
        heading->setId(7);
        heading->setAlignment(2);
        heading->setFontSize(18);
        heading->setBold(true);
        heading->setAfterSpace(0.25);
        document->addParagraphStyle(heading);
        document->setInsertionPoint(0, 0, false);
        document->compose(0);
        control.UndoLimit = -1;
        Open();
        check = std::make_unique<UndoCheck>(*document, manager());
        return *check;
    }

    // Each row's steps from its start, checked as UndoCheck does, then the
    // text they left.
    void Check(const std::vector<Scenario>& scenarios)
    {
        for (const Scenario& row : scenarios) {
            SCOPED_TRACE(row.label);
            UndoCheck& run = Start(row.start, row.breaks);
            const QString failure = run.run(UndoStep::parse(row.steps));
            EXPECT_TRUE(failure.isEmpty()) << qPrintable(failure);
            if (failure.isEmpty() && !row.text.isEmpty()) {
                EXPECT_EQ(run.textAfterSteps(), row.text);
            }
        }
    }

    std::unique_ptr<UndoCheck> check;
};

TEST_F(FTCUndoEditingTest, ADeletionMergesOnlyIntoTheOpenRecordOnTop)
{
    const QString hello = QStringLiteral("Hello world");
    Check({
        {"Backspace after a cut",
         hello,
         {},
         "click 0.5 ; bs ; bs ; select 0.4-0.6 ; cut ; bs ; undo",
         "Hel rld"},
        {"Backspace after a deleted selection",
         hello,
         {},
         "click 0.5 ; bs ; bs ; select 0.4-0.6 ; bs ; bs ; undo",
         "Hel rld"},
        {"forward Delete after a cut",
         hello,
         {},
         "click 0.3 ; del ; del ; select 0.3-0.5 ; cut ; del ; undo",
         "Helorld"},
        {"a longer run ending in undo",
         hello,
         {},
         "click 0.5 ; bs ; select 0.2-0.6 ; cut ; bs ; bs ; del ; undo ; undo ; undo",
         "Hell world"},
        {"Backspace after an undo", hello, {}, "click 0.5 ; bs ; bs ; undo ; bs", "Hell world"},
    });
}

TEST_F(FTCUndoEditingTest, RedoPutsBackWhatTheEditDidAtItsOwnRange)
{
    const QString hello = QStringLiteral("Hello world");
    Check({
        {"typing after centring",
         hello,
         {},
         "align 2 ; click 0.0 ; type . ; undo ; undo ; redo ; redo",
         ".Hello world"},
        {"typing after a paste",
         hello,
         {},
         "select 0.0-0.5 ; copy ; click 0.11 ; paste ; click 0.0 ; type > ; undo ; undo ; redo ; redo",
         ">Hello worldHello"},
        {"Return after a colour change",
         hello,
         {},
         "select 0.0-0.5 ; color CC0000 ; click 0.11 ; enter ; undo ; undo ; redo ; redo",
         "Hello world\n"},
        {"a paste after a colour change",
         hello,
         {},
         "select 0.6-0.11 ; copy ; select 0.0-0.5 ; color CC0000 ; click 0.5 ; paste ; undo ; undo ; "
         "redo ; "
         "redo",
         "Helloworld world"},
    });
}

TEST_F(FTCUndoEditingTest, UndoRestoresEachParagraphsStoredBreak)
{
    const QString three = QStringLiteral("one\ntwo\nthree");
    const std::vector<int32_t> breaks = {101, 100, 101};
    Check({
        {"Backspace at a paragraph's start", three, breaks, "click 1.0 ; bs ; undo", "one\ntwo\nthree"},
        {"forward Delete at a line break", three, breaks, "click 1.3 ; del ; undo", "one\ntwo\nthree"},
        {"bold across a paragraph end", three, breaks, "select 0.1-1.2 ; bold", "one\ntwo\nthree"},
        {"cut across a paragraph end", three, breaks, "select 0.1-1.2 ; cut", "oo\nthree"},
        {"delete across two ends", three, breaks, "select 0.2-2.1 ; del", "onhree"},
        {"paste across a paragraph end", three, breaks, "select 1.1-2.2 ; copy ; click 0.1 ; paste",
         "owo\nthne\ntwo\nthree"},
        {"Returns and their undo", three, breaks, "click 1.1 ; enter 100 ; enter ; undo", "one\ntwo\nthree"},
        // A paragraph that stored no break gets none back from the one it was joined with.
        {"delete from a paragraph without a break",
         three,
         {0, 100, 101},
         "select 0.1-1.2 ; del",
         "oo\nthree"},
        {"cut from a paragraph without a break", three, {0, 100, 0}, "select 0.0-2.1 ; cut", "hree"},
        {"typing over a selection up to an empty paragraph",
         QStringLiteral("one\ntwo\n\nfour"),
         {0, 100, 0, 0},
         "select 0.1-2.0 ; type \\t",
         ""},
        {"delete over an empty paragraph without a break",
         QStringLiteral("one\ntwo\n\nfour"),
         {0, 100, 0, 0},
         "select 0.0-3.1 ; del",
         "our"},
    });
}

// Formatting given to an inserted picture afterwards is undone with its own
// record: a redo of the insertion puts the picture back as it was inserted.
TEST_F(FTCUndoEditingTest, AnInsertedObjectComesBackAsItWasInserted)
{
    UndoCheck& run = Start(QStringLiteral("Hello world"));
    Editor& editor = run.editor();
    editor.click(0, 5);
    const auto picture = std::make_shared<FTPicture>(&control, MarkerItem::SmallImage(), true, false);
    editor.insertObject(picture, QStringLiteral("Picture"));
    const auto start = document->newInsertionOffset(0, 4);
    const auto end = document->newInsertionOffset(0, 7);
    const QString before = document->getXML(start.get(), end.get());
    document->changeUnderlineStyle(*start, *end, true);
    document->changeMark(*start, *end, 0x00CC00);
    manager().saveContent(QStringLiteral("Underline"), start, end, before,
                          document->getXML(start.get(), end.get()));
    ASSERT_TRUE(picture->hasLines());
    editor.undo();
    editor.undo();
    editor.redo();
    const FTParagraphPtr paragraph = document->getParagraph(0);
    FTObjectPtr back;
    for (int32_t index = 0; index < paragraph->getItemCount(); ++index)
        if (std::dynamic_pointer_cast<FTPicture>(paragraph->getItem(index))) back = paragraph->getItem(index);
    ASSERT_EQ(back, picture);
    EXPECT_FALSE(back->hasLines());
}

// Whatever an edit can delete, undo can put back: a paragraph longer than a
// run of kit XML may hold is written as several runs and read back whole.
TEST_F(FTCUndoEditingTest, UndoPutsBackAParagraphLongerThanARunOfKitXml)
{
    const QString longText(static_cast<qsizetype>(FTKitXml::maxRunText) + 7, QLatin1Char('x'));
    Check({
        {"cut of the long paragraph with the next one's start",
         longText + QStringLiteral("\nabc"),
         {},
         "select 0.0-1.1 ; cut",
         "bc"},
        {"a deleted part of it", QStringLiteral("ab\n") + longText, {}, "select 0.1-1.1048580 ; bs", ""},
    });
}

// Deletion, caret moves and selection ends take whole characters: a pair of
// surrogates, a letter with its combining accent.
TEST_F(FTCUndoEditingTest, CharactersAreNeverSplit)
{
    const QString emoji = QString::fromUtf8("a😀b");
    const QString accent = QString::fromUtf8("ae\u0301b");
    Check({
        {"Backspace after a character outside the basic plane", emoji, {}, "click 0.3 ; bs", "ab"},
        {"forward Delete before it", emoji, {}, "click 0.1 ; del", "ab"},
        {"Backspace after typing one, then typing",
         emoji,
         {},
         "click 0.1 ; type 😀 ; bs ; type x",
         QString::fromUtf8("ax😀b")},
        {"a click inside the pair stands before it",
         emoji,
         {},
         "click 0.2 ; type x",
         QString::fromUtf8("ax😀b")},
        {"a selection ending inside the pair takes it", emoji, {}, "select 0.1-0.2 ; cut", "ab"},
        {"Backspace after an accented letter", accent, {}, "click 0.3 ; bs", "ab"},
        {"typing an accent onto a letter and taking it back",
         QStringLiteral("ab"),
         {},
         "click 0.1 ; type e\u0301 ; bs",
         "ab"},
    });
    // A caret move steps over the whole character.
    Start(emoji);
    document->setInsertionPoint(0, 1, false);
    document->moveInsertionPoint(1, false);
    EXPECT_EQ(document->getInsertionOffset()->offset, 3);
    document->moveInsertionPoint(-1, false);
    EXPECT_EQ(document->getInsertionOffset()->offset, 1);
}

// Text typed at an offset lands there: before a tab that starts a paragraph,
// after a click there, and again after an undo and a redo.
TEST_F(FTCUndoEditingTest, TypedTextLandsAtItsOffset)
{
    Check({
        {"Return before a tab, then typing",
         QStringLiteral("x|→|z"),
         {},
         "click 0.1 ; enter ; type 7",
         QStringLiteral("x\n7\tz")},
        {"a click before the tab",
         QStringLiteral("→|z"),
         {},
         "click 0.0 ; type 7 ; undo ; redo",
         QStringLiteral("7\tz")},
        {"a paste before a picture",
         QStringLiteral("ab|▣|cd"),
         {},
         "select 0.0-0.1 ; copy ; click 0.2 ; paste",
         QStringLiteral("aba cd")},
    });
}

// Paragraph commands and pastes give back the paragraph's attributes, tab
// stops and look on undo, on an empty paragraph too.
TEST_F(FTCUndoEditingTest, UndoRestoresAParagraphsAttributesAndTabStops)
{
    Check({
        {"a paragraph style on a new empty paragraph",
         QStringLiteral("Hello"),
         {},
         "click 0.5 ; enter ; style 7",
         ""},
        {"centring a new empty paragraph", QStringLiteral("Hello"), {}, "click 0.5 ; enter ; align 2", ""},
        {"a paste into an empty heading paragraph",
         QStringLiteral("Hello\n"),
         {},
         "click 1.0 ; style 7 ; select 0.0-0.5 ; copy ; click 1.0 ; paste",
         ""},
        {"typing a tab", QStringLiteral("Hello"), {}, "click 0.2 ; type \\t", ""},
        {"a paste of several paragraphs at a paragraph's start",
         QStringLiteral("one\ntwo"),
         {},
         "click 1.0 ; style 7 ; select 0.1-1.1 ; copy ; click 1.0 ; paste",
         ""},
    });
}

// Empty runs beside a tab or picture hold the look typing takes there; undo
// gives back exactly the ones that stood, no more and no fewer.
TEST_F(FTCUndoEditingTest, UndoGivesBackTheLooksBesideTabsAndPictures)
{
    Check({
        {"Backspace over a tab typed after a picture",
         QStringLiteral("ab|▣|*cd"),
         {},
         "click 0.3 ; type \\t ; bs",
         ""},
        {"Backspace over a picture put after a picture",
         QStringLiteral("ab|*cd"),
         {},
         "click 0.2 ; picture ; picture ; bs",
         ""},
        {"Backspace over a tab and text typed after a picture",
         QStringLiteral("a|▣|*b"),
         {},
         "click 0.2 ; type \\t ; type x ; bs ; bs",
         ""},
        {"a deletion joining a paragraph that ends in a typed tab",
         QStringLiteral("ab\ncd"),
         {},
         "click 0.2 ; type \\t ; click 1.0 ; picture ; select 0.1-1.0 ; bs",
         ""},
        {"a paste where a deletion before a typed tab stood",
         QStringLiteral("*ab\ncd"),
         {},
         "click 0.2 ; type \\t ; select 1.0-1.1 ; copy ; select 0.1-0.2 ; bs ; paste",
         "ac\t\ncd"},
        {"forward Delete joining a paragraph that starts with a tab",
         QStringLiteral("a\n→|*b"),
         {},
         "click 0.1 ; del ; del",
         "ab"},
        {"typing, Return and a tab after a tab at the end",
         QStringLiteral("ab|→"),
         {},
         "click 0.3 ; type x ; enter ; type \\t",
         "ab\tx\n\t"},
        // The look left parked before a tab when its text went.
        {"forward Delete of a tab after an empty bold look",
         QStringLiteral("ab|→|cd"),
         {},
         "select 0.0-0.2 ; bold ; bs ; del",
         "cd"},
        {"Backspace over a tab after an empty coloured look",
         QStringLiteral("ab|→|cd"),
         {},
         "select 0.0-0.2 ; color CC0000 ; bs ; click 0.1 ; bs",
         "cd"},
        {"Backspace over text after a tab, an empty bold look before the tab",
         QStringLiteral("xy|→|cd"),
         {},
         "select 0.0-0.2 ; bold ; bs ; click 0.2 ; bs ; bs",
         ""},
    });
}

// Pasting into an empty paragraph of a paragraph style: undo gives back its
// empty run in the style's look, redo the pasted text.
TEST_F(FTCUndoEditingTest, UndoOfAPasteGivesAnEmptyParagraphItsLookBack)
{
    Check({
        {"into an empty Heading paragraph",
         QStringLiteral("ab\n"),
         {},
         "click 1.0 ; style 7 ; select 0.0-0.2 ; copy ; click 1.0 ; paste",
         "ab\nab"},
        {"into an empty Heading paragraph over several paragraphs",
         QStringLiteral("ab\ncd\n"),
         {},
         "click 2.0 ; style 7 ; select 0.1-1.1 ; copy ; click 2.0 ; paste",
         ""},
        {"typed text copied into a Heading",
         QStringLiteral("\nxy"),
         {},
         "click 0.0 ; style 7 ; click 1.0 ; type e\u0301 ; select 1.0-1.2 ; copy ; click 0.0 ; paste ; paste",
         ""},
    });
}

// A picture at the start of a Heading paragraph, a paste behind it: undo
// gives back the paragraph's runs in the style's look, redo the paste and
// what was typed after it in the look they had.
TEST_F(FTCUndoEditingTest, UndoAroundAPasteBesideAPictureInAHeadingIsExact)
{
    Check({
        {"a paste behind the picture",
         QStringLiteral("ab\ncd"),
         {},
         "click 1.0 ; style 7 ; picture ; select 0.0-0.2 ; copy ; click 1.1 ; paste",
         ""},
        {"typing after the paste",
         QStringLiteral("ab\ncd"),
         {},
         "click 1.0 ; style 7 ; picture ; select 0.0-0.2 ; copy ; click 1.1 ; paste ; type xy",
         ""},
        {"a paste of two paragraphs behind the picture",
         QStringLiteral("ab\ncd\nef"),
         {},
         "click 2.0 ; style 7 ; picture ; select 0.1-1.1 ; copy ; click 2.1 ; paste",
         ""},
        {"a paste over a selection behind the picture",
         QStringLiteral("ab\ncd"),
         {},
         "click 1.0 ; style 7 ; picture ; select 0.0-0.2 ; copy ; select 1.1-1.2 ; paste ; bs ; del",
         ""},
        {"a paste into an empty Heading paragraph after a picture paragraph",
         QStringLiteral("ab\n"),
         {},
         "click 1.0 ; picture ; enter ; style 7 ; select 0.0-0.2 ; copy ; click 2.0 ; paste",
         ""},
    });
}

} // namespace
