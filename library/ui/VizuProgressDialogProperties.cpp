/*
 * Gives the task's thread and the window's timer a record they can both use at once. Each accessor
 * goes through Read or Write, which hold the record's one mutex while a single field is copied out
 * or in. Two setter calls in a row are therefore two separate steps to a reader, while Snapshot
 * copies the whole record in one.
 */
#include "library/ui/VizuProgressDialogProperties.h"

#include "library/core/VizuInterfaces.h"

namespace {

// Returns by value on purpose: the copy is made before the guard is released, so the caller never
// holds a reference to a field another thread may be writing.
template <typename T> T Read(std::mutex& lock, const T& field)
{
    const std::lock_guard guard(lock);
    return field;
}

// The old value is released while the lock is held. The mutex is not recursive, so nothing
// destroyed here may call back into the same record.
template <typename T> void Write(std::mutex& lock, T& field, const T& value)
{
    const std::lock_guard guard(lock);
    field = value;
}

} // namespace

// The fields agree with each other as of one moment, but that moment can fall between SetTitle and
// SetMessage and pair a new title with the old message.
VizuProgressDialogProperties::Fields VizuProgressDialogProperties::Snapshot() const
{
    return Read(m_Lock, m_Fields);
}

bool VizuProgressDialogProperties::ShowCancel() const
{
    return Read(m_Lock, m_Fields.ShowCancel);
}
void VizuProgressDialogProperties::SetShowCancel(bool value)
{
    Write(m_Lock, m_Fields.ShowCancel, value);
}
bool VizuProgressDialogProperties::ShowProgressBar() const
{
    return Read(m_Lock, m_Fields.ShowProgressBar);
}
void VizuProgressDialogProperties::SetShowProgressBar(bool value)
{
    Write(m_Lock, m_Fields.ShowProgressBar, value);
}
bool VizuProgressDialogProperties::ShowExplanation() const
{
    return Read(m_Lock, m_Fields.ShowExplanation);
}
void VizuProgressDialogProperties::SetShowExplanation(bool value)
{
    Write(m_Lock, m_Fields.ShowExplanation, value);
}
QString VizuProgressDialogProperties::Title() const
{
    return Read(m_Lock, m_Fields.Title);
}
void VizuProgressDialogProperties::SetTitle(const QString& value)
{
    Write(m_Lock, m_Fields.Title, value);
}
QString VizuProgressDialogProperties::Message() const
{
    return Read(m_Lock, m_Fields.Message);
}
void VizuProgressDialogProperties::SetMessage(const QString& value)
{
    Write(m_Lock, m_Fields.Message, value);
}
QString VizuProgressDialogProperties::Explanation() const
{
    return Read(m_Lock, m_Fields.Explanation);
}
void VizuProgressDialogProperties::SetExplanation(const QString& value)
{
    Write(m_Lock, m_Fields.Explanation, value);
}
int32_t VizuProgressDialogProperties::Width() const
{
    return Read(m_Lock, m_Fields.Width);
}
void VizuProgressDialogProperties::SetWidth(int32_t value)
{
    Write(m_Lock, m_Fields.Width, value);
}
int32_t VizuProgressDialogProperties::Height() const
{
    return Read(m_Lock, m_Fields.Height);
}
void VizuProgressDialogProperties::SetHeight(int32_t value)
{
    Write(m_Lock, m_Fields.Height, value);
}
double VizuProgressDialogProperties::Progress() const
{
    return Read(m_Lock, m_Fields.Progress);
}
void VizuProgressDialogProperties::SetProgress(double value)
{
    Write(m_Lock, m_Fields.Progress, value);
}
bool VizuProgressDialogProperties::Visible() const
{
    return Read(m_Lock, m_Fields.Visible);
}
void VizuProgressDialogProperties::SetVisible(bool value)
{
    Write(m_Lock, m_Fields.Visible, value);
}
std::shared_ptr<VizuProgressObj> VizuProgressDialogProperties::ProgressObj() const
{
    return Read(m_Lock, m_Fields.ProgressObj);
}
void VizuProgressDialogProperties::SetProgressObj(const std::shared_ptr<VizuProgressObj>& value)
{
    Write(m_Lock, m_Fields.ProgressObj, value);
}
