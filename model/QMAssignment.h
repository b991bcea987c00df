#pragma once

#include "library/core/VizuInterfaces.h"

#include <memory>
#include <QString>

class QMColors;
class QMCombStyles;
class QMSessionObj;
class QMStyles;

// One assignment: a working copy of a document's stories. This is its least
// form so far: it owns its style, combined-style and colour collections and
// notifies through its session. Its folder, preferences, loading, windows and
// saving join it later.
//
// Made by New(session): construct, then Constructor, which makes the
// collections with the assignment as their owner.
class QMAssignment : public virtual VizuDestroyableObj, public std::enable_shared_from_this<QMAssignment>
{
public:
    static std::shared_ptr<QMAssignment> New(const std::shared_ptr<QMSessionObj>& session);

    QMAssignment() = default;
    QMAssignment(const QMAssignment&) = delete;
    QMAssignment& operator=(const QMAssignment&) = delete;

    // Creates the styles, the combined styles and the colours, in this order,
    // and keeps the session (not tested).
    virtual void Constructor(const std::shared_ptr<QMSessionObj>& session);
    // Destroys the styles and the combined styles, then the colours, and drops
    // the session. The assignment is not used afterwards.
    void Destructor() override;
    // The message goes to the session, which delivers it or not; an
    // assignment never notifies its listeners itself.
    virtual void NotifyAllListeners(const QString& message);

    std::shared_ptr<QMColors> cp_Colors() const { return p_Colors; }
    std::shared_ptr<QMCombStyles> cp_CombStyles() const { return p_CombStyles; }
    std::shared_ptr<QMStyles> cp_Styles() const { return p_Styles; }
    std::shared_ptr<QMSessionObj> cp_Session() const { return p_Session.lock(); }
    void cp_Session(const std::shared_ptr<QMSessionObj>& session) { p_Session = session; }

protected:
    std::shared_ptr<QMStyles> p_Styles;
    std::shared_ptr<QMCombStyles> p_CombStyles;
    std::shared_ptr<QMColors> p_Colors;
    // The session owns the assignment (through its Frettle Set), not the reverse.
    std::weak_ptr<QMSessionObj> p_Session;
};
