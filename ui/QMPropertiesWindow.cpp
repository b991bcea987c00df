/*
 * Shows a short text summary of one assignment in a floating frame with two labels, an underlined
 * heading and a message. The constructor builds the labels with stand-by English text. Setup then
 * ties the window to its assignment, and UpdateUI fills both labels afresh. Summary reads the
 * assignment's preferences, so it may run only once p_Assignment is set.
 */
#include "ui/QMPropertiesWindow.h"

#include "framework/EndOfLine.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/ui/VizuModule_Graphics.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "ui/QMModule_ListWindows.h"

#include <QLabel>

namespace {

// The key goes through fromLatin1, so keep to plain ASCII keys here.
QString Caption(const char* key)
{
    return VizuConstUtil_Language::GetTextCaption(QString::fromLatin1(key), false);
}

QLabel* NewLabel(QWidget* pane, const QRect& place, const QFont& font, const QString& text)
{
    auto* label = new QLabel(text, pane);
    // Names and comments come from users: markup in them is shown, never applied.
    label->setTextFormat(Qt::PlainText);
    // The pane is the label's parent and deletes it, so callers keep only a plain pointer.
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    // Without text interaction the label cannot be selected or followed like a link.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    return label;
}

} // namespace

QMPropertiesWindow* QMPropertiesWindow::New(int32_t left, int32_t top,
                                            const std::shared_ptr<QMAssignment>& assignment)
{
    return VizuWindow::New<QMPropertiesWindow>(left, top, Variant(kWindowID), assignment, false);
}

QMPropertiesWindow::QMPropertiesWindow()
{
    // The title stays empty until UpdateUI knows the translated one.
    setWindowTitle(QString());
    CreateControls();
}

void QMPropertiesWindow::CreateControls()
{
    QWidget* pane = QMModule_ListWindows::SetupFloatingFrame(this, {300, 180}, {64, 64}, false);
    // This text and the heading below only fill the labels until the first UpdateUI.
    m_labMessage = NewLabel(pane, {20, 50, 260, 110},
                            VizuModule_Graphics::LabelFont(10, false, VizuModule_Graphics::kDesignFace),
                            QStringLiteral("Some properties"));
    m_labMessage->setObjectName(QStringLiteral("labMessage"));
    QFont titleFont = VizuModule_Graphics::LabelFont(13, true, VizuModule_Graphics::kDesignFace);
    titleFont.setUnderline(true);
    m_labTitle = NewLabel(pane, {20, 20, 260, 20}, titleFont, QStringLiteral("Properties"));
    m_labTitle->setObjectName(QStringLiteral("labTitle"));
}

void QMPropertiesWindow::Setup(VizuSubjectObj* subject)
{
    SetupAssignment(subject, QStringLiteral("QMPropertiesWindow.Event_Setup"));
}

// The message is ignored: whatever the notification, both texts are built again from the current
// preferences.
void QMPropertiesWindow::UpdateUI(const QString&)
{
    // One translated title serves both the window and the heading label, so the two cannot differ.
    const QString title = VizuConstUtil_Language::GetTextTitle(QStringLiteral("Properties"), false);
    VizuModule_WindowManager::SetTitle(this, title);
    m_labTitle->setText(title);
    m_labTitle->update();
    m_labMessage->setText(Summary());
    m_labMessage->update();
}

QString QMPropertiesWindow::DocumentName(const QString& file)
{
    // Only the last dot counts: "Book.v2.indd" gives "Book.v2", "Book" stays whole, and ".indd"
    // gives an empty name.
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? file : file.left(dot);
}

QString QMPropertiesWindow::Summary()
{
    const auto pref = [this](const char* key) {
        return p_Assignment->GetPref(QString::fromLatin1(key)).ToText();
    };
    // Language and comments may be empty and then show the translated word for it; the other lines
    // show an empty value as it is.
    const auto orUnspecified = [](const QString& value) {
        return value.isEmpty() ? Caption("Unspecified") : value;
    };
    const QString eol = EndOfLine();
    const QChar blank(u' ');
    QString text;
    text += Caption("Name") + blank + pref("Name") + eol;
    text += Caption("Language") + blank + orUnspecified(pref("Language")) + eol;
    text += Caption("Comments") + blank + orUnspecified(pref("Comments")) + eol;
    text += Caption("Document") + blank + DocumentName(pref("DocumentFile")) + eol;
    // An empty line sets the version lines apart from the description above.
    text += eol;
    text += Caption("CreatedBy") + blank + pref("QuillmateVersion") + eol;
    text += Caption("WithInDesignVersion") + blank + pref("InDesignVersion") + eol;
    return text;
}
