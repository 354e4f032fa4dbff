// Any text given to the number reader: it is a finite number in range, the same on every
// reading and the same when typed into the line editor, or it is refused the way it says.
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/headless_face.h"
#include "console/line_parsing.h"
#include "invariant.h"

namespace noctilumen {
namespace {

using fuzz::require;
using Outcome = NumberReading::Outcome;

constexpr float kLargestRefused = 1.7014118e38f;
constexpr std::string_view kPrompt = "N";

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string withoutBlanks(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (c != ' ' && c != '\t') kept.push_back(c);
  }
  return kept;
}

// The C library's correctly rounded reading, as a second opinion on the value.
float referenceValue(const std::string& text) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return strtof_l(text.c_str(), nullptr, cLocale);
}

// The line editor drops control keys, so only texts without them can be typed unchanged.
bool isTypable(std::string_view text) {
  if (text.size() > kLineLimit) return false;
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) return false;
  }
  return true;
}

void checkValue(std::string_view text, const NumberReading& reading) {
  const float reference = referenceValue(withoutBlanks(text));
  if (reading.outcome == Outcome::overflow) {
    require(!(std::fabs(reference) < kLargestRefused), "an overflow is a number too large");
    return;
  }
  if (reading.outcome != Outcome::number) return;
  require(std::isfinite(reading.value), "a number read is finite");
  require(std::fabs(reading.value) < kLargestRefused, "a number read is below 2^127");
  // A value below the smallest normal float may be kept or flushed to zero.
  const bool tiny = std::fabs(reference) < 1.17549435e-38f;
  require(sameBits(reading.value, reference) || (tiny && reading.value == 0.0f),
          "a number read is the float nearest to the decimal typed");
}

// The row where the reader answers a refused line: the one after the prompt and the text.
int rowAfterEntry(std::size_t typed) {
  return 2 + static_cast<int>((kPrompt.size() + 2 + typed) / kScreenColumns);
}

bool rowStartsWith(const TextScreen& screen, int row, std::string_view text) {
  return screen.rowText(row).starts_with(text);
}

void checkTypedReading(std::string_view text, const NumberReading& reading) {
  HeadlessFace face{std::string{text} + "\r"};
  Console console{face};
  console.openConsole();
  console.clearScreen();
  if (reading.outcome == Outcome::number) {
    require(sameBits(console.readNumber(kPrompt), reading.value),
            "the typed line reads as the text does");
    return;
  }
  try {
    console.readNumber(kPrompt);
    require(false, "a refused line is asked again");
  } catch (const InputEnded&) {
  }
  const TextScreen& screen = console.screen();
  int row = rowAfterEntry(text.size());
  if (reading.outcome == Outcome::overflow) {
    require(rowStartsWith(screen, row++, "Overflow"), "\"Overflow\" after a number too large");
  }
  require(rowStartsWith(screen, row, "?Redo from start"), "\"?Redo from start\" after a refusal");
  require(rowStartsWith(screen, row + 1, "N? "), "the prompt again after the refusal");
}

}  // namespace
}  // namespace noctilumen

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace noctilumen;
  const std::string_view text{reinterpret_cast<const char*>(data), size};
  const NumberReading reading = readNumberText(text);
  const NumberReading again = readNumberText(text);
  fuzz::require(again.outcome == reading.outcome, "reading twice gives the same outcome");
  if (reading.outcome == NumberReading::Outcome::number) {
    fuzz::require(sameBits(again.value, reading.value), "reading twice gives the same value");
  }
  checkValue(text, reading);
  if (isTypable(text)) checkTypedReading(text, reading);
  return 0;
}
