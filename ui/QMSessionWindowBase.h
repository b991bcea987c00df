#pragma once

#include "library/ui/VizuWindow.h"

#include <memory>

class QMSession;

// Base of the windows whose File menu reaches the session: window kMain and the
// windows of an assignment. It answers the File commands that only forward to
// the session; the window names the session they go to.
class QMSessionWindowBase : public VizuWindow
{
    Q_OBJECT

public:
    // ---- File menu handlers: each answers True, whatever its outcome ----
    Q_INVOKABLE bool _FileClearRecentFrettleSets_Action();
    Q_INVOKABLE bool _FileCreateFrettleSet_Action();
    Q_INVOKABLE bool _FileGenerateDocument_Action();
    Q_INVOKABLE bool _FileImportFrettleSet_Action();
    Q_INVOKABLE bool _FileOpenFrettleSet_Action();

protected:
    // The session the File commands go to; nil turns them away. A palette,
    // whose hidden menu bar only lends it shortcuts, names none: opening or
    // making a set is the document windows' business.
    virtual std::shared_ptr<QMSession> FileCommandSession() const { return nullptr; }
};
