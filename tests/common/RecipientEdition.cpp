// Linked into the test programs of the recipient's program: they run as
// Parcelmate from the start, as its entry sets it before anything else.
#include "framework/Edition.h"

namespace {
const bool g_Recipient = [] {
    Edition::Set(Edition::e_Program::Parcelmate);
    return true;
}();
} // namespace
