/*
 * Asks for the export options of an assignment bundle in a modal dialog and reports how it was
 * closed. Run builds the dialog, whose constructor ends in Setup, and blocks in a nested event
 * loop until a button closes it. The handlers write the pressed button and the check box state
 * into the p_Settings dictionary, and Run reads both back through GetButton and NeverShow once the
 * loop has ended. The options themselves belong to the embedded container, which is loaded in
 * Setup and saved only on OK.
 */
#include "ui/QMExportDialog.h"

#include "app/session/QMSession.h"
#include "framework/NestedLoop.h"
#include "library/core/VizuConstUtil_Dictionary.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuEdgeAnchors.h"
#include "library/ui/VizuModule_DialogKeys.h"
#include "library/ui/VizuModule_Graphics.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuPushButton.h"
#include "ui/QMExportOptionsContainer.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// This key is missing from p_Settings until OK or Cancel has been handled, and GetButton relies on
// that.
const QString kButton = QStringLiteral("Button");
const QString kNeverShow = QStringLiteral("NeverShow");

} // namespace

// The window flags ask for a title bar without a close button, which leaves the two buttons and
// Escape as the ways out.
QMExportDialog::QMExportDialog(const std::shared_ptr<QMSession>& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setModal(true);
    setWindowTitle(QStringLiteral("Create Assignment Bundle"));
    // The positions below are worked out for this size: OK starts at 280 and is 100 wide, so it
    // ends at 380, 10 short of the right edge.
    setFixedSize(390, 200);
    const QFont plain = VizuModule_Graphics::LabelFont(11, false);

    m_stdExportOptions = new QMExportOptionsContainer(this);
    m_stdExportOptions->setGeometry(20, 10, 350, 150);
    m_cbxNeverShowAgain = new QCheckBox(QStringLiteral("Never Show Again"), this);
    m_cbxNeverShowAgain->setGeometry(20, 165, 140, 20);
    m_cbxNeverShowAgain->setFont(plain);
    m_bbnCancel = new VizuPushButton(QStringLiteral("Cancel"), this);
    m_bbnCancel->setGeometry(168, 165, 100, 20);
    m_bbnCancel->setFont(plain);
    // Without auto-default, focus on Cancel doesn't make it the default button in place of OK.
    m_bbnCancel->setAutoDefault(false);
    m_bbnOK = new VizuPushButton(QStringLiteral("OK"), this);
    m_bbnOK->setGeometry(280, 165, 100, 20);
    m_bbnOK->setFont(plain);
    m_bbnOK->setDefault(true);

    auto* anchors = new VizuEdgeAnchors(this);
    anchors->Anchor(m_stdExportOptions, VizuEdgeAnchors::All);
    anchors->Anchor(m_cbxNeverShowAgain, VizuEdgeAnchors::Left | VizuEdgeAnchors::Bottom);
    anchors->Anchor(m_bbnCancel, VizuEdgeAnchors::Right | VizuEdgeAnchors::Bottom);
    anchors->Anchor(m_bbnOK, VizuEdgeAnchors::Right | VizuEdgeAnchors::Bottom);

    connect(m_bbnOK, &QPushButton::clicked, this, [this] { HandleEvent_OK(); });
    connect(m_bbnCancel, &QPushButton::clicked, this, [this] { HandleEvent_Cancel(); });
    connect(m_cbxNeverShowAgain, &QCheckBox::toggled, this, [this] { HandleEvent_NeverShow(); });

    // Has to come last, as it fills the widgets created above and replaces their English captions
    // with localized ones.
    Setup(session);
}

void QMExportDialog::Setup(const std::shared_ptr<QMSession>& session)
{
    p_Session = session;
    p_Settings = std::make_shared<Dictionary>();
    // Stored at once so that NeverShow finds an answer even if the box is never touched.
    p_Settings->SetValue(kNeverShow, Variant(false));
    VizuModule_WindowManager::SetTitle(
        this, VizuConstUtil_Language::GetTextTitle(QStringLiteral("CreateAssignmentBundle"), false));
    const auto caption = [](const char* key) {
        return VizuModule_Localization::GetLocalizedButtonCaption(QString::fromLatin1(key), false, QString());
    };
    m_bbnOK->setText(caption("OK"));
    m_bbnCancel->setText(caption("Cancel"));
    m_cbxNeverShowAgain->setText(caption("NeverShowAgain"));
    // The container gets its session before it is told to load.
    m_stdExportOptions->Setup(session);
    m_stdExportOptions->Load();
}

VizuConstUtil_Dialog::e_DialogResult QMExportDialog::GetButton()
{
    using VizuConstUtil_Dialog::e_DialogResult;
    // No stored button means neither handler ran, which counts as Cancel.
    if (!VizuConstUtil_Dictionary::CheckDictKey(QStringLiteral("QMExportDialog.GetButton"), p_Settings,
                                                Variant(kButton)))
        return e_DialogResult::Cancel;
    // The handlers store plain numbers, 1 for OK and 2 for Cancel, so these must agree with the
    // values of e_DialogResult.
    return static_cast<e_DialogResult>(p_Settings->Value(kButton).ToInt32());
}

bool QMExportDialog::NeverShow()
{
    if (!VizuConstUtil_Dictionary::CheckDictKey(QStringLiteral("QMExportDialog.NeverShow"), p_Settings,
                                                Variant(kNeverShow)))
        return false;
    return p_Settings->Value(kNeverShow).ToBool();
}

QMModule_WindowFactory::ExportAnswer QMExportDialog::Run(const std::shared_ptr<QMSession>& session)
{
    QMExportDialog dialog(session);
    NestedLoop::Exec(dialog);
    // Both answers are copied out here, while the dialog on the stack still exists.
    return {static_cast<int32_t>(dialog.GetButton()), dialog.NeverShow()};
}

void QMExportDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; the opening steps are for the program's own show only.
    if (event->spontaneous()) return;
    VizuModule_DialogKeys::Prepare(this, true);
    HandleEvent_Open();
}

void QMExportDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape presses Cancel, so its answer is stored as the button's.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_bbnCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void QMExportDialog::HandleEvent_Open()
{
    VizuModule_Log::LogInfo(
        QStringLiteral("QMExportDialog.HandleEvent_Open : Showing Export Options Dialog"));
    VizuConstUtil_System::BringCurrentProcessToFront(true);
    VizuModule_WindowManager::BringToForeground(this);
}

void QMExportDialog::HandleEvent_OK()
{
    // Saved before accept ends the dialog, so the options are stored by the time Run returns.
    m_stdExportOptions->Save();
    p_Settings->SetValue(kButton, Variant(1));
    accept();
}

void QMExportDialog::HandleEvent_Cancel()
{
    // Nothing is saved here, but a ticked Never Show Again is already in p_Settings and is
    // returned along with the Cancel answer.
    p_Settings->SetValue(kButton, Variant(2));
    reject();
}

void QMExportDialog::HandleEvent_NeverShow()
{
    p_Settings->SetValue(kNeverShow, Variant(m_cbxNeverShowAgain->isChecked()));
}
