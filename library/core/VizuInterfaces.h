#pragma once

// The small interfaces through which the model, the data sets, the windows,
// the session, the tasks and the language tables talk without knowing each
// other's classes. Each is abstract with only pure virtual operations, in the
// order an implementer binds them. Classes derive from them virtually, so one
// object can be cast to each of its interfaces (std::dynamic_pointer_cast).
//
// Ownership: arguments and results that are model objects are shared
// pointers; the observer links (listener <-> subject, progress -> viewer) are
// plain non-owning pointers that each side cuts when it goes away.

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/Object.h"
#include "framework/Variant.h"

#include <cstdint>
#include <memory>
#include <QString>
#include <QStringList>

class XmlDocument;
class XmlNode;
class VizuXMLExportOptions;
class VizuTask;
class VizuTaskTimer;
class VizuProgressDialogProperties;
class VizuMessageDialogProperties;
class MenuItem;

namespace VizuModule_Tasks {
enum class e_TaskResult : int32_t;
}

class VizuListenerObj;
class VizuProgressObj;
class VizuProgressViewerObj;

// ---- Objects of the model ------------------------------------------------

class VizuValidObj : public virtual Object
{
public:
    // Whether the object is complete enough to be used.
    virtual bool IsValid() = 0;
};

class VizuPrintObj : public virtual Object
{
public:
    // A short readable description.
    virtual QString ToString() = 0;
};

class VizuDestroyableObj : public virtual Object
{
public:
    // Explicit tear-down: cuts the links to owners, children and windows.
    virtual void Destructor() = 0;
};

class VizuIDObj : public virtual Object
{
public:
    // The identifier: the key in a data set and the XML attribute "id".
    virtual Variant GetID() = 0;
    virtual void SetID(const Variant& id) = 0;
};

class VizuAttribObj : public virtual Object
{
public:
    virtual Variant Attrib(const QString& key) = 0;
    virtual void Attrib(const QString& key, const Variant& value) = 0;
    // Attribute names in writing order; they are also XML attribute names.
    virtual QStringList AttribKeys() = 0;
};

class VizuXMLObj : public virtual Object
{
public:
    virtual QStringList GetXMLChildTags() = 0;
    // The object's element made in the document, or a nil node.
    virtual XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) = 0;
    // Element names the object is stored under; the first is the one written.
    virtual QStringList GetXMLTags() = 0;
    virtual void Load(const XmlNode& node) = 0;
};

class VizuEqualsObj : public virtual Object
{
public:
    virtual bool Equals(const std::shared_ptr<VizuEqualsObj>& other) = 0;
};

class VizuCloneObj : public virtual Object
{
public:
    // A new independent copy.
    virtual std::shared_ptr<VizuCloneObj> Clone() = 0;
};

class VizuComparableObj : public virtual Object
{
public:
    // Negative when this orders before the other, 0 when equal, positive after.
    virtual int32_t Compare(const std::shared_ptr<VizuComparableObj>& other) = 0;
};

class VizuComparatorObj : public virtual Object
{
public:
    // Positive when a belongs after b.
    virtual int32_t Compare(const ObjectPtr& a, const ObjectPtr& b) = 0;
    virtual int32_t Compare(const ObjectPtr& a, const QString& key) = 0;
};

// Marks the objects a data set may hold.
class VizuDataObj : public virtual Object
{
};

class VizuBoundsObj : public virtual Object
{
public:
    virtual double GetBottom() = 0;
    virtual double GetLeft() = 0;
    virtual double GetRight() = 0;
    virtual double GetTop() = 0;
    virtual double GetWidth() = 0;
    virtual double GetHeight() = 0;
    virtual void SetLeft(double value) = 0;
    virtual void SetRight(double value) = 0;
    virtual void SetTop(double value) = 0;
    virtual void SetBottom(double value) = 0;
};

// ---- Observer pair ---------------------------------------------------------

class VizuSubjectObj : public virtual Object
{
public:
    // The change code that stands for every other.
    static constexpr int32_t kChangedAll = 1000;

    virtual void AttachListener(VizuListenerObj* listener) = 0;
    virtual void DetachListener(VizuListenerObj* listener) = 0;
    // True when the code itself or kChangedAll (everything) is marked changed.
    virtual bool HasChangedFor(const Variant& changeCode) = 0;
    // Calls Notify with the message on every attached listener.
    virtual void NotifyAllListeners(const QString& message) = 0;
    virtual void SetChanged(const Variant& changeCode, bool changed) = 0;
};

class VizuListenerObj : public virtual Object
{
public:
    virtual void Notify(const QString& message) = 0;
    virtual void SetSubject(VizuSubjectObj* subject) = 0;
    virtual VizuSubjectObj* GetSubject() = 0;
};

// ---- Session, windows and start-up screen ----------------------------------

class VizuGUISubjectObj : public virtual Object
{
public:
    virtual QString GetWindowName(const Variant& windowID) = 0;
    // Sets the entries of the program's menu model for this subject.
    virtual void UpdateMenuBar(const std::shared_ptr<MenuItem>& menuBar) = 0;
    // Starts a check for a newer version of the program.
    virtual void CheckForUpdate(bool flag) = 0;
    virtual void SetWindowShowing(const Variant& windowID, bool showing) = 0;
    // The preference key under which the window's frame is saved.
    virtual QString GetWindowUserPrefKey(const Variant& windowID) = 0;
};

class VizuGUISessionObj : public virtual Object
{
public:
    // True shows the start-up screen; False hides it when it is showing.
    virtual void ShowStartupScreen(bool show) = 0;
    virtual void SetStartupScreenText(const QString& text, bool showIfHidden) = 0;
    virtual void SetStartupScreenProgress(const std::shared_ptr<VizuProgressObj>& progress,
                                          bool showIfHidden) = 0;
    virtual void SetStartupScreenTitle(const QString& text, bool showIfHidden) = 0;
};

class VizuSessionInstanceObj : public virtual Object
{
public:
    // Whether the item was opened.
    virtual bool OpenFolderItem(const FolderItemPtr& item) = 0;
    virtual void Start() = 0;
    virtual void Quit() = 0;
    // True refuses to close.
    virtual bool CancelClose(bool appQuitting) = 0;
    virtual void Destructor() = 0;
    virtual bool Started() = 0;
};

class VizuStartupScreenObj : public virtual Object
{
public:
    virtual void Hide() = 0;
    virtual bool IsClicked() = 0;
    virtual bool IsShowing() = 0;
    virtual void SetClicked(bool clicked) = 0;
    virtual void SetText(const QString& text) = 0;
    virtual void SetTitle(const QString& text) = 0;
    virtual void SetVersion(const QString& text) = 0;
    virtual void Show() = 0;
    virtual void SetProgress(const std::shared_ptr<VizuProgressObj>& progress) = 0;
    virtual void Refresh() = 0;
    virtual void ShowExtraDecorations(bool show) = 0;
};

// ---- Tasks and progress ----------------------------------------------------

class VizuTaskFactoryObj : public virtual Object
{
public:
    // A new task, not yet started.
    virtual std::shared_ptr<VizuTask> NewTask(const Variant& taskID, const QString& name,
                                              const DictionaryPtr& data, const QString& progressText) = 0;
};

class VizuTaskObj : public virtual Object
{
public:
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() = 0;
    virtual VizuModule_Tasks::e_TaskResult GetResult() = 0;
    virtual bool IsCanceled() = 0;
    virtual void Pause() = 0;
    virtual void Cancel() = 0;
    virtual bool HasStarted() = 0;
    virtual void SetTimer(const std::shared_ptr<VizuTaskTimer>& timer) = 0;
    virtual std::shared_ptr<VizuProgressDialogProperties> GetProgressDialogProperties() = 0;
    virtual std::shared_ptr<VizuMessageDialogProperties> GetMessageDialogProperties() = 0;
};

// A source of progress. Only the operations that callers use are declared.
class VizuProgressObj : public virtual Object
{
public:
    virtual void IncrementValue(double amount) = 0;
    virtual double GetValue() = 0;
    virtual double GetMaximum() = 0;
    // Nil detaches the viewer.
    virtual void SetViewer(VizuProgressViewerObj* viewer) = 0;
    // The end of the sub-range the current step may fill.
    virtual void SetRangeEnd(double end) = 0;
    virtual double GetRangeEnd() = 0;
    virtual void SetMessage(const QString& message) = 0;
    virtual QString GetMessage() = 0;
};

class VizuProgressViewerObj : public virtual Object
{
public:
    // Redraws from the attached progress object.
    virtual void UpdateProgress() = 0;
};

// ---- Localization ----------------------------------------------------------

class VizuLocalizationDataObj : public virtual Object
{
public:
    // "en_US", "de_DE", ...
    virtual QString GetLanguageCode() = 0;
    virtual QString GetLanguageName() = 0;
    // The text with its placeholders replaced.
    virtual QString GetString(const QString& key) = 0;
    virtual bool HasKey(const QString& key) = 0;
    virtual void SetString(const QString& key, const QString& value) = 0;
    virtual QStringList GetKeys() = 0;
    virtual void SetKeyboardShortcut(const QString& key, const QString& shortcut) = 0;
    virtual QString GetKeyboardShortcut(const QString& key) = 0;
    // The stored text as it is.
    virtual QString GetUnresolvedString(const QString& key) = 0;
    virtual void Clear() = 0;
};
