/*
 * Draws the title bands above the panes into stored pictures and keeps the copy and paste style
 * controls in step with the focused field. UpdateStats works out the length ratio and its colour,
 * then has the editable pane's band redrawn with them and asks the canvas to repaint. UpdateStyle
 * sets enabled states, tool tips and captions, leaving the style number to SetStyleCaption, which
 * finds a caption line with room for it.
 */
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuCanvas.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuModule_Graphics.h"
#include "model/assignment/QMAssignment.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "model/styles/QMCombStyles.h"
#include "textkit/base/FTUtilities.h"
#include "ui/QMEditField.h"
#include "ui/QMFrettlingWindow.h"

#include <cmath>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QTextDocument>

namespace {

// Red, green and blue as 0xRRGGBB; QColor::fromRgb ignores the missing alpha and gives an opaque
// colour.
constexpr uint32_t kOriginalBand = 0x42619C;
constexpr uint32_t kFrettledBand = 0x4A8B49;
constexpr uint32_t kLockedBand = 0xA0A0A0;
constexpr uint32_t kBorder = 0x192E6B;
constexpr uint32_t kYellow = 0xFFEE00;
constexpr uint32_t kWhite = 0xFFFFFF;

// A tool tip takes text that looks like markup as markup: a style name from a
// document is shown as it stands.
QString PlainToolTip(const QString& text)
{
    // A style named "<b>Head</b>" is escaped and so appears with its brackets instead of as bold
    // text.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

// Both sides must pass before a picture is made. If the width fails, the height is not checked, so
// one failure is reported.
bool CheckSize(const QString& method, const QString& name, const QWidget* canvas)
{
    return VizuConstUtil_Number::CheckPositiveNumber(method, canvas->width(), name + QStringLiteral(" Width"),
                                                     0, -1) &&
           VizuConstUtil_Number::CheckPositiveNumber(method, canvas->height(),
                                                     name + QStringLiteral(" Height"), 0, -1);
}

// The band with its outline and caption; the painter is left open for more.
void DrawBand(QPainter& painter, const QSize& size, uint32_t band, const QString& caption)
{
    const QRect whole(0, 0, size.width(), size.height());
    painter.fillRect(whole, QColor::fromRgb(band));
    painter.setPen(QColor::fromRgb(kBorder));
    // drawRect puts its right and bottom lines one pixel beyond the given size, so a 390 by 25
    // band is outlined as 389 by 24 to keep them inside.
    painter.drawRect(whole.adjusted(0, 0, -1, -1));
    painter.setFont(VizuModule_Graphics::LabelFont(13, false, FTUtilities::getDefaultFontName()));
    painter.setPen(QColor::fromRgb(kWhite));
    // The y value is the text's baseline, 8 pixels above the lower edge: 17 in a band 25 high.
    painter.drawText(5, size.height() - 8, caption);
}

} // namespace

void QMFrettlingWindow::UpdateOriginalTextTitleCanvasBuffer()
{
    // A canvas without a usable size leaves the previous picture in place.
    if (!CheckSize(QStringLiteral("QMFrettlingWindow.UpdateOriginalTextTitleCanvasBuffer"),
                   QStringLiteral("Original Contents Title"), m_cnvOriginalContentsTitle))
        return;
    QImage picture(m_cnvOriginalContentsTitle->size(), QImage::Format_RGB32);
    {
        // The inner block ends the painter before the picture is stored, since an image should not
        // be copied while it is still being painted on.
        QPainter painter(&picture);
        DrawBand(painter, picture.size(), kOriginalBand,
                 VizuConstUtil_Language::GetTextCaption(QStringLiteral("FrettlingWindow_OriginalContents"),
                                                        false));
    }
    p_OriginalTextTitleCanvasBuffer = picture;
}

void QMFrettlingWindow::UpdateFrettledTextTitleCanvasBuffer()
{
    if (!CheckSize(QStringLiteral("QMFrettlingWindow.UpdateFrettledTextTitleCanvasBuffer"),
                   QStringLiteral("Frettled Contents Title"), m_cnvFrettledContentsTitle))
        return;
    // With no assignment, stories or current story, the band is drawn in its unlocked form.
    const auto stories = p_Assignment ? p_Assignment->cp_Stories() : nullptr;
    const bool locked = stories && stories->HasCurrent() && stories->IsCurrentStoryLocked();
    QImage picture(m_cnvFrettledContentsTitle->size(), QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        DrawBand(painter, picture.size(), locked ? kLockedBand : kFrettledBand,
                 VizuConstUtil_Language::GetTextCaption(
                     locked ? QStringLiteral("FrettlingWindow_FrettledContents_Locked")
                            : QStringLiteral("FrettlingWindow_FrettledContents"),
                     false));
        const QFont font = VizuModule_Graphics::LabelFont(10, false, FTUtilities::getDefaultFontName());
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(p_RatioTextColor));
        const int textWidth = static_cast<int>(QFontMetricsF(font).horizontalAdvance(p_RatioText));
        // Right-aligned with a margin of 5: on a canvas 390 wide, a text 100 wide starts at 285.
        painter.drawText(picture.width() - textWidth - 5, picture.height() - 8, p_RatioText);
    }
    p_FrettledTextTitleCanvasBuffer = picture;
}

// Takes the edited length from the field, not the story, so typing that has not been saved is
// counted too. A null story counts as original length 0.
void QMFrettlingWindow::UpdateStats()
{
    const auto stories = p_Assignment->cp_Stories();
    if (!stories || !stories->HasCurrent()) {
        ClearStats();
        return;
    }
    const QMStoryPtr story = stories->GetCurrentStory();
    const int32_t original = story ? story->GetOriginalLength() : 0;
    const int32_t frettled = m_steFrettledContents->GetTextLength();
    p_RatioText =
        VizuConstUtil_Language::GetTextCaption(QStringLiteral("FrettlingWindow_CharactersRatio"), false) +
        QLatin1Char(' ') + QString::number(frettled) + QLatin1Char('/') + QString::number(original);
    // Yellow only when the edited text is longer: 120/100 is yellow, 100/100 stays white.
    p_RatioTextColor = original < frettled ? kYellow : kWhite;
    // Text and colour must be set before this, because they are painted into the picture; update()
    // then schedules the repaint.
    UpdateFrettledTextTitleCanvasBuffer();
    m_cnvFrettledContentsTitle->update();
}

// With no field focused, both commands are disabled. Button and label get the same state and tool
// tip, as either one can start the command.
void QMFrettlingWindow::UpdateStyle()
{
    const QMEditField* field = GetFocusedEditField();
    const bool canCopy = field && field->CanCopyStyle();
    const bool canPaste = field && field->CanPasteStyle();
    const auto combStyles = p_Assignment->cp_CombStyles();
    const auto caption = [](const char* key) {
        return VizuModule_Localization::GetLocalizedButtonCaption(QString::fromLatin1(key), true, QString());
    };
    const auto helpTag = [](const char* key) {
        return VizuConstUtil_Language::GetTextHelpTag(QString::fromLatin1(key), false);
    };
    // -1 tells SetStyleCaption to show no number; 0 is still shown as a style number.
    const int32_t copyID = canCopy ? field->GetSelectedStyleID() : -1;
    // Does not depend on canPaste, so the copied style's number stays visible while pasting is
    // disabled.
    const int32_t pasteID = combStyles && combStyles->HasCopiedStyle() ? combStyles->GetCopiedStyleID() : -1;
    QString copyTag = helpTag("CopyStyle");
    if (canCopy)
        copyTag = helpTag("CopyStyleInfo") + (combStyles ? combStyles->GetStyleName(copyID) : QString());
    QString pasteTag = helpTag("PasteStyle");
    // A pasteID of 0 or more implies that combStyles is not null, which is why it is used here
    // without another test.
    if (pasteID >= 0) pasteTag = helpTag("PasteStyleInfo") + combStyles->GetCopiedStyleName();
    VizuGUIConstUtil_UI::SetControlEnabled(m_bbnCopyStyle, canCopy);
    VizuGUIConstUtil_UI::SetControlEnabled(m_labCopyStyle, canCopy);
    VizuGUIConstUtil_UI::SetControlEnabled(m_bbnPasteStyle, canPaste);
    VizuGUIConstUtil_UI::SetControlEnabled(m_labPasteStyle, canPaste);
    copyTag = PlainToolTip(copyTag);
    pasteTag = PlainToolTip(pasteTag);
    m_bbnCopyStyle->setToolTip(copyTag);
    m_labCopyStyle->setToolTip(copyTag);
    m_bbnPasteStyle->setToolTip(pasteTag);
    m_labPasteStyle->setToolTip(pasteTag);
    SetStyleCaption(m_labCopyStyle, caption("CopyStyle"), copyID);
    SetStyleCaption(m_labPasteStyle, caption("PasteStyle"), pasteID);
}

// Always starts from the bare caption, so a number from an earlier call is dropped before the new
// one is placed.
void QMFrettlingWindow::SetStyleCaption(QLabel* label, const QString& caption, int32_t styleID)
{
    label->setText(caption);
    // Fitted to the caption's own words first, since the search for a line with room measures
    // against the resulting width.
    FitToolbarLabel(label);
    if (styleID >= 0) {
        // The number goes on the caption's last line, unless a language's
        // longer word leaves it no room there: the label holds two lines, and
        // a third would be cut off.
        const QString number = QStringLiteral(" #") + QString::number(styleID);
        // Even an empty caption splits into one empty line, so lines[line] exists below.
        QStringList lines = caption.split(QLatin1Char('\n'));
        const QFontMetricsF metrics(label->font());
        qsizetype line = lines.size() - 1;
        // Walks up from the last line. If "Style #12" needs 52 pixels in a label 50 wide, "Paste
        // #12" on the line above is tried next; the walk stops at the first line.
        while (line > 0 && std::ceil(metrics.horizontalAdvance(lines[line] + number)) + 2 > label->width())
            --line;
        // If the first line has no room either, the number goes back to the last line.
        if (std::ceil(metrics.horizontalAdvance(lines[line] + number)) + 2 > label->width())
            line = lines.size() - 1;
        lines[line] += number;
        label->setText(lines.join(QLatin1Char('\n')));
        // The number may be the widest word now; it is measured on its own, because a blank
        // precedes it.
        FitToolbarLabel(label);
    }
    label->update();
}
