// Counts of heap allocations made by this process: every operator new, and every malloc underneath or
// beside it (C libraries such as SDL allocate with malloc). The bench binary replaces both.
#pragma once

namespace Ostrelle::Bench {

struct Allocations {
    long long news = 0;
    long long mallocs = 0;  // includes the mallocs under operator new
    static Allocations Now();
    // false when malloc cannot be counted (a sanitizer owns it): mallocs then stays 0.
    static bool MallocCounted();
    Allocations operator-(const Allocations& o) const { return {news - o.news, mallocs - o.mallocs}; }

    // Bytes of heap live now (each block as malloc_usable_size counts it), and the most live at once
    // since the last ResetPeak (or the start). Both 0 when malloc is not counted.
    static long long LiveBytes();
    static long long PeakBytes();
    static void ResetPeak();
};

}  // namespace Ostrelle::Bench
