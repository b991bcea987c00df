#pragma once

// Where the platform's own layout of a text, set on one line left to right
// as the text control draws it, puts each letter (grapheme cluster): what
// tests hold the control's carets, presses and highlights against.

#include <algorithm>
#include <limits>
#include <optional>
#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <vector>

namespace qmtest {

// The text of the layout set on one line left to right, however long.
inline QTextLine SetOnOneLine(QTextLayout& layout)
{
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    return line;
}

// Where the glyphs of some units of a line stand: the extent of those that
// advance (a mark set on a letter does not); where none does, where a glyph
// of no width stands; where there is no glyph (a tab), from where the
// layout's cursor stands before them to where it stands after them. And
// whether the first of them runs right to left.
struct GlyphExtent
{
    double left = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    bool rightToLeft = false;

    double front() const { return rightToLeft ? right : left; }
    double back() const { return rightToLeft ? left : right; }
};

inline GlyphExtent ExtentOf(const QTextLine& line, int from, int count)
{
    GlyphExtent extent;
    std::optional<bool> direction;
    std::optional<GlyphExtent> unadvanced;
    for (const QGlyphRun& glyphs : line.glyphRuns(from, count)) {
        const QList<QPointF> positions = glyphs.positions();
        const QList<QPointF> advances = glyphs.rawFont().advancesForGlyphIndexes(glyphs.glyphIndexes());
        for (qsizetype g = 0; g < positions.size() && g < advances.size(); ++g) {
            const double x = positions[g].x();
            if (advances[g].x() <= 0.0) {
                if (!unadvanced) unadvanced = GlyphExtent{x, x, glyphs.isRightToLeft()};
                continue;
            }
            if (!direction) direction = glyphs.isRightToLeft();
            extent.left = std::min(extent.left, x);
            extent.right = std::max(extent.right, x + advances[g].x());
        }
    }
    if (direction) {
        extent.rightToLeft = *direction;
        return extent;
    }
    if (unadvanced) return *unadvanced;
    int before = from;
    int after = from + count;
    const double a = line.cursorToX(&before);
    const double b = line.cursorToX(&after);
    return {std::min(a, b), std::max(a, b), b < a};
}

// A letter of the text: its units [first, end), its extent, and where its
// first unit begins.
struct LaidLetter : GlyphExtent
{
    int first = 0;
    int end = 0;
    double unitFront = 0.0;
};

// The letters of the text in the font, in text order. A letter ends where
// the one drawn after it begins (kerning moves that, and a joiner's glyph
// may move the pen by nothing whatever its advance), and the letters of a
// ligature (one glyph) are divided where the layout's own cursor stands
// between them.
inline std::vector<LaidLetter> LaidOutLetters(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    const QTextLine line = SetOnOneLine(layout);
    std::vector<LaidLetter> letters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype from = 0, to = finder.toNextBoundary(); to > 0; from = to, to = finder.toNextBoundary()) {
        LaidLetter letter;
        static_cast<GlyphExtent&>(letter) =
            ExtentOf(line, static_cast<int>(from), static_cast<int>(to - from));
        letter.first = static_cast<int>(from);
        letter.end = static_cast<int>(to);
        letter.unitFront = ExtentOf(line, static_cast<int>(from), 1).front();
        letters.push_back(letter);
    }
    for (LaidLetter& letter : letters)
        for (const LaidLetter& after : letters)
            if (after.left > letter.left && after.left < letter.right && after.right > after.left)
                letter.right = after.left;
    for (size_t first = 0; first < letters.size();) {
        size_t end = first + 1;
        while (end < letters.size() && letters[end].left == letters[first].left &&
               letters[end].right == letters[first].right)
            ++end;
        for (size_t k = first + 1; k < end; ++k) {
            const qreal cut = line.cursorToX(letters[k].first);
            (letters[k].rightToLeft ? letters[k - 1].left : letters[k - 1].right) = cut;
            (letters[k].rightToLeft ? letters[k].right : letters[k].left) = cut;
        }
        first = end;
    }
    return letters;
}

} // namespace qmtest
