/*
 * Holds one dialog request and its answer for exchange between threads, with all access under the
 * record's single mutex. The plain accessors go through Read and Write and lock one field at a
 * time, so a caller that needs several fields to agree takes a Snapshot. A request is filled in,
 * filed with Show, claimed by TakeRequest and answered by SetAnswer; Reset readies the record for
 * another. TakeRequest and WithdrawRequest compete for a filed request, and the lock lets only one
 * of them win.
 */
#include "library/ui/VizuMessageDialogProperties.h"

namespace {

// Returns a copy made before the guard is released, so no reference to a field outlives the lock.
// The mutex is not recursive: calling this with the lock already held would deadlock.
template <typename T> T Read(std::mutex& lock, const T& field)
{
    const std::lock_guard guard(lock);
    return field;
}

template <typename T> void Write(std::mutex& lock, T& field, const T& value)
{
    const std::lock_guard guard(lock);
    field = value;
}

} // namespace

VizuMessageDialogProperties::VizuMessageDialogProperties()
{
    Reset();
}

void VizuMessageDialogProperties::Reset()
{
    const std::lock_guard guard(m_Lock);
    // The defaults come from the initializers in Fields, so a new field that has one is reset here
    // too. The mutex lies outside Fields and is left alone.
    m_Fields = Fields();
}

VizuMessageDialogProperties::Fields VizuMessageDialogProperties::Snapshot() const
{
    return Read(m_Lock, m_Fields);
}

QString VizuMessageDialogProperties::AltKey() const
{
    return Read(m_Lock, m_Fields.AltKey);
}
void VizuMessageDialogProperties::SetAltKey(const QString& value)
{
    Write(m_Lock, m_Fields.AltKey, value);
}
QString VizuMessageDialogProperties::CancelKey() const
{
    return Read(m_Lock, m_Fields.CancelKey);
}
void VizuMessageDialogProperties::SetCancelKey(const QString& value)
{
    Write(m_Lock, m_Fields.CancelKey, value);
}
QStringList VizuMessageDialogProperties::Details() const
{
    return Read(m_Lock, m_Fields.Details);
}
void VizuMessageDialogProperties::SetDetails(const QStringList& value)
{
    Write(m_Lock, m_Fields.Details, value);
}
bool VizuMessageDialogProperties::ForceShow() const
{
    return Read(m_Lock, m_Fields.ForceShow);
}
void VizuMessageDialogProperties::SetForceShow(bool value)
{
    Write(m_Lock, m_Fields.ForceShow, value);
}
PicturePtr VizuMessageDialogProperties::Icon() const
{
    return Read(m_Lock, m_Fields.Icon);
}
void VizuMessageDialogProperties::SetIcon(const PicturePtr& value)
{
    Write(m_Lock, m_Fields.Icon, value);
}
bool VizuMessageDialogProperties::IsOptional() const
{
    return Read(m_Lock, m_Fields.IsOptional);
}
void VizuMessageDialogProperties::SetIsOptional(bool value)
{
    Write(m_Lock, m_Fields.IsOptional, value);
}
QString VizuMessageDialogProperties::OKKey() const
{
    return Read(m_Lock, m_Fields.OKKey);
}
void VizuMessageDialogProperties::SetOKKey(const QString& value)
{
    Write(m_Lock, m_Fields.OKKey, value);
}
QString VizuMessageDialogProperties::PreferenceKey() const
{
    return Read(m_Lock, m_Fields.PreferenceKey);
}
void VizuMessageDialogProperties::SetPreferenceKey(const QString& value)
{
    Write(m_Lock, m_Fields.PreferenceKey, value);
}
VizuConstUtil_Dialog::e_DialogResult VizuMessageDialogProperties::Result() const
{
    return Read(m_Lock, m_Fields.Result);
}
// Changes the value only. ResultSet keeps its state, so a reader waiting on that flag learns of an
// answer through SetAnswer, not through this.
void VizuMessageDialogProperties::SetResult(VizuConstUtil_Dialog::e_DialogResult value)
{
    Write(m_Lock, m_Fields.Result, value);
}
bool VizuMessageDialogProperties::ResultSet() const
{
    return Read(m_Lock, m_Fields.ResultSet);
}
void VizuMessageDialogProperties::SetResultSet(bool value)
{
    Write(m_Lock, m_Fields.ResultSet, value);
}
bool VizuMessageDialogProperties::Show() const
{
    return Read(m_Lock, m_Fields.Show);
}
// Set this after the other fields: each setter locks separately, and TakeRequest may claim the
// request as soon as Show is true.
void VizuMessageDialogProperties::SetShow(bool value)
{
    Write(m_Lock, m_Fields.Show, value);
}
bool VizuMessageDialogProperties::ShowDetails() const
{
    return Read(m_Lock, m_Fields.ShowDetails);
}
void VizuMessageDialogProperties::SetShowDetails(bool value)
{
    Write(m_Lock, m_Fields.ShowDetails, value);
}
bool VizuMessageDialogProperties::ShowExplanation() const
{
    return Read(m_Lock, m_Fields.ShowExplanation);
}
void VizuMessageDialogProperties::SetShowExplanation(bool value)
{
    Write(m_Lock, m_Fields.ShowExplanation, value);
}
QString VizuMessageDialogProperties::TextKey() const
{
    return Read(m_Lock, m_Fields.TextKey);
}
void VizuMessageDialogProperties::SetTextKey(const QString& value)
{
    Write(m_Lock, m_Fields.TextKey, value);
}
bool VizuMessageDialogProperties::Visible() const
{
    return Read(m_Lock, m_Fields.Visible);
}
void VizuMessageDialogProperties::SetVisible(bool value)
{
    Write(m_Lock, m_Fields.Visible, value);
}
int32_t VizuMessageDialogProperties::Width() const
{
    return Read(m_Lock, m_Fields.Width);
}
void VizuMessageDialogProperties::SetWidth(int32_t value)
{
    Write(m_Lock, m_Fields.Width, value);
}

bool VizuMessageDialogProperties::TakeRequest()
{
    const std::lock_guard guard(m_Lock);
    // With Show true and the other two false, the first call sets Visible and returns true; a
    // second call then finds Visible set and returns false. Show itself stays set.
    if (!m_Fields.Show || m_Fields.Visible || m_Fields.ResultSet) return false;
    m_Fields.Visible = true;
    return true;
}

bool VizuMessageDialogProperties::WithdrawRequest()
{
    const std::lock_guard guard(m_Lock);
    // Visible means the request is already taken, so the caller still has to expect an answer.
    // When nothing was filed, the call succeeds and changes nothing.
    if (m_Fields.Visible) return false;
    m_Fields.Show = false;
    return true;
}

void VizuMessageDialogProperties::SetAnswer(VizuConstUtil_Dialog::e_DialogResult result)
{
    const std::lock_guard guard(m_Lock);
    // Both fields change under one lock, so a Snapshot cannot show ResultSet true beside the
    // previous Result.
    m_Fields.Result = result;
    m_Fields.ResultSet = true;
}
