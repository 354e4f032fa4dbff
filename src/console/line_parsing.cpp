// The number and item rules of the line reader.
#include "console/line_parsing.h"

#include <algorithm>

#include "console/decimal_reading.h"

namespace noctilumen {
namespace {

// The largest magnitude the number reader takes: 2 to the 127th, about 1.7e38.
constexpr float kOverflowThreshold = 1.7014118e38f;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string withoutBlanks(std::string_view line) {
  std::string text;
  for (char c : line) {
    if (!isBlank(c)) text.push_back(c);
  }
  return text;
}

// True when `text` is exactly sign, digits with one optional point, optional exponent.
bool hasNumberForm(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (isDigit(text[i])) {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

// An exponent's digits as a number; beyond a million every decimal of 255 digits is infinite
// or zero already, so larger exponents stop there.
long exponentValue(std::string_view digits) {
  constexpr long kExponentCap = 1000000;
  long value = 0;
  for (char c : digits) value = std::min(value * 10 + (c - '0'), kExponentCap);
  return value;
}

// The float nearest to a text of number form without its sign.
float unsignedValue(std::string_view text) {
  std::string digits;
  long exponent = 0;
  std::size_t i = 0;
  bool afterPoint = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      afterPoint = true;
      continue;
    }
    digits.push_back(text[i]);
    if (afterPoint) --exponent;
  }
  if (i < text.size()) {
    std::string_view rest = text.substr(i + 1);
    const bool negative = rest.front() == '-';
    if (rest.front() == '+' || rest.front() == '-') rest.remove_prefix(1);
    exponent += negative ? -exponentValue(rest) : exponentValue(rest);
  }
  return nearestFloat(digits, exponent);
}

}  // namespace

NumberReading readNumberText(std::string_view line) {
  using Outcome = NumberReading::Outcome;
  const std::string text = withoutBlanks(line);
  if (text.empty()) return {Outcome::number, 0.0f};
  if (!hasNumberForm(text)) return {Outcome::notANumber, 0.0f};

  const bool negative = text.front() == '-';
  const bool hasSign = text.front() == '+' || negative;
  const float value = unsignedValue(std::string_view{text}.substr(hasSign ? 1 : 0));
  if (value >= kOverflowThreshold) return {Outcome::overflow, 0.0f};
  return {Outcome::number, negative ? -value : value};
}

std::optional<std::string> readItemText(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && isBlank(line[start])) ++start;
  std::string_view rest = line.substr(start);
  if (!rest.empty() && rest.front() == '"') {
    const std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) return std::string{rest.substr(1)};
    for (char c : rest.substr(close + 1)) {
      if (!isBlank(c)) return std::nullopt;
    }
    return std::string{rest.substr(1, close - 1)};
  }
  if (rest.find(',') != std::string_view::npos) return std::nullopt;
  std::size_t end = rest.size();
  while (end > 0 && isBlank(rest[end - 1])) --end;
  return std::string{rest.substr(0, end)};
}

}  // namespace noctilumen
