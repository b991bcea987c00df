#include "FTDocument.h"

#include "textkit/base/FTException.h"
#include "textkit/runs/FTCharacterStyle.h"

FTDocument::FTDocument(FormattedText* control) : FTBase(control) {}

void FTDocument::addCharacterStyle(const FTCharacterStylePtr& style)
{
    const int32_t id = FTRequire(style, QStringLiteral("FTDocument.addCharacterStyle: the style")).getId();
    if (!characterStyles.contains(id)) characterStyleOrder.push_back(id);
    characterStyles[id] = style;
}

FTCharacterStylePtr FTDocument::getCharacterStyle(int32_t id) const
{
    const auto found = characterStyles.find(id);
    return found == characterStyles.end() ? nullptr : found->second;
}

FTCharacterStylePtr FTDocument::getCharacterStyle(const QString& name) const
{
    for (const int32_t id : characterStyleOrder) {
        const FTCharacterStylePtr& style = characterStyles.at(id);
        if (style->getStyleName().compare(name, Qt::CaseInsensitive) == 0) return style;
    }
    return nullptr;
}
