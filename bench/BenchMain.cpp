// The one entry of the benchmark program; each bench/*.cpp only registers.
// Started with "--child", it runs one registered child process instead
// (ChildProcess.h).
#include "ChildProcess.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (const int child = childprocess::RunIfAsked(argc, argv); child >= 0) return child;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
