#pragma once

#include "model/base/QMWindowIDs.h"
#include "ui/QMAssignmentWindowBase.h"

#include <cstdint>
#include <memory>
#include <QString>

class QLabel;
class QMAssignment;

// Window kProperties of an assignment: a short summary of the assignment (name,
// language, comments, document, and the versions it was made with). It
// reads no change code and rebuilds its text at every update, and it never
// refuses a notification.
class QMPropertiesWindow : public QMAssignmentWindowBase
{
    Q_OBJECT

public:
    static constexpr int32_t kWindowID = QMWindowID::kProperties;

    // The window of the assignment at the default place, set up and still hidden.
    static QMPropertiesWindow* New(int32_t left, int32_t top,
                                   const std::shared_ptr<QMAssignment>& assignment);

    QMPropertiesWindow();

    QLabel* labMessage() const { return m_labMessage; }
    QLabel* labTitle() const { return m_labTitle; }

    // The document file's name as the summary shows it: without what follows its last dot.
    static QString DocumentName(const QString& file);

protected:
    bool CancelNotify() override { return false; }
    void Setup(VizuSubjectObj* subject) override;
    void UpdateUI(const QString& message) override;

private:
    void CreateControls();
    QString Summary();

    QLabel* m_labMessage = nullptr;
    QLabel* m_labTitle = nullptr;
};
