#pragma once

#include "textkit/base/FTException.h"
#include "textkit/base/FTForward.h"

#include <memory>
#include <QLatin1String>
#include <QString>

class FTCUndoManager;

// The control's document and undo manager as its commands reach them: an
// FTException naming the command when one is missing.
namespace FTControlRequire {

inline FTDocument& Document(const FTDocumentPtr& document, const char* method)
{
    return FTRequire(document, QStringLiteral("FormattedText.") + QLatin1String(method) +
                                   QStringLiteral(": the document"));
}

inline FTCUndoManager& Undo(const std::shared_ptr<FTCUndoManager>& manager, const char* method)
{
    return FTRequire(manager, QStringLiteral("FormattedText.") + QLatin1String(method) +
                                  QStringLiteral(": the undo manager"));
}

} // namespace FTControlRequire
