// The main of the benchmark programs whose benchmarks register themselves.
#include <benchmark/benchmark.h>

#include "allocator_thresholds.h"

int main(int argc, char** argv) {
    bench_support::FixAllocatorThresholds();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
