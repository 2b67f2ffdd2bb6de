// Decoding and encoding an activity log of 100,000 records (5.8 MB). The copy benchmarks move
// the same bytes without converting them: the floor any conversion stands on.
#include <benchmark/benchmark.h>

#include <string>

#include "quilvane/cp932.h"

namespace {

const std::string& Log() {
    static const std::string log = [] {
        // PC01,192.168.0.11,2014/03/25 9:05:07,アダルトサイト,はい
        const std::string line = "PC01,192.168.0.11,2014/03/25 9:05:07,"
                                 "\x83\x41\x83\x5F\x83\x8B\x83\x67\x83\x54\x83\x43\x83\x67,\x82\xCD\x82\xA2\r\n";
        std::string text;
        for (int i = 0; i < 100000; ++i) text += line;
        return text;
    }();
    return log;
}

const std::string& DecodedLog() {
    static const std::string text = quilvane::FromCp932(Log());
    return text;
}

void Measure(benchmark::State& run, const std::string& input, std::string (*convert)(std::string_view)) {
    for (auto _ : run) {
        std::string out = convert(input);
        benchmark::DoNotOptimize(out.data());
    }
    run.SetBytesProcessed(static_cast<int64_t>(run.iterations()) * static_cast<int64_t>(input.size()));
}

std::string Copy(std::string_view bytes) { return std::string(bytes); }

void BM_DecodeLog(benchmark::State& run) { Measure(run, Log(), quilvane::FromCp932); }
void BM_CopyLog(benchmark::State& run) { Measure(run, Log(), Copy); }
void BM_EncodeLog(benchmark::State& run) { Measure(run, DecodedLog(), quilvane::ToCp932); }
void BM_CopyDecodedLog(benchmark::State& run) { Measure(run, DecodedLog(), Copy); }

}  // namespace

BENCHMARK(BM_DecodeLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeLog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyDecodedLog)->Unit(benchmark::kMillisecond);
