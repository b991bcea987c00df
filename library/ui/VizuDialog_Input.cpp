/*
 * Lets the user type a text and keeps it beyond the life of the text area. SetInput fills only the
 * area, OK copies the area's text into the settings, and GetInput reads that copy, so it can be
 * called once the window has closed. The layout hooks share one rule: the text area absorbs what
 * the labels, the never-show-again row and the window's size leave over. The constructor needs the
 * controls and the stored keys in place before it calls Reset.
 */
#include "library/ui/VizuDialog_Input.h"

#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuModule_Graphics.h"
#include "library/ui/VizuSpellingTextArea.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int32_t kMinimumWidth = 480;
constexpr int32_t kMinimumHeight = 165;

const QString kInput = QStringLiteral("Input");

} // namespace

VizuDialog_Input::VizuDialog_Input(QWidget* parent)
    : VizuDialogLinesWindow(parent,
                            QStringLiteral("VizuDialog_Input.HandleEvent_Open : Showing Input Dialog"),
                            kMinimumWidth, kMinimumHeight)
{
    CreateControls();

    StoreCheckBoxKey();
    // The counts match the laid-out labels: 15 pixels is one line for the message and one for the
    // explanation, two together. Changing those heights in CreateControls means changing these
    // counts too.
    StoreLineKeys(1, 1, 2);
    // Until OK stores a text, GetInput finds this empty one.
    p_Settings.SetValue(kInput, QString());
    StoreAnswerKeys();
    Reset();
}

void VizuDialog_Input::CreateControls()
{
    CreateMessageLabel({135, 25, 320, 15});
    CreateLogo();
    CreateCancelButton({15, 130});
    CreateOKButton({360, 130});
    CreateAlternateButton({245, 130});
    CreateInputArea();
    CreateNeverShowAgain({135, 100, 320, 20});
    CreateExplanationLabel({135, 45, 320, 15});

    setTabOrder(bbnOK(), bbnCancel());
    setTabOrder(bbnCancel(), bbnAlternate());
    setTabOrder(bbnAlternate(), m_teaInput);
    setTabOrder(m_teaInput, cbxNeverShowAgain());
}

void VizuDialog_Input::CreateInputArea()
{
    m_teaInput =
        VizuGUIConstUtil_UI::PlaceControl(new VizuSpellingTextArea(this), QRect(135, 70, 320, 25), true);
    m_teaInput->setFont(VizuModule_Graphics::LabelFont(10, false));
    // By default the text area would take Tab as a character and hold the focus.
    m_teaInput->setTabChangesFocus(true);
    m_teaInput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_teaInput->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lines wrap at the area's width, so the missing horizontal scroll bar hides no text.
    m_teaInput->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The selection stays visible while another control has the focus.
    QPalette palette = m_teaInput->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    // Both colours are fixed together. With only the base set, a dark system palette could put
    // light text on white.
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    m_teaInput->setPalette(palette);
}

QString VizuDialog_Input::GetInput() const
{
    return p_Settings.Value(kInput).ToText();
}

void VizuDialog_Input::Reset()
{
    SetDimensions(minimumWidth(), minimumHeight());
    ShowCheckBox(false);
    SetMessage(QString(), QString());
    SetInput(QString());
}

void VizuDialog_Input::ChangeHeight(int32_t delta)
{
    // The controls below the area move down by the same amount as the area grows, so the gap
    // between them stays: a delta of 30 makes an area 25 pixels high 55 and moves OK from 130 to
    // 160.
    for (QWidget* control :
         std::initializer_list<QWidget*>{cbxNeverShowAgain(), bbnAlternate(), bbnCancel(), bbnOK()})
        VizuGUIConstUtil_UI::ShiftControl(control, delta, 0);
    VizuGUIConstUtil_UI::ResizeControl(m_teaInput, delta, 0);
}

void VizuDialog_Input::ChangeWidth(int32_t delta)
{
    for (QWidget* control :
         std::initializer_list<QWidget*>{labMessage(), labExplanation(), cbxNeverShowAgain()})
        VizuGUIConstUtil_UI::ResizeControl(control, 0, delta);
    VizuGUIConstUtil_UI::ShiftControl(bbnCancel(), 0, delta);
    VizuGUIConstUtil_UI::ShiftControl(bbnOK(), 0, delta);
    VizuGUIConstUtil_UI::ResizeControl(m_teaInput, 0, delta);
}

void VizuDialog_Input::GrowForLines(int32_t pixels)
{
    // The text area moves by the change and keeps its height. A shrinking
    // window moves it up first, so the area never needs a height below 0.
    const auto moveArea = [this, pixels] {
        VizuGUIConstUtil_UI::ShiftControl(m_teaInput, pixels, 0);
        VizuGUIConstUtil_UI::ResizeControl(m_teaInput, -pixels, 0);
    };
    // With 15 pixels the window's growth first makes an area of 25 pixels 40 high, then it moves
    // down 15 and returns to 25. With -15 it moves up and becomes 40 first, then loses 15 with the
    // window.
    if (pixels < 0) moveArea();
    VizuDialogLinesWindow::GrowForLines(pixels);
    if (pixels > 0) moveArea();
}

void VizuDialog_Input::SetInput(const QString& text)
{
    // This replaces the whole text and also clears the area's undo history.
    m_teaInput->setPlainText(text);
}

void VizuDialog_Input::MakeRoomForCheckBox(int32_t delta)
{
    VizuGUIConstUtil_UI::ResizeControl(m_teaInput, -delta, 0);
}

void VizuDialog_Input::Controls_bbnOK_Action()
{
    // The text is stored before the base answers, because answering closes the window and a caller
    // may read GetInput right after that.
    p_Settings.SetValue(kInput, m_teaInput->toPlainText());
    VizuDialogLinesWindow::Controls_bbnOK_Action();
}
