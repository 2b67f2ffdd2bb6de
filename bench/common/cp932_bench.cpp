// Decoding and encoding an activity log of 100,000 records: the class-year generator's log of
// one handset at that size (QUILVANE_HANDSET_YEAR names a folder built beforehand). The copy
// benchmarks move the same bytes without converting them: the floor any conversion stands on.
#include <benchmark/benchmark.h>

#include <string>

#include "class_year_folder.h"
#include "quilvane/cp932.h"
#include "quilvane/text_file.h"

namespace {

const std::string& Log() {
    static const std::string log = [] {
        bench_support::ClassYearFolder folder{demo_tools::ClassYearSize{1, 100000, 0, 0, 0, 0, 0},
                                              "QUILVANE_HANDSET_YEAR"};
        return quilvane::ReadBytes(folder.At("log/log_PC01.dat"), quilvane::FileKind::Records);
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

BENCHMARK(BM_DecodeLog)->Name("Decode/log of 100,000 records")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyLog)->Name("Floor/log of 100,000 records")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeLog)->Name("Encode/decoded log")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyDecodedLog)->Name("Floor/decoded log")->Unit(benchmark::kMillisecond);
