#pragma once

#include "textkit/base/FTForward.h"

#include <cstdint>
#include <memory>
#include <QHash>
#include <QString>
#include <utility>
#include <vector>

// A table of named styles: one style per key, walked in the order the keys
// were first stored (a replaced style keeps its key's place). Text keys
// compare without regard to letter case.
template <typename Style, typename Key> class FTStyleTable
{
public:
    using StylePtr = std::shared_ptr<Style>;

    // Stores the style under the key, replacing the one stored under it.
    void put(const Key& key, const StylePtr& style)
    {
        const auto folded = fold(key);
        const auto found = positions.constFind(folded);
        if (found != positions.constEnd()) {
            entries[static_cast<size_t>(*found)].second = style;
            return;
        }
        positions.insert(folded, static_cast<int>(entries.size()));
        entries.emplace_back(key, style);
    }
    // The style stored under the key; none.
    StylePtr get(const Key& key) const
    {
        const auto found = positions.constFind(fold(key));
        return found == positions.constEnd() ? nullptr : entries.at(static_cast<size_t>(*found)).second;
    }
    bool contains(const Key& key) const { return positions.contains(fold(key)); }
    // The first style, in the table's order, that the test accepts; none.
    template <typename Test> StylePtr findFirst(Test test) const
    {
        for (const auto& entry : entries)
            if (test(*entry.second)) return entry.second;
        return nullptr;
    }
    int32_t count() const { return static_cast<int32_t>(entries.size()); }
    // Every style in the table's order.
    template <typename Visit> void forEach(Visit visit) const
    {
        for (const auto& entry : entries)
            visit(entry.second);
    }
    void clear()
    {
        entries.clear();
        positions.clear();
    }

private:
    static QString fold(const QString& key) { return key.toCaseFolded(); }
    static int32_t fold(int32_t key) { return key; }

    std::vector<std::pair<Key, StylePtr>> entries;
    QHash<decltype(fold(std::declval<Key>())), int> positions;
};

using FTCharacterStyleTable = FTStyleTable<FTCharacterStyle, int32_t>;
using FTParagraphStyleTable = FTStyleTable<FTParagraphStyle, QString>;
