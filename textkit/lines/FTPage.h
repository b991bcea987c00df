#pragma once

#include "textkit/base/FTBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class FTParagraphProxy;

// One composed page: the page slices placed on it, top to bottom, and its
// number in the document's page list. So far it keeps its slices; their
// positions and drawing come with page layout.
class FTPage : public FTBase
{
public:
    explicit FTPage(FormattedText* control);

    // Empties the list of slices; the slices themselves are left alone.
    void clear();
    // Appends the slice and stamps it with this page's number.
    void addParagraph(const std::shared_ptr<FTParagraphProxy>& slice);
    int32_t getParagraphCount() const { return static_cast<int32_t>(paragraphs.size()); }
    // The slice at the index; none outside the list.
    std::shared_ptr<FTParagraphProxy> getParagraph(int32_t index) const;
    // Removes the first slice with the id.
    void removeProxy(int32_t id);

    int32_t getAbsolutePage() const { return absolutePage; }
    void setAbsolutePage(int32_t number) { absolutePage = number; }

    // Lays the slices out one below the other; the height they take in
    // pixels. Nothing is laid out before page layout exists: 0.
    double computePositions() { return 0.0; }

private:
    int32_t absolutePage = 0;
    std::vector<std::shared_ptr<FTParagraphProxy>> paragraphs;
};
