/*
 * Draws one note's box on a page preview, breaks its text into lines and tells whether a point
 * hits it. Draw builds the box in a picture of its own whose mask carries the transparency, puts
 * it on the surface with the shadow in between, and ends with the delete disc. The hover and
 * selected types, written from outside beforehand, choose the border shade and whether the disc
 * appears. Text goes through TextLines, which hands words and their hyphen pieces to a line filler
 * that measures in the current font, so the font has to be set first.
 */
#include "model/notes/QMNotePreview.h"

#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "framework/Variant.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/ui/VizuModule_Graphics.h"
#include "model/styles/QMModule_Color.h"

#include <algorithm>
#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <utility>

namespace {

constexpr uint32_t kDefaultBackground = 0xFFE916;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kPressedButton = 0x222222;
constexpr uint32_t kHoveredButton = 0x666666;
// The least size a box is drawn at.
constexpr int32_t kLeastWidth = 11;
constexpr int32_t kLeastHeight = 31;
constexpr int32_t kResizeSquare = 10;
constexpr int32_t kButtonSide = 15;
// Half of kButtonSide, so the two change together: Contains tests the delete square with this
// value and DrawDeleteButton places the disc with it.
constexpr double kHalfButton = 7.5;
constexpr int32_t kMostTransparency = 80;
// The fixed-width face; fontconfig answers it with the installed monospaced font.
const QString kFixedFace = QStringLiteral("monospace");
constexpr int32_t kTextSize = 12;

uint32_t Shifted(Color colour, int32_t amount)
{
    return QMModule_Color::ShiftColorValues(colour, amount).Packed() & 0xFFFFFFu;
}

int32_t Whole(double value)
{
    return Variant::DoubleToInt32(value);
}

// The places a word may break: after each of its hyphens; the last piece
// runs to its end.
QStringList HyphenPieces(const QString& word)
{
    QStringList pieces;
    qsizetype from = 0;
    for (qsizetype i = 0; i < word.size(); ++i) {
        // A hyphen at the very end makes no cut, since the piece after it would be empty:
        // "re-use-" gives "re-" and "use-".
        if (word.at(i) != QLatin1Char('-') || i + 1 == word.size()) continue;
        pieces << word.mid(from, i + 1 - from);
        from = i + 1;
    }
    pieces << word.mid(from);
    return pieces;
}

// Lines filled as far as the width allows, a piece at a time.
class LineFiller
{
public:
    // The graphics is held by reference, so it must outlive the filler, and its font must stay the
    // same from the first piece to the last.
    LineFiller(Graphics& g, double width) : m_g(g), m_width(width) {}

    // A piece goes on the line after the joiner ("" after a hyphen, " "
    // between words), or starts the next line; one wider than the whole
    // width is broken between two graphemes where the width ends.
    void Add(const QString& piece, const QString& joiner)
    {
        // The joiner is measured together with the piece but dropped when the piece moves to the
        // next line, so a wrapped line doesn't start with a blank.
        if (!m_line.isEmpty() && Fits(m_line + joiner + piece)) {
            m_line += joiner + piece;
            return;
        }
        if (!m_line.isEmpty()) m_lines << std::exchange(m_line, QString());
        QString rest = piece;
        // Each cut takes at least one grapheme, even one wider than the line, so the rest keeps
        // shrinking. The width must not be negative, as even an empty rest has to fit for the loop
        // to end; Draw passes at least 1 (11 - 10).
        while (!Fits(rest)) {
            const qsizetype cut = FittingGraphemes(rest);
            m_lines << rest.left(cut);
            rest = rest.mid(cut);
        }
        m_line = rest;
    }
    // An empty paragraph adds an empty line, which keeps the blank lines of the text.
    void EndParagraph() { m_lines << std::exchange(m_line, QString()); }
    const QStringList& Lines() const { return m_lines; }

private:
    bool Fits(const QString& text) const { return m_g.StringWidth(text) <= m_width; }

    // The length of the longest start of the text, in whole graphemes, that
    // fits; at least one grapheme.
    qsizetype FittingGraphemes(const QString& text) const
    {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        qsizetype fitting = graphemes.toNextBoundary();
        // The whole text is not tried, because the caller has already found that it doesn't fit. A
        // boundary of -1, past the end, also stops the loop.
        for (qsizetype next = graphemes.toNextBoundary();
             next > 0 && next < text.size() && Fits(text.left(next)); next = graphemes.toNextBoundary())
            fitting = next;
        return fitting;
    }

    Graphics& m_g;
    const double m_width;
    QString m_line;
    QStringList m_lines;
};

} // namespace

int32_t QMNotePreview::sp_CascadeX = 0;
int32_t QMNotePreview::sp_CascadeY = 0;

QMNotePreviewPtr QMNotePreview::New()
{
    auto preview = std::make_shared<QMNotePreview>();
    preview->Constructor();
    return preview;
}

QMNotePreviewPtr QMNotePreview::GetDefault()
{
    const QMNotePreviewPtr preview = New();
    preview->SetGraphicsWidth(400);
    preview->SetGraphicsHeight(400);
    // The counters hold the offset of the box before and are raised after use, so the first box
    // lands at 10, 10.
    preview->MoveTo(sp_CascadeX + 10, sp_CascadeY + 10);
    preview->ResizeTo(70, 70);
    sp_CascadeX += 10;
    sp_CascadeY += 10;
    preview->cp_LockLeft(true);
    preview->cp_LockTop(true);
    preview->cp_LockWidth(true);
    preview->cp_LockHeight(true);
    preview->p_Background = Color::FromPacked(kDefaultBackground);
    preview->p_TextColor = Color::FromPacked(kBlack);
    preview->p_Text = VizuConstUtil_Language::GetText(QStringLiteral("NewNote"), false);
    return preview;
}

void QMNotePreview::ResetCascade()
{
    sp_CascadeX = 0;
    sp_CascadeY = 0;
}

std::shared_ptr<VizuCloneObj> QMNotePreview::Clone()
{
    const QMNotePreviewPtr copy = New();
    CloneInto(copy);
    return copy;
}

void QMNotePreview::CloneInto(const QMNotePreviewPtr& target)
{
    if (!target) return;
    QMPreviewObject::CloneInto(std::static_pointer_cast<QMPreviewObject>(target));
    target->p_NoteID = p_NoteID;
    target->p_Background = p_Background;
    target->p_TextColor = p_TextColor;
    target->p_Text = p_Text;
}

bool QMNotePreview::Contains(double x, double y)
{
    if (p_ALeft <= x && x <= p_ALeft + p_AWidth && p_ATop <= y && y <= p_ATop + p_AHeight) return true;
    // The delete square sticks out past the corner: for a box at 100, 100 it spans 92.5 to 107.5
    // both ways. It counts as a hit whether or not the disc is showing.
    return p_ALeft - kHalfButton <= x && x <= p_ALeft + kHalfButton && p_ATop - kHalfButton <= y &&
           y <= p_ATop + kHalfButton;
}

// ---- Drawing ------------------------------------------------------------------------------

void QMNotePreview::Draw(Graphics* g, double left, double top, int32_t opacity, bool shadows)
{
    if (!g || IsAllZero()) return;
    // The least width leaves one pixel for the text inside its margins and room for the resize
    // square.
    const int32_t w = std::max(kLeastWidth, Whole(p_AWidth));
    const int32_t h = std::max(kLeastHeight, Whole(p_AHeight));
    // Opacity 70 gives transparency 30; opacity 5 would give 95 and is held at 80.
    const int32_t transparency =
        static_cast<int32_t>(VizuConstUtil_Number::KeepValueInRange(100.0 - opacity, 0, kMostTransparency));

    const PicturePtr picture = Picture::New(w, h);
    if (!picture) return;
    const PicturePtr mask = picture->Mask(true);
    VizuModule_Graphics::ApplyOverlay(picture, p_Background.Packed() & 0xFFFFFFu, 100, 0, 0, -1, -1);
    // White in a mask hides and black shows, so white laid on at this strength makes the box that
    // much see-through.
    VizuModule_Graphics::ApplyOverlay(mask, kWhite, transparency, 0, 0, -1, -1);
    {
        Graphics pg(*picture);
        // Selection wins over hovering. Only the note part counts here: while the delete button is
        // hovered or pressed, the border can stay at the faint -20.
        int32_t border = -20;
        if (p_SelectedType == QMNotes::e_SelectedType::SelectedNote)
            border = -140;
        else if (p_HoverType == QMNotes::e_HoverType::HoverNote)
            border = -80;
        pg.SetForeColor(Shifted(p_Background, border));
        pg.DrawRect(0, 0, w, h);
        pg.SetForeColor(Shifted(p_Background, 80));
        pg.FillRect(w - kResizeSquare, h - kResizeSquare, kResizeSquare, kResizeSquare);
        pg.SetForeColor(Shifted(p_Background, 40));
        pg.DrawRect(w - kResizeSquare, h - kResizeSquare, kResizeSquare, kResizeSquare);
        pg.SetForeColor(p_TextColor.Packed() & 0xFFFFFFu);
        DrawString(5, 5, w - 10, h - 10, p_Text, &pg);
    }

    const int32_t x = Whole(p_ALeft + left);
    const int32_t y = Whole(p_ATop + top);
    // This first layer lies under the shadow, the second over it. At transparency 50 the two
    // layers together let 25 % of the page through (0.5 × 0.5).
    g->DrawPicture(*picture, x, y, w, h, 0, 0, w, h);
    if (shadows) DrawShadow(g, x + 5, y + 5, w, h, transparency);
    // Twice: a translucent box is two layers of itself.
    g->DrawPicture(*picture, x, y, w, h, 0, 0, w, h);
    DrawDeleteButton(g, x, y);
}

void QMNotePreview::DrawShadow(Graphics* g, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t transparency)
{
    const PicturePtr shadow = Picture::New(width, height);
    if (!g || !shadow) return;
    VizuModule_Graphics::ApplyOverlay(shadow, kBlack, 100, 0, 0, -1, -1);
    VizuModule_Graphics::ApplyTransparency(shadow, 70, 0, 0, -1, -1);
    // Doubled because the box is drawn in two layers: transparency 20 takes 40 here, and from 50
    // on the value is held at 100.
    VizuModule_Graphics::ApplyTransparency(
        shadow, static_cast<int32_t>(VizuConstUtil_Number::KeepValueInRange(2.0 * transparency, 0, 100)), 0,
        0, -1, -1);
    g->DrawPicture(*shadow, x, y);
}

void QMNotePreview::DrawDeleteButton(Graphics* g, int32_t x, int32_t y)
{
    uint32_t colour = 0;
    if (p_SelectedType == QMNotes::e_SelectedType::SelectedDelete)
        colour = kPressedButton;
    else if (p_HoverType == QMNotes::e_HoverType::HoverDelete)
        colour = kHoveredButton;
    else
        return;
    if (!g) return;
    const PicturePtr button = Picture::New(kButtonSide, kButtonSide);
    const PicturePtr mask = button->Mask(true);
    // All white hides the whole square, then the black oval opens the disc, so the colour can be
    // laid over the full square below.
    VizuModule_Graphics::ApplyOverlay(mask, kWhite, 100, 0, 0, -1, -1);
    {
        Graphics mg(*mask);
        mg.SetForeColor(kBlack);
        mg.FillOval(0, 0, kButtonSide, kButtonSide);
    }
    VizuModule_Graphics::ApplyOverlay(button, colour, 100, 0, 0, -1, -1);
    {
        Graphics bg(*button);
        bg.SetForeColor(kWhite);
        // Both strokes run from 4 to 10, centred on 7, the middle of the pixels 0 to 14.
        bg.DrawLine(4, 4, 10, 10);
        bg.DrawLine(4, 10, 10, 4);
        bg.SetForeColor(kBlack);
        bg.DrawOval(0, 0, kButtonSide, kButtonSide);
    }
    // The point passed in is the box's corner and becomes the disc's centre, in line with the
    // square that Contains tests.
    g->DrawPicture(*button, Whole(x - kHalfButton), Whole(y - kHalfButton));
}

QStringList QMNotePreview::TextLines(Graphics& g, const QString& text, double width)
{
    LineFiller filler(g, width);
    // The pair comes first in the pattern, so that a carriage return with its line feed ends one
    // line and not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString& paragraph : text.split(lineEnd)) {
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // Only the first piece of a word gets the blank; the exchange leaves the joiner empty
            // for the rest. "re-use it" adds "re-" with a blank, "use" with none and "it" with a
            // blank.
            QString joiner = QStringLiteral(" ");
            for (const QString& piece : HyphenPieces(word))
                filler.Add(piece, std::exchange(joiner, QString()));
        }
        filler.EndParagraph();
    }
    return filler.Lines();
}

void QMNotePreview::DrawString(int32_t x, int32_t y, int32_t width, int32_t height, const QString& text,
                               Graphics* g)
{
    if (!g) return;
    const QString font = g->TextFont();
    // Face and size are set before TextLines runs, as it measures in g's current font; otherwise
    // the breaks would not match the drawn text.
    g->SetTextFont(kFixedFace);
    g->SetTextSize(kTextSize);
    VizuModule_Graphics::DrawMultiLineString(g, TextLines(*g, text, width).join(QLatin1Char('\n')), x, y - 3,
                                             width, kTextSize, height);
    g->SetTextFont(font);
}
