#pragma once
// The end of every benchmark main: run what was registered, as Google Benchmark's own main does.
#include <benchmark/benchmark.h>

namespace bench_support {

inline int RunRegistered(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_support
