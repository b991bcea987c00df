#pragma once

#include "framework/FolderItem.h"
#include "library/core/VizuInterfaces.h"

#include <memory>
#include <QString>

class QLabel;
class QObject;
class QWidget;

using VizuLocalizationDataObjPtr = std::shared_ptr<VizuLocalizationDataObj>;

// The second text system: localization stores by language code, the user's
// preferred language (fixed for this run by the first choice), lookups with a
// fall-back to "en_US", the language file, and the control localizers.
namespace VizuModule_Localization {

void Setup();
void Takedown();
void AddLocalizationData(const VizuLocalizationDataObjPtr& store);
VizuLocalizationDataObjPtr GetLocalizationData(const QString& code);
void SetPreferredLanguage(const QString& code);
QString GetPreferredLanguageCode();
bool HasPreferredLanguage();
bool LoadPreferredLanguage(const FolderItemPtr& file);
void SavePreferredLanguage(const FolderItemPtr& file);

// Loads Qt's own texts (file dialogs, standard buttons, the names of keys in
// shortcuts) in the language of the code ("de_DE" loads "qtbase_de"), in
// place of any loaded before; English needs none. False, with a warning, when
// the system has no catalogue for the language. Main thread only.
bool LoadToolkitTranslations(const QString& code);

// An empty code means the preferred language of this run.
QString GetLocalizedString(const QString& key, const QString& code);
QString ResolveLocalizationStringVariables(const QString& text);
bool HasLocalizedString(const QString& key, const QString& code);
QString GetLocalizedCaption(const QString& key, const QString& code);
QString GetLocalizedButtonCaption(const QString& key, bool keepLineEnds, const QString& code);
// A caption on one line: its line ends become blanks, and a word hyphenated
// at a line end ("Text-" over "umbruch") is joined whole.
QString FoldLineEnds(QString text);
QString GetLocalizedKeyboardShortcut(const QString& key, const QString& code);

// Control localizers (main thread only). Push buttons are QPushButton, bevel
// buttons QToolButton, options QCheckBox and QRadioButton; menus and menu items
// are entries of the menu model (MenuItem) carried by the variant.
void LocalizeButton(const QString& key, QObject* control, bool keepLineEnds, const QString& code);
// A canvas button, whose caption is shown by the label beside it.
void LocalizeButton(const QString& key, QWidget* button, QLabel* label, bool keepLineEnds,
                    const QString& code);
void LocalizeOption(const QString& key, QObject* control, const QString& code);
void LocalizeMenu(const QString& key, const Variant& menu, const QString& code);
void LocalizeMenuItem(const QString& key, const Variant& item, const QString& code);

// Tests only: forget the preferred language, which otherwise lasts the process.
void ResetPreferredLanguageForTests();

} // namespace VizuModule_Localization
