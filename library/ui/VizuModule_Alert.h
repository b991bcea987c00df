#pragma once

// The error, warning and success alerts of the dialog service.

#include <QString>

namespace VizuModule_Alert {

// Each logs the message as an alert line first, then shows it titled "Error",
// "Warning" or "Success" with the matching icon, at least 300 pixels wide; the
// text up to its first empty line is the message, the rest the explanation.
// A link is shown when the address is not empty. While alerts are switched off
// the message is only remembered.
void AlertError(const QString& message, bool modal, const QString& linkAddress, const QString& linkCaption);
void AlertWarning(const QString& message, bool modal, const QString& linkAddress, const QString& linkCaption);
void AlertSuccess(const QString& message, bool modal, const QString& linkAddress, const QString& linkCaption);

void SetAlertsEnabled(bool enabled);
QString GetLastAlertMessage();

} // namespace VizuModule_Alert
