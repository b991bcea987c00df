#pragma once

#include <memory>

// Members few objects set, kept apart and made when first set; reading them
// before reads their defaults. A long text holds millions of kit objects,
// and most of them never need what such a block holds.
template <typename T> class FTLazyBlock
{
public:
    // The block, made now when missing.
    T& made()
    {
        if (!m_block) m_block = std::make_unique<T>();
        return *m_block;
    }
    // The block, or the defaults while none was made.
    const T& read() const
    {
        static const T none;
        return m_block ? *m_block : none;
    }
    // The block when made; none otherwise.
    T* find() const { return m_block.get(); }
    void reset() { m_block.reset(); }

private:
    std::unique_ptr<T> m_block;
};
