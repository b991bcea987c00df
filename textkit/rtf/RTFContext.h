#pragma once

#include "textkit/base/FTForward.h"
#include "textkit/rtf/RTFUtilities.h"

#include <cstdint>
#include <memory>
#include <QString>
#include <vector>

class Dictionary;
class RTFContext;
class RTFWriter;

using RTFContextPtr = std::shared_ptr<RTFContext>;

// The formatting and content of one paragraph, or one group inside it, of the
// RTF writer's output. Lengths in inches, the font size in points, the line
// spacing as a multiple of single spacing; the writer converts to RTF units.
class RTFContext
{
public:
    double afterSpace = 0.0;
    RTFUtilities::RTFAlignment alignment = RTFUtilities::RTFAlignment::Undefined;
    FTColor backgroundColor = 0;
    double beforeSpace = 0.0;
    bool bold = false;
    QString characterStyleName;
    double firstIndent = 0.0;
    QString font;
    int32_t fontSize = 0;
    FTColor foregroundColor = 0;
    bool italic = false;
    double leftMargin = 0.0;
    double lineSpacing = 0.0;
    bool pageBreak = false;
    FTColor paragraphBackgroundColor = 0;
    QString paragraphStyleName;
    QString pictData; // a complete picture group
    bool plain = false;
    double rightMargin = 0.0;
    bool strikeThrough = false;
    std::vector<double> tabstops;
    QString text; // already escaped
    bool underline = false;
    bool useBackgroundColor = false;
    bool useForegroundColor = false;
    bool useParagraphBackgroundColor = false;

    RTFContext() = default;
    virtual ~RTFContext() = default;
    RTFContext(const RTFContext&) = delete;
    RTFContext& operator=(const RTFContext&) = delete;

    virtual void addTabStop(double position);
    // Copies the attributes that Operator_Compare compares; indents, spacing,
    // script level, tab stops, content and groups stay.
    virtual void copyAttributes(const RTFContext& source);
    // A readable description for debugging, groups left out.
    virtual QString dump() const;
    virtual void findColors(Dictionary& colours) const;
    virtual void findFontNames(Dictionary& fonts) const;
    // The words of this context, its content and its groups, each in braces.
    virtual QString getRTF(RTFWriter& writer) const;
    // A new, plain group appended to this context.
    virtual RTFContextPtr newSubcontext();
    // 0 when equal, else -1. Two single-character texts of which one is a tab
    // are always equal.
    virtual int32_t Operator_Compare(const RTFContext& other) const;
    virtual void setSubscript(int32_t size);
    virtual void setSuperscript(int32_t size);

private:
    std::vector<RTFContextPtr> contextList;
    int32_t scriptLevel = 0; // -1 subscript, 1 superscript
};
