#pragma once

#include <cstring>
#include <memory>
#include <type_traits>

// A value that equal copies share: the paragraphs of a long text mostly
// carry the same attributes, and a copy in each weighs more than many of them
// hold. Copying the holder shares the value; changing a member copies it
// first unless this holder is its only one, and setting what a member holds
// already (bit for bit, so that -0.0 stays -0.0) changes nothing and keeps it
// shared.
template <typename T> class FTSharedValue
{
public:
    explicit FTSharedValue(std::shared_ptr<T> shared) : m_value(std::move(shared)) {}
    FTSharedValue& operator=(const T& value)
    {
        m_value = std::make_shared<T>(value);
        return *this;
    }

    const T& operator*() const { return *m_value; }
    const T* operator->() const { return m_value.get(); }

    template <typename Member> void set(Member T::*member, std::type_identity_t<Member> value)
    {
        static_assert(std::is_arithmetic_v<Member>, "compared bit for bit");
        if (std::memcmp(&(m_value.get()->*member), &value, sizeof(Member)) == 0) return;
        if (m_value.use_count() != 1) m_value = std::make_shared<T>(*m_value);
        m_value.get()->*member = value;
    }

private:
    std::shared_ptr<T> m_value;
};
