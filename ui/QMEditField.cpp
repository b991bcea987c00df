/*
 * Ties a formatted text control to one assignment, its stories and its character styles. The
 * constructor routes the control's events to the handlers here; changes of selection or text
 * restart a single-shot timer, and its timeout updates the current style or calls the owner's
 * callbacks. Setup must come first, since it attaches the field to the assignment and creates the
 * timers. The assignment is held weakly and looked up at each use. m_ignoreEvents mutes the
 * handlers while the field changes its own content. Commands that store, rebuild or lock deliver a
 * pending text event first.
 */
#include "ui/QMEditField.h"

#include "framework/XmlNode.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMSessionObj.h"
#include "model/stories/QMStories.h"
#include "model/styles/QMCombStyles.h"
#include "textkit/document/FTDocument.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/undo/FTCUndoManager.h"

#include <algorithm>
#include <QKeyEvent>
#include <QTextBoundaryFinder>
#include <QTimer>

namespace {

// Lies above 32 like a printable character, so HandleEvent_KeyDown names it to keep Ctrl+Delete
// among the editing keys.
constexpr char16_t kForwardDelete = 127;

// The lines a missing timer leaves, as the validity check writes them.
bool CheckTimer(const QTimer* timer, const char* method, const char* label)
{
    // A missing timer means that Setup has not run. The caller then gives up the delayed event
    // instead of using a null pointer.
    if (timer) return true;
    VizuModule_Log::LogError(QString::fromLatin1(method) + QStringLiteral(" : ") +
                             QString::fromLatin1(label) + QStringLiteral(" Is nil."));
    return false;
}

} // namespace

// The handlers capture this object, so they must not be called once its members are gone; the
// destructor closes the control for that reason.
QMEditField::QMEditField(QWidget* parent) : FormattedTextWidget(parent)
{
    // Stories hold markers, which the kit counts among its pictures.
    AllowPictures = true;
    HostEvents& events = hostEvents();
    events.ConstructContextualMenu = [this](const MenuItemPtr& base, int32_t x, int32_t y) {
        return HandleEvent_ConstructContextualMenu(base, x, y);
    };
    events.ContextualMenuAction = [this](const MenuItemPtr& item) {
        return HandleEvent_ContextualMenuAction(item);
    };
    events.InsertImage = [](const FTPicturePtr&) { return true; };
    // A moved caret counts as a selection change, because the style at the caret may differ even
    // when nothing is selected.
    events.InsertionPointChanged = [this](const FTInsertionOffsetPtr&, const FTInsertionOffsetPtr&) {
        HandleEvent_SelectionChanged();
    };
    events.KeyDown = [this](const QString& key) { return HandleEvent_KeyDown(key); };
    events.SelectionChanged = [this] { HandleEvent_SelectionChanged(); };
    events.TextChanged = [this] { HandleEvent_TextChanged(); };
    events.UnrecognizedXmlObject = [this](const XmlNode& element) {
        HandleEvent_UnrecognizedXmlObject(element);
    };
    events.XmlObjectCreate = [this](const XmlNode& element) { return HandleEvent_XmlObjectCreate(element); };
}

QMEditField::~QMEditField()
{
    Detach();
    // The control's Close and its last events come before this object's
    // members go.
    closeControl();
}

void QMEditField::Detach()
{
    // An assignment that is already gone has no listener list left to leave, so only the weak
    // pointer is reset.
    if (const auto assignment = m_assignment.lock()) assignment->DetachListener(this);
    m_assignment.reset();
}

// ---- Binding --------------------------------------------------------------------------------

void QMEditField::Setup(const std::shared_ptr<QMAssignment>& assignment)
{
    // A null assignment is logged by SetSubject and changes no binding, but the view mode and the
    // timers below are set up all the same.
    SetSubject(assignment.get());
    // Before the control opens the view is a placed setting.
    if (getDoc())
        setNormalViewMode();
    else
        Mode = static_cast<int32_t>(ViewMode::Normal);
    // Setup may run again for another assignment. Deleting the old timers also drops their pending
    // timeouts, so no delayed event from the earlier binding fires later.
    delete m_selectionTimer;
    delete m_textTimer;
    m_selectionTimer = new QTimer(this);
    m_selectionTimer->setSingleShot(true);
    m_selectionTimer->setInterval(kSelectionDelay);
    connect(m_selectionTimer, &QTimer::timeout, this, &QMEditField::DelayedSelectionChanged);
    m_textTimer = new QTimer(this);
    m_textTimer->setSingleShot(true);
    m_textTimer->setInterval(kTextDelay);
    connect(m_textTimer, &QTimer::timeout, this, &QMEditField::DelayedTextChanged);
}

void QMEditField::SetSubject(VizuSubjectObj* subject)
{
    auto* assignment = dynamic_cast<QMAssignment*>(subject);
    // The test comes before Detach, so a wrong subject leaves the present binding in place.
    if (!assignment) {
        VizuModule_Log::LogError(QStringLiteral("QMEditField.SetSubject : Subject is not an assignment."));
        return;
    }
    Detach();
    // The weak pointer works only for an assignment owned by a shared pointer; otherwise it stays
    // empty and the field behaves as unbound.
    m_assignment = assignment->weak_from_this();
    assignment->AttachListener(this);
}

// The raw pointer keeps nothing alive: it is good only while someone else owns the assignment. It
// is null once the assignment is gone.
VizuSubjectObj* QMEditField::GetSubject()
{
    return m_assignment.lock().get();
}

void QMEditField::Notify(const QString&) {}

// Null when the assignment is gone, as with the session and the stories below, so callers test the
// result each time.
std::shared_ptr<QMCombStyles> QMEditField::cp_CombStyles() const
{
    const auto assignment = m_assignment.lock();
    return assignment ? assignment->cp_CombStyles() : nullptr;
}

std::shared_ptr<QMSessionObj> QMEditField::cp_Session() const
{
    const auto assignment = m_assignment.lock();
    return assignment ? assignment->cp_Session() : nullptr;
}

std::shared_ptr<QMStories> QMEditField::cp_Stories() const
{
    const auto assignment = m_assignment.lock();
    return assignment ? assignment->cp_Stories() : nullptr;
}

// ---- Keys and the read-only warning ----------------------------------------------------

bool QMEditField::event(QEvent* event)
{
    // A widget that accepts this event gets the key itself and no shortcut fires. Shift+Tab and
    // the keypad's Enter bypass the kit's handling, so the kit cannot claim them; the main Return
    // key takes the usual way.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backtab ||
            (key->key() == Qt::Key_Enter && key->modifiers().testFlag(Qt::KeypadModifier)))
            return QWidget::event(event);
    }
    return FormattedTextWidget::event(event);
}

bool QMEditField::HandleEvent_KeyDown(const QString& key)
{
    if (m_ignoreEvents) return false;
    // An empty key gives 0 and so never counts as typing.
    const char16_t code = key.isEmpty() ? 0 : key.at(0).unicode();
    // A Ctrl chord whose menu command is off types nothing; Ctrl+Delete deletes.
    const bool typed = code >= 32 && (!isCommandKeyPressed() || code == kForwardDelete);
    if (ReadOnly && typed) {
        WarnReadOnly();
        return true;
    }
    return m_fieldEvents.KeyDown ? m_fieldEvents.KeyDown(key) : false;
}

// A field that is not frettled text gets the original-text message whatever ReadOnly says.
// Frettled text gets the locked message while it is read-only, and no message while it can be
// edited.
void QMEditField::WarnReadOnly()
{
    QString textKey;
    if (!m_isFrettledText)
        textKey = QStringLiteral("OriginalTextFieldReadOnly");
    else if (ReadOnly)
        textKey = QStringLiteral("LockedTextFieldReadOnly");
    else
        return;
    VizuGUIConstUtil_UI::ShowOptionalDialog(550, VizuGUIConstUtil_UI::g_Icon_Warning, textKey, true,
                                            QStringLiteral("OK"), QString(), QString(),
                                            QMPrefs::kNeverShowReadOnlyEditField.Key(), false);
}

void QMEditField::refuseReadOnlyEdit()
{
    // Only frettled text warns here; in an original-text field the refused edit passes without a
    // dialog.
    if (m_ignoreEvents || !m_isFrettledText) return;
    WarnReadOnly();
}

// ---- Content --------------------------------------------------------------------------------

void QMEditField::HandleEvent_SelectAll()
{
    // Events from selectAll are muted and their work is done directly below, so the style and the
    // owner are up to date on return instead of after the delay.
    m_ignoreEvents = true;
    selectAll();
    if (const auto combStyles = cp_CombStyles()) combStyles->SelectCurrentByID(Variant(GetSelectedStyleID()));
    if (m_fieldEvents.DelayedSelectionChanged) m_fieldEvents.DelayedSelectionChanged();
    m_ignoreEvents = false;
}

void QMEditField::Clear()
{
    // A pending edit is reported while the text is still there. After deleteAll the owner would
    // find an empty field instead of the edit.
    FlushDelayedTextChanged();
    m_ignoreEvents = true;
    deleteAll();
    // Without this, Undo could bring back the text that was just cleared.
    if (const auto undo = getUndoManager()) undo->clear();
    m_ignoreEvents = false;
}

// Counts one for each break between paragraphs, so three paragraphs add 2 to the document's
// length. Without a document the length is 0.
int32_t QMEditField::GetTextLength() const
{
    const FTDocumentPtr doc = getDoc();
    if (!doc) return 0;
    // A character is what a reader sees as one: an emoji or a letter with its
    // accents counts once, though it takes several code units.
    const QString text = doc->getText();
    int32_t clusters = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() > 0)
        ++clusters;
    // The code units beyond one per visible character. An "e" with a separate combining accent has
    // size 2 and 1 cluster, so 1 is taken off.
    const int32_t extraUnits = static_cast<int32_t>(text.size()) - clusters;
    return doc->getLength() + doc->getParagraphCount() - 1 - extraUnits;
}

// The result is at least 1: a missing document or run gives 1, and so does a run whose character
// style is 0 or negative.
int32_t QMEditField::GetSelectedStyleID() const
{
    const FTDocumentPtr doc = getDoc();
    const auto run = doc ? doc->getCurrentStyleRun() : nullptr;
    if (!run) return 1;
    return std::max<int32_t>(1, run->getCharacterStyle());
}

// Only markers that may be deleted are created from XML. For a fixed marker, or an element that
// yields none, the result is null.
FTObjectPtr QMEditField::HandleEvent_XmlObjectCreate(const XmlNode& element)
{
    const auto marker = FTSpecialChar::fromXML(this, element);
    if (marker && marker->CanDelete()) return marker;
    return nullptr;
}

void QMEditField::HandleEvent_UnrecognizedXmlObject(const XmlNode& element)
{
    // Marker elements are known even when HandleEvent_XmlObjectCreate turned them down, so they
    // leave no error in the log.
    if (element.Name().compare(QStringLiteral("FTSpecialChar"), Qt::CaseInsensitive) == 0) return;
    VizuModule_Log::LogError(QStringLiteral("QMEditField.UnrecognizedXmlObject : Unrecognised XML object: ") +
                             element.Name());
}

// ---- Delayed events --------------------------------------------------------------------------

bool QMEditField::isShownItself() const
{
    // False only after an explicit hide of this field. Unlike isVisible, it stays true when just a
    // parent is hidden or the window is not shown yet, so changes made then still start the
    // timers.
    return !(testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden));
}

void QMEditField::HandleEvent_SelectionChanged()
{
    if (m_ignoreEvents || !isShownItself()) return;
    if (!CheckTimer(m_selectionTimer, "QMEditField.HandleEvent_SelectionChanged",
                    "Delay Selection Change Timer"))
        return;
    // Each new event starts the delay again, so a run of caret moves ends in a single update after
    // the last one.
    m_selectionTimer->start();
}

void QMEditField::HandleEvent_TextChanged()
{
    // Set before the guards, so changes made while events are muted or the field is hidden are
    // recorded too, although no delayed event follows.
    m_textChanged = true;
    if (m_ignoreEvents || !isShownItself()) return;
    if (!CheckTimer(m_textTimer, "QMEditField.HandleEvent_TextChanged", "Delay Text Change Timer")) return;
    m_textTimer->start();
    if (!CheckTimer(m_selectionTimer, "QMEditField.HandleEvent_TextChanged", "Delay Selection Change Timer"))
        return;
    // A pending selection event is pushed back; an idle one stays idle.
    if (m_selectionTimer->isActive()) m_selectionTimer->start();
}

void QMEditField::DelayedSelectionChanged()
{
    // Tested again because the timer may have been started before events were muted.
    if (m_ignoreEvents) return;
    if (const auto combStyles = cp_CombStyles()) combStyles->SelectCurrentByID(Variant(GetSelectedStyleID()));
    if (m_fieldEvents.DelayedSelectionChanged) m_fieldEvents.DelayedSelectionChanged();
}

void QMEditField::DelayedTextChanged()
{
    if (m_ignoreEvents) return;
    if (m_fieldEvents.DelayedTextChanged) m_fieldEvents.DelayedTextChanged();
}

// Brings a waiting text event forward and does nothing when none is waiting. Call it before
// anything that stores, replaces or locks the text.
void QMEditField::FlushDelayedTextChanged()
{
    if (!m_textTimer || !m_textTimer->isActive()) return;
    // Stopped before the call, so the same edit is not reported a second time by the timeout.
    m_textTimer->stop();
    DelayedTextChanged();
}

void QMEditField::callLostFocus()
{
    // The owner learns of the last edit before the base class handles the loss of focus.
    FlushDelayedTextChanged();
    FormattedTextWidget::callLostFocus();
}

// ---- Styles ----------------------------------------------------------------------------------

bool QMEditField::CanCopyStyle() const
{
    const FTDocumentPtr doc = getDoc();
    return doc && doc->getCurrentStyleRun() != nullptr;
}

// Needs more than copying does: a copied style, an editable field with text, and a real selection.
// Copying needs only a style run at the caret.
bool QMEditField::CanPasteStyle() const
{
    const auto combStyles = cp_CombStyles();
    const FTDocumentPtr doc = getDoc();
    return combStyles && combStyles->HasCopiedStyle() && !ReadOnly && doc && !doc->getText().isEmpty() &&
           doc->isSelected(false);
}

void QMEditField::HandleEvent_CopyStyle()
{
    if (const auto combStyles = cp_CombStyles()) combStyles->SelectCopiedByID(GetSelectedStyleID());
}

// The ID must exist among the assignment's styles and something must be selected. Otherwise an
// error is logged and the text stays as it was.
void QMEditField::SetSelectedStyleID(int32_t id)
{
    const auto combStyles = cp_CombStyles();
    if (!combStyles || !combStyles->HasID(Variant(id))) {
        VizuModule_Log::LogError(QStringLiteral("QMEditField.SetSelectedStyleID : Invalid style ID."));
        return;
    }
    const FTDocumentPtr doc = getDoc();
    if (!doc || !doc->isSelected(false)) {
        VizuModule_Log::LogError(
            QStringLiteral("QMEditField.SetSelectedStyleID : Couldn't apply style to empty selection."));
        return;
    }
    changeCharacterStyle(id);
}

void QMEditField::HandleEvent_SetStyle(const QString& text)
{
    if (m_ignoreEvents) return;
    if (ReadOnly) {
        VizuModule_Log::LogError(
            QStringLiteral("QMEditField.HandleEvent_SetStyle : EditField is read only."));
        WarnReadOnly();
        return;
    }
    // Text that is not a number becomes 0 and must then pass the ID check like any other value; "
    // 12 " becomes 12.
    SetSelectedStyleID(text.trimmed().toInt());
}

void QMEditField::HandleEvent_PasteStyle()
{
    if (ReadOnly) {
        VizuModule_Log::LogError(
            QStringLiteral("QMEditField.HandleEvent_PasteStyle : EditField is read only."));
        WarnReadOnly();
        return;
    }
    const auto combStyles = cp_CombStyles();
    if (!combStyles || !combStyles->HasCopiedStyle()) {
        VizuModule_Log::LogError(QStringLiteral("QMEditField.HandleEvent_PasteStyle : No copied style."));
        return;
    }
    // With either display on, the user can see the result, so the style is applied without a
    // question. With both off, the dialog below offers to switch styling on first.
    if (QMPrefs::kShowStyleDetails.Get() || QMPrefs::kShowStyleRunTags.Get()) {
        SetSelectedStyleID(combStyles->GetCopiedStyleID());
        return;
    }
    const auto answer = VizuGUIConstUtil_UI::ShowOptionalDialog(
        550, VizuGUIConstUtil_UI::g_Icon_Warning, QStringLiteral("EditFieldNotStyled"), true,
        QStringLiteral("EnableStyling"), QString(), QStringLiteral("Cancel"),
        QMPrefs::kNeverShowEditFieldNotStyled.Key(), false);
    if (answer != VizuConstUtil_Dialog::e_DialogResult::OK) return;
    SetSelectedStyleID(combStyles->GetCopiedStyleID());
    // The style just applied is still only in the document: it must count as
    // an edit before the story is stored and the documents are rebuilt.
    FlushDelayedTextChanged();
    if (const auto stories = cp_Stories()) stories->SaveChanges();
    // Switched on only after the story is stored, because listeners told of the new display may
    // rebuild the text from the stored story.
    QMPrefs::kShowStyleDetails.Set(true, false);
    VizuModule_Preferences::SetPrefsDirty();
    MarkStyleCodes();
    NotifySession(QStringLiteral("Toggle Style"));
}

// ---- Display toggles and the lock -------------------------------------------------------

void QMEditField::MarkStyleCodes()
{
    const auto assignment = m_assignment.lock();
    if (!assignment) return;
    // The style display affects the original text as well as the edited one, so both are marked
    // along with the appearance.
    assignment->MarkChanged({QMAssignment::kChangedAppearance, QMAssignment::kChangedEditedText,
                             QMAssignment::kChangedOriginalText});
}

void QMEditField::NotifySession(const QString& message)
{
    if (const auto session = cp_Session()) session->NotifyAllListeners(message);
}

void QMEditField::TogglePreference(const VizuPref<bool>& pref, const char* message)
{
    if (m_ignoreEvents) return;
    const auto assignment = m_assignment.lock();
    // Marked before the session's listeners are notified, so that they find the flag already set
    // when they react.
    if (assignment) assignment->SetChanged(QMAssignment::kChangedAppearance, true);
    // The preference changes even without an assignment, but then there is no session to reach and
    // no listener is told.
    pref.Set(!pref.Get(), false);
    NotifySession(QString::fromLatin1(message));
}

void QMEditField::HandleEvent_ToggleInvisibles()
{
    TogglePreference(QMPrefs::kShowInvisibles, "Toggle Invisibles");
}

void QMEditField::HandleEvent_ToggleOriginalText()
{
    TogglePreference(QMPrefs::kShowOriginalText, "Toggle Original Text");
}

void QMEditField::HandleEvent_ToggleTags()
{
    TogglePreference(QMPrefs::kShowStyleRunTags, "Toggle Style Tags");
}

void QMEditField::HandleEvent_ToggleWrap()
{
    TogglePreference(QMPrefs::kWrapText, "Toggle Text Wrapping");
}

void QMEditField::HandleEvent_ToggleStyle()
{
    if (m_ignoreEvents) return;
    // Flush first, then save: the flush hands the last typing to the owner, and SaveChanges must
    // come after it to include that typing. Only then does the display change.
    FlushDelayedTextChanged();
    if (const auto stories = cp_Stories()) stories->SaveChanges();
    QMPrefs::kShowStyleDetails.Set(!QMPrefs::kShowStyleDetails.Get(), false);
    MarkStyleCodes();
    NotifySession(QStringLiteral("Toggle Style"));
}

void QMEditField::HandleEvent_ToggleLock()
{
    if (m_ignoreEvents) return;
    FlushDelayedTextChanged();
    const auto stories = cp_Stories();
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMEditField.HandleEvent_ToggleLock"),
                                              Variant(stories), QStringLiteral("Assignment Stories"), true))
        return;
    // ReadOnly is not changed here. The stories are asked for the opposite of the present state,
    // so a read-only field asks for false, which unlocks.
    stories->Notify_SetCurrentLocked(!ReadOnly);
}

// ---- Edit menu commands ------------------------------------------------------------------

bool QMEditField::_EditCopyStyle_Action()
{
    HandleEvent_CopyStyle();
    return true;
}

bool QMEditField::_EditLock_Action()
{
    HandleEvent_ToggleLock();
    return true;
}

bool QMEditField::_EditPasteStyle_Action()
{
    HandleEvent_PasteStyle();
    return true;
}

bool QMEditField::_EditSelectAll_Action()
{
    HandleEvent_SelectAll();
    return true;
}

// The preference is shared and not kept per field, so the session's listeners are told and other
// views can follow.
bool QMEditField::_EditShowHiddenChars_Action()
{
    HandleEvent_ToggleInvisibles();
    return true;
}
