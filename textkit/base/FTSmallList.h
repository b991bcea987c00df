#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

// A list that holds one item in itself and more in an array of their own,
// no larger than a vector: most lines of a long text hold one item, most
// paragraphs one page slice, and a vector's heap block for one item weighs
// as much again. It offers the vector's members the kit uses; places past
// the items hold empty values.
template <typename T> class FTSmallList
{
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    FTSmallList() { std::construct_at(&m_storage.one); }
    FTSmallList(const FTSmallList& other) : FTSmallList() { *this = other; }
    FTSmallList& operator=(const FTSmallList& other)
    {
        if (this == &other) return *this;
        clear();
        reserve(other.size());
        for (const T& item : other)
            push_back(item);
        return *this;
    }
    ~FTSmallList() { destroyStorage(); }

    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    size_t capacity() const { return inPlace() ? 1 : m_room; }

    iterator begin() { return data(); }
    iterator end() { return data() + m_count; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_count; }

    T& operator[](size_t index) { return data()[index]; }
    const T& operator[](size_t index) const { return data()[index]; }
    T& at(size_t index) { return data()[checked(index)]; }
    const T& at(size_t index) const { return data()[checked(index)]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[m_count - 1]; }
    const T& back() const { return data()[m_count - 1]; }

    // Room for exactly count items (never less than there is).
    void reserve(size_t count)
    {
        if (count > capacity()) moveTo(count);
    }
    void push_back(T item) { insert(end(), std::move(item)); }
    iterator insert(const_iterator at, T item)
    {
        const auto index = static_cast<size_t>(at - begin());
        // As a vector grows: appending item by item stays linear.
        if (m_count == capacity()) moveTo(std::max<size_t>(2 * m_count, 1));
        T* items = data();
        std::move_backward(items + index, items + m_count, items + m_count + 1);
        items[index] = std::move(item);
        ++m_count;
        return items + index;
    }
    iterator erase(const_iterator at) { return erase(at, at + 1); }
    iterator erase(const_iterator first, const_iterator last)
    {
        T* items = data();
        const auto from = static_cast<size_t>(first - items);
        const auto to = static_cast<size_t>(last - items);
        std::move(items + to, items + m_count, items + from);
        const size_t left = m_count - (to - from);
        std::fill(items + left, items + m_count, T());
        m_count = static_cast<uint32_t>(left);
        return items + from;
    }
    // The items go; the room stays, as a vector's does.
    void clear() { erase(begin(), end()); }
    void resize(size_t count)
    {
        if (count < m_count) {
            erase(begin() + count, end());
            return;
        }
        reserve(count);
        m_count = static_cast<uint32_t>(count);
    }
    // Room for the items only: one stands in the list again.
    void shrink_to_fit()
    {
        if (inPlace() || m_count == m_room) return;
        if (m_count > 1) {
            moveTo(m_count);
            return;
        }
        T item = m_count == 1 ? std::move(front()) : T();
        destroyStorage();
        std::construct_at(&m_storage.one, std::move(item));
        m_room = 0;
    }

private:
    union Storage {
        Storage() {}
        ~Storage() {}
        T one;
        std::unique_ptr<T[]> many;
    };

    // The one place in the list itself is used until more are needed.
    bool inPlace() const { return m_room == 0; }
    T* data() { return inPlace() ? &m_storage.one : m_storage.many.get(); }
    const T* data() const { return inPlace() ? &m_storage.one : m_storage.many.get(); }
    size_t checked(size_t index) const
    {
        if (index >= m_count) throw std::out_of_range("FTSmallList: no item at the index");
        return index;
    }
    void moveTo(size_t room)
    {
        auto fresh = std::make_unique<T[]>(room);
        std::move(begin(), end(), fresh.get());
        destroyStorage();
        std::construct_at(&m_storage.many, std::move(fresh));
        m_room = static_cast<uint32_t>(room);
    }
    void destroyStorage()
    {
        if (inPlace())
            std::destroy_at(&m_storage.one);
        else
            std::destroy_at(&m_storage.many);
    }

    Storage m_storage;
    uint32_t m_count = 0;
    // The array's room; 0 while the list holds its item in itself.
    uint32_t m_room = 0;
};
