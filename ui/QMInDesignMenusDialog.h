#pragma once

#include <cstdint>
#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;

// The one-time offer, at the first start that knows a layout application, to
// install the program's menus into it: a title, a picture, the explanation,
// and Yes and No. A modal dialog of 800 × 400 that only records the button;
// the session acts on it. Each button stores its answer before the dialog
// closes; Return presses Yes, Escape No; a close by the window manager
// leaves 0.
class QMInDesignMenusDialog : public QDialog
{
    Q_OBJECT

public:
    explicit QMInDesignMenusDialog(QWidget* parent = nullptr);

    // 0 until a button is pressed, then 1 (Yes) or 2 (No).
    int32_t GetResult() const { return p_Result; }

    QWidget* cnvImage() const { return m_cnvImage; }
    QLabel* labText() const { return m_labText; }
    QLabel* labTitle() const { return m_labTitle; }
    QPushButton* psbOK() const { return m_psbOK; }
    QPushButton* psbCancel() const { return m_psbCancel; }

    // Shows a new dialog modally and answers its result.
    static int32_t Run();

protected:
    void HandleEvent_Cancel();
    void HandleEvent_OK();
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int32_t p_Result = 0;
    QWidget* m_cnvImage = nullptr;
    QLabel* m_labText = nullptr;
    QLabel* m_labTitle = nullptr;
    QPushButton* m_psbOK = nullptr;
    QPushButton* m_psbCancel = nullptr;
};
