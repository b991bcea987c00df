#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <utility>
#include <vector>

class QWidget;

// Edge locks for Qt, which has none: keeps each anchored control at its
// distance from the edges of its container (a window, or any widget) that it
// is anchored to, whenever the container changes size, by the user or by code.
//
// - left and right: the control stretches with the width; right only: it
//   moves with the right edge; left only, or neither: it stays;
// - top and bottom: it stretches with the height; bottom only: it moves with
//   the bottom edge; top only, or neither: it stays.
//
// It works from size differences: each change of the container's size since
// the last one it applied moves and sizes the controls by that much. So code
// may also move and size an anchored control itself, before or after a
// change of the container, and the two add up. A control never gets a size
// below 0 (Qt clamps it), so such code makes its own change first when the
// container shrinks and after it when the container grows.
//
// Qt hands a hidden window its resize event only when it is shown: code that
// sizes a hidden container calls Sync at once. The resize events of a shown
// container (the user's) sync by themselves, and a Sync that finds no
// difference does nothing, so the two never count a change twice.
//
// Usage: make the controls at their laid-out places, then
//     auto* anchors = new VizuEdgeAnchors(window);
//     anchors->Anchor(list, VizuEdgeAnchors::All);
//     anchors->Anchor(okButton, VizuEdgeAnchors::Right | VizuEdgeAnchors::Bottom);
//     window->resize(650, 200);
//     anchors->Sync();
//
// The helper is a child of its container. Main thread only.
class VizuEdgeAnchors : public QObject
{
public:
    enum e_Edge : int { Left = 1, Top = 2, Right = 4, Bottom = 8, All = Left | Top | Right | Bottom };

    // Starts from the container's present size.
    explicit VizuEdgeAnchors(QWidget* container);

    // Edges: an or-combination of e_Edge. Anchoring a control again replaces its edges.
    void Anchor(QWidget* control, int edges);
    // Applies the change of the container's size since the last one applied.
    void Sync();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_Container;
    QSize m_Size;
    std::vector<std::pair<QPointer<QWidget>, int>> m_Controls;
};
