#pragma once

#include "library/ui/VizuDialogWindow.h"

#include <cstdint>
#include <QStringList>

class QTreeWidget;
class VizuEdgeAnchors;

// The window of the details dialog: an icon, a bold message, a list of
// lines (one row each, never split or cut), up to three buttons (OK, Cancel,
// Alternate) and a never-show-again box. The user may resize it; its controls
// keep their distances to the window's edges, so it counts no lines and its
// message label keeps its height. The list is one column without a header,
// as wide as its widest row, and scrolls sideways when that is wider than the
// list. The box takes its row from the list. The answer and the box's value
// outlive the controls. Main thread only.
class VizuDialog_Details : public VizuDialogWindow
{
    Q_OBJECT

public:
    explicit VizuDialog_Details(QWidget* parent = nullptr);

    QTreeWidget* lsbDetails() const { return m_lsbDetails; }

    void Reset();
    // Replaces the rows; the column is at least as wide as the widest row
    // plus 10 pixels, in the list's font.
    void SetDetails(const QStringList& details);
    // Each at least the minimum (480 × 165); the controls follow their edges.
    void SetDimensions(int32_t width, int32_t height);

protected:
    void MakeRoomForCheckBox(int32_t delta) override;

private:
    void CreateControls();
    void CreateDetailsList();

    VizuEdgeAnchors* m_anchors = nullptr;
    QTreeWidget* m_lsbDetails = nullptr;
};
