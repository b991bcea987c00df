// Linked into the test programs of the recipient's program: they run as
// Parcelmate from the start, as its entry sets it before anything else, and
// their assignments, sessions and preferences windows are the recipient's.
#include "framework/Edition.h"
#include "recipient/QMRecipientAssignment.h"
#include "recipient/QMRecipientPreferencesWindow.h"
#include "recipient/QMRecipientSession.h"

namespace {
const bool g_Recipient = [] {
    Edition::Set(Edition::e_Program::Parcelmate);
    QMRecipientAssignment::Setup();
    QMRecipientSession::Setup();
    QMRecipientPreferencesWindow::Setup();
    return true;
}();
} // namespace
