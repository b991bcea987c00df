#pragma once

#include <QString>

// The recipient's program as its entry and its test programs install it.
namespace QMRecipientEdition {

// Runs the process as Parcelmate and installs its own classes and services:
// the search for the assignment beside the program, the send-back file, and
// the recipient's assignment, session and preferences window.
void Install();

// The assignment folder the program edits: the first found in the program's
// folder, its parent or its grandparent; else the program's folder.
QString EditedFolder();

} // namespace QMRecipientEdition
