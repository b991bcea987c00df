#pragma once

#include "library/core/VizuInterfaces.h"
#include "library/tasks/VizuModule_Tasks.h"

#include <memory>

namespace qmtest {

// A task that the task module reports as running while it is the current task.
class RunningTask : public VizuTaskObj
{
public:
    void Start() override {}
    void Stop() override {}
    bool IsRunning() override { return true; }
    VizuModule_Tasks::e_TaskResult GetResult() override { return VizuModule_Tasks::e_TaskResult::None; }
    bool IsCanceled() override { return false; }
    void Pause() override {}
    void Cancel() override {}
    bool HasStarted() override { return true; }
    void SetTimer(const std::shared_ptr<VizuTaskTimer>&) override {}
    std::shared_ptr<VizuProgressDialogProperties> GetProgressDialogProperties() override { return nullptr; }
    std::shared_ptr<VizuMessageDialogProperties> GetMessageDialogProperties() override { return nullptr; }
};

} // namespace qmtest
