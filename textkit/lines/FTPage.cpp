#include "FTPage.h"

#include "textkit/lines/FTParagraphProxy.h"

#include <algorithm>

FTPage::FTPage(FormattedText* control) : FTBase(control) {}

void FTPage::clear()
{
    paragraphs.clear();
}

void FTPage::addParagraph(const std::shared_ptr<FTParagraphProxy>& slice)
{
    paragraphs.push_back(slice);
    slice->setPage(absolutePage);
}

std::shared_ptr<FTParagraphProxy> FTPage::getParagraph(int32_t index) const
{
    return index >= 0 && index < getParagraphCount() ? paragraphs.at(static_cast<size_t>(index)) : nullptr;
}

void FTPage::removeProxy(int32_t id)
{
    const auto found = std::find_if(paragraphs.begin(), paragraphs.end(),
                                    [id](const auto& slice) { return slice->getProxyId() == id; });
    if (found != paragraphs.end()) paragraphs.erase(found);
}
