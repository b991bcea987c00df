#pragma once

#include <functional>
#include <QString>

// The error alert the text systems raise when no language is set: the
// library's error alert, modal on the main thread. A call from a task thread
// is shown modeless on the main thread; the task goes on without waiting.
namespace VizuLocalizationAlert {

void AlertError(const QString& message);

// While alerts are switched off the message is only remembered.
void SetAlertsEnabled(bool enabled);
QString LastAlertMessage();

// Replaces what shows the alert (tests record it instead of opening a window);
// an empty function restores the default. Always called on the main thread.
using Presenter = std::function<void(const QString& title, const QString& message)>;
void SetPresenter(Presenter presenter);

} // namespace VizuLocalizationAlert
