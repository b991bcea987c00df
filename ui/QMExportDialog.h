#pragma once

#include "app/application/QMModule_WindowFactory.h"
#include "framework/Dictionary.h"
#include "library/ui/VizuConstUtil_Dialog.h"

#include <memory>
#include <QDialog>

class QCheckBox;
class QMExportOptionsContainer;
class QMSession;
class QPushButton;

// The modal export options dialog (390 × 200, no close button): the export
// options pane with OK, Cancel and a never-show box. OK saves the pane;
// Cancel drops its changes. Each button stores its answer before the dialog
// closes; Return presses OK and Escape Cancel.
class QMExportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit QMExportDialog(const std::shared_ptr<QMSession>& session, QWidget* parent = nullptr);

    void Setup(const std::shared_ptr<QMSession>& session);
    // 1 OK or 2 Cancel; 2, with a logged error, when no button was pressed.
    VizuConstUtil_Dialog::e_DialogResult GetButton();
    // The box as last changed; False, with a logged error, when unknown.
    bool NeverShow();

    QPushButton* bbnOK() const { return m_bbnOK; }
    QPushButton* bbnCancel() const { return m_bbnCancel; }
    QCheckBox* cbxNeverShowAgain() const { return m_cbxNeverShowAgain; }
    QMExportOptionsContainer* stdExportOptions() const { return m_stdExportOptions; }

    // Shows a new dialog modally and answers what it was left with.
    static QMModule_WindowFactory::ExportAnswer Run(const std::shared_ptr<QMSession>& session);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void HandleEvent_Cancel();
    void HandleEvent_NeverShow();
    void HandleEvent_OK();
    void HandleEvent_Open();

    std::shared_ptr<QMSession> p_Session;
    DictionaryPtr p_Settings;
    QMExportOptionsContainer* m_stdExportOptions = nullptr;
    QCheckBox* m_cbxNeverShowAgain = nullptr;
    QPushButton* m_bbnCancel = nullptr;
    QPushButton* m_bbnOK = nullptr;
};
