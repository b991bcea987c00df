#pragma once

#include "framework/MenuItem.h"

#include <functional>
#include <memory>
#include <QColor>
#include <QDialog>
#include <QString>

class Graphics;
class QLabel;
class QMAssignment;
class QMNotePreview;
class QPlainTextEdit;
class QPushButton;
class VizuMenuBarView;

// The font family of a note's text while it is written: the interface's
// sans-serif, at the default size.
inline const QString k_Previews_Note_Font = QStringLiteral("Sans Serif");

// The small modal dialog in which the user writes the text of one note and
// picks its colour. It works on the note's box itself: each text change and
// each accepted colour is written into the box at once, and the assignment
// sets change code 3 and notifies, so the preview behind the dialog follows.
// The dialog records no undo step; it reports whether the user asked to
// remove the note and whether anything changed, and its caller makes one
// undoable step of that (EditNote does it as the preview needs it).
//
// A new dialog is made for every edit: ShowModal never resets the results.
// It has no close button; Escape and a close by the window manager do
// nothing, so it ends only through OK and Remove (Cancel for a new note).
// The body is 400 × 260 below the program's menu bar, which it draws as
// every window does.
class QMNoteDialog : public QDialog
{
    Q_OBJECT

public:
    // The picker's answer: an invalid colour when the user cancelled.
    using ColorPicker = std::function<QColor(const QColor& initial, QWidget* parent, const QString& prompt)>;

    explicit QMNoteDialog(QWidget* parent = nullptr);
    ~QMNoteDialog() override;

    // Fills the dialog from the box and shows it modally; returns when it has
    // closed. A nil box is logged and nothing is shown. isNew only captions
    // the lower left button "Cancel" instead of "Remove".
    void ShowModal(const std::shared_ptr<QMAssignment>& assignment,
                   const std::shared_ptr<QMNotePreview>& notePreview, bool isNew);
    bool IsDeleted() const { return p_Deleted; }
    bool IsModified() const { return p_Modified; }

    // The preview's edit of its current note, once it has checked the box
    // and that no task runs: a copy of the box, a new dialog on the box, then
    // one step in the assignment's history. Deleted: a new note is undone
    // again, an existing one removed after the question; a removal the user
    // declines keeps the edits as one step, as OK would. Modified: one step
    // back to the copy, change code 3, the assignment dirty.
    static void EditNote(const std::shared_ptr<QMAssignment>& assignment,
                         const std::shared_ptr<QMNotePreview>& notePreview, bool isNew,
                         QWidget* parent = nullptr);

    // The platform's colour picker; tests put their own in its place (nil restores it).
    static void SetColorPicker(ColorPicker picker);

    QLabel* labText() const { return m_labText; }
    QPushButton* psbOK() const { return m_psbOK; }
    QPlainTextEdit* teaInput() const { return m_teaInput; }
    QPushButton* psbRemove() const { return m_psbRemove; }
    QWidget* cnvColor() const { return m_cnvColor; }
    QLabel* labColor() const { return m_labColor; }
    // The program's menu bar as this dialog shows it.
    MenuItemPtr MenuBar() const;
    // The body holding the six controls (400 × 260).
    QWidget* Body() const { return m_Body; }

    void psbOK_Action();
    void teaInput_TextChange();
    void psbRemove_Action();
    void cnvColor_Paint(Graphics* g);
    bool cnvColor_MouseDown(int x, int y);

public slots:
    // Escape and a close request: the dialog ends only through its buttons.
    void reject() override {}

protected:
    void Layout();
    void CreateControls();
    void _CreateControls0();

private:
    void HandleEvent_ChooseColor();
    void HandleEvent_Delete();
    void HandleEvent_OK();
    void HandleEvent_Paint(Graphics* g);
    void HandleEvent_TextChange();
    void UpdateMenuBar();
    // Sets change code 3 and sends the message through the assignment.
    void NotifyPreview(const QString& message);
    // Runs a chosen Edit item on the text area, as the platform's text area
    // answers those items; the dialog itself handles no menu command.
    void MenuItemChosen(const QString& name);

    std::shared_ptr<QMAssignment> p_Assignment;
    bool p_Deleted = false;
    bool p_IgnoreChanges = false;
    bool p_Modified = false;
    std::shared_ptr<QMNotePreview> p_NotePreview;

    // The line break the note's text came with (CR, CRLF or LF).
    QString m_LineBreak;
    QWidget* m_Body = nullptr;
    VizuMenuBarView* m_MenuBarView = nullptr;
    QLabel* m_labText = nullptr;
    QPushButton* m_psbOK = nullptr;
    QPlainTextEdit* m_teaInput = nullptr;
    QPushButton* m_psbRemove = nullptr;
    QWidget* m_cnvColor = nullptr;
    QLabel* m_labColor = nullptr;
};
