#include "model/QMAssignment.h"

#include "model/QMColors.h"
#include "model/QMCombStyles.h"
#include "model/QMSessionObj.h"
#include "model/QMStyles.h"

std::shared_ptr<QMAssignment> QMAssignment::New(const std::shared_ptr<QMSessionObj>& session)
{
    auto assignment = std::make_shared<QMAssignment>();
    assignment->Constructor(session);
    return assignment;
}

void QMAssignment::Constructor(const std::shared_ptr<QMSessionObj>& session)
{
    const auto self = shared_from_this();
    p_Styles = QMDataSet::New<QMStyles>(self);
    p_CombStyles = QMDataSet::New<QMCombStyles>(self);
    p_Colors = QMDataSet::New<QMColors>(self);
    p_Session = session;
}

void QMAssignment::Destructor()
{
    for (const std::shared_ptr<VizuDataSet>& set : {std::static_pointer_cast<VizuDataSet>(p_Styles),
                                                    std::static_pointer_cast<VizuDataSet>(p_CombStyles)})
        if (set) set->Destructor();
    p_Styles.reset();
    p_CombStyles.reset();
    if (p_Colors) p_Colors->Destructor();
    p_Colors.reset();
    p_Session.reset();
}

void QMAssignment::NotifyAllListeners(const QString& message)
{
    if (const auto session = p_Session.lock()) session->NotifyAllListeners(message);
}
