#pragma once

// Interim: the least of the dialogs module's remove question that removing a
// note needs, until the dialogs module is built. It joins that module's
// VizuGUIConstUtil_UI, presented through its Present (and so answered in
// tests by its dialog script).

#include "framework/Dictionary.h"
#include "framework/Object.h"
#include "framework/Picture.h"
#include "library/ui/VizuConstUtil_Dialog.h"

#include <cstdint>
#include <QString>

namespace VizuGUIConstUtil_UI {

// Asks whether to remove: Remove answers OK (1), Cancel answers Cancel (2).
// A non-zero answer remembered under the never-show key is returned without
// asking. Titled "Remove"; with an object the message of the text key, ": ",
// a line end, the object's printed form in double quotes and " ?"; without
// one the message of the text key followed by "_Multi", and "?". With
// showExplanation the message of the key followed by "_Explanation" below.
// The never-show box (unless hidden) remembers any answer but Cancel.
// Placeholders of values are filled in the texts; a link is shown below.
VizuConstUtil_Dialog::e_DialogResult
ShowOptionalRemoveDialog(int32_t width, const PicturePtr& icon, const QString& textKey, bool showExplanation,
                         const ObjectPtr& object, const QString& neverShowKey, bool hideNeverShowBox,
                         const DictionaryPtr& values = {}, const QString& link = {});

} // namespace VizuGUIConstUtil_UI
