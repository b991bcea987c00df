#pragma once

#include <cstdint>

// Counts the heap the whole program holds while switched on: every malloc,
// calloc, realloc and free (C++ new and delete, Qt and pugixml included) goes
// through it. Benchmarks measure one pass with it on, outside their timing.
namespace MemoryCounter {

// Starts counting from zero.
void Start();
// Stops; answers the most the heap held above the start while counting.
int64_t Stop();
// How many blocks were allocated while counting.
int64_t Allocations();
// What the heap held above the start when counting last stopped (blocks
// allocated while counting and not freed).
int64_t Held();

} // namespace MemoryCounter
