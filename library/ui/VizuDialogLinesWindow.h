#pragma once

#include "library/ui/VizuDialogWindow.h"

#include <cstdint>
#include <functional>
#include <QString>

class QFont;
class QLabel;

// The message and input windows: a dialog window with an explanation under
// its message, whose height follows the text of the two labels, counted in
// 15-pixel lines, and whose controls it moves and sizes itself. Its width is
// the caller's, never below its minimum; the user cannot resize it.
class VizuDialogLinesWindow : public VizuDialogWindow
{
    Q_OBJECT

public:
    QLabel* labExplanation() const { return m_labExplanation; }

    // Each at least the window's minimum; the controls below and at the right follow.
    void SetDimensions(int32_t width, int32_t height);
    // Lines are counted at the label's present width, so the size comes first.
    void SetExplanation(const QString& explanation);

    // The height in pixels that a paragraph takes in the font, wrapped at the width.
    using LineMeasure = std::function<double(const QFont& font, int32_t wrapWidth, const QString& paragraph)>;
    // Tests put a fixed measure in place of the text measure; an empty function restores it.
    static void SetLineMeasure(LineMeasure measure);
    // The 15-pixel lines the text needs in the label, at its width and in its
    // font (a bold one at its width divided by 1.07): each paragraph as many
    // as it wraps to, an empty one one, an empty text none.
    static int32_t _CalcLines(const QLabel* label, const QString& text);

protected:
    // Made at its minimum width and at the height, which is also its minimum.
    VizuDialogLinesWindow(QWidget* parent, QString openedLine, int32_t minimumWidth, int32_t height);

    void CreateExplanationLabel(const QRect& geometry);
    // The labels' starting lines and the least lines of both together.
    void StoreLineKeys(int32_t messageLines, int32_t explanationLines, int32_t minimumLines);

    // The window's height and minimum height change together.
    void AddHeight(int32_t delta);
    // The controls below the labels move by the change of height; those at
    // the right move, and the wide ones widen, by the change of width.
    virtual void ChangeHeight(int32_t delta) = 0;
    virtual void ChangeWidth(int32_t delta) = 0;
    // The labels gained (or gave back) that many pixels: the window and the
    // controls below them follow.
    virtual void GrowForLines(int32_t pixels);

    void MessageShown(const QString& shown) override;

private:
    void ApplySize(int32_t width, int32_t height, int32_t minimumHeight);
    // Room for the label's lines, as far as the least lines allow; answers
    // the pixels the label grew by.
    int32_t GiveLines(const QString& key, int32_t lines);
    void SetMessageLines(int32_t lines);
    void SetExplanationLines(int32_t lines);

    const int32_t m_minimumWidth;
    QLabel* m_labExplanation = nullptr;
};
