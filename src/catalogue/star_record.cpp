// The strict reader of one star record's text: eight comma-separated fields, text bare or in
// double quotes, numbers in plain decimal.
#include "catalogue/star_record.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "console/decimal_reading.h"

namespace noctilumen {
namespace {

constexpr std::size_t kFieldCount = 8;
// Same order as the fields in the text and the indices in readStarRecord; reject uses it to name
// the faulty field.
constexpr std::array<std::string_view, kFieldCount> kFieldNames = {
    "magnitude", "constellation", "scientificName", "commonName",
    "raHours",   "raMinutes",     "decDegrees",     "decMinutes"};

// `value` is a view into the record's text, so it holds only while that text lives. `quoted` is
// kept because the quotes are stripped and a quoted number must still be refused.
struct Field {
  std::string_view value;
  bool quoted;
};

// `field` counts from 0 but the message counts from 1: index 4 is reported as "field 5 (raHours)".
[[noreturn]] void reject(std::string_view text, std::size_t field, std::string_view problem) {
  std::string message = "star record \"" + std::string(text) + "\": field " +
                        std::to_string(field + 1) + " (" + std::string(kFieldNames[field]) + ") " +
                        std::string(problem);
  throw std::invalid_argument(message);
}

// Takes the field that starts at `pos` and leaves `pos` on the comma after it, or at the end.
Field takeField(std::string_view text, std::size_t field, std::size_t& pos) {
  // A quote opens a quoted field only as its first character; anywhere later in a bare field it is
  // ordinary text. Commas between the quotes belong to the value.
  if (pos < text.size() && text[pos] == '"') {
    const std::size_t close = text.find('"', pos + 1);
    if (close == std::string_view::npos) reject(text, field, "has no closing quote");
    const std::size_t after = close + 1;
    if (after < text.size() && text[after] != ',') {
      reject(text, field, "has text after its closing quote");
    }
    const Field quoted{text.substr(pos + 1, close - pos - 1), true};
    pos = after;
    return quoted;
  }
  // The last field has no comma after it; min turns the failed find into the end of the text.
  const std::size_t comma = std::min(text.find(',', pos), text.size());
  const Field bare{text.substr(pos, comma - pos), false};
  pos = comma;
  return bare;
}

std::array<Field, kFieldCount> splitFields(std::string_view text) {
  std::array<Field, kFieldCount> fields{};
  std::size_t pos = 0;
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    if (field > 0) {
      // At the end of the text no comma is left to step over. After a trailing comma the field
      // exists but is empty.
      if (pos == text.size()) reject(text, field, "is missing");
      ++pos;  // the comma that ends the previous field
    }
    fields[field] = takeField(text, field, pos);
  }
  if (pos != text.size()) reject(text, kFieldCount - 1, "is followed by an extra field");
  return fields;
}

// An optional sign, digits and at most one decimal point, with at least one digit.
bool isPlainDecimal(std::string_view digits) {
  bool sawDigit = false;
  bool sawPoint = false;
  for (const char c : digits) {
    if (c >= '0' && c <= '9') {
      sawDigit = true;
    } else if (c == '.' && !sawPoint) {
      sawPoint = true;
    } else {
      return false;
    }
  }
  // Refuses an empty text and a lone point, while "5." and ".5" pass.
  return sawDigit;
}

float readNumberField(std::string_view text, std::size_t field, const Field& f) {
  const std::string_view written = f.value;
  const bool hasSign = !written.empty() && (written.front() == '+' || written.front() == '-');
  const std::string_view digits = hasSign ? written.substr(1) : written;
  if (f.quoted || !isPlainDecimal(digits)) reject(text, field, "is not a number");
  // Without a point both cuts fall at the end and the fraction is empty. "-12.50" gives the digits
  // "1250" with exponent -2, and the sign is applied last.
  const std::size_t point = std::min(digits.find('.'), digits.size());
  std::string allDigits{digits.substr(0, point)};
  const std::string_view fraction = digits.substr(std::min(point + 1, digits.size()));
  allDigits += fraction;
  const float value = nearestFloat(allDigits, -static_cast<long>(fraction.size()));
  // An empty field was rejected above, so front() has a character to read.
  return written.front() == '-' ? -value : value;
}

}  // namespace

// The split comes first, so a wrong field count is reported before a bad number. Names are copied
// out of the views, so the record does not depend on `text`.
StarRecord readStarRecord(std::string_view text) {
  const std::array<Field, kFieldCount> f = splitFields(text);
  return StarRecord{readNumberField(text, 0, f[0]), std::string(f[1].value),
                    std::string(f[2].value),        std::string(f[3].value),
                    readNumberField(text, 4, f[4]), readNumberField(text, 5, f[5]),
                    readNumberField(text, 6, f[6]), readNumberField(text, 7, f[7])};
}

}  // namespace noctilumen
