#pragma once

#include "model/base/QMWindowIDs.h"
#include "ui/QMAssignmentWindowBase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <QImage>
#include <QString>
#include <vector>

class QGroupBox;
class QMAssignment;
class QPainter;
class QScrollBar;
class VizuBounds;
class VizuCanvas;
class VizuLocation;

// Window kSpreadList of an assignment: its spreads as thumbnails a tenth of their
// size with their names, the master spreads in an upper pane (while their
// stories are included) and the spreads in the lower one, the current spread
// outlined in dark blue. A click on a thumbnail makes its spread current.
//
// Each thumbnail with its label is drawn once per rebuild (kChangedSpreadPictures)
// into a cell picture; a pane is composed from those cells into one picture
// whenever it changes (selection, scrolling, size), and a paint only copies it.
class QMSpreadListWindow : public QMAssignmentWindowBase
{
    Q_OBJECT

public:
    static constexpr int32_t kWindowID = QMWindowID::kSpreadList;
    // The panes, as the canvases' events select them.
    static constexpr int32_t kSpreadsPane = 0;
    static constexpr int32_t kMasterSpreadsPane = 1;

    // One listed spread: its cell picture and, in list coordinates (x from the
    // pane's centre, y from the top of the list), the cell's top-left corner
    // and the thumbnail's rectangle.
    struct Entry
    {
        QString id;
        QImage image;
        std::shared_ptr<VizuLocation> position;
        std::shared_ptr<VizuBounds> bounds;
        int32_t previewIdx = 0;
    };

    // The window of the assignment at the default place, set up and still hidden.
    static QMSpreadListWindow* New(int32_t left, int32_t top,
                                   const std::shared_ptr<QMAssignment>& assignment);

    QMSpreadListWindow();
    ~QMSpreadListWindow() override;

    QGroupBox* grbLayoutMaster() const { return m_grbLayoutMaster; }
    VizuCanvas* cnvLayoutMaster() const { return m_cnvLayoutMaster; }
    QScrollBar* scbLayoutMaster() const { return m_scbLayoutMaster; }
    QGroupBox* grbLayout() const { return m_grbLayout; }
    VizuCanvas* cnvLayout() const { return m_cnvLayout; }
    QScrollBar* scbLayout() const { return m_scbLayout; }

    // ---- What the panes hold ----
    const std::vector<Entry>& Entries(int32_t pane) const { return p_Previews[Index(pane)]; }
    const QImage& CanvasBuffer(int32_t pane) const { return p_CanvasBuffers[Index(pane)]; }
    int32_t SpreadWidth() const { return p_SpreadWidth; }
    int32_t SpreadHeight() const { return p_SpreadHeight; }
    int32_t OffsetY() const { return p_OffsetY; }

    // ---- Drawing and interaction of the panes ----
    void UpdateCanvasBuffer(int32_t pane);
    // A mouse-down at canvas pixels.
    void HandleEvent_ClickLayout(int32_t x, int32_t y, int32_t pane);
    // Wheel notches; positive deltaY scrolls down.
    void HandleEvent_WheelLayout(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY, int32_t pane);
    void ShowMasterSpreads(bool show);

protected:
    void ClearWindow() override;
    void Resize() override;
    void Setup(VizuSubjectObj* subject) override;
    void UpdateUI(const QString& message) override;
    void UpdateUIAsBusy(const QString&) override {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static size_t Index(int32_t pane) { return pane == kMasterSpreadsPane ? 1 : 0; }
    void CreateControls();
    VizuCanvas* Canvas(int32_t pane) const;
    QScrollBar* Scrollbar(int32_t pane) const;
    int32_t DrawableWidth(int32_t pane) const;

    void HandleEvent_Resize();
    void RefreshMasterSpreads();
    void RefreshSpreads();
    void UpdateSpreads();
    void UpdateSpreadsList();
    void UpdateScrollbars();
    bool UpdateScrollbar(int32_t pane, int32_t rowStep, const QString& label);
    void HandleEvent_PaintLayout(int32_t pane);
    void HandleEvent_ScrollLayout(int32_t pane);
    QImage DrawCell(const QImage& picture, const QString& name, int32_t thumbWidth, int32_t thumbHeight,
                    bool& drawn) const;

    // Indexed by Index(pane).
    std::array<std::vector<Entry>, 2> p_Previews;
    std::array<QImage, 2> p_CanvasBuffers;
    int32_t p_OffsetY = 0;
    int32_t p_SpreadHeight = 0;
    int32_t p_SpreadWidth = 0;
    bool m_ResizePending = false;

    QGroupBox* m_grbLayoutMaster = nullptr;
    VizuCanvas* m_cnvLayoutMaster = nullptr;
    QScrollBar* m_scbLayoutMaster = nullptr;
    QGroupBox* m_grbLayout = nullptr;
    VizuCanvas* m_cnvLayout = nullptr;
    QScrollBar* m_scbLayout = nullptr;
};
