#pragma once

#include "framework/FolderItem.h"
#include "framework/MenuItem.h"

#include <memory>
#include <QString>

class QMSession;

// One entry of File > Open Recent Frettle Set: captioned with the set's title,
// it opens the set's folder through the session when chosen. It has no name,
// so no window's handler answers it as well.
class QMOpenRecentFrettleSetMenuItem : public MenuItem
{
public:
    QMOpenRecentFrettleSetMenuItem(const std::shared_ptr<QMSession>& session, const QString& title,
                                   const FolderItemPtr& folder);

    // Opens the set; the choice is not marked handled.
    bool Action() override;
    FolderItemPtr GetFolder() const { return p_FrettleSet; }

private:
    // The menu bar outlives sessions: the entry only refers to its session.
    std::weak_ptr<QMSession> p_Session;
    FolderItemPtr p_FrettleSet;
};
