#pragma once

#include "framework/Object.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <QString>

class VizuProgressObj;

// What a task's progress window is to show. The task body writes it on its
// own thread and the task timer applies it to the window on the main thread
// on every tick, so every field is read and written under the record's own
// lock and the window takes a copy (Snapshot). The window shows while
// Visible is set; a width or height below the window's minimum is raised to
// it; with a progress source the bar and the message follow the source
// instead of Progress (a percentage).
class VizuProgressDialogProperties : public Object
{
public:
    struct Fields
    {
        bool ShowCancel = true;
        bool ShowProgressBar = false;
        bool ShowExplanation = false;
        QString Title;
        QString Message;
        QString Explanation;
        int32_t Width = 0;
        int32_t Height = 0;
        double Progress = 0;
        bool Visible = true;
        std::shared_ptr<VizuProgressObj> ProgressObj;
    };

    Fields Snapshot() const;

    bool ShowCancel() const;
    void SetShowCancel(bool value);
    bool ShowProgressBar() const;
    void SetShowProgressBar(bool value);
    bool ShowExplanation() const;
    void SetShowExplanation(bool value);
    QString Title() const;
    void SetTitle(const QString& value);
    QString Message() const;
    void SetMessage(const QString& value);
    QString Explanation() const;
    void SetExplanation(const QString& value);
    int32_t Width() const;
    void SetWidth(int32_t value);
    int32_t Height() const;
    void SetHeight(int32_t value);
    double Progress() const;
    void SetProgress(double value);
    bool Visible() const;
    void SetVisible(bool value);
    std::shared_ptr<VizuProgressObj> ProgressObj() const;
    void SetProgressObj(const std::shared_ptr<VizuProgressObj>& value);

private:
    mutable std::mutex m_Lock;
    Fields m_Fields;
};

using VizuProgressDialogPropertiesPtr = std::shared_ptr<VizuProgressDialogProperties>;
