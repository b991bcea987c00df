#pragma once

#include "Object.h"

#include <memory>
#include <QString>

// A kind of file for file dialogs and drops: a name, the file-name
// extensions (";"-separated, each with its leading point) and the Mac type and
// creator codes ("????" is any).
class FileType : public Object
{
public:
    QString Name;
    QString Extensions;
    QString MacType;
    QString MacCreator;

    // True when the file name ends in one of the extensions (letter case ignored).
    bool Matches(const QString& fileName) const;
};

using FileTypePtr = std::shared_ptr<FileType>;
