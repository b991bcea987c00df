/*
 * Turns text keys into a dialog's button flags and captions; an empty key hides its button and is
 * not looked up, as ActionText answers an empty caption first.
 */
#include "library/ui/VizuDialogButtons.h"

#include "library/core/VizuConstUtil_Language.h"

namespace {

QString ActionText(const QString& key)
{
    return key.isEmpty() ? QString() : VizuConstUtil_Language::GetTextAction(key, false);
}

} // namespace

void VizuDialogButtons::SetButtonKeys(const QString& okKey, const QString& alternateKey,
                                      const QString& cancelKey)
{
    SetButtons(!okKey.isEmpty(), ActionText(okKey), !alternateKey.isEmpty(), ActionText(alternateKey),
               !cancelKey.isEmpty(), ActionText(cancelKey));
}
