/*
 * Counts heap activity by replacing the global operator new and delete and, outside
 * AddressSanitizer builds, the C allocation functions. A new bumps its own counter and then goes
 * through std::malloc, so there it also counts as a malloc. Blocks add their usable size to a live
 * total, free takes it off, and growth pushes up a peak. The counters are relaxed atomics: threads
 * may allocate at once, but separate reads form no joint snapshot.
 */
#include "Allocations.h"

#include <malloc.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Constant-initialised, so allocations made by static initialisers before main are counted too.
std::atomic<long long> gNews{0};
std::atomic<long long> gMallocs{0};
std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

// A failed exchange reloads peak, so the loop ends once this total is stored or another thread has
// stored one at least as high. Live 100 plus 50 with a peak of 120 stores 150. realloc passes a
// negative change when a block shrinks.
[[maybe_unused]] void Grew(long long bytes) {
    const long long now = gLive.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    long long peak = gPeak.load(std::memory_order_relaxed);
    while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {}
}
}  // namespace

namespace Ostrelle::Bench {
Allocations Allocations::Now() {
    return {gNews.load(std::memory_order_relaxed), gMallocs.load(std::memory_order_relaxed)};
}
long long Allocations::LiveBytes() { return gLive.load(std::memory_order_relaxed); }
long long Allocations::PeakBytes() { return gPeak.load(std::memory_order_relaxed); }
void Allocations::ResetPeak() {
    gPeak.store(gLive.load(std::memory_order_relaxed), std::memory_order_relaxed);
}
}  // namespace Ostrelle::Bench

#if defined(__SANITIZE_ADDRESS__)
bool Ostrelle::Bench::Allocations::MallocCounted() { return false; }
#else
bool Ostrelle::Bench::Allocations::MallocCounted() { return true; }

// glibc's own entry points, so the counters sit in front of the real allocator.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
void* Counted(void* p) {
    if (p) Grew((long long)malloc_usable_size(p));
    return p;
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    return Counted(__libc_malloc(size));
}
void* calloc(std::size_t n, std::size_t size) {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    return Counted(__libc_calloc(n, size));
}
void* realloc(void* p, std::size_t size) {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    // Read before the call, since p may be gone afterwards. Going from 24 usable bytes to 40 adds
    // 16; a failed call with a nonzero size leaves p alive and the total unchanged.
    const long long was = p ? (long long)malloc_usable_size(p) : 0;
    void* q = __libc_realloc(p, size);
    if (q || size == 0) Grew((q ? (long long)malloc_usable_size(q) : 0) - was);  // size 0 frees p
    return q;
}
void* reallocarray(void* p, std::size_t n, std::size_t size) {
    std::size_t bytes;
    // An overflowing product fails with p untouched and nothing counted; otherwise realloc does
    // the counting.
    if (__builtin_mul_overflow(n, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, bytes);
}
void* memalign(std::size_t align, std::size_t size) {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    return Counted(__libc_memalign(align, size));
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    return Counted(__libc_memalign(align, size));
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    void* p = Counted(__libc_memalign(align, size));
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) {
    // The size must be read while the block is still allocated.
    if (p) gLive.fetch_sub((long long)malloc_usable_size(p), std::memory_order_relaxed);
    __libc_free(p);
}
}
#endif

void* operator new(std::size_t size) {
    gNews.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for a failure here, so size 0 asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards, so an array new counts once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gNews.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
