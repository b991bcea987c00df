#pragma once

#include "framework/Picture.h"
#include "model/spreads/QMPreviewObject.h"

#include <memory>
#include <QRect>
#include <QString>
#include <vector>

class QMStoryPreview;
using QMStoryPreviewPtr = std::shared_ptr<QMStoryPreview>;

// One story's outline on one spread: the rectangles of its text frames,
// tables, cells and footnotes there, each the very rectangle its page item
// owns (shared, not copied). Position, drawing and hit tests come from these
// rectangles; the story preview's own rectangle plays no part. The story
// collection writes the flags (selected, hover, locked, story ID) and the
// surface size before every draw.
//
// Made with QMPreviewObject's Constructor (New).
class QMStoryPreview : public QMPreviewObject
{
public:
    static QMStoryPreviewPtr New();

    // Appends the rectangle; any rectangle is taken, also one held already.
    virtual void AddObject(const QMPreviewObjectPtr& object);
    // A new story preview with clones of the rectangles (which keep neither
    // their preview type nor their on-spread flag) and the same flags and
    // story ID; not on the spread, without a lock picture.
    std::shared_ptr<VizuCloneObj> Clone() override;
    using QMPreviewObject::Compare;
    // The rectangles pairwise, as far as the shorter list goes, each by the
    // sort type; the first difference decides, else 0. -1 for a nil or
    // invalid other (logged) or one that is no QMStoryPreview.
    int32_t Compare(const std::shared_ptr<VizuComparableObj>& other, int32_t sortType) override;
    // Whether one of the rectangles contains the point.
    bool Contains(double x, double y) override;
    using QMPreviewObject::Draw;
    // The outlines over a spread picture whose top left corner stands at
    // (x, y) in g, 5 pixels outside each rectangle, with the pen set on g:
    // normal outlines in the colour of the story's state (filled at 20 %,
    // with the lock picture when locked; with showOverlays also those of no
    // state), cell and footnote outlines only while selected.
    virtual void Draw(Graphics* g, double x, double y, bool showOverlays);
    // The smaller of the first rectangle's absolute width and height; -1 without rectangles.
    virtual double GetMinDimension();
    virtual bool HasObjects();
    // The rectangles in the order they were added.
    const std::vector<QMPreviewObjectPtr>& GetObjects() const { return p_Objects; }
    // Passed on to every rectangle; the story preview's own size stays.
    void SetGraphicsHeight(double h) override;
    void SetGraphicsWidth(double w) override;

    bool cp_Locked() const { return p_Locked; }
    void cp_Locked(bool locked) { p_Locked = locked; }
    QString cp_StoryID() const { return p_StoryID; }
    void cp_StoryID(const QString& id) { p_StoryID = id; }

protected:
    bool p_Locked = false;
    // Built at the first draw of a locked outline and kept.
    PicturePtr p_LockedOverlay;
    std::vector<QMPreviewObjectPtr> p_Objects;
    QString p_StoryID;

private:
    // False, logged, when the lock image's half size fails its check.
    static bool CheckLockImage();
    // False, logged, as CheckLockImage.
    bool BuildLockedOverlay();
    // The outline rectangle of the rectangle drawn at (x, y); false, logged,
    // when its width or height is negative.
    static bool OutlineOf(const QString& method, const QMPreviewObjectPtr& object, double x, double y,
                          QRect* outline);
    void DrawCellPreview(Graphics* g, const QMPreviewObjectPtr& object, double x, double y);
    void DrawFootnotePreview(Graphics* g, const QMPreviewObjectPtr& object, double x, double y);
    void DrawNormalPreview(Graphics* g, const QMPreviewObjectPtr& object, double x, double y,
                           bool showOverlays);
    void DrawSelectedFrame(Graphics* g, const QString& method, const QMPreviewObjectPtr& object, double x,
                           double y);
};
