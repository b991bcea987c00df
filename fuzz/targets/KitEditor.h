#pragma once

// What the text kit's targets share: a small editor document measured by the
// fake measurer, and the promise that every document keeps a paragraph with
// the caret in it.

#include "textkit/base/FTUtilities.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTFakeTextMeasurer.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"

#include <memory>
#include <string>

namespace qmfuzz {

struct Editor
{
    FTHeadlessControl control;
    FTDocumentPtr document;

    Editor()
    {
        control.AllowPictures = true;
        control.setDefaultFontSize(12);
        document = FTDocument::create(&control, control.BackgroundColor);
        control.setDoc(document);
        document->setXML(QString());
    }
};

// Once per process: the fake measurer, so that no font is needed.
inline void UseFakeMeasurer()
{
    static const bool measurerSet = [] {
        FTUtilities::setMeasurer(std::make_shared<FTFakeTextMeasurer>());
        return true;
    }();
    (void)measurerSet;
}

// Empty when the document has a paragraph and the caret stands in one.
inline std::string Whole(const FTDocument& document, const char* what)
{
    if (document.getParagraphCount() < 1) return std::string(what) + " left no paragraph";
    if (!document.getParagraph(document.getInsertionOffset()->paragraph))
        return std::string(what) + " left the caret outside the text";
    return {};
}

} // namespace qmfuzz
