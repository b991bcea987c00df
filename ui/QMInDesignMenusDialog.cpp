/*
 * Asks a yes-or-no question next to a picture and hands the answer back as a number. The
 * constructor places the widgets at fixed positions and then replaces the starting texts with
 * localised ones. Run shows one dialog in a nested loop; the button handlers record the answer and
 * close it, which lets Run read the result. The picture canvas paints itself and takes no part in
 * this.
 */
#include "ui/QMInDesignMenusDialog.h"

#include "framework/Graphics.h"
#include "framework/NestedLoop.h"
#include "framework/Picture.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuEdgeAnchors.h"
#include "library/ui/VizuModule_DialogKeys.h"
#include "library/ui/VizuModule_Graphics.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuPushButton.h"
#include "model/styles/QMModule_Color.h"
#include "ui/QMResourcePictures.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

namespace {

// The picture fitted and centred on a darkened window grey.
class MenusPictureCanvas : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        Graphics g(*this);
        const Color grey = QMModule_Color::DarkenColor(Color::FromPacked(VizuModule_Graphics::GetUIColor()));
        // Keeps the low 24 bits and drops the top byte: 0xFF808080 would become 0x808080.
        g.SetForeColor(grey.Packed() & 0xFFFFFFu);
        g.FillRect(0, 0, width(), height());
        // Built at the first paint and then shared by all canvases for the rest of the run. If the
        // image is null at that moment, the empty pointer is kept too, and later paints do not try
        // again.
        static const PicturePtr picture = [] {
            const QImage& image = QMResourcePictures::img_saveassignment();
            return image.isNull() ? PicturePtr() : std::make_shared<Picture>(image);
        }();
        VizuModule_Graphics::DrawCenteredPicture(&g, picture, 1, 0, 0, -1, -1);
    }
};

// Plain text format makes any markup in a localised text appear literally instead of being
// interpreted. The parent owns the label.
QLabel* MakeLabel(QWidget* parent, const QRect& rect, const QFont& font, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(rect);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

} // namespace

QMInDesignMenusDialog::QMInDesignMenusDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint)
{
    setModal(true);
    setWindowTitle(QStringLiteral("Install Quillmate menus"));
    setFixedSize(800, 400);

    m_labTitle = MakeLabel(this, QRect(20, 15, 760, 40), VizuModule_Graphics::LabelFont(14, true),
                           Qt::AlignHCenter | Qt::AlignTop);
    m_labTitle->setText(
        QStringLiteral("Install Quillmate menus for any copies of InDesign CS5 or higher on this computer"));
    m_cnvImage = new MenusPictureCanvas(this);
    m_cnvImage->setGeometry(10, 50, 380, 325);
    m_cnvImage->setFocusPolicy(Qt::NoFocus);
    // Tells Qt not to clear the background first, which holds only as long as paintEvent fills the
    // whole canvas.
    m_cnvImage->setAttribute(Qt::WA_OpaquePaintEvent);
    m_labText = MakeLabel(this, QRect(420, 55, 360, 300), VizuModule_Graphics::LabelFont(13, false),
                          Qt::AlignLeft | Qt::AlignTop);
    const QFont buttons = VizuModule_Graphics::LabelFont(13, true);
    m_psbCancel = new VizuPushButton(QStringLiteral("No"), this);
    m_psbCancel->setGeometry(578, 365, 95, 20);
    m_psbCancel->setFont(buttons);
    // Push buttons in a QDialog are auto-default unless told otherwise; left so, this one would
    // take over Return whenever it had the focus.
    m_psbCancel->setAutoDefault(false);
    m_psbOK = new VizuPushButton(QStringLiteral("Yes"), this);
    // Ends at 685 + 95 = 780, in line with the title's right edge at 20 + 760, and leaves 12
    // pixels after the other button, which ends at 578 + 95 = 673.
    m_psbOK->setGeometry(685, 365, 95, 20);
    m_psbOK->setFont(buttons);
    m_psbOK->setDefault(true);

    auto* anchors = new VizuEdgeAnchors(this);
    anchors->Anchor(m_labTitle, VizuEdgeAnchors::Left | VizuEdgeAnchors::Top | VizuEdgeAnchors::Right);
    anchors->Anchor(m_labText, VizuEdgeAnchors::All);
    anchors->Anchor(m_psbCancel, VizuEdgeAnchors::Right | VizuEdgeAnchors::Bottom);
    anchors->Anchor(m_psbOK, VizuEdgeAnchors::Right | VizuEdgeAnchors::Bottom);

    connect(m_psbOK, &QPushButton::clicked, this, [this] { HandleEvent_OK(); });
    connect(m_psbCancel, &QPushButton::clicked, this, [this] { HandleEvent_Cancel(); });

    using VizuConstUtil_Language::GetTextMessage;
    VizuModule_WindowManager::SetTitle(
        this, VizuConstUtil_Language::GetTextTitle(QStringLiteral("InDesignMenusFirstTime"), false));
    m_labTitle->setText(GetTextMessage(QStringLiteral("InDesignMenusFirstTime"), false));
    // The texts write a shown ampersand doubled, as button captions need it.
    m_labText->setText(GetTextMessage(QStringLiteral("InDesignMenusFirstTime_Explanation"), false)
                           .replace(QStringLiteral("&&"), QStringLiteral("&")));
    m_psbOK->setText(
        VizuModule_Localization::GetLocalizedButtonCaption(QStringLiteral("Yes"), false, QString()));
    m_psbCancel->setText(
        VizuModule_Localization::GetLocalizedButtonCaption(QStringLiteral("No"), false, QString()));
}

// The dialog lives on the stack and is not deleted by closing, so its result can still be read
// after the loop ends.
int32_t QMInDesignMenusDialog::Run()
{
    QMInDesignMenusDialog dialog;
    NestedLoop::Exec(dialog);
    return dialog.GetResult();
}

void QMInDesignMenusDialog::HandleEvent_OK()
{
    // p_Result is the answer to read. close() ends a QDialog as rejected, for Yes as well, so Qt's
    // own result code cannot tell the buttons apart.
    p_Result = 1;
    close();
}

void QMInDesignMenusDialog::HandleEvent_Cancel()
{
    p_Result = 2;
    close();
}

void QMInDesignMenusDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; the keys are prepared only when the program itself shows the dialog.
    if (!event->spontaneous()) VizuModule_DialogKeys::Prepare(this, true);
}

void QMInDesignMenusDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog would answer Escape by rejecting, which leaves the result at 0. Clicking the button
    // instead runs its handler and gives 2.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_psbCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
