#pragma once

#include "framework/FolderItem.h"
#include "library/core/VizuInterfaces.h"
#include "library/plist/VizuPListDict.h"

#include <memory>
#include <QString>

// A property-list file, binary or XML, read at creation into a tree of
// VizuPListDict nodes. A binary list is converted to XML on a copy in the
// "VizuPlist" folder of the temp folder; the caller's file is never written.
// Every node of the tree reports its refusals into `error`/`errorMessage`.
class VizuPList : public VizuValidObj, public std::enable_shared_from_this<VizuPList>
{
public:
    // Creates the file object and reads the file.
    static std::shared_ptr<VizuPList> Create(const FolderItemPtr& file);
    ~VizuPList() override;
    VizuPList(const VizuPList&) = delete;
    VizuPList& operator=(const VizuPList&) = delete;

    // The root node ("root"); an empty dictionary when nothing could be read;
    // nil after Destructor.
    VizuPListDictPtr GetDictionary() const;
    bool IsValid() override;
    void Destructor();

    bool error = false;
    QString errorMessage;

private:
    explicit VizuPList(const FolderItemPtr& file);
    void Load();
    void ClearLoad();
    void ConvertBinary();

    bool p_Binary = false;
    VizuPListDictPtr p_PListDict;
    FolderItemPtr p_PListFile;
    FolderItemPtr p_PListFileOriginal;
    QString p_PListPath;
};

using VizuPListPtr = std::shared_ptr<VizuPList>;
