#pragma once

#include "model/base/QMWindowIDs.h"
#include "ui/QMAssignmentWindowBase.h"

#include <cstdint>
#include <memory>
#include <QString>

class QGroupBox;
class QLabel;
class QMAssignment;
class QMenu;
class QTreeWidget;
class VizuButton;

// Window kStyleList of an assignment: its combined styles, one row each with the
// padded number, the name and the font; the current style and the copied
// style in detail below, and a Copy Style button. The list is rebuilt on
// kChangedStyleList; every update selects the current style's row again.
class QMStyleListWindow : public QMAssignmentWindowBase
{
    Q_OBJECT

public:
    static constexpr int32_t kWindowID = QMWindowID::kStyleList;

    // The window of the assignment at the default place, set up and still hidden.
    static QMStyleListWindow* New(int32_t left, int32_t top, const std::shared_ptr<QMAssignment>& assignment);
    // The decimal digits of the highest index, which the rows pad their numbers to.
    static int32_t DigitCount(int32_t highestIndex);
    // The context menu item's text; the text tables hold none.
    static QString CopyStyleMenuText();

    QMStyleListWindow();

    QTreeWidget* lsbStyles() const { return m_lsbStyles; }
    QGroupBox* grbSelectedStyle() const { return m_grbSelectedStyle; }
    QLabel* labSelectedStyle() const { return m_labSelectedStyle; }
    QGroupBox* grbCopiedStyle() const { return m_grbCopiedStyle; }
    QLabel* labCopiedStyle() const { return m_labCopiedStyle; }
    VizuButton* bbnCopyStyle() const { return m_bbnCopyStyle; }

    // Adds the Copy Style item to the menu when there is a current style; False adds nothing.
    bool GenContextualMenu(QMenu* menu);
    // The chosen context item's tag.
    void HandleEvent_ContextualMenu(const QString& tag);

protected:
    void ClearWindow() override;
    void Setup(VizuSubjectObj* subject) override;
    void UpdateUI(const QString& message) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void HandleEvent_CopyStyle();
    void HandleEvent_SelectData();
    void ShowContextualMenu(const QPoint& position);
    void RebuildList(int32_t digits);
    void SelectCurrentRow();
    static void SetDetails(QLabel* label, const QString& text);

    // The press that is moving the selection asks for a context menu.
    bool m_ContextualClick = false;

    QTreeWidget* m_lsbStyles = nullptr;
    QGroupBox* m_grbSelectedStyle = nullptr;
    QLabel* m_labSelectedStyle = nullptr;
    QGroupBox* m_grbCopiedStyle = nullptr;
    QLabel* m_labCopiedStyle = nullptr;
    VizuButton* m_bbnCopyStyle = nullptr;
};
