#include "library/ui/VizuDialog_Input.h"

#include "library/core/VizuConstUtil_System.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuDialog_Message.h"
#include "library/ui/VizuDialogLabel.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuModule_WindowManager.h"

#include <algorithm>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using VizuConstUtil_Dialog::e_DialogResult;

constexpr int32_t kMinimumWidth = 480;
constexpr int32_t kMinimumHeight = 165;
constexpr int32_t kMaximumSize = 32000;
constexpr int32_t kLineHeight = 15;
constexpr int32_t kRowHeight = 20;

const QString kHasCheckBox = QStringLiteral("HasCheckBox");
const QString kMessageLines = QStringLiteral("MessageLines");
const QString kExplanationLines = QStringLiteral("ExplanationLines");
const QString kCurLines = QStringLiteral("CurLines");
const QString kMinLines = QStringLiteral("MinLines");
const QString kInput = QStringLiteral("Input");
const QString kButton = QStringLiteral("Button");
const QString kNeverShowAgain = QStringLiteral("NeverShowAgain");

template <class Control> Control* Place(Control* control, int x, int y, int width, int height, bool visible)
{
    control->setGeometry(x, y, width, height);
    control->setVisible(visible);
    return control;
}

} // namespace

VizuDialog_Input::VizuDialog_Input(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setSizeGripEnabled(false);
    ApplySize(kMinimumWidth, kMinimumHeight, kMinimumHeight);
    CreateControls();

    p_Settings.SetValue(kHasCheckBox, !m_cbxNeverShowAgain->isHidden());
    p_Settings.SetValue(kMessageLines, 1);
    p_Settings.SetValue(kExplanationLines, 1);
    p_Settings.SetValue(kCurLines, p_Settings.Value(kMessageLines).ToInt32() +
                                       p_Settings.Value(kExplanationLines).ToInt32());
    p_Settings.SetValue(kMinLines, 2);
    p_Settings.SetValue(kInput, QString());
    p_Settings.SetValue(kButton, static_cast<int32_t>(e_DialogResult::Cancel));
    p_Settings.SetValue(kNeverShowAgain, m_cbxNeverShowAgain->isChecked());
    Reset();
}

void VizuDialog_Input::CreateControls()
{
    const QFont plain = VizuDialogLabel::DialogFont(11, false);

    m_labMessage = Place(new VizuDialogLabel(QStringLiteral("Message"), this), 135, 25, 320, 15, true);
    m_labMessage->setFont(VizuDialogLabel::DialogFont(12, true));

    m_cnvLogo = Place(new VizuDialogLogo(this), 15, 15, 100, 100, true);

    m_bbnCancel = Place(new QPushButton(QStringLiteral("Cancel"), this), 15, 130, 100, 20, false);
    m_bbnCancel->setFont(plain);
    m_bbnCancel->setAutoDefault(false);

    m_bbnOK = Place(new QPushButton(QStringLiteral("OK"), this), 360, 130, 100, 20, true);
    m_bbnOK->setFont(plain);
    m_bbnOK->setDefault(true);

    m_bbnAlternate = Place(new QPushButton(QStringLiteral("Alt"), this), 245, 130, 100, 20, false);
    m_bbnAlternate->setFont(plain);
    m_bbnAlternate->setAutoDefault(false);

    m_teaInput = Place(new QPlainTextEdit(this), 135, 70, 320, 25, true);
    m_teaInput->setFont(VizuDialogLabel::DialogFont(10, false));
    m_teaInput->setTabChangesFocus(true);
    m_teaInput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_teaInput->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_teaInput->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The selection stays visible while another control has the focus.
    QPalette palette = m_teaInput->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    m_teaInput->setPalette(palette);

    m_cbxNeverShowAgain = Place(new QCheckBox(QStringLiteral("CheckBox"), this), 135, 100, 320, 20, true);
    m_cbxNeverShowAgain->setFont(plain);

    m_labExplanation =
        Place(new VizuDialogLabel(QStringLiteral("Explanation"), this), 135, 45, 320, 15, true);
    m_labExplanation->setFont(plain);

    setTabOrder(m_bbnOK, m_bbnCancel);
    setTabOrder(m_bbnCancel, m_bbnAlternate);
    setTabOrder(m_bbnAlternate, m_teaInput);
    setTabOrder(m_teaInput, m_cbxNeverShowAgain);

    connect(m_bbnCancel, &QPushButton::clicked, this, [this] { Controls_bbnCancelAction(); });
    connect(m_bbnOK, &QPushButton::clicked, this, [this] { Controls_bbnOK_Action(); });
    connect(m_bbnAlternate, &QPushButton::clicked, this, [this] { Controls_bbnAlternate_Action(); });
    connect(m_cbxNeverShowAgain, &QCheckBox::toggled, this, [this] { Controls_cbxNeverShowAgain_Action(); });
}

e_DialogResult VizuDialog_Input::GetButton() const
{
    return VizuConstUtil_Dialog::DialogResultFromVariant(p_Settings.Value(kButton));
}

QString VizuDialog_Input::GetInput() const
{
    return p_Settings.Value(kInput).ToText();
}

bool VizuDialog_Input::NeverShow() const
{
    return p_Settings.Value(kNeverShowAgain).ToBool();
}

void VizuDialog_Input::Reset()
{
    SetDimensions(minimumWidth(), minimumHeight());
    ShowCheckBox(false);
    SetMessage(QString(), QString());
    SetInput(QString());
}

void VizuDialog_Input::ApplySize(int32_t width, int32_t height, int32_t minimumHeight)
{
    // The minimum goes first: Qt holds a window at its minimum, so a window
    // that shrinks must have its minimum lowered before its height.
    setMaximumSize(kMaximumSize, kMaximumSize);
    setMinimumSize(kMinimumWidth, minimumHeight);
    resize(width, height);
    // Not resizable: only the content changes the size.
    setMaximumSize(size());
}

void VizuDialog_Input::SetDimensions(int32_t width, int32_t height)
{
    const int32_t newWidth = std::max(width, minimumWidth());
    const int32_t newHeight = std::max(height, minimumHeight());
    const int32_t oldWidth = this->width();
    const int32_t oldHeight = this->height();
    ApplySize(newWidth, newHeight, minimumHeight());
    ChangeHeight(newHeight - oldHeight);
    ChangeWidth(newWidth - oldWidth);
}

void VizuDialog_Input::ChangeHeight(int32_t delta)
{
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_cbxNeverShowAgain, m_bbnAlternate, m_bbnCancel, m_bbnOK})
        VizuGUIConstUtil_UI::ShiftControl(control, delta, 0);
    VizuGUIConstUtil_UI::ResizeControl(m_teaInput, delta, 0);
}

void VizuDialog_Input::ChangeWidth(int32_t delta)
{
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_labMessage, m_labExplanation, m_cbxNeverShowAgain})
        VizuGUIConstUtil_UI::ResizeControl(control, 0, delta);
    VizuGUIConstUtil_UI::ShiftControl(m_bbnCancel, 0, delta);
    VizuGUIConstUtil_UI::ShiftControl(m_bbnOK, 0, delta);
    VizuGUIConstUtil_UI::ResizeControl(m_teaInput, 0, delta);
}

void VizuDialog_Input::SetBackDrop(const PicturePtr& picture)
{
    m_cnvLogo->SetBackDrop(picture);
}

void VizuDialog_Input::SetInput(const QString& text)
{
    m_teaInput->setPlainText(text);
}

void VizuDialog_Input::SetMessage(const QString& title, const QString& message)
{
    VizuModule_WindowManager::SetTitle(this, title);
    const QString shown = message.isEmpty() ? title : message;
    m_labMessage->setText(shown);
    m_labMessage->update();
    SetMessageLines(VizuDialog_Message::_CalcLines(m_labMessage, shown));
}

void VizuDialog_Input::SetExplanation(const QString& explanation)
{
    m_labExplanation->setText(explanation);
    m_labExplanation->update();
    SetExplanationLines(VizuDialog_Message::_CalcLines(m_labExplanation, explanation));
}

int32_t VizuDialog_Input::GiveLines(const QString& key, int32_t lines)
{
    const int32_t current = p_Settings.Value(kCurLines).ToInt32();
    const int32_t wanted =
        std::max(current + lines - p_Settings.Value(key).ToInt32(), p_Settings.Value(kMinLines).ToInt32());
    if (wanted == current) return 0;
    const int32_t delta = wanted - current;
    p_Settings.SetValue(kCurLines, wanted);
    p_Settings.SetValue(key, p_Settings.Value(key).ToInt32() + delta);
    const int32_t pixels = kLineHeight * delta;
    // The text area moves by the change and keeps its height. A shrinking
    // window moves it up first, so the area never needs a height below 0.
    const auto moveArea = [this, pixels] {
        VizuGUIConstUtil_UI::ShiftControl(m_teaInput, pixels, 0);
        VizuGUIConstUtil_UI::ResizeControl(m_teaInput, -pixels, 0);
    };
    if (pixels < 0) moveArea();
    ApplySize(width(), height() + pixels, minimumHeight() + pixels);
    ChangeHeight(pixels);
    if (pixels > 0) moveArea();
    return pixels;
}

void VizuDialog_Input::SetMessageLines(int32_t lines)
{
    const int32_t pixels = GiveLines(kMessageLines, lines);
    if (pixels == 0) return;
    VizuGUIConstUtil_UI::ResizeControl(m_labMessage, pixels, 0);
    VizuGUIConstUtil_UI::ShiftControl(m_labExplanation, pixels, 0);
}

void VizuDialog_Input::SetExplanationLines(int32_t lines)
{
    const int32_t pixels = GiveLines(kExplanationLines, lines);
    if (pixels == 0) return;
    VizuGUIConstUtil_UI::ResizeControl(m_labExplanation, pixels, 0);
}

void VizuDialog_Input::ShowCheckBox(bool show)
{
    if (show == p_Settings.Value(kHasCheckBox).ToBool()) return;
    p_Settings.SetValue(kHasCheckBox, show);
    VizuGUIConstUtil_UI::ResizeControl(m_teaInput, show ? -kRowHeight : kRowHeight, 0);
    m_cbxNeverShowAgain->setVisible(show);
}

void VizuDialog_Input::SetButtonCaption(QPushButton* button, const QString& caption)
{
    if (!button) return;
    button->setText(caption);
    const int needed = button->sizeHint().width();
    if (needed <= button->width()) return;
    const int left = button == m_bbnOK ? button->x() - (needed - button->width()) : button->x();
    button->setGeometry(left, button->y(), needed, button->height());
}

void VizuDialog_Input::Answer(e_DialogResult result)
{
    p_Settings.SetValue(kButton, static_cast<int32_t>(result));
    done(static_cast<int>(result));
}

void VizuDialog_Input::Controls_bbnOK_Action()
{
    p_Settings.SetValue(kButton, static_cast<int32_t>(e_DialogResult::OK));
    p_Settings.SetValue(kInput, m_teaInput->toPlainText());
    done(static_cast<int>(e_DialogResult::OK));
}

void VizuDialog_Input::Controls_bbnCancelAction()
{
    Answer(e_DialogResult::Cancel);
}

void VizuDialog_Input::Controls_bbnAlternate_Action()
{
    Answer(e_DialogResult::Alternate);
}

void VizuDialog_Input::Controls_cbxNeverShowAgain_Action()
{
    p_Settings.SetValue(kNeverShowAgain, m_cbxNeverShowAgain->isChecked());
}

void VizuDialog_Input::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_opened) return;
    m_opened = true;
    HandleEvent_Open();
}

void VizuDialog_Input::HandleEvent_Open()
{
    VizuModule_Log::LogInfo(QStringLiteral("VizuDialog_Input.HandleEvent_Open : Showing Input Dialog"));
    VizuConstUtil_System::BringCurrentProcessToFront(true);
    VizuModule_WindowManager::BringToForeground(this);
}
