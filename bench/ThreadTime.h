#pragma once

#include <ctime>

namespace bench {

// The processor time of the calling thread, which a busy machine disturbs
// less than the clock.
inline double ThreadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

} // namespace bench
