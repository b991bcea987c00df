#pragma once

#include "textkit/undo/FTCUndoBase.h"

#include <cstdint>

// An inserted object (a special character, a marker, a picture) as one undo
// step named "Insert " and the object's label. The record holds the same
// object instance and puts that instance back on redo, also while undo keeps
// it out of the document, as it was when it was inserted: formatting given
// to it afterwards belongs to the later records.
class FTCUndoObject : public FTCUndoBase
{
public:
    // Made after the insertion, at the object's position. FTException for a
    // missing position.
    FTCUndoObject(const std::shared_ptr<FTCUndoManager>& manager, const QString& name,
                  const FTInsertionOffsetPtr& position, const FTObjectPtr& object);
    ~FTCUndoObject() override;

    void redo() override;
    void undo() override;

private:
    FTObjectPtr contentobj;
    // The object's state when it was inserted.
    FTObjectPtr inserted;
};

// A picture's size change as one undo step named "Image Resize", at the
// position right after the picture. Undo and redo give the picture the old
// or the new size and leave it selected, with no picture in resize mode.
class FTCUndoImage : public FTCUndoBase
{
public:
    // FTException for a missing position.
    FTCUndoImage(const std::shared_ptr<FTCUndoManager>& manager, const QString& name,
                 const FTInsertionOffsetPtr& position, int32_t oldWidth, int32_t oldHeight, int32_t newWidth,
                 int32_t newHeight);
    ~FTCUndoImage() override;

    // Nothing when no picture ends at the position.
    void changePictureSize(int32_t width, int32_t height);
    void redo() override;
    void undo() override;

    int32_t newHeight = 0;
    int32_t newWidth = 0;
    int32_t oldHeight = 0;
    int32_t oldWidth = 0;
};

// A page break as one undo step named "Page Break": where it went and, when
// it replaced a selection, that selection's end and kit XML (else no end and
// empty content). Nothing happens at an unset position.
class FTCUndoPageBreak : public FTCUndoBase
{
public:
    // FTException for a missing start; the end may be missing.
    FTCUndoPageBreak(const std::shared_ptr<FTCUndoManager>& manager, const FTInsertionOffsetPtr& start,
                     const FTInsertionOffsetPtr& end, const QString& content);
    ~FTCUndoPageBreak() override;

    void redo() override;
    void undo() override;
};
