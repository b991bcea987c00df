// The story edit field's context menu, its chosen items, the jump into a
// nested story and the state of the menu bar's Edit menu.
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "textkit/document/FTDocument.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "ui/QMEditField.h"
#include "ui/QMModule_UI.h"

#include <QMetaMethod>

namespace {

using namespace VizuGUIConstUtil_Menu;

// Adds an item with an empty tag. The chosen item is later recognised by its name alone, so the
// name must be one that HandleEvent_ContextualMenuAction compares with or one that has a matching
// "_<name>_Action" command.
void AddItem(const MenuItemPtr& menu, const char* name, bool enabled)
{
    AddMenuItem(menu, QString::fromLatin1(name), true, enabled, Variant(), true);
}

void AddChecked(const MenuItemPtr& menu, const char* name, bool checked)
{
    // The item has to exist first, because SetCheckbox looks it up by name.
    AddItem(menu, name, true);
    SetCheckbox(menu, QString::fromLatin1(name), checked);
}

// The kit titles Undo and Redo in English, with the step's English name
// ("&Undo Typing"): in another language the item shows its own title alone.
void LocalizeUndoTitle(const MenuItemPtr& edit, const char* name, const char* english)
{
    const MenuItemPtr item = edit ? edit->Child(QLatin1String(name)) : nullptr;
    if (!item) return;
    // The key is built from the item's name; for "EditUndo" it is "EditUndo>>MenuItemTitle".
    const QString title = VizuModule_Localization::GetLocalizedString(
        QLatin1String(name) + QStringLiteral(">>MenuItemTitle"), {});
    // An empty or still English translation leaves the kit's fuller title, such as "&Undo Typing",
    // in place. The last test avoids setting a title that is already there.
    if (!title.isEmpty() && title != QLatin1String(english) && item->Text() != title) item->SetText(title);
}

// The field's menu command of the item's name ("_<name>_Action", letter case
// ignored), as a menu bar reaches it; false when there is none.
bool InvokeMenuCommand(QObject* target, const QString& name)
{
    // For the item "EditCopyStyle" this gives "_editcopystyle_action", which is compared with the
    // method names in lower case.
    const QByteArray wanted = (QLatin1Char('_') + name + QStringLiteral("_Action")).toLatin1().toLower();
    const QMetaObject* meta = target->metaObject();
    // Qt numbers inherited methods first, so counting down meets the most derived class's command
    // before one of the same name in a base class.
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = meta->method(i);
        // Methods with parameters are passed over because the call below supplies no arguments.
        if (method.parameterCount() != 0 || method.name().toLower() != wanted) continue;
        // The direct connection runs the command before this returns. The result says whether the
        // call could be made; the bool the command itself returns is not fetched.
        return method.invoke(target, Qt::DirectConnection);
    }
    return false;
}

} // namespace

// Lets the control handle the click, reads what is possible at that point, then adds the items in
// display order. The read-only original gets neither the lock nor the style and insert groups.
bool QMEditField::HandleEvent_ConstructContextualMenu(const MenuItemPtr& base, int32_t x, int32_t y)
{
    // Must come first: the selection, the marker and the available actions below are read after
    // the control has dealt with the click.
    handleMouseDown(x, y);
    const bool cut = isCutActionAvailable();
    const bool copy = isCopyActionAvailable();
    const bool paste = isPasteActionAvailable();
    const bool copyStyle = CanCopyStyle();
    const bool pasteStyle = CanPasteStyle();
    const FTDocumentPtr doc = getDoc();
    const bool selected = doc && doc->isSelected(false);
    const bool setStyle = selected && !ReadOnly;

    if (const auto marker = getSelectedSpecialChar()) {
        using Kind = FTSpecialChar::e_SpecialCharType;
        // Only these two marker kinds get the jump item. The tag keeps the click point for
        // HandleEvent_GoToNested, so a click at (120, 45) is stored as "120:45".
        if (marker->GetType() == Kind::FOOTNOTE || marker->GetType() == Kind::PAGEITEM) {
            AddMenuItem(base, QStringLiteral("EditGoToNestedItem"), true, true,
                        Variant(QString::number(x) + QLatin1Char(':') + QString::number(y)), true);
            AddMenuSeparator(base, QStringLiteral("EditSep_NestedItem"), true);
        }
    }
    if (m_isFrettledText) {
        AddChecked(base, "EditLock", ReadOnly);
        AddMenuSeparator(base, QStringLiteral("EditSep_Lock"), true);
    }
    AddItem(base, "EditCut", cut);
    AddItem(base, "EditCopy", copy);
    AddItem(base, "EditPaste", paste);
    AddMenuSeparator(base, QStringLiteral("EditSep_CopyStyle"), true);
    AddItem(base, "EditCopyStyle", copyStyle);
    AddItem(base, "EditPasteStyle", pasteStyle);
    if (m_isFrettledText) {
        QMModule_UI::AddMenuGroup_SetStyle(base, cp_CombStyles());
        // The state is set after the group has been added, since it is applied by name. Setting a
        // style needs both a selection and an unlocked field.
        SetState(base, QStringLiteral("EditSetStyleMenu"), true, setStyle, false);
        QMModule_UI::AddMenuGroup_InsertChars(base);
        SetState(base, QStringLiteral("EditSep_Insert"), true, true, false);
        for (const char* name : {"InsertSpecialCharMenu", "InsertWhitespaceMenu", "InsertBreakCharMenu"})
            SetState(base, QString::fromLatin1(name), true, !ReadOnly, false);
    }
    AddMenuSeparator(base, QStringLiteral("EditSep_ShowHiddenChars"), true);
    // Read from the preferences each time the menu is built, so the check marks follow changes
    // made elsewhere.
    AddChecked(base, "EditShowHiddenChars", QMPrefs::kShowInvisibles.Get());
    AddMenuSeparator(base, QStringLiteral("EditSep_Style"), true);
    AddChecked(base, "EditShowOriginal", QMPrefs::kShowOriginalText.Get());
    AddChecked(base, "EditShowStyleTags", QMPrefs::kShowStyleRunTags.Get());
    AddChecked(base, "EditShowStyle", QMPrefs::kShowStyleDetails.Get());
    AddChecked(base, "EditWrapText", QMPrefs::kWrapText.Get());
    return true;
}

// Compares the item's name with the toggles and the tagged items first and leaves the rest to
// InvokeMenuCommand. EditLock is thus handled by the chain, although a command of that name exists
// too.
bool QMEditField::HandleEvent_ContextualMenuAction(const MenuItemPtr& item)
{
    const auto assignment = m_assignment.lock();
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMEditField.HandleEvent_ContextualMenuAction"),
                                              Variant(assignment), QStringLiteral("Assignment"), true))
        return false;
    if (!assignment->IsOpen() || !item) return false;
    const QString name = item->Name();
    // Letter case is ignored here just as in InvokeMenuCommand, so both ways of finding the action
    // treat a name alike.
    const auto is = [&name](const char* wanted) {
        return name.compare(QString::fromLatin1(wanted), Qt::CaseInsensitive) == 0;
    };
    if (is("EditLock"))
        HandleEvent_ToggleLock();
    else if (is("EditSetStyle"))
        HandleEvent_SetStyle(item->Tag().ToText());
    else if (is("EditShowOriginal"))
        HandleEvent_ToggleOriginalText();
    else if (is("EditShowStyle"))
        HandleEvent_ToggleStyle();
    else if (is("EditShowStyleTags"))
        HandleEvent_ToggleTags();
    else if (is("EditShowHiddenChars"))
        HandleEvent_ToggleInvisibles();
    else if (is("EditWrapText"))
        HandleEvent_ToggleWrap();
    else if (is("EditGoToNestedItem"))
        HandleEvent_GoToNested(item->Tag().ToText());
    // The clipboard, style and insert items are the field's menu commands.
    else if (!InvokeMenuCommand(this, name))
        VizuModule_Log::LogWarning(
            QStringLiteral("QMEditField.HandleEvent_ContextualMenuAction : Unhandled hititem : ") + name);
    return false;
}

void QMEditField::HandleEvent_GoToNested(const QString& tag)
{
    // Asked for again rather than kept from when the menu was built; if no marker is selected any
    // more, there is nothing to open.
    const auto marker = getSelectedSpecialChar();
    if (m_ignoreEvents || !marker) return;
    const QStringList parts = tag.split(QLatin1Char(':'));
    // Guards the two index accesses below. "120:45" splits into 2 parts and 2 - 1 = 1 passes,
    // while "120" gives 0 and "1:2:3" gives 2.
    if (!VizuConstUtil_Number::CheckPositiveNumber(QStringLiteral("QMEditField.HandleEvent_GoToNested"),
                                                   parts.size() - 1, QStringLiteral("Tag Values"), 1, 1))
        return;
    // The marker receives the original click point as a mouse press and does the opening itself. A
    // part that is no number becomes 0.
    marker->callMouseDown(parts[0].trimmed().toInt(), parts[1].trimmed().toInt());
}

void QMEditField::UpdateMenuBar(const MenuItemPtr& bar)
{
    const MenuItemPtr edit = bar ? bar->Child(QStringLiteral("EditMenu")) : nullptr;
    if (!edit) return;
    const auto set = [&edit](const char* name, bool enabled) {
        SetState(edit, QString::fromLatin1(name), true, enabled, true);
    };
    set("EditUndo", isUndoActionAvailable());
    set("EditRedo", isRedoActionAvailable());
    set("EditSep_Copy", true);
    set("EditCopy", isCopyActionAvailable());
    set("EditCut", isCutActionAvailable());
    set("EditPaste", isPasteActionAvailable());
    set("EditClear", isClearActionAvailable());
    set("EditSep_CopyStyle", true);
    set("EditCopyStyle", CanCopyStyle());
    set("EditPasteStyle", CanPasteStyle());
    set("EditSep_Select", true);
    set("EditSelectAll", true);
    set("EditSep_Insert", true);
    set("InsertSpecialCharMenu", !ReadOnly);
    set("InsertWhitespaceMenu", !ReadOnly);
    set("InsertBreakCharMenu", !ReadOnly);
    set("EditSep_Lock", true);
    set("EditLock", true);
    set("EditSep_HiddenChars", true);
    set("EditShowHiddenChars", true);
    // EditLock stays enabled in a locked field, otherwise it could not be unlocked from here; only
    // the check mark shows the state.
    SetCheckbox(edit, QStringLiteral("EditLock"), ReadOnly);
    SetCheckbox(edit, QStringLiteral("EditShowHiddenChars"), QMPrefs::kShowInvisibles.Get());
}

void QMEditField::callEnableMenuItems()
{
    // The control goes first because it writes the Undo and Redo titles that the two calls below
    // translate; in the other order it would overwrite them.
    FormattedTextWidget::callEnableMenuItems();
    const MenuItemPtr bar = getMenuBar();
    const MenuItemPtr edit = bar ? bar->Child(QStringLiteral("EditMenu")) : nullptr;
    LocalizeUndoTitle(edit, "EditUndo", "&Undo");
    LocalizeUndoTitle(edit, "EditRedo", "&Redo");
    if (edit && edit->Child(QStringLiteral("EditSep_Insert"))) UpdateMenuBar(bar);
}
