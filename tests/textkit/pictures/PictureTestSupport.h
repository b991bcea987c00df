#pragma once

// Shared by the tests of inline pictures, markers and the layout-data hooks:
// stand-ins for what the story model gives the kit, and tiny images.

#include "textkit/pictures/FTSpecialChar.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <cstdint>
#include <map>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <utility>

namespace kittest {

// The loaded assignment's combined styles: names by id; an id it does not
// hold has no name.
class FakeCombinedStyles : public QMModule_FTC::CombinedStyleRegistry
{
public:
    explicit FakeCombinedStyles(std::map<int32_t, QString> styleNames = {{1, QStringLiteral("Body")}})
        : names(std::move(styleNames))
    {
    }
    bool HasData() const override { return !names.empty(); }
    QString GetStyleName(int32_t styleId) const override
    {
        const auto found = names.find(styleId);
        return found == names.end() ? QString() : found->second;
    }

    std::map<int32_t, QString> names;
};

// The loaded assignment's stories: the ids it holds, and the ids selected.
class FakeStories : public FTSpecialChar::StoryCollection
{
public:
    explicit FakeStories(QStringList storyIDs) : ids(std::move(storyIDs)) {}
    bool HasID(const QString& storyID) const override { return ids.contains(storyID); }
    void SelectStoryByID(const QString& storyID) override { selected << storyID; }

    QStringList ids;
    QStringList selected;
};

// A picture of one colour.
inline QImage Filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace kittest
