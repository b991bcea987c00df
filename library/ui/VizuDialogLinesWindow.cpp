/*
 * Keeps a dialog's height in step with the lines its message and explanation need. A new text goes
 * through _CalcLines to a line count, GiveLines turns the count into pixels and grows the window,
 * and the label is then resized by the same pixels. The counts live in p_Settings, so both labels
 * and StoreLineKeys must be in place before a text is set.
 */
#include "library/ui/VizuDialogLinesWindow.h"

#include "library/core/VizuModule_Strings_Escapes.h"
#include "library/ui/VizuDialogLabel.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuModule_Graphics.h"

#include <algorithm>
#include <cmath>
#include <QLabel>
#include <QTextLayout>

namespace {

constexpr int32_t kMaximumSize = 32000;
constexpr int32_t kLineHeight = 15;
// A bold label is measured at its width divided by this.
constexpr double kBoldWidthFactor = 1.07;

const QString kMessageLines = QStringLiteral("MessageLines");
const QString kExplanationLines = QStringLiteral("ExplanationLines");
const QString kCurLines = QStringLiteral("CurLines");
const QString kMinLines = QStringLiteral("MinLines");

// Uses the wrapping that the label itself draws with, so at equal width and font the breaks fall
// in the same places.
double MeasureText(const QFont& font, int32_t wrapWidth, const QString& paragraph)
{
    QTextLayout layout(paragraph, font);
    layout.setTextOption(VizuDialogLabel::WrapOption());
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(wrapWidth, 1));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

VizuDialogLinesWindow::LineMeasure& Measure()
{
    static VizuDialogLinesWindow::LineMeasure measure;
    return measure;
}

} // namespace

VizuDialogLinesWindow::VizuDialogLinesWindow(QWidget* parent, QString openedLine, int32_t minimumWidth,
                                             int32_t height)
    : VizuDialogWindow(parent, std::move(openedLine)), m_minimumWidth(minimumWidth)
{
    ApplySize(minimumWidth, height, height);
}

void VizuDialogLinesWindow::CreateExplanationLabel(const QRect& geometry)
{
    m_labExplanation = VizuGUIConstUtil_UI::PlaceControl(
        new VizuDialogLabel(QStringLiteral("Explanation"), this), geometry, true);
    m_labExplanation->setFont(VizuModule_Graphics::LabelFont(11, false));
}

// CurLines starts as the sum of the two labels' lines; GiveLines keeps it so by changing it and
// one label's count by the same delta.
void VizuDialogLinesWindow::StoreLineKeys(int32_t messageLines, int32_t explanationLines,
                                          int32_t minimumLines)
{
    p_Settings.SetValue(kMessageLines, messageLines);
    p_Settings.SetValue(kExplanationLines, explanationLines);
    p_Settings.SetValue(kCurLines, p_Settings.Value(kMessageLines).ToInt32() +
                                       p_Settings.Value(kExplanationLines).ToInt32());
    p_Settings.SetValue(kMinLines, minimumLines);
}

void VizuDialogLinesWindow::SetLineMeasure(LineMeasure measure)
{
    Measure() = std::move(measure);
}

// The maximum still equals the size set by the previous call, so it is lifted first; otherwise
// resize could not make the window larger.
void VizuDialogLinesWindow::ApplySize(int32_t width, int32_t height, int32_t minimumHeight)
{
    // The minimum goes first: Qt holds a window at its minimum, so a window
    // that shrinks must have its minimum lowered before its height.
    setMaximumSize(kMaximumSize, kMaximumSize);
    setMinimumSize(m_minimumWidth, minimumHeight);
    resize(width, height);
    // Not resizable: only the content changes the size.
    setMaximumSize(size());
}

// The minimum moves too, so that SetDimensions cannot later squeeze out lines the labels were
// given.
void VizuDialogLinesWindow::AddHeight(int32_t delta)
{
    ApplySize(width(), height() + delta, minimumHeight() + delta);
}

void VizuDialogLinesWindow::SetDimensions(int32_t width, int32_t height)
{
    const int32_t newWidth = std::max(width, minimumWidth());
    const int32_t newHeight = std::max(height, minimumHeight());
    // Read before ApplySize changes them, as the controls move by the difference: going from 450
    // to 500 wide passes 50 to ChangeWidth.
    const int32_t oldWidth = this->width();
    const int32_t oldHeight = this->height();
    ApplySize(newWidth, newHeight, minimumHeight());
    ChangeHeight(newHeight - oldHeight);
    ChangeWidth(newWidth - oldWidth);
}

void VizuDialogLinesWindow::MessageShown(const QString& shown)
{
    SetMessageLines(_CalcLines(labMessage(), shown));
}

void VizuDialogLinesWindow::SetExplanation(const QString& explanation)
{
    m_labExplanation->setText(explanation);
    m_labExplanation->update();
    SetExplanationLines(_CalcLines(m_labExplanation, explanation));
}

int32_t VizuDialogLinesWindow::_CalcLines(const QLabel* label, const QString& text)
{
    // The bold face is measured as it is drawn: the platform's bold runs wider
    // than the narrower wrap width allows for, and a measure in the plain face
    // would cut off the message's last line.
    const QFont font = label->font();
    int32_t wrapWidth = label->width();
    // A bold label 400 wide is measured at 373.
    if (font.bold()) wrapWidth = static_cast<int32_t>(wrapWidth / kBoldWidthFactor);
    const LineMeasure& measure = Measure();
    int32_t count = 0;
    for (const QString& paragraph : VizuModule_Strings::SplitByEOL(text)) {
        if (paragraph.isEmpty()) {
            ++count;
            continue;
        }
        const double height =
            measure ? measure(font, wrapWidth, paragraph) : MeasureText(font, wrapWidth, paragraph);
        // Rounded up per paragraph: two paragraphs of 16 pixels count as 4 lines, though 32 pixels
        // together would fit in 3.
        count += static_cast<int32_t>(std::ceil(height / kLineHeight));
    }
    return count;
}

// The total is held at MinLines, and the label's count moves by the delta that remains. With
// counts of 2 and 2 and a minimum of 4, a message of 5 lines gives 4 + 5 - 2 = 7, so 3 lines or 45
// pixels more. Going back to 1 line gives 3, held at 4: the delta is -3 and the message keeps room
// for 2 lines, not 1.
int32_t VizuDialogLinesWindow::GiveLines(const QString& key, int32_t lines)
{
    const int32_t current = p_Settings.Value(kCurLines).ToInt32();
    const int32_t wanted =
        std::max(current + lines - p_Settings.Value(key).ToInt32(), p_Settings.Value(kMinLines).ToInt32());
    if (wanted == current) return 0;
    const int32_t delta = wanted - current;
    p_Settings.SetValue(kCurLines, wanted);
    p_Settings.SetValue(key, p_Settings.Value(key).ToInt32() + delta);
    const int32_t pixels = kLineHeight * delta;
    GrowForLines(pixels);
    return pixels;
}

void VizuDialogLinesWindow::GrowForLines(int32_t pixels)
{
    AddHeight(pixels);
    ChangeHeight(pixels);
}

void VizuDialogLinesWindow::SetMessageLines(int32_t lines)
{
    const int32_t pixels = GiveLines(kMessageLines, lines);
    if (pixels == 0) return;
    // GiveLines has already grown the window; the message now takes that room and the explanation
    // under it moves by as much.
    VizuGUIConstUtil_UI::ResizeControl(labMessage(), pixels, 0);
    VizuGUIConstUtil_UI::ShiftControl(m_labExplanation, pixels, 0);
}

void VizuDialogLinesWindow::SetExplanationLines(int32_t lines)
{
    const int32_t pixels = GiveLines(kExplanationLines, lines);
    if (pixels == 0) return;
    VizuGUIConstUtil_UI::ResizeControl(m_labExplanation, pixels, 0);
}
