#pragma once
// glibc raises its trim and mmap thresholds as a process frees large blocks, so a request's time
// (the board's page of a few MB above all) would depend on what ran before it in the process.
// Fixed at the start of every benchmark main, at the ceilings a long-running program reaches,
// every request is measured against the same allocator, the floors too.
#include <malloc.h>

namespace bench_support {

inline void FixAllocatorThresholds() {
    constexpr int kMmapThreshold = 32 * 1024 * 1024;  // glibc's own ceiling on 64-bit
    ::mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    ::mallopt(M_TRIM_THRESHOLD, 2 * kMmapThreshold);  // as glibc pairs them when it raises them
}

}  // namespace bench_support
