// What a fuzz target does when the program breaks one of its promises: say which, then abort,
// so that the fuzzer keeps the input that led there.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace noctilumen::fuzz {

inline void require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

}  // namespace noctilumen::fuzz
