// The one entry of the benchmark program; each bench/*.cpp only registers.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
