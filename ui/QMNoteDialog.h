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
// sets kChangedPreview and notifies, so the preview behind the dialog follows.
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
    // back to the copy, kChangedPreview, the assignment dirty.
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
    // The menu bar's items by name, anywhere in the bar; nil when it has none
    // of the name. The dialog itself calls none of them.
    MenuItemPtr HelpMenu() const { return MenuItemNamed(QStringLiteral("HelpMenu")); }
    MenuItemPtr HelpCheckForUpdates() const { return MenuItemNamed(QStringLiteral("HelpCheckForUpdates")); }
    MenuItemPtr HelpInfo() const { return MenuItemNamed(QStringLiteral("HelpInfo")); }
    MenuItemPtr HelpAbout() const { return MenuItemNamed(QStringLiteral("HelpAbout")); }
    MenuItemPtr ViewMenu() const { return MenuItemNamed(QStringLiteral("ViewMenu")); }
    MenuItemPtr ViewSpreadListWindow() const { return MenuItemNamed(QStringLiteral("ViewSpreadListWindow")); }
    MenuItemPtr ViewStyleListWindow() const { return MenuItemNamed(QStringLiteral("ViewStyleListWindow")); }
    MenuItemPtr ViewStoryListWindow() const { return MenuItemNamed(QStringLiteral("ViewStoryListWindow")); }
    MenuItemPtr ViewPreviewWindow() const { return MenuItemNamed(QStringLiteral("ViewPreviewWindow")); }
    MenuItemPtr ViewSep_Windows() const { return MenuItemNamed(QStringLiteral("ViewSep_Windows")); }
    MenuItemPtr ViewZoomToFit() const { return MenuItemNamed(QStringLiteral("ViewZoomToFit")); }
    MenuItemPtr ViewZoomOut() const { return MenuItemNamed(QStringLiteral("ViewZoomOut")); }
    MenuItemPtr ViewZoomIn() const { return MenuItemNamed(QStringLiteral("ViewZoomIn")); }
    MenuItemPtr EditMenu() const { return MenuItemNamed(QStringLiteral("EditMenu")); }
    MenuItemPtr EditPreferences() const { return MenuItemNamed(QStringLiteral("EditPreferences")); }
    MenuItemPtr EditSep_Prefs() const { return MenuItemNamed(QStringLiteral("EditSep_Prefs")); }
    MenuItemPtr EditShowHiddenChars() const { return MenuItemNamed(QStringLiteral("EditShowHiddenChars")); }
    MenuItemPtr EditSep_HiddenChars() const { return MenuItemNamed(QStringLiteral("EditSep_HiddenChars")); }
    MenuItemPtr EditLock() const { return MenuItemNamed(QStringLiteral("EditLock")); }
    MenuItemPtr EditSep_Lock() const { return MenuItemNamed(QStringLiteral("EditSep_Lock")); }
    MenuItemPtr EditSelectAll() const { return MenuItemNamed(QStringLiteral("EditSelectAll")); }
    MenuItemPtr EditSep_Select() const { return MenuItemNamed(QStringLiteral("EditSep_Select")); }
    MenuItemPtr EditPasteStyle() const { return MenuItemNamed(QStringLiteral("EditPasteStyle")); }
    MenuItemPtr EditCopyStyle() const { return MenuItemNamed(QStringLiteral("EditCopyStyle")); }
    MenuItemPtr EditSep_CopyStyle() const { return MenuItemNamed(QStringLiteral("EditSep_CopyStyle")); }
    MenuItemPtr EditClear() const { return MenuItemNamed(QStringLiteral("EditClear")); }
    MenuItemPtr EditPaste() const { return MenuItemNamed(QStringLiteral("EditPaste")); }
    MenuItemPtr EditCopy() const { return MenuItemNamed(QStringLiteral("EditCopy")); }
    MenuItemPtr EditCut() const { return MenuItemNamed(QStringLiteral("EditCut")); }
    MenuItemPtr EditSep_Copy() const { return MenuItemNamed(QStringLiteral("EditSep_Copy")); }
    MenuItemPtr EditRedo() const { return MenuItemNamed(QStringLiteral("EditRedo")); }
    MenuItemPtr EditUndo() const { return MenuItemNamed(QStringLiteral("EditUndo")); }
    MenuItemPtr AssignmentsMenu() const { return MenuItemNamed(QStringLiteral("AssignmentsMenu")); }
    MenuItemPtr AssignmentsImport() const { return MenuItemNamed(QStringLiteral("AssignmentsImport")); }
    MenuItemPtr AssignmentsExport() const { return MenuItemNamed(QStringLiteral("AssignmentsExport")); }
    MenuItemPtr AssignmentsSepExport() const { return MenuItemNamed(QStringLiteral("AssignmentsSepExport")); }
    MenuItemPtr AssignmentsEdit() const { return MenuItemNamed(QStringLiteral("AssignmentsEdit")); }
    MenuItemPtr AssignmentsRemove() const { return MenuItemNamed(QStringLiteral("AssignmentsRemove")); }
    MenuItemPtr AssignmentsSepRemove() const { return MenuItemNamed(QStringLiteral("AssignmentsSepRemove")); }
    MenuItemPtr AssignmentsAdd() const { return MenuItemNamed(QStringLiteral("AssignmentsAdd")); }
    MenuItemPtr FileMenu() const { return MenuItemNamed(QStringLiteral("FileMenu")); }
    MenuItemPtr FileQuit() const { return MenuItemNamed(QStringLiteral("FileQuit")); }
    MenuItemPtr FileCloseWindow() const { return MenuItemNamed(QStringLiteral("FileCloseWindow")); }
    MenuItemPtr FileSepQuit() const { return MenuItemNamed(QStringLiteral("FileSepQuit")); }
    MenuItemPtr FileProperties() const { return MenuItemNamed(QStringLiteral("FileProperties")); }
    MenuItemPtr FileSepProperties() const { return MenuItemNamed(QStringLiteral("FileSepProperties")); }
    MenuItemPtr FileRevertAssignment() const { return MenuItemNamed(QStringLiteral("FileRevertAssignment")); }
    MenuItemPtr FileSaveAssignment() const { return MenuItemNamed(QStringLiteral("FileSaveAssignment")); }
    MenuItemPtr FileSepSaveAssignment() const
    {
        return MenuItemNamed(QStringLiteral("FileSepSaveAssignment"));
    }
    MenuItemPtr FileGenerateDocument() const { return MenuItemNamed(QStringLiteral("FileGenerateDocument")); }
    MenuItemPtr FileCreateFrettleSet() const { return MenuItemNamed(QStringLiteral("FileCreateFrettleSet")); }
    MenuItemPtr FileSepCreateFrettleSet() const
    {
        return MenuItemNamed(QStringLiteral("FileSepCreateFrettleSet"));
    }
    MenuItemPtr FileCloseFrettleSet() const { return MenuItemNamed(QStringLiteral("FileCloseFrettleSet")); }
    MenuItemPtr FileOpenRecentFrettleSets() const
    {
        return MenuItemNamed(QStringLiteral("FileOpenRecentFrettleSets"));
    }
    MenuItemPtr FileClearRecentFrettleSets() const
    {
        return MenuItemNamed(QStringLiteral("FileClearRecentFrettleSets"));
    }
    MenuItemPtr FileSepClearRecentFrettleSets() const
    {
        return MenuItemNamed(QStringLiteral("FileSepClearRecentFrettleSets"));
    }
    MenuItemPtr FileImportFrettleSet() const { return MenuItemNamed(QStringLiteral("FileImportFrettleSet")); }
    MenuItemPtr FileOpenFrettleSet() const { return MenuItemNamed(QStringLiteral("FileOpenFrettleSet")); }
    MenuItemPtr MenuItemNamed(const QString& name) const;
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
    // Sets kChangedPreview and sends the message through the assignment.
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
