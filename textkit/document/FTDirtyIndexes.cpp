/*
 * Keeps a set of non-negative indexes as one flag per index plus a list of the indexes in the
 * order they were marked. Marking and unmarking settle the flags at once, while the list may hold
 * stale or repeated entries until sorted() tidies it. No listed index lies above m_highest, so
 * looking up its flag stays inside m_marked.
 */
#include "FTDirtyIndexes.h"

#include <algorithm>

namespace {

// The marks a clear keeps room for.
constexpr size_t kKeptOrder = 1024;

} // namespace

void FTDirtyIndexes::reserve(size_t paragraphs)
{
    m_marked.reserve(paragraphs);
    m_order.reserve(paragraphs);
}

void FTDirtyIndexes::insert(int32_t index)
{
    if (index < 0) return;
    const auto at = static_cast<size_t>(index);
    if (at >= m_marked.size()) {
        // Into the room reserved, else twice over.
        const size_t room = m_marked.capacity();
        m_marked.resize(at < room ? room : std::max(at + 1, m_marked.size() * 2), 0);
    }
    // Marking 5 and 2, erasing 5 and marking it again lists 5, 2, 5, since erase() takes only the
    // flag; sorted() makes that 2, 5.
    if (m_marked[at]) return;
    m_marked[at] = 1;
    m_highest = std::max(m_highest, index);
    ++m_count;
    if (!m_order.empty() && m_order.back() >= index) m_tidy = false;
    m_order.push_back(index);
}

void FTDirtyIndexes::erase(int32_t index)
{
    const auto at = static_cast<size_t>(index);
    if (index < 0 || at >= m_marked.size() || !m_marked[at]) return;
    m_marked[at] = 0;
    --m_count;
    m_tidy = false;
}

void FTDirtyIndexes::clear()
{
    for (const int32_t index : m_order)
        m_marked[static_cast<size_t>(index)] = 0;
    // A load marked every paragraph; a keystroke marks one again.
    if (m_order.capacity() > kKeptOrder)
        m_order = {};
    else
        m_order.clear();
    m_count = 0;
    m_highest = -1;
    m_tidy = true;
}

void FTDirtyIndexes::insertPlace(int32_t index)
{
    // Nothing is marked from the place on (a paragraph added at the end, as
    // a load or a paste adds them): nothing moves.
    if (index < 0 || index > m_highest) return;
    // The highest mark needs one slot more: with 2 and 4 marked, a place put in at 3 leaves 2 and
    // 5.
    if (m_marked.size() < static_cast<size_t>(m_highest) + 2)
        m_marked.resize(static_cast<size_t>(m_highest) + 2, 0);
    const auto begin = m_marked.begin() + index;
    std::move_backward(begin, m_marked.begin() + m_highest + 1, m_marked.begin() + m_highest + 2);
    *begin = 0;
    ++m_highest;
    for (int32_t& marked : m_order)
        if (marked >= index) ++marked;
}

void FTDirtyIndexes::erasePlace(int32_t index)
{
    if (index < 0 || index > m_highest) return;
    const auto at = static_cast<size_t>(index);
    if (m_marked[at]) --m_count;
    std::move(m_marked.begin() + index + 1, m_marked.begin() + m_highest + 1, m_marked.begin() + index);
    m_marked[static_cast<size_t>(m_highest)] = 0;
    --m_highest;
    // Also drops a stale entry for the index, which would otherwise stand for the paragraph that
    // moves into its place.
    std::erase(m_order, index);
    for (int32_t& marked : m_order)
        if (marked > index) --marked;
}

const std::vector<int32_t>& FTDirtyIndexes::sorted() const
{
    if (m_tidy) return m_order;
    std::sort(m_order.begin(), m_order.end());
    m_order.erase(std::unique(m_order.begin(), m_order.end()), m_order.end());
    std::erase_if(m_order, [this](int32_t index) { return !m_marked[static_cast<size_t>(index)]; });
    m_tidy = true;
    return m_order;
}
