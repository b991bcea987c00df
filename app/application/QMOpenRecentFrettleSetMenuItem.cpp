/*
 * Ties a menu entry to a folder and a weakly held session. Choosing it locks the session and hands
 * it the folder; once the session is gone, the choice does nothing.
 */
#include "app/application/QMOpenRecentFrettleSetMenuItem.h"

#include "app/session/QMSession.h"

QMOpenRecentFrettleSetMenuItem::QMOpenRecentFrettleSetMenuItem(const std::shared_ptr<QMSession>& session,
                                                               const QString& title,
                                                               const FolderItemPtr& folder)
    : MenuItem(title), p_Session(session), p_FrettleSet(folder)
{
}

bool QMOpenRecentFrettleSetMenuItem::Action()
{
    if (const auto session = p_Session.lock()) session->OpenFrettleSet(p_FrettleSet);
    return false;
}
