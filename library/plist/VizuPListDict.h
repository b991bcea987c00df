#pragma once

#include "framework/Dictionary.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <vector>

class VizuPList;
class VizuPListDict;
using VizuPListDictPtr = std::shared_ptr<VizuPListDict>;

// One dictionary or array of a property list. Leaf entries keep their value as
// text in `values` and their type name in `types`; each container entry has a
// child node. Keys compare without letter case. Refusals are reported only
// through the error pair of the owning VizuPList (`rootClass`); a node made
// outside a file object reports nowhere.
//
// Nodes are always owned by shared pointers (children by their parent), so that
// the back-links can be weak.
class VizuPListDict : public std::enable_shared_from_this<VizuPListDict>
{
public:
    VizuPListDict();
    virtual ~VizuPListDict();
    VizuPListDict(const VizuPListDict&) = delete;
    VizuPListDict& operator=(const VizuPListDict&) = delete;

    // ---- Tree ------------------------------------------------------------------
    QString AbsolutePath();
    bool AddArray(const QString& key);
    void AddChild(const QString& key);
    bool CheckArray();
    // The child node of a container entry; a missing key is added as an empty dict.
    VizuPListDictPtr child(const QString& key);
    int32_t count() const;
    QString CurrentKey();
    void Destructor();
    bool Exists(const QString& key) const;
    VizuPListDictPtr index(int32_t position) const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void Remove(const Variant& key);
    void SetError(bool flag, const QString& message);

    // ---- Parser ----------------------------------------------------------------
    // Reads one container from the stream (positioned at its first content line).
    // False when the stream ended before the container's closing line.
    bool Load(QTextStream& stream, const QString& nodeName, bool nodeIsArray,
              const std::weak_ptr<VizuPListDict>& nodeParent, const std::weak_ptr<VizuPList>& nodeRootClass,
              bool read);
    static QString BracketsToCode(const QString& text);
    static QString CodeToBrackets(const QString& text);

    // ---- Typed values ----------------------------------------------------------
    // Colours are 0x00RRGGBB; an invalid QDateTime is "no date".
    VizuPListDictPtr AppendArray();
    bool AppendBoolean(bool value);
    bool AppendColor(uint32_t value);
    bool AppendData(const QString& value);
    bool AppendDate(const QDateTime& value);
    VizuPListDictPtr AppendDict();
    bool AppendDouble(double value);
    bool AppendInteger(int32_t value);
    void AppendList(const QStringList& list, int32_t first, int32_t last);
    bool AppendString(const QString& value);

    bool GetBoolean(const QString& key);
    bool GetBoolean(const QString& key, bool defaultValue);
    uint32_t GetColor(const QString& key);
    uint32_t GetColor(const QString& key, uint32_t defaultValue);
    QString GetData(const QString& key);
    QString GetData(const QString& key, const QString& defaultValue);
    QDateTime GetDate(const QString& key);
    QDateTime GetDate(const QString& key, const QDateTime& defaultValue);
    double GetDouble(const QString& key);
    double GetDouble(const QString& key, double defaultValue);
    int32_t GetInteger(const QString& key);
    int32_t GetInteger(const QString& key, int32_t defaultValue);
    void GetList(const QString& key, QStringList& list, int32_t option);
    double GetReal(const QString& key);
    double GetReal(const QString& key, double defaultValue);
    QString GetString(const QString& key);
    QString GetString(const QString& key, const QString& defaultValue);
    // The key's type name; empty for a key the node does not hold.
    QString GetType(const QString& key) const;
    QString GetValue(const QString& key);
    QString GetValue(const QString& key, const QString& defaultValue);

    bool SetBoolean(const QString& key, bool value);
    bool SetColor(const QString& key, uint32_t value);
    bool SetData(const QString& key, const QString& value);
    bool SetDate(const QString& key, const QDateTime& value);
    bool SetDouble(const QString& key, double value);
    bool SetInteger(const QString& key, double value);
    void SetList(const QString& key, const QStringList& list, int32_t first, int32_t last);
    bool SetReal(const QString& key, double value);
    bool SetString(const QString& key, const QString& value);

    // ---- Copy, move and rename -------------------------------------------------
    void Copy(const QString& key, const VizuPListDictPtr& destination);
    void Move(const QString& key, const VizuPListDictPtr& destination);
    void Move(const QString& key, const VizuPListDictPtr& destination, bool removeSource,
              const QString& newKey);
    void Rename(const QString& key, const QString& newKey);

    // ---- Writer ----------------------------------------------------------------
    // The node's entries as XML property-list lines, indented by tabs.
    void Write(QTextStream& stream, int32_t indent);
    // The same lines, each ended by a carriage return, with a marker after every
    // key telling whether the editing operations wrote it. Child bodies are not
    // included.
    QString Dump(int32_t indent);

    int32_t currentIndex = 0;
    bool eof = false;
    int32_t indexOf = -1;
    bool isArray = false;
    QString name;
    std::weak_ptr<VizuPListDict> parent;
    Dictionary searched;
    Dictionary types;
    Dictionary values;

protected:
    static QString MakeTwo(int32_t n);
    static QString StripAll(const QString& text);
    int32_t CheckType(const QString& key, const QString& typeName);
    bool TypeOK(const QString& key);

    std::vector<VizuPListDictPtr> children;
    QStringList childrenNames;
    std::weak_ptr<VizuPList> rootClass;

private:
    bool AddContainer(const QString& key, bool array);
    VizuPListDictPtr NewChild(const QString& key, bool array);
    int ChildPosition(const QString& key, bool last) const;
    QString NextIndexKey();
    bool WriteLeaf(const QString& key, const QString& typeName, const QString& text);
    bool AppendLeaf(const QString& typeName, const QString& text);
    bool CopyEntry(const QString& key, const VizuPListDictPtr& destination, bool removeSource,
                   const QString& newKey);
    bool IsAtOrBelow(const VizuPListDict* node) const;
    int Depth() const;
    void BuildPath();
    void WriteLines(int32_t indent, const std::function<void(const QString&)>& line,
                    const std::function<void(const VizuPListDictPtr&)>& body, bool markSearched);
    static QString DateText(const QDateTime& value);

    QString path;
};
