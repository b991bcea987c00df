/*
 * Wraps the C allocation functions for the whole program, handing every call on to the C library.
 * While the switch is on, each block's usable size, which may exceed the size asked for, goes into
 * or out of shared atomic totals. Start clears the totals before switching on; they stay readable
 * after Stop.
 */
#include "MemoryCounter.h"

#include <atomic>
#include <cstddef>
#include <malloc.h>

// The C library's own allocator, which the functions below wrap.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<bool> g_counting{false};
std::atomic<int64_t> g_held{0};
std::atomic<int64_t> g_peak{0};
std::atomic<int64_t> g_allocations{0};

void Allocated(void* pointer)
{
    if (!pointer || !g_counting.load(std::memory_order_relaxed)) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // fetch_add returns the total before this block, hence the second addition.
    const int64_t held =
        g_held.fetch_add(static_cast<int64_t>(malloc_usable_size(pointer)), std::memory_order_relaxed) +
        static_cast<int64_t>(malloc_usable_size(pointer));
    int64_t peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so a higher value from another thread ends the loop.
    while (held > peak && !g_peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
}

void Freed(void* pointer)
{
    if (!pointer || !g_counting.load(std::memory_order_relaxed)) return;
    // Blocks older than Start are subtracted too, so the total can fall below zero.
    g_held.fetch_sub(static_cast<int64_t>(malloc_usable_size(pointer)), std::memory_order_relaxed);
}

} // namespace

extern "C" {

void* malloc(std::size_t size)
{
    void* pointer = __libc_malloc(size);
    Allocated(pointer);
    return pointer;
}

void* calloc(std::size_t count, std::size_t size)
{
    void* pointer = __libc_calloc(count, size);
    Allocated(pointer);
    return pointer;
}

void* realloc(void* pointer, std::size_t size)
{
    // The size must be read while the old block still exists.
    Freed(pointer);
    void* moved = __libc_realloc(pointer, size);
    // On failure the old block lives on and is added back.
    Allocated(moved ? moved : (size == 0 ? nullptr : pointer));
    return moved;
}

void free(void* pointer)
{
    Freed(pointer);
    __libc_free(pointer);
}

} // extern "C"

namespace MemoryCounter {

void Start()
{
    g_held.store(0);
    g_peak.store(0);
    g_allocations.store(0);
    g_counting.store(true);
}

int64_t Stop()
{
    g_counting.store(false);
    return g_peak.load();
}

int64_t Allocations()
{
    return g_allocations.load();
}

int64_t Held()
{
    return g_held.load();
}

} // namespace MemoryCounter
