// Linked into the test programs of the recipient's program: they run as
// Parcelmate from the start, installed as its entry installs it.
#include "recipient/QMRecipientEdition.h"

namespace {
const bool g_Recipient = [] {
    QMRecipientEdition::Install();
    return true;
}();
} // namespace
