#include "library/ui/VizuDialog_Message.h"

#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuModule_Strings_Escapes.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuDialogLabel.h"
#include "library/ui/VizuDialogLogo.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuLink.h"
#include "library/ui/VizuModule_WindowManager.h"

#include <algorithm>
#include <cmath>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextLayout>

namespace {

using VizuConstUtil_Dialog::e_DialogResult;

constexpr int32_t kMinimumWidth = 360;
constexpr int32_t kMaximumSize = 32000;
constexpr int32_t kLineHeight = 15;
constexpr int32_t kRowHeight = 20;
// A bold label is measured at its width divided by this.
constexpr double kBoldWidthFactor = 1.07;

const QString kHasCheckBox = QStringLiteral("HasCheckBox");
const QString kHasURL = QStringLiteral("HasURL");
const QString kMessageLines = QStringLiteral("MessageLines");
const QString kExplanationLines = QStringLiteral("ExplanationLines");
const QString kCurLines = QStringLiteral("CurLines");
const QString kMinLines = QStringLiteral("MinLines");
const QString kButton = QStringLiteral("Button");
const QString kNeverShowAgain = QStringLiteral("NeverShowAgain");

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

VizuDialog_Message::LineMeasure& Measure()
{
    static VizuDialog_Message::LineMeasure measure;
    return measure;
}

template <class Control> Control* Place(Control* control, int x, int y, int width, int height, bool visible)
{
    control->setGeometry(x, y, width, height);
    control->setVisible(visible);
    return control;
}

} // namespace

VizuDialog_Message::VizuDialog_Message(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setSizeGripEnabled(false);
    ApplySize(kMinimumWidth, 145, 145);
    CreateControls();

    p_Settings.SetValue(kHasCheckBox, !m_cbxNeverShowAgain->isHidden());
    p_Settings.SetValue(kHasURL, !m_linkURL->isHidden());
    p_Settings.SetValue(kMessageLines, 2);
    p_Settings.SetValue(kExplanationLines, 1);
    p_Settings.SetValue(kCurLines, p_Settings.Value(kMessageLines).ToInt32() +
                                       p_Settings.Value(kExplanationLines).ToInt32());
    p_Settings.SetValue(kMinLines, 3);
    p_Settings.SetValue(kButton, static_cast<int32_t>(e_DialogResult::Cancel));
    p_Settings.SetValue(kNeverShowAgain, m_cbxNeverShowAgain->isChecked());
    Reset();
}

void VizuDialog_Message::CreateControls()
{
    const QFont bold = VizuDialogLabel::DialogFont(12, true);
    const QFont plain = VizuDialogLabel::DialogFont(11, false);

    m_labMessage = Place(new VizuDialogLabel(QStringLiteral("Message"), this), 135, 25, 200, 30, true);
    m_labMessage->setFont(bold);

    m_cnvLogo = Place(new VizuDialogLogo(this), 15, 15, 100, 100, true);

    m_bbnCancel = Place(new QPushButton(QStringLiteral("Cancel"), this), 130, 110, 100, 20, false);
    m_bbnCancel->setFont(plain);
    m_bbnCancel->setAutoDefault(false);

    m_labExplanation =
        Place(new VizuDialogLabel(QStringLiteral("Explanation"), this), 135, 60, 200, 15, true);
    m_labExplanation->setFont(plain);

    m_bbnOK = Place(new QPushButton(QStringLiteral("OK"), this), 240, 110, 100, 20, true);
    m_bbnOK->setFont(plain);
    m_bbnOK->setDefault(true);

    m_bbnAlternate = Place(new QPushButton(QStringLiteral("Alt"), this), 125, 110, 100, 20, false);
    m_bbnAlternate->setFont(plain);
    m_bbnAlternate->setAutoDefault(false);

    m_cbxNeverShowAgain = Place(new QCheckBox(QStringLiteral("CheckBox"), this), 135, 80, 200, 20, true);
    m_cbxNeverShowAgain->setFont(plain);

    m_linkURL = Place(new VizuLink(this), 135, 80, 200, 20, false);
    m_linkURL->setFocusPolicy(Qt::NoFocus);

    setTabOrder(m_bbnOK, m_bbnCancel);
    setTabOrder(m_bbnCancel, m_cbxNeverShowAgain);
    setTabOrder(m_cbxNeverShowAgain, m_bbnAlternate);

    connect(m_bbnCancel, &QPushButton::clicked, this, [this] { Controls_bbnCancelAction(); });
    connect(m_bbnOK, &QPushButton::clicked, this, [this] { Controls_bbnOK_Action(); });
    connect(m_bbnAlternate, &QPushButton::clicked, this, [this] { Controls_bbnAlternate_Action(); });
    connect(m_cbxNeverShowAgain, &QCheckBox::toggled, this, [this] { Controls_cbxNeverShowAgain_Action(); });
}

void VizuDialog_Message::SetLineMeasure(LineMeasure measure)
{
    Measure() = std::move(measure);
}

e_DialogResult VizuDialog_Message::GetButton() const
{
    return VizuConstUtil_Dialog::DialogResultFromVariant(p_Settings.Value(kButton));
}

bool VizuDialog_Message::NeverShow() const
{
    return p_Settings.Value(kNeverShowAgain).ToBool();
}

void VizuDialog_Message::Reset()
{
    SetDimensions(minimumWidth(), minimumHeight());
    ShowCheckBox(false);
    SetMessage(QString(), QString());
    SetExplanation(QString());
}

void VizuDialog_Message::ApplySize(int32_t width, int32_t height, int32_t minimumHeight)
{
    // The minimum goes first: Qt holds a window at its minimum, so a window
    // that shrinks must have its minimum lowered before its height.
    setMaximumSize(kMaximumSize, kMaximumSize);
    setMinimumSize(kMinimumWidth, minimumHeight);
    resize(width, height);
    // Not resizable: only the content changes the size.
    setMaximumSize(size());
}

void VizuDialog_Message::AddHeight(int32_t delta)
{
    ApplySize(width(), height() + delta, minimumHeight() + delta);
}

void VizuDialog_Message::SetDimensions(int32_t width, int32_t height)
{
    const int32_t newWidth = std::max(width, minimumWidth());
    const int32_t newHeight = std::max(height, minimumHeight());
    const int32_t oldWidth = this->width();
    const int32_t oldHeight = this->height();
    ApplySize(newWidth, newHeight, minimumHeight());
    ChangeHeight(newHeight - oldHeight);
    ChangeWidth(newWidth - oldWidth);
}

void VizuDialog_Message::ChangeHeight(int32_t delta)
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_cbxNeverShowAgain, m_linkURL, m_bbnAlternate,
                                                            m_bbnCancel, m_bbnOK})
        VizuGUIConstUtil_UI::ShiftControl(control, delta, 0);
}

void VizuDialog_Message::ChangeWidth(int32_t delta)
{
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_labMessage, m_labExplanation, m_cbxNeverShowAgain, m_linkURL})
        VizuGUIConstUtil_UI::ResizeControl(control, 0, delta);
    VizuGUIConstUtil_UI::ShiftControl(m_bbnCancel, 0, delta);
    VizuGUIConstUtil_UI::ShiftControl(m_bbnOK, 0, delta);
}

void VizuDialog_Message::SetBackDrop(const PicturePtr& picture)
{
    m_cnvLogo->SetBackDrop(picture);
}

void VizuDialog_Message::SetMessage(const QString& title, const QString& message)
{
    VizuModule_WindowManager::SetTitle(this, title);
    const QString shown = message.isEmpty() ? title : message;
    m_labMessage->setText(shown);
    m_labMessage->update();
    SetMessageLines(_CalcLines(m_labMessage, shown));
}

void VizuDialog_Message::SetExplanation(const QString& explanation)
{
    m_labExplanation->setText(explanation);
    m_labExplanation->update();
    SetExplanationLines(_CalcLines(m_labExplanation, explanation));
}

int32_t VizuDialog_Message::_CalcLines(const QLabel* label, const QString& text)
{
    // The bold face is measured as it is drawn: the platform's bold runs wider
    // than the narrower wrap width allows for, and a measure in the plain face
    // would cut off the message's last line.
    const QFont font = label->font();
    int32_t wrapWidth = label->width();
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
        count += static_cast<int32_t>(std::ceil(height / kLineHeight));
    }
    return count;
}

int32_t VizuDialog_Message::GiveLines(const QString& key, int32_t lines)
{
    const int32_t current = p_Settings.Value(kCurLines).ToInt32();
    const int32_t wanted =
        std::max(current + lines - p_Settings.Value(key).ToInt32(), p_Settings.Value(kMinLines).ToInt32());
    if (wanted == current) return 0;
    const int32_t delta = wanted - current;
    p_Settings.SetValue(kCurLines, wanted);
    p_Settings.SetValue(key, p_Settings.Value(key).ToInt32() + delta);
    const int32_t pixels = kLineHeight * delta;
    AddHeight(pixels);
    ChangeHeight(pixels);
    return pixels;
}

void VizuDialog_Message::SetMessageLines(int32_t lines)
{
    const int32_t pixels = GiveLines(kMessageLines, lines);
    if (pixels == 0) return;
    VizuGUIConstUtil_UI::ResizeControl(m_labMessage, pixels, 0);
    VizuGUIConstUtil_UI::ShiftControl(m_labExplanation, pixels, 0);
}

void VizuDialog_Message::SetExplanationLines(int32_t lines)
{
    const int32_t pixels = GiveLines(kExplanationLines, lines);
    if (pixels == 0) return;
    VizuGUIConstUtil_UI::ResizeControl(m_labExplanation, pixels, 0);
}

void VizuDialog_Message::ShowCheckBox(bool show)
{
    if (show == p_Settings.Value(kHasCheckBox).ToBool()) return;
    p_Settings.SetValue(kHasCheckBox, show);
    const int32_t delta = show ? kRowHeight : -kRowHeight;
    AddHeight(delta);
    ChangeHeight(delta);
    m_cbxNeverShowAgain->setVisible(show);
    StackRows();
}

void VizuDialog_Message::ShowURL(const QString& url, const QString& text)
{
    const bool show = !url.isEmpty();
    if (show == p_Settings.Value(kHasURL).ToBool()) return;
    p_Settings.SetValue(kHasURL, show);
    const int32_t delta = show ? kRowHeight : -kRowHeight;
    AddHeight(delta);
    ChangeHeight(delta);
    m_linkURL->setVisible(show);
    m_linkURL->URL(url);
    m_linkURL->Text(text.isEmpty() ? url : text);
    m_linkURL->update();
    StackRows();
}

void VizuDialog_Message::StackRows()
{
    // With both rows shown the link takes the upper one, so the two never overlap.
    const bool both = p_Settings.Value(kHasCheckBox).ToBool() && p_Settings.Value(kHasURL).ToBool();
    m_linkURL->move(m_linkURL->x(), m_cbxNeverShowAgain->y() - (both ? kRowHeight : 0));
}

void VizuDialog_Message::SetButtonCaption(QPushButton* button, const QString& caption)
{
    if (!button) return;
    button->setText(caption);
    const int needed = button->sizeHint().width();
    if (needed <= button->width()) return;
    // Alternate stands at the left, next to the icon: it grows the other way.
    const int left = button == m_bbnAlternate ? button->x() : button->x() - (needed - button->width());
    button->setGeometry(left, button->y(), needed, button->height());
}

void VizuDialog_Message::Answer(e_DialogResult result)
{
    p_Settings.SetValue(kButton, static_cast<int32_t>(result));
    done(static_cast<int>(result));
}

void VizuDialog_Message::Controls_bbnOK_Action()
{
    Answer(e_DialogResult::OK);
}

void VizuDialog_Message::Controls_bbnCancelAction()
{
    Answer(e_DialogResult::Cancel);
}

void VizuDialog_Message::Controls_bbnAlternate_Action()
{
    Answer(e_DialogResult::Alternate);
}

void VizuDialog_Message::Controls_cbxNeverShowAgain_Action()
{
    p_Settings.SetValue(kNeverShowAgain, m_cbxNeverShowAgain->isChecked());
}

void VizuDialog_Message::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_opened) return;
    m_opened = true;
    HandleEvent_Open();
}

void VizuDialog_Message::HandleEvent_Open()
{
    VizuModule_Log::LogInfo(QStringLiteral("VizuDialog_Message.HandleEvent_Open : Showing Message Dialog"));
    VizuConstUtil_System::BringCurrentProcessToFront(true);
    VizuModule_WindowManager::BringToForeground(this);
}
