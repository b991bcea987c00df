#pragma once

#include "framework/Variant.h"
#include "library/core/VizuInterfaces.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QMAssignment;

// One of an assignment's six windows as the model knows it: a listener of the
// assignment that reads and clears the change codes its kind reads. The
// windows themselves (preview, properties, the three lists, Frettling) come
// from a factory their layer registers; until then, and in tests, this least
// window stands in: it records the notifications it receives and the codes
// it read, and is never shown.
//
// Windows are made on the main thread whichever thread asks, and closing one
// deletes it.
class QMAssignmentWindow : public QWidget, public virtual VizuListenerObj, public virtual VizuDestroyableObj
{
public:
    // Makes the window of the identifier for the assignment at its default
    // position, attached to the assignment; nil for an unknown identifier.
    using Factory = std::function<QWidget*(int32_t id, int32_t left, int32_t top,
                                           const std::shared_ptr<QMAssignment>& assignment)>;

    // The windows' layer registers its factory; an empty one brings back the
    // least windows.
    static void SetFactory(Factory factory);
    // A new window of the registered factory, made on the main thread.
    static QWidget* Make(int32_t id, int32_t left, int32_t top,
                         const std::shared_ptr<QMAssignment>& assignment);
    // The change codes a window of the identifier reads and clears: 101 the
    // preview (3), 103 the story list (6), 104 the style list (4), 105 the
    // spread list (8, 9), 106 the Frettling window (0, 1, 2); 102 none.
    static std::vector<int32_t> CodesOf(int32_t id);

    QMAssignmentWindow(int32_t id, const std::shared_ptr<QMAssignment>& assignment);
    ~QMAssignmentWindow() override;

    void Notify(const QString& message) override;
    void SetSubject(VizuSubjectObj* subject) override;
    VizuSubjectObj* GetSubject() override;
    // Detaches the window from its assignment.
    void Destructor() override;

    int32_t WindowID() const { return m_ID; }
    QStringList Messages() const;
    // The codes read as set, in the order they were read.
    std::vector<int32_t> ReadCodes() const;

private:
    const int32_t m_ID;
    std::weak_ptr<QMAssignment> m_Assignment;
    mutable std::mutex m_Mutex;
    QStringList m_Messages;
    std::vector<int32_t> m_ReadCodes;
};
