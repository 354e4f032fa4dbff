// Checks the program's sine, cosine and arctangent against a 200-bit reference for every float
// argument of their proven range, and lists the arguments whose double value misrounds (the
// table in src/console/maths.cpp) and the hardest ones.
#include <mpfr.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/maths.h"

namespace {

using Reference = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using LongReference = long double (*)(long double);
using Program = float (*)(float);

// One function under test in three forms: the program's float version, a long double version quick
// enough to run on every argument, and the MPFR one that decide calls only where the quick answer
// is too close to call or the program disagrees.
struct Function {
  const char* name;
  Program program;
  LongReference screen;
  Reference reference;
  std::uint32_t lastBits;  // the largest non-negative argument scanned, as float bits
};

// Non-negative floats sort in the same order as their bit patterns, so counting the integer up
// from 0 visits each of them once, in rising order.
float fromBits(std::uint32_t bits) {
  float x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// Comparing these bits instead of the floats also tells -0 from +0, which == would call equal.
std::uint32_t bitsOf(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// A value whose double rounding the scan has to decide with the reference.
struct Case {
  float argument;
  float correct;
  float program;
  double distance;  // from the nearest float rounding boundary, relative to it
};

// A long double value within this relative distance of a rounding boundary is settled by the
// 200-bit reference; glibc's long double functions are far more accurate than this.
constexpr long double kScreen = 0x1p-40L;

// The boundary is the midpoint between the nearest float and its neighbour on the value's side.
// For 1 + 2^-24 the nearest is 1, the neighbour 1 + 2^-23, and the distance 0. A value of 0 gives
// distance 1, as its boundary is half the smallest float.
long double distanceToBoundary(long double value) {
  const float nearest = static_cast<float>(value);
  const float neighbour =
      value >= nearest ? std::nextafter(nearest, INFINITY) : std::nextafter(nearest, -INFINITY);
  // The cast makes the sum a long double; a float sum would round the midpoint away.
  const long double boundary = (static_cast<long double>(nearest) + neighbour) / 2;
  return std::fabs(value - boundary) / std::fabs(boundary);
}

// The correctly rounded float and the boundary distance, from 200 bits.
Case decide(const Function& f, float x) {
  mpfr_t arg, value, boundary;
  // MPFR's variadic calls read pointers until a null one, which has to be passed with pointer
  // type.
  mpfr_inits2(200, arg, value, boundary, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_flt(arg, x, MPFR_RNDN);
  f.reference(value, arg, MPFR_RNDN);
  // Rounds straight from 200 bits to float; going through a double could round twice.
  const float correct = mpfr_get_flt(value, MPFR_RNDN);
  const bool above = mpfr_cmp_d(value, correct) >= 0;
  const float neighbour = std::nextafter(correct, above ? INFINITY : -INFINITY);
  // The same midpoint as in distanceToBoundary, exact here because two neighbouring floats and
  // their half sum fit easily in 200 bits.
  mpfr_set_flt(boundary, correct, MPFR_RNDN);
  mpfr_add_d(boundary, boundary, neighbour, MPFR_RNDN);
  mpfr_div_2ui(boundary, boundary, 1, MPFR_RNDN);
  mpfr_sub(value, value, boundary, MPFR_RNDN);
  mpfr_div(value, value, boundary, MPFR_RNDN);
  const double distance = std::fabs(mpfr_get_d(value, MPFR_RNDN));
  mpfr_clears(arg, value, boundary, static_cast<mpfr_ptr>(nullptr));
  return {x, correct, f.program(x), distance};
}

// Serves both for one chunk's findings and for the merged total of a function.
struct Result {
  std::uint64_t scanned = 0;
  std::uint64_t wrong = 0;    // the program's value is not the correctly rounded one
  std::vector<Case> decided;  // every case the reference settled
  std::vector<Case> wrongCases;
};

// Both ends are included. The counter has 64 bits so that it can pass any 32-bit last and end the
// loop.
void scanRange(const Function& f, std::uint32_t first, std::uint32_t last, Result& result) {
  for (std::uint64_t bits = first; bits <= last; ++bits) {
    const float x = fromBits(static_cast<std::uint32_t>(bits));
    const long double screened = f.screen(x);
    // Stands as the correct answer unless the value lies so near a boundary that the long double's
    // own error could change the rounding.
    float correct = static_cast<float>(screened);
    if (distanceToBoundary(screened) < kScreen) {
      const Case c = decide(f, x);
      correct = c.correct;
      result.decided.push_back(c);
    }
    const float program = f.program(x);
    ++result.scanned;
    if (bitsOf(program) != bitsOf(correct)) {
      ++result.wrong;
      // The cap limits the list for each call, not the count above it. The case is decided afresh
      // because an error far from a boundary has no reference result yet.
      if (result.wrongCases.size() < 1000) result.wrongCases.push_back(decide(f, x));
    }
  }
}

// Workers draw chunks of 2^20 bit patterns from a shared counter until it passes lastBits, so a
// thread with quick chunks simply takes more.
Result scan(const Function& f, unsigned threads) {
  constexpr std::uint32_t kChunk = 1u << 20;
  std::atomic<std::uint64_t> next{0};
  std::mutex mutex;
  Result total;
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) {
    workers.emplace_back([&] {
      for (;;) {
        // Every worker overshoots once before it stops; 64 bits leave room for that.
        const std::uint64_t first = next.fetch_add(kChunk);
        if (first > f.lastBits) return;
        // Clips the final chunk: for arctangent it starts at 0x7f800000, which is also lastBits,
        // and holds infinity alone.
        const std::uint64_t last = std::min<std::uint64_t>(first + kChunk - 1, f.lastBits);
        Result part;
        scanRange(f, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last), part);
        // Taken only after the chunk is scanned, so threads wait for each other just while
        // merging.
        const std::lock_guard lock(mutex);
        total.scanned += part.scanned;
        total.wrong += part.wrong;
        total.decided.insert(total.decided.end(), part.decided.begin(), part.decided.end());
        total.wrongCases.insert(total.wrongCases.end(), part.wrongCases.begin(),
                                part.wrongCases.end());
      }
    });
  }
  // The workers use this function's locals by reference, so all must finish before the totals are
  // sorted and returned.
  for (auto& w : workers) w.join();
  const auto byArgument = [](const Case& a, const Case& b) { return a.argument < b.argument; };
  // Chunks finish in any order; sorting makes the report the same from run to run.
  std::sort(total.decided.begin(), total.decided.end(), byArgument);
  std::sort(total.wrongCases.begin(), total.wrongCases.end(), byArgument);
  return total;
}

void report(const Function& f, const Result& r) {
  std::printf("== %s: arguments 0 to %a (%llu floats, negatives by symmetry)\n", f.name,
              fromBits(f.lastBits), static_cast<unsigned long long>(r.scanned));
  std::printf("not correctly rounded: %llu\n", static_cast<unsigned long long>(r.wrong));
  for (const Case& c : r.wrongCases) {
    std::printf("  wrong %a (%.9g): program %a, correct %a, boundary distance 2^%.2f\n", c.argument,
                c.argument, c.program, c.correct, std::log2(c.distance));
  }
  // A copy, since the result is const and stays in argument order.
  std::vector<Case> hardest = r.decided;
  std::sort(hardest.begin(), hardest.end(),
            [](const Case& a, const Case& b) { return a.distance < b.distance; });
  std::printf("settled by the 200-bit reference: %zu; the hardest:\n", hardest.size());
  for (std::size_t i = 0; i < std::min<std::size_t>(hardest.size(), 12); ++i) {
    const Case& c = hardest[i];
    std::printf("  %a (%.9g): correct %a, boundary distance 2^%.2f%s\n", c.argument, c.argument,
                c.correct, std::log2(c.distance), c.program == c.correct ? "" : "  (WRONG)");
  }
  // The thresholds all lie inside the 2^-40 band that sends a case to the reference, so the
  // decided cases are enough to count from.
  for (int e = 44; e <= 56; e += 2) {
    const auto count = std::count_if(r.decided.begin(), r.decided.end(),
                                     [e](const Case& c) { return c.distance < std::ldexp(1, -e); });
    std::printf("  within 2^-%d of a boundary: %ld\n", e, static_cast<long>(count));
  }
  // Shows this function's report before the next long scan begins, even when the output is a file
  // or pipe.
  std::fflush(stdout);
}

}  // namespace

// Takes an optional thread count, then an optional function name that limits the scan to that one.
int main(int argc, char** argv) {
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::stoul(argv[1])) : 4;
  const std::string only = argc > 2 ? argv[2] : "";
  // The pattern just below that of 2^20, which is 1048575.9375, the largest float under the limit.
  const std::uint32_t reductionLimit = bitsOf(0x1p20f) - 1;
  const Function functions[] = {
      {"sine", noctilumen::sine, sinl, mpfr_sin, reductionLimit},
      {"cosine", noctilumen::cosine, cosl, mpfr_cos, reductionLimit},
      {"arctangent", noctilumen::arctangent, atanl, mpfr_atan, bitsOf(INFINITY)}};
  std::uint64_t wrong = 0;
  for (const Function& f : functions) {
    if (!only.empty() && only != f.name) continue;
    const Result r = scan(f, threads);
    report(f, r);
    wrong += r.wrong;
  }
  // Rests on the full counts, not the capped lists, so a single misrounded value makes the run
  // fail.
  return wrong == 0 ? 0 : 1;
}
