// The members of the session that the recipient edition's own session
// (recipient/QMRecipientSession) does not yet hold: one attached assignment in
// place of a Frettle Set. What concerns
// Frettle Sets, recent sets and layout-application installations is kept
// (the shared windows call it) and refused with a neutral answer.
#ifdef QM_RECIPIENT_EDITION

#include "app/session/QMSession.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "model/assignment/QMAssignment.h"
#include "model/frettleset/QMFrettleSet.h"

namespace {

// The refusal line, only while the session is set up.
void NeverCalled(bool setUp, const char* name)
{
    if (!setUp) return;
    VizuModule_Log::LogError(QStringLiteral("QMSession.") + QString::fromLatin1(name) +
                             QStringLiteral(" : Parcelmate should never call ") + QString::fromLatin1(name));
}

} // namespace

// ---- The attached assignment ----------------------------------------------------------------

std::shared_ptr<QMAssignment> QMSession::GetCurrentAssignment()
{
    if (!IsSetup()) return nullptr;
    const QString method = QStringLiteral("QMSession.GetCurrentAssignment");
    const std::lock_guard lock(m_FrettleSetLock);
    if (p_AttachedAssignment) {
        // An invalid assignment (its folder turned unwritable) keeps its
        // edits: its own save reports the error, nothing is dropped unasked.
        VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_AttachedAssignment),
                                             QStringLiteral("Attached Assignment"), true);
        return p_AttachedAssignment;
    }
    VizuModule_Log::LogError(method + QStringLiteral(" : Attached assignment is null! Creating one now."));
    p_AttachedAssignment = QMAssignment::New(shared_from_this());
    return p_AttachedAssignment;
}

bool QMSession::HasCurrentAssignment()
{
    if (!IsSetup()) return false;
    const std::lock_guard lock(m_FrettleSetLock);
    if (!p_AttachedAssignment) p_AttachedAssignment = QMAssignment::New(shared_from_this());
    return true;
}

QString QMSession::GetCurrentAssignmentTitle()
{
    if (!IsSetup()) return {};
    const auto assignment = GetCurrentAssignment();
    return assignment ? assignment->GetTitle() : QString();
}

// ---- Closing --------------------------------------------------------------------------------

bool QMSession::TakedownUI()
{
    p_Listeners.clear();
    return true;
}

// ---- Refused ----------------------------------------------------------------------------------

std::shared_ptr<QMFrettleSet> QMSession::GetCurrentFrettleSet()
{
    NeverCalled(IsSetup(), "GetCurrentFrettleSet");
    return nullptr;
}

bool QMSession::OpenFrettleSet(const FolderItemPtr& /*item*/)
{
    if (IsSetup())
        VizuModule_Log::LogError(
            QStringLiteral("QMSession.OpenFrettleSet : Parcelmate should never call OpenFrettleSet!"));
    VizuModule_Log::LogError(QStringLiteral("QMSession.OpenFrettleSet : Failed to open Frettle Set"));
    return false;
}

// Refused with the busy key of the layout application's jobs held for the
// call: another job that holds it leaves only the busy key's own line.
bool QMSession::CreateFrettleSet()
{
    if (!VizuConstUtil_Busy::SetBusy(QStringLiteral("InDesignTask"))) return false;
    NeverCalled(IsSetup(), "CreateFrettleSet");
    NotifyAllListeners(QStringLiteral("Didn't Create Frettle Set"));
    VizuConstUtil_Busy::SetFree(QStringLiteral("InDesignTask"));
    return false;
}

bool QMSession::GenerateDocument()
{
    if (!VizuConstUtil_Busy::SetBusy(QStringLiteral("InDesignTask"))) return false;
    if (IsSetup())
        VizuModule_Log::LogError(
            QStringLiteral("QMSession.GenerateDocument : Parcelmate should never call GenerateDocument!"));
    NotifyAllListeners(QStringLiteral("Didn't Generate Document"));
    VizuConstUtil_Busy::SetFree(QStringLiteral("InDesignTask"));
    return false;
}

bool QMSession::ImportFrettleSet()
{
    if (IsSetup())
        VizuModule_Log::LogError(
            QStringLiteral("QMSession.ImportFrettleSet : Parcelmate should never call ImportFrettleSet!"));
    VizuModule_Log::LogError(QStringLiteral("QMSession.ImportFrettleSet : Failed to import Frettle Set"));
    return false;
}

void QMSession::SaveAssignment()
{
    if (!IsSetup()) return;
    if (const auto assignment = GetCurrentAssignment()) assignment->Save(true);
}

void QMSession::LoadInDesignVersions() {}

void QMSession::RefreshInDesignVersions()
{
    NotifyAllListeners(QStringLiteral("Didn't Rescan InDesign Versions"));
}

bool QMSession::RefreshInDesignVersions_TaskCallback()
{
    return false;
}

#endif
