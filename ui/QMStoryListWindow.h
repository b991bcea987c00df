#pragma once

#include "library/data/VizuPref.h"
#include "model/base/QMWindowIDs.h"
#include "ui/QMAssignmentWindowBase.h"

#include <cstdint>
#include <memory>
#include <QString>

class QCheckBox;
class QMAssignment;
class QMSessionObj;
class QTreeWidget;

// Window kStoryList of an assignment: one row per story with the first 100
// characters of its edited text (locked stories bold, empty ones in italics),
// filters for locked and empty stories, and the current story selected. A
// click makes a story current, a double click opens the Frettling window on
// it. The rows are rebuilt on kChangedStoryList.
class QMStoryListWindow : public QMAssignmentWindowBase
{
    Q_OBJECT

public:
    static constexpr int32_t kWindowID = QMWindowID::kStoryList;
    // The characters of a story a row shows.
    static constexpr int32_t kRowLength = 100;

    // The window of the assignment at the default place, set up and still hidden.
    static QMStoryListWindow* New(int32_t left, int32_t top, const std::shared_ptr<QMAssignment>& assignment);

    QMStoryListWindow();

    QTreeWidget* lsbStories() const { return m_lsbStories; }
    QCheckBox* cbxIgnoreLockedStories() const { return m_cbxIgnoreLockedStories; }
    QCheckBox* cbxIgnoreEmptyStories() const { return m_cbxIgnoreEmptyStories; }

protected:
    void ClearWindow() override;
    void Setup(VizuSubjectObj* subject) override;
    void UpdateUI(const QString& message) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ClearStories();
    void HandleEvent_OpenStory();
    void HandleEvent_SelectData();
    void HandleEvent_ToogleEmptyStories();
    void HandleEvent_ToogleLockedStories();
    void Toggle(QCheckBox* box, const VizuPref<bool>& shown, const QString& message);
    void UpdateStories();
    void UpdateStory();

    std::shared_ptr<QMSessionObj> p_Session;
    // The press that is moving the selection asks for a context menu.
    bool m_ContextualClick = false;

    QTreeWidget* m_lsbStories = nullptr;
    QCheckBox* m_cbxIgnoreLockedStories = nullptr;
    QCheckBox* m_cbxIgnoreEmptyStories = nullptr;
};
