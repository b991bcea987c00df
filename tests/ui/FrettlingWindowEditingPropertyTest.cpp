// Seeded random editing sessions in the Frettling window's edited-text field,
// driven as a writer drives it: keys and input-method commits, clicks,
// Shift-clicks, drags and double clicks on the text, clicks and drags into
// the space before or after a paragraph, drags to the left edge of a word
// that runs right to left (on a line that turns direction, a drag may select
// the letters drawn between its two carets), the Edit commands by
// their shortcuts, the clipboard with the field's own copies and with text of
// other programs (now and then 10,000 characters of it), Page Up and Down
// right after a key with no update tick between, Select All, and the style
// tags toggled. The texts hold combining marks, flags, skin tones, ZWJ
// sequences, characters beyond the basic plane and right-to-left words.
//
// Each session's field is set up from its seed: the wrapped, the wrap-off or
// the page view, style tags shown or not, protected markers (a footnote, an
// anchored item, a table) in the start text, a locked story, space before and
// after the start text's paragraphs. An edit that
// would remove a marker, and every change to a locked story, is refused with
// exactly one warning and changes nothing; no marker is ever lost or split,
// and no other step warns.
//
// After every step the field's text equals a plain model of it, the caret
// and the selection's ends stand between whole characters, and a selection
// holds something; an edit lands where the model puts it and leaves the caret
// behind what it inserted. Every undo gives back the state of the step below
// and every redo the one above (the field's kit XML exactly); at the end all
// is undone to the start and redone to the last state.
//
// The seeds are 1 to 300 in four slices unless QM_EDIT_SEEDS says how many;
// QM_EDIT_STEPS sets the steps of a session (80), QM_EDIT_FIRST_SEED the
// first seed (QM_EDIT_FIRST_SEED=1038 QM_EDIT_SEEDS=1 replays one), and
// QM_EDIT_TRACE logs every step with the state it left. A failing seed prints
// its steps, then cut down to the fewest that still fail; QM_EDIT_LIST lists
// every failing seed in a line instead; QM_EDIT_KNOWN also runs the seeds
// that meet a fault still open (kKnownOpen). A longer run, on
// seeds CI does not use: QM_EDIT_FIRST_SEED=4000001 QM_EDIT_SEEDS=1000
// QM_EDIT_STEPS=150 (each slice's test runs alone, so four may run side by
// side: --gtest_filter='Seeds/*/0' and so on).

#include "app/SessionTestSupport.h"
#include "common/LaidOutText.h"
#include "framework/Dictionary.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_NestedObjects.h"
#include "idml/IDML_Table.h"
#include "library/geometry/VizuBounds.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignmentWindow.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "textkit/control/FTScrollbar.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTQtTextMeasurer.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/lines/FTLine.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/undo/FTCUndoManager.h"
#include "ui/QMEditField.h"
#include "ui/QMFrettlingWindow.h"
#include "ui/QMModule_UI.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTextBoundaryFinder>
#include <set>
#include <vector>

namespace {

using namespace sessiontest;

QWidget* MakeWindow(int32_t id, int32_t left, int32_t top, const std::shared_ptr<QMAssignment>& assignment)
{
    if (id == QMFrettlingWindow::kWindowID) return QMFrettlingWindow::New(left, top, assignment);
    return new QMAssignmentWindow(id, assignment);
}

int EnvironmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// ---- The plain model ------------------------------------------------------------------------

// Places in a text given as its whole-character edges, in order.
bool IsBoundary(const std::vector<int>& edges, int at)
{
    return std::binary_search(edges.begin(), edges.end(), at);
}

int NextBoundary(const std::vector<int>& edges, int at)
{
    const auto found = std::upper_bound(edges.begin(), edges.end(), at);
    return found == edges.end() ? edges.back() : *found;
}

int PreviousBoundary(const std::vector<int>& edges, int at)
{
    auto found = std::lower_bound(edges.begin(), edges.end(), at);
    return found == edges.begin() ? 0 : *--found;
}

// The first whole-character edge at or after the place.
int BoundaryFrom(const std::vector<int>& edges, int at)
{
    return IsBoundary(edges, at) ? at : NextBoundary(edges, at);
}

// Text as another program puts it on the clipboard, as the field inserts it:
// each line end a break, other control characters left out.
QString AsInserted(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    static const QRegularExpression controls(QStringLiteral("[\\x00-\\x08\\x0B\\x0C\\x0E-\\x1F]"));
    return text.remove(controls);
}

// Where two kit XML states part, for messages.
QString Parting(const QString& expected, const QString& actual)
{
    qsizetype at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(at - 200, 0);
    return QStringLiteral("\n  expected ...") + expected.mid(from, 400) + QStringLiteral("\n  found    ...") +
           actual.mid(from, 400);
}

// Control characters shown as escapes, for messages.
QString Readable(const QString& text)
{
    QString shown;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            shown += QStringLiteral("\\n");
        else if (c.unicode() < 0x20 || (c.unicode() >= 0x300 && c.unicode() < 0x370) || c.unicode() == 0x200D)
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

// What the field shows: its text, the caret and the selection as offsets in
// that text (a selection's ends ordered), and the edges of its whole
// characters: the platform's grapheme boundaries within each run, the runs'
// and tabs' edges (text of two looks is drawn, and so is a character, apart)
// and the paragraph breaks.
struct Shown
{
    QString text;
    std::vector<int> edges;
    bool selected = false;
    int start = 0;
    int end = 0;
    int caret = 0;

    QString describe() const
    {
        QString marked = text;
        if (!selected) return QStringLiteral("'%1'").arg(Readable(marked.insert(caret, QLatin1Char('|'))));
        marked.insert(end, QLatin1Char(']'));
        marked.insert(start, QLatin1Char('['));
        return QStringLiteral("'%1', caret @%2").arg(Readable(marked)).arg(caret);
    }
};

// ---- Steps ----------------------------------------------------------------------------------

// One thing a writer does. Offsets beyond the text wrap around it, so a
// shortened sequence always runs.
struct Step
{
    enum Kind {
        Key,
        Type,
        Commit,
        Click,
        ClickEnd,
        ShiftClick,
        Drag,
        DoubleClick,
        Foreign,
        Undo,
        Redo,
        Burst,
        ToggleTags,
        ClickSpace,
        DragSpace,
        DragToTurnedEdge
    };
    Kind kind = Key;
    QString text;       // the key's name, the typed or committed text, the foreign text
    QString then;       // a burst's page key, pressed with no update tick after the key
    int at = 0;         // an offset, a paragraph, or a drag's start
    int to = 0;         // a drag's end
    int quarter = 0;    // a click a quarter (1) or three quarters (3) into the character
    int pick = 0;       // which caret place of a line a click into a paragraph's space takes
    bool above = false; // into the space before the paragraph, not after it

    QString describe() const
    {
        switch (kind) {
        case Key:
            return text;
        case Type:
            return QStringLiteral("type '%1'").arg(Readable(text));
        case Commit:
            return QStringLiteral("commit '%1'").arg(Readable(text));
        case Click:
            return quarter == 0 ? QStringLiteral("click @%1").arg(at)
                                : QStringLiteral("click @%1+%2/4").arg(at).arg(quarter);
        case ClickEnd:
            return QStringLiteral("click right of paragraph %1").arg(at);
        case ShiftClick:
            return QStringLiteral("shift-click @%1").arg(at);
        case Drag:
            return QStringLiteral("drag @%1-@%2").arg(at).arg(to);
        case DoubleClick:
            return QStringLiteral("double-click @%1").arg(at);
        case Foreign:
            if (text.size() > 100)
                return QStringLiteral("another program copies %1 characters from '%2'")
                    .arg(text.size())
                    .arg(Readable(text.left(30)));
            return QStringLiteral("another program copies '%1'").arg(Readable(text));
        case Burst:
            return QStringLiteral("%1 %2 (no tick between)").arg(text, then);
        case ToggleTags:
            return QStringLiteral("toggle style tags");
        case ClickSpace:
            return QStringLiteral("click %1 paragraph %2, place %3")
                .arg(above ? QStringLiteral("over") : QStringLiteral("under"))
                .arg(at)
                .arg(pick);
        case DragSpace:
            return QStringLiteral("drag @%1 to %2 paragraph %3, place %4")
                .arg(at)
                .arg(above ? QStringLiteral("over") : QStringLiteral("under"))
                .arg(to)
                .arg(pick);
        case DragToTurnedEdge:
            return QStringLiteral("drag @%1 into the left edge of right-to-left word %2").arg(at).arg(to);
        case Undo:
            return QStringLiteral("C-z");
        case Redo:
            return QStringLiteral("C-S-z");
        }
        return {};
    }
};

const char* const kKeys[] = {
    "Return", "S-Return", "Tab",  "BS",   "BS",     "Del",     "C-BS",     "C-Del",     "Left", "Right",
    "Left",   "Right",    "Up",   "Down", "S-Left", "S-Right", "S-Left",   "S-Right",   "S-Up", "S-Down",
    "C-Left", "C-Right",  "Home", "End",  "S-Home", "S-End",   "C-S-Left", "C-S-Right", "C-c",  "C-x",
    "C-v",    "C-v",      "PgUp", "PgDn", "C-Home", "C-End",   "C-a"};
const char* const kTyped[] = {"a",      "x", " ",          "ß",      "é", "\u0301",
                              "\u0308", "😀", "\U0001F3FD", "\u200D", "ש", "ب"};
const char* const kCommits[] = {
    "e\u0301", "👍🏽", "🇩🇪", "👨‍👩‍👧", "日本", "o\u0308x", "🏳️‍🌈", "שלום", "مرحبا"};
const char* const kForeign[] = {"plain",
                                "two\nlines",
                                "a\r\nb",
                                "\x01\x02",
                                "\x03",
                                "e\u0301 🇫🇷",
                                "\u0301",
                                "\t tab",
                                "x\x7f\x0e",
                                "👩🏽‍💻\n",
                                "Herr שלום כהן sagt",
                                "نص عربي 12"};
const char* const kBursts[] = {"Return", "S-Return", "type x"};

// 10,000 characters of another program's text: words of several scripts in
// lines of some hundred characters.
QString LongForeignText(quint32 seed)
{
    static const char* const words[] = {"the",       "ferry", "left", "at",   "eight", "Fähre",
                                        "e\u0301te", "😀",     "שלום", "عربي", "日本",  "and"};
    QRandomGenerator random(seed);
    QString text;
    while (text.size() < 10000) {
        text += QString::fromUtf8(words[random.bounded(static_cast<int>(std::size(words)))]);
        text += random.bounded(40) == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    return text;
}

std::vector<Step> RandomSteps(quint32 seed, int count)
{
    QRandomGenerator random(seed);
    const auto pick = [&random](const auto& list) {
        return QString::fromUtf8(list[random.bounded(static_cast<int>(std::size(list)))]);
    };
    std::vector<Step> steps;
    for (int n = 0; n < count; ++n) {
        Step step;
        const int kind = random.bounded(110);
        step.at = random.bounded(1000);
        step.to = random.bounded(1000);
        step.pick = random.bounded(1000);
        step.above = random.bounded(2) == 0;
        if (kind < 28) {
            step.kind = Step::Key;
            step.text = pick(kKeys);
        } else if (kind < 44) {
            step.kind = Step::Type;
            step.text = pick(kTyped);
        } else if (kind < 49) {
            step.kind = Step::Commit;
            step.text = pick(kCommits);
        } else if (kind < 52) {
            step.kind = Step::Burst;
            step.text = pick(kBursts);
            step.then = random.bounded(2) == 0 ? QStringLiteral("PgUp") : QStringLiteral("PgDn");
        } else if (kind < 53) {
            step.kind = Step::ToggleTags;
        } else if (kind < 54) {
            step.kind = Step::Foreign;
            step.text = LongForeignText(random.generate());
        } else if (kind < 64) {
            step.kind = Step::Click;
            step.quarter = std::array{0, 0, 1, 3}[random.bounded(4)];
        } else if (kind < 67) {
            step.kind = Step::ClickEnd;
        } else if (kind < 72) {
            step.kind = Step::ShiftClick;
        } else if (kind < 78) {
            step.kind = Step::Drag;
            // Now and then a press and release at one place.
            if (random.bounded(5) == 0) step.to = step.at;
        } else if (kind < 80) {
            step.kind = Step::DoubleClick;
        } else if (kind < 84) {
            step.kind = Step::Foreign;
            step.text = pick(kForeign);
        } else if (kind < 92) {
            step.kind = Step::Undo;
        } else if (kind < 100) {
            step.kind = Step::Redo;
        } else if (kind < 104) {
            step.kind = Step::ClickSpace;
        } else if (kind < 107) {
            step.kind = Step::DragSpace;
        } else {
            step.kind = Step::DragToTurnedEdge;
        }
        steps.push_back(step);
    }
    return steps;
}

// How a session's field stands before its first step, drawn from its seed
// apart from the steps.
struct Setting
{
    enum View { Wrapped, WrapOff, Page };
    View view = Wrapped;
    bool tags = false;             // style tags shown
    bool markers = false;          // a footnote, an anchored item and a table among the start text
    bool locked = false;           // the story locked
    std::array<int, 3> markerAt{}; // where the markers go, as the steps' numbers do
    bool spaces = false;           // space before and after the start text's paragraphs

    QString describe() const
    {
        static const char* const views[] = {"wrapped", "wrap-off", "page"};
        QString text = QString::fromLatin1(views[view]) + QStringLiteral(" view");
        if (tags) text += QStringLiteral(", style tags");
        if (markers) text += QStringLiteral(", markers");
        if (locked) text += QStringLiteral(", locked");
        if (spaces) text += QStringLiteral(", paragraph spaces");
        return text;
    }
};

Setting RandomSetting(quint32 seed)
{
    QRandomGenerator random(seed ^ 0x9E3779B9U);
    Setting setting;
    const int view = random.bounded(10);
    setting.view = view < 6 ? Setting::Wrapped : view < 8 ? Setting::WrapOff : Setting::Page;
    setting.tags = random.bounded(4) == 0;
    setting.markers = random.bounded(4) == 0;
    setting.locked = random.bounded(12) == 0;
    for (int& at : setting.markerAt)
        at = random.bounded(1000);
    setting.spaces = random.bounded(4) != 0;
    return setting;
}

// The table marker's bounds: the table alone.
DictionaryPtr TableBounds()
{
    auto bounds = std::make_shared<Dictionary>();
    bounds->SetValue(QStringLiteral("TABLE"), Variant(VizuBounds::New(0, 0, 60, 20)));
    return bounds;
}

// Texts the sessions start from: one a seed.
const char* const kStartTexts[] = {
    "🇩🇪 den at\nDie Fähre e\u0301te 👍🏽 ok\n\n\u0301b 👨‍👩‍👧 😀x",
    "ab\ncdef",
    "at 😀ok\n\n🇩🇪🇫🇷 o\u0308\u0323 x",
    "",
};

// ---- The fixture ----------------------------------------------------------------------------

// A Frettle Set of a sample opened by the program's session, its member's
// Frettling window showing, the edited field focused.
class FrettlingWindowEditing : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        QMStories::SetSortingType(QMStories::LeftTop);
        QMModule_LoadInfo::Clear();
        QMAssignmentWindow::SetFactory(MakeWindow);
        qmtest::SetupProgramLocalization();
        qmtest::PreferLanguage(QStringLiteral("en_US"));
        session = NewSession(true);
        ASSERT_TRUE(session->IsSetup());
        {
            // The menu bar as the program's start makes it, with the Edit shortcuts.
            VizuModule_Log::TestCapture quiet;
            QMMenuBar::Release();
            QMModule_WindowFactory::SetInsertCharsGroupMaker(
                [](const MenuItemPtr& menu, const QString& name) {
                    QMModule_UI::InsertMenuGroup_InsertChars(menu, name);
                });
            session->SetupUI();
        }
        const FolderItemPtr folder = MakeFrettleSet(QStringLiteral("Editing"), {QStringLiteral("Member")});
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(Set()->OpenFolder(folder, false));
            ASSERT_EQ(Set()->GetDataValues().size(), 1U);
            assignment = std::dynamic_pointer_cast<QMAssignment>(Set()->GetDataValues().front());
            Set()->AppendSelected(assignment->GetID());
            Set()->SelectCurrentByID(assignment->GetID());
            ASSERT_TRUE(assignment->Load_Action());
        }
        window = qobject_cast<QMFrettlingWindow*>(
            VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), QMFrettlingWindow::kWindowID));
        ASSERT_NE(window, nullptr);
        SelectStoryWithText();
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), QMFrettlingWindow::kWindowID, true,
                                                      true);
        QApplication::processEvents();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        Field()->setFocus();
        QApplication::processEvents();
        ASSERT_FALSE(Field()->ReadOnly);
        // Clicks count as a series only where a step makes one.
        Field()->setTickClock([this] { return ticks; });
    }
    void TearDown() override
    {
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        if (assignment) assignment->Destructor();
        if (const auto set = Set()) set->Destructor();
        QMAssignmentWindow::SetFactory({});
        SessionFixture::TearDown();
        qmtest::TakedownProgramLocalization();
        FTSpecialChar::Setup(nullptr);
        IDML_NestedObjects::ResetKinds();
        IDML_Global::Takedown();
    }

    std::shared_ptr<QMFrettleSet> Set() const { return session ? session->GetCurrentFrettleSet() : nullptr; }
    void SelectStoryWithText()
    {
        const auto stories = assignment->cp_Stories();
        for (const VizuDataObjPtr& value : stories->GetDataValues()) {
            const auto story = std::dynamic_pointer_cast<QMStory>(value);
            if (!story || story->IsFrettledEmpty() || !story->IsValid()) continue;
            stories->SelectStoryByID(Variant(story->cp_ID()));
            if (stories->GetCurrentStory()) return;
        }
        FAIL() << "the sample has no story with text";
    }
    QMEditField* Field() const { return window->steFrettledContents(); }
    FTDocument& Document() const { return *Field()->getDoc(); }

    // ---- What the field shows ----

    // The offset in the plain text of a document position: one past a
    // paragraph's text is its end.
    int OffsetOf(const FTInsertionOffset& position) const
    {
        int offset = 0;
        for (int32_t p = 0; p < position.paragraph; ++p)
            offset += Document().getParagraph(p)->getLength() + 1;
        return offset +
               std::clamp(position.offset, 0, Document().getParagraph(position.paragraph)->getLength());
    }
    // The document position of a plain text offset.
    std::pair<int32_t, int32_t> PositionOf(int offset) const
    {
        int32_t p = 0;
        for (; p + 1 < Document().getParagraphCount(); ++p) {
            const int32_t length = Document().getParagraph(p)->getLength();
            if (offset <= length) break;
            offset -= length + 1;
        }
        return {p, std::min(offset, Document().getParagraph(p)->getLength())};
    }
    Shown Now() const
    {
        Shown shown;
        for (int32_t p = 0; p < Document().getParagraphCount(); ++p) {
            if (p > 0) shown.text += QLatin1Char('\n');
            const int base = static_cast<int>(shown.text.size());
            FTParagraph& paragraph = *Document().getParagraph(p);
            const QString text = paragraph.getText(true);
            shown.text += text;
            shown.edges.push_back(base);
            paragraph.updatePositions(false);
            // Stretches of text: runs that look the same are one, as
            // composition makes them.
            for (int32_t index = 0; index < paragraph.getItemCount();) {
                const int start = paragraph.getItem(index)->getStartPosition() - 1;
                int32_t last = index;
                while (last + 1 < paragraph.getItemCount() && LookAlike(paragraph, last))
                    ++last;
                const int length = paragraph.getItem(last)->getEndPosition() - start;
                QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.mid(start, length));
                for (qsizetype at = finder.toNextBoundary(); at > 0 && at < length;
                     at = finder.toNextBoundary())
                    shown.edges.push_back(base + start + static_cast<int>(at));
                shown.edges.push_back(base + start + length);
                index = last + 1;
            }
        }
        std::sort(shown.edges.begin(), shown.edges.end());
        shown.edges.erase(std::unique(shown.edges.begin(), shown.edges.end()), shown.edges.end());
        shown.caret = OffsetOf(*Document().getInsertionOffset());
        shown.selected = Document().isSelected(false);
        if (shown.selected) {
            FTInsertionOffsetPtr start;
            FTInsertionOffsetPtr end;
            Document().getSelectionRange(start, end);
            shown.start = OffsetOf(*start);
            shown.end = OffsetOf(*end);
        }
        return shown;
    }
    // The item at the index and the next are runs that look the same.
    static bool LookAlike(const FTParagraph& paragraph, int32_t index)
    {
        auto* left = dynamic_cast<FTStyleRun*>(paragraph.getItem(index).get());
        auto* right = dynamic_cast<FTStyleRun*>(paragraph.getItem(index + 1).get());
        return left && right && left->isSameStyle(*right);
    }
    QString Xml() const { return Document().getXML(); }
    // The undoable records on the field's stack.
    int Depth() const
    {
        const auto undo = Field()->getUndoManager();
        int count = 0;
        for (int32_t n = 0; undo->peek(n); ++n)
            if (undo->peek(n)->isUndoable()) ++count;
        return count;
    }

    // ---- Where things are on screen ----

    // The field's point of the caret at the offset: its x, the middle of its line.
    QPoint PointOf(int offset, bool bias = false) const
    {
        const QRect rectangle = CaretRectOf(offset, bias);
        return {rectangle.x(), rectangle.y() + rectangle.height() / 2};
    }
    // The caret's rectangle at the offset: its x and the rows of its line;
    // with the bias at the front of the character after it (where the text
    // turns direction the other end of the turned stretch, at a soft break
    // the next line's start).
    QRect CaretRectOf(int offset, bool bias = false) const
    {
        const auto [p, o] = PositionOf(offset);
        FTDocument& document = Document();
        const FTInsertionOffsetPtr caret = document.getInsertionOffset();
        const FTInsertionOffset place(Field()->getDoc(), p, o, bias);
        document.setInsertionPoint(&place, true);
        const QRect rectangle = Field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        document.setInsertionPoint(caret.get(), true);
        return rectangle;
    }
    // Whether some letter of the text runs right to left: then the caret
    // places of a line are not in the order of their offsets.
    static bool HoldsRightToLeft(const QString& text)
    {
        return std::any_of(text.begin(), text.end(), [](QChar c) {
            return c.direction() == QChar::DirR || c.direction() == QChar::DirAL;
        });
    }
    // The caret places (offset, x) of the whole-character offsets on the line
    // at y, walked out from the offset near: each offset's, and where the
    // text turns direction its other one, at the front of the character after
    // it. Where every letter runs left to right the places grow with the
    // offsets, and the walk stops a pixel past x from low to high.
    std::vector<std::pair<int, int>> PlacesOnLine(const Shown& shown, int y, int near, int low,
                                                  int high) const
    {
        const bool ordered = !HoldsRightToLeft(shown.text);
        const std::vector<int>& edges = shown.edges;
        const auto size = static_cast<qsizetype>(edges.size());
        const auto from = std::lower_bound(edges.begin(), edges.end(), near) - edges.begin();
        std::vector<std::pair<int, int>> places;
        for (const int step : {-1, 1}) {
            for (auto index = step < 0 ? from : from + 1; index >= 0 && index < size; index += step) {
                const int offset = edges[static_cast<size_t>(index)];
                const QPoint at = PointOf(offset);
                if (!ordered) {
                    const QPoint front = PointOf(offset, true);
                    if (front.y() == y && front != at) places.emplace_back(offset, front.x());
                }
                if (at.y() != y) break;
                if (ordered && (step < 0 ? at.x() < low - 1 : at.x() > high + 1)) break;
                places.emplace_back(offset, at.x());
            }
        }
        return places;
    }
    // The offsets among the places whose caret stands within a pixel of x.
    static std::set<int> Within(const std::vector<std::pair<int, int>>& places, int x)
    {
        std::set<int> near;
        for (const auto& [offset, at] : places)
            if (std::abs(at - x) <= 1) near.insert(offset);
        return near;
    }
    // The offsets among the places whose caret stands nearest x, with a
    // pixel's slack for carets drawn at whole pixels.
    static std::set<int> NearestOf(const std::vector<std::pair<int, int>>& places, int x)
    {
        int nearest = std::numeric_limits<int>::max();
        for (const auto& place : places)
            nearest = std::min(nearest, std::abs(place.second - x));
        std::set<int> offsets;
        for (const auto& [offset, at] : places)
            if (std::abs(at - x) <= nearest + 1) offsets.insert(offset);
        return offsets;
    }
    // The whole-character offsets a press at the point may rightly land on:
    // those whose caret stands within a pixel of it on its line (marks of no
    // width share their base's place, and so do two offsets where the text
    // turns direction), looked for from the offset near it.
    std::set<int> LandingsAt(const Shown& shown, QPoint point, int near) const
    {
        return Within(PlacesOnLine(shown, point.y(), near, point.x(), point.x()), point.x());
    }

    // A point to press, the offsets it may rightly land on and the row of
    // the line it lands on.
    struct Pointed
    {
        QPoint point;
        std::set<int> landings;
        int row = 0;
    };
    // The offset of a paragraph's start, or of its end.
    int LineEndOf(int32_t paragraph, bool start) const
    {
        const int32_t offset = start ? 0 : Document().getParagraph(paragraph)->getLength();
        return OffsetOf(FTInsertionOffset(Field()->getDoc(), paragraph, offset, false));
    }
    // The paragraph a step's number names for a point in its space before
    // (above) or after: above it, one after the first, which has no space
    // drawn above it. None with only one paragraph above.
    std::optional<int32_t> SpaceParagraph(int number, bool above) const
    {
        const int32_t count = Document().getParagraphCount();
        if (!above) return number % count;
        if (count < 2) return std::nullopt;
        return 1 + number % (count - 1);
    }
    // A point in the space before (above) or after a paragraph, below or
    // above the caret place the number picks on its first or last line: it
    // lands on that line, on a caret within a pixel of the point's x. None
    // where that space is under three pixels, or where the space above is
    // not the one drawn between the paragraph and the one before it (a
    // page's first paragraph has none drawn).
    std::optional<Pointed> SpacePoint(const Shown& shown, int32_t paragraph, bool above, int pick) const
    {
        const auto pixels = [&](const FTParagraph& p, bool before) {
            const double inches = before ? p.getBeforeParagraphSpace() : p.getAfterParagraphSpace();
            return static_cast<int>(inches * 72.0 * Field()->getDisplayScale());
        };
        const int space = pixels(*Document().getParagraph(paragraph), above);
        if (space < 3) return std::nullopt;
        const int offset = LineEndOf(paragraph, above);
        const QRect line = CaretRectOf(offset);
        if (above) {
            const QRect across = CaretRectOf(LineEndOf(paragraph - 1, false));
            const int gap = line.top() - across.bottom() - 1;
            if (std::abs(gap - space - pixels(*Document().getParagraph(paragraph - 1), false)) > 2)
                return std::nullopt;
        }
        const int y = line.center().y();
        const auto places = PlacesOnLine(shown, y, offset, std::numeric_limits<int>::min() / 2,
                                         std::numeric_limits<int>::max() / 2);
        if (places.empty()) return std::nullopt;
        const int x = places.at(static_cast<size_t>(pick) % places.size()).second;
        const QPoint point(x, above ? line.top() - space / 2 : line.bottom() + space / 2);
        return Pointed{point, Within(places, x), y};
    }
    // A point just inside the left edge of a word that runs right to left
    // (the number picks it among the text's), where its last letter is drawn.
    // It lands on the caret standing nearest (a pixel's slack for carets
    // drawn at whole pixels); where one stands at the word's edge with the
    // caret that letter leaves, that letter's caret, not the one of the
    // character before the word. None without such a word on one line.
    std::optional<Pointed> TurnedWordEdge(const Shown& shown, int pick) const
    {
        const auto direction = [&](int at) { return shown.text.at(at).direction(); };
        // Letters that run right to left, with the marks on them.
        std::vector<std::pair<int, int>> words;
        for (int at = 0; at < shown.text.size(); ++at) {
            if (direction(at) != QChar::DirR && direction(at) != QChar::DirAL) continue;
            const int start = at;
            while (at < shown.text.size() && (direction(at) == QChar::DirR || direction(at) == QChar::DirAL ||
                                              direction(at) == QChar::DirNSM))
                ++at;
            if (IsBoundary(shown.edges, start) && IsBoundary(shown.edges, at)) words.emplace_back(start, at);
        }
        if (words.empty()) return std::nullopt;
        const auto [start, end] = words.at(static_cast<size_t>(pick) % words.size());
        const QPoint left = PointOf(end);
        if (PointOf(start).y() != left.y()) return std::nullopt;
        // Two pixels in: a caret's rectangle stands at whole pixels, a pixel
        // of which may lie left of where the caret's place is.
        const QPoint point(left.x() + 2, left.y());
        const auto places = PlacesOnLine(shown, point.y(), end, std::numeric_limits<int>::min() / 2,
                                         std::numeric_limits<int>::max() / 2);
        int nearest = std::numeric_limits<int>::max();
        for (const auto& place : places)
            nearest = std::min(nearest, std::abs(place.second - point.x()));
        std::set<int> landings;
        for (const auto& [offset, x] : places) {
            const bool outside = offset <= start || offset > end;
            if (std::abs(x - point.x()) <= nearest + 1 && !(outside && x == left.x()))
                landings.insert(offset);
        }
        return Pointed{point, landings, point.y()};
    }

    // ---- Driving the field ----

    void Press(const QString& name)
    {
        Qt::KeyboardModifiers modifiers;
        QString key = name;
        while (key.size() > 2 && key.at(1) == QLatin1Char('-')) {
            if (key.startsWith(QLatin1String("C-"))) modifiers |= Qt::ControlModifier;
            if (key.startsWith(QLatin1String("S-"))) modifiers |= Qt::ShiftModifier;
            key = key.mid(2);
        }
        static const std::pair<const char*, Qt::Key> named[] = {
            {"Return", Qt::Key_Return}, {"Tab", Qt::Key_Tab},      {"BS", Qt::Key_Backspace},
            {"Del", Qt::Key_Delete},    {"Left", Qt::Key_Left},    {"Right", Qt::Key_Right},
            {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},    {"Home", Qt::Key_Home},
            {"End", Qt::Key_End},       {"c", Qt::Key_C},          {"x", Qt::Key_X},
            {"v", Qt::Key_V},           {"z", Qt::Key_Z},          {"a", Qt::Key_A},
            {"PgUp", Qt::Key_PageUp},   {"PgDn", Qt::Key_PageDown}};
        for (const auto& [text, code] : named)
            if (key == QLatin1String(text)) QTest::keyClick(Field(), code, modifiers);
    }
    void Type(const QString& text)
    {
        QTest::sendKeyEvent(QTest::Click, Field(), Qt::Key_unknown, text, Qt::NoModifier);
    }
    void Commit(const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(Field(), &event);
    }
    void Click(QPoint point, Qt::KeyboardModifiers modifiers = {})
    {
        ticks += 1000;
        QTest::mouseClick(Field(), Qt::LeftButton, modifiers, point);
    }
    void Drag(QPoint from, QPoint to)
    {
        ticks += 1000;
        QTest::mousePress(Field(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, Field()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Field(), &move);
        QTest::mouseRelease(Field(), Qt::LeftButton, {}, to);
    }
    // Two clicks within the field's series time (it counts them itself).
    void DoubleClick(QPoint point)
    {
        ticks += 1000;
        for (int n = 0; n < 2; ++n) {
            QTest::mousePress(Field(), Qt::LeftButton, {}, point);
            QTest::mouseRelease(Field(), Qt::LeftButton, {}, point);
        }
    }

    // ---- A session ----

    // The field's view as the setting has it; the window sets its own view
    // whenever the look changes.
    void ApplyView(Setting::View view)
    {
        if (view == Setting::Wrapped) Field()->setEditViewMode(0.01);
        if (view == Setting::WrapOff) Field()->setNormalViewMode();
        if (view == Setting::Page) Field()->setPageViewMode();
    }
    void ToggleTags()
    {
        Field()->HandleEvent_ToggleTags();
        QApplication::processEvents();
        ApplyView(setting.view);
    }
    // The markers put in at the places the setting names.
    void InsertMarkers()
    {
        const std::shared_ptr<FTSpecialChar> markers[] = {
            FTSpecialChar::CreateFootnoteSpecialChar(nullptr, 1, Field(), QStringLiteral("none")),
            FTSpecialChar::CreatePageItemSpecialChar(nullptr, 1, Field(), QStringLiteral("none")),
            FTSpecialChar::CreateTableSpecialChar(nullptr, 1, Field(), QStringLiteral("none"), TableBounds(),
                                                  std::make_shared<Dictionary>(), 1.0)};
        for (size_t n = 0; n < std::size(markers); ++n) {
            const std::vector<int> edges = Now().edges;
            const auto [p, o] =
                PositionOf(edges.at(static_cast<size_t>(setting.markerAt.at(n)) % edges.size()));
            Document().setInsertionPoint(p, o, true);
            Document().insertObject(markers[n]);
        }
        Field()->update(true, true, 0);
    }
    // Space before and after every paragraph, whole pixels of both.
    void AddParagraphSpaces()
    {
        for (int32_t p = 0; p < Document().getParagraphCount(); ++p) {
            Document().getParagraph(p)->setBeforeSpace(kSpaceBefore);
            Document().getParagraph(p)->setAfterSpace(kSpaceAfter);
        }
        Field()->updateFull();
    }
    static constexpr double kSpaceBefore = 0.125; // 9 pixels
    static constexpr double kSpaceAfter = 0.25;   // 18 pixels

    // The story locked or not, as the window locks it.
    bool Lock(bool locked)
    {
        if (Field()->isLocked() != locked) {
            assignment->cp_Stories()->Notify_SetCurrentLocked(locked);
            QApplication::processEvents();
        }
        return Field()->isLocked() == locked && Field()->ReadOnly == locked;
    }
    // The text keys of the dialogs asked for since the count.
    QStringList WarnedSince(size_t count) const
    {
        QStringList keys;
        for (size_t n = count; n < dialogs.size(); ++n)
            keys << dialogs[n].textKey;
        return keys;
    }

    // The first failure of the steps from the start text, or nothing.
    QString Run(const QString& startText, const Setting& how, const std::vector<Step>& steps)
    {
        setting = how;
        QGuiApplication::clipboard()->clear();
        // Locking stores the story and fills the field from it again.
        if (!Lock(setting.locked)) return QStringLiteral("the story would not lock or unlock");
        if (QMModule_FTC::g_EnableStyleRunTags != setting.tags) ToggleTags();
        ApplyView(setting.view);
        Field()->Clear();
        Field()->setText(startText);
        if (setting.markers) InsertMarkers();
        if (setting.spaces) AddParagraphSpaces();
        const QString start = Now().text;
        Field()->setInsertionPoint(0, 0, true);
        Field()->getUndoManager()->clear();
        Field()->getUndoManager()->startNewInsertion(Document().getInsertionOffset());
        ran.clear();
        if (Now().text.remove(QChar(0)) != startText)
            return QStringLiteral("the start text reads '%1'").arg(Readable(Now().text));
        const auto markers = start.count(QChar(0));

        // The kit XML at each depth of the stack; empty where a step pushed
        // two records and the state between is not known.
        std::vector<QString> states{Xml()};
        std::vector<QString> redoStates;
        int depth = 0;
        // The text the field's own last copy put on the clipboard.
        std::optional<QString> copied;
        for (const Step& step : steps) {
            // The update timer has run between a writer's steps.
            Field()->updateDraw();
            const Shown before = Now();
            ran << step.describe();
            const size_t asked = dialogs.size();
            askedBefore = asked;
            QString failure = RunStep(step, before, copied);
            // A refusal's warning waits for the event loop.
            QApplication::processEvents();
            const Shown after = Now();
            if (qEnvironmentVariableIsSet("QM_EDIT_TRACE"))
                qInfo("%s -> %s", qPrintable(step.describe()), qPrintable(after.describe()));
            if (failure.isEmpty()) failure = CheckPlaces(after);
            if (failure.isEmpty() && after.text.count(QChar(0)) != markers)
                failure = QStringLiteral("a marker was lost or split");
            if (failure.isEmpty() && WarnedSince(asked) != expectedWarnings)
                failure = QStringLiteral("the step warned %1, not %2")
                              .arg(WarnedSince(asked).join(QLatin1Char(',')),
                                   expectedWarnings.join(QLatin1Char(',')));
            expectedWarnings.clear();
            if (failure.isEmpty() && step.kind == Step::Undo) {
                if (depth > 0) {
                    redoStates.push_back(states.at(static_cast<size_t>(depth)));
                    --depth;
                    if (!states[depth].isEmpty() && Xml() != states[depth])
                        failure = QStringLiteral("undo did not give back the state below") +
                                  Parting(states[depth], Xml());
                } else if (after.text != before.text) {
                    failure = QStringLiteral("undo with nothing to undo changed the text");
                }
            } else if (failure.isEmpty() && step.kind == Step::Redo) {
                if (!redoStates.empty()) {
                    ++depth;
                    const QString expected = redoStates.back();
                    redoStates.pop_back();
                    if (Depth() != depth)
                        failure = QStringLiteral("redo did not go one step up");
                    else if (!expected.isEmpty() && Xml() != expected)
                        failure = QStringLiteral("redo did not give back the state above") +
                                  Parting(expected, Xml());
                } else if (after.text != before.text) {
                    failure = QStringLiteral("redo with nothing to redo changed the text");
                }
            } else if (failure.isEmpty()) {
                const int now = Depth();
                if (now < depth) {
                    failure = QStringLiteral("a step took a record off the stack");
                } else if (now > depth) {
                    states.resize(static_cast<size_t>(depth) + 1);
                    while (static_cast<int>(states.size()) < now)
                        states.push_back(QString());
                    states.push_back(Xml());
                    depth = now;
                } else {
                    states.at(static_cast<size_t>(depth)) = Xml();
                }
                if (!Field()->getUndoManager()->isRedoable()) redoStates.clear();
            }
            if (!failure.isEmpty())
                return failure + QStringLiteral("\n  before ") + before.describe() +
                       QStringLiteral("\n  after  ") + after.describe();
        }
        // Everything undone, then everything redone: the states below and
        // the ones the last undos left to redo, in order.
        std::vector<QString> chain(states.begin(), states.begin() + depth + 1);
        chain.insert(chain.end(), redoStates.rbegin(), redoStates.rend());
        for (; depth > 0; --depth) {
            Press(QStringLiteral("C-z"));
            const QString& expected = chain.at(static_cast<size_t>(depth) - 1);
            if (!expected.isEmpty() && Xml() != expected)
                return QStringLiteral("undoing all: the undo to depth %1 did not give back its state, now ")
                           .arg(depth - 1) +
                       Now().describe() + Parting(expected, Xml());
        }
        if (Now().text != start)
            return QStringLiteral("undoing all did not give back the start text, now ") + Now().describe();
        for (size_t up = 1; up < chain.size(); ++up) {
            Press(QStringLiteral("C-S-z"));
            if (Depth() != static_cast<int>(up))
                return QStringLiteral("redoing all: a redo did not go one step up");
            if (!chain[up].isEmpty() && Xml() != chain[up])
                return QStringLiteral("redoing all: the redo to depth %1 did not give back its state, now ")
                           .arg(up) +
                       Now().describe() + Parting(chain[up], Xml());
        }
        if (Field()->getUndoManager()->isRedoable())
            return QStringLiteral("redoing all left something to redo");
        return {};
    }

    // Whole characters only, and a selection that holds something.
    static QString CheckPlaces(const Shown& shown)
    {
        if (!IsBoundary(shown.edges, shown.caret))
            return QStringLiteral("the caret stands inside a character at %1").arg(shown.caret);
        if (!shown.selected) return {};
        if (shown.start >= shown.end) return QStringLiteral("a selection of nothing");
        if (!IsBoundary(shown.edges, shown.start) || !IsBoundary(shown.edges, shown.end))
            return QStringLiteral("a selection end inside a character");
        return {};
    }

    static QString Listed(const std::set<int>& offsets)
    {
        QStringList names;
        for (const int offset : offsets)
            names << QString::number(offset);
        return names.join(QLatin1Char(' '));
    }
    // Whether the whole character from the edge at the index (if any) is one
    // letter with the marks on it: its carets then stand at its two ends and
    // clear of its neighbours (those of a joiner or a modifier may stand
    // inside what it or the letter beside it draws, and its parts may run
    // both ways).
    static bool MarkedLetter(const Shown& shown, qsizetype index)
    {
        if (index < 0 || index + 1 >= static_cast<qsizetype>(shown.edges.size())) return true;
        const int from = shown.edges[static_cast<size_t>(index)];
        const QList<uint> codes =
            shown.text.mid(from, shown.edges[static_cast<size_t>(index + 1)] - from).toUcs4();
        const auto joins = [](uint code) { return QChar::direction(code) == QChar::DirBN; };
        return std::none_of(codes.begin(), codes.end(), joins) &&
               std::all_of(codes.begin() + std::min<qsizetype>(codes.size(), 1), codes.end(),
                           [](uint code) { return QChar::direction(code) == QChar::DirNSM; });
    }
    // A letter (a whole character, by its first offset) as it is drawn.
    struct DrawnLetter
    {
        int first = 0;
        double left = 0.0;
        double right = 0.0;
    };
    // The letters of the line at y that shows the offset near, as a user's
    // eye takes them: each run's text where the platform's layout of it in
    // the run's font puts its glyphs, the run placed behind the items before
    // it; a tab or a marker its width. The line stands where the caret of its
    // first offset stands in front of its first letter.
    std::vector<DrawnLetter> DrawnLettersOf(int near, int y) const
    {
        const auto [p, o] = PositionOf(near);
        const FTParagraph& paragraph = *Document().getParagraph(p);
        const double scale = Field()->getDisplayScale();
        std::shared_ptr<FTLine> line;
        int start = 0;
        bool continued = false;
        for (int32_t index = 0, from = 0; index < paragraph.getLineCount() && from <= o; ++index) {
            const int first = OffsetOf(FTInsertionOffset(Field()->getDoc(), p, from, false));
            if (PointOf(first, index > 0).y() == y) {
                line = paragraph.getLine(index);
                start = first;
                continued = index > 0;
            }
            from += paragraph.getLine(index)->getLength();
        }
        std::vector<DrawnLetter> letters;
        if (!line) return letters;
        double x = 0.0;
        std::optional<double> front;
        for (int32_t index = 0; index < line->getItemCount(); ++index) {
            const FTObjectPtr item = line->getItem(index);
            const int itemStart = start + item->getStartLinePosition();
            const double width = item->getWidth(scale, x);
            auto* run = dynamic_cast<FTStyleRun*>(item.get());
            if (!run && item->getLength() > 0) {
                letters.push_back({itemStart, x, x + width});
                if (!front) front = x;
            }
            if (run) {
                const QFont font = FTQtTextMeasurer::makeFont(
                    FTFont{run->font(), static_cast<int>(std::lround(run->fontSize() * scale)), run->bold,
                           run->italic});
                for (const qmtest::LaidLetter& set : qmtest::LaidOutLetters(run->getText(false), font)) {
                    letters.push_back({itemStart + set.first, x + set.left, x + set.right});
                    if (!front) front = x + set.unitFront;
                }
            }
            x += width;
        }
        const double left = PointOf(start, continued).x() - front.value_or(0.0);
        for (DrawnLetter& letter : letters) {
            letter.left += left;
            letter.right += left;
        }
        return letters;
    }
    // The letters of the line at y that shows the offset near whose middle
    // lies clearly between the two carets (more than a pixel inside) and
    // those clearly outside them; the rest, those whose parts may be set
    // apart (a joiner, a modifier) and those reaching past the rightmost
    // caret, neither.
    struct Crossed
    {
        std::set<int> inside;
        std::set<int> outside;
    };
    Crossed LettersBetween(const Shown& shown, int y, int near, std::pair<int, int> left,
                           std::pair<int, int> right, int rightmost) const
    {
        const std::vector<int>& edges = shown.edges;
        Crossed crossed;
        for (const DrawnLetter& letter : DrawnLettersOf(near, y)) {
            const auto index = std::lower_bound(edges.begin(), edges.end(), letter.first) - edges.begin();
            if (!MarkedLetter(shown, index - 1) || !MarkedLetter(shown, index) ||
                !MarkedLetter(shown, index + 1))
                continue;
            // Carets stop at the text's right edge: past it no letter is
            // on a side of the pointer.
            if (letter.right > rightmost + 1) continue;
            const double middle = (letter.left + letter.right) / 2.0;
            if (middle > left.second + 1 && middle < right.first - 1)
                crossed.inside.insert(letter.first);
            else if (middle < left.first - 1 || middle > right.second + 1)
                crossed.outside.insert(letter.first);
        }
        return crossed;
    }
    // The x of the carets of the offsets a press at the point may land on.
    static std::pair<int, int> LandingXs(const std::vector<std::pair<int, int>>& places,
                                         const std::set<int>& landings, QPoint point)
    {
        std::pair<int, int> xs{point.x(), point.x()};
        for (const auto& [offset, x] : places) {
            if (!landings.count(offset) || std::abs(x - point.x()) > 3) continue;
            xs.first = std::min(xs.first, x);
            xs.second = std::max(xs.second, x);
        }
        return xs;
    }
    // On a line that turns direction a drag selects the letters drawn between
    // the carets it pressed and released on, where they are one stretch of
    // the text: those clearly between are selected and those clearly outside
    // are not. Empty when so; none where the two are not on one such line.
    std::optional<QString> CheckCrossed(const Shown& before, const std::set<int>& pressed, QPoint a, int aRow,
                                        const std::set<int>& released, QPoint b, int bRow) const
    {
        if (aRow != bRow || pressed.empty() || released.empty() || !HoldsRightToLeft(before.text))
            return std::nullopt;
        const int near = *pressed.begin();
        const auto places = PlacesOnLine(before, aRow, near, std::numeric_limits<int>::min() / 2,
                                         std::numeric_limits<int>::max() / 2);
        std::pair<int, int> left = LandingXs(places, pressed, a);
        std::pair<int, int> right = LandingXs(places, released, b);
        if (right.first < left.first) std::swap(left, right);
        int rightmost = std::numeric_limits<int>::min();
        for (const auto& place : places)
            rightmost = std::max(rightmost, place.second);
        const Crossed crossed = LettersBetween(before, aRow, near, left, right, rightmost);
        const Shown after = Now();
        const auto selected = [&after](int letter) {
            return after.selected && letter >= after.start && letter < after.end;
        };
        const bool holds = std::all_of(crossed.inside.begin(), crossed.inside.end(), selected) &&
                           std::none_of(crossed.outside.begin(), crossed.outside.end(), selected);
        if (holds) return QString();
        return QStringLiteral(
                   "; the letters drawn between are not what it selected (between: %1, outside: %2)")
            .arg(Listed(crossed.inside))
            .arg(Listed(crossed.outside));
    }
    // A drag selects from an offset the press may land on to one the release
    // may, or leaves a caret where both may; on a line that turns direction
    // it may select the letters drawn between instead. Empty when so. The
    // rows are those of the lines the press and release land on.
    QString CheckDragged(const Shown& before, const std::set<int>& pressed, QPoint a, int aRow,
                         const std::set<int>& released, QPoint b, int bRow) const
    {
        const std::optional<QString> crossed = CheckCrossed(before, pressed, a, aRow, released, b, bRow);
        if (crossed && crossed->isEmpty()) return {};
        const Shown after = Now();
        if (!after.selected) {
            if (pressed.count(after.caret) && released.count(after.caret)) return {};
            return QStringLiteral("a drag between two places left no selection") +
                   crossed.value_or(QString());
        }
        const bool fits = (pressed.count(after.start) && released.count(after.end)) ||
                          (pressed.count(after.end) && released.count(after.start));
        if (fits) return {};
        return QStringLiteral(
                   "a drag did not select from the press to the release (%1 to %2, pressed (%3) at %4, "
                   "released (%5) at (%6, %7))")
                   .arg(after.start)
                   .arg(after.end)
                   .arg(Listed(pressed))
                   .arg(a.x())
                   .arg(Listed(released))
                   .arg(b.x())
                   .arg(b.y()) +
               crossed.value_or(QString());
    }

    // The warning the step must give when the model refuses it: every change
    // to a locked story, and an edit that would remove a marker. Ctrl with
    // Backspace or Delete is judged by what it did.
    std::optional<QString> RefusalOf(const Step& step, const Shown& before) const
    {
        const auto is = [&step](const char* name) {
            return step.kind == Step::Key && step.text == QLatin1String(name);
        };
        const bool typing = step.kind == Step::Type || step.kind == Step::Commit;
        const bool replaces = typing || is("Return") || is("S-Return") || is("Tab") || is("C-v");
        const bool deletes = is("BS") || is("Del") || is("C-x") || is("C-BS") || is("C-Del");
        if (!replaces && !deletes) return {};
        if (setting.locked) return QStringLiteral("LockedTextFieldReadOnly");
        // With nothing to paste the command is off.
        if (is("C-v") && !Field()->isPasteActionAvailable()) return {};
        int from = before.caret;
        int to = before.caret;
        if (before.selected) {
            from = before.start;
            to = before.end;
        } else if (is("BS")) {
            from = PreviousBoundary(before.edges, before.caret);
        } else if (is("Del")) {
            to = NextBoundary(before.edges, before.caret);
        }
        if (!before.text.mid(from, to - from).contains(QChar(0))) return {};
        return before.selected ? QStringLiteral("CannotDeleteSelection")
                               : QStringLiteral("CannotDeleteCharacter");
    }
    void Perform(const Step& step)
    {
        if (step.kind == Step::Type)
            Type(step.text);
        else if (step.kind == Step::Commit)
            Commit(step.text);
        else
            Press(step.text);
    }
    // The point of the offset, scrolled into the field's view first as a
    // writer scrolls to it.
    QPoint InView(int offset)
    {
        const auto bring = [](FTScrollbar* bar, int at, int size) {
            if (!bar || (at >= 10 && at < size - 10)) return false;
            const int before = bar->value();
            bar->setValue(before + at - size / 2);
            return bar->value() != before;
        };
        // A page not drawn since the text moved shows its caret's place once
        // it is drawn: the writer scrolls again.
        QPoint point = PointOf(offset);
        for (int tries = 0; tries < 3; ++tries) {
            const bool down = bring(Field()->getVerticalScrollbar(), point.y(), Field()->getDisplayHeight());
            const bool across = bring(Field()->getHScrollbar(), point.x(), Field()->getDisplayWidth());
            if (!down && !across) break;
            Field()->updateDraw();
            point = PointOf(offset);
        }
        return point;
    }
    bool IsInView(QPoint point) const
    {
        return point.y() >= 0 && point.y() < Field()->getDisplayHeight() && point.x() >= 0 &&
               point.x() < Field()->getDisplayWidth();
    }

    // The step run on the field and checked against the model; the failure or nothing.
    QString RunStep(const Step& step, const Shown& before, std::optional<QString>& copied)
    {
        const bool pointing = step.kind == Step::Click || step.kind == Step::ShiftClick ||
                              step.kind == Step::Drag || step.kind == Step::DoubleClick ||
                              step.kind == Step::ClickSpace || step.kind == Step::DragSpace ||
                              step.kind == Step::DragToTurnedEdge;
        const QString failure = RunStepItself(step, before, copied);
        // A press on a marker takes the marker, not a place in the text.
        if (pointing && Field()->isSpecialCharSelected())
            return Now().text == before.text ? QString()
                                             : QStringLiteral("a press on a marker changed the text");
        return failure;
    }
    QString RunStepItself(const Step& step, const Shown& before, std::optional<QString>& copied)
    {
        if (step.kind == Step::Burst) {
            Step first;
            first.kind = step.text.startsWith(QLatin1String("type ")) ? Step::Type : Step::Key;
            first.text = first.kind == Step::Type ? step.text.mid(5) : step.text;
            const QString failure = RunStep(first, before, copied);
            if (!failure.isEmpty()) return failure;
            const QString text = Now().text;
            Press(step.then);
            return Now().text == text ? QString() : QStringLiteral("a page key changed the text");
        }
        if (step.kind == Step::ToggleTags) {
            ToggleTags();
            return Expect(before);
        }
        if (const std::optional<QString> refusal = RefusalOf(step, before)) {
            Perform(step);
            expectedWarnings = QStringList{*refusal};
            // Cut copies before it asks.
            if (step.text == QLatin1String("C-x") && before.selected)
                copied = before.text.mid(before.start, before.end - before.start);
            return Expect(before);
        }

        const QString& text = before.text;
        const int length = static_cast<int>(text.size());
        const int from = before.selected ? before.start : before.caret;
        const int to = before.selected ? before.end : before.caret;
        // Whole-character offsets the step's numbers name.
        const std::vector<int>& edges = before.edges;
        const auto edge = [&edges](int n) { return edges.at(static_cast<size_t>(n) % edges.size()); };

        switch (step.kind) {
        case Step::Type:
            Type(step.text);
            return Expect(Replaced(text, from, to, step.text), from + static_cast<int>(step.text.size()));
        case Step::Commit:
            Commit(step.text);
            return Expect(Replaced(text, from, to, step.text), from + static_cast<int>(step.text.size()));
        case Step::Foreign:
            QGuiApplication::clipboard()->setText(step.text);
            copied.reset();
            return Expect(before);
        case Step::Undo:
            Press(QStringLiteral("C-z"));
            return {};
        case Step::Redo:
            Press(QStringLiteral("C-S-z"));
            return {};
        case Step::Click: {
            const int at = edge(step.at);
            const int next = NextBoundary(edges, at);
            QPoint point = InView(at);
            // Into the character after the offset: its caret and the next one's
            // bound it where no other caret stands between them (where the text
            // turns direction, they may stand about other letters).
            std::set<int> bounds;
            if (step.quarter != 0 && at < length && text.at(at) != QLatin1Char('\n')) {
                const int x = point.x();
                const int nextX = PointOf(next).x();
                const auto places =
                    PlacesOnLine(before, point.y(), at, std::min(x, nextX), std::max(x, nextX));
                const bool between = std::any_of(places.begin(), places.end(), [&](const auto& place) {
                    return place.second > std::min(x, nextX) + 1 && place.second < std::max(x, nextX) - 1;
                });
                if (!between) {
                    point.rx() += (nextX - x) * step.quarter / 4;
                    bounds = Within(places, x);
                    bounds.merge(Within(places, nextX));
                    bounds.insert({at, next});
                }
            }
            const std::set<int> landings = LandingsAt(before, point, at);
            Click(point);
            const Shown after = Now();
            if (after.selected) return QStringLiteral("a click left a selection");
            if (bounds.empty() && !landings.count(after.caret))
                return QStringLiteral(
                           "the click at the caret place of @%1 (%3, %4) put the caret at @%2 (%5, %6)")
                    .arg(at)
                    .arg(after.caret)
                    .arg(point.x())
                    .arg(point.y())
                    .arg(PointOf(after.caret).x())
                    .arg(PointOf(after.caret).y());
            if (!bounds.empty() && !bounds.count(after.caret) && !landings.count(after.caret))
                return QStringLiteral("a click into the character after @%1 put the caret at @%2")
                    .arg(at)
                    .arg(after.caret);
            return {};
        }
        case Step::ClickEnd: {
            const int32_t paragraph = step.at % Document().getParagraphCount();
            const int end = OffsetOf(FTInsertionOffset(
                Field()->getDoc(), paragraph, Document().getParagraph(paragraph)->getLength(), false));
            // Right of the carets of its last line and of its text: where that
            // line turns direction, its end need not be the caret farthest
            // right, nor need a caret stand at the right of its last letter.
            // The text begins at the line's leftmost caret.
            const int y = InView(end).y();
            const int wanted = Field()->width() - 30;
            const auto places = PlacesOnLine(before, y, end, wanted, wanted);
            int right = wanted;
            int left = std::numeric_limits<int>::max();
            for (const auto& place : places) {
                right = std::max(right, place.second + 2);
                left = std::min(left, place.second);
            }
            const FTParagraph& last = *Document().getParagraph(paragraph);
            const double width = last.getLine(last.getLineCount() - 1)->getWidth(Field()->getDisplayScale());
            if (HoldsRightToLeft(before.text) && left < std::numeric_limits<int>::max())
                right = std::max(right, left + static_cast<int>(std::ceil(width)) + 2);
            const QPoint point(std::min(right, Field()->getDisplayWidth() - 1), y);
            Click(point);
            const Shown after = Now();
            // A line filled to the display's edge has no room right of it:
            // the nearest caret then.
            if (right >= Field()->getDisplayWidth() && NearestOf(places, point.x()).count(after.caret))
                return {};
            // The caret drawn at the line's visual end: its end, or where the
            // line ends in text that runs right to left, the front of that
            // text's first letter.
            const std::set<int> ends =
                HoldsRightToLeft(before.text)
                    ? NearestOf(PlacesOnLine(before, y, end, std::numeric_limits<int>::min() / 2,
                                             std::numeric_limits<int>::max() / 2),
                                std::numeric_limits<int>::max() / 4)
                    : std::set<int>{end};
            if (after.selected || !ends.count(after.caret))
                return QStringLiteral("a click right of paragraph %1 did not put the caret at its visual end "
                                      "(%2) but at @%3")
                    .arg(paragraph)
                    .arg(Listed(ends))
                    .arg(after.caret);
            return {};
        }
        case Step::ShiftClick: {
            const int at = edge(step.at);
            const QPoint point = InView(at);
            const std::set<int> landings = LandingsAt(before, point, at);
            Click(point, Qt::ShiftModifier);
            const Shown after = Now();
            // One end stays, the other is the point.
            const std::set<int> stays =
                before.selected ? std::set<int>{before.start, before.end} : std::set<int>{before.caret};
            if (!after.selected) {
                if (landings.count(after.caret) && stays.count(after.caret)) return {};
                return QStringLiteral("a Shift-click left a caret away from where it began");
            }
            const bool fits = (stays.count(after.start) && landings.count(after.end)) ||
                              (stays.count(after.end) && landings.count(after.start));
            return fits ? QString()
                        : QStringLiteral("a Shift-click did not select from the kept end to the point");
        }
        case Step::Drag: {
            const QPoint a = InView(edge(step.at));
            const QPoint b = PointOf(edge(step.to));
            // A release beyond the view scrolls; where it lands is the scroll's.
            if (!IsInView(b)) {
                Drag(a, b);
                return {};
            }
            const std::set<int> pressed = LandingsAt(before, a, edge(step.at));
            const std::set<int> released = LandingsAt(before, b, edge(step.to));
            Drag(a, b);
            return CheckDragged(before, pressed, a, a.y(), released, b, b.y());
        }
        case Step::ClickSpace: {
            const std::optional<int32_t> paragraph = SpaceParagraph(step.at, step.above);
            if (!paragraph) return {};
            InView(LineEndOf(*paragraph, step.above));
            const std::optional<Pointed> space = SpacePoint(before, *paragraph, step.above, step.pick);
            if (!space || !IsInView(space->point)) return {};
            Click(space->point);
            const Shown after = Now();
            if (after.selected) return QStringLiteral("a click left a selection");
            if (space->landings.count(after.caret)) return {};
            return QStringLiteral(
                       "the click %1 paragraph %2 at (%3, %4) put the caret at @%5, not on its %6 line")
                .arg(step.above ? QStringLiteral("over") : QStringLiteral("under"))
                .arg(*paragraph)
                .arg(space->point.x())
                .arg(space->point.y())
                .arg(after.caret)
                .arg(step.above ? QStringLiteral("first") : QStringLiteral("last"));
        }
        case Step::DragSpace: {
            const QPoint a = InView(edge(step.at));
            const std::optional<int32_t> paragraph = SpaceParagraph(step.to, step.above);
            const std::optional<Pointed> space =
                paragraph ? SpacePoint(before, *paragraph, step.above, step.pick) : std::nullopt;
            if (!space || !IsInView(space->point)) return {};
            const std::set<int> pressed = LandingsAt(before, a, edge(step.at));
            Drag(a, space->point);
            return CheckDragged(before, pressed, a, a.y(), space->landings, space->point, space->row);
        }
        case Step::DragToTurnedEdge: {
            const QPoint a = InView(edge(step.at));
            const std::optional<Pointed> edgeOf = TurnedWordEdge(before, step.to);
            if (!edgeOf || !IsInView(edgeOf->point)) return {};
            const std::set<int> pressed = LandingsAt(before, a, edge(step.at));
            Drag(a, edgeOf->point);
            return CheckDragged(before, pressed, a, a.y(), edgeOf->landings, edgeOf->point, edgeOf->row);
        }
        case Step::DoubleClick:
            DoubleClick(InView(edge(step.at)));
            return {};
        case Step::Key:
        case Step::Burst:
        case Step::ToggleTags:
            break;
        }

        const QString& key = step.text;
        if (key == QLatin1String("Return") || key == QLatin1String("S-Return")) {
            Press(key);
            return Expect(Replaced(text, from, to, QStringLiteral("\n")), from + 1);
        }
        if (key == QLatin1String("Tab")) {
            Press(key);
            return Expect(Replaced(text, from, to, QStringLiteral("\t")), from + 1);
        }
        if (key == QLatin1String("BS") || key == QLatin1String("Del")) {
            Press(key);
            if (before.selected) return Removed(text, from, to);
            if (key == QLatin1String("BS")) {
                const int start = PreviousBoundary(edges, from);
                return Removed(text, start, from);
            }
            return Removed(text, from, NextBoundary(edges, from));
        }
        if (key == QLatin1String("C-BS") || key == QLatin1String("C-Del")) {
            Press(key);
            if (before.selected) return Removed(text, from, to);
            // Some whole characters beside the caret went, or a marker among
            // them kept them all.
            const Shown after = Now();
            const int gone = length - static_cast<int>(after.text.size());
            if (gone == 0 && setting.markers) {
                QApplication::processEvents();
                if (!WarnedSince(askedBefore).isEmpty()) {
                    expectedWarnings = QStringList{QStringLiteral("CannotDeleteSelection")};
                    return Expect(before);
                }
            }
            const int start = key == QLatin1String("C-BS") ? from - gone : from;
            if (gone < 0 || start < 0 || Replaced(text, start, start + gone, {}) != after.text ||
                !IsBoundary(edges, start) || !IsBoundary(edges, start + gone))
                return QStringLiteral(
                    "a word deletion took something other than the characters beside the caret");
            return Removed(text, start, start + gone);
        }
        if (key == QLatin1String("C-c") || key == QLatin1String("C-x")) {
            const QString held = QGuiApplication::clipboard()->text();
            Press(key);
            if (!before.selected) {
                if (QGuiApplication::clipboard()->text() != held)
                    return QStringLiteral("copying without a selection changed the clipboard");
                return Expect(before);
            }
            const QString part = text.mid(from, to - from);
            // A marker's text is a blank.
            if (QGuiApplication::clipboard()->text() != QString(part).replace(QChar(0), QLatin1Char(' ')))
                return QStringLiteral("the clipboard holds '%1', not the selection")
                    .arg(Readable(QGuiApplication::clipboard()->text()));
            copied = part;
            if (key == QLatin1String("C-c")) return Expect(before);
            return Removed(text, from, to);
        }
        if (key == QLatin1String("C-v")) {
            // Protected markers are not made from a copy.
            const QString pasted =
                copied ? QString(*copied).remove(QChar(0)) : AsInserted(QGuiApplication::clipboard()->text());
            const int depthBefore = Depth();
            Press(key);
            // Text that inserts nothing changes nothing.
            if (pasted.isEmpty()) {
                if (Depth() != depthBefore)
                    return QStringLiteral("a paste that inserted nothing recorded a step");
                return Expect(before);
            }
            return Expect(Replaced(text, from, to, pasted), from + static_cast<int>(pasted.size()));
        }
        if (key == QLatin1String("C-a")) {
            Press(key);
            if (text.isEmpty()) return Expect(before);
            return Expect(Shown{text, {}, true, 0, length, length});
        }
        if (key == QLatin1String("Left") || key == QLatin1String("Right")) {
            Press(key);
            const bool left = key == QLatin1String("Left");
            const int caret = before.selected
                                  ? (left ? from : to)
                                  : (left ? PreviousBoundary(edges, from) : NextBoundary(edges, from));
            return Expect(Shown{text, {}, false, 0, 0, caret});
        }
        if (key == QLatin1String("S-Left") || key == QLatin1String("S-Right")) {
            Press(key);
            return CheckShiftArrow(before, key == QLatin1String("S-Right"));
        }
        // The other moves keep the text.
        Press(key);
        const Shown after = Now();
        return after.text == text ? QString() : QStringLiteral("a move changed the text");
    }

    static QString Replaced(const QString& text, int from, int to, const QString& by)
    {
        return text.left(from) + by + text.mid(to);
    }

    // The edit's text, and the caret behind what it inserted: at the first
    // whole-character edge from there.
    QString Expect(const QString& text, int insertedUpTo) const
    {
        return Expect(Shown{text, {}, false, 0, 0, BoundaryFrom(Now().edges, insertedUpTo)});
    }
    // A deletion's text, and the caret where it was: at the whole-character
    // edge before, where what met there joined into one character.
    QString Removed(const QString& text, int from, int to) const
    {
        const QString left = Replaced(text, from, to, {});
        const std::vector<int> edges = Now().edges;
        return Expect(
            Shown{left, {}, false, 0, 0, IsBoundary(edges, from) ? from : PreviousBoundary(edges, from)});
    }
    QString Expect(const Shown& expected) const
    {
        const Shown now = Now();
        if (now.text != expected.text) return QStringLiteral("the text should read ") + expected.describe();
        if (now.selected != expected.selected || (!now.selected && now.caret != expected.caret) ||
            (now.selected && (now.start != expected.start || now.end != expected.end)))
            return QStringLiteral("the caret or selection should be ") + expected.describe();
        return {};
    }

    // Shift+Left or Shift+Right moves one end of the selection (from the
    // caret: the caret's place) by one whole character; ends that meet leave
    // a caret.
    QString CheckShiftArrow(const Shown& before, bool right) const
    {
        const Shown after = Now();
        const std::vector<int>& edges = before.edges;
        const auto moved = [&](int at) {
            return right ? NextBoundary(edges, at) : PreviousBoundary(edges, at);
        };
        std::vector<std::pair<int, int>> allowed;
        if (!before.selected) {
            allowed.push_back({before.caret, moved(before.caret)});
        } else {
            allowed.push_back({before.start, moved(before.end)});
            allowed.push_back({before.end, moved(before.start)});
        }
        for (const auto& [kept, moving] : allowed) {
            const int a = std::min(kept, moving);
            const int b = std::max(kept, moving);
            if (a == b && !after.selected && after.caret == a) return {};
            if (a != b && after.selected && after.start == a && after.end == b && after.caret == moving)
                return {};
        }
        return QStringLiteral("Shift+%1 did not move one end by one character")
            .arg(right ? QStringLiteral("Right") : QStringLiteral("Left"));
    }

    // The steps cut down, one at a time, while the session still fails.
    std::vector<Step> Shrink(const QString& start, const Setting& how, std::vector<Step> steps)
    {
        for (bool shorter = true; shorter;) {
            shorter = false;
            for (size_t index = steps.size(); index-- > 0;) {
                std::vector<Step> fewer = steps;
                fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(index));
                if (!Run(start, how, fewer).isEmpty()) {
                    steps = std::move(fewer);
                    shorter = true;
                }
            }
        }
        return steps;
    }

    // The caret's line lies in the field's view and is drawn: dark pixels
    // beside the caret where its paragraph holds text. Empty when so.
    QString CaretLineShown() const
    {
        const QRect caret = Field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // A caret behind a wrapped line's last character may stand at the right edge.
        if (caret.center().y() < 0 || caret.center().y() >= Field()->getDisplayHeight())
            return QStringLiteral("the caret stands at (%1, %2), out of view%3")
                .arg(caret.x())
                .arg(caret.y())
                .arg(Field()->isUpdateInhibited() ? QStringLiteral(", updates held back") : QString());
        // A line of spaces alone, as Return before a paragraph's last space leaves, shows nothing.
        const FTParagraphPtr paragraph = Document().getInsertionPoint()->getCurrentParagraph();
        if (!paragraph || paragraph->getText(true).trimmed().isEmpty()) return {};
        const QImage image = Field()->grab().toImage();
        for (int y = caret.top(); y <= caret.bottom(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (std::abs(x - caret.x()) > 2 && qGray(image.pixel(x, y)) < 128) return {};
        return QStringLiteral("the caret's line at y %1 is blank").arg(caret.y());
    }
    // Some text is drawn in the field's view. Empty when so.
    QString TextShown() const
    {
        const QImage image = Field()->grab().toImage();
        for (int y = 0; y < Field()->getDisplayHeight(); ++y)
            for (int x = 0; x < Field()->getDisplayWidth(); ++x)
                if (qGray(image.pixel(x, y)) < 128) return {};
        return QStringLiteral("the view is blank");
    }

    std::shared_ptr<QMSession> session;
    std::shared_ptr<QMAssignment> assignment;
    QMFrettlingWindow* window = nullptr;
    Setting setting;
    // The dialogs asked for before the running step, and the warnings it must give.
    size_t askedBefore = 0;
    QStringList expectedWarnings;
    int32_t ticks = 0;
    QStringList ran;
};

// The seeds split into slices that run side by side.
constexpr int kSlices = 4;

// Seeds of CI's share that meet a fault still open, passed over unless
// QM_EDIT_KNOWN is set (the long runs take them in); none at present.
constexpr std::array<int, 0> kKnownOpen{};

class FrettlingWindowEditingSlice : public FrettlingWindowEditing, public ::testing::WithParamInterface<int>
{
};

TEST_P(FrettlingWindowEditingSlice, RandomSessionsKeepTextSelectionAndUndoExact)
{
    const int seeds = EnvironmentNumber("QM_EDIT_SEEDS", 300);
    const int length = EnvironmentNumber("QM_EDIT_STEPS", 80);
    const int first = EnvironmentNumber("QM_EDIT_FIRST_SEED", 1);
    const int slice = GetParam();
    // Every failing seed in a line, not cut down, for a long run's figures.
    const bool listing = qEnvironmentVariableIsSet("QM_EDIT_LIST");
    const bool known = qEnvironmentVariableIsSet("QM_EDIT_KNOWN");
    QStringList listed;
    int failures = 0;
    for (int seed = first + seeds * slice / kSlices;
         seed < first + seeds * (slice + 1) / kSlices && (listing || failures < 3); ++seed) {
        if (!known && std::find(kKnownOpen.begin(), kKnownOpen.end(), seed) != kKnownOpen.end()) {
            std::cout << "seed " << seed
                      << " passed over: it meets a fault still open (QM_EDIT_KNOWN runs it)\n";
            continue;
        }
        const QString start = QString::fromUtf8(kStartTexts[seed % std::size(kStartTexts)]);
        const std::vector<Step> steps = RandomSteps(static_cast<quint32>(seed), length);
        const Setting how = RandomSetting(static_cast<quint32>(seed));
        const QString failure = Run(start, how, steps);
        if (failure.isEmpty()) continue;
        ++failures;
        if (listing) {
            // Right-to-left text where it failed, told apart for the reader.
            static const QRegularExpression rightToLeft(QStringLiteral("[\\x{0590}-\\x{08FF}]"));
            listed << QStringLiteral("seed %1, %2: %3%4")
                          .arg(seed)
                          .arg(how.describe(), failure.section(QLatin1Char('\n'), 0, 0),
                               failure.contains(rightToLeft) ? QStringLiteral(" (right-to-left text)")
                                                             : QString());
            continue;
        }
        const QString all = ran.join(QStringLiteral("\n  "));
        const std::vector<Step> fewest = Shrink(start, how, steps);
        const QString shortest = Run(start, how, fewest);
        ADD_FAILURE() << "seed " << seed << ", " << how.describe().toStdString() << ", from '"
                      << Readable(start).toStdString() << "':\n  " << all.toStdString() << "\n"
                      << failure.toStdString() << "\ncut down to:\n  "
                      << ran.join(QStringLiteral("\n  ")).toStdString() << "\n"
                      << shortest.toStdString();
    }
    if (!listed.isEmpty())
        ADD_FAILURE() << listed.size() << " failing sessions:\n"
                      << listed.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, FrettlingWindowEditingSlice, ::testing::Range(0, kSlices));

// A story of some hundred characters a paragraph, long as a book: paragraphs
// of 0 to 900 characters until it fills about the pages asked for.
QString BookText(quint32 seed, int pages)
{
    static const char* const words[] = {"the", "ferry", "left", "at", "eight", "and", "waited", "Fähre"};
    QRandomGenerator random(seed);
    QString text;
    while (text.size() < pages * 3000) {
        const qsizetype end = text.size() + random.bounded(901);
        while (text.size() < end)
            text += QString::fromUtf8(words[random.bounded(static_cast<int>(std::size(words)))]) +
                    QLatin1Char(' ');
        text += QLatin1Char('\n');
    }
    return text;
}

// A book-length story in each view: far jumps (Ctrl+End, Ctrl+Home, the page
// keys, the scroll bar and a click), typing and Return, right after one
// another or with the update tick between; after each the caret's line is in
// view and drawn, after a page key the text it scrolled to. It runs on demand:
// QM_EDIT_BOOKS sessions (one a view, in turn), QM_EDIT_PAGES pages of 3,000
// characters each (100).
TEST_F(FrettlingWindowEditing, FarJumpsInABookKeepTheCaretsLineDrawn)
{
    const int books = EnvironmentNumber("QM_EDIT_BOOKS", 0);
    if (books == 0) GTEST_SKIP() << "QM_EDIT_BOOKS sets how many book-length sessions to run";
    const int pages = EnvironmentNumber("QM_EDIT_PAGES", 100);
    const int first = EnvironmentNumber("QM_EDIT_FIRST_SEED", 1);
    static const char* const jumps[] = {"C-End", "C-Home", "PgUp", "PgDn", "bar", "type", "Return", "tick"};
    for (int seed = first; seed < first + books; ++seed) {
        setting = Setting{};
        setting.view = static_cast<Setting::View>(seed % 3);
        ApplyView(setting.view);
        Field()->Clear();
        Field()->setText(BookText(static_cast<quint32>(seed), pages));
        Field()->setInsertionPoint(0, 0, true);
        Field()->updateDraw();
        QRandomGenerator random(static_cast<quint32>(seed));
        QStringList done;
        for (int step = 0; step < 40; ++step) {
            const QString jump =
                QString::fromLatin1(jumps[random.bounded(static_cast<int>(std::size(jumps)))]);
            done << jump;
            if (jump == QLatin1String("tick")) {
                Field()->updateDraw();
                continue;
            }
            if (jump == QLatin1String("type")) {
                Type(QStringLiteral("x"));
            } else if (jump == QLatin1String("bar")) {
                FTScrollbar* bar = Field()->getVerticalScrollbar();
                bar->setValue(random.bounded(bar->maximum() + 1));
                Field()->updateDraw();
                Click(QPoint(Field()->getDisplayWidth() / 2, Field()->getDisplayHeight() / 2));
            } else {
                Press(jump);
            }
            // What a writer sees after the key: the next tick has run. The page
            // keys scroll and leave the caret where it was. In the page view the
            // last page reaches below its text: a view within it may rightly
            // show blank paper.
            Field()->updateDraw();
            const bool scrolled = jump == QLatin1String("PgUp") || jump == QLatin1String("PgDn");
            const FTScrollbar* bar = Field()->getVerticalScrollbar();
            const int end = bar->maximum() + Field()->getDisplayHeight();
            const bool inLastPage =
                setting.view == Setting::Page && bar->value() >= end - Document().getPageHeightLength();
            const QString shown = !scrolled ? CaretLineShown() : inLastPage ? QString() : TextShown();
            ASSERT_TRUE(shown.isEmpty())
                << "seed " << seed << ", " << setting.describe().toStdString() << ", " << pages
                << " pages: " << done.join(QLatin1Char(' ')).toStdString() << ": " << shown.toStdString();
        }
    }
}

} // namespace
