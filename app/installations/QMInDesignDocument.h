#pragma once

#include "framework/FolderItem.h"
#include "library/core/VizuInterfaces.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <QString>

// The layout document a Frettle Set is made from: its file and its title (the
// name without its extension). IsValid decides, without the layout
// application, whether the document is one the program accepts, and tells
// the user why not in one warning alert.
//
// A document is either a binary document with the header below, or an IDML
// package saved under a document name, whose version is its designmap's
// "DOMVersion" ("7.5": major 7, minor 5).
class QMInDesignDocument : public virtual VizuValidObj
{
public:
    // What the header tells: the signature and the version in two parts.
    struct Header
    {
        QString signature;
        int32_t major = 0;
        int32_t minor = 0;
        // False for a file cut short inside the header, whose missing
        // bytes read as nothing: never a document.
        bool complete = false;
    };

    explicit QMInDesignDocument(const FolderItemPtr& file);

    FolderItemPtr GetFile() const { return p_File; }
    QString GetTitle() const { return p_Title; }
    // Main thread only: shows a modal warning alert whenever it answers False.
    // A readable file that cannot be opened throws an IOException.
    bool IsValid() override;

    // The header of the file: bytes 16 to 36 of a binary document (missing
    // bytes read as nothing), or the designmap of a package (no signature
    // and version 0 when it has none). Throws an IOException when the file
    // cannot be opened.
    static Header ReadHeader(const FolderItemPtr& file);

private:
    static std::optional<Header> ReadPackageHeader(const FolderItemPtr& file);

    FolderItemPtr p_File;
    QString p_Title;
};

using QMInDesignDocumentPtr = std::shared_ptr<QMInDesignDocument>;
