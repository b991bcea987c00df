#pragma once

#include <atomic>
#include <cstdint>

#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#endif

// How many hold a record, counted in the record itself: a shared pointer
// would cost each holder a second pointer, and a long text has millions of
// holders. Holders are made and dropped on any thread; while the program
// runs one thread the count takes no locked step, as the standard shared
// pointer does.
class FTHolderCount
{
public:
    explicit FTHolderCount(int64_t holders) : m_holders(holders) {}
    FTHolderCount(const FTHolderCount&) = delete;
    FTHolderCount& operator=(const FTHolderCount&) = delete;

    void hold() const
    {
        if (singleThreaded())
            m_holders.store(m_holders.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        else
            m_holders.fetch_add(1, std::memory_order_relaxed);
    }
    // True when the last holder let go.
    bool release() const
    {
        if (singleThreaded()) {
            const int64_t left = m_holders.load(std::memory_order_relaxed) - 1;
            m_holders.store(left, std::memory_order_relaxed);
            return left == 0;
        }
        return m_holders.fetch_sub(1, std::memory_order_acq_rel) == 1;
    }
    bool heldAlone() const { return m_holders.load(std::memory_order_acquire) == 1; }

private:
    static bool singleThreaded()
    {
#if __has_include(<sys/single_threaded.h>)
        return __libc_single_threaded != 0;
#else
        return false;
#endif
    }
    mutable std::atomic<int64_t> m_holders;
};
