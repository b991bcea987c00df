#pragma once

#include "textkit/base/FTBase.h"

#include <cstdint>
#include <memory>

// One page slice: the lines of one paragraph, from a first to a last line
// (both included), that stand on one page. Listed by its paragraph and by its
// page, each finding it by its id. So far it keeps its place; its height,
// drawing and hit tests come with page layout.
class FTParagraphProxy : public FTBase
{
public:
    // A negative page leaves the page number at 0.
    FTParagraphProxy(FormattedText* control, const FTParagraphPtr& paragraph, int32_t page, int32_t firstLine,
                     int32_t lastLine, double composePosition);

    // Leaves its paragraph's and its page's lists and lets go of the paragraph.
    void clear();

    // The paragraph; none after clear or once it is gone.
    FTParagraphPtr getParent() const { return parent.lock(); }
    int32_t getProxyId() const { return id; }
    int32_t getPage() const { return page; }
    int32_t getAbsolutePage() const { return page; }
    void setPage(int32_t absolutePage) { page = absolutePage; }
    int32_t getLineStart() const { return lineStart; }
    int32_t getLineEnd() const { return lineEnd; }
    void getStartAndEndLines(int32_t& first, int32_t& last) const;
    double getComposePosition() const { return composePosition; }

private:
    double composePosition = 0.0;
    int32_t id = 0;
    int32_t lineEnd = 0;
    int32_t lineStart = 0;
    int32_t page = 0;
    std::weak_ptr<FTParagraph> parent;
};
