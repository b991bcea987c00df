/*
 * Forwards File menu commands to the session that FileCommandSession names, and does nothing when
 * it names none.
 */
#include "ui/QMSessionWindowBase.h"

#include "app/session/QMSession.h"

bool QMSessionWindowBase::_FileClearRecentFrettleSets_Action()
{
    // The local shared pointer keeps the session alive until the command returns. With no session
    // the command still counts as answered.
    if (const auto session = FileCommandSession()) session->ClearRecentFrettleSets();
    return true;
}

bool QMSessionWindowBase::_FileCreateFrettleSet_Action()
{
    if (const auto session = FileCommandSession()) session->CreateFrettleSet();
    return true;
}

bool QMSessionWindowBase::_FileGenerateDocument_Action()
{
    if (const auto session = FileCommandSession()) session->GenerateDocument();
    return true;
}

bool QMSessionWindowBase::_FileImportFrettleSet_Action()
{
    if (const auto session = FileCommandSession()) session->ImportFrettleSet();
    return true;
}

bool QMSessionWindowBase::_FileOpenFrettleSet_Action()
{
    if (const auto session = FileCommandSession()) session->OpenFrettleSet(nullptr);
    return true;
}
