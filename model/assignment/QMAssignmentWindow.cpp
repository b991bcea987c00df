/*
 * Makes assignment windows through a replaceable factory and gives the least window its listening.
 * A new window attaches itself to its assignment; from then on each notification is recorded, and
 * the change codes its identifier reads are looked up, noted and cleared. The factory has a mutex
 * of its own, and the recorded messages and codes share another.
 */
#include "model/assignment/QMAssignmentWindow.h"

#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMWindowIDs.h"

namespace {

std::mutex g_FactoryMutex;
QMAssignmentWindow::Factory g_Factory;

QWidget* MakeLeast(int32_t id, int32_t, int32_t, const std::shared_ptr<QMAssignment>& assignment)
{
    if (!QMWindowID::IsAssignmentWindow(id)) return nullptr;
    return new QMAssignmentWindow(id, assignment);
}

} // namespace

void QMAssignmentWindow::SetFactory(Factory factory)
{
    const std::lock_guard lock(g_FactoryMutex);
    g_Factory = std::move(factory);
}

QWidget* QMAssignmentWindow::Make(int32_t id, int32_t left, int32_t top,
                                  const std::shared_ptr<QMAssignment>& assignment)
{
    Factory factory;
    {
        // The factory is copied under the lock and called after its release, so a factory that
        // itself calls SetFactory or Make does not block on this mutex.
        const std::lock_guard lock(g_FactoryMutex);
        factory = g_Factory ? g_Factory : Factory(MakeLeast);
    }
    QWidget* window = nullptr;
    // The lambda writes to a local by reference, so it must have run to its end before this call
    // returns.
    VizuModule_WindowManager::RunOnMainThread([&] { window = factory(id, left, top, assignment); });
    return window;
}

std::vector<int32_t> QMAssignmentWindow::CodesOf(int32_t id)
{
    switch (id) {
    case QMWindowID::kPreview:
        return {QMAssignment::kChangedPreview};
    case QMWindowID::kStoryList:
        return {QMAssignment::kChangedStoryList};
    case QMWindowID::kStyleList:
        return {QMAssignment::kChangedStyleList};
    case QMWindowID::kSpreadList:
        return {QMAssignment::kChangedSpreadPictures, QMAssignment::kChangedSpreadList};
    case QMWindowID::kFrettling:
        return {QMAssignment::kChangedAppearance, QMAssignment::kChangedOriginalText,
                QMAssignment::kChangedEditedText};
    default:
        return {};
    }
}

QMAssignmentWindow::QMAssignmentWindow(int32_t id, const std::shared_ptr<QMAssignment>& assignment)
    : m_ID(id), m_Assignment(assignment)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (assignment) assignment->AttachListener(this);
}

QMAssignmentWindow::~QMAssignmentWindow()
{
    Destructor();
}

void QMAssignmentWindow::Notify(const QString& message)
{
    const auto assignment = m_Assignment.lock();
    const std::lock_guard lock(m_Mutex);
    m_Messages << message;
    if (!assignment) return;
    for (const int32_t code : CodesOf(m_ID)) {
        // Codes that are not set leave no trace: a spread list notified with 9 set and 8 not adds
        // just 9 to m_ReadCodes.
        if (!assignment->HasChangedFor(code)) continue;
        m_ReadCodes.push_back(code);
        assignment->SetChanged(code, false);
    }
}

void QMAssignmentWindow::SetSubject(VizuSubjectObj*) {}

VizuSubjectObj* QMAssignmentWindow::GetSubject()
{
    return m_Assignment.lock().get();
}

void QMAssignmentWindow::Destructor()
{
    // The reset below makes a second call do nothing, as when the C++ destructor follows an
    // explicit Destructor.
    if (const auto assignment = m_Assignment.lock()) assignment->DetachListener(this);
    m_Assignment.reset();
}

QStringList QMAssignmentWindow::Messages() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Messages;
}

std::vector<int32_t> QMAssignmentWindow::ReadCodes() const
{
    const std::lock_guard lock(m_Mutex);
    return m_ReadCodes;
}
