// TARVIX_ASSERT(cond, msg): an invariant the code goes on to rely on. When it does not hold, the program
// stops at once with the file, line, condition and message instead of running on into undefined behaviour.
// Checked in builds without NDEBUG, and in any build that defines TARVIX_ASSERTS (the sanitizer build does).
#pragma once

#include <cstdio>
#include <cstdlib>

namespace Ostrelle::Common {

[[noreturn]] inline void AssertFailed(const char* cond, const char* msg, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, msg, cond);
    std::fflush(stderr);
    std::abort();
}

}  // namespace Ostrelle::Common

#if !defined(NDEBUG) || defined(TARVIX_ASSERTS)
#define TARVIX_ASSERT(cond, msg) \
    ((cond) ? static_cast<void>(0) : ::Ostrelle::Common::AssertFailed(#cond, msg, __FILE__, __LINE__))
#else
#define TARVIX_ASSERT(cond, msg) static_cast<void>(sizeof(static_cast<bool>(cond)))
#endif
