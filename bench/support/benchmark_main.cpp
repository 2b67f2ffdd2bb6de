// The main of the benchmark programs whose benchmarks register themselves.
#include <benchmark/benchmark.h>

#include "allocator_thresholds.h"
#include "run_registered.h"

int main(int argc, char** argv) {
    bench_support::FixAllocatorThresholds();
    return bench_support::RunRegistered(argc, argv);
}
