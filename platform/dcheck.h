// ORV_DCHECK(cond): a debug check of a contract that a comment states
// ("REQUIRES: ..."). In a build with assertions (no NDEBUG: Debug) and in the
// sanitizer builds it evaluates `cond` once, and when it is false prints
// "file:line: check failed: cond" on stderr and aborts: a broken contract is
// a fault of the program, never of its input, so no error code can stand for
// it. Elsewhere `cond` is not evaluated and no code is left; it must still
// compile, so a check cannot rot unseen.
#pragma once

#if !defined(NDEBUG) || defined(ORV_SANITIZED)
#define ORV_DCHECK_IS_ON 1
#else
#define ORV_DCHECK_IS_ON 0
#endif

namespace platform {

// Prints where a check failed and what it said, then aborts.
[[noreturn]] void dcheck_failed(const char* file, int line, const char* condition);

}  // namespace platform

#if ORV_DCHECK_IS_ON
#define ORV_DCHECK(cond) \
  ((cond) ? static_cast<void>(0) : ::platform::dcheck_failed(__FILE__, __LINE__, #cond))
#else
// Never evaluated; the optimizer drops it whole.
#define ORV_DCHECK(cond) static_cast<void>(false && (cond))
#endif
