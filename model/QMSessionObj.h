#pragma once

#include "framework/FolderItem.h"
#include "framework/Object.h"
#include "framework/Variant.h"

#include <QString>

// What the model asks of the session that made it (an assignment, the Frettle
// Set). The session of the application layer implements it; the model only
// holds a reference.
class QMSessionObj : public virtual Object
{
public:
    // Hands the message to the session's listeners and to those of the
    // current assignment of its Frettle Set. The session decides whether it
    // delivers at all (main thread only, not while quitting, not nested).
    virtual void NotifyAllListeners(const QString& message) = 0;
    // Marks (or clears) one of the session's change codes for its windows.
    // Called from task threads too.
    virtual void SetChanged(const Variant& changeCode, bool changed) = 0;
    // Remembers an opened Frettle Set for File > Open Recent. Called from
    // task threads too.
    virtual void AddRecentFrettleSet(const QString& title, const FolderItemPtr& folder) = 0;
};
