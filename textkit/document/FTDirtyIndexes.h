#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The paragraph indexes to compose again, as a set: a load marks every
// paragraph several times and a keystroke one, so marking is a flag and an
// append, and the ascending list is made only when it is read.
class FTDirtyIndexes
{
public:
    // Room for the marks of that many paragraphs, so that a load marking
    // them all grows the lists once.
    void reserve(size_t paragraphs);
    void insert(int32_t index);
    void erase(int32_t index);
    void clear();
    // A paragraph came in at the index: the marks from it on move up by one.
    void insertPlace(int32_t index);
    // The paragraph at the index went: its mark goes, the marks after it move down by one.
    void erasePlace(int32_t index);
    bool empty() const { return m_count == 0; }
    // Ascending, each once.
    const std::vector<int32_t>& sorted() const;

private:
    std::vector<uint8_t> m_marked;
    // The marked indexes in the order they came; also ones since erased or
    // marked again until sorted() tidies it.
    mutable std::vector<int32_t> m_order;
    mutable bool m_tidy = true;
    int32_t m_count = 0;
    // No index above it is marked (one at it may have been unmarked since).
    int32_t m_highest = -1;
};
