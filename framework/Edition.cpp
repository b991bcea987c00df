#include "Edition.h"

#include <atomic>

namespace Edition {
namespace {
// Constant-initialized: valid before any static constructor runs.
std::atomic<e_Program> g_Program{e_Program::Quillmate};
} // namespace

void Set(e_Program program)
{
    g_Program.store(program, std::memory_order_relaxed);
}

e_Program Current()
{
    return g_Program.load(std::memory_order_relaxed);
}

bool IsRecipient()
{
    return Current() == e_Program::Parcelmate;
}

} // namespace Edition
