#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Qt's ibus input method reads the D-Bus machine id to find the input-method
// service, and the D-Bus library ends the process when the system has none
// (a bare container without /etc/machine-id). Where that would happen, the
// program takes the compose input method, which needs no service.
namespace InputMethodCheck {

// The files the D-Bus library reads the machine id from, in its order.
QStringList MachineIdFiles();

// Whether the input method asked for (QT_IM_MODULE) would end the program:
// ibus, no IBUS_ADDRESS_FILE to name the service, and no readable machine id
// in the files.
bool WouldEndTheProgram(const QByteArray& requested, bool addressFileGiven, const QStringList& idFiles);

// Called before the application object is made: switches to the compose
// input method where the one asked for would end the program, and says so
// on the terminal.
void KeepTheProgramStartable();

} // namespace InputMethodCheck
