#pragma once

#include "textkit/base/FTHolderCount.h"

#include <cstring>
#include <type_traits>

// A value that equal copies share: the paragraphs of a long text mostly
// carry the same attributes, and a copy in each weighs more than many of them
// hold. Copying the holder shares the value; changing a member copies it
// first unless this holder is its only one, and setting what a member holds
// already (bit for bit, so that -0.0 stays -0.0) changes nothing and keeps it
// shared. The holder is one pointer, the count kept with the value: a shared
// pointer would cost every paragraph a second one. Holders are made and
// dropped on any thread.
template <typename T> class FTSharedValue
{
public:
    explicit FTSharedValue(const T& value) : m_node(new Node{value}) {}
    FTSharedValue(const FTSharedValue& other) : m_node(hold(other.m_node)) {}
    FTSharedValue& operator=(const FTSharedValue& other)
    {
        Node* const held = hold(other.m_node);
        release(m_node);
        m_node = held;
        return *this;
    }
    FTSharedValue& operator=(const T& value)
    {
        Node* const made = new Node{value};
        release(m_node);
        m_node = made;
        return *this;
    }
    ~FTSharedValue() { release(m_node); }

    const T& operator*() const { return m_node->value; }
    const T* operator->() const { return &m_node->value; }

    template <typename Member> void set(Member T::*member, std::type_identity_t<Member> value)
    {
        static_assert(std::is_arithmetic_v<Member>, "compared bit for bit");
        if (std::memcmp(&(m_node->value.*member), &value, sizeof(Member)) == 0) return;
        if (!m_node->holders.heldAlone()) *this = m_node->value;
        m_node->value.*member = value;
    }

private:
    struct Node
    {
        T value;
        FTHolderCount holders{1};
    };
    static Node* hold(Node* node)
    {
        node->holders.hold();
        return node;
    }
    static void release(Node* node)
    {
        if (node->holders.release()) delete node;
    }

    // Never null: every holder holds a value.
    Node* m_node;
};
