#pragma once

#include "framework/Picture.h"

#include <cstdint>
#include <QString>

// Errors, warnings and successes told to the user: each is written to the log
// first, then shown in a message window titled "Error", "Warning" or "Success"
// with the matching icon and one OK button. Alerts ask nothing; a modeless one
// returns at once and its window deletes itself when closed.
namespace VizuModule_Alert {

void AlertError(const QString& text, bool modal, const QString& url, const QString& linkText);
void AlertWarning(const QString& text, bool modal, const QString& url, const QString& linkText);
void AlertSuccess(const QString& text, bool modal, const QString& url, const QString& linkText);

// The text is the message of the key in the text tables.
void AlertErrorKey(const QString& messageKey, bool modal, const QString& url, const QString& linkText);
void AlertWarningKey(const QString& messageKey, bool modal, const QString& url, const QString& linkText);
void AlertSuccessKey(const QString& messageKey, bool modal, const QString& url, const QString& linkText);

// The text up to its first two line ends is the message, the rest the
// explanation. The window is as wide as the alert width, at least 300 pixels;
// the link shows the link text, or the URL when that is empty.
void AlertDialog(const QString& text, const QString& title, const QString& url, const QString& linkText,
                 const PicturePtr& icon, bool modal);

// An error alert that the event loop shows next, before any dialog shown
// after it; the caller goes on at once, for it may hold what the alert's own
// loop would wait for. Modal: it waits to be read.
void AlertErrorLater(const QString& text);
// How many errors the user was told of in this run, shown or waiting to be.
uint64_t ErrorsTold();

// While alerts are switched off they are logged and the text is only remembered.
void SetAlertsEnabled(bool enabled);
QString GetLastAlertMessage();

} // namespace VizuModule_Alert
