#pragma once

#include "library/core/VizuInterfaces.h"
#include "library/data/VizuPref.h"
#include "textkit/control/FormattedTextWidget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QString>

class QMAssignment;
class QMCombStyles;
class QMSessionObj;
class QMStories;
class QTimer;
class XmlNode;

// The story editor: a text control bound to one assignment. The Frettling
// window places two, the original text (read-only) and the edited text
// (SetIsFrettledText). The field warns when a read-only field is typed into,
// rebuilds the program's deletable IDML characters from kit XML, folds the
// control's selection and text changes into two delayed events, copies and
// pastes combined styles and flips the display preferences.
//
// The edits count as made only when DelayedTextChanged reaches the owner,
// 200 ms after the last change. Everything that stores the story or throws
// the document away therefore raises a pending DelayedTextChanged first
// (FlushDelayedTextChanged), and so does losing the focus; the owner calls
// it too before it stores or switches stories.
//
// Usable only after Setup. The field attaches itself to the assignment as a
// listener and detaches itself when destroyed. Main thread only.
class QMEditField : public FormattedTextWidget, public VizuListenerObj
{
    Q_OBJECT

public:
    // The owner's handlers; an empty one is an unhandled event (KeyDown: False).
    struct FieldEvents
    {
        std::function<void()> DelayedSelectionChanged;
        std::function<void()> DelayedTextChanged;
        std::function<bool(const QString& key)> KeyDown;
    };

    static constexpr int kSelectionDelay = 100; // ms
    static constexpr int kTextDelay = 200;      // ms

    explicit QMEditField(QWidget* parent = nullptr);
    ~QMEditField() override;

    FieldEvents& fieldEvents() { return m_fieldEvents; }

    // ---- Binding ----------------------------------------------------------------------

    // Attaches the field to the assignment, switches to normal view and makes
    // both timers, idle.
    void Setup(const std::shared_ptr<QMAssignment>& assignment);
    // Takes a QMAssignment only (anything else is logged and leaves the field
    // unbound) and attaches the field to it.
    void SetSubject(VizuSubjectObj* subject) override;
    VizuSubjectObj* GetSubject() override;
    // Every message is ignored.
    void Notify(const QString& message) override;

    std::shared_ptr<QMAssignment> assignment() const { return m_assignment.lock(); }
    std::shared_ptr<QMCombStyles> cp_CombStyles() const;
    std::shared_ptr<QMSessionObj> cp_Session() const;
    std::shared_ptr<QMStories> cp_Stories() const;

    bool IsFrettledText() const { return m_isFrettledText; }
    void SetIsFrettledText(bool flag) { m_isFrettledText = flag; }
    bool IgnoresEvents() const { return m_ignoreEvents; }
    void SetIgnoreEvents(bool flag) { m_ignoreEvents = flag; }

    // ---- Content ----------------------------------------------------------------------

    // Empties the document and its undo history; raises nothing (a pending
    // text event is raised first).
    void Clear();
    // Characters of the story, one per paragraph break.
    int32_t GetTextLength() const;
    // The combined-style ID of the run at the caret, at least 1.
    int32_t GetSelectedStyleID() const;

    // ---- Delayed events ---------------------------------------------------------------

    // Called by the timers.
    void DelayedSelectionChanged();
    void DelayedTextChanged();
    // A pending DelayedTextChanged raised now, its timer stopped; nothing
    // when none is pending.
    void FlushDelayedTextChanged();
    // The timers; nil before Setup.
    QTimer* selectionTimer() const { return m_selectionTimer; }
    QTimer* textTimer() const { return m_textTimer; }

    // ---- Styles -----------------------------------------------------------------------

    bool CanCopyStyle() const;
    bool CanPasteStyle() const;
    void HandleEvent_CopyStyle();
    void HandleEvent_PasteStyle();
    // The context menu's Set Style items, with the item's tag.
    void HandleEvent_SetStyle(const QString& text);

    // ---- Display toggles and the lock ---------------------------------------------

    void HandleEvent_ToggleInvisibles();
    void HandleEvent_ToggleOriginalText();
    void HandleEvent_ToggleTags();
    void HandleEvent_ToggleStyle();
    void HandleEvent_ToggleWrap();
    void HandleEvent_ToggleLock();

    // ---- The context menu and the menu bar ------------------------------------------

    // Fills the menu for a click at (x, y); True shows it.
    bool HandleEvent_ConstructContextualMenu(const MenuItemPtr& base, int32_t x, int32_t y);
    // Runs the chosen item that is no menu command of its own; answers False.
    bool HandleEvent_ContextualMenuAction(const MenuItemPtr& item);
    // The story behind the selected footnote or page-item marker, for the
    // click point "x:y".
    void HandleEvent_GoToNested(const QString& tag);
    // The Edit menu's entries for this field while it has the focus.
    void UpdateMenuBar(const MenuItemPtr& bar);

    // ---- Edit menu commands of the focused field; each answers True -----------

    Q_INVOKABLE bool _EditCopyStyle_Action();
    Q_INVOKABLE bool _EditLock_Action();
    Q_INVOKABLE bool _EditPasteStyle_Action();
    Q_INVOKABLE bool _EditSelectAll_Action();
    Q_INVOKABLE bool _EditShowHiddenChars_Action();

    // ---- Insert commands, one per item of the insert group; each answers True ---

    Q_INVOKABLE bool _InsertBulletChar_Action();
    Q_INVOKABLE bool _InsertCopyrightSymbol_Action();
    Q_INVOKABLE bool _InsertEllipsis_Action();
    Q_INVOKABLE bool _InsertParagraphSymbol_Action();
    Q_INVOKABLE bool _InsertRegisteredTrademarkSymbol_Action();
    Q_INVOKABLE bool _InsertSectionSymbol_Action();
    Q_INVOKABLE bool _InsertTrademarkSymbol_Action();
    Q_INVOKABLE bool _InsertCurrentPageNum_Action();
    Q_INVOKABLE bool _InsertNextPageNum_Action();
    Q_INVOKABLE bool _InsertPrevPageNum_Action();
    Q_INVOKABLE bool _InsertSectionMarker_Action();
    Q_INVOKABLE bool _InsertEmDash_Action();
    Q_INVOKABLE bool _InsertEnDash_Action();
    Q_INVOKABLE bool _InsertDiscretionaryHyphen_Action();
    Q_INVOKABLE bool _InsertNonbreakingHyphen_Action();
    Q_INVOKABLE bool _InsertDoubleLeftQuotationMarks_Action();
    Q_INVOKABLE bool _InsertDoubleRightQuotationMarks_Action();
    Q_INVOKABLE bool _InsertSingleLeftQuotationMark_Action();
    Q_INVOKABLE bool _InsertSingleRightQuotationMark_Action();
    Q_INVOKABLE bool _InsertStraightDoubleQuotationMarks_Action();
    Q_INVOKABLE bool _InsertStraightSingleQuotationMark_Action();
    Q_INVOKABLE bool _InsertTab_Action();
    Q_INVOKABLE bool _InsertRightIndentTab_Action();
    Q_INVOKABLE bool _InsertIndentToHere_Action();
    Q_INVOKABLE bool _InsertEndNestedStyleHere_Action();
    Q_INVOKABLE bool _InsertNonJoiner_Action();
    Q_INVOKABLE bool _InsertEmSpace_Action();
    Q_INVOKABLE bool _InsertEnSpace_Action();
    Q_INVOKABLE bool _InsertNonBreakingSpace_Action();
    Q_INVOKABLE bool _InsertNonBreakingSpaceFixedWidth_Action();
    Q_INVOKABLE bool _InsertHairSpace_Action();
    Q_INVOKABLE bool _InsertSixthSpace_Action();
    Q_INVOKABLE bool _InsertThinSpace_Action();
    Q_INVOKABLE bool _InsertQuarterSpace_Action();
    Q_INVOKABLE bool _InsertThirdSpace_Action();
    Q_INVOKABLE bool _InsertPunctuationSpace_Action();
    Q_INVOKABLE bool _InsertFigureSpace_Action();
    Q_INVOKABLE bool _InsertFlushSpace_Action();
    Q_INVOKABLE bool _InsertColumnBreak_Action();
    Q_INVOKABLE bool _InsertFrameBreak_Action();
    Q_INVOKABLE bool _InsertPageBreak_Action();
    Q_INVOKABLE bool _InsertOddPageBreak_Action();
    Q_INVOKABLE bool _InsertEvenPageBreak_Action();
    Q_INVOKABLE bool _InsertParagraphReturn_Action();
    Q_INVOKABLE bool _InsertForcedLineBreak_Action();
    Q_INVOKABLE bool _InsertDiscretionaryLineBreak_Action();

    // A text (one character) at the caret; a line ending (e_IDML_LineEndingType); the
    // marker of an IDML content type. Nothing while events are ignored; a
    // read-only field refuses with its warning. Only an insertion the control
    // carried out marks the story edited and tells the assignment.
    void HandleEvent_InsertChar(const QString& text);
    void HandleEvent_InsertLineEnding(int32_t type);
    void HandleEvent_InsertContentType(int32_t type);

    // Shows the warning that fits this field: the original's, or the locked
    // edited text's; nothing for an editable edited field.
    void WarnReadOnly();
    // Every edit a locked story refuses is answered with its warning; the
    // original text answers only typed characters.
    void refuseReadOnlyEdit() override;

    void callLostFocus() override;
    // The control's Edit entries, then the field's own (UpdateMenuBar) when
    // the menu bar holds the insert group.
    void callEnableMenuItems() override;

protected:
    // Shift+Tab (Backtab) and the keypad's Enter are left to the shortcuts
    // of Right Indent Tab and Column Break.
    bool event(QEvent* event) override;

private:
    bool HandleEvent_KeyDown(const QString& key);
    void HandleEvent_SelectAll();
    void HandleEvent_SelectionChanged();
    void HandleEvent_TextChanged();
    void SetSelectedStyleID(int32_t id);
    FTObjectPtr HandleEvent_XmlObjectCreate(const XmlNode& element);
    void HandleEvent_UnrecognizedXmlObject(const XmlNode& element);
    // Whether the field is shown, as far as it decides itself.
    bool isShownItself() const;
    // A display preference negated, kChangedAppearance marked, the message sent.
    void TogglePreference(const VizuPref<bool>& pref, const char* message);
    void MarkStyleCodes();
    void NotifySession(const QString& message);
    void Detach();
    // After an insertion: the story marked edited and the assignment told,
    // when the control changed the text.
    void FinishInsert(const QString& message);

    FieldEvents m_fieldEvents;
    std::weak_ptr<QMAssignment> m_assignment;
    VizuSubjectObj* m_attachedTo = nullptr;
    QTimer* m_selectionTimer = nullptr;
    QTimer* m_textTimer = nullptr;
    bool m_ignoreEvents = false;
    bool m_isFrettledText = false;
    // Set by every text change of the control, for the insert commands.
    bool m_textChanged = false;
};
