/*
 * Switches a window's progress bar, cancel button and status label together between idle and busy.
 * Setup puts them in the idle state; Update can then be called repeatedly with the current busy
 * flag.
 */
#include "ui/QMBusyRow.h"

#include "library/core/VizuConstUtil_Language.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"

#include <QLabel>
#include <QProgressBar>

namespace QMBusyRow {

void Setup(VizuButton* cancel, QProgressBar* bar, QLabel* status, const PicturePtr& cancelIcon)
{
    cancel->cp_Icon(cancelIcon);
    cancel->setToolTip(VizuConstUtil_Language::GetTextHelpTag(QStringLiteral("CancelTask"), false));
    cancel->setEnabled(true);
    cancel->setVisible(false);
    bar->setVisible(false);
    status->setText(QString());
}

void Update(const QWidget* window, VizuButton* cancel, QProgressBar* bar, QLabel* status, bool busy)
{
    VizuGUIConstUtil_UI::SetControlVisible(bar, busy);
    VizuGUIConstUtil_UI::SetControlVisible(cancel, busy);
    // The idle row gets an empty text, so an old message cannot reappear with the next task.
    const QString message = busy ? VizuTask::GetLastTaskMessage() : QString();
    bool changed = false;
    // Visibility is judged relative to the window, so a hidden window does not make the label look
    // changed.
    if (status->isVisibleTo(window) != busy) {
        status->setVisible(busy);
        changed = true;
    }
    // Exactly: a message that changes only in letter case is a new message.
    if (status->text() != message) {
        status->setText(message);
        changed = true;
    }
    if (changed) status->update();
}

} // namespace QMBusyRow
