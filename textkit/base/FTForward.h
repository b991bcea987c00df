#pragma once

#include <cstdint>
#include <memory>

// Names every kit header may mention without including the class. Kit model
// objects are shared: the control owns its document, the document its
// paragraphs and pages, a paragraph its items; copies travel in undo records
// and on the clipboard.

// A 24-bit RGB colour: red in bits 16-23, green in bits 8-15, blue in bits 0-7.
using FTColor = uint32_t;

class FormattedText;
class FTBase;
class FTCharacterStyle;
class FTDocument;
class FTGraphics;
class FTInsertionOffset;
class FTObject;
class FTPage;
class FTParagraph;
class FTParagraphStyle;
class FTPicture;
class FTTab;
class FTTabStop;

using FTBasePtr = std::shared_ptr<FTBase>;
using FTCharacterStylePtr = std::shared_ptr<FTCharacterStyle>;
using FTDocumentPtr = std::shared_ptr<FTDocument>;
using FTInsertionOffsetPtr = std::shared_ptr<FTInsertionOffset>;
using FTObjectPtr = std::shared_ptr<FTObject>;
using FTPagePtr = std::shared_ptr<FTPage>;
using FTParagraphPtr = std::shared_ptr<FTParagraph>;
using FTParagraphStylePtr = std::shared_ptr<FTParagraphStyle>;
using FTPicturePtr = std::shared_ptr<FTPicture>;
using FTTabStopPtr = std::shared_ptr<FTTabStop>;
