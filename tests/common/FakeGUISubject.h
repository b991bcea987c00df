/*
 * Window names and preference keys come from maps a test fills by id, while menu, update, showing
 * and notification calls pile up in public members for it to check. A notification is recorded
 * first, then passed on synchronously to the attached listeners.
 */
#pragma once

// A subject that owns windows (as the session and each assignment do) and
// records what the window registry and its windows tell it.

#include "framework/MenuItem.h"
#include "library/core/VizuInterfaces.h"

#include <algorithm>
#include <map>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace windowtest {

class FakeSubject : public virtual VizuGUISubjectObj, public virtual VizuSubjectObj
{
public:
    // An id missing from the map yields an empty text, and the lookup itself adds that entry.
    QString GetWindowName(const Variant& id) override { return names[id.ToInt32()]; }
    QString GetWindowUserPrefKey(const Variant& id) override { return keys[id.ToInt32()]; }
    void UpdateMenuBar(const std::shared_ptr<MenuItem>&) override { ++menuUpdates; }
    void CheckForUpdate(bool flag) override { updateChecks.push_back(flag); }
    void SetWindowShowing(const Variant& id, bool showing) override
    {
        showingCalls.emplace_back(id.ToInt32(), showing);
    }

    void AttachListener(VizuListenerObj* listener) override
    {
        // A listener attached twice is held once, so it hears each message once.
        if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
            listeners.push_back(listener);
    }
    void DetachListener(VizuListenerObj* listener) override { std::erase(listeners, listener); }
    bool HasChangedFor(const Variant&) override { return false; }
    void SetChanged(const Variant&, bool) override {}
    void NotifyAllListeners(const QString& message) override
    {
        notifications << message;
        // Iterating a copy lets a listener attach or detach inside Notify without invalidating the
        // loop; one detached midway is still called this round, so it must stay alive.
        const auto current = listeners;
        for (VizuListenerObj* listener : current)
            listener->Notify(message);
    }

    std::map<int32_t, QString> names;
    std::map<int32_t, QString> keys;
    std::vector<VizuListenerObj*> listeners;
    QStringList notifications;
    std::vector<std::pair<int32_t, bool>> showingCalls;
    std::vector<bool> updateChecks;
    int menuUpdates = 0;
};

} // namespace windowtest
