#pragma once

#include "framework/Dictionary.h"
#include "framework/Variant.h"
#include "framework/XmlDocument.h"
#include "framework/XmlNode.h"
#include "library/core/VizuInterfaces.h"

#include <memory>
#include <QString>
#include <QStringList>
#include <type_traits>
#include <utility>

class VizuXMLExportOptions;

// The record of one outside program: name, version, version group, path and
// path arguments as text attributes, and the identifier its list gives it.
// Saved as one XML element with "id" first and one attribute per key.
//
// Made in two phases (New, or construct then Constructor), because the
// constructors that take a path run a subclass's SetPath.
class VizuExecutable : public virtual VizuDataObj,
                       public virtual VizuEqualsObj,
                       public virtual VizuIDObj,
                       public virtual VizuValidObj,
                       public virtual VizuXMLObj,
                       public virtual VizuPrintObj,
                       public virtual VizuAttribObj,
                       public virtual VizuDestroyableObj
{
public:
    // Keys of the dictionary GetExecInfo answers.
    enum e_ExecInfo : int32_t { ExecInfo_Name = 0, ExecInfo_Version = 1 };

    // A new record of class T, built by the Constructor that takes these arguments.
    template <typename T = VizuExecutable, typename... Args>
    requires std::is_base_of_v<VizuExecutable, T>
    static std::shared_ptr<T> New(Args&&... args)
    {
        auto record = std::make_shared<T>();
        const std::shared_ptr<VizuExecutable> base = record;
        base->Constructor(std::forward<Args>(args)...);
        return record;
    }

    VizuExecutable() = default;
    ~VizuExecutable() override;
    VizuExecutable(const VizuExecutable&) = delete;
    VizuExecutable& operator=(const VizuExecutable&) = delete;

    // The value as text; "" when nothing is held under the key.
    Variant Attrib(const QString& key) override;
    // Stores the value for a known key; an unknown key is logged and ignored.
    void Attrib(const QString& key, const Variant& value) override;

    // Copies name, version group, version, path and path arguments, not the ID.
    virtual void Constructor(const std::shared_ptr<VizuExecutable>& other);
    virtual void Constructor(const QString& path);
    virtual void Constructor(const QString& name, const QString& versionGroup, const QString& version);
    virtual void Constructor(const QString& name, const QString& versionGroup, const QString& version,
                             const QString& path);
    virtual void Constructor(const XmlNode& node);

    // The same path (ignoring case), or the same name, version group and version.
    bool Equals(const std::shared_ptr<VizuEqualsObj>& other) override;
    Variant GetID() override;
    QStringList GetXMLChildTags() override;
    // The record's element, made in the document but not attached.
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    virtual bool IsEmptyPath();
    bool IsValid() override;
    virtual bool IsValidName();
    virtual bool IsValidPath();
    virtual bool IsValidPathArgs();
    virtual bool IsValidVersion();
    virtual bool IsValidVersionGroup();
    void SetID(const Variant& id) override;
    // Stores both in every case; False (logged) for an empty or missing path.
    virtual bool SetPath(const QString& path, const QString& pathArgs);
    QString ToString() override;
    void Destructor() override;
    virtual QString GetVersionGroup();
    virtual QString GetVersion();
    virtual QString GetName();
    virtual QString GetPath();
    virtual QString GetPathArgs();
    // Path and arguments joined by one blank, empty parts left out.
    virtual QString GetFullPath();

    // Name and version of the program the record's path points to, read from
    // the bundle's property list (keys e_ExecInfo). Changes nothing in the record.
    static DictionaryPtr GetExecInfo(const std::shared_ptr<VizuExecutable>& executable);

    // The decimal number a version text begins with (digits with at most one
    // decimal point, leading blanks skipped); 0 when it begins with none.
    static double ReadVersionNumber(const QString& text);

protected:
    QStringList AttribKeys() override;
    virtual void Constructor();
    void Load(const XmlNode& node) override;

    static DictionaryPtr GetExecInfo(VizuExecutable& executable);
    // GetExecInfo's steps: the name and version read into info.
    static void ReadExecInfo(VizuExecutable& executable, Dictionary& info);

    DictionaryPtr p_Attributes;
    QStringList p_AttributesKeys;
    Variant p_ID;
};

using VizuExecutablePtr = std::shared_ptr<VizuExecutable>;
