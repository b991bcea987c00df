// The progress window as a plain Qt window.
#include "library/ui/VizuProgressDialog.h"

#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuInterfaces.h"
#include "library/ui/VizuProgressDialogProperties.h"

#include <algorithm>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

VizuProgressDialog::VizuProgressDialog(const std::shared_ptr<VizuGUISessionObj>& session)
    : m_Session(session), m_Window(std::make_unique<QDialog>())
{
    m_Window->setModal(false);
    auto* layout = new QVBoxLayout(m_Window.get());
    m_Message = new QLabel(m_Window.get());
    m_Message->setWordWrap(true);
    m_Bar = new QProgressBar(m_Window.get());
    m_Bar->setRange(0, 100);
    m_Bar->setVisible(false);
    m_CancelButton = new QPushButton(VizuConstUtil_Language::GetTextAction(QStringLiteral("Cancel"), false),
                                     m_Window.get());
    layout->addWidget(m_Message);
    layout->addWidget(m_Bar);
    layout->addWidget(m_CancelButton, 0, Qt::AlignRight);
    m_Window->resize(400, 100);
    m_Window->setMinimumSize(m_Window->size());
    QObject::connect(m_CancelButton, &QPushButton::clicked, m_Window.get(), [this] { Cancel(); });
    m_CloseTimer = new QTimer(m_Window.get());
    m_CloseTimer->setSingleShot(true);
    m_CloseTimer->setInterval(5000);
    QObject::connect(m_CloseTimer, &QTimer::timeout, m_Window.get(), [this] {
        if (m_Window->isVisible()) m_Window->hide();
    });
}

VizuProgressDialog::~VizuProgressDialog() = default;

void VizuProgressDialog::SetProperties(const VizuProgressDialogProperties& properties)
{
    const VizuProgressDialogProperties::Fields fields = properties.Snapshot();
    m_CancelButton->setVisible(fields.ShowCancel);
    m_Bar->setVisible(fields.ShowProgressBar);
    m_Window->setWindowTitle(fields.Title);
    m_Message->setText(fields.Message.isEmpty() ? fields.Title : fields.Message);
    const QSize minimum = m_Window->minimumSize();
    if (fields.Width > 0 || fields.Height > 0)
        m_Window->resize(std::max(fields.Width, minimum.width()), std::max(fields.Height, minimum.height()));
    const double progress = fields.ProgressObj && fields.ProgressObj->GetMaximum() > 0
                                ? fields.ProgressObj->GetValue() * 100 / fields.ProgressObj->GetMaximum()
                                : fields.Progress;
    m_Bar->setValue(static_cast<int>(std::clamp(progress, 0.0, 100.0)));
}

void VizuProgressDialog::Show()
{
    m_Window->show();
}

void VizuProgressDialog::Hide()
{
    m_Window->hide();
}

bool VizuProgressDialog::Visible() const
{
    return m_Window->isVisible();
}

int VizuProgressDialog::Width() const
{
    return m_Window->width();
}

int VizuProgressDialog::Height() const
{
    return m_Window->height();
}

void VizuProgressDialog::Cancel()
{
    m_Canceled = true;
    const QString canceling = VizuConstUtil_Language::GetTextMessage(QStringLiteral("Canceling"), false);
    m_Window->setWindowTitle(canceling);
    m_Message->setText(canceling);
    m_CloseTimer->start();
}

QString VizuProgressDialog::MessageText() const
{
    return m_Message->text();
}

QString VizuProgressDialog::Title() const
{
    return m_Window->windowTitle();
}
