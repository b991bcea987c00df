#pragma once

#include "framework/Object.h"

#include <QString>

// What an assignment asks of the session that made it. The session of the
// application layer implements it; the model only holds a reference.
class QMSessionObj : public virtual Object
{
public:
    // Hands the message to the session's listeners and to those of the
    // current assignment of its Frettle Set. The session decides whether it
    // delivers at all (main thread only, not while quitting, not nested).
    virtual void NotifyAllListeners(const QString& message) = 0;
};
