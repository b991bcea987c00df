#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// What a list carries beside its items when nothing is asked for.
struct FTNoExtra
{
};

// A list that weighs one pointer while it holds nothing: most paragraphs of
// a long text are never laid out and have no stops of their own, and an
// empty std::vector costs three pointers in each of them. It offers the
// vector's members the kit uses; reading it empty reads a shared empty list.
// The items stand in a vector, or in the list type given that offers them.
// An Extra record made with the list shares its heap block (what is measured
// when the items are made), made with it and read as defaults before.
template <typename T, typename Extra = FTNoExtra, typename Items = std::vector<T>> class FTLazyList
{
public:
    using value_type = T;
    using iterator = typename Items::iterator;
    // Reading never makes the list: iterating it gives constant places.
    using const_iterator = typename Items::const_iterator;

    FTLazyList() = default;
    FTLazyList(Items items) { *this = std::move(items); }
    FTLazyList(const FTLazyList& other) { *this = other; }
    FTLazyList(FTLazyList&&) noexcept = default;
    FTLazyList& operator=(const FTLazyList& other)
    {
        // Into the block already made: it stays the list a reader holds.
        if (this == &other) return *this;
        if (!other.m_block) {
            if (m_block) *m_block = Block();
        } else if (m_block) {
            *m_block = *other.m_block;
        } else {
            m_block = std::make_unique<Block>(*other.m_block);
        }
        return *this;
    }
    FTLazyList& operator=(FTLazyList&&) noexcept = default;
    FTLazyList& operator=(Items items)
    {
        if (m_block)
            m_block->items = std::move(items);
        else if (!items.empty())
            m_block = std::make_unique<Block>(Block{std::move(items), Extra()});
        return *this;
    }

    // The items as a vector (the shared empty one while none).
    const Items& list() const { return m_block ? m_block->items : Empty(); }
    operator const Items&() const { return list(); }

    // The extra record, made now with the list when missing; the defaults
    // while there is none; none.
    Extra& extra() { return block().extra; }
    const Extra& readExtra() const
    {
        static const Extra none;
        return m_block ? m_block->extra : none;
    }
    Extra* findExtra() const { return m_block ? &m_block->extra : nullptr; }

    size_t size() const { return m_block ? m_block->items.size() : 0; }
    bool empty() const { return !m_block || m_block->items.empty(); }
    const T& at(size_t index) const { return list().at(index); }
    const T& operator[](size_t index) const { return list()[index]; }
    const T& front() const { return list().front(); }
    const T& back() const { return list().back(); }
    const_iterator begin() const { return list().begin(); }
    const_iterator end() const { return list().end(); }

    void push_back(T item) { edit().push_back(std::move(item)); }
    // Places as begin gave them, which may be the shared empty list's.
    iterator insert(const_iterator at, T item)
    {
        const auto index = at - begin();
        Items& items = edit();
        return items.insert(items.begin() + index, std::move(item));
    }
    iterator erase(const_iterator at) { return erase(at, at + 1); }
    iterator erase(const_iterator first, const_iterator last)
    {
        const auto from = first - begin();
        const auto to = last - begin();
        Items& items = edit();
        return items.erase(items.begin() + from, items.begin() + to);
    }
    // A list once made stays, emptied, as a vector does: what was laid out
    // once is laid out again, and the list read stays the list.
    void resize(size_t count)
    {
        if (m_block || count > 0) edit().resize(count);
    }
    void clear()
    {
        if (m_block) m_block->items.clear();
    }
    void shrink_to_fit()
    {
        if (m_block) m_block->items.shrink_to_fit();
    }
    // std::erase_if on the items.
    template <typename Predicate> void eraseIf(Predicate&& predicate)
    {
        if (!m_block) return;
        Items& items = m_block->items;
        items.erase(std::remove_if(items.begin(), items.end(), std::forward<Predicate>(predicate)),
                    items.end());
    }

private:
    static const Items& Empty()
    {
        static const Items none;
        return none;
    }
    struct Block
    {
        Items items;
        [[no_unique_address]] Extra extra;
    };
    Block& block()
    {
        if (!m_block) m_block = std::make_unique<Block>();
        return *m_block;
    }
    Items& edit() { return block().items; }

    std::unique_ptr<Block> m_block;
};
