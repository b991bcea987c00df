/*
 * Keeps one shared session pointer behind a mutex: Setup stores it, Takedown releases it, and
 * GetSession returns a copy that keeps the session alive for its caller.
 */
#include "app/QMConstUtil_UI.h"

#include "library/core/VizuInterfaces.h"

#include <mutex>

namespace QMConstUtil_UI {

namespace {

std::mutex g_Lock;
std::shared_ptr<VizuGUISessionObj> g_Session;

} // namespace

void Setup(const std::shared_ptr<VizuGUISessionObj>& session)
{
    const std::lock_guard lock(g_Lock);
    g_Session = session;
}

void Takedown()
{
    const std::lock_guard lock(g_Lock);
    g_Session.reset();
}

std::shared_ptr<VizuGUISessionObj> GetSession()
{
    const std::lock_guard lock(g_Lock);
    return g_Session;
}

} // namespace QMConstUtil_UI
