#pragma once

#include "framework/Object.h"

#include <atomic>
#include <cstdint>
#include <memory>

class QTimer;
class VizuGUISessionObj;
class VizuProgressDialog;
class VizuTaskObj;

// The main-thread partner of one task: every 200 ms it mirrors the task's
// progress record into the task's own progress window, shows the dialogs the
// task asks for, stops the task when the user cancels the window, and tells
// the session's listeners "Running Task" and, once, "Finished Task".
//
// Lives on the main thread: New makes it there, and its last reference may
// be dropped on any thread (the object is then deleted on the main thread).
class VizuTaskTimer : public Object, public std::enable_shared_from_this<VizuTaskTimer>
{
public:
    enum class e_Mode : int32_t { Off = 0, Single = 1, Multiple = 2 };

    // Builds the timer (off) and the task's hidden progress window.
    static std::shared_ptr<VizuTaskTimer> New(const std::shared_ptr<VizuGUISessionObj>& session,
                                              const std::shared_ptr<VizuTaskObj>& task);
    ~VizuTaskTimer() override;
    VizuTaskTimer(const VizuTaskTimer&) = delete;
    VizuTaskTimer& operator=(const VizuTaskTimer&) = delete;

    // One tick.
    void Event_Action();
    // Drops the progress window and the session.
    void Destructor();
    // Mode off and disabled; releases nothing.
    void TurnOff();

    void SetPeriod(int32_t milliseconds);
    int32_t GetPeriod() const { return m_Period; }
    void SetMode(e_Mode mode);
    e_Mode GetMode() const { return m_Mode; }
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_Enabled; }

    std::shared_ptr<VizuProgressDialog> GetProgressDialog() const;
    std::shared_ptr<VizuTaskObj> GetTask() const;

private:
    VizuTaskTimer() = default;
    void Tick();
    void ApplyState();
    bool RunningTick();
    void EndSteps();
    void ShowRequestedDialog();
    void PumpEvents(int32_t milliseconds);

    // The shared state is touched from the main thread, except the mode and
    // the enabled flag, which a task thread reads.
    std::shared_ptr<VizuGUISessionObj> p_Session;
    std::shared_ptr<VizuTaskObj> p_Task;
    std::shared_ptr<VizuProgressDialog> p_ProgressDialog;
    std::unique_ptr<QTimer> m_Timer;
    int32_t m_Period = 0;
    std::atomic<e_Mode> m_Mode{e_Mode::Off};
    std::atomic<bool> m_Enabled{false};
};

using VizuTaskTimerPtr = std::shared_ptr<VizuTaskTimer>;
