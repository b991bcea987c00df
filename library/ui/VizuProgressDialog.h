#pragma once

#include "framework/Object.h"

#include <memory>
#include <QString>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class VizuGUISessionObj;
class VizuProgressDialogProperties;

// The progress window of one task: a title, a message line, an optional bar and
// a Cancel button. Lives on the main thread.
class VizuProgressDialog : public Object
{
public:
    static constexpr int kWindowID = 4000;

    // Builds the hidden window.
    explicit VizuProgressDialog(const std::shared_ptr<VizuGUISessionObj>& session);
    ~VizuProgressDialog() override;
    VizuProgressDialog(const VizuProgressDialog&) = delete;
    VizuProgressDialog& operator=(const VizuProgressDialog&) = delete;

    bool IsCanceled() const { return m_Canceled; }
    void SetProperties(const VizuProgressDialogProperties& properties);
    void Show();
    void Hide();
    bool Visible() const;
    int Width() const;
    int Height() const;
    // The window's Cancel button: shows "Canceling" and hides the window after 5 s.
    void Cancel();

    // The message line as shown (tests).
    QString MessageText() const;
    QString Title() const;

private:
    std::shared_ptr<VizuGUISessionObj> m_Session;
    std::unique_ptr<QDialog> m_Window;
    QLabel* m_Message = nullptr;
    QProgressBar* m_Bar = nullptr;
    QPushButton* m_CancelButton = nullptr;
    QTimer* m_CloseTimer = nullptr;
    bool m_Canceled = false;
};

using VizuProgressDialogPtr = std::shared_ptr<VizuProgressDialog>;
