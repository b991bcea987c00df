#pragma once

#include "framework/Color.h"
#include "framework/Dictionary.h"
#include "framework/XmlNode.h"
#include "library/core/VizuInterfaces.h"
#include "library/geometry/VizuBounds.h"
#include "model/base/QMData.h"
#include "model/notes/QMNotePreview.h"

#include <cstdint>
#include <memory>
#include <QString>
#include <QStringList>

class QMNote;
class QMSpread;
class QMSpreads;
using QMNotePtr = std::shared_ptr<QMNote>;

// One note: a coloured rectangle with free text on one spread, the element
// "Note" of "Notes.xml". It is held twice: as stored (bounds in spread
// points, colour, text) and as its box on the preview, which is what moves,
// resizes and changes while the assignment is open. GenPreview builds the box
// from the stored form once read; StorePreview copies the box back just
// before the note is written. Nothing else keeps the two in step.
//
// A note read from a file whose spread index names no spread has no box: it
// is kept as read and written back as it was (under its ID). Attributes a
// "Note" element carries beyond the note's own are written back after them.
//
// Made by New: construct, then Constructor.
class QMNote : public QMData,
               public VizuDataObj,
               public VizuEqualsObj,
               public VizuIDObj,
               public VizuValidObj,
               public VizuXMLObj,
               public VizuPrintObj,
               public VizuAttribObj,
               public VizuDestroyableObj
{
public:
    // A new note for the spread at the index, with ID -1 and a default box.
    static QMNotePtr New(int32_t spreadIdx, const std::shared_ptr<QMSpreads>& spreads);
    // The note of a "Note" element, its box laid on its spread.
    static QMNotePtr New(const XmlNode& node, const std::shared_ptr<QMSpreads>& spreads);

    // Notes have no attribute: an error line and empty text.
    Variant Attrib(const QString& key) override;
    // Ignored: notes have no attribute.
    void Attrib(const QString& key, const Variant& value) override;
    // The spreads are not used.
    virtual void Constructor(int32_t spreadIdx, const std::shared_ptr<QMSpreads>& spreads);
    virtual void Constructor(const XmlNode& node, const std::shared_ptr<QMSpreads>& spreads);
    void Destructor() override;
    // Always false: no two notes are equal.
    bool Equals(const std::shared_ptr<VizuEqualsObj>& other) override;
    // A new box from the stored form on the spread: its position follows the
    // spread's size, its size stays in points. Nothing, logged, without a spread.
    virtual void GenPreview(const std::shared_ptr<QMSpread>& spread);
    Variant GetID() override;
    QStringList GetXMLChildTags() override;
    // A new "Note" element: "id", "SpreadIdx", the edges with their fractions
    // dropped, "Red", "Green", "Blue" and the text unchanged; a note kept as
    // read gives its element as read.
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    virtual bool HasBounds();
    // An attribute store, a spread index of at least 0 and a box (each
    // failure logged); a note kept as read needs only its attribute store.
    bool IsValid() override;
    // Whether the note was read with a spread index that names no spread.
    virtual bool IsKeptAsRead();
    // The values of a "Note" element, its text exactly as written; an
    // element of another name is not read.
    void Load(const XmlNode& node) override;
    void SetID(const Variant& id) override;
    // Colour, text and bounds from the box, for the size of the note's spread.
    // Without a box or a spread the bounds stay as they were (logged).
    virtual void StorePreview(const std::shared_ptr<QMSpreads>& spreads);
    // The box's text, cut to 20 characters and "..."; "Note" without a box.
    QString ToString() override;

    std::shared_ptr<VizuBounds> cp_Bounds() const { return p_Bounds; }
    Color cp_Color() const { return p_Color; }
    void cp_Color(Color value) { p_Color = value; }
    int32_t cp_ID() const { return p_ID; }
    void cp_ID(int32_t value) { p_ID = value; }
    QMNotePreviewPtr cp_Preview() const { return p_Preview; }
    void cp_Preview(const QMNotePreviewPtr& value) { p_Preview = value; }
    int32_t cp_SpreadIdx() const { return p_SpreadIdx; }
    void cp_SpreadIdx(int32_t value) { p_SpreadIdx = value; }
    QString cp_Text() const { return p_Text; }
    void cp_Text(const QString& value) { p_Text = value; }

private:
    QStringList AttribKeys() override;
    // The element's own attributes other than the note's nine.
    void AppendOtherAttributes(XmlNode element);

    DictionaryPtr p_Attributes;
    QStringList p_AttributesKeys;
    std::shared_ptr<VizuBounds> p_Bounds;
    Color p_Color;
    int32_t p_ID = -1;
    QMNotePreviewPtr p_Preview;
    int32_t p_SpreadIdx = 0;
    QString p_Text;
    // The element as read (kept in its own document), and whether the note
    // is written back as it.
    XmlNode p_ReadElement;
    bool p_KeptAsRead = false;
};
