#pragma once

#include "framework/Picture.h"

class QLabel;
class QProgressBar;
class QWidget;
class VizuButton;

// The row a window shows while a task runs: a progress bar, the cancel button
// and the task's message.
namespace QMBusyRow {

// Hidden, with the cancel button's icon and help tag.
void Setup(VizuButton* cancel, QProgressBar* bar, QLabel* status, const PicturePtr& cancelIcon);
// Shown while busy, with the task's message of the moment; the status label
// is redrawn only when it changed.
void Update(const QWidget* window, VizuButton* cancel, QProgressBar* bar, QLabel* status, bool busy);

} // namespace QMBusyRow
