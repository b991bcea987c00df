#pragma once

#include "framework/Color.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMPreviewObject.h"

#include <cstdint>
#include <memory>
#include <QString>
#include <QStringList>

class Graphics;
class QMNotePreview;
using QMNotePreviewPtr = std::shared_ptr<QMNotePreview>;

// A note's box on the page preview: a rectangle in the note's colour with its
// text in a fixed-width font, a darker border, a resize square in the lower
// right corner, a round delete button on its upper left corner while the mouse
// is over it or presses it, and an optional drop shadow. The notes collection
// writes the hover and selection state, the note ID and the surface size just
// before each drawing.
//
// Made with QMPreviewObject's Constructor (New); new notes get theirs from
// GetDefault.
class QMNotePreview : public QMPreviewObject
{
public:
    static QMNotePreviewPtr New();
    // A box for a new note: 70 × 70 on a 400 × 400 surface, the n-th one of
    // the program's run at (10 n, 10 n), position and size locked, yellow
    // FFE916 with black text "NewNote" in the current language.
    static QMNotePreviewPtr GetDefault();

    // A new box with the geometry, note ID, colours and text; not the hover
    // and selected types.
    std::shared_ptr<VizuCloneObj> Clone() override;
    // The box, edges included, at the absolute size it holds (not the least
    // size it is drawn at), or the 15 × 15 delete square centred on its top
    // left corner.
    bool Contains(double x, double y) override;
    using QMPreviewObject::Draw;
    // Draws the box with its top left corner at its absolute position from
    // (left, top) of g, at least 11 × 31 pixels. opacity is held so that the
    // box is never more than 80 % transparent; nothing for an all-zero box.
    virtual void Draw(Graphics* g, double left, double top, int32_t opacity, bool shadows);
    // The text as the box shows it in g's font, a line each: each of its own
    // lines breaks at its blanks and after its hyphens; a word wider than the
    // whole width by itself starts a line and breaks where the width ends,
    // between two graphemes.
    static QStringList TextLines(Graphics& g, const QString& text, double width);

    Color cp_Background() const { return p_Background; }
    void cp_Background(Color value) { p_Background = value; }
    QMNotes::e_HoverType cp_HoverType() const { return p_HoverType; }
    void cp_HoverType(QMNotes::e_HoverType value) { p_HoverType = value; }
    int32_t cp_NoteID() const { return p_NoteID; }
    void cp_NoteID(int32_t value) { p_NoteID = value; }
    QMNotes::e_SelectedType cp_SelectedType() const { return p_SelectedType; }
    void cp_SelectedType(QMNotes::e_SelectedType value) { p_SelectedType = value; }
    QString cp_Text() const { return p_Text; }
    void cp_Text(const QString& value) { p_Text = value; }
    Color cp_TextColor() const { return p_TextColor; }
    void cp_TextColor(Color value) { p_TextColor = value; }

protected:
    using QMPreviewObject::CloneInto;
    // The base part, then note ID, background, text colour and text; nothing
    // for a nil target.
    virtual void CloneInto(const QMNotePreviewPtr& target);
    // The disc: dark grey while pressed (203), grey while the mouse is over
    // it (102), else nothing.
    virtual void DrawDeleteButton(Graphics* g, int32_t x, int32_t y);
    // 30 % black, less by twice the box's transparency.
    virtual void DrawShadow(Graphics* g, int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t transparency);
    // In the lines of TextLines, in the fixed-width face at 12 pixels, lines 12 apart, the
    // first baseline at y - 3 + 12; the font name of g is given back.
    virtual void DrawString(int32_t x, int32_t y, int32_t width, int32_t height, const QString& text,
                            Graphics* g);

    // Where the next default box goes; tests start the run over.
    static void ResetCascade();

    Color p_Background;
    QMNotes::e_HoverType p_HoverType = QMNotes::e_HoverType::HoverNone;
    int32_t p_NoteID = -1;
    QMNotes::e_SelectedType p_SelectedType = QMNotes::e_SelectedType::SelectedNone;
    QString p_Text;
    Color p_TextColor;

private:
    // Main thread only, as every note box.
    static int32_t sp_CascadeX;
    static int32_t sp_CascadeY;
};
