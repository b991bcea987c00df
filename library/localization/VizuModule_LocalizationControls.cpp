// The control localizers of VizuModule_Localization: labels and help tags of
// Qt widgets, titles and shortcuts of menu-model entries, from the stores.
#include "framework/MenuItem.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/VizuModule_Localization.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace VizuModule_Localization {
namespace {

// Texts that differ only in letter case count as equal, so a widget showing "OK" is not rewritten
// to "Ok".
bool Differs(const QString& current, const QString& wanted)
{
    return current.compare(wanted, Qt::CaseInsensitive) != 0;
}

// Only presence is checked here; the kind of control is decided later by the callers' casts.
bool CheckControl(const QString& method, const QObject* control, const QString& label)
{
    // The library's check reports a missing control as nil.
    return VizuConstUtil_ValidObj::CheckIsValid(method, control ? Variant(true) : Variant(), label, false);
}

// The library's canvas button; matched by class name so this layer needs no
// include of the control library.
bool IsVizuButton(const QObject* control)
{
    // Qt compares the names in the meta-object chain, so subclasses match too. Renaming the class
    // would make this false without any compile error.
    return control->inherits("VizuButton");
}

void SetHelpTag(QWidget* widget, const QString& helpTag)
{
    if (Differs(widget->toolTip(), helpTag)) widget->setToolTip(helpTag);
}

void SetCaption(QAbstractButton* button, const QString& caption)
{
    if (Differs(button->text(), caption)) button->setText(caption);
}

void ApplyToButton(QAbstractButton* button, const QString& caption, const QString& helpTag)
{
    SetCaption(button, caption);
    SetHelpTag(button, helpTag);
}

// The menu entry a variant carries; nil (logged by the check) or a logged
// error for anything else.
std::shared_ptr<MenuItem> MenuEntry(const QString& method, const Variant& entry, const QString& label)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, entry, label, false)) return nullptr;
    // The cast gives null when the variant holds an object of another type, which is logged here
    // so that callers only need to test for null.
    auto item = entry.ToObjectAs<MenuItem>();
    if (!item) VizuModule_Log::LogError(method + QStringLiteral(" : Failed to localize menu, unknown type"));
    return item;
}

} // namespace

void LocalizeButton(const QString& key, QObject* control, bool keepLineEnds, const QString& code)
{
    const QString method = QStringLiteral("VizuModule_Localization.LocalizeButton");
    if (!CheckControl(method, control, QStringLiteral("Localized Button"))) return;
    // Both texts are looked up before the kind of control is known, so a missing key is logged
    // even for a control that is then refused.
    QString caption = GetLocalizedString(key + QStringLiteral(">>Caption"), code);
    const QString helpTag = GetLocalizedString(key + QStringLiteral(">>HelpTag"), code);
    if (!keepLineEnds) caption = FoldLineEnds(caption);
    // Such a button shows its caption in a separate label, which this overload does not have, so
    // nothing is changed.
    if (IsVizuButton(control)) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Unsupported action on VizuButton, please use "
                                                         "LocalizButton(Key, VizuButton, Label) instead"));
        return;
    }
    if (auto* push = qobject_cast<QPushButton*>(control)) {
        ApplyToButton(push, caption, helpTag);
        return;
    }
    if (auto* bevel = qobject_cast<QToolButton*>(control)) {
        ApplyToButton(bevel, caption, helpTag);
        return;
    }
    VizuModule_Log::LogError(method + QStringLiteral(" : Failed to localize button, unknown type"));
}

// The caption goes to the label, and the button itself receives only the help tag. The label may
// be null, in which case the caption is not shown anywhere.
void LocalizeButton(const QString& key, QWidget* button, QLabel* label, bool keepLineEnds,
                    const QString& code)
{
    const QString method = QStringLiteral("VizuModule_Localization.LocalizeButton");
    if (!CheckControl(method, button, QStringLiteral("Localized Button"))) return;
    QString caption = GetLocalizedString(key + QStringLiteral(">>Caption"), code);
    const QString helpTag = GetLocalizedString(key + QStringLiteral(">>HelpTag"), code);
    if (!keepLineEnds) caption = FoldLineEnds(caption);
    SetHelpTag(button, helpTag);
    if (!label) return;
    if (Differs(label->text(), caption)) label->setText(caption);
    // The label carries the same help tag, so pointing at the caption shows it as well.
    SetHelpTag(label, helpTag);
}

void LocalizeOption(const QString& key, QObject* control, const QString& code)
{
    const QString method = QStringLiteral("VizuModule_Localization.LocalizeOption");
    if (!CheckControl(method, control, QStringLiteral("Localized Option"))) return;
    // Same choice as in GetLocalizedCaption: the long caption if the language's own store has it,
    // otherwise the short one, folded onto one line either way.
    const QString longKey = key + QStringLiteral(">>Caption>>Long");
    const QString caption = FoldLineEnds(HasLocalizedString(longKey, code)
                                             ? GetLocalizedString(longKey, code)
                                             : GetLocalizedString(key + QStringLiteral(">>Caption"), code));
    const QString helpTag = GetLocalizedString(key + QStringLiteral(">>HelpTag"), code);

    // Stays empty for controls that are not buttons of another kind; a filled name sends the
    // control to LocalizeButton.
    QString wrongKind;
    if (IsVizuButton(control))
        wrongKind = QStringLiteral("VizuButton");
    else if (qobject_cast<QPushButton*>(control))
        wrongKind = QStringLiteral("PushButton");
    else if (qobject_cast<QToolButton*>(control))
        wrongKind = QStringLiteral("BevelButton");
    if (!wrongKind.isEmpty()) {
        VizuModule_Log::LogWarning(
            method + QStringLiteral(" : ") + wrongKind +
            QStringLiteral(" should not be localized as an option, use LocalizeButton instead."));
        // A QPushButton passed as an option is still localized, but with the short caption, since
        // LocalizeButton ignores the long form. A VizuButton is refused there with an error of its
        // own.
        LocalizeButton(key, control, false, code);
        return;
    }
    if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
        // The static_cast is valid because the test above leaves only QCheckBox and QRadioButton,
        // which both derive from QAbstractButton.
        ApplyToButton(static_cast<QAbstractButton*>(control), caption, helpTag);
        return;
    }
    VizuModule_Log::LogError(method + QStringLiteral(" : Failed to localize option, unknown type"));
}

void LocalizeMenu(const QString& key, const Variant& menu, const QString& code)
{
    const QString method = QStringLiteral("VizuModule_Localization.LocalizeMenu");
    const auto entry = MenuEntry(method, menu, QStringLiteral("Localized Menu"));
    if (!entry) return;
    // Names compare without regard to case; the entry's setters write texts
    // that differ in letter case too, so a caption that the store spells in
    // other case ("Zoom in") is taken.
    if (Differs(entry->Name(), key)) entry->SetName(key);
    // The title has its own key ending, ">>MenuTitle", while entries inside a menu use
    // ">>MenuItemTitle".
    entry->SetText(GetLocalizedString(key + QStringLiteral(">>MenuTitle"), code));
}

void LocalizeMenuItem(const QString& key, const Variant& item, const QString& code)
{
    const QString method = QStringLiteral("VizuModule_Localization.LocalizeMenuItem");
    const auto entry = MenuEntry(method, item, QStringLiteral("Localized MenuItem"));
    if (!entry) return;
    if (Differs(entry->Name(), key)) entry->SetName(key);
    entry->SetText(GetLocalizedString(key + QStringLiteral(">>MenuItemTitle"), code));
    // The title can fall back to English but the shortcut cannot, so an entry may show an English
    // title with no shortcut from the English store.
    entry->SetKeyboardShortcut(GetLocalizedKeyboardShortcut(key, code));
}

} // namespace VizuModule_Localization
